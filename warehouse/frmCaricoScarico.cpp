/*
 * Finds an article, prices a quantity of it, and either posts it into stock or hands it as a row
 * to the window that opened the dialog. Look-ups go through fnCallFindRecord and picks from the
 * list through pickRow; both end in showArticle, which loads m_figures, from which the warehouse
 * and price boxes are filled. The boxes hold the working state: computePrice writes its results
 * there, and buildRiga and postStock read them back. m_tipoDocumento chooses the path in fnEsegui:
 * 0 posts, anything else makes a document row. fnInit has to run before the dialog is used.
 */
#include "frmCaricoScarico.h"

#include "ArticleLookup.h"
#include "ArticleStock.h"
#include "CodeTableKeys.h"
#include "DataSourceModel.h"
#include "FieldValue.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "ManualPosting.h"
#include "Numbers.h"
#include "PageFocus.h"
#include "Platform.h"
#include "PromptService.h"
#include "RecordFinder.h"
#include "RowDialogHost.h"
#include "RowPricing.h"
#include "Session.h"
#include "WindowManager.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <array>

namespace {

// The quantity of a box as the row and the stock card store it: every figure works with this one.
Decimal quantityOf(const QLineEdit* box)
{
    return fnStoredQuantity(fnNumDec(box->text()));
}

const QString kArticles = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");
const QString kBarCode = QStringLiteral("sBarCode");
const QString kHelp = QStringLiteral("carico_scarico.html");

QString number(Decimal d)
{
    return d.toShortString();
}

// Searches by the key stored with the item, while selectText below searches by the text shown.
void selectValue(QComboBox* cmb, qint64 value)
{
    cmb->setCurrentIndex(fnFindItemIndex(cmb, value));
}

void selectText(QComboBox* cmb, int value)
{
    // A number that is not in the box gives index -1 and so no selection; warehouse() and
    // priceList() then read an empty text and return 1.
    cmb->setCurrentIndex(cmb->findText(QString::number(value)));
}

} // namespace

frmCaricoScarico::frmCaricoScarico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCaricoScarico"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_dcMain.setTable(kArticles, kKey);
    // Creates the controls, so it must come before connectControls, which uses their pointers.
    setupUi(this);
    connectControls();
    m_blink = new QTimer(this);
    m_blink->setInterval(250);
    // startBlink hides the label, so odd ticks show it and even ticks hide it. The tenth tick, 10
    // x 250 ms = 2.5 seconds after the start, ends the blinking and takes back the wait cursor.
    connect(m_blink, &QTimer::timeout, this, [this] {
        lblUpdated->setVisible(!lblUpdated->isVisible());
        if (++m_blinks >= 10) {
            m_blink->stop();
            lblUpdated->hide();
            QApplication::restoreOverrideCursor();
        }
    });
}

frmCaricoScarico::~frmCaricoScarico()
{
    // The override cursor belongs to the whole application and would outlast the dialog. The timer
    // is a child object and still exists at this point.
    if (m_blink->isActive()) QApplication::restoreOverrideCursor();
}

