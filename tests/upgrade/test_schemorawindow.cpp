#include "Clock.h"
#include "SchemoraStart.h"
#include "ScriptedPrompt.h"
#include "UpgradeFixture.h"
#include "ctrProgress.h"
#include "frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

class TestSchemoraWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { fnSchemoraRelease(); }

    void startMessages()
    {
        TestProgramFolder home;
        const QString end = QStringLiteral(" L'applicazione verrà terminata!");
        struct Case
        {
            QByteArray ini;
            bool archive;
            QString text;
        };
        const QByteArray ini = "[CFG]\nAPPNAME=Prova\nDBPATH=Data/\nDBFILE=dbTavendo4.db\n";
        const Case cases[] = {
            {{}, false, QStringLiteral("Il file di configurazione non è stato trovato!") + end},
            {ini, false, QStringLiteral("il file archivio non è stato trovato!") + end},
            {ini, true, QStringLiteral("il file archivio di destinazione non è stato trovato!") + end},
        };
        for (const Case& c : cases) {
            if (!c.ini.isEmpty()) home.writeFile(QStringLiteral("Schemora.ini"), c.ini);
            if (c.archive) home.writeFile(QStringLiteral("Data/dbTavendo4.db"), "x");
            ScriptedPrompt prompt;
            UpgradeSettings settings;
            QCOMPARE(fnSchemoraStart(&settings), 1);
            QCOMPARE(prompt.shown.size(), 1);
            QCOMPARE(prompt.shown.first().text, c.text);
            QCOMPARE(prompt.shown.first().title, QStringLiteral("Schemora"));
            QCOMPARE(prompt.shown.first().icon, MsgIcon::Critical);
        }
        home.writeFile(QStringLiteral("Data/dbTavendo4.db.upg"), "x");
        UpgradeSettings settings;
        QCOMPARE(fnSchemoraStart(&settings), 0);
        QCOMPARE(settings.archive, home.file(QStringLiteral("Data/dbTavendo4.db")));
        QCOMPARE(settings.target, home.file(QStringLiteral("Data/dbTavendo4.db.upg")));
        QCOMPARE(settings.appName, QStringLiteral("Prova"));
        // Qt's own dialogs and boxes speak Italian, as in Tavendo4.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
        fnSchemoraRelease();
    }

    void secondInstanceEndsAtOnce()
    {
        UpgradeFolder folder;
        QLockFile running(folder.home.file(QStringLiteral("Schemora.lock")));
        QVERIFY(running.tryLock(0));
        {
            ScriptedPrompt prompt;
            UpgradeSettings settings;
            QCOMPARE(fnSchemoraStart(&settings), 1);
            QVERIFY(prompt.shown.isEmpty());
        }
        // The program itself, while this process holds the lock.
        QProcess schemora;
        schemora.start(qEnvironmentVariable("T4_PROGRAM_DIR") + QStringLiteral("/Schemora"), {});
        QVERIFY(schemora.waitForFinished(30000));
        QCOMPARE(schemora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(schemora.exitCode(), 1);
    }

    void windowAtStart()
    {
        Clock::Fixed today(QDate(2026, 12, 17));
        UpgradeFolder folder;
        UpgradeSettings settings;
        QCOMPARE(settings.load(), UpgradeSettings::None);
        frmMain window(settings);
        QCOMPARE(window.windowTitle(), QStringLiteral("Schemora - Prova"));
        QCOMPARE(window.Label1->text(), QStringLiteral("Utilità di Aggiornamento"));
        QCOMPARE(window.lblData->text(), QStringLiteral("Giovedì, 17 Dicembre 2026"));
        QCOMPARE(frmMain::dateText(QDate(2027, 3, 1)), QStringLiteral("Lunedì, 01 Marzo 2027"));
        QCOMPARE(window.txtDbFrom->text(), folder.archive());
        QCOMPARE(window.txtDbTo->text(), folder.target());
        for (QWidget* w : {static_cast<QWidget*>(window.txtDbFrom), static_cast<QWidget*>(window.txtDbTo),
                           static_cast<QWidget*>(window.cmdDbFrom), static_cast<QWidget*>(window.cmdDbTo)})
            QVERIFY(!w->isEnabled());
        QVERIFY(window.optPrezzi[1]->isChecked());
        QVERIFY(!window.optPrezzi[0]->isChecked());
        QCOMPARE(window.pbrMain->Orientation(), 0);
        QCOMPARE(window.pbrMain->FillColor(), 0xA56D3Au);
        QCOMPARE(window.pbrMain->BackColor(), 0x8000000Fu);
        QVERIFY(!window.pbrMain->Show3D());
        QCOMPARE(window.pbrMain->Value(), 0);
        QVERIFY(window.lblTbl->text().isEmpty());
        QVERIFY(window.cmdAvvia->isDefault());
        QCOMPARE(window.cmdChiudi->text(), QStringLiteral("Chiudi"));
        // Esc is Chiudi: the window closes.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void avviaRunsTheUpgradeOnce()
    {
        UpgradeFolder folder;
        UpgradeSettings settings;
        QCOMPARE(settings.load(), UpgradeSettings::None);
        ScriptedPrompt prompt;
        frmMain window(settings);
        window.show();
        QApplication::processEvents();
        const int width = window.width();

        prompt.answers = {vbNo};
        window.cmdAvvia->click();
        QVERIFY(!window.running());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().text, QStringLiteral("Confermi l'operazione di aggiornamento?"));
        QCOMPARE(prompt.shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(!QFileInfo::exists(folder.backup()));

        QSignalSpy finished(&window, &frmMain::runFinished);
        prompt.answers = {vbYes};
        window.cmdAvvia->click();
        QVERIFY(window.running());
        QVERIFY(!window.cmdAvvia->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(prompt.shown.last().text, QStringLiteral("Operazione eseguita con successo!"));
        QCOMPARE(prompt.shown.last().title, QStringLiteral("Schemora"));
        QCOMPARE(prompt.shown.last().icon, MsgIcon::Information);
        QCOMPARE(window.pbrMain->Value(), 0);
        // The last status says what the ".bak" holds.
        QVERIFY(window.lblTbl->text().startsWith(
            QStringLiteral("Il file %1 conserva l'archivio di origine").arg(folder.backup())));
        // Whole inside the window, however long the path: it wraps instead of being cut at the edge.
        QApplication::processEvents();
        QCOMPARE(window.width(), width);
        QVERIFY(window.lblTbl->geometry().right() < window.width());
        QVERIFY(window.lblTbl->height() >= window.lblTbl->heightForWidth(window.lblTbl->width()));
        QVERIFY(QFileInfo::exists(folder.backup()));
        QCOMPARE(window.exitCode(), 0);

        // The paths now name a new archive that is gone: the second run fails at its opening.
        prompt.answers = {vbYes};
        window.cmdAvvia->click();
        QVERIFY(finished.wait(60000));
        QVERIFY(!finished.last().first().toBool());
        QCOMPARE(prompt.shown.last().title, QStringLiteral("Errore n. 3024"));
        QCOMPARE(prompt.shown.last().icon, MsgIcon::Critical);
        QVERIFY(window.cmdAvvia->isEnabled());
        QCOMPARE(window.exitCode(), 2);
    }

    void chiudiDuringARunStopsItAndCloses()
    {
        UpgradeFolder folder;
        const QByteArray old = archiveDump(folder.archive());
        UpgradeSettings settings;
        QCOMPARE(settings.load(), UpgradeSettings::None);
        ScriptedPrompt prompt;
        frmMain window(settings);
        window.show();
        QSignalSpy finished(&window, &frmMain::runFinished);
        prompt.answers = {vbYes};
        window.cmdAvvia->click();
        window.cmdChiudi->click();
        QVERIFY(finished.wait(60000) || !finished.isEmpty());
        QTRY_VERIFY(!window.isVisible());
        // Stopped at once, or done before the click reached it: either way no half state.
        if (!finished.first().first().toBool()) {
            QCOMPARE(archiveDump(folder.archive()), old);
            QVERIFY(QFileInfo::exists(folder.target()));
            QCOMPARE(window.exitCode(), 2);
        }
        QCOMPARE(prompt.shown.size(), 1);
    }
};

QTEST_MAIN(TestSchemoraWindow)
#include "test_schemorawindow.moc"
