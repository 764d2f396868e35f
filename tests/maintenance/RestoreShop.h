// The shop of the restore tests: a program folder whose archive holds the rows of a good backup and has
// changed since, with a change committed in the log of a program that was killed, and the tools to write
// zips with python's zipfile and start the program on the folder. The shop and the ingredients of the zips
// are made once per test program and copied into each case's folder: making them is what costs, most on a
// busy machine.
#pragma once

#include "Archive.h"
#include "ArchiveLock.h"
#include "ArchiveMaintenance.h"
#include "ArchiveRestore.h"
#include "MaintenanceFixture.h"
#include "ScriptedPrompt.h"
#include "SingleInstance.h"
#include "Startup.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

class RestoreShop
{
protected:
    // Each case on a new program folder, the restore's test settings put back after it.
    void startCase() { m_home = std::make_unique<TestProgramFolder>(); }
    void endCase()
    {
        ArchiveRestore::setEntryLimitForTests(0);
        ArchiveRestore::setRenameForTests(nullptr);
        ArchiveRestore::setFileStepForTests(nullptr);
        Archive::closeAll();
        m_home.reset();
    }

    std::unique_ptr<TestProgramFolder> m_home;
    QString data(const QString& name = {}) const
    {
        return m_home->file(QStringLiteral("Data") + (name.isEmpty() ? QString() : QLatin1Char('/') + name));
    }
    QString archivePath() const { return data(QStringLiteral("dbTavendo4.db")); }
    // The data folder's files, but the archive's lock file that a restore may leave.
    QStringList dataListing() const
    {
        QStringList files = folderListing(data());
        files.removeAll(QStringLiteral("dbTavendo4.db.lock"));
        return files;
    }

    // Runs make in the first case of the program and keeps the files it leaves in saved (named, relative
    // to the program folder, and every file of the data folder); later cases get copies of them instead.
    void madeOnce(QTemporaryDir& saved, QStringList& files, const QStringList& named,
                  const std::function<void()>& make)
    {
        if (files.isEmpty()) {
            make();
            if (QTest::currentTestFailed()) return;
            QVERIFY(QDir(saved.path()).mkpath(QStringLiteral("Data")));
            QStringList made = named;
            for (const QString& name : folderListing(data()))
                made << QStringLiteral("Data/") + name;
            for (const QString& name : std::as_const(made))
                QVERIFY(QFile::copy(m_home->file(name), saved.filePath(name)));
            files = made;
            return;
        }
        for (const QString& name : std::as_const(files)) {
            QFile::remove(m_home->file(name));
            QVERIFY(QFile::copy(saved.filePath(name), m_home->file(name)));
        }
    }

    // The shop as the first case of the program made it.
    void makeShopWithBackup()
    {
        static QTemporaryDir saved;
        static QStringList files;
        madeOnce(saved, files, {QStringLiteral("buono.zip"), QStringLiteral("buono.db")},
                 [this] { buildShopWithBackup(); });
    }
    QString goodZip() const { return m_home->file(QStringLiteral("buono.zip")); }
    QString goodArchive() const { return m_home->file(QStringLiteral("buono.db")); }

    // sql committed into the file's log by a process that ends without closing it.
    static void commitInLog(const QString& file, const QString& sql)
    {
        pythonRun(QStringLiteral("c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                                 "c.execute(sys.argv[2])\n"
                                 "os._exit(0)"),
                  {file, sql});
    }
    static void pythonRun(const QString& body, const QStringList& args)
    {
        int code = -1;
        const QByteArray out = runTool(
            python(),
            QStringList{QStringLiteral("-c"), QStringLiteral("import sqlite3, os, sys\n") + body} + args,
            &code);
        QVERIFY2(code == 0, out.constData());
    }