// The combo boxes are connected by activated, which comes only from the user's choice. Code that
// sets an index must therefore call showWarehouse, showOperation or computePrice itself.
void frmCaricoScarico::connectControls()
{
    // The article list shows the dialog's data source.
    m_model = new DataSourceModel(&m_dcMain,
                                  {{kKey, QStringLiteral("Codice"), 70, Qt::AlignCenter},
                                   {QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 380},
                                   {QStringLiteral("sCodInterno"), QStringLiteral("Cod. Interno"), 100}},
                                  this);
    m_model->attach(grdMain);
    // The list lies on the page behind the fields: its rows are counted only while it shows.
    m_model->setCountWhenShown(true);
    connect(cmdEsegui, &QPushButton::clicked, this, &frmCaricoScarico::fnEsegui);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmCaricoScarico::fnCallUnload);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { fnShowHelp(this, kHelp); });
    // The position in the box is the page number: 0 is the page of the fields, 1 the article list.
    connect(cmbScheda, &QComboBox::activated, this, [this](int i) {
        pages->setCurrentIndex(i);
        fnFocusPage(pages->currentWidget());
    });
    connect(grdMain, &QAbstractItemView::activated, this, [this] { pickRow(); });
    connect(cmbMagazzino, &QComboBox::activated, this, [this] { showWarehouse(); });
    connect(cmbOperazione, &QComboBox::activated, this, [this] { showOperation(); });
    // Another price list means another starting price, so this goes through showOperation, which
    // replaces the price in the box, and not just through computePrice.
    connect(cmbListino, &QComboBox::activated, this, [this] { showOperation(); });
    connect(cmbSconto, &QComboBox::activated, this, [this] { computePrice(); });
    // The tax rate does not enter the unit price, so that box is left as it is and only the
    // figures after it are worked out again.
    connect(cmbAliquotaIVA, &QComboBox::activated, this, [this] { computePrice(true); });
    // Typing, not a value set by the dialog, reprices the row.
    connect(txtPrzIVAEsclusaE, &QLineEdit::textEdited, this, [this] { computePrice(); });
    // A quantity being typed is not rewritten: "0,5" begins with "0".
    connect(txtQta, &QLineEdit::textEdited, this, [this] { computePrice(false, false); });
    for (QLineEdit* b : {txtCodice, txtCodInterno, txtBarCode, txtDescrizione})
        b->installEventFilter(this);
    const std::array<std::pair<QToolButton*, QLineEdit*>, 4> lookups{{{imgEXECodice, txtCodice},
                                                                      {imgEXECodInterno, txtCodInterno},
                                                                      {imgEXEBarCode, txtBarCode},
                                                                      {imgEXEDescrizione, txtDescrizione}}};
    for (const auto& [button, target] : lookups) {
        QAction* act = fnPictureButton(button, IconRole::Lookup, QString());
        // The lambda keeps its own copy of the pointer, since the array of pairs is gone by the
        // time the action is triggered.
        QLineEdit* t = target;
        connect(act, &QAction::triggered, this, [this, t] { runLookup(t); });
    }
}

void frmCaricoScarico::fillControls()
{
    for (QComboBox* c : {cmbMagazzino, cmbListino}) {
        c->clear();
        c->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        c->setCurrentIndex(0);
    }
    cmbOperazione->clear();
    // The operation is stored as item data; operation() and setOperazione work with that, not with
    // the caption or the position.
    cmbOperazione->addItem(lng(Lng::CaricoScarico::Carico), int(RowOperation::Carico));
    cmbOperazione->addItem(lng(Lng::CaricoScarico::Scarico), int(RowOperation::Scarico));
    cmbOperazione->setCurrentIndex(1);
    cmbScheda->clear();
    cmbScheda->addItems({lng(Lng::Combo::Anagrafica), lng(Lng::Articoli::TitLista)});
    cmbScheda->setCurrentIndex(0);
    pages->setCurrentIndex(0);
}

// The order matters: fillControls makes the items among which setOperazione searches, and the size
// is fixed last, when captions and lists have settled the space the controls ask for.
void frmCaricoScarico::fnInit()
{
    applyLanguage(this);
    fnFillLookup(cmbAliquotaIVA, CodeTable::AliquoteIVA);
    fnFillLookup(cmbSconto, CodeTable::Sconti);
    fnFillLookup(cmbUnitaDiMisura, CodeTable::UnitaDiMisura);
    fillControls();
    chkAggPrezzi->setChecked(false);
    setOperazione();
    fnSetFormIcons(this);
    m_keyFilter.install(this);
    showArticoli();
    clearArticle();
    setFixedSize(sizeHint());
}

void frmCaricoScarico::setOperazione()
{
    // Type 0 means that no document is behind the dialog. Only then may the user choose the
    // operation and ask for the prices to be updated.
    const bool alone = m_tipoDocumento == 0;
    cmbOperazione->setCurrentIndex(cmbOperazione->findData(int(docType(m_tipoDocumento).rowOperation)));
    // A document row follows its type: a supplier order is bought, every other type sold.
    cmbOperazione->setEnabled(alone);
    chkAggPrezzi->setEnabled(alone);
    if (!alone) chkAggPrezzi->setChecked(false);
}

