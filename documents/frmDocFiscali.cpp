#include "frmDocFiscali.h"

#include "AddressBlock.h"
#include "BoxSize.h"
#include "DocNumbering.h"
#include "DocRowModel.h"
#include "DocumentBackend.h"
#include "DocumentPrint.h"
#include "DocumentTypes.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "PageFocus.h"
#include "Platform.h"
#include "PromptService.h"
#include "SaneScanner.h"
#include "ShowRecord.h"
#include "TotalsRecalculation.h"
#include "WindowManager.h"
#include "frmAnagraficheModal.h"
#include "frmCalendar.h"
#include "frmCaricoScarico.h"
#include "frmSottoscorta.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("tblDocumentiFiscali");
const QString kKey = QStringLiteral("IDDocFiscale");
namespace D = Lng::DocumentiFiscali;

// The attached file: the pictures and documents a shop keeps, in either case.
QString fileFilter()
{
    QStringList patterns{"*.jpg", "*.gif", "*.bmp", "*.txt", "*.doc",
                         "*.wri", "*.tif", "*.rtf", "*.htm", "*.html"};
    for (int i = 0, n = int(patterns.size()); i < n; ++i)
        patterns << patterns.at(i).toUpper();
    return QStringLiteral("File |") + patterns.join(QLatin1Char(';'));
}

// The two questions of a delete, as fixed texts.
const QString kDeleteTitle = QStringLiteral("Attenzione!");
const QString kDeleteFirst =
    QStringLiteral("Attenzione! Si sta tentando di eliminare il documento!") +
    QStringLiteral(" La numerazione  riprenderà dall'ultimo documento salvato.") +
    QStringLiteral(" Se si decide di cancellare una fattura già inserita non sarà più") +
    QStringLiteral(" possibile ricreare la stessa fattura con lo stesso numero. Si") +
    QStringLiteral(" consiglia di procedere a modificare la fattura. Vuoi comunque") +
    QStringLiteral(" eliminarla ?");
const QString kDeleteSecond = QStringLiteral("Sei proprio sicuro di volere eliminare il documento?");

// A number of a box for the totals: Italian form, 2 decimals.
QString moneyText(Decimal d)
{
    return d.toString(2);
}

// The number a combo shows (a VAT rate, a discount), 0 for the empty item.
Decimal comboNumber(const QComboBox* cmb)
{
    return fnNumDec(cmb->currentText());
}

void fillLookup(QComboBox* cmb, const QString& sql, const QString& keyField, const QString& textField,
                bool sorted = true)
{
    fnFillCombo(cmb, Archive::archive(), sql, {}, keyField, textField, 0, {}, {}, {}, true);
    if (sorted) fnSortItems(cmb);
}

} // namespace

frmDocFiscali::frmDocFiscali(QWidget* parent)
    : frmRecordForm(std::make_unique<DocumentBackend>(),
                    {D::Section.toString(), kTable, kKey, QStringLiteral("doc_fiscali.html")}, parent)
{
    setObjectName(QStringLiteral("frmDocFiscali"));
    m_data = static_cast<DocumentBackend*>(&backend());
    m_data->setWindow(this);
    m_rows = new DocRowModel(this);
    m_data->setRows([this] { return m_rows->rows(); });

    m_pages = usePages();
    buildHeader();
    buildIntestazione();
    buildDettaglio();
    buildRiepilogo();

    m_print = std::make_unique<DocumentPrintJob>(this, [this] { return printRows_(); });
}

frmDocFiscali::~frmDocFiscali() = default;

QAction* frmDocFiscali::rowButton(QHBoxLayout* row, const char* name, IconRole role, LngKey word)
{
    auto* b = new QToolButton(picLista);
    row->addWidget(b);
    b->setObjectName(QLatin1String(name));
    QAction* a = fnPictureButton(b, role, lng(word));
    a->setObjectName(QStringLiteral("act") + b->objectName().mid(3));
    a->setEnabled(false);
    return a;
}

