/*
 * Tests Schemora from its start to the end of an upgrade: the checks and the lock file in
 * fnSchemoraStart, then the window frmMain with its buttons, keys, messages and exit codes.
 * Message boxes go to a ScriptedPrompt, which records what would be shown and gives the answers
 * set beforehand. Tests that run an upgrade click Avvia, wait for the runFinished signal, and then
 * compare the window with the files in the folder. A start that succeeds keeps its lock until
 * fnSchemoraRelease is called.
 */
#include "Clock.h"
#include "SchemoraStart.h"
#include "ScriptedPrompt.h"
#include "UpgradeFixture.h"
#include "ctrProgress.h"
#include "frmMain.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

// The lock as QLockFile wrote it (process, program, host, machine id, boot id, a line each), naming a
// process that has ended.
QByteArray endedProcessLock(const QByteArray& written)
{
    // Only the process number changes. Host, machine and boot ids stay those of this machine, so
    // the lock reads as a local one whose owner is gone. An empty result means that the lock could
    // not be made.
    QList<QByteArray> lines = written.split('\n');
    QProcess ended;
    // With its input left open, cat keeps running until the write channel is closed, which leaves
    // time to read its process number; QProcess reports 0 once the process has ended.
    ended.start(QStringLiteral("cat"));
    if (lines.size() < 5 || !ended.waitForStarted()) return {};
    lines[0] = QByteArray::number(ended.processId());
    ended.closeWriteChannel();
    // The lock is handed out only after the process has really ended; before that its number would
    // name a live one.
    return ended.waitForFinished() ? lines.join('\n') : QByteArray();
}

// The same lock written by the machine "cassa-2".
QByteArray otherMachineLock(const QByteArray& written)
{
    QList<QByteArray> lines = written.split('\n');
    if (lines.size() < 5) return {};
    lines[2] = "cassa-2";
    // The replacement id has the length of the real one, or 32 characters where this machine wrote
    // none, so that the line keeps a plausible form.
    lines[3] = QByteArray(lines[3].size() ? lines[3].size() : 32, 'f');
    return lines.join('\n');
}

// A program folder to upgrade and Schemora's window on it, shown, with scripted answers.
struct ShownWindow
{
    // The order of the members matters: loadedSettings() needs the folder in place when window is
    // initialised, and destruction runs in reverse, so the window goes before the prompt and the
    // folder.
    UpgradeFolder folder;
    ScriptedPrompt prompt;
    frmMain window{loadedSettings()};

    ShownWindow() { window.show(); }
    static UpgradeSettings loadedSettings()
    {
        UpgradeSettings settings;
        // QVERIFY cannot be used here, since it leaves the function with a plain return and this
        // one returns a value.
        if (settings.load() != UpgradeSettings::None) qFatal("Schemora's settings of the test do not load");
        return settings;
    }
};

} // namespace