RowOperation frmCaricoScarico::operation() const
{
    return RowOperation(cmbOperazione->currentData().toInt());
}

int frmCaricoScarico::warehouse() const
{
    // Kept within 1 to 3 because callers subtract 1 and use the result as an index into the
    // figures of the article.
    return qBound(1, cmbMagazzino->currentText().toInt(), 3);
}

int frmCaricoScarico::priceList() const
{
    return qBound(1, cmbListino->currentText().toInt(), 3);
}

// Called without an argument it lists the articles with no search condition, as fnInit does.
void frmCaricoScarico::showArticoli(const ArticleLookup::Result& found)
{
    m_dcMain.setNarrowing(found.rangeField, found.ranges);
    fnSetRecordSource(m_dcMain, ArticleLookup::listStatement(found.condition), ArticleLookup::listOrder(),
                      found.values);
}

// Loads the list with the matches and shows the first one; the others stay in the list to be
// picked. The outcome All only refills the list and leaves the article shown alone. When nothing
// is found the article is cleared, and if a condition had been set the full list is loaded again.
void frmCaricoScarico::fnCallFindRecord(const QString& sField, const QVariant& vVal, bool bLong)
{
    const ArticleLookup::Result found = ArticleLookup::find(Archive::archive(), sField, vVal, bLong);
    showArticoli(found);
    if (found.outcome == ArticleLookup::Outcome::All) return;
    if (found.outcome == ArticleLookup::Outcome::None || !m_dcMain.hasCurrent()) {
        clearArticle();
        if (!found.condition.isEmpty()) showArticoli(); // gone meanwhile
        return;
    }
    m_dcMain.moveFirst();
    showArticle();
}

void frmCaricoScarico::runLookup(QLineEdit* b)
{
    if (b == txtCodice) {
        const QString t = txtCodice->text().trimmed();
        // A code that is not a number is searched as 0, so letters never reach the numeric key
        // search.
        fnCallFindRecord(kKey, fnIsNumeric(t) ? qint64(fnNumVal(t)) : 0, true);
    } else if (b == txtCodInterno) {
        fnCallFindRecord(QStringLiteral("sCodInterno"), txtCodInterno->text(), false);
    } else if (b == txtBarCode) {
        fnCallFindRecord(kBarCode, txtBarCode->text(), false);
    } else if (b == txtDescrizione) {
        fnCallFindRecord(QStringLiteral("sDescrizione"), txtDescrizione->text(), false);
    }
}

void frmCaricoScarico::pickRow()
{
    const QModelIndex i = grdMain->currentIndex();
    if (!i.isValid()) return;
    // The grid row is also the row of the data source. It must become current first, because
    // showArticle reads the current record.
    m_dcMain.moveTo(i.row());
    showArticle();
}

void frmCaricoScarico::clearArticle()
{
    // "0" is the mark for no article, which checkData refuses. The price and quantity boxes are
    // not touched here.
    txtCodice->setText(QStringLiteral("0"));
    txtCodInterno->clear();
    txtBarCode->clear();
    txtDescrizione->clear();
    m_figures = ArticleStock();
    showWarehouse();
}

void frmCaricoScarico::showArticle()
{
    if (!m_dcMain.hasCurrent()) {
        clearArticle();
        return;
    }
    const qint64 key = m_dcMain.currentKey();
    txtCodice->setText(QString::number(key));
    txtCodInterno->setText(m_dcMain.value(QStringLiteral("sCodInterno")).toString());
    txtDescrizione->setText(m_dcMain.value(QStringLiteral("sDescrizione")).toString());
    // Zeroed before the read, so that a failed read does not leave the figures of the previous
    // article in m_figures.
    m_figures = ArticleStock();
    DbError err = DbError::None;
    QString why;
    const std::optional<ArticleStock> stock = ArticleStock::read(Archive::archive(), key, &err, &why);
    if (!stock) {
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("[ %1 ]").arg(int(err)), why,
                         this);
        return;
    }
    // An article without a card (or one deleted meanwhile) shows zeros.
    m_figures = *stock;
    txtBarCode->setText(m_figures.barCode);
    selectValue(cmbAliquotaIVA, m_dcMain.value(QStringLiteral("IDAliquota")).toLongLong());
    selectValue(cmbUnitaDiMisura, m_dcMain.value(QStringLiteral("IDUnitaDiMisura")).toLongLong());
    showWarehouse();
    // Comes after the tax rate has been selected, because it ends in computePrice, which reads
    // that box.
    showOperation();
    if (pages->currentIndex() != 0) {
        cmbScheda->setCurrentIndex(0);
        pages->setCurrentIndex(0);
    }
    // The cursor goes to the quantity with its text selected, so the next key typed replaces the
    // old value.
    txtQta->setFocus();
    txtQta->selectAll();
}

