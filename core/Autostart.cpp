/*
 * Switches the start at login by writing or removing one desktop entry. The existence of that file
 * is the whole state, so nothing else has to be kept in step with it.
 */
#include "Autostart.h"

#include "Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {
// One argument of an Exec line: quoted, with the characters the launcher would interpret escaped, then
// escaped once more as a desktop-file string.
QString execArgument(const QString& arg)
{
    QString quoted;
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The second escaping must follow the first, since it doubles the backslashes just added: a$b
    // becomes a\$b and then a\\$b.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A single % would begin a field code in an Exec line.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A line break in a path would end the Exec line and turn the rest into further lines of the
// entry, so such a command is refused.
bool hasControlCharacters(const QStringList& args)
{
    for (const QString& a : args)
        for (const QChar c : a)
            if (c.category() == QChar::Other_Control) return true;
    return false;
}
} // namespace

QString autostartFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/Tavendo4.desktop");
}

bool fnStartsAtLogin()
{
    return QFile::exists(autostartFile());
}

bool fnSetStartAtLogin(bool bStart)
{
    const QString file = autostartFile();
    // Switching off an entry that does not exist counts as success.
    if (!bStart) return !QFile::exists(file) || QFile::remove(file);

    QStringList command;
    // A program folder named by the environment must be named again when the session starts the program.
    const QString home = qEnvironmentVariable("TAVENDO4_HOME");
    if (!home.isEmpty())
        command << QStringLiteral("env") << QStringLiteral("TAVENDO4_HOME=") + QDir(home).absolutePath();
    command << QCoreApplication::applicationFilePath();
    if (hasControlCharacters(command)) return false;
    QStringList exec;
    for (const QString& a : command)
        exec << execArgument(a);

    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    // The entry is replaced only by commit(), which also reports an earlier write error; until
    // then an existing file stays as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                          QString::fromUtf8(kProgramTitle) + QStringLiteral("\nExec=") +
                          exec.join(QLatin1Char(' ')) +
                          QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    out.write(entry.toUtf8());
    return out.commit();
}
