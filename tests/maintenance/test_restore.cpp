#include "ArchiveMaintenance.h"
#include "ArchiveRestore.h"
#include "MaintenanceFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// A restore that cannot put every file of a backup in place, whole, leaves the folder as it was: the
// archive there stays intact and readable with its mode, and the good backup still restores afterwards.
class TestRestore : public QObject
{
    Q_OBJECT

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

private slots:
    void init() { m_home = std::make_unique<TestProgramFolder>(); }
    void cleanup()
    {
        ArchiveRestore::setEntryLimitForTests(0);
        ArchiveRestore::setRenameForTests(nullptr);
        m_home.reset();
    }

    void refusedRestoresKeepTheArchive_data()
    {
        QTest::addColumn<QString>("body"); // python writing the zip: z, sys.argv[1] its path, good the backup
        QTest::addColumn<QString>("cause");

        const QString archive = QStringLiteral("z.writestr('dbTavendo4.db', ");
        QTest::newRow("text file") << archive + "'Elenco clienti\\n' * 200)"
                                   << "non è un archivio integro";
        QTest::newRow("empty file") << archive + "b'')"
                                    << "non è un archivio del programma: non contiene la tabella tblUtenti";
        QTest::newRow("truncated archive") << archive + "good[:len(good) // 2])"
                                           << "non è un archivio integro";
        QTest::newRow("another program's file") << "import sqlite3, tempfile, os\n"
                                                   "p = os.path.join(tempfile.mkdtemp(), 'x.db')\n"
                                                   "c = sqlite3.connect(p); c.execute('CREATE TABLE clienti "
                                                   "(id INTEGER)'); c.commit(); c.close()\n"
                                                   "z.write(p, 'dbTavendo4.db')"
                                                << "non contiene la tabella tblUtenti";
        QTest::newRow("zeros") << archive + "bytes(500000))"
                               << "non è un archivio integro";
        // The limit is 1 MB here: an entry that says it is larger, and one that hides its size.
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
        ArchiveRestore::setEntryLimitForTests(1000 * 1000);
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