void frmDocFiscali::buildHeader()
{
    hideKey(); // the key never shows; its lookup stays on its shortcut
    cmbScheda = new QComboBox(this);
    cmbScheda->setObjectName(QStringLiteral("cmbScheda"));
    titleRow()->addWidget(cmbScheda);
    connect(cmbScheda, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < m_pages->count()) m_pages->setCurrentIndex(i);
    });
    // A page the user chooses takes the focus to its first box.
    connect(cmbScheda, &QComboBox::activated, this, [this] { fnFocusPage(m_pages->currentWidget()); });
    for (int n = 1; n <= 3; ++n) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("actPagina%1").arg(n));
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | (Qt::Key_0 + n)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, [this, n] {
            selectPage(n - 1);
            fnFocusPage(m_pages->currentWidget());
        });
        addAction(a);
    }

    fieldsAbovePages(true);
    // The grey band with the two check boxes.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("picFlags"));
    band->setAutoFillBackground(true);
    QPalette grey = band->palette();
    grey.setColor(QPalette::Window, QColor(0xe0, 0xe0, 0xe0));
    band->setPalette(grey);
    auto* flags = new QHBoxLayout(band);
    chkDefinitivo = fields().addCheck(QStringLiteral("chkDefinitivo"), QStringLiteral("Definitivo"),
                                      QStringLiteral("bDefinitivo"));
    chkMovCassa = fields().addCheck(QStringLiteral("chkMovCassa"), QStringLiteral("Movimenta Cassa"),
                                    QStringLiteral("bMovCassa"));
    flags->addWidget(chkDefinitivo);
    flags->addWidget(chkMovCassa);
    flags->addStretch(1);
    fields().addRow(new QLabel(this), band);
    connect(chkDefinitivo, &QCheckBox::clicked, this, &frmDocFiscali::definitivoClicked);
    connect(chkMovCassa, &QCheckBox::clicked, this, &frmDocFiscali::movCassaClicked);

    cmbTipoDoc = addChoiceField(QStringLiteral("cmbTipoDoc"), QStringLiteral("Tipo Documento"),
                                QStringLiteral("IDTipoDocFiscale"));
    cmbTipoDoc->setMaximumWidth(320);
    connect(cmbTipoDoc, &QComboBox::activated, this, &frmDocFiscali::typeChosen);
    txtNumero = addLineField(QStringLiteral("txtNumero"), QStringLiteral("Numero"), QStringLiteral("lNumero"),
                             QStringLiteral("Integer"), FieldKind::Number, 6);
    auto* numero = new QToolButton(this);
    numero->setObjectName(QStringLiteral("imgEXENumero"));
    imgEXENumero = fnPictureButton(numero, IconRole::Lookup, QString());
    connect(imgEXENumero, &QAction::triggered, this,
            [this] { openByName(QStringLiteral("frmCercaDocumenti")); });
    besideBox(txtNumero, numero);
    txtData = addLineField(QStringLiteral("txtData"), QStringLiteral("Data"), QStringLiteral("dtData"),
                           QStringLiteral("Date"), FieldKind::Date, 10);
    imgEXEData = fields().addRunButton(txtData, QStringLiteral("Data"), QStringLiteral("imgEXEData"),
                                       Lng::Pulsanti::Seleziona);
    connect(imgEXEData, &QAction::triggered, this, [this] { pickDate(txtData); });

    txtFile = addLineField(QStringLiteral("txtFile"), QStringLiteral("File"), QStringLiteral("sFile"),
                           QStringLiteral("Dir"));
    auto* fileButtons = new QWidget(this);
    auto* fb = new QHBoxLayout(fileButtons);
    fb->setContentsMargins(0, 0, 0, 0);
    auto* file = new QToolButton(fileButtons);
    file->setObjectName(QStringLiteral("imgEXEFile"));
    imgEXEFile = fnPictureButton(file, IconRole::Lookup, QString());
    auto* scan = new QToolButton(fileButtons);
    scan->setObjectName(QStringLiteral("imgEXEScan"));
    imgEXEScan = fnPictureButton(scan, IconRole::Scan, QString());
    fb->addWidget(file);
    fb->addWidget(scan);
    besideBox(txtFile, fileButtons);
    connect(imgEXEFile, &QAction::triggered, this, &frmDocFiscali::pickFile);
    connect(imgEXEScan, &QAction::triggered, this, &frmDocFiscali::scanFile);
    fieldsAbovePages(false);
}

