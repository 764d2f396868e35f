#include "Archive.h"
#include "ArchiveLock.h"
#include "Config.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using Result = ArchiveLock::Result;
using Mode = ArchiveLock::Mode;

// Each ArchiveLock opens its own descriptor, so two of them in one process meet as two programs do.
class TestArchiveLock : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;

    QString archivePath() const { return config().sDatabase; }

    // Another process (util-linux flock) that holds the archive's lock in the given mode until killed.
    void holdInOtherProcess(QProcess& p, const char* mode)
    {
        const QString flock = QStandardPaths::findExecutable("flock");
        if (flock.isEmpty()) QSKIP("flock (util-linux) is needed");
        // -o: the lock stays with flock itself, so killing it frees the lock; its shell ends with stdin.
        p.start(flock, {mode, "-o", ArchiveLock::lockPath(archivePath()), "-c", "echo held; read line"});
        QVERIFY(p.waitForReadyRead(10000));
        QCOMPARE(p.readLine().trimmed(), QByteArray("held"));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        QString error;
        QVERIFY2(fnCreateArchive(archivePath(), "ADMIN", "X", &error), qPrintable(error));
    }
    void cleanup()
    {
        fnReleaseArchiveLock();
        fnReleaseSingleInstance();
        m_home.reset();
    }

    void sharedHoldersWorkTogetherAndKeepOutAnExclusiveOne()
    {
        ArchiveLock first(archivePath()), second(archivePath()), rewriter(archivePath());
        QCOMPARE(first.lockShared(), Result::Ok);
        QCOMPARE(second.lockShared(), Result::Ok);
        QCOMPARE(rewriter.lockExclusive(), Result::Busy);
        QCOMPARE(rewriter.mode(), Mode::None);
        QVERIFY(!rewriter.errorString().isEmpty());
        QVERIFY(QFileInfo::exists(archivePath() + ".lock"));

        first.release();
        QCOMPARE(rewriter.lockExclusive(), Result::Busy);
        second.release();
        QCOMPARE(rewriter.lockExclusive(), Result::Ok);
        QCOMPARE(first.lockShared(), Result::Busy);
        rewriter.release();
        QCOMPARE(first.lockShared(), Result::Ok);
    }

    // The holder of a shared lock upgrades it on its own descriptor; a refused upgrade leaves it shared,
    // and going back to shared lets others in again.
    void upgradeOfTheSharedLock()
    {
        ArchiveLock mine(archivePath()), other(archivePath());
        QCOMPARE(mine.lockShared(), Result::Ok);
        QCOMPARE(other.lockShared(), Result::Ok);
        QCOMPARE(mine.lockExclusive(), Result::Busy);
        QCOMPARE(mine.mode(), Mode::Shared);
        // Still held shared: with the other gone, a third program still cannot rewrite the archive.
        other.release();
        ArchiveLock third(archivePath());
        QCOMPARE(third.lockExclusive(), Result::Busy);

        QCOMPARE(mine.lockExclusive(), Result::Ok);
        QCOMPARE(mine.mode(), Mode::Exclusive);
        QCOMPARE(other.lockShared(), Result::Busy);
        QCOMPARE(mine.lockShared(), Result::Ok);
        QCOMPARE(other.lockShared(), Result::Ok);
    }

    void lockFileThatCannotBeMadeIsAnError()
    {
        ArchiveLock lock(m_home->file("missing/folder/dbTavendo4.db"));
        QCOMPARE(lock.lockShared(), Result::Error);
        QVERIFY(lock.errorString().contains("missing/folder"));
    }

    // The start-up holds the lock shared from the archive check on; while a conversion holds it exclusive
    // the start-up ends with a message titled with the archive's path.
    void startupTakesTheLockShared()
    {
        ScriptedPrompt prompt;
        QVERIFY(fnCheckDatabase());
        QVERIFY(fnArchiveLock());
        QCOMPARE(fnArchiveLock()->mode(), Mode::Shared);
        ArchiveLock rewriter(archivePath());
        QCOMPARE(rewriter.lockExclusive(), Result::Busy);
        ArchiveLock colleague(archivePath());
        QCOMPARE(colleague.lockShared(), Result::Ok);

        fnReleaseArchiveLock();
        colleague.release();
        QCOMPARE(rewriter.lockExclusive(), Result::Ok);
        QVERIFY(!fnCheckDatabase());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].title, archivePath());
        QVERIFY(prompt.shown[0].text.startsWith("L'archivio è in corso di conversione o di manutenzione"));
    }

    // Real processes: one holding the lock shared (as a running Tavendo4 does) lets this start-up through
    // but refuses a conversion; one holding it exclusive ends the start-up.
    void otherProcesses()
    {
        ScriptedPrompt prompt;
        QProcess running;
        holdInOtherProcess(running, "-s");
        QVERIFY(fnCheckDatabase());
        QCOMPARE(fnArchiveLock()->lockExclusive(), Result::Busy);
        QCOMPARE(fnArchiveLock()->mode(), Mode::Shared);
        running.kill();
        running.waitForFinished(10000);
        QCOMPARE(fnArchiveLock()->lockExclusive(), Result::Ok);
        fnReleaseArchiveLock();

        QProcess converting;
        holdInOtherProcess(converting, "-x");
        QVERIFY(!fnCheckDatabase());
        converting.kill();
        converting.waitForFinished(10000);
        QVERIFY(fnCheckDatabase());
    }

    // The built program: it holds the lock shared while it waits at the login, so a second start on the
    // same archive (here, this process's) works beside it and a conversion is refused; started while a
    // conversion holds the lock, it writes its line on standard error and waits at its message (which
    // nobody answers here) instead of ending in silence.
    void builtProgram()
    {
        const QString program = qEnvironmentVariable("T4_PROGRAM_DIR") + "/Tavendo4";
        if (!QFileInfo(program).isExecutable()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("the built program is missing in CI");
            QSKIP("the built program is not at T4_PROGRAM_DIR");
        }
        const auto start = [&](QProcess& p) {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("TAVENDO4_HOME", m_home->path());
            e.insert("QT_QPA_PLATFORM", "offscreen");
            p.setProcessEnvironment(e);
            p.start(program, {});
        };
        QProcess first;
        start(first);
        ArchiveLock probe(archivePath());
        const auto inUse = [&] {
            const bool busy = probe.lockExclusive() == Result::Busy;
            probe.release();
            return busy;
        };
        QVERIFY(QTest::qWaitFor(inUse, 30000));
        QCOMPARE(first.state(), QProcess::Running);
        ScriptedPrompt prompt;
        QVERIFY(fnCheckDatabase());
        first.kill();
        first.waitForFinished(10000);
        fnReleaseArchiveLock();

        QCOMPARE(probe.lockExclusive(), Result::Ok);
        QProcess second;
        start(second);
        QByteArray err;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         err += second.readAllStandardError();
                         return err.contains("is being converted or maintained") ||
                                second.state() == QProcess::NotRunning;
                     },
                     30000),
                 "the reason on standard error");
        QVERIFY2(err.contains("is being converted or maintained"), err.constData());
        QVERIFY(!second.waitForFinished(1000));
        second.kill();
        second.waitForFinished(10000);
    }
};

QTEST_MAIN(TestArchiveLock)
#include "test_archivelock.moc"
