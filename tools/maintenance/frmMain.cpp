/*
 * Lets the user pick one of three archive operations, fill in the paths it needs and run it on a
 * worker thread while the window stays responsive. Operation holds the current step, and
 * fnSetControls derives the state of the buttons, path boxes and help text from it and from the
 * three path boxes, so handlers change those first, then call it, then move the focus.
 * cmdInizio_Click asks its questions on the window's thread and hands the work to QtConcurrent.
 * m_watcher brings the result back to finishRun, which reports it and sets the next step. m_chosen
 * remembers the operation meanwhile, because Operation then holds opRunning.
 */
#include "frmMain.h"

#include "ArchiveRestore.h"
#include "Icons.h"
#include "Platform.h"
#include "PlatformKeys.h"
#include "ProgramFolder.h"
#include "PromptService.h"
#include "clsCommonDialog.h"
#include "ctrProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

const QString kTitle = QStringLiteral("Ordalin");
const QString kArchiveFilter = QStringLiteral("Archivio (*.db)|*.db");
const QString kZipFilter = QStringLiteral("File Backup (*.zip)|*.zip");

// The numbered steps follow the order in which the boxes are filled. The shared last sentence
// starts with a space, so " 3)" plus start reads " 3) Premere sul pulsante Inizio...".
QString assistantText(int operation)
{
    const QString nl = QStringLiteral("\r\n");
    const QString start = QStringLiteral(" Premere sul pulsante Inizio per avviare l'operazione richiesta");
    switch (operation) {
    case frmMain::opRunning:
        return QStringLiteral("Operazione in corso, attendere prego...");
    case frmMain::opBackup:
        return QStringLiteral("1) Selezionare il file archivio (.db)") + nl +
               QStringLiteral(" 2) Selezionare il file (.zip) da utilizzare per il backup") + nl +
               QStringLiteral(" 3)") + start;
    case frmMain::opRestore:
        return QStringLiteral("1) Selezionare il file backup (.zip)") + nl +
               QStringLiteral(" 2) Selezionare il percorso da utilizzare per l'estrazione del file") + nl +
               QStringLiteral(" 3)") + start;
    case frmMain::opCompact:
        return QStringLiteral("1) Selezionare il file archivio (.db)") + nl + QStringLiteral(" 2)") + start;
    default:
        return QStringLiteral("Selezionare l'operazione da effettuare...");
    }
}

// A locked path box: white while its picture button may fill it, grey otherwise.
void setPathBox(QLineEdit* box, QToolButton* button, bool on)
{
    button->setEnabled(on);
    // Clicks are connected to the default action and not to the button, so the action has to go
    // off as well.
    if (QAction* action = button->defaultAction()) action->setEnabled(on);
    QPalette palette = box->palette();
    // The application's palette still has the normal colours after the box's own one was greyed,
    // so white can be restored from it.
    const QPalette system = QApplication::palette(box);
    palette.setColor(QPalette::Base, on ? system.color(QPalette::Base) : system.color(QPalette::Midlight));
    box->setPalette(palette);
}

// Read-only and without focus: the text comes from the picture buttons' handlers, and
// fnSetControls need only test it for being empty.
QLineEdit* pathBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// The constructor connects to this button's default action, so fnPictureButton must have set one
// by the time it returns.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    fnPictureButton(button, IconRole::Find, tip);
    return button;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Builds the widgets, lays them out, connects them and only then sets the first state. The widgets
