// Profile (INI) files with the Windows semantics: sections and keys ignore case, a missing file or key
// gives the caller's default, values are cut to 254 characters; UTF-8, falling back to Windows-1252;
// writes are atomic.
#pragma once

#include <QHash>
#include <QString>

// The longest value a profile file gives back: the 255-character buffer of the profile reader, less its
// terminator. A longer value is read cut, so a setting that must be read whole is never written longer.
inline constexpr int kProfileValueLength = 254;

// A profile file read once, for a caller that reads many entries: the same answers as fnReadINI.
class ProfileReader
{
public:
    explicit ProfileReader(const QString& file);
    bool exists() const { return m_exists; }
    QString value(const QString& section, const QString& key, const QString& defaultValue) const;

private:
    bool m_exists = false;
    QHash<QString, QHash<QString, QString>> m_sections; // folded section -> folded key -> value
};

QString fnReadINI(const QString& sSection, const QString& sKey, const QString& sDefault,
                  const QString& sFile);
// Returns false when the file could not be written; most callers go on without the value.
bool fnWriteINI(const QString& sSection, const QString& sKey, const QString& sValue, const QString& sFile);
// Removes a key; true when the file no longer holds it.
bool fnDeleteINIKey(const QString& sSection, const QString& sKey, const QString& sFile);
// False for an empty path; true when the file can be opened for reading.
bool fnFileExists(const QString& sPath);
