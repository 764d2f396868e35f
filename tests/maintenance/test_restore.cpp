#include "Archive.h"
#include "ArchiveLock.h"
#include "ArchiveMaintenance.h"
#include "ArchiveRestore.h"
#include "RestoreShop.h"
#include "ScopedHook.h"
#include "ScriptedPrompt.h"
#include "SingleInstance.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// A restore that cannot put every file of a backup in place, whole, leaves the folder as it was: the
// archive there stays intact and readable with its mode, and the good backup still restores afterwards.
class TestRestore : public QObject, RestoreShop
{
    Q_OBJECT

private slots:
    void init() { startCase(); }
    void cleanup() { endCase(); }
    // Every restore into the shop's archive ends, after a start of the program, with an archive that is
    // whole and holds either the shop's own rows with every committed change or the good backup's; no
    // journal, log or shared memory ever lands in the data folder.
    void restoresIntoTheShopsArchive_data()
    {
        QTest::addColumn<QString>("body");     // python writing the zip (see zipPrelude)
        QTest::addColumn<QString>("target");   // "damaged": the shop's archive is damaged first
        QTest::addColumn<QString>("cause");    // a refused restore's reason; empty: it restores
        QTest::addColumn<QStringList>("rows"); // the articles after the start
        const QStringList own = ids(1, 5, {QStringLiteral("999")});
        const QStringList backup = ids(1, 20);
        const QString archive = QStringLiteral("z.writestr('dbTavendo4.db', good)\n");
        const QString journalRefused = QStringLiteral("è il giornale di un archivio");
        const QString notAnArchive = QStringLiteral("Il file dbTavendo4.db del backup non è un archivio");
        QTest::newRow("only a hot journal") << "z.writestr('dbTavendo4.db-journal', hotJournal)"
                                            << "" << journalRefused << own;
        QTest::newRow("only a foreign log")
            << "z.writestr('dbTavendo4.db-wal', foreignLog)"
            << ""
            << "è il registro di un archivio che il backup non contiene" << own;
        QTest::newRow("the archive and a hot journal")
            << archive + "z.writestr('dbTavendo4.db-journal', hotJournal)"
            << "" << journalRefused << own;
        QTest::newRow("a journal in a folder, in capitals")
            << archive + "z.writestr('Vecchi/DBTAVENDO4.DB-JOURNAL', hotJournal)"
            << "" << journalRefused << own;
        QTest::newRow("the archive and a foreign log")
            << archive + "z.writestr('dbTavendo4.db-wal', foreignLog)"
            << "" << notAnArchive << own;
        QTest::newRow("the archive, a garbage log and shared memory")
            << archive + "z.writestr('dbTavendo4.db-wal', b'garbage' * 5000)\n"
                         "z.writestr('dbTavendo4.db-shm', bytes(32768))"
            << ""
            << "" << backup;
        QTest::newRow("the archive and a log that is a symbolic link")
            << archive + "i = zipfile.ZipInfo('dbTavendo4.db-wal')\n"
                         "i.create_system = 3\n"
                         "i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
                         "z.writestr(i, '../buono.db-wal')"
            << ""
            << "collegamento simbolico" << own;
        QTest::newRow("the archive and its own log") << archive + "z.writestr('dbTavendo4.db-wal', ownLog)"
                                                     << ""
                                                     << "" << ids(1, 20, {"500"});
        QTest::newRow("its own log in other letters") << archive + "z.writestr('DBTAVENDO4.DB-WAL', ownLog)"
                                                      << ""
                                                      << "" << ids(1, 20, {"500"});
        QTest::newRow("another program's database with tblUtenti")
            << "p = os.path.join(t, 'altro.db')\n"
               "c = sqlite3.connect(p); c.execute('CREATE TABLE tblUtenti (IDUtente INTEGER, sNome TEXT)')\n"
               "c.commit(); c.close()\n"
               "z.write(p, 'dbTavendo4.db')"
            << "" << notAnArchive + " del programma" << own;
        QTest::newRow("the archive reduced to its users")
            << "names = [r[0] for r in sqlite3.connect(goodPath).execute(\"SELECT name FROM sqlite_master "
               "WHERE type = 'table' AND name <> 'tblUtenti'\")]\n"
               "z.writestr('dbTavendo4.db', changed(''.join('DROP TABLE %s;' % n for n in names)))"
            << ""
            << "non ha la tabella tblAliquoteIVA" << own;
        QTest::newRow("a later version")
            << "z.writestr('dbTavendo4.db', changed('UPDATE tblUpdate SET iVersione = 2'))"
            << ""
            << "versione successiva del programma: l'archivio è della versione 2" << own;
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
            QFile f(archivePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(3 * 4096, 'x')); // not even the engine's header is left
        }
        const QString zip = m_home->file(QStringLiteral("prova.zip"));
        pythonZip(zip, zipPrelude() + body);
        const QStringList listing = dataListing();
        const QByteArray before = fileBytes(archivePath());
        const bool failingRename = target == QLatin1String("failing rename");
        const ScopedHook rename(&ArchiveRestore::setRenameForTests,
                                ArchiveRestore::Rename(failingRename ? [](const QString&, const QString&) {
                                    errno = EIO;
                                    return false;
                                }
                                                                     : ArchiveRestore::Rename()));

