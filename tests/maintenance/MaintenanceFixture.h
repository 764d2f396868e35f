// Archives, zip files and the command-line peers (sqlite3, unzip, python3's zipfile) for Ordalin's tests.
#pragma once

#include "Schema.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <sys/stat.h>

// Runs a program and returns its standard output; the exit code goes to *code.
inline QByteArray runTool(const QString& program, const QStringList& args, int* code = nullptr,
                          const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput() + p.readAllStandardError();
}

inline QByteArray sqlite(const QString& file, const QString& sql)
{
    return runTool(QStringLiteral("sqlite3"), {file, sql}).trimmed();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's permission bits as the system holds them (0640...), -1 when it cannot be read.
inline int fileMode(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

inline QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// An archive of the program's layout in write-ahead mode (version 1, no rows but `rows` articles of 1 KB
// text of which all but `kept` are deleted: a file with much free space inside). The connection is
// closed again.
inline void makeArchive(const QString& path, int rows, int kept)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        QVERIFY(db.transaction());
        for (const TableDef& table : archiveTables())
            for (const QString& sql : tableDDL(table))
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO tblUpdate (iVersione) VALUES (1)")));
        QVERIFY(
            q.prepare(QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)")));
        for (int i = 1; i <= rows; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Articolo %1 ").arg(i).repeated(60));
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM tblArticoli WHERE IDArticolo > %1").arg(kept)));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The python interpreter itself, found once: "python3" on the path may be a wrapper script (a version
// manager's) that costs more than the work it starts, at every call.
inline QString python()
{
    static const QString path = [] {
        const QString found =
            QString::fromLocal8Bit(
                runTool(QStringLiteral("python3"),
                        {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.executable)")}))
                .trimmed();
        return QFileInfo(found).isExecutable() ? found : QStringLiteral("python3");
    }();
    return path;
}

// A zip file written by python's zipfile; script receives the zip path as `z` (a ZipFile opened "w").
inline void pythonZip(const QString& zip, const QString& body)
{
    const QString script = QStringLiteral("import sys, zipfile, stat\n"
                                          "z = zipfile.ZipFile(sys.argv[1], 'w')\n") +
                           body + QStringLiteral("\nz.close()\n");
    int code = -1;
    const QByteArray out = runTool(python(), {QStringLiteral("-c"), script, zip}, &code);
    QVERIFY2(code == 0, out.constData());
}
