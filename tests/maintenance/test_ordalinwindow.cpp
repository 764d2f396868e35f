/*
 * Drives the Ordalin window through its own widgets and checks what a user would meet: which
 * controls are on, the assistant's texts, the focus, the messages and the files left on disk.
 * Tests that meet a message or a file chooser create a ScriptedPrompt before the window, queue
 * answers in it and read back what was shown. Paths arrive through the picture buttons or straight
 * into the boxes, followed by fnSetControls so that Inizio is judged again. A run ends with
 * runFinished, which runInizio waits for. The last tests hold the archive with ArchiveLock or with
 * a real Tavendo4 process.
 */
#include "ArchiveLock.h"
#include "MaintenanceFixture.h"
#include "OrdalinStart.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "ctrProgress.h"
#include "frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The closing message of a failed run. The tests expect it second, after the message that gives
// the reason.
const QString kFailed = QStringLiteral("L'operazione non è stata effettuata con successo!");
// The reason given when the archive's lock is held by another program. It is compared whole, so a
// change of wording in the window must be made here too.
const QString kInUse =
    QStringLiteral("Attenzione! Prima di effettuare l'operazione sarà necessario chiudere le "
                   "applicazioni che accedono al database!");

// The box is compared with the palette the application gives to line edits, not with a fixed
// white, so the check holds under a dark or custom style.
bool isWhite(QLineEdit* box)
{
    return box->palette().color(QPalette::Base) == QApplication::palette(box).color(QPalette::Base);
}

// Closed boxes take the Midlight colour as their base. The pair of checks tells open from closed
// as long as the style keeps Base and Midlight apart.
bool isGrey(QLineEdit* box)
{
    return box->palette().color(QPalette::Base) == QApplication::palette(box).color(QPalette::Midlight);
}

// Runs Inizio and waits for the run's end; false when it did not end in time.
bool runInizio(frmMain& window, bool* succeeded = nullptr)
{
    // The spy has to exist before the click: a run that is refused at once may emit runFinished
    // inside click(). That is also why the list is looked at before waiting, since wait() would
    // then sit 30 seconds for a second signal.
    QSignalSpy finished(&window, &frmMain::runFinished);
    window.cmdInizio->click();
    if (finished.isEmpty() && !finished.wait(30000)) return false;
    // The signal's first argument is the outcome. On a timeout the caller's variable keeps its
    // starting value, so callers check the return value first.
    if (succeeded) *succeeded = finished.first().first().toBool();
    return true;
}

// The scripted prompt that also keeps the folder browser's titles.
struct FolderPrompt : ScriptedPrompt
{
    // Titles in the order in which the browser was opened, a cancelled browse included, because
    // the title is noted before the scripted answer is taken.
    QStringList folderTitles;
    QString existingDirectory(QWidget* parent, const QString& title, const QString& directory) override
    {
        folderTitles << title;
        return ScriptedPrompt::existingDirectory(parent, title, directory);
    }
};

// Restore chosen, with the zip and the folder filled as the picture buttons would.
void chooseRestore(frmMain& window, const QString& zip, const QString& folder)
{
    // The click comes first because it sets the operation, and fnSetControls judges the two paths
    // by the operation in force. The boxes are read-only for the user but still take setText from
    // code.
    window.cmdRipristina->click();
    window.txtZIPFile->setText(zip);
    window.txtPath->setText(folder);
    window.fnSetControls();
}

} // namespace

class TestOrdalinWindow : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test and each data row, so an archive or zip written by one row cannot be
    // found by the next.
    std::unique_ptr<TestProgramFolder> m_home;
    QString archivePath() const { return m_home->file(QStringLiteral("Data/dbTavendo4.db")); }

