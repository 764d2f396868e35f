/*
 * Runs restores against an archive with committed changes still in its log, and checks that a
 * refused, failed or killed restore leaves whole data behind. makeShopWithBackup prepares the shop
 * and its good backup, and Python fragments build the zips, from plain ones to crafted ones. Hooks
 * in ArchiveRestore lower the entry limit, make renames fail or end the process at a chosen step.
 * The result is judged twice: by bytes, modes and folder listings, and by startAndReadArticles,
 * which starts the program on the folder and reads the rows. The hooks are shared by the whole
 * process, so they must be cleared between tests.
 */
#include "Archive.h"
#include "ArchiveLock.h"
#include "ArchiveMaintenance.h"
#include "ArchiveRestore.h"
#include "MaintenanceFixture.h"
#include "ScopedHook.h"
#include "ScriptedPrompt.h"
#include "SingleInstance.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// A restore that cannot put every file of a backup in place, whole, leaves the folder as it was: the
// archive there stays intact and readable with its mode, and the good backup still restores afterwards.
class TestRestore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;
    // Without a name this is the Data folder itself, with one the path of that file inside it.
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

    // The shop's archive, made by the program, with the rows of the good backup (articles 1 to 20) saved
    // in goodArchive(); then the shop works on: articles above 5 go, and article 999 is committed into
    // the log of a program that was killed (the change lives in dbTavendo4.db-wal).
    void makeShopWithBackup()
    {
        QString error;
        QVERIFY2(fnCreateArchive(archivePath(), QStringLiteral("ADMIN"), QStringLiteral("X"), &error),
                 qPrintable(error));
        // Written through the program's own connection. A failed check in this helper returns from
        // the helper alone: the calling test goes on, though it is already marked as failed.
        for (int i = 1; i <= 20; ++i)
            QVERIFY(
                sqlExec(Archive::archive(),
                        QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)"),
                        {i, QStringLiteral("Articolo %1").arg(i)})
                    .isActive());
        // The connections must be closed before the file is zipped and copied: SQLite folds the
        // log into the file when its last connection closes, so the copy then holds all twenty
        // rows by itself.
        Archive::closeAll();
        MaintenanceError failure;
        QVERIFY2(ArchiveMaintenance::zipArchive(archivePath(), goodZip(), {}, &failure),
                 qPrintable(failure.description));
        // A plain copy of what went into the zip. zipPrelude reads it from this place to build its
        // own zips.
        QVERIFY(QFile::copy(archivePath(), goodArchive()));
        // Leaves articles 1 to 5. With article 999, committed next, the shop's own rows are 1 2 3
        // 4 5 999, a list that cannot be mistaken for the backup's 1 to 20.
        QCOMPARE(sqlite(archivePath(), QStringLiteral("DELETE FROM tblArticoli WHERE IDArticolo > 5")),
                 QByteArray());
        commitInLog(archivePath(), QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) "
                                                  "VALUES (999, 'Nel registro')"));
        // If the log were empty, 999 would already be in the main file and the tests could not
        // tell whether a restore had kept or lost the log.
        QVERIFY(QFileInfo(archivePath() + QStringLiteral("-wal")).size() > 0);
    }
    // Both files sit directly in the program folder, beside prova.zip. zipPrelude finds buono.db
    // by replacing the zip's name in its path, so these names and places must change together.
    QString goodZip() const { return m_home->file(QStringLiteral("buono.zip")); }
    QString goodArchive() const { return m_home->file(QStringLiteral("buono.db")); }

    // sql committed into the file's log by a process that ends without closing it.
    static void commitInLog(const QString& file, const QString& sql)
    {
        // With isolation_level=None the statement commits at once, and with wal_autocheckpoint at
        // 0 it stays in the log. os._exit ends Python without closing the connection; a normal
        // close would fold the log into the file and delete it.
        pythonRun(QStringLiteral("c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                                 "c.execute(sys.argv[2])\n"
                                 "os._exit(0)"),
                  {file, sql});
    }
    static void pythonRun(const QString& body, const QStringList& args)
    {
        int code = -1;
        // The arguments after the script text reach it as sys.argv[1] onwards. What the script
        // printed goes into the failure message.
        const QByteArray out = runTool(
            QStringLiteral("python3"),
            QStringList{QStringLiteral("-c"), QStringLiteral("import sqlite3, os, sys\n") + body} + args,
            &code);
        QVERIFY2(code == 0, out.constData());
    }

    // A start of the program on the folder's archive: it must open it, and its articles are returned.
    QStringList startAndReadArticles()
    {
        // Gives back the articles in order, or a single text with the startup's messages if the
        // start was refused. That text equals none of the expected lists, so the failed comparison
        // prints the reason.
        ScriptedPrompt prompt;
        // The startup checks get a fixed screen width, as this test program runs without a GUI
        // application; 0 below takes the override away again.
        setScreenWidthOverride(1024);
        const int started = fnStartupChecks();
        QStringList articles;
        if (started == 0) {
            QSqlQuery q = sqlExec(Archive::archive(), QStringLiteral("SELECT IDArticolo FROM tblArticoli "
                                                                     "ORDER BY IDArticolo"));
            while (q.next())
                articles << q.value(0).toString();
        }
        // Done after a refused start as well, and before anything is returned: a connection, an
        // archive lock or an instance mark left behind would stand in the way of the next restore
        // or start in this process.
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
    // Both ends are included and the extra names follow as given: ids(1, 5, {"999"}) is 1 2 3 4 5
    // 999. The rows are read in ascending order, so an extra number must be greater than to.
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
        // The ends are matched without regard to case, so a companion restored under capital
        // letters is found as well. The archive's lock file has none of these ends and may stay.
        QStringList found;
        for (const QString& name : folderListing(folder))
            for (const char* end : {"-wal", "-shm", "-journal", ".restore-bak", ".tmp"})
                if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive)) found << name;
        return found;
    }

    // Python that the zips of the table below are written with: good (the backup's archive), ownLog (a
    // log of it holding article 500), foreignLog (another database's log), hotJournal (another
    // database's journal of a transaction that never ended), each made by a process killed mid-way.
    static QString zipPrelude()
    {
        // Relies on pythonZip for z, sys, zipfile and stat, and on a zip named prova.zip.
        // crashed() runs its script in a child that leaves with os._exit, so logs and journals
        // stay on disk. own needs no journal_mode, as good is already in WAL mode. For the hot
        // journal, a cache of 2 pages makes the big UPDATE write changed pages to the file inside
        // the open transaction, so SQLite must have its journal on disk first. changed() returns
        // to DELETE mode so that one file holds everything.
        return QStringLiteral(
            "import os, shutil, subprocess, tempfile, sqlite3\n"
            "def crashed(db, script):\n"
            "    subprocess.run([sys.executable, '-c', 'import sqlite3, os, sys\\n'\n"
            "        'c = sqlite3.connect(sys.argv[1], isolation_level=None)\\n'\n"
            "        'c.execute(\"PRAGMA synchronous=OFF\")\\n' + script + "
            "'\\nos._exit(0)',\n"
            "        db], check=True)\n"
            "t = tempfile.mkdtemp()\n"
            "goodPath = sys.argv[1].replace('prova.zip', 'buono.db')\n"
            "good = open(goodPath, 'rb').read()\n"
            "own = os.path.join(t, 'own.db')\n"
            "open(own, 'wb').write(good)\n"
            "crashed(own, \"c.execute('PRAGMA wal_autocheckpoint=0')\\n"
            "c.execute(\\\"INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (500, 'Dal "
            "registro')\\\")\")\n"
            "ownLog = open(own + '-wal', 'rb').read()\n"
            "foreign = os.path.join(t, 'foreign.db')\n"
            "crashed(foreign, \"c.execute('PRAGMA journal_mode=WAL')\\nc.execute('PRAGMA "
            "wal_autocheckpoint=0')\\n"
            "c.execute('CREATE TABLE clienti (id INTEGER, nome TEXT)')\\n"
            "c.executemany('INSERT INTO clienti VALUES (?, ?)', [(i, 'x' * 500) for i in range(300)])\")\n"
            "foreignLog = open(foreign + '-wal', 'rb').read()\n"
            "hot = os.path.join(t, 'hot.db')\n"
            "crashed(hot, \"c.execute('CREATE TABLE t (x TEXT)')\\n"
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

private slots:
    void init() { m_home = std::make_unique<TestProgramFolder>(); }
    void cleanup()
    {
        // A failed check leaves a test before its own reset, so the limit and the rename hook are
        // cleared here for the next one. The connections are closed before the folder that holds
        // their files goes.
        ArchiveRestore::setEntryLimitForTests(0);
        ArchiveRestore::setRenameForTests(nullptr);
        Archive::closeAll();
        m_home.reset();
    }
    // Every restore into the shop's archive ends, after a start of the program, with an archive that is
    // whole and holds either the shop's own rows with every committed change or the good backup's; no
    // journal, log or shared memory ever lands in the data folder.
    void restoresIntoTheShopsArchive_data()
    {
        QTest::addColumn<QString>("body");     // python writing the zip (see zipPrelude)
        QTest::addColumn<QString>("target");   // "damaged": the shop's archive is damaged first
        QTest::addColumn<QString>("cause");    // a refused restore's reason; empty: it restores
        QTest::addColumn<QStringList>("rows"); // the articles after the start
        // own is what a refused or failed restore must leave, with the 999 that was committed in
        // the log. backup is what a successful one must leave, without 999.
        const QStringList own = ids(1, 5, {QStringLiteral("999")});
        const QStringList backup = ids(1, 20);
        const QString archive = QStringLiteral("z.writestr('dbTavendo4.db', good)\n");
        const QString journalRefused = QStringLiteral("è il giornale di un archivio");
        const QString notAnArchive = QStringLiteral("Il file dbTavendo4.db del backup non è un archivio");
        // A hot journal beside an archive makes SQLite write the journal's old pages back into it
        // at the next opening. Restored here, it would overwrite the shop's archive with another
        // database's pages.
        QTest::newRow("only a hot journal") << "z.writestr('dbTavendo4.db-journal', hotJournal)"
                                            << "" << journalRefused << own;
        // The zip has a log but no archive for it. Put beside the shop's archive, it would replace
        // the log that holds article 999.
        QTest::newRow("only a foreign log")
            << "z.writestr('dbTavendo4.db-wal', foreignLog)"
            << ""
            << "è il registro di un archivio che il backup non contiene" << own;
        QTest::newRow("the archive and a hot journal")
            << archive + "z.writestr('dbTavendo4.db-journal', hotJournal)"
            << "" << journalRefused << own;
        // Neither the folder inside the zip nor the case of the letters gets a journal past the
        // refusal.
        QTest::newRow("a journal in a folder, in capitals")
            << archive + "z.writestr('Vecchi/DBTAVENDO4.DB-JOURNAL', hotJournal)"
            << "" << journalRefused << own;
        // The foreign log is valid in itself, so SQLite reads its pages over those of the good
        // archive. The two must be judged together: taken alone, the archive would pass.
        QTest::newRow("the archive and a foreign log")
            << archive + "z.writestr('dbTavendo4.db-wal', foreignLog)"
            << "" << notAnArchive << own;
        // SQLite ignores a log whose header it does not recognise and rebuilds the shared memory,
        // so these two companions do no harm: the restore goes through and gives articles 1 to 20.
        QTest::newRow("the archive, a garbage log and shared memory")
            << archive + "z.writestr('dbTavendo4.db-wal', b'garbage' * 5000)\n"
                         "z.writestr('dbTavendo4.db-shm', bytes(32768))"
            << ""
            << "" << backup;
        // create_system 3 means Unix, which makes the upper 16 bits of external_attr count as the
        // file's mode; S_IFLNK there turns the entry into a link whose content is its target.
        QTest::newRow("the archive and a log that is a symbolic link")
            << archive + "i = zipfile.ZipInfo('dbTavendo4.db-wal')\n"
                         "i.create_system = 3\n"
                         "i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
                         "z.writestr(i, '../buono.db-wal')"
            << ""
            << "collegamento simbolico" << own;
        // The log adds article 500 to the twenty of the archive. A restore that dropped the log
        // would still give a whole archive, but without the 500.
        QTest::newRow("the archive and its own log") << archive + "z.writestr('dbTavendo4.db-wal', ownLog)"
                                                     << ""
                                                     << "" << ids(1, 20, {"500"});
        // On a file system that tells capitals apart, the log must still be paired with the
        // archive. Left under its own spelling, SQLite would not find it and 500 would be lost.
        QTest::newRow("its own log in other letters") << archive + "z.writestr('DBTAVENDO4.DB-WAL', ownLog)"
                                                      << ""
                                                      << "" << ids(1, 20, {"500"});
        // One table name in common with the program, tblUtenti, is not enough to be taken for its
        // archive.
        QTest::newRow("another program's database with tblUtenti")
            << "p = os.path.join(t, 'altro.db')\n"
               "c = sqlite3.connect(p); c.execute('CREATE TABLE tblUtenti (IDUtente INTEGER, sNome TEXT)')\n"
               "c.commit(); c.close()\n"
               "z.write(p, 'dbTavendo4.db')"
            << "" << notAnArchive + " del programma" << own;
        // Drops every table but tblUtenti, leaving an intact database. The refusal names a table
        // it lacks, tblAliquoteIVA.
        QTest::newRow("the archive reduced to its users")
            << "names = [r[0] for r in sqlite3.connect(goodPath).execute(\"SELECT name FROM sqlite_master "
               "WHERE type = 'table' AND name <> 'tblUtenti'\")]\n"
               "z.writestr('dbTavendo4.db', changed(''.join('DROP TABLE %s;' % n for n in names)))"
            << ""
            << "non ha la tabella tblAliquoteIVA" << own;
        // The archive is whole and has its tables; it is refused for its version number alone, 2,
        // which is later than the program's own.
        QTest::newRow("a later version")
            << "z.writestr('dbTavendo4.db', changed('UPDATE tblUpdate SET iVersione = 2'))"
            << ""
            << "versione successiva del programma: l'archivio è della versione 2" << own;
        // The shop's log must go together with the archive it belongs to. Article 999 must not
        // show up among the restored rows.
        QTest::newRow("the good backup over a committed change in the log") << archive << ""
                                                                            << "" << backup;
        QTest::newRow("the good backup over a damaged archive") << archive << "damaged"
                                                                << "" << backup;
        // Failing when the new archive is to take its name: the shop's archive keeps the change in its log.
        QTest::newRow("the backup and its log failing at its rename")
            << archive + "z.writestr('dbTavendo4.db-wal', ownLog)"
            << "failing rename" << QString::fromLocal8Bit(std::strerror(EIO)) << own;
    }

    void restoresIntoTheShopsArchive()
    {
        QFETCH(QString, body);
        QFETCH(QString, target);
        QFETCH(QString, cause);
        QFETCH(QStringList, rows);
        makeShopWithBackup();
        if (target == QLatin1String("damaged")) {
            // ReadWrite does not truncate: the first 3 * 4096 = 12288 bytes are overwritten, while
            // the rest of the file and its log stay as they are.
            QFile f(archivePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(3 * 4096, 'x')); // not even the engine's header is left
        }
        const QString zip = m_home->file(QStringLiteral("prova.zip"));
        pythonZip(zip, zipPrelude() + body);
        // Taken after the optional damage and after the zip was written, right before the restore,
        // so that a later difference can come from the restore alone.
        const QStringList listing = dataListing();
        const QByteArray before = fileBytes(archivePath());
        const bool failingRename = target == QLatin1String("failing rename");
        // Set for every row: the failing lambda for the rename row, an empty function for the
        // others, which have to go through with the ordinary rename. errno is set because the
        // expected cause is the system's text for EIO.
        const ScopedHook rename(&ArchiveRestore::setRenameForTests,
                                ArchiveRestore::Rename(failingRename ? [](const QString&, const QString&) {
                                    errno = EIO;
                                    return false;
                                }
                                                                     : ArchiveRestore::Rename()));

        MaintenanceError error;
        const bool restored = ArchiveMaintenance::unzipArchive(zip, data(), {}, &error);
        QCOMPARE(restored, cause.isEmpty());
        // The bytes are not compared in this case: folding the log has rewritten the archive's
        // file, although its rows are the same. The rows read at the end show that 999 survived.
        if (failingRename) {
            QVERIFY2(error.description.contains(cause), qPrintable(error.description));
            // Its log was folded into it before anything moved: nothing else is left beside it.
            QCOMPARE(leftovers(data()), QStringList());
        } else if (!restored) {
            QVERIFY2(error.description.contains(cause), qPrintable(error.description));
            // Refused before anything was touched: the archive with its log, byte for byte.
            QCOMPARE(fileBytes(archivePath()), before);
            QCOMPARE(dataListing(), listing);
        } else {
            QCOMPARE(leftovers(data()), QStringList());
        }
        QCOMPARE(startAndReadArticles(), rows);
    }

    // A restore ended by the system after any step that changes a file of the folder leaves, at the next
    // start, a whole archive with the shop's rows and every committed change or the backup's; the next
    // restore clears what it left and goes through.
    void killedRestoreLeavesAWholeArchive()
    {
        // A first restore runs to its end and records its steps. Then, for each step, the folder
        // is put back, a child process restores until it is killed after that step, the program is
        // started on what is left, and a second restore has to complete.
        makeShopWithBackup();
        // A second, ordinary file to replace, so that a kill can also fall between the archive and
        // another file of the same backup.
        m_home->writeFile(QStringLiteral("Data/nota.txt"), "vecchia");
        const QString zip = m_home->file(QStringLiteral("prova.zip"));
        pythonZip(zip, zipPrelude() + QStringLiteral("z.writestr('dbTavendo4.db', good)\n"
                                                     "z.writestr('dbTavendo4.db-wal', ownLog)\n"
                                                     "z.writestr('nota.txt', 'nuova')"));
        // The folder as the shop left it, put back before each run.
        QTemporaryDir saved;
        const QStringList files = dataListing();
        for (const QString& name : files)
            QVERIFY(QFile::copy(data(name), saved.filePath(name)));
        // Everything is removed first, lock file and leftovers included, because QFile::copy does
        // not overwrite an existing file.
        const auto putBack = [&] {
            for (const QString& name : folderListing(data()))
                QFile::remove(data(name));
            for (const QString& name : files)
                QFile::copy(saved.filePath(name), data(name));
        };
        const QStringList own = ids(1, 5, {QStringLiteral("999")});
        const QStringList restored = ids(1, 20, {QStringLiteral("500")});

        QStringList steps;
        {
            const ScopedHook hook(&ArchiveRestore::setFileStepForTests,
                                  ArchiveRestore::FileStep([&](const QString& step) { steps << step; }));
            MaintenanceError error;
            QVERIFY2(ArchiveMaintenance::unzipArchive(zip, data(), {}, &error),
                     qPrintable(error.description));
        }
        // Make sure that the recorded steps include the two that matter for the rows: folding the
        // shop's log and the new archive taking its name. Without them the loop below would prove
        // little.
        QVERIFY2(steps.contains(QStringLiteral("fold ") + archivePath()), qPrintable(steps.join('\n')));
        QVERIFY2(steps.contains(QStringLiteral("rename ") + archivePath()), qPrintable(steps.join('\n')));

        // Counted from 1, as the child counts its steps: at 1 it is killed after steps[0]. There
        // are as many children as recorded steps.
        for (qsizetype at = 1; at <= steps.size(); ++at) {
            putBack();
            // The restore needs a process of its own, since the kill gives it no chance to tidy
            // up. The child is this same program, started with the name of one test function, and
            // the environment tells it the step, the zip and the folder.
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("T4_RESTORE_KILL_AT"), QString::number(at));
            env.insert(QStringLiteral("T4_RESTORE_ZIP"), zip);
            env.insert(QStringLiteral("T4_RESTORE_FOLDER"), data());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("restoreKilledAtAStep")});
            QVERIFY(child.waitForFinished(60000));
            // A kill by signal counts as CrashExit. A normal exit means that the child ended
            // before reaching its step, and its output then goes into the message.
            QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                     qPrintable(QStringLiteral("not ended after %1: ").arg(steps[at - 1]) +
                                QString::fromLocal8Bit(child.readAll())));

            // The start comes before the next restore, because it has to cope with the folder
            // exactly as the kill left it. A mix of the two lists fails the check, and so does an
            // archive that does not open.
            const QStringList rows = startAndReadArticles();
            QVERIFY2(rows == own || rows == restored,
                     qPrintable(QStringLiteral("after %1: %2").arg(steps[at - 1], rows.join(' '))));
            const QByteArray note = fileBytes(data(QStringLiteral("nota.txt")));
            QVERIFY2(note == "vecchia" || note == "nuova", qPrintable(steps[at - 1]));

            MaintenanceError error;
            // Runs on the folder as the killed restore and the start left it, not on a fresh one:
            // old leftovers must neither stop it nor outlive it.
            QVERIFY2(ArchiveMaintenance::unzipArchive(zip, data(), {}, &error),
                     qPrintable(error.description));
            QCOMPARE(leftovers(data()), QStringList());
            QCOMPARE(startAndReadArticles(), restored);
        }
    }

    // The child of the test above: the restore, ended by the system after the step it is told.
    void restoreKilledAtAStep()
    {
        // In an ordinary run the variable is not set, the value is 0 and the test is skipped.
        const int at = qEnvironmentVariableIntValue("T4_RESTORE_KILL_AT");
        if (at <= 0) QSKIP("the child process of killedRestoreLeavesAWholeArchive");
        int done = 0;
        // Called once for each step that the restore reports. SIGKILL cannot be caught, so no
        // destructor or error path runs after it, just as when the system ends the program.
        ArchiveRestore::setFileStepForTests([&](const QString&) {
            if (++done == at) ::kill(::getpid(), SIGKILL);
        });
        MaintenanceError error;
        ArchiveMaintenance::unzipArchive(qEnvironmentVariable("T4_RESTORE_ZIP"),
                                         qEnvironmentVariable("T4_RESTORE_FOLDER"), {}, &error);
        // Reached if the restore had fewer steps than asked for. The child then exits normally,
        // which the parent reports as a failure together with this text.
        QFAIL(qPrintable(
            QStringLiteral("the restore was not ended at step %1: %2").arg(at).arg(error.description)));
    }

    // An archive the engine cannot open to fold its log goes aside with its companions and comes back
    // with them, byte for byte, when the restore fails.
    void damagedArchiveComesBackWithItsLog()
    {
        makeShopWithBackup();
        {
            // Wipes the header and the first pages but leaves the log alone, so the engine cannot
            // open the archive and its log cannot be folded in as in the other tests.
            QFile f(archivePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(3 * 4096, 'x'));
        }
        const QString log = archivePath() + QStringLiteral("-wal");
        const QByteArray archiveBytes = fileBytes(archivePath());
        const QByteArray logBytes = fileBytes(log);
        const QStringList listing = dataListing();
        // Each rename that goes through the hook fails, so the new archive cannot take its place
        // and the old files have to come back.
        const ScopedHook rename(&ArchiveRestore::setRenameForTests,
                                ArchiveRestore::Rename([](const QString&, const QString&) {
                                    errno = EIO;
                                    return false;
                                }));
        MaintenanceError error;
        QVERIFY(!ArchiveMaintenance::unzipArchive(goodZip(), data(), {}, &error));
        QCOMPARE(fileBytes(archivePath()), archiveBytes);
        // Article 999 is in this log and not in the archive's file, so bringing back the archive
        // alone would lose a committed change.
        QCOMPARE(fileBytes(log), logBytes);
        QCOMPARE(dataListing(), listing);
    }

    // The restore and the compaction run by root keep the shop user's archive his: mode, owner, group.
    void restoreAndCompactionKeepModeAndOwner()
    {
        if (::geteuid() != 0) QSKIP("only root may give a file to another user: run the tests as root");
        makeShopWithBackup();
        // Gives "uid:gid", or an empty text if stat fails, so an archive that has gone shows up as
        // a failed comparison.
        const auto owner = [](const QString& path) {
            struct stat st;
            return ::stat(QFile::encodeName(path).constData(), &st) == 0
                       ? QStringLiteral("%1:%2").arg(st.st_uid).arg(st.st_gid)
                       : QString();
        };
        // Gives the archive to a user who is not root, with mode 0600. A restored file left in
        // root's name with that mode would shut this user out of his own archive.
        QCOMPARE(::chown(QFile::encodeName(archivePath()).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner));
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::unzipArchive(goodZip(), data(), {}, &error),
                 qPrintable(error.description));
        QCOMPARE(owner(archivePath()), QStringLiteral("65534:65534"));
        QCOMPARE(fileMode(archivePath()), 0600);
        // Works on the file that the restore has just put in place, so both operations have to
        // pass the owner on, one after the other.
        QVERIFY2(ArchiveMaintenance::compact(archivePath(), {}, &error), qPrintable(error.description));
        QCOMPARE(owner(archivePath()), QStringLiteral("65534:65534"));
        QCOMPARE(fileMode(archivePath()), 0600);
    }

    void refusedRestoresKeepTheArchive_data()
    {
        QTest::addColumn<QString>("body"); // python writing the zip: z, sys.argv[1] its path, good the backup
        QTest::addColumn<QString>("cause");

        // Left open on purpose: each row closes the call with its own content, such as good) or
        // b'').
        const QString archive = QStringLiteral("z.writestr('dbTavendo4.db', ");
        QTest::newRow("text file") << archive + "'Elenco clienti\\n' * 200)"
                                   << "non è un archivio integro";
        // SQLite takes a file of 0 bytes for a valid, empty database. It therefore passes as
        // intact and is refused for the tables it does not have.
        QTest::newRow("empty file") << archive + "b'')"
                                    << "non è un archivio del programma: l'archivio non ha la tabella";
        // The header is good but half of the pages it counts on are gone, so this is caught by the
        // check of the whole file and not by a look at its start.
        QTest::newRow("truncated archive") << archive + "good[:len(good) // 2])"
                                           << "non è un archivio integro";
        QTest::newRow("another program's file") << "import sqlite3, tempfile, os\n"
                                                   "p = os.path.join(tempfile.mkdtemp(), 'x.db')\n"
                                                   "c = sqlite3.connect(p); c.execute('CREATE TABLE clienti "
                                                   "(id INTEGER)'); c.commit(); c.close()\n"
                                                   "z.write(p, 'dbTavendo4.db')"
                                                << "non è un archivio del programma";
        // 500000 bytes stay below the test's limit of 2000000, so this entry is refused for its
        // content and not for its size.
        QTest::newRow("zeros") << archive + "bytes(500000))"
                               << "non è un archivio integro";
        // The limit is 2 MB here: an entry that says it is larger, and one that hides its size.
        QTest::newRow("bomb entry") << archive + "bytes(3000000))"
                                    << "dichiara 3000000 byte, oltre il limite";
        // The zip is closed first so that its directory is on disk. The size field is then set to
        // 1000 at offset 22 of the local header and at offset 24 of the directory entry. The entry
        // really unpacks to 3000000 bytes, so the limit of 2000000 must be applied to the bytes
        // that come out and not just to the size declared.
        QTest::newRow("bomb hiding its size")
            << "z.writestr(zipfile.ZipInfo('dbTavendo4.db'), bytes(3000000), zipfile.ZIP_DEFLATED)\n"
               "z.close()\n"
               "import struct\n"
               "b = bytearray(open(sys.argv[1], 'rb').read())\n"
               "struct.pack_into('<I', b, b.find(b'PK\\x03\\x04') + 22, 1000)\n"
               "struct.pack_into('<I', b, b.find(b'PK\\x01\\x02') + 24, 1000)\n"
               "open(sys.argv[1], 'wb').write(b)"
            << "supera il limite";
        QTest::newRow("empty zip") << QString() << "non contiene alcun file da ripristinare";
        QTest::newRow("folders only") << "z.writestr('vuota/', '')"
                                      << "non contiene alcun file da ripristinare";
        // sub in the data folder is a link to another folder. The zip also holds a good archive,
        // and that must not be restored either: one bad entry refuses the whole backup.
        QTest::newRow("linked folder") << "z.writestr('sub/x', 'fuori')\n" + archive + "good)"
                                       << "passa per il collegamento simbolico";
        // 300 letters are more than the 255 bytes that common Linux file systems allow for one
        // name.
        QTest::newRow("name the file system refuses") << "z.writestr('n' * 300, 'x')\n" + archive + "good)"
                                                      << "non accetta il nome";
        QTest::newRow("one name twice") << archive + "good)\n" + archive + "good)"
                                        << "prova.zip";
        // The first rename succeeds and the second fails in the hook below. Whatever the first one
        // put in place has to be undone for the checks to hold.
        QTest::newRow("failure at the second rename") << archive + "good)\nz.writestr('nota.txt', 'nuova')"
                                                      << "nota.txt";
    }

    void refusedRestoresKeepTheArchive()
    {
        QFETCH(QString, body);
        QFETCH(QString, cause);
        // The good backup: the archive as it is now. Then the archive changes.
        makeArchive(archivePath(), 200, 50);
        const QString good = m_home->file(QStringLiteral("buono.zip"));
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::zipArchive(archivePath(), good, {}, &error),
                 qPrintable(error.description));
        const QByteArray goodBytes = fileBytes(archivePath());
        // The backup is already made, so from here on the two differ: ten articles are left in the
        // folder, and the count at the end must still be 10.
        QCOMPARE(sqlite(archivePath(), QStringLiteral("DELETE FROM tblArticoli WHERE IDArticolo > 10")),
                 QByteArray());
        // Owner may read and write, group may read: 0640. It is set after the backup was made, so
        // finding it again after the good restore shows that the mode comes from the replaced
        // file.
        QVERIFY(
            QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        m_home->writeFile(QStringLiteral("Data/nota.txt"), "vecchia");
        QTemporaryDir elsewhere;
        // The link is there for every row, so it is part of the listing compared later, and the
        // folder it points to must stay empty.
        QVERIFY(QFile::link(elsewhere.path(), data(QStringLiteral("sub"))));

        const QString zip = m_home->file(QStringLiteral("prova.zip"));
        // good is read when the zip is written, after the DELETE: it is the archive as it stands
        // now, with ten articles.
        pythonZip(zip, QStringLiteral("good = open(sys.argv[1].replace('prova.zip', 'Data/dbTavendo4.db'), "
                                      "'rb').read()\n") +
                           body);
        const QByteArray before = fileBytes(archivePath());
        const QStringList listing = dataListing();
        // 2000000 bytes: below the two entries of 3000000, above the 500000 zeros.
        ArchiveRestore::setEntryLimitForTests(2000 * 1000);
        int renames = 0;
        // Counts the renames that come through the hook and fails the second; the others are
        // carried out. std::rename replaces an existing target, which QFile::rename refuses to do.
        ArchiveRestore::setRenameForTests([&renames](const QString& from, const QString& to) {
            if (++renames == 2) {
                errno = EIO;
                return false;
            }
            return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });

        QVERIFY(!ArchiveMaintenance::unzipArchive(zip, data(), {}, &error));
        QVERIFY2(error.description.contains(cause), qPrintable(error.description));
        // The refusals that come from the program's own checks must carry an error number too, not
        // just those with a system error behind them.
        QVERIFY(error.number != 0);
        QCOMPARE(fileBytes(archivePath()), before);
        QCOMPARE(sqlite(archivePath(), QStringLiteral("PRAGMA integrity_check")), QByteArray("ok"));
        QCOMPARE(sqlite(archivePath(), QStringLiteral("SELECT count(*) FROM tblArticoli")), QByteArray("10"));
        QCOMPARE(fileMode(archivePath()), 0640);
        QCOMPARE(fileBytes(data(QStringLiteral("nota.txt"))), QByteArray("vecchia"));
        // No temporary file, nothing kept aside, no folder made; nothing written through the link.
        QCOMPARE(dataListing(), listing);
        QVERIFY(folderListing(elsewhere.path()).isEmpty());

        // Back to the ordinary rename for the good backup, which has to restore into the same
        // folder straight after the refusal. The entry limit is still in force, and the backup
        // fits within it.
        ArchiveRestore::setRenameForTests(nullptr);
        QVERIFY2(ArchiveMaintenance::unzipArchive(good, data(), {}, &error), qPrintable(error.description));
        QCOMPARE(fileBytes(archivePath()), goodBytes);
        QCOMPARE(fileMode(archivePath()), 0640);
        QCOMPARE(dataListing(), listing);
    }

    // A new file gets the mode any file of the user gets; a replaced one keeps its own.
    void restoredFilesTakeTheModeOfWhatTheyReplace()
    {
        makeArchive(archivePath(), 20, 20);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        pythonZip(zip, QStringLiteral("z.write(sys.argv[1].replace('copia.zip', 'Data/dbTavendo4.db'), "
                                      "'dbTavendo4.db')\nz.writestr('nuovo.txt', 'nuovo')"));
        // Gives the archive 0660, a mode that the mask set below would not grant to a new file.
        QVERIFY(QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::WriteGroup));
        // With mask 022 a new file gets 0666 less 022, that is 0644, while the replaced archive
        // keeps 0660 although the mask takes the group's write bit from new files. The mask
        // belongs to the whole process, so it is put back before the first check that could leave
        // the test.
        const mode_t mask = ::umask(022);
        MaintenanceError error;
        const bool restored = ArchiveMaintenance::unzipArchive(zip, data(), {}, &error);
        ::umask(mask);
        QVERIFY2(restored, qPrintable(error.description));
        QCOMPARE(fileMode(archivePath()), 0660);
        QCOMPARE(fileMode(data(QStringLiteral("nuovo.txt"))), 0644);
    }

    // A folder the user may not write into is said as such, not as a missing lock file.
    void readOnlyFolderHasItsOwnError()
    {
        if (::geteuid() == 0) {
            // Permissions do not hold for root: the same test as an ordinary user.
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty()) QSKIP("running as root without setpriv: permissions cannot be tested");
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The ordinary user may not use root's home, so the child gets the temporary folder as
            // its own.
            env.insert(QStringLiteral("HOME"), QDir::tempPath());
            p.setProcessEnvironment(env);
            // Starts this same program again with another user and group, without the extra groups
            // that could still grant access, and with this test function alone. The executable
            // must be readable for that user.
            p.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                              QString::fromLatin1(QTest::currentTestFunction())});
            QVERIFY(p.waitForFinished(60000));
            const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
            // Exit code 0 is not enough, as a skipped test ends with it too. The line that says
            // this test passed must be in the output.
            QVERIFY2(p.exitCode() == 0 && out.contains("PASS   : TestRestore::readOnlyFolderHasItsOwnError"),
                     out.constData());
            return;
        }
        makeArchive(archivePath(), 20, 20);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        pythonZip(zip, QStringLiteral("z.write(sys.argv[1].replace('copia.zip', 'Data/dbTavendo4.db'), "
                                      "'dbTavendo4.db')"));
        const QByteArray before = fileBytes(archivePath());
        // Leaves read and enter but takes write away: the files can be opened, yet nothing can be
        // created or renamed in the folder.
        QVERIFY(QFile::setPermissions(data(), QFile::ReadOwner | QFile::ExeOwner));
        MaintenanceError error;
        // The two results are kept and checked after the permissions are back. A check that failed
        // here would leave the test at once, with a folder that cleanup could not empty.
        const bool restored = ArchiveMaintenance::unzipArchive(zip, data(), {}, &error);
        // The compaction, which cannot make the archive's lock file there, says why.
        MaintenanceError compaction;
        const bool compacted = ArchiveMaintenance::compact(archivePath(), {}, &compaction);
        QFile::setPermissions(data(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!compacted);
        // The reason comes last in the compaction's text, in the system's own words for EACCES, so
        // the comparison holds in any locale.
        QVERIFY2(compaction.description.endsWith(QString::fromLocal8Bit(std::strerror(EACCES))),
                 qPrintable(compaction.description));
        QVERIFY(!restored);
        // Just the start is compared, with the folder's name in it; the text may go on after that.
        // The number carries the system's code by itself.
        QVERIFY2(error.description.startsWith(
                     QStringLiteral("La cartella %1 non è scrivibile").arg(QDir::toNativeSeparators(data()))),
                 qPrintable(error.description));
        QCOMPARE(error.number, EACCES);
        QCOMPARE(fileBytes(archivePath()), before);
    }
};

// A QCoreApplication without widgets is enough here, so the tests need no display. It also gives
// applicationFilePath, with which two of the tests start this program again.
QTEST_GUILESS_MAIN(TestRestore)
#include "test_restore.moc"
