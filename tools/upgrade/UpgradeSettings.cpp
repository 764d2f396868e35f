/*
 * Turns the settings file into the paths of the two archives and checks, in a fixed order, the
 * settings file, the old archive and the new one. load gives back the first check that fails, and
 * problemText words that result for the user in Italian.
 */
#include "UpgradeSettings.h"

#include "ProfileFile.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

UpgradeSettings::Problem UpgradeSettings::load()
{
    const QString file = programPath(QStringLiteral("Schemora.ini"));
    const ProfileReader ini(file);
    if (!ini.exists()) return NoSettingsFile;
    const auto read = [&ini](const char* key) {
        return ini.value(QStringLiteral("CFG"), QString::fromLatin1(key), QString());
    };
    appName = read("APPNAME");
    // The archive's password of the older engine has no meaning for SQLite: DBPWD is not read.
    QString folder = read("DBPATH");
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With DBPATH "data\old" and DBFILE "shop.db" this gives data/old/shop.db under the program
    // folder. cleanPath also folds the double slash that an empty DBPATH leaves.
    archive =
        QDir::cleanPath(programFolder() + QLatin1Char('/') + folder + QLatin1Char('/') + read("DBFILE"));
    target = archive + QStringLiteral(".upg");
    if (!QFileInfo(archive).isFile()) return NoArchive;
    if (!QFileInfo(target).isFile()) return NoTarget;
    return None;
}

QString UpgradeSettings::problemText(Problem problem)
{
    const QString end = QStringLiteral(" L'applicazione verrà terminata!");
    switch (problem) {
    case NoSettingsFile:
        return QStringLiteral("Il file di configurazione non è stato trovato!") + end;
    case NoArchive:
        return QStringLiteral("il file archivio non è stato trovato!") + end;
    case NoTarget:
        return QStringLiteral("il file archivio di destinazione non è stato trovato!") + end;
    case None:
        break;
    }
    return {};
}