// are children of the window, which deletes them. Qt's tab order follows the order of creation, so
// moving these lines changes where Tab goes.
frmMain::frmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle);
    fnSetFormIcons(this);
    // Enter presses the focused button, as in every window of Tavendo4.
    fnPlatformKeys(this);

    cmdBackup = button(this, QStringLiteral("cmdBackup"), QStringLiteral("Backup"));
    cmdRipristina = button(this, QStringLiteral("cmdRipristina"), QStringLiteral("Ripristina"));
    cmdCompatta = button(this, QStringLiteral("cmdCompatta"), QStringLiteral("Compatta"));
    cmdInizio = button(this, QStringLiteral("cmdInizio"), QStringLiteral("Inizio"));
    cmdAnnulla = button(this, QStringLiteral("cmdAnnulla"), QStringLiteral("Annulla"));
    cmdFine = button(this, QStringLiteral("cmdFine"), QStringLiteral("Fine"));
    lblMDBFile = new QLabel(QStringLiteral("Percorso del file archivio (.db)"), this);
    lblZIPFile = new QLabel(QStringLiteral("Percorso del file di destinazione (.zip)"), this);
    lblPath = new QLabel(QStringLiteral("Cartella di destinazione del file scompattato"), this);
    txtMDBFile = pathBox(this, QStringLiteral("txtMDBFile"));
    txtZIPFile = pathBox(this, QStringLiteral("txtZIPFile"));
    txtPath = pathBox(this, QStringLiteral("txtPath"));
    imgMDBFile = pictureButton(this, QStringLiteral("imgMDBFile"), lblMDBFile->text());
    imgZIPFile = pictureButton(this, QStringLiteral("imgZIPFile"), lblZIPFile->text());
    imgPath = pictureButton(this, QStringLiteral("imgPath"), lblPath->text());
    lblAssistente = new QLabel(this);
    lblAssistente->setObjectName(QStringLiteral("lblAssistente"));
    // Room for three lines, the longest help text, so that the layout does not shift when the step
    // changes.
    lblAssistente->setMinimumHeight(lblAssistente->fontMetrics().lineSpacing() * 3 + 8);
    lblAssistente->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pbrMain = new ctrProgress(this);
    pbrMain->setObjectName(QStringLiteral("pbrMain"));
    pbrMain->setValue(0);
    pbrMain->setFixedHeight(18);

    auto* choices = new QVBoxLayout;
    for (QPushButton* b : {cmdBackup, cmdRipristina, cmdCompatta})
        choices->addWidget(b);
    choices->addStretch();
    auto* paths = new QGridLayout;
    // Two grid rows for each path: the label across both columns, then the box with its picture
    // button. The second path, for example, has its label in row 2 and its box in row 3.
    int row = 0;
    for (auto [label, box, picture] :
         {std::tuple{lblMDBFile, txtMDBFile, imgMDBFile}, std::tuple{lblZIPFile, txtZIPFile, imgZIPFile},
          std::tuple{lblPath, txtPath, imgPath}}) {
        paths->addWidget(label, row++, 0, 1, 2);
        paths->addWidget(box, row, 0);
        paths->addWidget(picture, row++, 1);
    }
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("linSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    top->addSpacing(12);
    top->addLayout(paths, 1);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    for (QPushButton* b : {cmdInizio, cmdAnnulla, cmdFine})
        actions->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(separator);
    main->addWidget(lblAssistente);
    main->addWidget(pbrMain);
    main->addLayout(actions);
    setMinimumWidth(560);

    connect(cmdBackup, &QPushButton::clicked, this, &frmMain::cmdBackup_Click);
    connect(cmdRipristina, &QPushButton::clicked, this, &frmMain::cmdRipristina_Click);
    connect(cmdCompatta, &QPushButton::clicked, this, &frmMain::cmdCompatta_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmMain::cmdAnnulla_Click);
    connect(cmdInizio, &QPushButton::clicked, this, &frmMain::cmdInizio_Click);
    connect(cmdFine, &QPushButton::clicked, this, &QWidget::close);
    // Esc runs Fine, the cancel button, while it is enabled.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdFine,
            &QPushButton::click);
    connect(imgMDBFile->defaultAction(), &QAction::triggered, this, &frmMain::imgMDBFile_Click);
    connect(imgZIPFile->defaultAction(), &QAction::triggered, this, &frmMain::imgZIPFile_Click);
    connect(imgPath->defaultAction(), &QAction::triggered, this, &frmMain::imgPath_Click);
    // The watcher belongs to the window's thread, so finishRun runs there and may touch widgets
    // and show prompts, although the work was done on another thread.
    connect(&m_watcher, &QFutureWatcher<QPair<bool, MaintenanceError>>::finished, this, [this] {
        const auto [ok, error] = m_watcher.result();
        finishRun(ok, error);
    });

    Operation = opNone;
    // Comes last because it uses the widgets made above.
    fnSetControls();
}

// The worker still posts progress to pbrMain, which is destroyed after this body, so the
// destructor blocks until the run has ended. This matters when the application quits without going
// through closeEvent.
frmMain::~frmMain()
{
    m_watcher.waitForFinished();
}

// Call it after any change to Operation or to a path box. With opBackup, an archive chosen and no
// zip yet, the archive and zip boxes are white, the folder box is grey, Annulla and Fine are on
// and Inizio is off.
void frmMain::fnSetControls()
{
    const int op = Operation;
    const bool idle = op == opNone;
    // False for opRunning as well as opNone, so Annulla goes back from a chosen step but cannot
    // stop a run.
    const bool chosen = op == opBackup || op == opRestore || op == opCompact;
    for (QPushButton* b : {cmdBackup, cmdRipristina, cmdCompatta})
        b->setEnabled(idle);
    const bool archive = !txtMDBFile->text().isEmpty();
    const bool zip = !txtZIPFile->text().isEmpty();
    const bool folder = !txtPath->text().isEmpty();
    // Inizio being on is the proof cmdInizio_Click relies on that the paths of its operation are
    // filled in.
    cmdInizio->setEnabled((op == opBackup && archive && zip) || (op == opRestore && zip && folder) ||
                          (op == opCompact && archive));
    cmdAnnulla->setEnabled(chosen);
    cmdFine->setEnabled(op != opRunning);
    setPathBox(txtMDBFile, imgMDBFile, op == opBackup || op == opCompact);
    setPathBox(txtZIPFile, imgZIPFile, op == opBackup || op == opRestore);
    setPathBox(txtPath, imgPath, op == opRestore);
    lblAssistente->setText(assistantText(op));
}

