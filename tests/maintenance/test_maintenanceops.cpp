/*
 * Runs compaction, backup and unzipping against real archives on disk and judges the outcome from
 * outside, through sqlite3, unzip, file modes and folder listings. A case usually builds an
 * archive with makeArchive, takes a snapshot of its bytes or totals, calls one ArchiveMaintenance
 * operation and compares. Success cases also check that no working files remain; refusal cases
 * check that the files are as they were before the call and that MaintenanceError tells why. The
 * snapshot has to come before the operation but after any damage the case does itself.
 */
#include "ArchiveLock.h"
#include "ArchiveMaintenance.h"
#include "MaintenanceFixture.h"
#include "TemporaryFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

// Qt Test runs the private slots as cases, with init and cleanup around each one and around each
// data row. A slot whose name ends in _data only supplies rows to the case of the same name.
class TestMaintenanceOps : public QObject
{
    Q_OBJECT

private:
    // Valid only between init and cleanup, since the path lies inside the folder that m_home owns.
    QString archivePath() const { return m_home->file(QStringLiteral("Data/dbTavendo4.db")); }
    std::unique_ptr<TestProgramFolder> m_home;

private slots:
    void init() { m_home = std::make_unique<TestProgramFolder>(); }
    // Runs after a failed case too, so the old folder object is destroyed before init makes the
    // next one and no case sees another's files.
    void cleanup() { m_home.reset(); }