        MaintenanceError error;
        const bool restored = ArchiveMaintenance::unzipArchive(zip, data(), {}, &error);
        QCOMPARE(restored, cause.isEmpty());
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

    // A folder named like an archive's journal or log, at any depth and in any letter case, refuses the
    // zip; one named like its shared memory is left out with what it holds. Either way no such folder is
    // made, and the program opens the archive afterwards.
    void foldersNamedLikeCompanions_data()
    {
        QTest::addColumn<QStringList>("files");    // the backup's files ("…/": an empty folder)
        QTest::addColumn<QString>("cause");        // a refused restore's reason; empty: it restores
        QTest::addColumn<QStringList>("restored"); // files in the data folder afterwards
        const QString archive = QStringLiteral("dbTavendo4.db");
        const QString journal = QStringLiteral("la cartella %1 ha il nome del giornale di un archivio");
        const QString log = QStringLiteral("la cartella %1 ha il nome del registro di un archivio");
        QTest::newRow("a journal folder alone") << QStringList{"dbTavendo4.db-journal/x.txt"}
                                                << journal.arg("dbTavendo4.db-journal/") << QStringList();
        QTest::newRow("the archive and a log folder") << QStringList{archive, "dbTavendo4.db-wal/x.txt"}
                                                      << log.arg("dbTavendo4.db-wal/") << QStringList();
        QTest::newRow("the archive and an empty journal folder")
            << QStringList{archive, "dbTavendo4.db-journal/"} << journal.arg("dbTavendo4.db-journal/")
            << QStringList();
        QTest::newRow("a log folder deep, in capitals")
            << QStringList{archive, "Vecchi/COPIA.DB-WAL/dati/x.txt"} << log.arg("Vecchi/COPIA.DB-WAL/")
            << QStringList();
        QTest::newRow("the archive and a shared-memory folder in capitals")
            << QStringList{archive, "dbTavendo4.db-SHM/x.txt"} << QString() << QStringList{archive};
        QTest::newRow("a shared-memory folder deep, beside a file")
            << QStringList{"Vecchi/copia.db-shm/x.db", "Vecchi/nota.txt"} << QString()
            << QStringList{"Vecchi/nota.txt"};
    }