// A false return and a CommonDialogError both end in the empty string, so the callers have one
// case to test.
QString frmMain::fnFileDialog(const QString& sFilter, bool bOpen)
{
    clsCommonDialog cdl;
    cdl.Parent = this;
    cdl.CancelError = true;
    cdl.Filter = sFilter;
    cdl.FilterIndex = 1;
    cdl.InitDir = programFolder();
    // When saving, the file may be a new one. Replacing an existing file is asked about later, in
    // cmdInizio_Click.
    cdl.Flags = bOpen ? clsCommonDialog::cdlOFNFileMustExist | clsCommonDialog::cdlOFNPathMustExist
                      : clsCommonDialog::cdlOFNPathMustExist;
    try {
        if (bOpen ? cdl.ShowOpen() : cdl.ShowSave()) return cdl.FileName;
    } catch (const CommonDialogError&) {
    }
    return {};
}

// The paths of an earlier step are kept, so Inizio may be on at once: a zip picked for a backup
// also counts for a restore.
void frmMain::choose(int operation)
{
    Operation = operation;
    fnSetControls();
    focusOn(cmdInizio);
}

void frmMain::cmdAnnulla_Click()
{
    // Kept before the reset, because stepButton needs the step that is being left. The path boxes
    // are not cleared.
    const int chosen = Operation;
    Operation = opNone;
    fnSetControls();
    focusOn(stepButton(chosen));
}

QPushButton* frmMain::stepButton(int operation) const
{
    switch (operation) {
    case opBackup:
        return cmdBackup;
    case opRestore:
        return cmdRipristina;
    case opCompact:
        return cmdCompatta;
    default:
        return cmdInizio;
    }
}

