/*
 * Shows, edits, saves, deletes and prints one document at a time on top of frmRecordForm, whose
 * hooks it overrides. The header boxes are built here, while DocPartyPage, DocRowsPage and
 * DocTotalsPage look after the three pages and share the same card fields. The rows live in one
 * DocRowModel, read by the list, the totals, the save and the print. On a save the boxes go into
 * the data source's buffer through writeFields, DocumentBackend stores them with the rows, and
 * afterSave finds the stored document again.
 */
#include "frmDocFiscali.h"

#include "BoxOptions.h"
#include "DocNumbering.h"
#include "DocRowModel.h"
#include "DocumentBackend.h"
#include "DocumentPrint.h"
#include "DocumentStore.h"
#include "DocumentTitle.h"
#include "DocumentTypes.h"
#include "FinalTotals.h"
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
#include "frmSottoscorta.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kTable = QStringLiteral("tblDocumentiFiscali");
const QString kKey = QStringLiteral("IDDocFiscale");
namespace D = Lng::DocumentiFiscali;

// The attached file: the pictures and documents a shop keeps, in either case.
QString fileFilter()
{
    QStringList patterns{"*.jpg", "*.gif", "*.bmp", "*.txt", "*.doc",
                         "*.wri", "*.tif", "*.rtf", "*.htm", "*.html"};
    // The count is taken before the loop because the list grows inside it; tested against the live
    // size, the loop would not end. The ten patterns become twenty.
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

} // namespace

frmDocFiscali::frmDocFiscali(QWidget* parent)
    : frmDocFiscali(TypedBackend(std::make_unique<DocumentBackend>()), parent)
{
}

// Ownership of the backend moves to the base class, while m_data keeps the typed pointer to the
// same object for the calls frmRecordForm does not know, such as setRows, header and lastSave.
frmDocFiscali::frmDocFiscali(TypedBackend<DocumentBackend> backend, QWidget* parent)
    : frmRecordForm(std::move(backend.owned),
                    {D::Section.toString(), kTable, kKey, QStringLiteral("doc_fiscali.html")}, parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmDocFiscali"));
    m_data->setWindow(this);
    m_rows = new DocRowModel(this);
    // Both functions look at the members when they are called, not now: m_rowsPage is created
    // further down, so no edit may begin before the constructor is through.
    m_data->setRows([this] { return m_rows->rows(); }, [this] { return m_rowsPage->asLoaded(); });

    m_pages = usePages();
    // Comes before the pages, since DocRowsPage is given cmbTipoDoc, which is made in here.
    buildHeader();
    const auto isEditing = [this] { return editing(); };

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
    m_party = new DocPartyPage(this, this, fields(), *this, block, isEditing);
    fieldsInCardColumn(0);

    m_rowsPage =
        new DocRowsPage(this, this, picLista, grdMainTable, m_rows, cmbTipoDoc, fields(), *this, isEditing);

    // The header is passed as a function, so the totals page gets the document shown at the time
    // it asks, not the one present at construction.
    m_totals =
        new DocTotalsPage(this, fields(), *this, m_rows, isEditing, [this] { return m_data->header(); });
    fieldsAbovePages(false);
    // The position of a page in the stack has to match the position of its title in cmbScheda,
    // because the combo's index is used as the page index.
    m_pages->addWidget(picRiepilogo);
    // Links the two pages, which do not know each other: when the rows page asks for totals, the
    // totals page computes them again.
    connect(m_rowsPage, &DocRowsPage::totalsWanted, m_totals, &DocTotalsPage::recompute);

    // The job keeps a function, not a copy of the rows, and so prints the rows present when it
    // runs.
    m_print = std::make_unique<DocumentPrintJob>(this, [this] { return documentRowsForPrint(); });
}

frmDocFiscali::~frmDocFiscali() = default;

