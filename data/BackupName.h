// The ".bak" beside an archive, where a conversion or an upgrade keeps the old archive: it may be the
// only copy of the shop's books before an earlier upgrade, so it is never deleted.
#pragma once

#include <QDateTime>
#include <QString>

// True when both paths name one file (the same device and inode): a second name of the same data.
bool fnIsSameFile(const QString& a, const QString& b);

// Moves the file at path to path + ".<yyyyMMdd-HHmmss>" (the moment given), never over another file, and
// makes it readable by its owner only: it may hold an archive with its clear passwords. Returns the new
// name, or an empty text with *error set (the file then keeps its name).
QString fnSetAsideBackup(const QString& path, const QDateTime& when, QString* error);
