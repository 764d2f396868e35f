#include "ArchiveRestore.h"
#include "RestoreShop.h"
#include "ScopedHook.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <unistd.h>

// A restore ended by the system part-way: the next start finds a whole archive, and the next restore
// clears what the ended one left.
class TestRestoreKilled : public QObject, RestoreShop
{
    Q_OBJECT

private slots:
    void init() { startCase(); }
    void cleanup() { endCase(); }

    // A restore ended by the system after any step that changes a file of the folder leaves, at the next
    // start, a whole archive with the shop's rows and every committed change or the backup's; the next
    // restore clears what it left and goes through.
    void killedRestoreLeavesAWholeArchive()
    {
        makeShopWithBackup();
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
        QVERIFY2(steps.contains(QStringLiteral("fold ") + archivePath()), qPrintable(steps.join('\n')));
        QVERIFY2(steps.contains(QStringLiteral("rename ") + archivePath()), qPrintable(steps.join('\n')));

        for (qsizetype at = 1; at <= steps.size(); ++at) {
            putBack();
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("T4_RESTORE_KILL_AT"), QString::number(at));
            env.insert(QStringLiteral("T4_RESTORE_ZIP"), zip);
            env.insert(QStringLiteral("T4_RESTORE_FOLDER"), data());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("restoreKilledAtAStep")});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                     qPrintable(QStringLiteral("not ended after %1: ").arg(steps[at - 1]) +
                                QString::fromLocal8Bit(child.readAll())));

            const QStringList rows = startAndReadArticles();
            QVERIFY2(rows == own || rows == restored,
                     qPrintable(QStringLiteral("after %1: %2").arg(steps[at - 1], rows.join(' '))));
            const QByteArray note = fileBytes(data(QStringLiteral("nota.txt")));
            QVERIFY2(note == "vecchia" || note == "nuova", qPrintable(steps[at - 1]));

            MaintenanceError error;
            QVERIFY2(ArchiveMaintenance::unzipArchive(zip, data(), {}, &error),
                     qPrintable(error.description));
            QCOMPARE(leftovers(data()), QStringList());
            QCOMPARE(startAndReadArticles(), restored);
        }
    }

    // The child of the test above: the restore, ended by the system after the step it is told.
    void restoreKilledAtAStep()
    {
        const int at = qEnvironmentVariableIntValue("T4_RESTORE_KILL_AT");
        if (at <= 0) QSKIP("the child process of killedRestoreLeavesAWholeArchive");
        int done = 0;
        ArchiveRestore::setFileStepForTests([&](const QString&) {
            if (++done == at) ::kill(::getpid(), SIGKILL);
        });
        MaintenanceError error;
        ArchiveMaintenance::unzipArchive(qEnvironmentVariable("T4_RESTORE_ZIP"),
                                         qEnvironmentVariable("T4_RESTORE_FOLDER"), {}, &error);
        QFAIL(qPrintable(
            QStringLiteral("the restore was not ended at step %1: %2").arg(at).arg(error.description)));
    }
};

QTEST_GUILESS_MAIN(TestRestoreKilled)
#include "test_restorekilled.moc"
