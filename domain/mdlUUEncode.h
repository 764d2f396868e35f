// The attachment of a message as a uuencoded block, "begin 664 name" to "end", lines separated by LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The block of data under the name. Full lines carry 45 bytes; a size that is a multiple of 45 (0 too)
// ends with the full lines, since an empty last line would make uudecode stop before "end".
QByteArray uuEncode(const QByteArray& data, const QString& name);
// The block of the file at sPath under its base name; nothing when the file cannot be read, or is a database
// file (or a companion) that an engine connection of this process has open, which is never read beside it.
std::optional<QByteArray> uuEncodeFile(const QString& sPath);
// The same as text; empty when sPath is empty or the file cannot be read.
QString fnUUEncode(const QString& sPath);