void frmCaricoScarico::showWarehouse()
{
    // The arrays count from 0 but situation() counts from 1: warehouse 2 reads disp[1] and calls
    // situation(2).
    const int n = warehouse() - 1;
    txtQtaDisp->setText(number(m_figures.disp[n]));
    txtQtaImp->setText(number(m_figures.imp[n]));
    txtQtaOrd->setText(number(m_figures.ord[n]));
    const Decimal situation = m_figures.situation(n + 1);
    txtSitMag->setText(number(situation));
    txtSitMag->setStyleSheet(situation < Decimal() ? QStringLiteral("color: red;")
                                                   : QStringLiteral("color: black;"));
}

void frmCaricoScarico::showOperation()
{
    const bool carico = operation() == RowOperation::Carico;
    imgIcona->setPixmap(t4Pixmap(carico ? IconRole::Carico : IconRole::Scarico, QSize(32, 32)));
    // Loading takes the purchase price, unloading the price of the chosen list: list 2 is
    // listPrice[1]. A price typed before is overwritten.
    const Decimal price = carico ? m_figures.purchasePrice : m_figures.listPrice[priceList() - 1];
    txtPrzIVAEsclusaE->setText(number(price));
    lblUpdated->setStyleSheet(carico ? QStringLiteral("font-weight: bold; color: rgb(255, 192, 128);")
                                     : QStringLiteral("font-weight: bold; color: rgb(192, 255, 192);"));
    lblUpdated->setText(QStringLiteral("[ ") + cmbOperazione->currentText().toUpper() + QStringLiteral(" ]"));
    // Needed because setText does not send textEdited, so the new price alone would not reprice
    // the row.
    computePrice();
}

// Works along a chain of boxes: price without tax and discount give the unit price, unit price and
// tax rate the price with tax, and that with the quantity the total. Each step reads the box the
// step before has written, so the figures follow from what is shown. With fromVat the first step
// is skipped and the unit price in its box is kept.
void frmCaricoScarico::computePrice(bool fromVat, bool fillQuantity)
{
    if (!fromVat) {
        const Decimal unit = RowPricing::unitPrice(fnNumDec(txtPrzIVAEsclusaE->text()), discountPercent());
        txtPrzUnitarioE->setText(number(unit));
    }
    const Decimal q = quantityOf(txtQta);
    // Only a zero quantity is replaced; any other text stays as typed. The total below reads the
    // box again so as to take in the replacement.
    if (q.isZero() && fillQuantity) txtQta->setText(number(RowPricing::quantityOrOne(q)));
    const Decimal withVat =
        RowPricing::priceWithVat(fnNumDec(txtPrzUnitarioE->text()), fnNumDec(cmbAliquotaIVA->currentText()));
    txtPrzIVAInclusaE->setText(number(withVat));
    txtTotEuro->setText(number(RowPricing::total(withVat, quantityOf(txtQta))));
}

Decimal frmCaricoScarico::discountPercent() const
{
    // The percentage is read from the text of the item, not from its key; buildRiga stores both.
    return fnNumDec(cmbSconto->currentText());
}