void frmDocFiscali::buildIntestazione()
{
    picAnagrafica->setObjectName(QStringLiteral("picIntestazione"));
    // Two blocks side by side, each with rows of its own, so that the page fits a low screen: the party
    // with its address, payment, destination and notes on the left, the transport on the right.
    const auto block = [this](int column) {
        auto* w = new QWidget(this);
        auto* grid = new QGridLayout(w);
        grid->setContentsMargins(0, 0, 0, 0);
        fieldsInCardColumn(column);
        fields().addRow(nullptr, w);
        fields().useGrid(grid);
        return grid;
    };
    QGridLayout* const left = block(0);
    cmbIntestatario = addChoiceField(QStringLiteral("cmbIntestatario"), QStringLiteral("Intestatario"),
                                     QStringLiteral("IDIntestatario"));
    connect(cmbIntestatario, &QComboBox::currentIndexChanged, this, &frmDocFiscali::partyChanged);
    imgBtnIntestatario = fields().addRunButton(cmbIntestatario, QStringLiteral("Intestatario"),
                                               QStringLiteral("imgBtnIntestatario"), Lng::Pulsanti::Nuovo);
    connect(imgBtnIntestatario, &QAction::triggered, this, &frmDocFiscali::addParty);
    txtIndirizzo = new QPlainTextEdit(this);
    txtIndirizzo->setObjectName(QStringLiteral("txtIndirizzo"));
    txtIndirizzo->setReadOnly(true);
    txtIndirizzo->setProperty("Tag", QStringLiteral("Standard"));
    fnShowLinesWhole(txtIndirizzo, 3); // street; postcode, town and province; VAT number and tax code
    fields().addRow(new QLabel(this), txtIndirizzo);
    cmbPagamento = addChoiceField(QStringLiteral("cmbPagamento"), QStringLiteral("Pagamento"),
                                  QStringLiteral("IDPagamento"));
    cmbBanca = addChoiceField(QStringLiteral("cmbBanca"), QStringLiteral("Banca"), QStringLiteral("IDBanca"));
    txtDestinazione = addMemoField(QStringLiteral("txtDestinazione"), QStringLiteral("Destinazione"),
                                   QStringLiteral("sDestinazione"), QStringLiteral("Standard"));
    txtNote =
        addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());
    left->setRowStretch(left->rowCount(), 1);

    QGridLayout* const right = block(1);
    cmbVettore =
        addChoiceField(QStringLiteral("cmbVettore"), QStringLiteral("Vettore"), QStringLiteral("IDVettore"));
    txtDataTrasporto =
        addLineField(QStringLiteral("txtDataTrasporto"), QStringLiteral("Data Trasporto"),
                     QStringLiteral("dtDataTrasporto"), QStringLiteral("Date"), FieldKind::Date, 10);
    imgEXEDataTrasporto =
        fields().addRunButton(txtDataTrasporto, QStringLiteral("Data Trasporto"),
                              QStringLiteral("imgEXEDataTrasporto"), Lng::Pulsanti::Seleziona);
    connect(imgEXEDataTrasporto, &QAction::triggered, this, [this] { pickDate(txtDataTrasporto); });
    txtOra = addLineField(QStringLiteral("txtOra"), QStringLiteral("Ora"), QStringLiteral("sOra"),
                          QStringLiteral("Time"), FieldKind::Text, 5);
    txtOra->setMaximumWidth(110);
    txtColli = addLineField(QStringLiteral("txtColli"), QStringLiteral("Colli"), QStringLiteral("iColli"),
                            QStringLiteral("Integer"), FieldKind::Number, 4);
    cmbAspetto =
        addChoiceField(QStringLiteral("cmbAspetto"), QStringLiteral("Aspetto"), QStringLiteral("IDAspetto"));
    cmbPorto = addChoiceField(QStringLiteral("cmbPorto"), QStringLiteral("Porto"), QStringLiteral("IDPorto"));
    right->setRowStretch(right->rowCount(), 1);
    for (QComboBox* cmb : {cmbIntestatario, cmbPagamento, cmbBanca, cmbVettore, cmbAspetto, cmbPorto})
        cmb->setMaximumWidth(360);
    fieldsInCardColumn(0);
}

void frmDocFiscali::buildDettaglio()
{
    picLista->setObjectName(QStringLiteral("picDettaglio"));
    lvwDettaglio = grdMainTable;
    lvwDettaglio->setObjectName(QStringLiteral("lvwDettaglio"));
    lvwDettaglio->setModel(m_rows);
    const int widths[] = {90, 260, 100, 70, 100, 70, 90, 120};
    // A column is never narrower than its caption ("Prezzo Unitario", "Magazzino") in the font in use.
    for (int c = 0; c < DocRowModel::columnCount_; ++c)
        lvwDettaglio->setColumnWidth(c,
                                     qMax(widths[c], lvwDettaglio->horizontalHeader()->sectionSizeHint(c)));
    connect(lvwDettaglio, &QTableView::doubleClicked, this, [this] {
        if (editing()) editRow();
    });
    auto* head = new QHBoxLayout;
    lblTitDettaglio = new QLabel(this);
    lblTitDettaglio->setObjectName(QStringLiteral("lblTitDettaglio"));
    lblTitDettaglio->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblTitDettaglio->installEventFilter(this);
    head->addWidget(lblTitDettaglio);
    head->addStretch(1);
    imgDTONNuovo = rowButton(head, "imgDTONNuovo", IconRole::Nuovo, Lng::Pulsanti::Nuovo);
    imgDTONModifica = rowButton(head, "imgDTONModifica", IconRole::Modifica, Lng::Pulsanti::Modifica);
    imgDTONElimina = rowButton(head, "imgDTONElimina", IconRole::Elimina, Lng::Pulsanti::Elimina);
    connect(imgDTONNuovo, &QAction::triggered, this, &frmDocFiscali::newRow);
    connect(imgDTONModifica, &QAction::triggered, this, &frmDocFiscali::editRow);
    connect(imgDTONElimina, &QAction::triggered, this, &frmDocFiscali::deleteRow);
    listLayout()->insertLayout(0, head);
}

