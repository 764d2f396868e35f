#include "ArchiveRestore.h"
#include "RestoreShop.h"

#include <cerrno>
#include <cstdio>

// A restore that cannot put every file of a backup in place, whole, leaves the folder as it was: the
// archive there stays intact and readable with its mode, no file, folder or lock file of the backup is
// left, and the good backup still restores afterwards.
class TestRestoreRefused : public QObject, RestoreShop
{
    Q_OBJECT

private slots:
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void refusedRestoresKeepTheArchive_data()
    {
        QTest::addColumn<QString>("body"); // python writing the zip: z, sys.argv[1] its path, good the backup
        QTest::addColumn<QString>("cause");

        const QString archive = QStringLiteral("z.writestr('dbTavendo4.db', ");
        QTest::newRow("text file") << archive + "'Elenco clienti\\n' * 200)"
                                   << "non è un archivio integro";
        QTest::newRow("empty file") << archive + "b'')"
                                    << "non è un archivio del programma: l'archivio non ha la tabella";
        QTest::newRow("truncated archive") << archive + "good[:len(good) // 2])"
                                           << "non è un archivio integro";
        QTest::newRow("another program's file") << "import sqlite3, tempfile, os\n"
                                                   "p = os.path.join(tempfile.mkdtemp(), 'x.db')\n"
                                                   "c = sqlite3.connect(p); c.execute('CREATE TABLE clienti "
                                                   "(id INTEGER)'); c.commit(); c.close()\n"
                                                   "z.write(p, 'dbTavendo4.db')"
                                                << "non è un archivio del programma";
        QTest::newRow("zeros") << archive + "bytes(500000))"
                               << "non è un archivio integro";
        // The limit is 2 MB here: an entry that says it is larger, and one that hides its size.
        QTest::newRow("bomb entry") << archive + "bytes(3000000))"
                                    << "dichiara 3000000 byte, oltre il limite";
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
        QTest::newRow("linked folder") << "z.writestr('sub/x', 'fuori')\n" + archive + "good)"
                                       << "passa per il collegamento simbolico";
        QTest::newRow("name the file system refuses") << "z.writestr('n' * 300, 'x')\n" + archive + "good)"
                                                      << "non accetta il nome";
        QTest::newRow("one name twice") << archive + "good)\n" + archive + "good)"
                                        << "prova.zip";
        QTest::newRow("failure at the second rename") << archive + "good)\nz.writestr('nota.txt', 'nuova')"
                                                      << "nota.txt";
        // The folders made for the first file go with it.
        QTest::newRow("failure at the second rename, in new folders")
            << "z.writestr('Nuova/Sotto/x.txt', 'x')\n" + archive + "good)"
            << "dbTavendo4.db";
        // The lock file of an archive that was to be restored beside it goes with the refusal.
        QTest::newRow("another archive and a text file as the archive")
            << "z.writestr('copia.db', good)\n" + archive + "'Elenco clienti\\n' * 200)"
            << "non è un archivio integro";
    }

    void refusedRestoresKeepTheArchive()
    {
        QFETCH(QString, body);
        QFETCH(QString, cause);
        // The good backup: the archive as it is now. Then the archive changes.
        const QString good = m_home->file(QStringLiteral("buono.zip"));
        static QTemporaryDir saved;
        static QStringList files;
        madeOnce(saved, files, {QStringLiteral("buono.zip")}, [&] {
            makeArchive(archivePath(), 200, 50);
            MaintenanceError made;
            QVERIFY2(ArchiveMaintenance::zipArchive(archivePath(), good, {}, &made),
                     qPrintable(made.description));
        });
        MaintenanceError error;
        const QByteArray goodBytes = fileBytes(archivePath());
        QCOMPARE(sqlite(archivePath(), QStringLiteral("DELETE FROM tblArticoli WHERE IDArticolo > 10")),
                 QByteArray());
        QVERIFY(
            QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        m_home->writeFile(QStringLiteral("Data/nota.txt"), "vecchia");
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), data(QStringLiteral("sub"))));

        const QString zip = m_home->file(QStringLiteral("prova.zip"));
        pythonZip(zip, QStringLiteral("good = open(sys.argv[1].replace('prova.zip', 'Data/dbTavendo4.db'), "
                                      "'rb').read()\n") +
                           body);
        const QByteArray before = fileBytes(archivePath());
        const QStringList listing = dataListing();
        ArchiveRestore::setEntryLimitForTests(2000 * 1000);
        int renames = 0;
        ArchiveRestore::setRenameForTests([&renames](const QString& from, const QString& to) {
            if (++renames == 2) {
                errno = EIO;
                return false;
            }
            return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });

        QVERIFY(!ArchiveMaintenance::unzipArchive(zip, data(), {}, &error));
        QVERIFY2(error.description.contains(cause), qPrintable(error.description));
        QVERIFY(error.number != 0);
        QCOMPARE(fileBytes(archivePath()), before);
        QCOMPARE(sqlite(archivePath(), QStringLiteral("PRAGMA integrity_check")), QByteArray("ok"));
        QCOMPARE(sqlite(archivePath(), QStringLiteral("SELECT count(*) FROM tblArticoli")), QByteArray("10"));
        QCOMPARE(fileMode(archivePath()), 0640);
        QCOMPARE(fileBytes(data(QStringLiteral("nota.txt"))), QByteArray("vecchia"));
        // No temporary file, nothing kept aside, no folder made; nothing written through the link.
        QCOMPARE(dataListing(), listing);
        QVERIFY(folderListing(elsewhere.path()).isEmpty());

        ArchiveRestore::setRenameForTests(nullptr);
        QVERIFY2(ArchiveMaintenance::unzipArchive(good, data(), {}, &error), qPrintable(error.description));
        QCOMPARE(fileBytes(archivePath()), goodBytes);
        QCOMPARE(fileMode(archivePath()), 0640);
        QCOMPARE(dataListing(), listing);
    }
};

QTEST_GUILESS_MAIN(TestRestoreRefused)
#include "test_restorerefused.moc"
