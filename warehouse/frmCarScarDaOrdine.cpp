/*
 * Lets the user pick an open order, shows its number, date and party, and posts it into stock.
 * fnInit fills the boxes and keeps the orders in m_orders, whose positions match those of the
 * order box; orderChosen and fnSalva both find the order by that position. The party shown decides
 * whether Salva can be pressed. fnSalva passes through the write permission, the question and the
 * posting in that order, and closes the dialog only after a success.
 */
#include "frmCarScarDaOrdine.h"

#include "BoxOptions.h"
#include "DialogFrame.h"
#include "DocNumbering.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Platform.h"
#include "PromptService.h"
#include "RecordFinder.h"
#include "Session.h"
#include "WindowManager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kHelp = QStringLiteral("car_scar_da_ordine.html");
}

// Only builds and connects the controls; the archive is first read in fnInit, so the boxes are
// empty until that has run.
frmCarScarDaOrdine::frmCarScarDaOrdine(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCarScarDaOrdine"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    namespace K = Lng::CaricoScaricoDaOrdine;
    setWindowTitle(lng(K::Titolo));
    DialogFrame frame(this);
    QVBoxLayout* top = frame.body;
    imgIcona = frame.imgIcona;
    imgIcona->setPixmap(t4Pixmap(IconRole::DocFiscali, QSize(32, 32)));
    frame.lblFrmTitle->setText(lng(K::Titolo));

    auto* grid = new QGridLayout;
    cmbDocumento = makeBox<QComboBox>(this, {.name = QStringLiteral("cmbDocumento"), .minWidth = 320});
    // The chosen order's number, date and party: shown, never changed here.
    txtNumero = makeBox<QLineEdit>(this, {.name = QStringLiteral("txtNumero"),
                                          .tag = QStringLiteral("Integer"),
                                          .maxLength = DocNumbering::kNumberDigits,
                                          .maxWidth = 110,
                                          .align = Qt::AlignCenter,
                                          .readOnly = true});
    txtData = makeBox<QLineEdit>(this, {.name = QStringLiteral("txtData"),
                                        .tag = QStringLiteral("Date"),
                                        .maxLength = 10,
                                        .maxWidth = 110,
                                        .align = Qt::AlignCenter,
                                        .readOnly = true});
    cmbIntestatario = makeBox<QComboBox>(this, {.name = QStringLiteral("cmbIntestatario"), .readOnly = true});
    // Never shown and not in the grid: it just follows the type of the chosen order, set in
    // orderChosen.
    cmbTipoDoc = makeBox<QComboBox>(this, {.name = QStringLiteral("cmbTipoDoc")});
    cmbTipoDoc->hide();
    grid->addWidget(new QLabel(lng(K::Documento), this), 0, 0);
    grid->addWidget(cmbDocumento, 0, 1, 1, 3);
    grid->addWidget(new QLabel(lng(K::Numero), this), 1, 0);
    grid->addWidget(txtNumero, 1, 1);
    grid->addWidget(new QLabel(lng(K::Data), this), 1, 2);
    grid->addWidget(txtData, 1, 3);
    grid->addWidget(new QLabel(lng(K::Intestatario), this), 2, 0);
    grid->addWidget(cmbIntestatario, 2, 1, 1, 3);
    top->addLayout(grid);

    pbrSave = new QProgressBar(this);
    pbrSave->setObjectName(QStringLiteral("pbrSave"));
    pbrSave->hide();
    top->addWidget(pbrSave);

    cmdAiuto = frame.addButton("cmdAiuto", QStringLiteral("?"));
    cmdAiuto->setMaximumWidth(32);
    frame.buttons->addStretch(1);
    cmdSalva = frame.addButton("cmdSalva", lng(Lng::Pulsanti::Salva));
    cmdSalva->setDefault(true);
    cmdSalva->setEnabled(false);
    cmdAnnulla = frame.addButton("cmdAnnulla", lng(Lng::Pulsanti::Annulla));

    // This signal also comes when the program changes the index, which is why fnInit blocks it
    // while it fills the box.
    connect(cmbDocumento, &QComboBox::currentIndexChanged, this, [this] { orderChosen(); });
    // Salva goes with the party shown: an order without one, or whose party is gone, cannot be posted.
    connect(cmbIntestatario, &QComboBox::currentIndexChanged, this,
            [this] { cmdSalva->setEnabled(!cmbIntestatario->currentText().isEmpty()); });
    connect(cmdSalva, &QPushButton::clicked, this, [this] { fnSalva(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { fnCallUnload(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { fnShowHelp(this, kHelp); });
}

frmCarScarDaOrdine::~frmCarScarDaOrdine() = default;

void frmCarScarDaOrdine::fnInit()
{
    fnSetFormIcons(this);
    m_keyFilter.install(this);
    const QSqlDatabase db = Archive::archive();
    // The party and type boxes are filled before orderChosen runs, because it searches them for
    // the keys of the order.
    fnFillCombo(cmbIntestatario, db, QStringLiteral("SELECT * FROM tblAnagrafiche"),
                QStringLiteral("IDAnagrafica"), QStringLiteral("sCognomeRS&sNome"), {.addEmpty = true});
    fnFillCombo(cmbTipoDoc, db, QStringLiteral("SELECT * FROM tblTipoDocFiscali"),
                QStringLiteral("IDTipoDocFiscale"), QStringLiteral("sDescrizione"), {.addEmpty = true});
    m_orders = fnOpenOrders(db).value_or(QList<OpenOrder>{});
    // Adding the first item to an empty box already changes its index. With the signals blocked,
    // orderChosen runs just once, by the call below, when the list is complete.
    const QSignalBlocker block(cmbDocumento);
    cmbDocumento->clear();
    // Items go in exactly as m_orders is sorted: item 3 of the box is m_orders.at(3). Sorting or
    // filtering the box alone would make fnSalva post a different order from the one shown.
    for (const OpenOrder& o : std::as_const(m_orders))
        cmbDocumento->addItem(o.text, o.id);
    cmbDocumento->setCurrentIndex(m_orders.isEmpty() ? -1 : 0);
    orderChosen();
}

void frmCarScarDaOrdine::orderChosen()
{
    const int at = cmbDocumento->currentIndex();
    // The pointer is null when nothing is chosen (index -1); the boxes then fall back to item 0
    // and empty texts.
    const OpenOrder* o = at >= 0 && at < m_orders.size() ? &m_orders.at(at) : nullptr;
    cmbTipoDoc->setCurrentIndex(o ? fnFindItemIndex(cmbTipoDoc, o->type) : 0);
    const int party = o ? fnFindItemIndex(cmbIntestatario, o->party) : 0;
    cmbIntestatario->setCurrentIndex(party);
    txtNumero->setText(o ? QString::number(o->number) : QString());
    txtData->setText(o ? o->date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // Set here as well as by the signal of the party box, since that signal stays silent when the
    // index does not change, as with two orders in a row from the same party.
    cmdSalva->setEnabled(!cmbIntestatario->currentText().isEmpty());
}

void frmCarScarDaOrdine::fnSalva()
{
    for (QLineEdit* box : {txtNumero, txtData})
        box->setText(box->text().trimmed());
    if (!session().bScrittura) {
        fnShowOwnError(errUsrNonAbilitato);
        return;
    }
    if (fnShowMessage(Msg::Confermi, caption()) != vbYes) return;
    const int at = cmbDocumento->currentIndex();
    if (at < 0 || at >= m_orders.size()) return;
    // A copy, so the order in hand does not depend on m_orders while the posting runs.
    const OpenOrder order = m_orders.at(at);
    // A provisional range until the first progress call brings the real total.
    pbrSave->setRange(0, 1);
    pbrSave->setValue(0);
    pbrSave->show();
    // Emptied first, so that the detail shown after a failure belongs to this posting and not to
    // an earlier one.
    clearEngineErrorText();
    const OrderPostingResult result =
        fnPostOrder(Archive::archive(), order.id, cmbDocumento->currentText(), [this](int done, int total) {
            // The maximum is kept at 1 or more, because a range of 0 to 0 turns a Qt progress bar
            // into a busy indicator.
            pbrSave->setRange(0, std::max(1, total));
            pbrSave->setValue(done);
        });
    pbrSave->hide();
    // No engine error lies behind this result, so the message goes without detail. Here and after
    // a failure the dialog stays open.
    if (result == OrderPostingResult::AlreadyPosted) {
        fnShowMessage(Msg::NonRiuscita, caption());
        return;
    }
    if (result == OrderPostingResult::Failed) {
        fnShowMessageDetail(Msg::NonRiuscita, caption(), engineErrorText());
        return;
    }
    fnShowMessage(Msg::Riuscita, caption());
    // The article shown, if any, has other quantities now.
    if (auto* articles = dynamic_cast<RecordFinder*>(fnFindForm(QStringLiteral("frmArticoli"))))
        articles->fnCallFindRecord(0);
    fnCallUnload();
}

void frmCarScarDaOrdine::fnCallUnload()
{
    // The dialog closes with the result Rejected after a successful posting too, so a caller
    // cannot tell the two cases apart by the result code.
    QDialog::reject();
}