// Looks at the button's present state, so fnSetControls has to run before it.
void frmMain::focusOn(QPushButton* button)
{
    // A button turned off hands its focus on to the next one, which may be Fine: Enter must never reach
    // Fine by itself, so the focus goes to the button the clerk goes on with, or to none while it is off.
    if (button->isEnabled())
        button->setFocus();
    else if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void frmMain::imgMDBFile_Click()
{
    // An empty path from a cancelled dialog fails the suffix test below too, so the box keeps its
    // earlier text.
    const QString path = fnFileDialog(kArchiveFilter, true);
    // The archive's extension exactly as the program names it.
    if (!path.endsWith(QLatin1String(".db"), Qt::CaseSensitive)) return;
    txtMDBFile->setText(path);
    fnSetControls();
    focusOn(cmdInizio);
}

void frmMain::imgZIPFile_Click()
{
    // A backup writes the zip and so gets the save dialog; a restore reads it and gets the open
    // dialog.
    const bool backingUp = Operation == opBackup;
    QString path = fnFileDialog(kZipFilter, !backingUp);
    if (path.isEmpty()) return;
    // For a backup "copia" becomes "copia.zip". A restore needs the file as it is, so a name
    // without the suffix is dropped and the box stays unchanged. The completed name is tested for
    // existence when the run starts.
    if (!path.endsWith(QLatin1String(".zip"), Qt::CaseSensitive)) {
        if (!backingUp) return;
        path += QStringLiteral(".zip");
    }
    txtZIPFile->setText(path);
    fnSetControls();
    focusOn(cmdInizio);
}

// The result goes into the box untested; an empty one turns Inizio off, since a restore needs a
// folder.
void frmMain::imgPath_Click()
{
    // One line: a window title shows a line break as a glyph.
    txtPath->setText(fnBrowseFolder(this, QStringLiteral("Seleziona la cartella"), false));
    fnSetControls();
    focusOn(cmdInizio);
}

// Asks file by file and stops at the first answer other than yes. An empty list counts as agreed,
// without a question.
bool frmMain::confirmTargets(const QStringList& existing)
{
    for (const QString& file : existing)
        if (prompt().message(MsgIcon::Question, MsgButtons::YesNo, kTitle,
                             QStringLiteral("Il file %1 esiste già. Sostituirlo?").arg(file), this) != vbYes)
            return false;
    return true;
}

void frmMain::cmdInizio_Click()
{
    // This is a public slot and can be called without a click, so the button's state is tested
    // here too.
    if (!cmdInizio->isEnabled() || running()) return;
    // Plain copies for the worker, which must not read widgets. The operation is copied too,
    // because Operation becomes opRunning before the worker looks at it.
    const int operation = Operation;
    const QString archive = txtMDBFile->text();
    const QString zip = txtZIPFile->text();
    const QString folder = txtPath->text();
    QPointer<ctrProgress> bar = pbrMain;
    const ArchiveMaintenance::Progress progress = [bar](int percent) {
        // Progress may be reported from the worker thread. The queued call moves setValue to the
        // bar's own thread, and the QPointer is tested again there in case the bar has gone by
        // then.
        QMetaObject::invokeMethod(
            bar.data(),
            [bar, percent] {
                if (bar) bar->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    // A restore checks the zip and takes the archives' locks before it asks anything: a refusal or an
    // archive in use is said at once, and nobody opens the archive between the answer and the run.
    std::shared_ptr<ArchiveRestore> restore;
    // Files the run would replace: the restore's own list, or the backup's zip if it exists. It
    // stays empty for a compaction, which therefore starts without a question.
    QStringList existing;
    if (operation == opRestore) {
        restore = std::make_shared<ArchiveRestore>(zip, folder, progress);
        MaintenanceError error;
        if (!restore->prepare(&error)) {
            // finishRun puts Operation back to m_chosen after a failure, so it must be set even
            // though no run started.
            m_chosen = operation;
            finishRun(false, error);
            return;
        }
        existing = restore->replacedFiles();
    } else if (operation == opBackup && QFileInfo::exists(zip)) {
        existing << zip;
    }
    // After a no the step and its paths stay as they were. The restore object has no other owner
    // yet, so its locks are released on return.
    if (!confirmTargets(existing)) return;
    m_chosen = operation;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Operation = opRunning;
    fnSetControls();
    pbrMain->setValue(0);

    // Captures by value, since this slot returns while the work goes on; mutable lets the lambda
    // reset its own copy of restore. The slot's copy is gone before the event loop can deliver the
    // finished signal.
    m_watcher.setFuture(QtConcurrent::run([=]() mutable -> QPair<bool, MaintenanceError> {
        MaintenanceError e;
        bool ok = false;
        if (operation == opBackup)
            ok = ArchiveMaintenance::backup(archive, zip, progress, &e);
        else if (operation == opRestore)
            ok = restore->run(&e);
        else
            ok = ArchiveMaintenance::compact(archive, progress, &e);
        restore.reset(); // its locks go with it, before the window says how the run ended
        return {ok, e};
    }));
}

// Reached from the watcher after a run and directly from cmdInizio_Click when a restore is
// refused. After a run, Operation is still opRunning while the messages are up, so the window
// cannot be closed or a new run started behind them.
void frmMain::finishRun(bool ok, const MaintenanceError& error)
{
    // A refused restore arrives here before the wait cursor was set, hence the test.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // The specific message, if there is one, comes before the general one. An error that is not
    // inUse and has no description shows the general one alone.
    if (!ok) {
        if (error.inUse)
            prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Impossibile Preseguire!"),
                             QStringLiteral("Attenzione! Prima di effettuare l'operazione sarà necessario "
                                            "chiudere le applicazioni che accedono al database!"),
                             this);
        else if (!error.description.isEmpty())
            prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("[ %1 ]").arg(error.number),
                             error.description, this);
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Errore!"),
                         QStringLiteral("L'operazione non è stata effettuata con successo!"), this);
        // Back to the same step with its paths, so the run can be repeated or cancelled.
        Operation = m_chosen;
    } else {
        prompt().message(MsgIcon::Information, MsgButtons::Ok, kTitle,
                         QStringLiteral("Operazione effettuata con successo!"), this);
        Operation = opNone;
    }
    // Only the latest run counts for exitCode: a success after a failure brings it back to 0.
    m_lastRunFailed = !ok;
    pbrMain->setValue(0);
    fnSetControls();
    // After a success the step that ran, on again; after a failure Inizio, to run it again.
    focusOn(ok ? stepButton(m_chosen) : cmdInizio);
    // Emitted last, when Operation, the controls and the exit code already show the outcome.
    emit runFinished(ok);
}

// Fine is off during a run, but closing by the window frame still arrives here.
void frmMain::closeEvent(QCloseEvent* event)
{
    // A run in progress finishes first: the archive is never left half replaced.
    if (running())
        event->ignore();
    else
        event->accept();
}
