/*
 * Builds the window, asks for confirmation and runs the upgrade on a worker thread, so that the
 * window keeps painting meanwhile. cmdAvvia_Click creates the procedure and hands its run to
 * QtConcurrent; status and percentage come back as queued calls, and the future watcher brings the
 * result to finishRun. m_procedure is the shared state: it exists from the start of a run until
 * finishRun drops it, and running() is read from it. Closing during a run is therefore done in two
 * steps, a stop request first and the real close from finishRun.
 */
#include "frmMain.h"

#include "Clock.h"
#include "Icons.h"
#include "Platform.h"
#include "PlatformKeys.h"
#include "PromptService.h"
#include "ctrProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

const QString kTitle = QStringLiteral("Schemora");

// The banner: the program's picture and the tool's name on a band of the fill colour.
QLabel* banner(QWidget* parent)
{
    QPixmap picture(520, 64);
    picture.fill(ctrProgress::toColor(ctrProgress::kDefaultFill, parent->palette()));
    {
        // The painter lives in a block of its own so that it has finished with the pixmap before
        // the label takes it.
        QPainter painter(&picture);
        painter.drawPixmap(12, 8, t4Pixmap(IconRole::Program, QSize(48, 48)));
        QFont font = parent->font();
        font.setPointSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(76, 0, 440, 64), Qt::AlignVCenter | Qt::AlignLeft, kTitle);
    }
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Picture1"));
    label->setPixmap(picture);
    return label;
}

} // namespace

// Raises each letter that follows a non-letter, so the Italian names, which the locale gives in
// lower case, get their capitals: "martedì, 05 marzo 2024" becomes "Martedì, 05 Marzo 2024".
QString frmMain::dateText(const QDate& date)
{
    QString text =
        QLocale(QLocale::Italian, QLocale::Italy).toString(date, QStringLiteral("dddd, dd MMMM yyyy"));
    bool start = true;
    for (QChar& c : text) {
        if (start && c.isLetter()) c = c.toUpper();
        start = !c.isLetter();
    }
    return text;
}

frmMain::frmMain(const UpgradeSettings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle + QStringLiteral(" - ") + settings.appName);
    fnSetFormIcons(this);

    Picture1 = banner(this);
    Label1 = new QLabel(QStringLiteral("Utilità di Aggiornamento"), this);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    Label1->setFont(title);
    lblData = new QLabel(dateText(Clock::today()), this);
    lblData->setObjectName(QStringLiteral("lblData"));
    Label2 = new QLabel(QStringLiteral("File Origine"), this);
    Label3 = new QLabel(QStringLiteral("File Destinazione"), this);
    txtDbFrom = new QLineEdit(settings.archive, this);
    txtDbTo = new QLineEdit(settings.target, this);
    cmdDbFrom = new QPushButton(QStringLiteral(".."), this);
    cmdDbTo = new QPushButton(QStringLiteral(".."), this);
    // The paths are shown but cannot be edited here. A run takes them from the text of these
    // fields, so it works on what the settings gave.
    for (QWidget* w : {static_cast<QWidget*>(txtDbFrom), static_cast<QWidget*>(txtDbTo),
                       static_cast<QWidget*>(cmdDbFrom), static_cast<QWidget*>(cmdDbTo)})
        w->setEnabled(false);
    // The index carries the meaning, not the position: 1 is the gross sale price, created and laid
    // out first and preselected, 0 the purchase price. cmdAvvia_Click tests index 1.
    optPrezzi[1] = new QRadioButton(
        QStringLiteral("Aggiorna i prezzi partendo dal Prezzo di Vendita I.V.A. Inclusa"), this);
    optPrezzi[0] = new QRadioButton(QStringLiteral("Aggiorna i prezzi partendo dal Prezzo d'Acquisto"), this);
    optPrezzi[1]->setChecked(true);
    pbrMain = new ctrProgress(this);
    pbrMain->setObjectName(QStringLiteral("pbrMain"));
    pbrMain->setOrientation(ctrProgress::Horizontal);
    pbrMain->setFillColor(ctrProgress::kDefaultFill);
    pbrMain->setBackColor(ctrProgress::kButtonFace);
    pbrMain->setShow3D(false);
    pbrMain->setValue(0);
    pbrMain->setFixedHeight(16);
    lblTbl = new QLabel(this);
    lblTbl->setObjectName(QStringLiteral("lblTbl"));
    // The closing line names the kept file with its whole path: it wraps rather than being cut.
    lblTbl->setWordWrap(true);
    cmdAvvia = new QPushButton(QStringLiteral("Avvia"), this);
    cmdAvvia->setDefault(true);
    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    const auto name = [](QObject* o, const char* n) { o->setObjectName(QString::fromLatin1(n)); };
    name(Label1, "Label1");
    name(Label2, "Label2");
    name(Label3, "Label3");
    name(txtDbFrom, "txtDbFrom");
    name(txtDbTo, "txtDbTo");
    name(cmdDbFrom, "cmdDbFrom");
    name(cmdDbTo, "cmdDbTo");
    name(optPrezzi[0], "optPrezzi0");
    name(optPrezzi[1], "optPrezzi1");
    name(cmdAvvia, "cmdAvvia");
    name(cmdChiudi, "cmdChiudi");

    auto* heading = new QHBoxLayout;
    heading->addWidget(Label1);
    heading->addStretch();
    heading->addWidget(lblData);
    auto* files = new QGridLayout;
    files->addWidget(Label2, 0, 0);
    files->addWidget(txtDbFrom, 0, 1);
    files->addWidget(cmdDbFrom, 0, 2);
    files->addWidget(Label3, 1, 0);
    files->addWidget(txtDbTo, 1, 1);
    files->addWidget(cmdDbTo, 1, 2);
    cmdDbFrom->setFixedWidth(32);
    cmdDbTo->setFixedWidth(32);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAvvia);
    buttons->addWidget(cmdChiudi);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Picture1);
    main->addLayout(heading);
    main->addLayout(files);
    main->addWidget(optPrezzi[1]);
    main->addWidget(optPrezzi[0]);
    main->addWidget(pbrMain);
    main->addWidget(lblTbl);
    main->addLayout(buttons);
    setMinimumWidth(540);

    // Enter presses the focused button, as in every window of Tavendo4, and elsewhere the default one
    // (keyPressEvent); Esc is the cancel button.
    fnPlatformKeys(this);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdChiudi,
            &QPushButton::click);
    connect(cmdAvvia, &QPushButton::clicked, this, &frmMain::cmdAvvia_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmMain::cmdChiudi_Click);
    // The watcher lives on the window's thread, so finishRun runs there and may touch widgets and
    // show messages.
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, [this] { finishRun(m_watcher.result()); });
}