// The article is searched first because that fills the boxes with its own price, rate and unit,
// which the row's values must then replace. Unit price, price with tax and total are not taken
// from the row but worked out again at the end.
void frmCaricoScarico::fnShowRiga()
{
    const DocRow row = m_riga;
    fnCallFindRecord(kKey, row.IDArticolo, true);
    // The row's own values over the article's: a deleted article still shows what the row holds.
    txtCodice->setText(QString::number(row.IDArticolo));
    txtCodInterno->setText(row.sCodInterno);
    txtBarCode->setText(row.sBarCode);
    txtDescrizione->setText(row.sDescrizione);
    selectText(cmbMagazzino, row.iMagazzino);
    selectText(cmbListino, row.iListino);
    // Called by hand, since selecting the warehouse from code does not send activated.
    showWarehouse();
    txtPrzIVAEsclusaE->setText(number(row.curPrzIVAEsclusaE));
    selectValue(cmbAliquotaIVA, row.IDAliquota);
    selectValue(cmbSconto, row.IDSconto);
    selectValue(cmbUnitaDiMisura, row.IDUnitaDiMisura);
    txtQta->setText(number(row.iQuantita));
    computePrice();
}

// Relies on checkData having trimmed the boxes and brought the quantity to its stored form. Fields
// of m_riga not set here keep the values they had, so a changed row goes back with them.
void frmCaricoScarico::buildRiga()
{
    m_riga.IDArticolo = fnIsNumeric(txtCodice->text()) ? qint64(fnNumVal(txtCodice->text())) : 0;
    m_riga.sCodInterno = txtCodInterno->text();
    m_riga.sBarCode = txtBarCode->text();
    m_riga.sDescrizione = txtDescrizione->text();
    m_riga.iMagazzino = warehouse();
    m_riga.iListino = priceList();
    m_riga.curPrzIVAEsclusaE = fnNumDec(txtPrzIVAEsclusaE->text());
    m_riga.IDAliquota = fnGetComboID(cmbAliquotaIVA);
    m_riga.curPrzIVAInclusaE = fnNumDec(txtPrzIVAInclusaE->text());
    m_riga.IDSconto = fnGetComboID(cmbSconto);
    // The percentage the unit price was worked out with, kept with the row.
    m_riga.dSconto = discountPercent();
    m_riga.curPrzUnitarioE = fnNumDec(txtPrzUnitarioE->text());
    m_riga.iQuantita = quantityOf(txtQta);
    m_riga.curTotaleE = fnNumDec(txtTotEuro->text());
    m_riga.IDUnitaDiMisura = fnGetComboID(cmbUnitaDiMisura);
}

bool frmCaricoScarico::checkData()
{
    for (QLineEdit* b : findChildren<QLineEdit*>())
        b->setText(b->text().trimmed());
    const QString key = txtCodice->text();
    if (key.isEmpty() || key == QLatin1String("0")) {
        fnShowOwnError(errCampoOmesso, lng(Lng::CaricoScarico::Codice));
        return false;
    }
    // The stored form is written back before the test for zero, so a quantity that becomes 0 only
    // when stored is refused as well.
    txtQta->setText(number(quantityOf(txtQta)));
    if (txtQta->text() == QLatin1String("0")) {
        fnShowOwnError(errCampoOmesso, lng(Lng::CaricoScarico::Quantita));
        return false;
    }
    return true;
}

// Nothing happens unless checkData agrees. A changed row (m_operation 2) is handed over and the
// dialog closes; a new row or a posting falls through to the end, where the dialog is made ready
// for the next article.
void frmCaricoScarico::fnEsegui()
{
    if (!checkData()) return;
    pbrSave->setValue(0);
    pbrSave->show();
    if (m_tipoDocumento != 0) {
        buildRiga();
        if (m_operation == 2) {
            pbrSave->hide();
            if (m_sourceForm) m_sourceForm->fnEditRiga(m_riga);
            // Must follow fnEditRiga, because it resets the operation and the document type.
            fnCallUnload();
            return;
        }
        if (m_sourceForm) m_sourceForm->fnAddRiga(m_riga);
    } else {
        // Only this path writes to stock from here, so only this path asks for the write
        // permission.
        if (!session().bScrittura) {
            pbrSave->hide();
            fnShowOwnError(errUsrNonAbilitato);
            return;
        }
        if (!postStock()) {
            pbrSave->hide();
            return;
        }
        refreshWindows();
    }
    pbrSave->setValue(100);
    pbrSave->setValue(0);
    pbrSave->hide();
    lblUpdated->setStyleSheet(QStringLiteral("font-weight: bold; color: white;"));
    lblUpdated->setText(QStringLiteral("[ ") + lng(Lng::CaricoScarico::Eseguito).toUpper() +
                        QStringLiteral(" ]"));
    startBlink();
    txtBarCode->setFocus();
    // Ends in showWarehouse and not in showOperation, so the label keeps the text set above while
    // it blinks.
    clearArticle();
}