void frmDocFiscali::buildRiepilogo()
{
    picRiepilogo = new QWidget(this);
    picRiepilogo->setObjectName(QStringLiteral("picRiepilogo"));
    auto* box = new QVBoxLayout(picRiepilogo);
    auto* titles = new QHBoxLayout;
    auto* title = new QLabel(lng(D::TitRiepilogo), picRiepilogo);
    title->setObjectName(QStringLiteral("lblTitRiepilogo"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* euro = new QLabel(lng(D::Euro), picRiepilogo);
    euro->setObjectName(QStringLiteral("lblTitEuro"));
    titles->addWidget(title);
    titles->addStretch(1);
    titles->addWidget(euro);
    box->addLayout(titles);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    box->addLayout(grid);
    box->addStretch(1);
    fields().useGrid(grid);
    const auto money = [this](const char* name, const char* label, const char* field) {
        QLineEdit* e = addLineField(QLatin1String(name), QLatin1String(label), QLatin1String(field),
                                    QStringLiteral("Currency"), FieldKind::Number);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaximumWidth(140);
        return e;
    };
    txtTotRigheE = money("txtTotRigheE", "Totale Righe", "curTotRigheE");
    txtIVARigheE = money("txtIVARigheE", "IVA Righe", "curIVARigheE");
    txtPrzTraspE = money("txtPrzTraspE", "Trasporto", "curPrzTraspE");
    txtPrzTraspE->setMaxLength(6);
    cmbAlqTrasp = addChoiceField(QStringLiteral("cmbAlqTrasp"), QStringLiteral("Aliquota IVA"),
                                 QStringLiteral("IDAlqTrasp"));
    txtIVATraspE = money("txtIVATraspE", "IVA Trasporto", "curIVATraspE");
    txtTotIVAE = money("txtTotIVAE", "Totale IVA", "curTotIVAE");
    txtTotNettoE = money("txtTotNettoE", "Totale Netto", "curTotNettoE");
    cmbSconto =
        addChoiceField(QStringLiteral("cmbSconto"), QStringLiteral("Sconto"), QStringLiteral("IDSconto"));
    txtTotScontoE = money("txtTotScontoE", "Totale Sconto", "curTotScontoE");
    txtTotAccontoE = money("txtTotAccontoE", "Acconto", "curAccontoE");
    txtTotAccontoE->setMaxLength(6);
    txtImpDovutoE = money("txtImpDovutoE", "Importo Dovuto", "curImpDovutoE");
    txtImpDovutoE->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: grey;"));
    for (QComboBox* cmb : {cmbAlqTrasp, cmbSconto})
        cmb->setMaximumWidth(140);
    // The two fixed captions.
    for (QComboBox* cmb : {cmbAlqTrasp, cmbSconto}) {
        const int index = grid->indexOf(cmb);
        int row = 0, col = 0, rs = 0, cs = 0;
        grid->getItemPosition(index, &row, &col, &rs, &cs);
        if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()))
            label->setProperty("fixedCaption", cmb == cmbAlqTrasp ? QStringLiteral("Aliquota I.V.A.")
                                                                  : QStringLiteral("Sconto"));
    }
    connect(cmbAlqTrasp, &QComboBox::activated, this, [this] {
        if (editing()) sbTotale();
    });
    connect(cmbSconto, &QComboBox::activated, this, [this] {
        if (editing()) sbTotale();
    });
    for (QLineEdit* e : {txtPrzTraspE, txtTotAccontoE})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (editing() && e->hasFocus()) sbTotale();
        });
    cmbUnitaDiMisura = new QComboBox(this);
    cmbUnitaDiMisura->setObjectName(QStringLiteral("cmbUnitaDiMisura"));
    cmbUnitaDiMisura->hide();
    fieldsAbovePages(false);
    m_pages->addWidget(picRiepilogo);
}

