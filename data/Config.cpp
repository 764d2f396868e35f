/*
 * Builds the program's settings from two INI files in the program folder and keeps them in one
 * static Config. fnLoadPreferences() resets that object and fills it in dependency order: the
 * settings file's path and the archive password come before the values that need them. Loading is
 * not a pure read, since it can move the automatic-login password from the settings file into the
 * credential store. The load and fnArchiveNamedIn() resolve the data folder through the same
 * helper, so they agree on the archive's path.
 */
#include "Config.h"

#include "CredentialStore.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "Scrambler.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
QString withSlash(QString path)
{
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

QString defaultDataPath()
{
    return programFolder() + QStringLiteral("/Data/");
}

QString dataPathIn(const QString& iniFile)
{
    // A blank folder would put the archive at the root of the file system.
    const QString dataPath =
        fnReadINI(QStringLiteral("PERCORSI"), QStringLiteral("Database"), defaultDataPath(), iniFile);
    if (dataPath.trimmed().isEmpty()) return defaultDataPath();
    // A relative folder is the program folder's, whatever folder the program was started from.
    const QString path = QDir::fromNativeSeparators(dataPath);
    // With the program in /opt/t, "../dati" becomes /opt/t/../dati, then /opt/dati, then
    // /opt/dati/. The slash is added last because cleanPath strips a trailing one, and callers
    // append the file name directly.
    return withSlash(
        QDir::isRelativePath(path) ? QDir::cleanPath(QDir(programFolder()).absoluteFilePath(path)) : path);
}

// The automatic-login password: the credential store when there is one; a scrambled one in the
// settings file is moved into it and taken out of the file. Without a store the scrambled copy stays in
// the file, which is then readable by its owner only.
QString loadAutoLoginPassword(const Config& c)
{
    const QString scrambled =
        fnReadINI(QStringLiteral("AVVIO"), QStringLiteral("Password"), QString(), c.sIniFile);
    CredentialStore& store = credentialStore();
    if (!scrambled.isEmpty()) {
        // Needs sIniFile and sArchivePassword already set in c.
        const QString clear = fnDeCrypt(scrambled, c.sArchivePassword);
        // The entry leaves the file only after the store has accepted the password, so a failed
        // write loses nothing and the move is tried again at the next load.
        if (store.available() && store.write(QString::fromLatin1(kAutoLoginKey), clear)) {
            fnDeleteINIKey(QStringLiteral("AVVIO"), QStringLiteral("Password"), c.sIniFile);
            return clear;
        }
        // Reached without a store and also when its write failed. A failure to restrict the file
        // is only reported; the password is still returned.
        if (!QFile::setPermissions(c.sIniFile, QFile::ReadOwner | QFile::WriteOwner))
            std::fprintf(stderr, "Tavendo4: cannot make %s readable by its owner only.\n",
                         qPrintable(c.sIniFile));
        return clear;
    }
    if (!store.available()) return {};
    return store.read(QString::fromLatin1(kAutoLoginKey)).value_or(QString());
}
} // namespace

// Words are tried before numbers: " TRUE " gives true, "2" gives true, "0.0" gives false, and
// "yes" is neither, so it gives def.
bool fnReadTruth(const QString& section, const QString& key, bool def, const QString& file)
{
    const QString v =
        fnReadINI(section, key, def ? QStringLiteral("True") : QStringLiteral("False"), file).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (ok) return n != 0;
    return def;
}

Config& config()
{
    static Config c;
    return c;
}

void fnLoadPreferences()
{
    Config& c = config();
    // Starts from the defaults, so a repeated load keeps nothing from the previous one. The object
    // itself stays, and references from config() remain valid.
    c = Config{};
    const QString folder = programFolder();
    c.sIniFile = folder + QLatin1Char('/') + QLatin1String(kIniFileName);

    const QString install = folder + QLatin1Char('/') + QLatin1String(kInstallFileName);
    const QString sect = QStringLiteral("INSTALLAZIONE");
    c.sArchivePassword =
        fnReadINI(sect, QStringLiteral("ArchivePassword"), QStringLiteral("KT2461"), install);
    c.sBuiltInLogin = fnReadINI(sect, QStringLiteral("BuiltInLogin"), QStringLiteral("ZULPE"), install);
    c.sSerialPort = fnReadINI(sect, QStringLiteral("SerialPort"), QStringLiteral("/dev/ttyS1"), install);
    c.sHomePage = fnReadINI(sect, QStringLiteral("HomePage"), QStringLiteral("HELP/INDEX.HTML"), install);

    // Derived from the password just read, so it must follow it; likewise sDatabase below needs
    // sDataPath.
    c.sConnect = QStringLiteral(";PWD=") + c.sArchivePassword;
    c.sDefDataPath = defaultDataPath();
    c.sDataPath = dataPathIn(c.sIniFile);
    c.sDatabase = c.sDataPath + QLatin1String(kArchiveFileName);
    c.sPrintDatabase = c.sDefDataPath + QLatin1String(kPrintFileName);

    c.bAvvioAgenda = fnReadTruth(QStringLiteral("AVVIO"), QStringLiteral("Agenda"), true, c.sIniFile);
    c.bAvvioDocFiscali =
        fnReadTruth(QStringLiteral("AVVIO"), QStringLiteral("Doc Fiscali"), false, c.sIniFile);
    c.bAvvioCollegati = fnReadTruth(QStringLiteral("AVVIO"), QStringLiteral("Collegati"), false, c.sIniFile);
    c.sAvvioUserName = fnReadINI(QStringLiteral("AVVIO"), QStringLiteral("UserName"), QString(), c.sIniFile);
    // Passes the half-filled Config: only the fields set above may be relied on in there.
    c.sAvvioPassword = loadAutoLoginPassword(c);

    c.sEmlIntestazione = fnReadINI(QStringLiteral("EMAIL"), QStringLiteral("Intestazione"),
                                   QLatin1String(kProgramTitle), c.sIniFile);
    c.sEmlIndirizzo = fnReadINI(QStringLiteral("EMAIL"), QStringLiteral("E-Mail"), QString(), c.sIniFile);
    c.sEmlServer = fnReadINI(QStringLiteral("EMAIL"), QStringLiteral("SMTP"), QString(), c.sIniFile);
}

QString fnArchiveNamedIn(const QString& iniFile)
{
    return dataPathIn(iniFile) + QLatin1String(kArchiveFileName);
}