void frmDocFiscali::buildHeader()
{
    hideKey(); // the key never shows; its lookup stays on its shortcut
    cmbScheda = makeBox<QComboBox>(this, {.name = QStringLiteral("cmbScheda")});
    titleRow()->addWidget(cmbScheda);
    // This signal also comes from changes made by code, and an emptied combo reports -1, hence the
    // range test.
    connect(cmbScheda, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < m_pages->count()) m_pages->setCurrentIndex(i);
    });
    // A page the user chooses takes the focus to its first box.
    connect(cmbScheda, &QComboBox::activated, this, [this] { fnFocusPage(m_pages->currentWidget()); });
    for (int n = 1; n <= 3; ++n) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("actPagina%1").arg(n));
        // Ctrl+Shift+1, 2 and 3 lead to pages 0, 1 and 2; the context set below limits the keys to
        // the time the focus is inside this window.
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
    // Without this the band would not paint its own background and the grey of the palette would
    // not show.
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
    // The clicked signal comes from the user, not from setChecked, so filling the boxes from a
    // record does not run these two handlers.
    connect(chkDefinitivo, &QCheckBox::clicked, this, &frmDocFiscali::definitivoClicked);
    connect(chkMovCassa, &QCheckBox::clicked, this, &frmDocFiscali::movCassaClicked);

    cmbTipoDoc = addChoiceField(QStringLiteral("cmbTipoDoc"), QStringLiteral("Tipo Documento"),
                                QStringLiteral("IDTipoDocFiscale"));
    cmbTipoDoc->setMaximumWidth(320);
    // The activated signal is sent for a choice by the user; showing a stored document does not
    // ask for a new number.
    connect(cmbTipoDoc, &QComboBox::activated, this, &frmDocFiscali::typeChosen);
    txtNumero = addLineField(QStringLiteral("txtNumero"), QStringLiteral("Numero"), QStringLiteral("lNumero"),
                             QStringLiteral("Integer"), FieldKind::Number, DocNumbering::kNumberDigits);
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
    // m_party does not exist yet while the header is built, so it is reached through this when the
    // button is used.
    connect(imgEXEData, &QAction::triggered, this, [this] { m_party->pickDate(txtData); });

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
    m_totals->fixCaptions();
    // The recalculation wrote to the archive behind the data already loaded, so the documents are
    // read again; a true result means the totals were rewritten.
    if (fnRecalculateTotalsOnce(this, caption())) backend().loadData();
}

void frmDocFiscali::fnFillControls()
{
    {
        // Clearing and filling the combo would otherwise send index changes and switch pages
        // halfway; selectPage below sets the page once the titles are in.
        const QSignalBlocker block(cmbScheda);
        cmbScheda->clear();
        cmbScheda->addItems({lng(D::TitIntestazione), lng(D::TitDettaglio), lng(D::TitRiepilogo)});
    }
    selectPage(pageIntestazione);
    m_totals->fillLists();
    m_party->fillLists();
    fnFillLookup(cmbTipoDoc, QStringLiteral("tblTipoDocFiscali"), QStringLiteral("IDTipoDocFiscale"),
                 QStringLiteral("sDescrizione"));
}

// Sets the stack itself as well as the combo, because the combo sends no signal when its index
// stays the same. After fnFillControls has filled it with signals blocked, the combo already
// stands at 0, and selectPage(0) would leave the stack where it was.
void frmDocFiscali::selectPage(int page)
{
    if (page >= 0 && page < cmbScheda->count()) {
        cmbScheda->setCurrentIndex(page);
        m_pages->setCurrentIndex(page);
    }
}

// Returns true when the save may go on: nothing is under stock, or the user accepts it. The check
// runs on the rows in the model, not on stored ones, so rows just added count as well.
bool frmDocFiscali::underStockAccepted()
{
    frmSottoscorta check(this);
    check.fnInit();
    check.fnShowRighe(m_rows->rows());
    // The question is asked only when the check has found something, as the first condition ends
    // the test otherwise.
    if (!check.Sottoscorta() || fnShowMessage(Msg::Sottoscorta, caption()) == vbYes) return true;
    // Reached when the user did not accept: the list of articles is shown and the save is given
    // up, whatever is done in the list.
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
    // The number's search button follows the state of the key's lookup button, as the key itself
    // is hidden in this window.
    imgEXENumero->setEnabled(states[RecordButton::EXECodice]);
    const bool edit = editing();
    for (QAction* a : {imgEXEScan, imgEXEFile})
        a->setEnabled(edit);
    m_rowsPage->enableButtons(edit);
}

void frmDocFiscali::lockControls(bool edit)
{
    frmRecordForm::lockControls(edit);
    const bool adding = Operation() == opNew;
    const bool final = chkDefinitivo->isChecked();
    // Type and number can be changed just while adding. checkMember relies on this: in an edit, a
    // new year is the one change that can bring a clash of numbers.
    cmbTipoDoc->setEnabled(adding);
    txtNumero->setReadOnly(!adding);
    // A document already marked final when the controls are locked keeps both flags as they are,
    // even if an edit were to reach this point.
    chkDefinitivo->setEnabled(edit && !final);
    chkMovCassa->setEnabled(edit && !final);
    m_party->lock(edit, final);
    m_totals->lock();
    // The row list stays usable: a double-click edits a row while the document is being written.
    lvwDettaglio->setEnabled(true);
}

