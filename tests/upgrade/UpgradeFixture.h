// A program folder with an older archive (the conversion fixtures and the upgrade's articles), the new
// archive shipped beside it as ".upg", and Schemora's settings file naming them.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "Schema.h"
#include "SqlFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The archive's rows and schema as the sqlite3 shell dumps them: what "the file was left as it was"
// means when the engine may have touched only its header (the journal mode).
inline QByteArray archiveDump(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, QStringLiteral(".dump")});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

struct UpgradeFolder
{
    // fixtures: loaded in order into the older archive; none leaves it without one.
    explicit UpgradeFolder(const QStringList& fixtures = {QStringLiteral("archive-v0.sql"),
                                                          QStringLiteral("upgrade-articles.sql")})
    {
        home.writeFile(QStringLiteral("Schemora.ini"),
                       "[CFG]\r\nAPPNAME=Prova\r\nDBPATH=Data\\\r\nDBFILE=dbTavendo4.db\r\nDBPWD=41\r\n");
        for (const QString& fixture : fixtures) {
            QString error;
            QVERIFY2(loadSqlFixture(fixture, archive(), &error), qPrintable(error));
        }
        QString error;
        QVERIFY2(fnCreateArchive(target(), QStringLiteral("ADMIN"), QStringLiteral("NUOVA-1"), &error),
                 qPrintable(error));
        Archive::closeAll();
    }

    QString archive() const { return home.file(QStringLiteral("Data/dbTavendo4.db")); }
    QString target() const { return archive() + QStringLiteral(".upg"); }
    QString backup() const { return archive() + QStringLiteral(".bak"); }
    QStringList dataFiles() const
    {
        return QDir(home.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TestProgramFolder home;
};