    void compactionShrinksAndKeepsDataAndPermissions()
    {
        makeArchive(archivePath(), 3000, 20);
        // Owner read and write plus group read is 0640, the mode expected again at the end.
        // Compaction must carry it over to whatever file ends up under the archive's name.
        QVERIFY(
            QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // makeArchive has closed its connection by now, so SQLite has moved the log into the main
        // file and this size covers the whole archive. The deleted rows still take up their pages
        // in it.
        const qint64 before = QFileInfo(archivePath()).size();
        // A fingerprint of the rows that should survive. Articles 1 to 9 have 11 characters
        // repeated 60 times (660 each) and 10 to 20 have 12 (720 each), so the text sums to 5940 +
        // 7920 = 13860 and the line reads 20|13860|20.
        const QByteArray data =
            sqlite(archivePath(), QStringLiteral("SELECT count(*), sum(length(sDescrizione)), "
                                                 "max(IDArticolo) FROM tblArticoli"));
        QList<int> seen;
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::compact(
                     archivePath(), [&seen](int p) { seen << p; }, &error),
                 qPrintable(error.description));

        // Only 20 of 3000 rows remain, so a tenth of the old size leaves ample room for the
        // schema's own pages.
        QVERIFY(QFileInfo(archivePath()).size() < before / 10);
        QCOMPARE(sqlite(archivePath(), QStringLiteral("SELECT count(*), sum(length(sDescrizione)), "
                                                      "max(IDArticolo) FROM tblArticoli")),
                 data);
        QCOMPARE(sqlite(archivePath(), QStringLiteral("PRAGMA integrity_check")), QByteArray("ok"));
        QCOMPARE(fileMode(archivePath()), 0640);
        // Nothing but the archive and its lock file: no temporary copy, no log of the old file.
        QCOMPARE(folderListing(m_home->file(QStringLiteral("Data"))),
                 (QStringList{QStringLiteral("dbTavendo4.db"), QStringLiteral("dbTavendo4.db.lock")}));
        // Must come before the next check, because last() may not be called on an empty list.
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 100);
    }

    void leftoverTemporaryFileDoesNotBlock()
    {
        makeArchive(archivePath(), 50, 10);
        // This name has no middle part between the archive's name and .tmp, unlike the temporaries
        // in the next case. Compaction must neither stumble over it nor delete or overwrite it.
        m_home->writeFile(QStringLiteral("Data/dbTavendo4.db.tmp"), "left by an earlier run");
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::compact(archivePath(), {}, &error), qPrintable(error.description));
        QCOMPARE(fileBytes(archivePath() + QStringLiteral(".tmp")), QByteArray("left by an earlier run"));
    }

    // A compaction or backup that was killed leaves its temporary files, as large as the archive: the
    // next run takes away those nobody holds, and nothing else.
    void staleTemporariesOfAKilledRunGo()
    {
        makeArchive(archivePath(), 50, 10);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        // Four shapes of leftover: a temporary of the archive, the log beside such a temporary, a
        // temporary of the zip, and a temporary made from that temporary's own name.
        const QStringList stale{QStringLiteral("Data/dbTavendo4.db.a1B2c3.tmp"),
                                QStringLiteral("Data/dbTavendo4.db.a1B2c3.tmp-wal"),
                                QStringLiteral("copia.zip.Zz9Yy8.tmp"),
                                QStringLiteral("copia.zip.Zz9Yy8.tmp.Qq7Ww6")};
        for (const QString& file : stale)
            m_home->writeFile(file, QByteArray(4096, 'x'));
        // The middle part has four characters where the stale names have six, so a sweep that
        // matched anything ending in .tmp would wrongly take this file.
        m_home->writeFile(QStringLiteral("copia.zip.nota.tmp"), "not a temporary of the backup");
        // One that a backup still running holds.
        TemporaryFile running(zip);
        // The object lives to the end of the case, so its file is still held while the backup
        // sweeps the folder.
        QVERIFY(running.isOpen());

        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::backup(archivePath(), zip, {}, &error), qPrintable(error.description));
        // Only a backup ran, yet the archive's own stale temporaries in the data folder must be
        // gone as well as the zip's.
        QCOMPARE(folderListing(m_home->file(QStringLiteral("Data"))),
                 (QStringList{QStringLiteral("dbTavendo4.db"), QStringLiteral("dbTavendo4.db.lock")}));
        QStringList left = folderListing(m_home->path());
        QStringList expected{QStringLiteral("Data"), QStringLiteral("copia.zip"),
                             QStringLiteral("copia.zip.nota.tmp"), QFileInfo(running.path()).fileName()};
        // The running temporary's name is not known in advance, so its place in the listing is not
        // either; sorting both lists the same way makes them comparable.
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    void damagedArchiveIsLeftAlone_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a page overwritten") << "page";
        QTest::newRow("not an archive") << "text";
    }

    void damagedArchiveIsLeftAlone()
    {
        QFETCH(QString, damage);
        // Keeps all 400 rows, so the table spans several pages and the damage hits content in use,
        // not free space.
        makeArchive(archivePath(), 400, 400);
        {
            // The inner block closes the file, which flushes the written bytes before the snapshot
            // below reads them.
            QFile f(archivePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (damage == QLatin1String("page")) {
                // The start of the articles' b-tree.
                const int root = sqlite(archivePath(), QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                                      "WHERE name = 'tblArticoli'"))
                                     .toInt();
                // Page 1 holds the database header and the schema, so a table's root is always
                // later. A failed query gives 0 and stops here instead of producing a negative
                // offset.
                QVERIFY(root > 1);
                // Pages count from 1. With root 5, the page starts at 4 * 4096 = 16384, the write
                // at 16392, and its 3000 bytes end at 19392, short of page 6 at 20480. The
                // database header stays intact, so the file still looks like SQLite.
                f.seek(qint64(root - 1) * 4096 + 8);
                f.write(QByteArray(3000, '\x5a'));
            } else {
                // Opening for reading and writing does not truncate; without this, the old
                // archive's tail would remain behind the text.
                f.resize(0);
                f.write(QByteArray("Questo non è un archivio.\n").repeated(300));
            }
        }
        const QByteArray bytes = fileBytes(archivePath());
        MaintenanceError error;
        QVERIFY(!ArchiveMaintenance::compact(archivePath(), {}, &error));
        // Damage must be told apart from an archive that another program holds, which is reported
        // through inUse.
        QVERIFY(!error.inUse);
        QVERIFY(error.number != 0);
        QVERIFY(!error.description.isEmpty());
        QCOMPARE(fileBytes(archivePath()), bytes);
        QCOMPARE(folderListing(m_home->file(QStringLiteral("Data"))),
                 (QStringList{QStringLiteral("dbTavendo4.db"), QStringLiteral("dbTavendo4.db.lock")}));
    }

    void archiveInUseIsLeftAlone()
    {
        makeArchive(archivePath(), 300, 10);
        const QByteArray bytes = fileBytes(archivePath());
        ArchiveLock tavendo(archivePath());
        // A shared lock is enough to turn away both operations below, as a program with the
        // archive open would.
        QCOMPARE(tavendo.lockShared(), ArchiveLock::Result::Ok);
        MaintenanceError error;
        QVERIFY(!ArchiveMaintenance::compact(archivePath(), {}, &error));
        QVERIFY(error.inUse);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        // Cleared so that inUse left over from the compaction cannot satisfy the check on the
        // backup.
        error = {};
        QVERIFY(!ArchiveMaintenance::backup(archivePath(), zip, {}, &error));
        QVERIFY(error.inUse);
        QVERIFY(!QFileInfo::exists(zip));
        QCOMPARE(fileBytes(archivePath()), bytes);
        QCOMPARE(folderListing(m_home->file(QStringLiteral("Data"))),
                 (QStringList{QStringLiteral("dbTavendo4.db"), QStringLiteral("dbTavendo4.db.lock")}));
        // Free again, the same compaction runs.
        tavendo.release();
        QVERIFY2(ArchiveMaintenance::compact(archivePath(), {}, &error), qPrintable(error.description));
    }

    void missingArchiveFails()
    {
        MaintenanceError error;
        QVERIFY(!ArchiveMaintenance::compact(archivePath(), {}, &error));
        QVERIFY(error.description.contains(QStringLiteral("dbTavendo4.db")));
        // SQLite by default creates a database that it is asked to open and does not find; the
        // empty listing shows that neither an archive nor a lock file was made.
        QVERIFY(folderListing(m_home->file(QStringLiteral("Data"))).isEmpty());
    }

    void backupPassesUnzipAndHoldsTheArchive()
    {
        makeArchive(archivePath(), 500, 200);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::backup(archivePath(), zip, {}, &error), qPrintable(error.description));

        int code = -1;
        // Reads every entry and checks it against its stored checksum; the exit code is 0 only
        // when all is well.
        const QByteArray test = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), zip}, &code);
        QVERIFY2(code == 0, test.constData());
        const QByteArray list = runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
        // One name per line, so a second entry or a folder in front of the name would make this
        // fail.
        QCOMPARE(list.trimmed(), QByteArray("dbTavendo4.db"));
        QCOMPARE(
            runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("dbTavendo4.db")}),
            fileBytes(archivePath()));
        // Readable by the owner alone, since the zip holds a full copy of the archive.
        QCOMPARE(fileMode(zip), 0600);
        // Deflated, not stored.
        QVERIFY(QFileInfo(zip).size() < QFileInfo(archivePath()).size() / 4);
        // The zip took its name from a temporary file that is gone.
        QCOMPARE(folderListing(m_home->path()),
                 (QStringList{QStringLiteral("Data"), QStringLiteral("copia.zip")}));
    }

    void backupReplacesAnExistingZipWhole()
    {
        makeArchive(archivePath(), 50, 50);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        // A valid zip with a different entry: had the backup appended to it, the listing below
        // would show two names.
        pythonZip(zip, QStringLiteral("z.writestr('vecchio.txt', 'old')"));
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::backup(archivePath(), zip, {}, &error), qPrintable(error.description));
        // Replaced, not added to.
        QCOMPARE(runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip}).trimmed(),
                 QByteArray("dbTavendo4.db"));
    }

    void restoreRoundTrip()
    {
        makeArchive(archivePath(), 300, 120);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::backup(archivePath(), zip, {}, &error), qPrintable(error.description));
        const QByteArray saved = fileBytes(archivePath());
        // Both statements run in one call and only the SELECT prints, so the 0 proves that the
        // archive now differs from the backup.
        QCOMPARE(sqlite(archivePath(),
                        QStringLiteral("DELETE FROM tblArticoli; SELECT count(*) FROM tblArticoli")),
                 QByteArray("0"));
        // A log and shared memory of the archive that is replaced must not stay beside the restored file.
        m_home->writeFile(QStringLiteral("Data/dbTavendo4.db-wal"), QByteArray(100, 'w'));
        m_home->writeFile(QStringLiteral("Data/dbTavendo4.db-shm"), QByteArray(100, 's'));

        QVERIFY(
            QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // The zip's entry has no folder part, so unpacking into Data lands exactly on the existing
        // archive.
        QVERIFY2(ArchiveMaintenance::unzipArchive(zip, m_home->file(QStringLiteral("Data")), {}, &error),
                 qPrintable(error.description));
        QCOMPARE(fileBytes(archivePath()), saved);
        QCOMPARE(sqlite(archivePath(), QStringLiteral("SELECT count(*) FROM tblArticoli")),
                 QByteArray("120"));
        QCOMPARE(folderListing(m_home->file(QStringLiteral("Data"))),
                 (QStringList{QStringLiteral("dbTavendo4.db"), QStringLiteral("dbTavendo4.db.lock")}));
        // The mode of the file it replaced, not that of a temporary file.
        QCOMPARE(fileMode(archivePath()), 0640);
    }

    void restoreOfFoldersAndFiles()
    {
        const QString zip = m_home->file(QStringLiteral("varie.zip"));
        // cartella/ has an entry of its own, but cartella/sotto/ does not and must be created from
        // the path of the file inside it.
        pythonZip(zip, QStringLiteral("z.writestr('cartella/', '')\n"
                                      "z.writestr('cartella/sotto/nota.txt', 'nota')\n"
                                      "z.writestr('primo.txt', 'primo')"));
        QTemporaryDir target;
        MaintenanceError error;
        QVERIFY2(ArchiveMaintenance::unzipArchive(zip, target.path(), {}, &error),
                 qPrintable(error.description));
        QCOMPARE(fileBytes(target.filePath(QStringLiteral("cartella/sotto/nota.txt"))), QByteArray("nota"));
        QCOMPARE(fileBytes(target.filePath(QStringLiteral("primo.txt"))), QByteArray("primo"));
        QCOMPARE(folderListing(target.path()),
                 (QStringList{QStringLiteral("cartella"), QStringLiteral("primo.txt")}));
    }

    void hostileOrDamagedZipsAreRefusedWhole_data()
    {
        QTest::addColumn<QString>("body");
        // Each zip also holds a harmless file first: a refused zip writes not even that one.
        const QString first = QStringLiteral("z.writestr('buono.txt', 'ok')\n");
        QTest::newRow("parent folder") << first + QStringLiteral("z.writestr('../evil', 'x')");
        QTest::newRow("absolute path") << first + QStringLiteral("z.writestr('/abs/evil', 'x')");
        // From the target a/b this climbs to a/evil, although the path starts with a harmless
        // folder name.
        QTest::newRow("climbing inside a path") << first + QStringLiteral("z.writestr('a/../../evil', 'x')");
        // Two levels of escaping: Python receives '..\\evil' and stores the name ..\evil, which on
        // Unix would be one odd file name but elsewhere a path upwards.
        QTest::newRow("backslashes") << first + QStringLiteral("z.writestr('..\\\\evil', 'x')");
        QTest::newRow("drive") << first + QStringLiteral("z.writestr('C:/evil', 'x')");
        // System 3 means Unix, where the upper 16 bits of external_attr hold the file mode. The
        // type bits there make the entry a symbolic link, with its content as the link's target.
        QTest::newRow("symlink") << first + QStringLiteral("i = zipfile.ZipInfo('link')\n"
                                                           "i.create_system = 3\n"
                                                           "i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
                                                           "z.writestr(i, '/etc/passwd')");
        QTest::newRow("device") << first + QStringLiteral("i = zipfile.ZipInfo('fifo')\n"
                                                          "i.create_system = 3\n"
                                                          "i.external_attr = (stat.S_IFIFO | 0o644) << 16\n"
                                                          "z.writestr(i, '')");
        // 256 * 4000 = 1,024,000 bytes, stored uncompressed by zipfile's default, so the middle of
        // the zip falls inside this entry. The row's body is valid; the case does the damage
        // afterwards.
        QTest::newRow("truncated") << first + QStringLiteral(
                                                  "z.writestr('grande.bin', bytes(range(256)) * 4000)");
        QTest::newRow("damaged data")
            << first + QStringLiteral("z.writestr('grande.bin', bytes(range(256)) * 4000)");
    }

    void hostileOrDamagedZipsAreRefusedWhole()
    {
        QFETCH(QString, body);
        QTemporaryDir outer;
        const QString zip = outer.filePath(QStringLiteral("ostile.zip"));
        pythonZip(zip, body);
        // The damage is chosen by the row's name, so these strings must match the _data slot;
        // otherwise the zip stays valid and is not refused.
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("truncated")) {
            QFile f(zip);
            // Cutting off the second half also removes the directory at the end of the zip.
            QVERIFY(f.resize(f.size() / 2));
        }
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("damaged data")) {
            // The directory at the end stays whole; the stored bytes of the big entry do not.
            QFile f(zip);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Names and sizes still agree after this; only the entry's checksum over its data
            // gives the damage away.
            QVERIFY(f.seek(f.size() / 2));
            f.write("guasto");
        }
        // The target sits two levels down, so an entry that climbs one or two levels still lands
        // inside the temporary folder, where the listings below catch it.
        QDir(outer.path()).mkdir(QStringLiteral("a"));
        const QString target = outer.filePath(QStringLiteral("a/b"));
        QVERIFY(QDir().mkpath(target));
        // Taken once the zip and folder a exist, so any later difference comes from the unpacking.
        const QStringList outside = folderListing(outer.path());

        MaintenanceError error;
        QStringList entries;
        QVERIFY(!ArchiveMaintenance::unzipArchive(zip, target, {}, &error));
        QVERIFY(error.number != 0);
        QVERIFY(!error.description.isEmpty());
        QVERIFY(folderListing(target).isEmpty());
        QVERIFY(folderListing(outer.filePath(QStringLiteral("a"))) == QStringList{QStringLiteral("b")});
        QCOMPARE(folderListing(outer.path()), outside);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/abs/evil")));
    }
};

// Starts a core application without a GUI, so no display is needed. The moc file is included after
// the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestMaintenanceOps)
#include "test_maintenanceops.moc"