// The worker uses the procedure through a plain pointer, so the destructor asks it to stop and
// waits before the members go. Without the wait, m_procedure would be freed under a run still in
// progress.
frmMain::~frmMain()
{
    if (m_procedure) m_procedure->stop();
    m_watcher.waitForFinished();
}

void frmMain::cmdAvvia_Click()
{
    if (running()) return;
    if (prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, kTitle,
                         QStringLiteral("Confermi l'operazione di aggiornamento?"), this) != vbYes)
        return;
    const PriceBase base = optPrezzi[1]->isChecked() ? PriceBase::Gross : PriceBase::Purchase;
    m_procedure = std::make_unique<UpgradeProcedure>(txtDbFrom->text(), txtDbTo->text(), base);
    // The two callbacks are called on the worker thread, where widgets must not be touched. Each
    // one queues its update to the window's thread and looks at the guarded pointer again there,
    // since the call is delivered later.
    QPointer<frmMain> self = this;
    m_procedure->onStatus = [self](const QString& text) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, text] {
                if (self) self->lblTbl->setText(text);
            },
            Qt::QueuedConnection);
    };
    m_procedure->onProgress = [self](int percent) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, percent] {
                if (self) self->pbrMain->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    // The disabled button also keeps Enter from starting a second run (keyPressEvent). finishRun
    // undoes the wait cursor, so each run that gets here must end there.
    cmdAvvia->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpgradeProcedure* procedure = m_procedure.get();
    m_watcher.setFuture(QtConcurrent::run([procedure] { return procedure->run(); }));
}

// Ends a run on the window's thread. The failure and the stopped flag are copied before the reset,
// because both belong to the procedure that the reset destroys.
void frmMain::finishRun(bool ok)
{
    QApplication::restoreOverrideCursor();
    const UpgradeProcedure::Failure failure = m_procedure->failure();
    const bool stopped = m_procedure->stopped();
    m_procedure.reset();
    m_lastRunFailed = !ok;
    if (m_closeAfterRun) {
        // Chiudi during the run: the run stopped where it was, and the program ends without a word.
        emit runFinished(ok);
        // The procedure is already gone, so running() is false and closeEvent accepts this time.
        // With the reset placed after this call, the close would be refused again.
        close();
        return;
    }
    // A run that was stopped ends without a message; an error box appears just for a failure that
    // nobody asked for.
    if (ok)
        prompt().message(MsgIcon::Information, MsgButtons::Ok, kTitle,
                         QStringLiteral("Operazione eseguita con successo!"), this);
    else if (!stopped)
        prompt().message(MsgIcon::Critical, MsgButtons::Ok,
                         QStringLiteral("Errore n. %1").arg(failure.number), failure.description, this);
    pbrMain->setValue(0);
    // After a success the paths name a new archive that has become the archive: nothing is left to run.
    cmdAvvia->setEnabled(!ok);
    emit runFinished(ok);
}

// Goes through close(), so the button, Esc and the window's own close box all meet the same test
// in closeEvent.
void frmMain::cmdChiudi_Click()
{
    close();
}

// The keypad modifier is masked out, so Enter on the numeric keypad counts like Return, while
// Ctrl+Enter goes on to the base class. The key is consumed even when the button is off.
void frmMain::keyPressEvent(QKeyEvent* event)
{
    // An Enter that no control took (a price option has the focus) runs the default button while it is on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (cmdAvvia->isEnabled()) cmdAvvia->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// During a run the close is refused and remembered, and finishRun repeats it. The flag is set
// before the stop and is not cleared, so the window closes even if the run succeeds before it
// notices the request.
void frmMain::closeEvent(QCloseEvent* event)
{
    if (running()) {
        // The run stops at its next row; the window closes once the worker has let go of the files.
        m_closeAfterRun = true;
        m_procedure->stop();
        event->ignore();
        return;
    }
    event->accept();
}