// Posts what the boxes hold now. On any outcome but Done it shows the message itself and returns
// false, so fnEsegui only has to hide the bar and keeps the input for another try.
bool frmCaricoScarico::postStock()
{
    ManualPostingRequest r;
    r.IDArticolo = qint64(fnNumVal(txtCodice->text()));
    r.iMagazzino = warehouse();
    r.iListino = priceList();
    r.operation = operation();
    r.quantity = quantityOf(txtQta);
    r.updatePrices = chkAggPrezzi->isChecked();
    r.priceExcl = fnNumDec(txtPrzIVAEsclusaE->text());
    r.unitPrice = fnNumDec(txtPrzUnitarioE->text());
    r.priceWithVat = fnNumDec(txtPrzIVAInclusaE->text());
    pbrSave->setValue(50);
    // Cleared so that the text shown for Failed comes from this posting; other refusals are shown
    // without an engine text.
    clearEngineErrorText();
    DbError err = DbError::None;
    const ManualPosting::Outcome outcome = ManualPosting::post(r, &err);
    if (outcome == ManualPosting::Done) return true;
    fnShowMessageDetail(Msg::NonRiuscita, windowTitle(),
                        outcome == ManualPosting::Failed ? engineErrorText() : QString());
    return false;
}

void frmCaricoScarico::refreshWindows()
{
    // The windows that show stock read it again.
    for (const QString& name : {QStringLiteral("frmArticoli"), QStringLiteral("frmOperazioniMagazzino")})
        if (auto* finder = dynamic_cast<RecordFinder*>(fnFindForm(name))) finder->fnCallFindRecord(0);
}

void frmCaricoScarico::startBlink()
{
    // Override cursors pile up and the timer removes just one, so a running blink must not add a
    // second. After two postings one second apart there is still one cursor, and the blinking ends
    // 2.5 seconds after the second.
    if (!m_blink->isActive()) QApplication::setOverrideCursor(Qt::WaitCursor);
    m_blinks = 0;
    lblUpdated->hide();
    m_blink->start();
}

bool frmCaricoScarico::blinking() const
{
    return m_blink->isActive();
}

void frmCaricoScarico::fnCallUnload()
{
    // Back to the stand-alone state, so a later opening does not inherit the document type or the
    // edit mode of this one.
    m_operation = 0;
    m_tipoDocumento = 0;
    clearArticle();
    if (m_blink->isActive()) {
        m_blink->stop();
        lblUpdated->hide();
        QApplication::restoreOverrideCursor();
    }
    // The base class is named on purpose: the dialog's own reject() calls this method, and an
    // unqualified call would never end.
    QDialog::reject();
}

// Esc arrives here in a QDialog; sending it on gives it the same cleanup as the close button.
void frmCaricoScarico::reject()
{
    fnCallUnload();
}

void frmCaricoScarico::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar also has to stop the blinking and give back the cursor.
    fnCallUnload();
    event->accept();
}

bool frmCaricoScarico::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // The bar-code box searches on a plain Enter, for code, Enter, quantity, Esegui at the counter.
        if (enter && (shift || watched == txtBarCode)) {
            // The cast holds because connectControls installs this filter on four line edits and
            // nothing else. With Shift, Enter searches from any of them.
            runLookup(static_cast<QLineEdit*>(watched));
            // The key is used up here; passed on, Enter could reach the dialog and press its
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