// Each test builds its own program folder, so none depends on files left by another.
class TestSchemoraWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs after a failed test too, where the test's own call to release was skipped. It also
    // follows tests that released already or never called the start, so a repeated call has to be
    // harmless.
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
        // The cases build on one another in the same folder: each adds the next file, so the start
        // gets one check further and stops at the next thing missing. Their order must be kept.
        const Case cases[] = {
            {{}, false, QStringLiteral("Il file di configurazione non è stato trovato!") + end},
            {ini, false, QStringLiteral("il file archivio non è stato trovato!") + end},
            {ini, true, QStringLiteral("il file archivio di destinazione non è stato trovato!") + end},
        };
        for (const Case& c : cases) {
            if (!c.ini.isEmpty()) home.writeFile(QStringLiteral("Schemora.ini"), c.ini);
            // One byte is enough, because the start only asks whether the file is there; the last
            // start below succeeds with such files.
            if (c.archive) home.writeFile(QStringLiteral("Data/dbTavendo4.db"), "x");
            // A new prompt for each case, so that the count of boxes below covers this start
            // alone.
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
        // The relative DBPATH is resolved against the program folder, and the target is the
        // archive's name with ".upg" added.
        QCOMPARE(settings.archive, home.file(QStringLiteral("Data/dbTavendo4.db")));
        QCOMPARE(settings.target, home.file(QStringLiteral("Data/dbTavendo4.db.upg")));
        QCOMPARE(settings.appName, QStringLiteral("Prova"));
        // Qt's own dialogs and boxes speak Italian, as in Tavendo4.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
        // Released here and not left to cleanup(), which runs only after home has been destroyed.
        fnSchemoraRelease();
    }

    void secondInstanceEndsAtOnce()
    {
        UpgradeFolder folder;
        QLockFile running(folder.home.file(QStringLiteral("Schemora.lock")));
        // A wait of 0 takes the lock at once or fails. It is held to the end of the test, through
        // both starts below.
        QVERIFY(running.tryLock(0));
        {
            ScriptedPrompt prompt;
            UpgradeSettings settings;
            QCOMPARE(fnSchemoraStart(&settings), 1);
            // The second instance ends without a word: exit code 1 and no box.
            QVERIFY(prompt.shown.isEmpty());
        }
        // The program itself, while this process holds the lock.
        QProcess schemora;
        schemora.start(qEnvironmentVariable("T4_PROGRAM_DIR") + QStringLiteral("/Schemora"), {});
        // A message box in the child process would wait for a click and use up the 30 seconds, so
        // ending in time also shows that none was opened.
        QVERIFY(schemora.waitForFinished(30000));
        QCOMPARE(schemora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(schemora.exitCode(), 1);
    }

    // A lock that a Schemora ended by a power cut left (empty, or not its own writing) does not stop the
    // next one, on this machine; one naming another machine is asked about, and No ends the start.
    void startOverALockFileLeftBehind_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("answer"); // 0: nothing asked
        QTest::addColumn<int>("exitCode");
        QTest::newRow("empty") << QByteArray() << 0 << 0;
        // The length is in bytes; "è" takes two in UTF-8.
        QTest::newRow("garbage") << QByteArray("\x01\xff\nnon è un blocco\n", 20) << 0 << 0;
        // "ended" and "other machine" are only markers: the test replaces them with the text of a
        // real lock before writing the file.
        QTest::newRow("an ended process") << QByteArray("ended") << 0 << 0;
        QTest::newRow("another machine, go on") << QByteArray("other machine") << int(vbYes) << 0;
        QTest::newRow("another machine, end") << QByteArray("other machine") << int(vbNo) << 1;
    }
    void startOverALockFileLeftBehind()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, answer);
        QFETCH(int, exitCode);
        UpgradeFolder folder;
        const QString path = folder.home.file(QStringLiteral("Schemora.lock"));
        if (contents == "ended" || contents == "other machine") {
            // As QLockFile writes it: process, program, host, machine id, boot id.
            {
                // A real lock supplies the ids of this machine. It is dropped at the end of this
                // block, which removes its file before the altered text is written under the same
                // name.
                QLockFile lock(path);
                QVERIFY(lock.tryLock(0));
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                contents =
                    contents == "ended" ? endedProcessLock(f.readAll()) : otherMachineLock(f.readAll());
            }
            // Empty contents would mean that a helper failed, and the case would then quietly
            // repeat the "empty" one.
            QVERIFY(!contents.isEmpty());
        }
        folder.home.writeFile(QStringLiteral("Schemora.lock"), contents);
        {
            // QLockFile judges a lock it cannot read by its age, with 30 seconds as the default
            // limit. A file written just now could pass for one still in use, so it is made a
            // minute old.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(
                f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        ScriptedPrompt prompt;
        if (answer != 0) prompt.answers = {answer};
        UpgradeSettings settings;
        QCOMPARE(fnSchemoraStart(&settings), exitCode);
        if (answer == 0) {
            QVERIFY(prompt.shown.isEmpty());
        } else {
            QCOMPARE(prompt.shown.size(), 1);
            QCOMPARE(prompt.shown.first().title, QStringLiteral("Schemora"));
            QCOMPARE(prompt.shown.first().icon, MsgIcon::Exclamation);
            // The question has to name both the other machine and the lock file, so that the user
            // can tell whether Schemora is really running there.
            QVERIFY2(prompt.shown.first().text.contains(QStringLiteral("cassa-2")),
                     qPrintable(prompt.shown.first().text));
            QVERIFY(prompt.shown.first().text.contains(path));
        }
        // Taken over on this machine: the lock now names this process; another machine's stays as it was.
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        if (answer == 0)
            QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
        else
            QCOMPARE(lock.readAll(), contents);
        fnSchemoraRelease();
    }

    void windowAtStart()
    {
        // The date is fixed before the window is built, because the window shows today's date.
        Clock::Fixed today(QDate(2026, 12, 17));
        UpgradeFolder folder;
        UpgradeSettings settings;
        QCOMPARE(settings.load(), UpgradeSettings::None);
        frmMain window(settings);
        QCOMPARE(window.windowTitle(), QStringLiteral("Schemora - Prova"));
        QCOMPARE(window.Label1->text(), QStringLiteral("Utilità di Aggiornamento"));
        QCOMPARE(window.lblData->text(), QStringLiteral("Giovedì, 17 Dicembre 2026"));
        // A day below 10 is padded to two digits.
        QCOMPARE(frmMain::dateText(QDate(2027, 3, 1)), QStringLiteral("Lunedì, 01 Marzo 2027"));
        QCOMPARE(window.txtDbFrom->text(), folder.archive());
        QCOMPARE(window.txtDbTo->text(), folder.target());
        // The paths come from the settings and cannot be edited in the window. The casts give the
        // list a single element type.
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
        // Lets the layout settle, so that the width taken next is the final one to compare with
        // after the run.
        QApplication::processEvents();
        const int width = window.width();

        // Answering No first shows that the question alone changes nothing: no run and no backup
        // file.
        prompt.answers = {vbNo};
        window.cmdAvvia->click();
        QVERIFY(!window.running());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().text, QStringLiteral("Confermi l'operazione di aggiornamento?"));
        QCOMPARE(prompt.shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(!QFileInfo::exists(folder.backup()));

        // Connected only after the refused attempt, so the count of one at the end stands for the
        // single real run.
        QSignalSpy finished(&window, &frmMain::runFinished);
        prompt.answers = {vbYes};
        window.cmdAvvia->click();
        // The click returns while the upgrade is still going on; its result comes later with the
        // signal, whose first argument tells success.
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
        // heightForWidth is the height the wrapped text needs at this width; a lower label would
        // cut off lines.
        QVERIFY(window.lblTbl->height() >= window.lblTbl->heightForWidth(window.lblTbl->width()));
        QVERIFY(QFileInfo::exists(folder.backup()));
        QCOMPARE(window.exitCode(), 0);

        // The paths now name a new archive that has become the archive: Avvia stays off, and no Enter
        // (the one that closed the success box, another on a price option) asks for a second run.
        QVERIFY(!window.cmdAvvia->isEnabled());
        // The key presses below depend on focus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The number of boxes so far; it must not grow, since any new question would mean that
        // Enter had reached Avvia.
        const qsizetype shown = prompt.shown.size();
        window.optPrezzi[0]->setFocus();
        QTest::keyClick(window.optPrezzi[0], Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!window.running());
        QCOMPARE(prompt.shown.size(), shown);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(window.exitCode(), 0);
    }

    // A failed run leaves Avvia on, to run again once the cause is gone.
    void avviaStaysOnAfterAFailure()
    {
        ShownWindow shown;
        auto& [folder, prompt, window] = shown;
        // The new archive is taken away only after the window has read its settings, so it is the
        // run that fails and not the start.
        QVERIFY(QFile::rename(folder.target(), folder.target() + QStringLiteral(".via")));
        QSignalSpy finished(&window, &frmMain::runFinished);
        prompt.answers = {vbYes};
        window.cmdAvvia->click();
        QVERIFY(finished.wait(60000));
        // last() takes the newest signal. After the second run below, first() would still return
        // this failure.
        QVERIFY(!finished.last().first().toBool());
        QCOMPARE(prompt.shown.last().title, QStringLiteral("Errore n. 3024"));
        QCOMPARE(prompt.shown.last().text,
                 QStringLiteral("Impossibile trovare il file '%1'.").arg(folder.target()));
        QCOMPARE(prompt.shown.last().icon, MsgIcon::Critical);
        QVERIFY(window.cmdAvvia->isEnabled());
        QCOMPARE(window.exitCode(), 2);

        // The same window runs again without a restart, and asks for confirmation again. The
        // success then turns the exit code from 2 back to 0.
        QVERIFY(QFile::rename(folder.target() + QStringLiteral(".via"), folder.target()));
        prompt.answers = {vbYes};
        window.cmdAvvia->click();
        QVERIFY(finished.wait(60000));
        QVERIFY(finished.last().first().toBool());
        QVERIFY(!window.cmdAvvia->isEnabled());
        QCOMPARE(window.exitCode(), 0);
    }

    // Enter presses the button that has the focus, as in Tavendo4; elsewhere (a price option) it is
    // Avvia, the default button.
    void enterPressesTheFocusedButton()
    {
        ShownWindow shown;
        auto& [folder, prompt, window] = shown;
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString confirm = QStringLiteral("Confermi l'operazione di aggiornamento?");
        // No is the answer each time, so that a key press that reaches Avvia leaves one more box
        // and no run.
        prompt.answers = {vbNo};
        window.cmdAvvia->setFocus();
        QTest::keyClick(window.cmdAvvia, Qt::Key_Return);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.last().text, confirm);
        prompt.answers = {vbNo};
        window.optPrezzi[0]->setFocus();
        // Return and the Enter of the keypad are different key codes; both are covered here.
        QTest::keyClick(window.optPrezzi[0], Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown.last().text, confirm);
        // On Chiudi it closes the window and asks nothing.
        window.cmdChiudi->setFocus();
        QTest::keyClick(window.cmdChiudi, Qt::Key_Return);
        QVERIFY(!window.isVisible());
        QCOMPARE(prompt.shown.size(), 2);
        QVERIFY(!window.running());
        // The target keeps its name, a further sign that no upgrade took place.
        QVERIFY(QFileInfo::exists(folder.target()));
    }

    void chiudiDuringARunStopsItAndCloses()
    {
        UpgradeFolder folder;
        // The contents are compared through a dump, taken before the window touches anything.
        const QByteArray old = archiveDump(folder.archive());
        UpgradeSettings settings;
        QCOMPARE(settings.load(), UpgradeSettings::None);
        ScriptedPrompt prompt;
        frmMain window(settings);
        window.show();
        QSignalSpy finished(&window, &frmMain::runFinished);
        prompt.answers = {vbYes};
        window.cmdAvvia->click();
        // Follows the first click with no event loop in between, so the window gets the request to
        // stop as early as possible.
        window.cmdChiudi->click();
        // wait() counts only signals that arrive while it waits; the second condition accepts one
        // that came during the clicks.
        QVERIFY(finished.wait(60000) || !finished.isEmpty());
        // The window may close a little after the signal, so the check is repeated while events
        // are processed.
        QTRY_VERIFY(!window.isVisible());
        // Stopped at once, or done before the click reached it: either way no half state.
        if (!finished.first().first().toBool()) {
            QCOMPARE(archiveDump(folder.archive()), old);
            QVERIFY(QFileInfo::exists(folder.target()));
            // A stopped run ends with the same exit code as a failed one.
            QCOMPARE(window.exitCode(), 2);
        }
        // The confirmation is the only box: a window that is closing reports neither success nor
        // failure.
        QCOMPARE(prompt.shown.size(), 1);
    }
};

// Windows, focus and key presses need a full QApplication, which this macro creates when Qt
// Widgets is in use.
QTEST_MAIN(TestSchemoraWindow)
#include "test_schemorawindow.moc"
