#include "Archive.h"
#include "ArchiveLock.h"
#include "Clock.h"
#include "CommandTable.h"
#include "Config.h"
#include "Decimal.h"
#include "Login.h"
#include "PasswordHash.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "SqlFixture.h"
#include "Startup.h"
#include "TestSupport.h"
#include "frmUpdates.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

namespace {
const QString kQuestion = "Confermi l'operazione dei aggiornamento?";
const QString kDone = "Procedura di aggiornamento eseguita con successo!";

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The conversion window run by the start-up on older-layout archives (tests/fixtures).
class TestUpdates : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    QStringList m_lines; // the log as the window showed it when it closed, "[x] " before a ticked line
    bool m_aggiornaOn = true;

    QString archivePath() const { return config().sDatabase; }

    void load(const char* fixture)
    {
        QString error;
        QVERIFY2(loadSqlFixture(fixture, archivePath(), &error), qPrintable(error));
    }

    // The window as the start-up runs it: act presses its buttons once it is shown.
    void runWindow(std::function<void(frmUpdates*)> act)
    {
        m_prompt->dialogs.push_back(ScriptedPrompt::runUntilClosed([this, act](QDialog* d) {
            auto* w = static_cast<frmUpdates*>(d);
            connect(w, &QDialog::finished, this, [this, w] {
                m_lines.clear();
                for (int i = 0; i < w->lstMain->count(); ++i)
                    m_lines << (w->lstMain->item(i)->checkState() == Qt::Checked ? "[x] " : "") +
                                   w->lstMain->item(i)->text();
                m_aggiornaOn = w->cmdAggiorna->isEnabled();
            });
            act(w);
        }));
    }
    // Aggiorna, Yes, then Chiudi once the run has ended (a failed run leaves the window open).
    void convert()
    {
        m_prompt->answers.push_back(vbYes);
        runWindow([](frmUpdates* w) {
            w->cmdAggiorna->click();
            w->cmdChiudi->click(); // waits for the run
        });
    }

    QVariant scalar(const QString& sql, const QString& path = {})
    {
        return sqlScalar(Archive::database(path.isEmpty() ? archivePath() : path), sql);
    }
    QStringList dataFolder() const
    {
        return QDir(config().sDataPath).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        setConversionWindow(&frmUpdates::fnRunModal);
        setScreenWidthOverride(1024);
        bArchivioOK = 0;
        m_lines.clear();
    }
    void cleanup()
    {
        Archive::closeAll();
        setConversionWindow({});
        setScreenWidthOverride(0);
        fnReleaseArchiveLock();
        fnReleaseSingleInstance();
        m_prompt.reset();
        m_home.reset();
    }