void frmDocFiscali::showFields()
{
    // Has to come first: it fills the boxes, and the rows are loaded by the key read from
    // txtCodice.
    frmRecordForm::showFields();
    // Rows are loaded while browsing and cleared for a new document. In an edit they are left
    // alone, because DocumentBackend records the rows already shown as the starting point that the
    // save compares with the archive.
    if (Operation() == opBrowse) fnShowRighe(txtCodice->text().toLongLong());
    if (Operation() == opNew) m_rows->clear();
    m_totals->showAmounts();
    m_party->showAddress();
}

// Brings the boxes and then the amounts into the backend's buffer, from which
// DocumentBackend::save reads the header; an amount not written here would not be part of the
// save.
void frmDocFiscali::writeFields()
{
    frmRecordForm::writeFields();
    m_totals->writeAmounts(backend());
}

void frmDocFiscali::focusFirstField()
{
    if (!txtNumero->hasFocus()) txtNumero->setFocus();
}

// True means that the duplication window has taken the place of the plain new document. The first
// page is selected in both cases.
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
    // In an edit the document keeps the number it has.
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

// Together with movCassaClicked this keeps one rule for the user's clicks: "Movimenta Cassa" is
// not ticked without "Definitivo". Clearing the second clears the first, and ticking the first
// alone is undone at once.
void frmDocFiscali::definitivoClicked()
{
    if (!chkDefinitivo->isChecked()) chkMovCassa->setChecked(false);
}

void frmDocFiscali::movCassaClicked()
{
    // "Movimenta Cassa" goes only with a document being made final.
    if (!chkDefinitivo->isChecked()) chkMovCassa->setChecked(false);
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
    // An empty path, when no file came of the scan, leaves the box as it was.
    const QString path = fnScanDocument(this);
    if (!path.isEmpty()) txtFile->setText(path);
}

// The field name is not used: the value alone goes to the party page, which makes the selection.
void frmDocFiscali::fnFindAnagrafica(const QString& sField, const QVariant& vVal)
{
    Q_UNUSED(sField);
    m_party->selectParty(vVal);
}

// The rows.

void frmDocFiscali::fnShowRighe(qint64 lpIDDocFiscale)
{
    m_rowsPage->load(lpIDDocFiscale);
}

void frmDocFiscali::fnAddRiga(const DocRow& row)
{
    m_rowsPage->add(row);
}

void frmDocFiscali::fnEditRiga(const DocRow& row)
{
    m_rowsPage->edit(row);
}

// The totals.

DocumentTotals frmDocFiscali::currentTotals(TotalsInput* input) const
{
    return m_totals->currentTotals(input);
}

void frmDocFiscali::sbTotale()
{
    m_totals->recompute();
}

// Checks, save and delete.

