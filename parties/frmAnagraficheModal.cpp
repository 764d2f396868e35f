/*
 * Runs one party card as a modal dialog over its own backend on tblAnagrafiche. The controller
 * drives the record operations and calls back into the dialog through the RecordFormHooks
 * overrides, which mostly pass the work to the card. A successful save refreshes the host's data
 * source and list, then reports the stored key. The ways out share m_closing, which tells
 * closeEvent that the pending party is already settled. The host's pointers must be set before
 * fnInit.
 */
#include "frmAnagraficheModal.h"

#include "Archive.h"
#include "DataSource.h"
#include "DataSourceBackend.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "PartyCard.h"
#include "PartyDialogHost.h"
#include "Platform.h"
#include "PromptService.h"
#include "frmCerca.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("tblAnagrafiche");
const QString kKey = QStringLiteral("IDAnagrafica");

} // namespace

// m_controller is built from *m_backend, so m_backend must stay declared before it in the class:
// members are initialised in the order of their declaration, and destroyed in the reverse order.
frmAnagraficheModal::frmAnagraficheModal(QWidget* parent)
    : QDialog(parent), m_backend(std::make_unique<DataSourceBackend>(kTable, kKey, QString())),
      m_controller(*m_backend, *this)
{
    setObjectName(QStringLiteral("frmAnagraficheModal"));
    setModal(true);
    // A fixed dialog: no minimise or maximise box, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_backend->setWindow(this);

    auto* top = new QVBoxLayout(this);
    auto* band = new QWidget(this);
    band->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    auto* bandLayout = new QHBoxLayout(band);
    lblFrmTitle = new QLabel(band);
    lblFrmTitle->setObjectName(QStringLiteral("lblFrmTitle"));
    lblFrmTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    imgStatus = new QLabel(band);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    imgStatus->setMinimumWidth(40);
    bandLayout->addWidget(lblFrmTitle);
    bandLayout->addWidget(imgStatus);
    bandLayout->addStretch(1);
    top->addWidget(band);

    // The whole-name town look-up, as every window but the register's.
    card = new PartyCard(this, false);
    // Disabled until showButtons passes on the first state of EXECodice.
    actCodice = fnPictureButton(card->imgEXECodice, IconRole::Lookup, QString());
    actCodice->setEnabled(false);
    connect(actCodice, &QAction::triggered, this, [this] { m_controller.press(RecordButton::EXECodice); });
    top->addWidget(card->head);
    top->addWidget(card->body);

    auto* buttons = new QHBoxLayout;
    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    // In a QDialog push buttons are auto-default, so Enter in a text box could press one of them.
    // With this off, Enter while typing neither saves nor cancels.
    for (QPushButton* b : {cmdSalva, cmdAnnulla, cmdAiuto})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(cmdSalva);
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdAiuto);
    top->addLayout(buttons);
    connect(cmdSalva, &QPushButton::clicked, this, &frmAnagraficheModal::fnSave);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmAnagraficheModal::fnCancel);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { openHelp(); });

    // The boxes are filled from the row just while browsing; during a new party or an edit that
    // would overwrite what the user has typed. The controller is told of the move in either case.
    m_backend->setRepositionHandler([this] {
        if (m_controller.operation() == opBrowse) showFields();
        m_controller.reposition();
    });
}

frmAnagraficheModal::~frmAnagraficheModal()
{
    // The handler captures this dialog. It is taken out before the members are destroyed, so that
    // the backend cannot call into a dialog that is half gone.
    m_backend->setRepositionHandler({});
}

void frmAnagraficheModal::fnInit()
{
    const QString title = lng(Lng::Anagrafiche::Titolo);
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    actCodice->setToolTip(lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") +
                          lng(Lng::Anagrafiche::Codice) + QLatin1Char(']'));
    card->applyLanguage();
    fnSetFormIcons(this);
    m_keyFilter.install(this);
    // The lists get their entries before the controller starts, so that a party shown by it finds
    // its values there.
    card->fillLists();
    m_controller.init();                            // every party, no filter, no order
    if (m_extOperation == 1) m_controller.actNew(); // refused (no write right): the first party, locked
    // Comes last: captions, icons and list entries can all change the size hint that is frozen
    // here.
    setFixedSize(sizeHint());
}

void frmAnagraficheModal::fnSave()
{
    if (Operation() == opBrowse) {
        // Nothing pending: nothing to store, and nothing to hand back.
        m_closing = true;
        // Called by its class name because the dialog's own reject() leads to fnCancel, which
        // would ask the question.
        QDialog::reject();
        return;
    }
    const std::optional<int> result = m_controller.actSave();
    if (!result || *result == roInterrupted) return; // the dialog stays with the pending party
    // The key the party was stored under: the one drawn before the save may have been taken meanwhile
    // by another user, and the save then took the next free one.
    refreshHost(m_backend->source().storedKey());
    m_closing = true;
    accept();
}