private slots:
    void init() { m_home = std::make_unique<TestProgramFolder>(); }
    void cleanup() { m_home.reset(); }

    // Operation is given by number here: 0 none, 1 running, 2 backup, 3 restore, 4 compaction.
    // Inizio must depend on the paths of the chosen operation alone, so some rows fill a box that
    // the operation does not use and leave empty one that it needs.
    void controlsFollowTheOperation_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("paths"); // which boxes hold a path: a(rchive), z(ip), f(older)
        QTest::addColumn<bool>("choices");
        QTest::addColumn<bool>("inizio");
        QTest::addColumn<bool>("annulla");
        QTest::addColumn<bool>("fine");
        QTest::addColumn<QString>("open"); // which path boxes are open (white, picture on)

        // With every path filled Inizio still stays off, because no operation is chosen; the three
        // choices and Fine are the controls left on.
        QTest::newRow("none") << 0 << "azf" << true << false << false << true << "";
        // During a run even Annulla and Fine are off, so the window offers no way to drop or close
        // it half-way.
        QTest::newRow("running") << 1 << "azf" << false << false << false << false << "";
        QTest::newRow("backup, both paths") << 2 << "az" << false << true << true << true << "az";
        // Zip and folder are filled but a backup needs archive and zip: the folder does not make
        // up for the empty archive box, and Inizio stays off.
        QTest::newRow("backup, no archive") << 2 << "zf" << false << false << true << true << "az";
        QTest::newRow("backup, no zip") << 2 << "af" << false << false << true << true << "az";
        QTest::newRow("restore, zip and folder") << 3 << "zf" << false << true << true << true << "zf";
        QTest::newRow("restore, no folder") << 3 << "az" << false << false << true << true << "zf";
        QTest::newRow("compact, archive") << 4 << "a" << false << true << true << true << "a";
        QTest::newRow("compact, no archive") << 4 << "zf" << false << false << true << true << "a";
    }

    void controlsFollowTheOperation()
    {
        QFETCH(int, operation);
        QFETCH(QString, paths);
        QFETCH(bool, choices);
        QFETCH(bool, inizio);
        QFETCH(bool, annulla);
        QFETCH(bool, fine);
        QFETCH(QString, open);
        frmMain window;
        // The paths do not exist on disk. The controls look at whether a box is empty, so any text
        // will do.
        window.txtMDBFile->setText(paths.contains(QLatin1Char('a')) ? QStringLiteral("/x/dbTavendo4.db")
                                                                    : QString());
        window.txtZIPFile->setText(paths.contains(QLatin1Char('z')) ? QStringLiteral("/x/copia.zip")
                                                                    : QString());
        window.txtPath->setText(paths.contains(QLatin1Char('f')) ? QStringLiteral("/x") : QString());
        // Operation is set directly instead of through the buttons, which lets the running state
        // be checked without starting a run; fnSetControls then brings the controls into line with
        // it.
        window.Operation = operation;
        window.fnSetControls();
        for (QPushButton* b : {window.cmdBackup, window.cmdRipristina, window.cmdCompatta})
            QCOMPARE(b->isEnabled(), choices);
        QCOMPARE(window.cmdInizio->isEnabled(), inizio);
        QCOMPARE(window.cmdAnnulla->isEnabled(), annulla);
        QCOMPARE(window.cmdFine->isEnabled(), fine);
        // Ties each letter of the open column to its box and picture, so that closed boxes are
        // checked as strictly as open ones. For "restore, no folder" open is "zf": zip and folder
        // must be white with their pictures on, the archive box grey with its picture off.
        const struct
        {
            QChar key;
            QLineEdit* box;
            QToolButton* picture;
        } boxes[] = {{QLatin1Char('a'), window.txtMDBFile, window.imgMDBFile},
                     {QLatin1Char('z'), window.txtZIPFile, window.imgZIPFile},
                     {QLatin1Char('f'), window.txtPath, window.imgPath}};
        for (const auto& b : boxes) {
            const bool on = open.contains(b.key);
            QCOMPARE(b.picture->isEnabled(), on);
            QVERIFY(on ? isWhite(b.box) : isGrey(b.box));
            // Read-only in the open state as well: the user picks a path through the picture and
            // cannot type one past its rules.
            QVERIFY(b.box->isReadOnly());
        }
    }

    // The texts are compared whole, with their \r\n breaks and the blank that starts each further
    // line.
    void assistantTexts()
    {
        frmMain window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Ordalin"));
        QCOMPARE(window.lblAssistente->text(), QStringLiteral("Selezionare l'operazione da effettuare..."));
        window.cmdBackup->click();
        QCOMPARE(window.Operation, int(frmMain::opBackup));
        QCOMPARE(window.lblAssistente->text(),
                 QStringLiteral("1) Selezionare il file archivio (.db)\r\n"
                                " 2) Selezionare il file (.zip) da utilizzare per il backup\r\n"
                                " 3) Premere sul pulsante Inizio per avviare l'operazione richiesta"));
        // Annulla is needed between two choices: while an operation is chosen the three choice
        // buttons are off, and click() on a disabled button does nothing.
        window.cmdAnnulla->click();
        QCOMPARE(window.Operation, int(frmMain::opNone));
        window.cmdRipristina->click();
        QCOMPARE(window.lblAssistente->text(),
                 QStringLiteral("1) Selezionare il file backup (.zip)\r\n"
                                " 2) Selezionare il percorso da utilizzare per l'estrazione del file\r\n"
                                " 3) Premere sul pulsante Inizio per avviare l'operazione richiesta"));
        window.cmdAnnulla->click();
        window.cmdCompatta->click();
        QCOMPARE(window.lblAssistente->text(),
                 QStringLiteral("1) Selezionare il file archivio (.db)\r\n"
                                " 2) Premere sul pulsante Inizio per avviare l'operazione richiesta"));
        // Set by hand, since a real run could end before its text was read.
        window.Operation = frmMain::opRunning;
        window.fnSetControls();
        QCOMPARE(window.lblAssistente->text(), QStringLiteral("Operazione in corso, attendere prego..."));
        QCOMPARE(window.lblMDBFile->text(), QStringLiteral("Percorso del file archivio (.db)"));
        // Esc is Fine, and does nothing while Fine is off.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        // The same key as before, now with Fine on again: this time the window closes, which shows
        // that the state, and not the key, held it open.
        window.Operation = frmMain::opNone;
        window.fnSetControls();
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // Enter presses the button that has the focus, as in every window of Tavendo4: an operation is chosen
    // and dropped from the keyboard alone.
    void enterPressesTheFocusedButton()
    {
        frmMain window;
        window.show();
        // Active and not merely exposed, because a widget has the keyboard focus only while its
        // window is the active one.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The order matters. Each choice is followed by Annulla, as the next choice button would
        // otherwise be off and could not take the focus. Return and the keypad's Enter are
        // separate keys in Qt, so both are tried, the second with the keypad modifier a real
        // keyboard sends.
        const struct
        {
            QPushButton* button;
            Qt::Key key;
            int operation;
        } presses[] = {
            {window.cmdBackup, Qt::Key_Return, frmMain::opBackup},
            {window.cmdAnnulla, Qt::Key_Enter, frmMain::opNone},
            {window.cmdRipristina, Qt::Key_Return, frmMain::opRestore},
            {window.cmdAnnulla, Qt::Key_Return, frmMain::opNone},
            {window.cmdCompatta, Qt::Key_Enter, frmMain::opCompact},
        };
        for (const auto& press : presses) {
            press.button->setFocus();
            QVERIFY(press.button->hasFocus());
            QTest::keyClick(press.button, press.key,
                            press.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(window.Operation, press.operation);
        }
        // None of the five presses may have reached Fine. It closes the window just below, once it
        // has the focus itself.
        QVERIFY(window.isVisible());
        window.cmdAnnulla->click();
        window.cmdFine->setFocus();
        QTest::keyClick(window.cmdFine, Qt::Key_Return);
        QVERIFY(!window.isVisible());
    }

    // The focus after a choice and after a run is never left on Fine: on Inizio once a path is chosen (on no
    // button while Inizio is off), on the step that ran once the run ended, and on the step dropped after
    // Annulla; Enter after a finished compaction chooses it again and the window stays.
    void enterAfterAChoiceOrARunNeverCloses()
    {
        makeArchive(archivePath(), 100, 100);
        ScriptedPrompt prompt;
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Sends Return where a real keyboard would: to the widget that has the focus, or to the
        // window when none has. The second case is the one in which a default button could catch
        // the key.
        const auto enter = [&window] {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &window, Qt::Key_Return);
        };
        window.cmdCompatta->setFocus();
        enter();
        QCOMPARE(window.Operation, int(frmMain::opCompact));
        QVERIFY(!window.cmdFine->hasFocus());
        // No archive is chosen yet and Inizio is off, so this Return must neither start a run nor
        // close the window nor drop the choice.
        enter();
        QVERIFY(window.isVisible());
        QCOMPARE(window.Operation, int(frmMain::opCompact));
        // The path goes through the picture's action and not through setText, because moving the
        // focus to Inizio belongs to the choice being tested.
        prompt.files = {archivePath()};
        window.imgMDBFile->defaultAction()->trigger();
        QVERIFY(window.cmdInizio->hasFocus());
        // runInizio cannot serve here as it clicks the button, while this run has to start from
        // the key. The spy is again in place before the run.
        QSignalSpy finished(&window, &frmMain::runFinished);
        enter();
        QVERIFY(!finished.isEmpty() || finished.wait(30000));
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(window.Operation, int(frmMain::opNone));
        QVERIFY(window.cmdCompatta->hasFocus());
        // Operation is none again and the focus is on Compatta, so Return chooses the compaction
        // once more. With the focus on Fine the same key would have closed the window.
        enter();
        QVERIFY(window.isVisible());
        QCOMPARE(window.Operation, int(frmMain::opCompact));
        window.cmdAnnulla->setFocus();
        enter();
        QCOMPARE(window.Operation, int(frmMain::opNone));
        QVERIFY(window.cmdCompatta->hasFocus());
    }

    // Qt's own dialogs (files, folders, buttons) speak Italian, as in Tavendo4.
    void qtDialogsSpeakItalian()
    {
        // The translators are loaded by fnOrdalinStart. Without a translation translate() gives
        // back the source text, "Look in:", so the comparison fails if Qt's Italian catalogue was
        // not found.
        fnOrdalinStart();
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
    }

    void archivePathRules()
    {
        ScriptedPrompt prompt;
        frmMain window;
        window.cmdCompatta->click();
        // One answer for each of the three triggers below: X.DB is not taken and the box stays
        // empty, the empty string stands for a cancelled dialog, and dbTavendo4.db is accepted and
        // turns Inizio on.
        prompt.files = {QStringLiteral("/dati/X.DB"), QString(), QStringLiteral("/dati/dbTavendo4.db")};
        window.imgMDBFile->defaultAction()->trigger();
        QVERIFY(window.txtMDBFile->text().isEmpty());
        window.imgMDBFile->defaultAction()->trigger(); // cancelled
        QVERIFY(window.txtMDBFile->text().isEmpty());
        QVERIFY(!window.cmdInizio->isEnabled());
        window.imgMDBFile->defaultAction()->trigger();
        QCOMPARE(window.txtMDBFile->text(), QStringLiteral("/dati/dbTavendo4.db"));
        QVERIFY(window.cmdInizio->isEnabled());
        QCOMPARE(prompt.fileRequests.first().filter, QStringLiteral("Archivio (*.db)"));
        QVERIFY(prompt.fileRequests.first().mustExist);
    }

    void zipAndFolderPathRules()
    {
        FolderPrompt prompt;
        frmMain window;
        window.cmdBackup->click();
        // A name typed without the extension gets it; the zip chosen after the archive enables Inizio.
        prompt.files = {QStringLiteral("/dati/dbTavendo4.db"), m_home->file(QStringLiteral("copia"))};
        window.imgMDBFile->defaultAction()->trigger();
        QVERIFY(!window.cmdInizio->isEnabled());
        window.imgZIPFile->defaultAction()->trigger();
        QCOMPARE(window.txtZIPFile->text(),
                 QDir::toNativeSeparators(m_home->file(QStringLiteral("copia.zip"))));
        QVERIFY(window.cmdInizio->isEnabled());
        QCOMPARE(prompt.fileRequests.last().filter, QStringLiteral("File Backup (*.zip)"));

        window.cmdAnnulla->click();
        QCOMPARE(window.txtMDBFile->text(), QStringLiteral("/dati/dbTavendo4.db")); // paths are kept
        window.cmdRipristina->click();
        QVERIFY(!window.cmdInizio->isEnabled());
        const QString before = window.txtZIPFile->text();
        // File chooser and folder browser draw from the same list in order: the .txt goes to the
        // zip picture, the folder with its closing slash to the folder picture, and the empty
        // string to the second browse.
        prompt.files = {QStringLiteral("/dati/copia.txt"), m_home->path() + QLatin1Char('/'), QString()};
        window.imgZIPFile->defaultAction()->trigger();
        // A restore does not add .zip to a name as a backup does: copia.txt is turned down and the
        // earlier zip stays.
        QCOMPARE(window.txtZIPFile->text(), before);
        window.imgPath->defaultAction()->trigger();
        // The closing slash is gone from the path shown.
        QCOMPARE(window.txtPath->text(), QDir::toNativeSeparators(m_home->path()));
        // A title of one line: a line break would show as a glyph in the dialog's title bar.
        QCOMPARE(prompt.folderTitles, QStringList{QStringLiteral("Seleziona la cartella")});
        QVERIFY(window.cmdInizio->isEnabled());
        // A cancelled folder browser empties the folder.
        window.imgPath->defaultAction()->trigger();
        QVERIFY(window.txtPath->text().isEmpty());
        QVERIFY(!window.cmdInizio->isEnabled());
    }

    void backupThroughTheWindow()
    {
        makeArchive(archivePath(), 300, 100);
        ScriptedPrompt prompt;
        frmMain window;
        window.cmdBackup->click();
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        window.txtMDBFile->setText(archivePath());
        window.txtZIPFile->setText(zip);
        window.fnSetControls();
        bool ok = false;
        QVERIFY(runInizio(window, &ok));
        QVERIFY(ok);
        // One message alone: the zip did not exist yet, so there was no question about replacing
        // it.
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().title, QStringLiteral("Ordalin"));
        QCOMPARE(prompt.shown.first().text, QStringLiteral("Operazione effettuata con successo!"));
        QCOMPARE(prompt.shown.first().icon, MsgIcon::Information);
        QCOMPARE(window.Operation, int(frmMain::opNone));
        QCOMPARE(window.txtZIPFile->text(), zip);
        QCOMPARE(window.pbrMain->Value(), 0);
        QCOMPARE(window.exitCode(), 0);
        // unzip -t reads every entry and checks its CRC. It exits with 0 if they are all good;
        // code starts at -1 so that a tool that did not run cannot pass for one that did.
        int code = -1;
        runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), zip}, &code);
        QCOMPARE(code, 0);

        // A second backup over the same zip asks first; No leaves it byte for byte.
        const QByteArray saved = fileBytes(zip);
        prompt.answers = {vbNo};
        window.cmdBackup->click();
        // Clicked directly, without runInizio: the question is answered inside the click, so the
        // outcome can be read at once. After No the choice stands and Inizio stays on.
        window.cmdInizio->click();
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown.last().text, QStringLiteral("Il file %1 esiste già. Sostituirlo?").arg(zip));
        QCOMPARE(window.Operation, int(frmMain::opBackup));
        QVERIFY(window.cmdInizio->isEnabled());
        QCOMPARE(fileBytes(zip), saved);
    }

    void failedRunReturnsToTheChosenOperation()
    {
        // 16 bytes repeated 500 times make a file of 8000 bytes that exists and has some size but
        // no SQLite header, so the failure comes from the engine reading it.
        m_home->writeFile(QStringLiteral("Data/dbTavendo4.db"), QByteArray("non un archivio ").repeated(500));
        ScriptedPrompt prompt;
        frmMain window;
        window.cmdCompatta->click();
        window.txtMDBFile->setText(archivePath());
        window.fnSetControls();
        // Starts as the opposite of what is expected, so the check below proves that the signal's
        // value was really read.
        bool ok = true;
        QVERIFY(runInizio(window, &ok));
        QVERIFY(!ok);
        QCOMPARE(prompt.shown.size(), 2);
        QVERIFY(prompt.shown[0].title.startsWith(QStringLiteral("[ ")));
        QVERIFY(prompt.shown[0].title.endsWith(QStringLiteral(" ]")));
        QCOMPARE(prompt.shown[0].icon, MsgIcon::Critical);
        QCOMPARE(prompt.shown[1].title, QStringLiteral("Errore!"));
        QCOMPARE(prompt.shown[1].text, kFailed);
        // After a success the window goes back to no operation; after a failure it keeps the
        // operation and the path, so Inizio can be pressed again. The program's exit code becomes
        // 2.
        QCOMPARE(window.Operation, int(frmMain::opCompact));
        QCOMPARE(window.txtMDBFile->text(), archivePath());
        QVERIFY(window.cmdInizio->isEnabled());
        QCOMPARE(window.exitCode(), 2);
    }

    void restoreAsksBeforeReplacingAndRefusesHostileZips()
    {
        makeArchive(archivePath(), 100, 100);
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        // sys.argv[1] is the zip's own path, and both files live under the same program folder, so
        // replacing the end of the path gives the archive.
        pythonZip(zip, QStringLiteral("z.write(sys.argv[1].replace('copia.zip', 'Data/dbTavendo4.db'), "
                                      "'dbTavendo4.db')"));
        // Taken before the DELETE: from here on the archive in the zip and the one in the folder
        // differ, and the bytes tell which of the two is in place.
        const QByteArray inZip = fileBytes(archivePath());
        QCOMPARE(sqlite(archivePath(),
                        QStringLiteral("DELETE FROM tblArticoli; SELECT count(*) FROM tblArticoli")),
                 QByteArray("0"));
        const QByteArray changed = fileBytes(archivePath());

        ScriptedPrompt prompt;
        // While the question is up the archive is already held: no program can open it meanwhile.
        QStringList heldWhileAsked;
        // Runs while the message is up. A shared lock is what a program opening the archive would
        // ask for, and Busy means that the restore already holds it exclusively. The lock object
        // is local, so the attempt ends with the message.
        prompt.onMessage = [&](const ScriptedPrompt::Shown&) {
            ArchiveLock tavendo(archivePath());
            heldWhileAsked << (tavendo.lockShared() == ArchiveLock::Result::Busy ? QStringLiteral("held")
                                                                                 : QStringLiteral("free"));
        };
        frmMain window;
        chooseRestore(window, zip, m_home->file(QStringLiteral("Data")));
        prompt.answers = {vbNo};
        window.cmdInizio->click();
        QCOMPARE(heldWhileAsked, QStringList{QStringLiteral("held")});
        prompt.onMessage = {};
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().text, QStringLiteral("Il file %1 esiste già. Sostituirlo?")
                                                .arg(QDir::toNativeSeparators(archivePath())));
        QCOMPARE(fileBytes(archivePath()), changed);

        // The same window goes on without a new choice, because No left the operation and both
        // paths as they were.
        prompt.answers = {vbYes};
        bool ok = false;
        QVERIFY(runInizio(window, &ok));
        QVERIFY(ok);
        QCOMPARE(fileBytes(archivePath()), inZip);

        // A zip that climbs out of the folder: refused before any question, nothing written.
        QTemporaryDir target;
        pythonZip(zip, QStringLiteral("z.writestr('../evil', 'x')"));
        // The successful restore went back to no operation, so restore must be chosen again; the
        // zip box still names the file that was just rewritten. The new folder is empty, so a
        // single file written there would show in its listing.
        window.cmdRipristina->click();
        window.txtPath->setText(target.path());
        window.fnSetControls();
        prompt.shown.clear();
        QVERIFY(runInizio(window, &ok));
        QVERIFY(!ok);
        QCOMPARE(prompt.shown.size(), 2);
        QVERIFY(prompt.shown[0].text.contains(QStringLiteral("../evil")));
        QCOMPARE(prompt.shown[1].text, kFailed);
        QVERIFY(folderListing(target.path()).isEmpty());
        QVERIFY(!QFileInfo::exists(target.path() + QStringLiteral("/../evil")));
    }

    void aRunningTavendo4KeepsItsArchive()
    {
        QString error;
        QVERIFY2(fnCreateArchive(archivePath(), QStringLiteral("ADMIN"), QStringLiteral("PASSWORD1"), &error),
                 qPrintable(error));
        const QString zip = m_home->file(QStringLiteral("copia.zip"));
        // The entry is not an archive at all. The message expected below is still the one about
        // the archive in use, so the lock is tried before the zip's content is judged.
        pythonZip(zip, QStringLiteral("z.writestr('dbTavendo4.db', 'non un archivio')"));
        const QByteArray bytes = fileBytes(archivePath());

        // Tavendo4 itself, waiting at its login with the archive in use.
        QProcess tavendo;
        // T4_PROGRAM_DIR must name the folder that holds the Tavendo4 executable, otherwise the
        // process does not start and the test stops here.
        tavendo.start(qEnvironmentVariable("T4_PROGRAM_DIR") + QStringLiteral("/Tavendo4"), {});
        QVERIFY(tavendo.waitForStarted());
        // A started process does not yet hold its archive, so the exclusive lock is tried again
        // and again, for up to 30 seconds, until it is Busy. Each try uses a new local lock
        // object.
        const auto inUse = [this] {
            ArchiveLock probe(archivePath());
            return probe.lockExclusive() == ArchiveLock::Result::Busy;
        };
        QTRY_VERIFY_WITH_TIMEOUT(inUse(), 30000);

        ScriptedPrompt prompt;
        frmMain window;
        chooseRestore(window, zip, m_home->file(QStringLiteral("Data")));
        // The archive in use is said before any question to replace it.
        bool ok = true;
        QVERIFY(runInizio(window, &ok));
        QVERIFY(!ok);
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown[0].title, QStringLiteral("Impossibile Preseguire!"));
        QCOMPARE(prompt.shown[0].text, kInUse);
        QCOMPARE(prompt.shown[1].text, kFailed);
        QCOMPARE(window.Operation, int(frmMain::opRestore));

        // The same holder now stands against a compaction, which must give the same reason. The
        // bytes compared at the end cover both refused runs.
        window.cmdAnnulla->click();
        window.cmdCompatta->click();
        window.txtMDBFile->setText(archivePath());
        window.fnSetControls();
        prompt.shown.clear();
        QVERIFY(runInizio(window, &ok));
        QVERIFY(!ok);
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown[0].text, kInUse);
        QCOMPARE(fileBytes(archivePath()), bytes);

        // Tavendo4 waits at its login and would not end by itself. Waiting for its end keeps it
        // from using the folder while cleanup drops it. If a check above fails, QProcess ends the
        // program in its destructor.
        tavendo.kill();
        tavendo.waitForFinished();
    }
};

// Builds a QApplication, which the widgets need. The moc output is included below because the
// class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestOrdalinWindow)
#include "test_ordalinwindow.moc"