bool frmDocFiscali::checkMember()
{
    // An empty box and a zero are treated alike, so 0 cannot be a document number.
    if (fnNumVal(txtNumero->text()) == 0) return fail(errCampoOmesso, QStringLiteral("Numero"));
    if (txtData->text().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Data"));
    if (!CardFields::dateValue(txtData->text()).isValid())
        return fail(errFormatoDati, QStringLiteral("Data"));
    if (cmbTipoDoc->currentText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Tipo Documento"));
    // The attachment is optional, but a path that is given must lead to an existing file; a folder
    // is refused.
    if (!txtFile->text().isEmpty() && !QFileInfo(txtFile->text()).isFile())
        return fail(errFileNonTrovato, QStringLiteral("File"));
    if (cmbIntestatario->currentText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Intestatario"));
    // The transport date and the time may stay empty; their format is checked once something is
    // typed.
    if (!txtDataTrasporto->text().isEmpty() && !CardFields::dateValue(txtDataTrasporto->text()).isValid())
        return fail(errFormatoDati, QStringLiteral("Data Trasporto"));
    if (!txtOra->text().isEmpty() && !fnIsValidTime(txtOra->text()))
        return fail(errFormatoDati, QStringLiteral("Ora"));
    // The number must be free in its series and year, for a new document and for one moved into another
    // year; the save checks it again as it stores.
    const QDate date = CardFields::dateValue(txtData->text()).toDate();
    const DataSource& stored = m_data->source();
    // Key 0 stands for a document not stored yet. An edit passes its own key along, so that the
    // search can tell the document from others with the same number.
    const qint64 key = Operation() == opNew ? 0 : stored.currentKey();
    // A document that stays in its year keeps its number without a search. Moved from 30/12/2024
    // to 02/11/2024 it passes here; moved to 02/01/2025 it has to find its number free in 2025.
    if (key != 0 &&
        stored.valueAt(stored.currentIndex(), QStringLiteral("dtData")).toDate().year() == date.year())
        return true;
    const qint32 number = qint32(fnNumVal(txtNumero->text()));
    const std::optional<bool> taken =
        DocNumbering::numberTaken(int(fnGetComboID(cmbTipoDoc)), number, date, key);
    // The result may hold no answer. The check then lets the document through, and the save
    // decides, with the same message if the number turns out to be taken.
    if (taken && *taken) {
        fnShowOwnError(errDuplicato, fnDocumentTitle(cmbTipoDoc->currentText(), number),
                       QString::number(date.year()));
        return false;
    }
    return true;
}

bool frmDocFiscali::beforeSaveQuestion()
{
    const int type = int(fnGetComboID(cmbTipoDoc));
    // The stock question concerns a document being made final whose type asks for the check;
    // drafts and other types are saved without it.
    if (!chkDefinitivo->isChecked() || !docType(type).underStockCheck) return true;
    return underStockAccepted();
}

bool frmDocFiscali::confirmSave()
{
    if (!chkDefinitivo->isChecked()) return true;
    // Anything but No lets the save go on, whereas the stock question needs a clear Yes.
    return fnShowMessage(Msg::DocumentoDefinitivo, caption()) != vbNo;
}

void frmDocFiscali::afterSave(int result)
{
    // The key comes from the save's outcome, because a new document has none in the window before
    // it is stored. The backend has dropped its buffer by then, so the record must be found again
    // to be shown.
    if (result == roDone) fnCallFindRecord(m_data->lastSave().key);
}

bool frmDocFiscali::confirmDelete(const std::function<bool()>& standard)
{
    Q_UNUSED(standard); // two fixed questions of its own
    // The second question follows only after a Yes to the first; any other answer ends the delete
    // at once.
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
    // Computed from the boxes and rows on screen, which suits a draft; for a document that
    // FinalTotals::apply accepts, the result is replaced below.
    DocumentTotals totals = currentTotals(&input);
    // The decision rests on the header held by the backend, not on the check box. A final document
    // is printed with the percentages recorded at its issue, or with a null pointer when none are
    // found.
    if (const DocumentHeader stored = m_data->header(); FinalTotals::apply(stored)) {
        const auto issued = DocumentStore::issuedPercentages(Archive::archive(), stored.IDDocFiscale);
        totals = FinalTotals::printed(&input, m_rows->rows(), stored, issued ? &*issued : nullptr);
    } else
        m_totals->showTotals(totals); // a draft's, shown, never stored
    DocumentPrintValues v;
    v.key = txtCodice->text().toLongLong();
    v.tipoDoc = cmbTipoDoc->currentText();
    v.numero = qint64(fnNumVal(txtNumero->text()));
    v.data = CardFields::dateValue(txtData->text()).toDate();
    v.file = txtFile->text();
    m_party->fillPrint(v);
    // Copied this late on purpose of order: both currentTotals and FinalTotals::printed are given
    // the address of input, and the print row must carry what they leave in it.
    v.input = input;
    fillDocumentPrintRow(print, v, totals);
}

RecordPrintJob* frmDocFiscali::printJob()
{
    // The window keeps ownership through m_print, so the caller must not delete the job.
    return m_print.get();
}

std::vector<PrintRow> frmDocFiscali::documentRowsForPrint() const
{
    // Declared outside the condition because documentRowsPrint receives a pointer to its content,
    // which has to stay valid until that call returns. For a draft it stays empty and a null
    // pointer is passed.
    std::optional<IssuedPercentages> issued;
    if (chkDefinitivo->isChecked())
        issued = DocumentStore::issuedPercentages(Archive::archive(), txtCodice->text().toLongLong());
    // The unit's abbreviation is taken from the list of cmbUnitaDiMisura by its key, so that combo
    // has to be filled before printing.
    return documentRowsPrint(
        Archive::archive(), m_rows->rows(),
        [this](qint64 unit) { return fnGetComboText(cmbUnitaDiMisura, unit); }, issued ? &*issued : nullptr);
}