void frmDocFiscali::fnInit()
{
    const auto tip = [this](QAction* a, const LngKey& word, const QString& label) {
        a->setToolTip(lng(word) + QStringLiteral(" [") + labelText(label) + QLatin1Char(']'));
    };
    tip(imgEXENumero, Lng::Pulsanti::Cerca, QStringLiteral("Numero"));
    tip(imgEXEFile, Lng::Pulsanti::Seleziona, QStringLiteral("File"));
    tip(imgEXEScan, Lng::Pulsanti::Acquisisci, QStringLiteral("File"));
    lblTitDettaglio->setText(lng(D::TitDettaglio));
    fnFillControls();
    frmRecordForm::fnInit();
    // The fixed captions of the two combos of the totals page.
    for (QLabel* label : picRiepilogo->findChildren<QLabel*>())
        if (label->property("fixedCaption").isValid())
            label->setText(label->property("fixedCaption").toString());
    if (fnRecalculateTotalsOnce(this, caption())) backend().loadData();
}

void frmDocFiscali::fnFillControls()
{
    {
        const QSignalBlocker block(cmbScheda);
        cmbScheda->clear();
        cmbScheda->addItems({lng(D::TitIntestazione), lng(D::TitDettaglio), lng(D::TitRiepilogo)});
    }
    selectPage(pageIntestazione);
    fillLookups();
}

void frmDocFiscali::fillLookups()
{
    const auto all = [](const char* table) {
        return QStringLiteral("SELECT * FROM ") + QLatin1String(table);
    };
    fillLookup(cmbAlqTrasp, all("tblAliquoteIVA"), QStringLiteral("IDAliquota"), QStringLiteral("dAliquota"));
    fillLookup(cmbAspetto, all("tblAspetti"), QStringLiteral("IDAspetto"), QStringLiteral("sDescrizione"));
    fillLookup(cmbBanca, all("tblBanche"), QStringLiteral("IDBanca"), QStringLiteral("sDenominazione"));
    fillLookup(cmbIntestatario, all("tblAnagrafiche"), QStringLiteral("IDAnagrafica"),
               QStringLiteral("sCognomeRS&sNome"));
    fillLookup(cmbPagamento, all("tblPagamenti"), QStringLiteral("IDPagamento"),
               QStringLiteral("sDescrizione"));
    fillLookup(cmbPorto, all("tblTipiPorto"), QStringLiteral("IDPorto"), QStringLiteral("sDescrizione"));
    fillLookup(cmbSconto, all("tblSconti"), QStringLiteral("IDSconto"), QStringLiteral("dSconto"));
    fillLookup(cmbTipoDoc, all("tblTipoDocFiscali"), QStringLiteral("IDTipoDocFiscale"),
               QStringLiteral("sDescrizione"));
    fillLookup(cmbUnitaDiMisura, all("tblUnitaDiMisura"), QStringLiteral("IDUnitaDiMisura"),
               QStringLiteral("sAbbreviazione"), false);
    // The carriers: parties of category 5.
    fnFillCombo(cmbVettore, Archive::archive(), all("tblAnagrafiche"), {}, QStringLiteral("IDAnagrafica"),
                QStringLiteral("sCognomeRS&sNome"), 0, {}, QStringLiteral("IDCategoria"), 5, true);
    fnSortItems(cmbVettore);
}

void frmDocFiscali::selectPage(int page)
{
    if (page >= 0 && page < cmbScheda->count()) {
        cmbScheda->setCurrentIndex(page);
        m_pages->setCurrentIndex(page);
    }
}

void frmDocFiscali::openRowDialog(int operation, int index)
{
    // The rows are priced by the type: it stays until the state changes.
    cmbTipoDoc->setEnabled(false);
    frmCaricoScarico dlg(this);
    dlg.setOperation(operation);
    dlg.setSourceForm(this);
    dlg.setTipoDocumento(int(fnGetComboID(cmbTipoDoc)));
    dlg.fnInit();
    if (operation == 2) {
        dlg.fnLetRiga(m_rows->row(index));
        dlg.fnShowRiga();
    }
    prompt().execDialog(&dlg);
}

bool frmDocFiscali::underStockAccepted()
{
    frmSottoscorta check(this);
    check.fnInit();
    check.fnShowRighe(m_rows->rows());
    if (!check.Sottoscorta() || fnShowMessage(Msg::Sottoscorta, caption()) == vbYes) return true;
    prompt().execDialog(&check);
    // An article chosen in the list opens in the article window once this save has returned.
    if (const qint64 article = check.fnSelectedArticle())
        QTimer::singleShot(0, [article] { fnShowRecord(QStringLiteral("frmArticoli"), article); });
    return false;
}

bool frmDocFiscali::editing() const
{
    return Operation() == opNew || Operation() == opEdit;
}

bool frmDocFiscali::recordShown() const
{
    return !txtCodice->text().isEmpty();
}