    // A start of the program on the folder's archive: it must open it, and its articles are returned.
    QStringList startAndReadArticles()
    {
        ScriptedPrompt prompt;
        setScreenWidthOverride(1024);
        const int started = fnStartupChecks();
        QStringList articles;
        if (started == 0) {
            QSqlQuery q = sqlExec(Archive::archive(), QStringLiteral("SELECT IDArticolo FROM tblArticoli "
                                                                     "ORDER BY IDArticolo"));
            while (q.next())
                articles << q.value(0).toString();
        }
        Archive::closeAll();
        fnReleaseArchiveLock();
        fnReleaseSingleInstance();
        setScreenWidthOverride(0);
        if (started != 0) {
            QStringList said;
            for (const auto& message : prompt.shown)
                said << message.text;
            return {QStringLiteral("not started: ") + said.join(QStringLiteral(" / "))};
        }
        return articles;
    }
    static QStringList ids(int from, int to, const QStringList& more = {})
    {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << QString::number(i);
        return list + more;
    }
    // The names a restore must never leave in a folder: the engine's companions, files kept aside,
    // temporary files.
    static QStringList leftovers(const QString& folder)
    {
        QStringList found;
        for (const QString& name : folderListing(folder))
            for (const char* end : {"-wal", "-shm", "-journal", ".restore-bak", ".tmp"})
                if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive)) found << name;
        return found;
    }

    // Python that the zips of the restore tests are written with: good (the backup's archive), ownLog (a
    // log of it holding article 500), foreignLog (another database's log), hotJournal (another
    // database's journal of a transaction that never ended), each made once per program by a process
    // killed mid-way; changed(sql) is good changed by sql; t is a new folder.
    static QString zipPrelude()
    {
        static QTemporaryDir ingredients;
        return QStringLiteral("import os, shutil, subprocess, tempfile, sqlite3\n"
                              "cache = '") +
               ingredients.path() +
               QStringLiteral(
                   "'\n"
                   "def crashed(db, script):\n"
                   "    subprocess.run([sys.executable, '-c', 'import sqlite3, os, sys\\n'\n"
                   "        'c = sqlite3.connect(sys.argv[1], isolation_level=None)\\n'\n"
                   "        'c.execute(\"PRAGMA synchronous=OFF\")\\n' + script + "
                   "'\\nos._exit(0)',\n"
                   "        db], check=True)\n"
                   "t = tempfile.mkdtemp()\n"
                   "goodPath = sys.argv[1].replace('prova.zip', 'buono.db')\n"
                   "good = open(goodPath, 'rb').read()\n"
                   "own = os.path.join(cache, 'own.db')\n"
                   "if not os.path.exists(own + '-wal'):\n"
                   "    open(own, 'wb').write(good)\n"
                   "    crashed(own, \"c.execute('PRAGMA wal_autocheckpoint=0')\\n"
                   "c.execute(\\\"INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (500, 'Dal "
                   "registro')\\\")\")\n"
                   "ownLog = open(own + '-wal', 'rb').read()\n"
                   "foreign = os.path.join(cache, 'foreign.db')\n"
                   "if not os.path.exists(foreign + '-wal'):\n"
                   "    crashed(foreign, \"c.execute('PRAGMA journal_mode=WAL')\\nc.execute('PRAGMA "
                   "wal_autocheckpoint=0')\\n"
                   "c.execute('CREATE TABLE clienti (id INTEGER, nome TEXT)')\\n"
                   "c.executemany('INSERT INTO clienti VALUES (?, ?)', [(i, 'x' * 500) for i in "
                   "range(300)])\")\n"
                   "foreignLog = open(foreign + '-wal', 'rb').read()\n"
                   "hot = os.path.join(cache, 'hot.db')\n"
                   "if not os.path.exists(hot + '-journal'):\n"
                   "    crashed(hot, \"c.execute('CREATE TABLE t (x TEXT)')\\n"
                   "c.executemany('INSERT INTO t VALUES (?)', [('y' * 900,) for i in range(300)])\\n"
                   "c.execute('PRAGMA cache_size=2')\\nc.execute('BEGIN')\\nc.execute(\\\"UPDATE t SET x = "
                   "'z'\\\")\")\n"
                   "hotJournal = open(hot + '-journal', 'rb').read()\n"
                   "def changed(sql):\n"
                   "    p = os.path.join(t, 'changed.db')\n"
                   "    open(p, 'wb').write(good)\n"
                   "    c = sqlite3.connect(p, isolation_level=None)\n"
                   "    c.executescript(sql)\n"
                   "    c.execute('PRAGMA journal_mode=DELETE')\n"
                   "    c.close()\n"
                   "    return open(p, 'rb').read()\n");
    }

private:
    // The shop's archive, made by the program, with the rows of the good backup (articles 1 to 20) saved
    // in goodArchive(); then the shop works on: articles above 5 go, and article 999 is committed into
    // the log of a program that was killed (the change lives in dbTavendo4.db-wal).
    void buildShopWithBackup()
    {
        QString error;
        QVERIFY2(fnCreateArchive(archivePath(), QStringLiteral("ADMIN"), QStringLiteral("X"), &error),
                 qPrintable(error));
        for (int i = 1; i <= 20; ++i)
            QVERIFY(
                sqlExec(Archive::archive(),
                        QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)"),
                        {i, QStringLiteral("Articolo %1").arg(i)})
                    .isActive());
        Archive::closeAll();
        MaintenanceError failure;
        QVERIFY2(ArchiveMaintenance::zipArchive(archivePath(), goodZip(), {}, &failure),
                 qPrintable(failure.description));
        QVERIFY(QFile::copy(archivePath(), goodArchive()));
        QCOMPARE(sqlite(archivePath(), QStringLiteral("DELETE FROM tblArticoli WHERE IDArticolo > 5")),
                 QByteArray());
        commitInLog(archivePath(), QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) "
                                                  "VALUES (999, 'Nel registro')"));
        QVERIFY(QFileInfo(archivePath() + QStringLiteral("-wal")).size() > 0);
    }
};