    // The whole run on an archive without tblUpdate: the log, the copy, the amounts, the users' login,
    // the kept old archive; the next start goes straight on.
    void convertsAnArchiveWithoutVersion()
    {
        load("archive-v0.sql");
        convert();
        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(bArchivioOK, -1);
        const QString path = archivePath();
        QCOMPARE(m_lines,
                 QStringList(
                     {"[x] *** INIZIO AGGIORNAMENTO N. 1 ***", "[x] Copia della tabella tblAliquoteIVA...",
                      "[x] Copia della tabella tblDocumentiFiscali...", "[x] Copia della tabella tblRighe...",
                      "[x] Copia della tabella tblSconti...", "[x] Copia della tabella tblUtenti...", "",
                      "[x] *** INIZIO RICALCOLO DEGLI IMPORTI ERRATI ***", "",
                      "[x] *** FINE RICALCOLO DEGLI IMPORTI ERRATI ***",
                      "[x] Chiudo gli archivi di origine/destinazione...",
                      "[x] Rinomino l'archivio di origine in " + path + ".bak",
                      "[x] Rinomino i nuovo archivio in " + path,
                      "Il file " + path +
                          ".bak conserva l'archivio di origine così com'era, con le sue vecchie password: "
                          "custodirlo con cura.",
                      "[x] *** AGGIORNAMENTO N. 1 COMPLETATO ***"}));
        QCOMPARE(m_prompt->shown.size(), 2);
        QCOMPARE(m_prompt->shown[0].text, kQuestion);
        QCOMPARE(m_prompt->shown[0].title, QString("Procedura di aggiornamento"));
        QCOMPARE(m_prompt->shown[1].text, kDone);

        QCOMPARE(scalar("SELECT GROUP_CONCAT(iVersione) FROM tblUpdate").toString(), QString("1"));
        QVERIFY(scalar("SELECT COUNT(*) FROM tblTipoDocFiscali").toInt() > 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tblVecchiaTabella'").toInt(), 0);
        // The row of 12,00 with VAT, 20 % and 10 % off, three pieces, in the fields' present meaning.
        const QSqlRecord row = [&] {
            QSqlQuery q = sqlExec(Archive::archive(), "SELECT * FROM tblRighe WHERE IDRiga = 10");
            q.next();
            return q.record();
        }();
        QCOMPARE(row.value("curPrzIVAEsclusaE").toLongLong(), 1000000); // 10,00000
        QCOMPARE(row.value("curPrzUnitarioE").toLongLong(), 900000);    // 9,00000
        QCOMPARE(row.value("curPrzIVAInclusaE").toLongLong(), 1080000); // 10,80000
        QCOMPARE(row.value("curTotaleE").toLongLong(), 3240000);        // 32,40
        // An unknown rate counts as 0 %; an empty amount as 0.
        QCOMPARE(scalar("SELECT curTotaleE FROM tblRighe WHERE IDRiga = 11").toLongLong(), 1000000);
        QCOMPARE(scalar("SELECT curTotaleE FROM tblRighe WHERE IDRiga = 12").toLongLong(), 0);
        // Document 1: 27,00 + 10,00 without VAT, 5,40 of VAT.
        const auto document = [&](int key) {
            QSqlQuery q =
                sqlExec(Archive::archive(),
                        "SELECT curTotRigheE, curIVARigheE, curIVATraspE, curTotIVAE, curTotNettoE, "
                        "curTotScontoE, curImpDovutoE FROM tblDocumentiFiscali WHERE IDDocFiscale = ?",
                        {key});
            QStringList values;
            if (q.next())
                for (int i = 0; i < 7; ++i)
                    values << Decimal::fromRaw(q.value(i).toLongLong()).toShortString();
            return values.join(' ');
        };
        QCOMPARE(document(1), QString("37 5,4 0 5,4 42,4 0 42,4"));
        // Document 2, without rows: transport 10 at 20 %, 10 % off, 1 of deposit.
        QCOMPARE(document(2), QString("0 0 2 2 12 1,2 9,8"));

        // Both users log in with their old passwords, now stored as hashes.
        Session user;
        QCOMPARE(fnLookupUser("MARIO", "SEGRETO", user), LoginLookup::Found);
        QCOMPARE(fnLookupUser("ANNA", "CASSA-2", user), LoginLookup::Found);
        QVERIFY(fnIsPasswordHash(scalar("SELECT sPassword FROM tblUtenti WHERE IDUtente = 7").toString()));

        // The administrator of a layout without the user-management right holds it now: the user accounts
        // open for him; the other user keeps her rights.
        QCOMPARE(fnLookupUser("MARIO", "SEGRETO", user), LoginLookup::Found);
        QVERIFY(fnHasRights(*fnFindCommand("mnuPFUtenti"), user));
        QCOMPARE(fnLookupUser("ANNA", "CASSA-2", user), LoginLookup::Found);
        QVERIFY(!fnHasRights(*fnFindCommand("mnuPFUtenti"), user));
        QVERIFY(!user.bStampa);

        // The old archive is kept as it was, for its owner only; nothing else is left in the data folder.
        QCOMPARE(scalar("SELECT COUNT(*) FROM tblVecchiaTabella", path + ".bak").toInt(), 1);
        QCOMPARE(QFile::permissions(path + ".bak"),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        Archive::closeAll();
        QStringList files = dataFolder();
        files.removeAll("dbTavendo4.db.lock");
        QCOMPARE(files, QStringList({"dbTavendo4.db", "dbTavendo4.db.bak"}));

        // The next start goes straight on to the login.
        m_prompt->dialogTitles.clear();
        QCOMPARE(fnStartupChecks(), 0);
        QVERIFY(m_prompt->dialogTitles.isEmpty());
    }

    // An archive whose tblUpdate holds 0 comes out at version 1.
    void convertsVersionZero()
    {
        load("archive-v0-version0.sql");
        convert();
        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(scalar("SELECT GROUP_CONCAT(iVersione) FROM tblUpdate").toString(), QString("1"));
        Session user;
        QCOMPARE(fnLookupUser("ADMIN", "PROVA", user), LoginLookup::Found);
        m_prompt->dialogTitles.clear();
        fnReleaseSingleInstance();
        QCOMPARE(fnStartupChecks(), 0);
        QVERIFY(m_prompt->dialogTitles.isEmpty());
    }

    // A later version is refused before any window, and the file stays as it was.
    void refusesANewerArchive()
    {
        load("archive-v2.sql");
        const QByteArray before = contents(archivePath());
        QCOMPARE(fnStartupChecks(), 1);
        QVERIFY(m_prompt->dialogTitles.isEmpty());
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].title, archivePath());
        Archive::closeAll();
        QCOMPARE(contents(archivePath()), before);
    }