void frmDocFiscali::adjustButtons(ButtonStates& states) const
{
    // A final document cannot be edited any more.
    if (chkDefinitivo->isChecked()) states[RecordButton::Modifica] = false;
}

void frmDocFiscali::showButtons(const ButtonStates& states)
{
    frmRecordForm::showButtons(states);
    imgEXENumero->setEnabled(states[RecordButton::EXECodice]);
    const bool edit = editing();
    for (QAction* a : {imgEXEScan, imgEXEFile, imgDTONNuovo, imgDTONModifica, imgDTONElimina})
        a->setEnabled(edit);
}

void frmDocFiscali::lockControls(bool edit)
{
    frmRecordForm::lockControls(edit);
    const bool adding = Operation() == opNew;
    const bool final = chkDefinitivo->isChecked();
    cmbTipoDoc->setEnabled(adding);
    txtNumero->setReadOnly(!adding);
    chkDefinitivo->setEnabled(edit && !final);
    chkMovCassa->setEnabled(edit && !final);
    cmbIntestatario->setEnabled(edit && !final);
    for (QLineEdit* e :
         {txtTotRigheE, txtIVARigheE, txtIVATraspE, txtTotIVAE, txtTotNettoE, txtTotScontoE, txtImpDovutoE})
        e->setReadOnly(true);
    // The row list stays usable: a double-click edits a row while the document is being written.
    lvwDettaglio->setEnabled(true);
}

void frmDocFiscali::showFields()
{
    frmRecordForm::showFields();
    if (Operation() == opBrowse) fnShowRighe(txtCodice->text().toLongLong());
    if (Operation() == opNew) m_rows->clear();
    for (QLineEdit* e : {txtTotRigheE, txtIVARigheE, txtPrzTraspE, txtIVATraspE, txtTotIVAE, txtTotNettoE,
                         txtTotScontoE, txtTotAccontoE, txtImpDovutoE})
        if (!e->text().isEmpty()) e->setText(moneyText(fnNumDec(e->text())));
    showAddress(fnGetComboID(cmbIntestatario));
}

void frmDocFiscali::writeFields()
{
    frmRecordForm::writeFields();
    // Money goes in exactly, not through a double.
    for (const auto& [box, field] :
         {std::pair{txtPrzTraspE, "curPrzTraspE"}, std::pair{txtTotAccontoE, "curAccontoE"}})
        backend().setValue(QLatin1String(field), QVariant::fromValue(fnNumDec(box->text())));
}

void frmDocFiscali::focusFirstField()
{
    if (!txtNumero->hasFocus()) txtNumero->setFocus();
}

bool frmDocFiscali::newTakenOver()
{
    selectPage(pageIntestazione);
    // Shift alone on a click duplicates the document shown; Ctrl+Shift+N is a plain new document.
    if (clickModifiers(RecordButton::Nuovo) != Qt::ShiftModifier || !recordShown()) return false;
    openByName(QStringLiteral("frmDuplicaDocumento"));
    return true;
}

void frmDocFiscali::openByName(const QString& name)
{
    // The search and the duplication are windows of their own, opened modally with this window's
    // document.
    fnOpenForm(name, fmModal, txtCodice->text().toLongLong());
}

void frmDocFiscali::typeChosen()
{
    if (!editing()) return;
    if (Operation() == opNew) {
        const int type = int(fnGetComboID(cmbTipoDoc));
        DocNumbering::Failure failure;
        const qint32 next = DocNumbering::fnNextDocNumber(type, &failure);
        if (failure.error != DbError::None)
            prompt().message(MsgIcon::Critical, MsgButtons::Ok,
                             QString::number(static_cast<int>(failure.error)), failure.description);
        txtNumero->setText(QString::number(next));
    }
}

void frmDocFiscali::partyChanged()
{
    showAddress(fnGetComboID(cmbIntestatario));
}

void frmDocFiscali::showAddress(qint64 party)
{
    DbError err = DbError::None;
    QSqlQuery q =
        sqlExec(Archive::archive(),
                QStringLiteral("SELECT sIndirizzo, sCap, sCitta, sProvincia, sPartitaIVA, sCodiceFiscale "
                               "FROM tblAnagrafiche WHERE IDAnagrafica = ?"),
                {party}, &err);
    if (err != DbError::None || !q.next()) {
        txtIndirizzo->clear();
        return;
    }
    txtIndirizzo->setPlainText(
        addressBlock({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}));
}

void frmDocFiscali::definitivoClicked()
{
    if (!chkDefinitivo->isChecked()) chkMovCassa->setChecked(false);
}

void frmDocFiscali::movCassaClicked()
{
    // "Movimenta Cassa" goes only with a document being made final.
    if (!chkDefinitivo->isChecked()) chkMovCassa->setChecked(false);
}

