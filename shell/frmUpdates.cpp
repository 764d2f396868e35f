/*
 * Converts the archive on a worker thread while a modal window shows its lines, ticks and
 * progress. onAggiorna starts the worker, which reports through calls queued to the window's
 * thread, so the widgets are touched there alone. finished then frees the worker and accepts the
 * dialog after a success. m_worker ties these together: while it is set, a second start does
 * nothing and a request to close is only noted in m_closeWhenDone.
 */
#include "frmUpdates.h"

#include "Archive.h"
#include "ArchiveConversion.h"
#include "Config.h"
#include "Icons.h"
#include "PromptService.h"
#include "Startup.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>

namespace {
const QString kCaption = QStringLiteral("Procedura di aggiornamento");
}

frmUpdates::frmUpdates(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdates"));
    setWindowTitle(kCaption);
    setWindowIcon(t4Icon(IconRole::Program));
    // Fixed border without a control box: the window closes through its buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    lstMain = new QListWidget(this);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setSelectionMode(QAbstractItemView::SingleSelection);
    lstMain->setStyleSheet(QStringLiteral("QListWidget { background: #e0e0e0; }"));
    barMain = new QProgressBar(this);
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setRange(0, 100);
    barMain->setValue(0);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    cmdAggiorna = new QPushButton(QStringLiteral("Aggiorna"), this);
    cmdAggiorna->setObjectName(QStringLiteral("cmdAggiorna"));
    cmdAggiorna->setDefault(true);
    cmdAggiorna->setAutoDefault(true);
    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    // Without auto-default, Chiudi does not become the default button when it has the focus, so
    // Enter there still means Aggiorna.
    cmdChiudi->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblInfo, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(cmdAggiorna);
    column->addWidget(cmdChiudi);
    column->addStretch();
    buttons->addLayout(column);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstMain, 1);
    layout->addWidget(barMain);
    layout->addLayout(buttons);
    setFixedSize(560, 420);

    connect(cmdAggiorna, &QPushButton::clicked, this, &frmUpdates::onAggiorna);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmUpdates::reject);
}

frmUpdates::~frmUpdates()
{
    // The worker's callbacks hold this window's address, so the thread must end before the members
    // go.
    if (m_worker) m_worker->wait();
}

void frmUpdates::fnInit()
{
    // %1 takes the file name without its folder: dir/a.db is announced as 'a.db.bak'.
    lblInfo->setText(QStringLiteral("Affinchè possiate utilizzare questa versione di Progetto Vendaro 4 sarà "
                                    "necessario convertire gli archivi nel nuovo formato.\n I vecchi archivi "
                                    "verranno rinominati in '%1.bak'")
                         .arg(QFileInfo(config().sDatabase).fileName()));
    fnCenterForm(this);
}

void frmUpdates::fnRunModal()
{
    frmUpdates window;
    window.fnInit();
    prompt().execDialog(&window);
}

void frmUpdates::onAggiorna()
{
    if (m_worker) return;
    if (prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, kCaption,
                         QStringLiteral("Confermi l'operazione dei aggiornamento?"), this) != vbYes)
        return;
    lstMain->clear();
    barMain->setValue(0);
    cmdAggiorna->setEnabled(false);
    const QString archive = config().sDatabase;
    // The conversion closes its own connections; this thread's must be closed before the swap.
    Archive::close(archive);
    // Written by the worker and read by the finished handler after this method has returned, hence
    // shared; it stays false unless run() reports success.
    auto ok = std::make_shared<std::atomic_bool>(false);
    m_worker = QThread::create([this, archive, ok] {
        ArchiveConversion conversion(archive);
        // The callbacks run on the worker thread. Queued delivery keeps their order, so a tick
        // arrives after the line it belongs to, and all of them arrive before finished is called.
        conversion.onLine = [this](const QString& text, bool ticked, bool select) {
            QMetaObject::invokeMethod(
                this, [this, text, ticked, select] { addLine(text, ticked, select); }, Qt::QueuedConnection);
        };
        conversion.onTick = [this] {
            QMetaObject::invokeMethod(
                this, [this] { tickLast(); }, Qt::QueuedConnection);
        };
        conversion.onProgress = [this](int percent) {
            QMetaObject::invokeMethod(
                this, [this, percent] { barMain->setValue(percent); }, Qt::QueuedConnection);
        };
        *ok = conversion.run();
        Archive::closeAll();
    });
    // Connected before start(), or a conversion that ends at once could finish unheard. The window
    // as context makes finished run on its thread.
    connect(m_worker, &QThread::finished, this, [this, ok] { finished(*ok); });
    m_worker->start();
}

void frmUpdates::addLine(const QString& text, bool ticked, bool select)
{
    auto* item = new QListWidgetItem(text, lstMain);
    // A tick that the program sets and the user cannot change.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (select) lstMain->setCurrentItem(item);
    lstMain->scrollToItem(item);
}

// Marks the line added last, so a tick has to be reported before the next line is added; an empty
// list is left alone.
void frmUpdates::tickLast()
{
    if (lstMain->count() > 0) lstMain->item(lstMain->count() - 1)->setCheckState(Qt::Checked);
}

void frmUpdates::finished(bool ok)
{
    // The signal is sent just before the thread ends, and deleting a QThread that still runs is
    // fatal, hence the wait.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    cmdChiudi->setEnabled(true);
    // Success accepts the dialog even if a close was asked for meanwhile; m_closeWhenDone counts
    // only after a failure.
    if (ok) {
        bArchivioOK = -1;
        prompt().message(MsgIcon::Information, MsgButtons::Ok, kCaption,
                         QStringLiteral("Procedura di aggiornamento eseguita con successo!"), this);
        accept();
        return;
    }
    // Only Chiudi is left after a failure.
    if (m_closeWhenDone) QDialog::reject();
}

void frmUpdates::reject()
{
    if (m_worker) {
        // finished acts on this note later and enables Chiudi again.
        m_closeWhenDone = true;
        cmdChiudi->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void frmUpdates::closeEvent(QCloseEvent* event)
{
    if (m_worker) {
        m_closeWhenDone = true;
        // Keeps the window open while the worker still posts to it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