    // No to the question, then Chiudi: nothing changed and the start-up ends.
    void noAndChiudiChangeNothing()
    {
        load("archive-v0.sql");
        const QByteArray before = contents(archivePath());
        m_prompt->answers.push_back(vbNo);
        runWindow([](frmUpdates* w) {
            QCOMPARE(w->windowTitle(), QString("Procedura di aggiornamento"));
            QCOMPARE(
                w->lblInfo->text(),
                QString("Affinchè possiate utilizzare questa versione di Progetto Vendaro 4 sarà necessario "
                        "convertire gli archivi nel nuovo formato.\n I vecchi archivi verranno rinominati in "
                        "'dbTavendo4.db.bak'"));
            QVERIFY(w->cmdAggiorna->isDefault());
            w->cmdAggiorna->click();
            QVERIFY(w->cmdAggiorna->isEnabled());
            w->cmdChiudi->click();
        });
        QCOMPARE(fnStartupChecks(), 1);
        QCOMPARE(bArchivioOK, 0);
        QVERIFY(m_lines.isEmpty());
        Archive::closeAll();
        QCOMPARE(contents(archivePath()), before);
        QVERIFY(!QFile::exists(archivePath() + ".bak"));
    }

    // A ".bak" already there (an earlier upgrade's copy of the books) is never deleted: it moves aside
    // under the moment of the run, for its owner only, and the log names both files. The archive's own
    // second name, left by a run stopped between its two renames, is only a name and goes.
    void keepsAnExistingBakUnderItsDate()
    {
        load("archive-v0.sql");
        m_home->writeFile("Data/dbTavendo4.db.bak", "vecchia copia");
        QFile::setPermissions(archivePath() + ".bak",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        const QByteArray before = contents(archivePath());
        const Clock::Fixed at(QDateTime(QDate(2026, 3, 9), QTime(7, 5, 4)));
        convert();
        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(contents(archivePath() + ".bak"), before);
        const QString aside = archivePath() + ".bak.20260309-070504";
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("vecchia copia"));
        QCOMPARE(kept.permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QVERIFY(m_lines.contains("[x] Il file " + archivePath() + ".bak già presente è stato rinominato in " +
                                 aside));
        Archive::closeAll();
        fnReleaseArchiveLock();
        fnReleaseSingleInstance();

        // Stopped between its two renames: the old archive under both names; the run again.
        QVERIFY(QFile::remove(archivePath()));
        QVERIFY(QFile::remove(archivePath() + ".bak"));
        load("archive-v0.sql");
        QCOMPARE(::link(QFile::encodeName(archivePath()).constData(),
                        QFile::encodeName(archivePath() + ".bak").constData()),
                 0);
        const QByteArray again = contents(archivePath());
        bArchivioOK = 0;
        convert();
        QCOMPARE(fnStartupChecks(), 0);
        QCOMPARE(bArchivioOK, -1);
        QCOMPARE(contents(archivePath() + ".bak"), again);
        Archive::closeAll();
        QStringList files = dataFolder();
        files.removeAll("dbTavendo4.db.lock");
        QCOMPARE(files,
                 QStringList({"dbTavendo4.db", "dbTavendo4.db.bak", "dbTavendo4.db.bak.20260309-070504"}));
    }

    // A folder where the ".bak" should go: the error in the log, the archive untouched under its name,
    // no new archive left behind, Aggiorna off.
    void failureLeavesTheArchive()
    {
        load("archive-v0.sql");
        QVERIFY(QDir().mkpath(archivePath() + ".bak/dentro"));
        const QByteArray before = contents(archivePath());
        convert();
        QCOMPARE(fnStartupChecks(), 1);
        QVERIFY2(m_lines.last().startsWith("[-1] " + archivePath() + ".bak: "), qPrintable(m_lines.last()));
        QVERIFY(!m_aggiornaOn);
        QCOMPARE(m_prompt->shown.size(), 1); // the question only
        Archive::closeAll();
        QCOMPARE(contents(archivePath()), before);
        QStringList files = dataFolder();
        files.removeAll("dbTavendo4.db.lock");
        QCOMPARE(files, QStringList({"dbTavendo4.db", "dbTavendo4.db.bak"}));
    }

    // Without any user nobody could log in afterwards: the run stops before the swap.
    void refusesAnArchiveWithoutUsers()
    {
        load("archive-v0.sql");
        QVERIFY(sqlExec(Archive::archive(), "DELETE FROM TBLUTENTI").isActive());
        Archive::closeAll();
        const QByteArray before = contents(archivePath());
        convert();
        QCOMPARE(fnStartupChecks(), 1);
        QVERIFY2(m_lines.last().startsWith("[3317] L'archivio non contiene alcun utente"),
                 qPrintable(m_lines.last()));
        QVERIFY(!m_lines.join('\n').contains("Rinomino"));
        Archive::closeAll();
        QCOMPARE(contents(archivePath()), before);
        QStringList files = dataFolder();
        files.removeAll("dbTavendo4.db.lock");
        QCOMPARE(files, QStringList({"dbTavendo4.db"}));
    }

    // Another Tavendo4 on the archive: the conversion says so and changes nothing.
    void refusedWhileAnotherProgramWorks()
    {
        load("archive-v0.sql");
        const QByteArray before = contents(archivePath());
        ArchiveLock colleague(archivePath());
        QCOMPARE(colleague.lockShared(), ArchiveLock::Result::Ok);
        convert();
        QCOMPARE(fnStartupChecks(), 1);
        QVERIFY2(m_lines.last().startsWith("[3356] "), qPrintable(m_lines.join('\n')));
        Archive::closeAll();
        QCOMPARE(contents(archivePath()), before);
        // This program's own lock is shared again.
        QCOMPARE(fnArchiveLock()->mode(), ArchiveLock::Mode::Shared);
    }

    // Writes still in the write-ahead log of the old archive reach the ".bak".
    void bakHoldsWritesOfTheLog()
    {
        load("archive-v0.sql");
        const QString shell = QStandardPaths::findExecutable("sqlite3");
        QProcess p;
        p.start(shell, {archivePath()});
        p.write("PRAGMA journal_mode=WAL;\n.dbconfig no_ckpt_on_close on\nPRAGMA wal_autocheckpoint=0;\n"
                "INSERT INTO tblVecchiaTabella VALUES (2, 'nel log');\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(QFileInfo(archivePath() + "-wal").size() > 0);
        convert();
        QCOMPARE(fnStartupChecks(), 0);
        Archive::closeAll();
        QVERIFY(!QFile::exists(archivePath() + ".bak-wal"));
        QProcess check;
        check.start(shell, {"-readonly", archivePath() + ".bak", "SELECT COUNT(*) FROM tblVecchiaTabella"});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(check.readAllStandardOutput().trimmed(), QByteArray("2"));
    }
};

QTEST_MAIN(TestUpdates)
#include "test_updates.moc"