void frmDocFiscali::pickDate(QLineEdit* box)
{
    if (!editing()) return;
    frmCalendar picker(this);
    picker.fnInit(box);
    prompt().execDialog(&picker);
}

void frmDocFiscali::pickFile()
{
    if (!editing()) return;
    // A cancelled dialog keeps the path there was.
    const QString path = fnOpenFileDialog(this, fileFilter());
    if (!path.isEmpty()) txtFile->setText(path);
}

void frmDocFiscali::scanFile()
{
    if (!editing()) return;
    const QString path = fnScanDocument(this);
    if (!path.isEmpty()) txtFile->setText(path);
}

void frmDocFiscali::addParty()
{
    if (!editing()) return;
    DataSource parties;
    fnSetRecordSource(parties, QStringLiteral("SELECT * FROM tblAnagrafiche"),
                      QStringLiteral("IDAnagrafica"));
    frmAnagraficheModal dlg(this);
    dlg.setPrForm(this);
    dlg.setPrData(&parties);
    dlg.setPrCombo(cmbIntestatario);
    dlg.setExtOperation(1);
    dlg.fnInit();
    prompt().execDialog(&dlg);
}

void frmDocFiscali::fnFindAnagrafica(const QString& sField, const QVariant& vVal)
{
    Q_UNUSED(sField);
    fnSortItems(cmbIntestatario);
    const int index = fnFindItemIndex(cmbIntestatario, vVal.toLongLong());
    cmbIntestatario->setCurrentIndex(index);
}

// The rows.

void frmDocFiscali::fnShowRighe(qint64 lpIDDocFiscale)
{
    std::vector<qint64> keys;
    DbError err = DbError::None;
    std::vector<DocRow> rows = DocumentStore::loadRows(Archive::archive(), lpIDDocFiscale, &err, &keys);
    m_rows->setRows(std::move(rows), keys);
}

void frmDocFiscali::newRow()
{
    if (rowButtonsReady()) openRowDialog(1, -1);
}

bool frmDocFiscali::rowButtonsReady()
{
    if (!editing()) return false;
    // The rows are priced by the document's type.
    if (cmbTipoDoc->currentText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Tipo Documento"));
    return true;
}

int frmDocFiscali::selectedRow() const
{
    const QModelIndex current = lvwDettaglio->currentIndex();
    return m_rows->rowCount() > 0 && current.isValid() ? current.row() : -1;
}

void frmDocFiscali::editRow()
{
    if (!rowButtonsReady()) return;
    if (const int row = selectedRow(); row >= 0) openRowDialog(2, row);
}

void frmDocFiscali::deleteRow()
{
    if (!rowButtonsReady()) return;
    const int row = selectedRow();
    if (row < 0) return;
    m_rows->removeAt(row);
    sbTotale();
}

void frmDocFiscali::fnAddRiga(const DocRow& row)
{
    const int at = m_rows->append(row);
    lvwDettaglio->setCurrentIndex(m_rows->index(at, 0));
    sbTotale();
}

void frmDocFiscali::fnEditRiga(const DocRow& row)
{
    m_rows->replace(row);
    sbTotale();
}

// The totals.

DocumentTotals frmDocFiscali::currentTotals(TotalsInput* inputOut) const
{
    DocumentHeader h;
    h.curPrzTraspE = fnNumDec(txtPrzTraspE->text());
    h.curAccontoE = fnNumDec(txtTotAccontoE->text());
    DbError err = DbError::None;
    TotalsInput input = DocumentStore::totalsInput(Archive::archive(), h, m_rows->rows(), &err);
    // Transport rate and discount as the combos show them.
    input.transportRate = comboNumber(cmbAlqTrasp);
    input.discount = comboNumber(cmbSconto);
    if (inputOut) *inputOut = input;
    return computeTotals(input);
}

void frmDocFiscali::showTotals(const DocumentTotals& t)
{
    txtTotRigheE->setText(moneyText(t.totRighe));
    txtIVARigheE->setText(moneyText(t.ivaRighe));
    txtIVATraspE->setText(moneyText(t.ivaTrasp));
    txtTotIVAE->setText(moneyText(t.totIva));
    txtTotNettoE->setText(moneyText(t.totNetto));
    txtTotScontoE->setText(moneyText(t.totSconto));
    txtImpDovutoE->setText(moneyText(t.impDovuto));
}

void frmDocFiscali::sbTotale()
{
    showTotals(currentTotals());
}

bool frmDocFiscali::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the rows' title recomputes the totals, in every state.
    if (watched == lblTitDettaglio && event->type() == QEvent::MouseButtonRelease) sbTotale();
    return frmRecordForm::eventFilter(watched, event);
}