    void foldersNamedLikeCompanions()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, cause);
        QFETCH(QStringList, restored);
        makeShopWithBackup();
        // The backup's tree, zipped by the zip program: each folder is an entry of its own.
        QTemporaryDir tree;
        QStringList tops;
        for (const QString& file : std::as_const(files)) {
            const QString path = tree.filePath(file);
            QVERIFY(QDir().mkpath(file.endsWith('/') ? path : QFileInfo(path).absolutePath()));
            if (file == QLatin1String("dbTavendo4.db"))
                QVERIFY(QFile::copy(goodArchive(), path));
            else if (!file.endsWith('/'))
                QVERIFY(QFile(path).open(QIODevice::WriteOnly));
            const QString top = file.section('/', 0, 0);
            if (!tops.contains(top)) tops << top;
        }
        const QString zip = m_home->file(QStringLiteral("prova.zip"));
        QProcess zipper;
        zipper.setWorkingDirectory(tree.path());
        zipper.start(QStringLiteral("zip"),
                     QStringList{QStringLiteral("-r"), QStringLiteral("-q"), zip} + tops);
        QVERIFY(zipper.waitForFinished(60000));
        QCOMPARE(zipper.exitCode(), 0);
        QVERIFY(runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip}).contains("/\n"));
        const QStringList listing = dataListing();

        MaintenanceError error;
        QCOMPARE(ArchiveMaintenance::unzipArchive(zip, data(), {}, &error), cause.isEmpty());
        if (!cause.isEmpty()) {
            QVERIFY2(error.description.contains(cause), qPrintable(error.description));
            QCOMPARE(dataListing(), listing);
        }
        for (const QString& file : std::as_const(restored))
            QVERIFY2(QFileInfo(data(file)).isFile(), qPrintable(file));
        // The shop's archive, replaced, took its log in.
        if (restored.contains(QLatin1String("dbTavendo4.db"))) QCOMPARE(leftovers(data()), QStringList());
        // No folder named like a companion, at any depth.
        QDirIterator below(data(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString folder = below.next();
            for (const char* end : {"-wal", "-shm", "-journal"})
                QVERIFY2(!folder.endsWith(QLatin1String(end), Qt::CaseInsensitive), qPrintable(folder));
        }
        QCOMPARE(startAndReadArticles(), restored.contains(QLatin1String("dbTavendo4.db"))
                                             ? ids(1, 20)
                                             : ids(1, 5, {QStringLiteral("999")}));
    }

    // An archive the engine cannot open to fold its log goes aside with its companions and comes back
    // with them, byte for byte, when the restore fails.
    void damagedArchiveComesBackWithItsLog()
    {
        makeShopWithBackup();
        {
            QFile f(archivePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(3 * 4096, 'x'));
        }
        const QString log = archivePath() + QStringLiteral("-wal");
        const QByteArray archiveBytes = fileBytes(archivePath());
        const QByteArray logBytes = fileBytes(log);
        const QStringList listing = dataListing();
        const ScopedHook rename(&ArchiveRestore::setRenameForTests,
                                ArchiveRestore::Rename([](const QString&, const QString&) {
                                    errno = EIO;
                                    return false;
                                }));
        MaintenanceError error;
        QVERIFY(!ArchiveMaintenance::unzipArchive(goodZip(), data(), {}, &error));
        QCOMPARE(fileBytes(archivePath()), archiveBytes);
        QCOMPARE(fileBytes(log), logBytes);
        QCOMPARE(dataListing(), listing);
    }

    // The restore and the compaction run by root keep the shop user's archive his: mode, owner, group.
    void restoreAndCompactionKeepModeAndOwner()
    {
        if (::geteuid() != 0) QSKIP("only root may give a file to another user: run the tests as root");
        makeShopWithBackup();
        const auto owner = [](const QString& path) {
            struct stat st;
            return ::stat(QFile::encodeName(path).constData(), &st) == 0
                       ? QStringLiteral("%1:%2").arg(st.st_uid).arg(st.st_gid)
                       : QString();
        };
        QCOMPARE(::chown(QFile::encodeName(archivePath()).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner));
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::unzipArchive(goodZip(), data(), {}, &error),
                 qPrintable(error.description));
        QCOMPARE(owner(archivePath()), QStringLiteral("65534:65534"));
        QCOMPARE(fileMode(archivePath()), 0600);
        QVERIFY2(ArchiveMaintenance::compact(archivePath(), {}, &error), qPrintable(error.description));
        QCOMPARE(owner(archivePath()), QStringLiteral("65534:65534"));
        QCOMPARE(fileMode(archivePath()), 0600);
    }

    // A new file gets the mode any file of the user gets; a replaced one keeps its own.
    void restoredFilesTakeTheModeOfWhatTheyReplace()
    {
        makeArchive(archivePath(), 20, 20);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        pythonZip(zip, QStringLiteral("z.write(sys.argv[1].replace('copia.zip', 'Data/dbTavendo4.db'), "
                                      "'dbTavendo4.db')\nz.writestr('nuovo.txt', 'nuovo')"));
        QVERIFY(QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::WriteGroup));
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
            env.insert(QStringLiteral("HOME"), QDir::tempPath());
            p.setProcessEnvironment(env);
            p.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                              QString::fromLatin1(QTest::currentTestFunction())});
            QVERIFY(p.waitForFinished(60000));
            const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
            QVERIFY2(p.exitCode() == 0 && out.contains("PASS   : TestRestore::readOnlyFolderHasItsOwnError"),
                     out.constData());
            return;
        }
        makeArchive(archivePath(), 20, 20);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        pythonZip(zip, QStringLiteral("z.write(sys.argv[1].replace('copia.zip', 'Data/dbTavendo4.db'), "
                                      "'dbTavendo4.db')"));
        const QByteArray before = fileBytes(archivePath());
        QVERIFY(QFile::setPermissions(data(), QFile::ReadOwner | QFile::ExeOwner));
        MaintenanceError error;
        const bool restored = ArchiveMaintenance::unzipArchive(zip, data(), {}, &error);
        // The compaction, which cannot make the archive's lock file there, says why.
        MaintenanceError compaction;
        const bool compacted = ArchiveMaintenance::compact(archivePath(), {}, &compaction);
        QFile::setPermissions(data(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!compacted);
        QVERIFY2(compaction.description.endsWith(QString::fromLocal8Bit(std::strerror(EACCES))),
                 qPrintable(compaction.description));
        QVERIFY(!restored);
        QVERIFY2(error.description.startsWith(
                     QStringLiteral("La cartella %1 non è scrivibile").arg(QDir::toNativeSeparators(data()))),
                 qPrintable(error.description));
        QCOMPARE(error.number, EACCES);
        QCOMPARE(fileBytes(archivePath()), before);
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "test_restore.moc"
