#include "ProfileFile.h"

#include "Scrambler.h"
#include "TemporaryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kMaxValue = kProfileValueLength;

QString decode(const QByteArray& raw)
{
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return fnStoredText(bytes);
}

QStringList readLines(const QString& file, bool* exists = nullptr)
{
    QFile f(file);
    if (exists) *exists = false;
    if (!f.open(QIODevice::ReadOnly)) return {};
    if (exists) *exists = true;
    QString text = decode(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Names compare without case and without surrounding blanks.
QString foldedName(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

bool sameName(const QString& a, const QString& b)
{
    return foldedName(a) == foldedName(b);
}

// Section name of a "[name]" line, or a null string for any other line.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']')))
        return t.mid(1, t.indexOf(QLatin1Char(']')) - 1);
    return QString();
}

// Splits "key=value"; false for lines that are not assignments.
bool splitEntry(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    *key = t.left(eq).trimmed();
    *value = t.mid(eq + 1).trimmed();
    return true;
}

// Index of the key's line inside the section, or -1; *sectionLine gets the section's line or -1.
int findKey(const QStringList& lines, const QString& section, const QString& key, int* sectionLine,
            int* sectionEnd)
{
    *sectionLine = -1;
    *sectionEnd = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (!s.isNull()) {
            if (inSection) {
                *sectionEnd = i;
                return -1;
            }
            inSection = sameName(s, section);
            if (inSection) *sectionLine = i;
            continue;
        }
        if (!inSection) continue;
        QString k, v;
        if (splitEntry(lines[i], &k, &v) && sameName(k, key)) return i;
    }
    if (inSection) *sectionEnd = lines.size();
    return -1;
}

// The permissions a new file gets from the process's file-creation mask (0666 without one).
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("Umask:")) return 0666 & ~mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 0644;
}

bool writeAll(int fd, const QByteArray& data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The new contents go into "<file>.XXXXXX.tmp", locked while it is written (a start removes such files
// only when nobody holds them), and then take the file's name in one step; the file keeps its
// permissions. A link is followed, so that the file it names is the one rewritten.
bool writeLines(const QString& file, const QStringList& lines)
{
    const QFileInfo info(file);
    const QString target = info.isSymLink() ? info.symLinkTarget() : file;
    QByteArray data;
    for (const QString& l : lines) {
        data += l.toUtf8();
        data += "\r\n";
    }
    struct stat existing;
    const QByteArray name = QFile::encodeName(target);
    const mode_t mode = ::stat(name.constData(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    TemporaryFile temporary(target);
    if (!temporary.isOpen() || !writeAll(temporary.handle(), data) ||
        ::fchmod(temporary.handle(), mode) != 0 || ::fsync(temporary.handle()) != 0 ||
        std::rename(QFile::encodeName(temporary.path()).constData(), name.constData()) != 0)
        return false;
    temporary.release();
    return true;
}
} // namespace

ProfileReader::ProfileReader(const QString& file)
{
    const QStringList lines = readLines(file, &m_exists);
    // Only the first section of a name counts, and in it the first line of a key.
    QSet<QString> seen;
    QHash<QString, QString>* current = nullptr;
    for (const QString& line : lines) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            const QString name = foldedName(s);
            current = seen.contains(name) ? nullptr : &m_sections[name];
            seen.insert(name);
            continue;
        }
        QString k, v;
        if (!current || !splitEntry(line, &k, &v) || current->contains(foldedName(k))) continue;
        // A value quoted at both ends is read without its quotes, as the system reader does.
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                              (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        current->insert(foldedName(k), v.left(kMaxValue));
    }
}

QString ProfileReader::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto s = m_sections.constFind(foldedName(section));
    if (s != m_sections.constEnd()) {
        const auto v = s->constFind(foldedName(key));
        if (v != s->constEnd()) return *v;
    }
    return defaultValue.left(kMaxValue);
}

QString fnReadINI(const QString& sSection, const QString& sKey, const QString& sDefault, const QString& sFile)
{
    return ProfileReader(sFile).value(sSection, sKey, sDefault);
}

bool fnWriteINI(const QString& sSection, const QString& sKey, const QString& sValue, const QString& sFile)
{
    QStringList lines = readLines(sFile);
    // A value cannot hold a line break in a profile file: keep it on one line.
    QString value = sValue;
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = sKey + QLatin1Char('=') + value;
    int sectionLine = -1, sectionEnd = -1;
    const int at = findKey(lines, sSection, sKey, &sectionLine, &sectionEnd);
    if (at >= 0) {
        lines[at] = entry;
    } else if (sectionLine >= 0) {
        // After the section's last non-blank line.
        int insertAt = sectionEnd;
        while (insertAt - 1 > sectionLine && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines.append(QLatin1Char('[') + sSection + QLatin1Char(']'));
        lines.append(entry);
    }
    return writeLines(sFile, lines);
}

bool fnDeleteINIKey(const QString& sSection, const QString& sKey, const QString& sFile)
{
    bool exists = false;
    QStringList lines = readLines(sFile, &exists);
    if (!exists) return true;
    int sectionLine = -1, sectionEnd = -1;
    const int at = findKey(lines, sSection, sKey, &sectionLine, &sectionEnd);
    if (at < 0) return true;
    lines.removeAt(at);
    return writeLines(sFile, lines);
}

bool fnFileExists(const QString& sPath)
{
    if (sPath.isEmpty()) return false;
    QFile f(sPath);
    if (!QFileInfo(sPath).isFile()) return false;
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.close();
    return true;
}