// Works in a fixed order: the data source and the list are read again first, so that both can hold
// the new party when the host is asked to find it. Each part is skipped if the caller did not set
// it. The data source and the list are QPointers and turn null when deleted; the host is a plain
// pointer and must outlive the dialog.
void frmAnagraficheModal::refreshHost(qint64 key)
{
    const QString all = QStringLiteral("SELECT * FROM ") + kTable;
    if (m_hostData) fnSetRecordSource(*m_hostData, all, kKey);
    if (m_hostList) {
        fnFillCombo(m_hostList, Archive::archive(), all + QStringLiteral(" ORDER BY ") + kKey, kKey,
                    QStringLiteral("sCognomeRS&sNome"), {.addEmpty = true});
        m_hostList->setCurrentIndex(-1); // nothing preselected
    }
    if (m_host) m_host->fnFindAnagrafica(kKey, key);
}

// Without a pending row the answer is true and no question is asked. No returns false and leaves
// the row as it is; otherwise the update is cancelled, the operation goes back to browsing and the
// result is true. The closing itself is left to the caller.
bool frmAnagraficheModal::settlePending()
{
    if (!m_backend->hasPendingRow()) return true;
    if (fnShowMessage(Msg::Annulla, caption()) == vbNo) return false;
    m_controller.fnCancelUpdate();
    m_controller.setOperation(opBrowse);
    return true;
}

void frmAnagraficheModal::fnCancel()
{
    // The question comes also when nothing is pending, as the button always asks it.
    if (fnShowMessage(Msg::Annulla, caption()) == vbNo) return;
    // The question is asked with or without a pending row, so the row has to be tested before it
    // is cancelled.
    if (m_backend->hasPendingRow()) m_backend->cancelPending();
    m_controller.setOperation(opBrowse);
    showStatus(opBrowse);
    m_closing = true;
    QDialog::reject();
}

void frmAnagraficheModal::reject()
{
    fnCancel(); // Esc
}

void frmAnagraficheModal::closeEvent(QCloseEvent* event)
{
    // The close box: a pending party asks first, and No keeps the dialog.
    if (!m_closing && !settlePending()) {
        // An ignored close event leaves the dialog open, with the party still being entered.
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void frmAnagraficheModal::fnCallUnload()
{
    // Goes through closeEvent, so a pending party still brings up the question and the dialog may
    // stay open.
    close();
}

void frmAnagraficheModal::fnCallFindRecord(qint64 lID)
{
    m_controller.fnCallFindRecord(lID);
}

void frmAnagraficheModal::fnCancelUpdate()
{
    m_controller.fnCancelUpdate();
}

bool frmAnagraficheModal::checkData()
{
    return card->check();
}

bool frmAnagraficheModal::recordShown() const
{
    // An empty surname box counts as no record, which also holds for a new party until a name is
    // typed.
    return !card->txtCognomeRS->text().isEmpty();
}

void frmAnagraficheModal::showButtons(const ButtonStates& states)
{
    // The key look-up is the one button taken from the states. Salva and Annulla are not touched
    // here, so fnSave has to cope with a press while browsing.
    actCodice->setEnabled(states[RecordButton::EXECodice]);
    card->enableButtons(Operation() == opNew || Operation() == opEdit, recordShown());
}

void frmAnagraficheModal::lockControls(bool editing)
{
    card->lock(editing);
}

void frmAnagraficheModal::showStatus(int operation)
{
    if (operation == opNew)
        imgStatus->setPixmap(t4Pixmap(IconRole::StatusNew, QSize(32, 32)));
    else if (operation == opEdit)
        imgStatus->setPixmap(t4Pixmap(IconRole::StatusEdit, QSize(32, 32)));
    else
        imgStatus->clear();
}

void frmAnagraficheModal::showFields()
{
    card->show(*m_backend);
}

void frmAnagraficheModal::writeFields()
{
    card->write(*m_backend, m_backend->isAddingNew());
}

void frmAnagraficheModal::openHelp()
{
    fnShowHelp(this, QStringLiteral("anagrafiche.html"));
}

void frmAnagraficheModal::openFinder()
{
    // The finder looks for a party by its key, so the main field and the search field are the same
    // column and the value type is vtLong. Source form, fields and table are set before its
    // fnInit. It lives on the stack and is gone when this method returns.
    frmCerca dlg(this);
    dlg.setSourceForm(this);
    dlg.setMainField(kKey);
    dlg.setSearchField(kKey);
    dlg.setSearchTable(kTable);
    dlg.setValType(vtLong);
    dlg.fnInit();
    prompt().execDialog(&dlg);
}
