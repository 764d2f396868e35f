#include "ArchiveLock.h"
#include "Login.h"
#include "PasswordHash.h"
#include "Session.h"
#include "Startup.h"
#include "UpgradeFixture.h"
#include "UpgradeProcedure.h"

#include <QProcess>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QVariant scalar(const QString& file, const QString& sql)
{
    return sqlScalar(Archive::database(file), sql);
}

QString money(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("NULL") : Decimal::fromRaw(v.toLongLong()).toPlainString(5);
}

// Rows per table and the stock cards' prices: what two runs must agree on.
QStringList contents(const QString& file)
{
    QStringList out;
    for (const TableDef& t : archiveTables())
        out << t.name + QLatin1Char('=') +
                   scalar(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name)).toString();
    QSqlQuery q = sqlExec(Archive::database(file),
                          QStringLiteral("SELECT curPrzIVAEsclusa1E, curPrzIVAInclusa1E, curPrzIVAEsclusa3E "
                                         "FROM tblMagazzino ORDER BY IDMagArticolo"));
    while (q.next())
        out << money(q.value(0)) + QLatin1Char('/') + money(q.value(1)) + QLatin1Char('/') +
                   money(q.value(2));
    Archive::closeAll();
    return out;
}

} // namespace

class TestUpgradeProcedure : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { UpgradeProcedure::setRenameForTests(nullptr); }

    void upgradeCarriesTheOldArchive()
    {
        UpgradeFolder folder;
        const QByteArray old = archiveDump(folder.archive());
        QVERIFY(old.contains("INSERT INTO tblMagazzino"));
        UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Gross);
        QStringList statuses;
        run.onStatus = [&statuses](const QString& s) { statuses << s; };
        QVERIFY2(run.run(), qPrintable(run.failure().description));

        // The files changed names: the old archive is kept whole as ".bak", nothing else is left.
        QCOMPARE(folder.dataFiles(),
                 (QStringList{QStringLiteral("dbTavendo4.db"), QStringLiteral("dbTavendo4.db.bak"),
                              QStringLiteral("dbTavendo4.db.lock")}));
        QCOMPARE(archiveDump(folder.backup()), old);
        const QString a = folder.archive();
        QCOMPARE(scalar(a, QStringLiteral("SELECT COUNT(*) FROM tblUpdate")).toInt(), 1);
        QCOMPARE(scalar(a, QStringLiteral("SELECT iVersione FROM tblUpdate")).toInt(), 1);
        QVERIFY(
            !scalar(a, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tblVecchiaTabella'"))
                 .toBool());
        // Rows of a table the old archive lacks stay as shipped.
        QVERIFY(scalar(a, QStringLiteral("SELECT COUNT(*) FROM tblCodiciComuni")).toInt() > 1000);
        QCOMPARE(
            scalar(a, QStringLiteral("SELECT sDescrizione FROM tblArticoli WHERE IDArticolo = 2")).toString(),
            QStringLiteral("Quaderno"));
        // The old users replace the shipped administrator and log in with their old passwords.
        QCOMPARE(scalar(a, QStringLiteral("SELECT COUNT(*) FROM tblUtenti")).toInt(), 2);
        const QString stored =
            scalar(a, QStringLiteral("SELECT sPassword FROM tblUtenti WHERE IDUtente = 1")).toString();
        QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
        Archive::closeAll();
        Session user;
        QCOMPARE(fnLookupUser(QStringLiteral("MARIO"), QStringLiteral("SEGRETO"), user), LoginLookup::Found);
        QCOMPARE(fnLookupUser(QStringLiteral("ADMIN"), QStringLiteral("NUOVA-1"), user),
                 LoginLookup::NotFound);
        // Prices from the gross ones: 12,00 at 20 % -> 10,00000; without a rate, net = gross.
        QCOMPARE(money(scalar(a, QStringLiteral(
                                     "SELECT curPrzIVAEsclusa1E FROM tblMagazzino WHERE IDMagArticolo = 1"))),
                 QStringLiteral("10.00000"));
        QCOMPARE(money(scalar(a, QStringLiteral(
                                     "SELECT curPrzIVAEsclusa1E FROM tblMagazzino WHERE IDMagArticolo = 2"))),
                 QStringLiteral("3.00000"));
        QVERIFY(statuses.contains(QStringLiteral("Copia della tabella tblArticoli in corso...")));
        QVERIFY(statuses.contains(QStringLiteral("Aggiornameno dei prezzi in corso...")));
        QVERIFY(statuses.last().startsWith(
            QStringLiteral("Il file %1 conserva l'archivio di origine").arg(folder.backup())));
        // It holds the old clear passwords: its owner's only.
        QCOMPARE(QFile::permissions(folder.backup()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        Archive::closeAll();
    }

    void aNewArchiveFromTavendo4ThenTheUpgradeThenTavendo4Accepts()
    {
        TestProgramFolder home;
        const QString archive = home.file(QStringLiteral("Data/dbTavendo4.db"));
        QString error;
        QVERIFY2(loadSqlFixture(QStringLiteral("archive-v0.sql"), archive, &error), qPrintable(error));
        // The new archive as the README makes it.
        QProcess tavendo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVENDO4_ADMIN_USER"), QStringLiteral("ADMIN"));
        env.insert(QStringLiteral("TAVENDO4_ADMIN_PASSWORD"), QStringLiteral("NUOVA-1"));
        tavendo.setProcessEnvironment(env);
        tavendo.start(qEnvironmentVariable("T4_PROGRAM_DIR") + QStringLiteral("/Tavendo4"),
                      {QStringLiteral("--new-archive"), archive + QStringLiteral(".upg")});
        QVERIFY(tavendo.waitForFinished(60000));
        QVERIFY2(tavendo.exitCode() == 0, tavendo.readAllStandardError().constData());

        UpgradeProcedure run(archive, archive + QStringLiteral(".upg"), PriceBase::Gross);
        QVERIFY2(run.run(), qPrintable(run.failure().description));
        // Tavendo4's own start-up checks take the upgraded archive as it is, and its users log in.
        bArchivioOK = 0;
        QVERIFY(fnCheckDatabase());
        fnCheckVersion(1);
        QCOMPARE(bArchivioOK, -1);
        Session user;
        QCOMPARE(fnLookupUser(QStringLiteral("ANNA"), QStringLiteral("cassa-2"), user), LoginLookup::Found);
        fnReleaseArchiveLock();
        Archive::closeAll();
    }

    void pricesFromThePurchasePrice()
    {
        UpgradeFolder folder;
        UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Purchase);
        QVERIFY2(run.run(), qPrintable(run.failure().description));
        // 10,00 + 20 % at 20 % -> 12,00 and 14,40; + 50 % -> 15,00 and 18,00; no markup -> 10,00, 12,00.
        QCOMPARE(contents(folder.archive()).mid(archiveTables().size()),
                 (QStringList{QStringLiteral("12.00000/14.40000/10.00000"),
                              QStringLiteral("2.75000/2.75000/2.50000")}));
    }

    // A ".bak" already there may be an earlier upgrade's copy of the books: the run stops before it copies
    // anything, naming it, and every file stays as it was.
    void existingBackupStopsTheRunBeforeAnyCopy()
    {
        UpgradeFolder folder;
        home(folder).writeFile(QStringLiteral("Data/dbTavendo4.db.bak"), "an earlier backup");
        const QByteArray old = fileBytes(folder.archive());
        const QByteArray shipped = fileBytes(folder.target());
        UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Gross);
        QStringList statuses;
        run.onStatus = [&statuses](const QString& s) { statuses << s; };
        QVERIFY(!run.run());
        QCOMPARE(run.failure().number, EEXIST);
        QVERIFY(run.failure().description.contains(QStringLiteral("dbTavendo4.db.bak")));
        QVERIFY(statuses.isEmpty());
        QCOMPARE(fileBytes(folder.archive()), old);
        QCOMPARE(fileBytes(folder.target()), shipped);
        QCOMPARE(fileBytes(folder.backup()), QByteArray("an earlier backup"));
    }

    // A run stopped between its two renames leaves the old archive under its name and ".bak" both: that
    // second name is not in the way, and the next run completes.
    void runStoppedBetweenItsRenamesRunsAgain()
    {
        UpgradeFolder folder;
        const QByteArray old = archiveDump(folder.archive());
        QCOMPARE(::link(QFile::encodeName(folder.archive()).constData(),
                        QFile::encodeName(folder.backup()).constData()),
                 0);
        UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Gross);
        QVERIFY2(run.run(), qPrintable(run.failure().description));
        QCOMPARE(folder.dataFiles(),
                 (QStringList{QStringLiteral("dbTavendo4.db"), QStringLiteral("dbTavendo4.db.bak"),
                              QStringLiteral("dbTavendo4.db.lock")}));
        QCOMPARE(archiveDump(folder.backup()), old);
        QCOMPARE(scalar(folder.archive(), QStringLiteral("SELECT iVersione FROM tblUpdate")).toInt(), 1);
        Archive::closeAll();
    }

    void failingRenameLeavesTheArchiveAndARerunGivesTheSameResult()
    {
        UpgradeFolder folder;
        const QByteArray old = archiveDump(folder.archive());
        UpgradeProcedure::setRenameForTests([](const QString&, const QString&) {
            errno = EXDEV;
            return false;
        });
        UpgradeProcedure first(folder.archive(), folder.target(), PriceBase::Gross);
        QVERIFY(!first.run());
        QCOMPARE(first.failure().number, EXDEV);
        QCOMPARE(archiveDump(folder.archive()), old);
        QVERIFY(!QFileInfo::exists(folder.backup()));
        QVERIFY(QFileInfo::exists(folder.target()));
        const QStringList afterFirst = contents(folder.target());

        // Run again on the filled new archive: every table is emptied before it is filled.
        UpgradeProcedure::setRenameForTests(nullptr);
        UpgradeProcedure second(folder.archive(), folder.target(), PriceBase::Gross);
        QVERIFY2(second.run(), qPrintable(second.failure().description));
        QCOMPARE(contents(folder.archive()), afterFirst);
        QCOMPARE(archiveDump(folder.backup()), old);

        // Once more after the success: the new archive is gone.
        UpgradeProcedure third(folder.archive(), folder.target(), PriceBase::Gross);
        QVERIFY(!third.run());
        QCOMPARE(third.failure().number, int(DbError::FileNotFound));
        QVERIFY(third.failure().description.contains(QStringLiteral("dbTavendo4.db.upg")));
    }

    // The new archive takes the old one's place with its mode, owner and group, whatever the mask of the
    // process: it holds the users' password hashes.
    void upgradeKeepsModeOwnerAndGroup()
    {
        UpgradeFolder folder;
        const QByteArray archive = QFile::encodeName(folder.archive());
        // A group other than the one new files get: root gives the file to nobody, a user to another of
        // his groups when he has one.
        uid_t owner = uid_t(-1);
        gid_t group = gid_t(-1);
        if (::geteuid() == 0) {
            owner = 65534;
            group = 65534;
        } else {
            gid_t groups[64];
            const int count = ::getgroups(64, groups);
            for (int i = 0; i < count; ++i)
                if (groups[i] != ::getegid()) group = groups[i];
        }
        QCOMPARE(::chown(archive.constData(), owner, group), 0);
        QCOMPARE(::chmod(archive.constData(), 0640), 0);
        struct stat before;
        QCOMPARE(::stat(archive.constData(), &before), 0);

        const mode_t mask = ::umask(022);
        UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Gross);
        const bool upgraded = run.run();
        ::umask(mask);
        QVERIFY2(upgraded, qPrintable(run.failure().description));
        Archive::closeAll();
        struct stat after;
        QCOMPARE(::stat(archive.constData(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino); // the new file
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_uid, before.st_uid);
        if (::geteuid() != 0)
            QSKIP(
                "only root may give a file to another user: the owner was kept as this user's; run the tests "
                "as root to see it kept as another's");
    }

    void archiveInUseStartsNothing()
    {
        UpgradeFolder folder;
        const QByteArray old = fileBytes(folder.archive());
        const QByteArray shipped = fileBytes(folder.target());
        ArchiveLock tavendo(folder.archive());
        QCOMPARE(tavendo.lockShared(), ArchiveLock::Result::Ok);
        UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Gross);
        QVERIFY(!run.run());
        QCOMPARE(run.failure().number, int(DbError::OpenedExclusively));
        QVERIFY(run.failure().description.contains(QStringLiteral("in uso")));
        QCOMPARE(fileBytes(folder.archive()), old);
        QCOMPARE(fileBytes(folder.target()), shipped);
    }

    void aStoppedRunLeavesBothNames()
    {
        UpgradeFolder folder;
        const QByteArray old = archiveDump(folder.archive());
        UpgradeProcedure run(folder.archive(), folder.target(), PriceBase::Gross);
        run.onProgress = [&run](int) { run.stop(); };
        QVERIFY(!run.run());
        QVERIFY(run.stopped());
        QCOMPARE(archiveDump(folder.archive()), old);
        QVERIFY(QFileInfo::exists(folder.target()));
        QVERIFY(!QFileInfo::exists(folder.backup()));
    }

private:
    static TestProgramFolder& home(UpgradeFolder& folder) { return folder.home; }
};

QTEST_GUILESS_MAIN(TestUpgradeProcedure)
#include "test_upgradeprocedure.moc"