// Checks, save and delete.

bool frmDocFiscali::checkMember()
{
    if (fnNumVal(txtNumero->text()) == 0) return fail(errCampoOmesso, QStringLiteral("Numero"));
    if (txtData->text().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Data"));
    if (!CardFields::dateValue(txtData->text()).isValid())
        return fail(errFormatoDati, QStringLiteral("Data"));
    if (cmbTipoDoc->currentText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Tipo Documento"));
    if (!txtFile->text().isEmpty() && !QFileInfo(txtFile->text()).isFile())
        return fail(errFileNonTrovato, QStringLiteral("File"));
    if (cmbIntestatario->currentText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Intestatario"));
    if (!txtDataTrasporto->text().isEmpty() && !CardFields::dateValue(txtDataTrasporto->text()).isValid())
        return fail(errFormatoDati, QStringLiteral("Data Trasporto"));
    if (!txtOra->text().isEmpty() && !fnIsValidTime(txtOra->text()))
        return fail(errFormatoDati, QStringLiteral("Ora"));
    // The number must be free in its series and year, for a new document and for one moved into another
    // year; the save checks it again as it stores.
    const QDate date = CardFields::dateValue(txtData->text()).toDate();
    const DataSource& stored = m_data->source();
    const qint64 key = Operation() == opNew ? 0 : stored.currentKey();
    if (key != 0 &&
        stored.valueAt(stored.currentIndex(), QStringLiteral("dtData")).toDate().year() == date.year())
        return true;
    const qint32 number = qint32(fnNumVal(txtNumero->text()));
    const std::optional<bool> taken =
        DocNumbering::numberTaken(int(fnGetComboID(cmbTipoDoc)), number, date, key);
    if (taken && *taken) {
        fnShowOwnError(errDuplicato,
                       cmbTipoDoc->currentText() + QStringLiteral(" n. ") + QString::number(number),
                       QString::number(date.year()));
        return false;
    }
    return true;
}

bool frmDocFiscali::beforeSaveQuestion()
{
    const int type = int(fnGetComboID(cmbTipoDoc));
    if (!chkDefinitivo->isChecked() || !docType(type).underStockCheck) return true;
    return underStockAccepted();
}

bool frmDocFiscali::confirmSave()
{
    if (!chkDefinitivo->isChecked()) return true;
    return fnShowMessage(Msg::DocumentoDefinitivo, caption()) != vbNo;
}

void frmDocFiscali::afterSave(int result)
{
    if (result == roDone) fnCallFindRecord(m_data->lastSave().key);
}

bool frmDocFiscali::confirmDelete(const std::function<bool()>& standard)
{
    Q_UNUSED(standard); // two fixed questions of its own
    if (prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, kDeleteTitle, kDeleteFirst, this) != vbYes)
        return false;
    return prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, kDeleteTitle, kDeleteSecond, this) ==
           vbYes;
}

// Printing.

void frmDocFiscali::printRow(const QSqlRecord& row, PrintRow& print)
{
    Q_UNUSED(row); // the document shown, from its boxes
    TotalsInput input;
    DocumentTotals totals = currentTotals(&input);
    if (chkDefinitivo->isChecked())
        totals = issuedTotals(totals, DocumentHeader::fromSource(m_data->source()));
    else
        showTotals(totals); // a draft's, shown, never stored
    DocumentPrintValues v;
    v.key = txtCodice->text().toLongLong();
    v.tipoDoc = cmbTipoDoc->currentText();
    v.numero = qint64(fnNumVal(txtNumero->text()));
    v.data = CardFields::dateValue(txtData->text()).toDate();
    v.file = txtFile->text();
    v.intestatario = cmbIntestatario->currentText();
    v.indirizzo = txtIndirizzo->toPlainText();
    v.pagamento = cmbPagamento->currentText();
    v.banca = cmbBanca->currentText();
    v.vettore = cmbVettore->currentText();
    v.dataTrasporto = txtDataTrasporto->text();
    v.ora = txtOra->text();
    v.colli = qint64(fnNumVal(txtColli->text()));
    v.aspetto = cmbAspetto->currentText();
    v.porto = cmbPorto->currentText();
    v.destinazione = txtDestinazione->toPlainText();
    v.note = txtNote->toPlainText();
    v.input = input;
    fillDocumentPrintRow(print, v, totals);
}

RecordPrintJob* frmDocFiscali::printJob()
{
    return m_print.get();
}

std::vector<PrintRow> frmDocFiscali::printRows_() const
{
    return documentRowsPrint(Archive::archive(), m_rows->rows(),
                             [this](qint64 unit) { return fnGetComboText(cmbUnitaDiMisura, unit); });
}
