/*
 * Shows and edits the till entries of a chosen period, with the sums of that period and their
 * balance under the list. The two read-only period boxes hold the period: a picker changes one,
 * fnLoadData turns both into the backend's filter and reloads, and the rowsReset signal that
 * follows makes fnCalculate work out the sums. The result stays in m_sums, which feeds both the
 * summary boxes and the header of the printed report. fnInit must fill the period boxes before the
 * first filter is set, and the base class does the rest of the record handling.
 */
#include "frmGestioneCassa.h"

#include "BoxOptions.h"
#include "CalendarMonth.h"
#include "Clock.h"
#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "PrintDatabase.h"
#include "ReportPrintJob.h"
#include "TillTotals.h"
#include "WindowManager.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("tblMovCassa");
const QString kKey = QStringLiteral("IDMovCassa");
// Entries of the same day follow one another by description.
const QString kOrder = QStringLiteral("dtData, sDescrizione");
// The first day the till book can show.
const QDate kFirstDay(2001, 1, 1);

// Day first, because periodStart and periodEnd read these texts back with fnParseDayFirst.
QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

// The period's print: the sums and the balance as header numbers 2, 4 and 6, the period as dates 1 and 2.
class frmGestioneCassa::TillPrintJob : public ReportPrintJob
{
public:
    TillPrintJob(const PrintReportRequest& request, frmGestioneCassa* window)
        : ReportPrintJob(request, window), m_window(window)
    {
    }
    // Reads the window when it is called, so one job serves every period chosen during the
    // window's life.
    void setHeader() override
    {
        // The figures the window shows, as it worked them out, never read back from their boxes.
        const Sums& sums = m_window->m_sums;
        PrintHeaderParams p;
        // The indexes count from 0: amount 1 is header number 2, amount 3 is number 4, amount 5 is
        // number 6, and dtDate[0] is date 1.
        p.setAmount(1, sums.dare);
        p.setAmount(3, sums.avere);
        p.setAmount(5, sums.balance);
        p.dtDate[0] = m_window->periodStart();
        p.dtDate[1] = m_window->periodEnd();
        fnPrintSetHeader(true, p, 1);
    }

private:
    // Not owned. The window holds the job in m_print, so the pointer stays good as long as the job
    // exists.
    frmGestioneCassa* m_window;
};

frmGestioneCassa::frmGestioneCassa(QWidget* parent)
    : frmGestioneCassa(TypedBackend(std::make_unique<DataSourceBackend>(kTable, kKey, kOrder)), parent)
{
}

// The base class takes over the backend through backend.owned, while m_data keeps the typed
// pointer to the same object. Moving owned leaves typed readable, so m_data can still be set after
// the base is built.
frmGestioneCassa::frmGestioneCassa(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(
          std::move(backend.owned),
          {Lng::GestioneCassa::Section.toString(), kTable, kKey, QStringLiteral("gestione_cassa.html")},
          parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmGestioneCassa"));
    m_data->setWindow(this);
    controller().setRefreshVariant(true);
    hideKey();

    // txtData must exist before the first addPicker call, which compares its box with txtData to
    // tell the entry's date from the period boxes.
    txtData = addLineField(QStringLiteral("txtData"), QStringLiteral("Data"), QStringLiteral("dtData"),
                           QStringLiteral("Date"), FieldKind::Date, 10);
    txtData->setAlignment(Qt::AlignCenter);
    txtData->setMaximumWidth(110);
    imgEXEData = addPicker(txtData, labelText(QStringLiteral("Data")), &m_pickData);
    besideBox(txtData, imgEXEData);
    cmbNominativo = addChoiceField(QStringLiteral("cmbNominativo"), QStringLiteral("Nominativo"),
                                   QStringLiteral("IDAnagrafica"));
    cmbNominativo->setMaximumWidth(360);
    txtDescrizione = addLineField(QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione"),
                                  QStringLiteral("sDescrizione"), QStringLiteral("Standard"));
    QFont bold = txtDescrizione->font();
    bold.setBold(true);
    txtDescrizione->setFont(bold);
    setDescriptionBox(txtDescrizione);
    txtImportoDareE =
        addLineField(QStringLiteral("txtImportoDareE"), QStringLiteral("Importo Dare"),
                     QStringLiteral("curImportoDareE"), QStringLiteral("Currency"), FieldKind::Number, 8);
    txtImportoAvereE =
        addLineField(QStringLiteral("txtImportoAvereE"), QStringLiteral("Importo Avere"),
                     QStringLiteral("curImportoAvereE"), QStringLiteral("Currency"), FieldKind::Number, 8);
    for (QLineEdit* amount : {txtImportoDareE, txtImportoAvereE}) {
        amount->setAlignment(Qt::AlignRight);
        amount->setMaximumWidth(130);
    }
    txtNote = addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"),
                           QString(), 255);
    txtNote->setMaximumHeight(60);

    setGridColumns(&m_data->source(),
                   {{QStringLiteral("dtData"), labelText(QStringLiteral("Data")), 100, Qt::AlignCenter},
                    {QStringLiteral("sDescrizione"), labelText(QStringLiteral("Descrizione")), 320},
                    {QStringLiteral("curImportoDareE"), QStringLiteral("Dare Euro"), 110,
                     Qt::AlignRight | Qt::AlignVCenter},
                    {QStringLiteral("curImportoAvereE"), QStringLiteral("Avere Euro"), 110,
                     Qt::AlignRight | Qt::AlignVCenter}});

    // The summary under the list: the period with its pickers, the two sums and the balance.
    auto* summary = new QWidget(this);
    summary->setObjectName(QStringLiteral("picRiepilogo"));
    auto* grid = new QGridLayout(summary);
    grid->setContentsMargins(0, 4, 0, 0);
    auto* title = new QLabel(lng(Lng::GestioneCassa::TitoloRiepilogo), summary);
    title->setObjectName(QStringLiteral("lblTitRiepilogo"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(title, 0, 0);
    // The period is chosen with the pickers, the sums are the window's own: no box takes typing.
    const auto date = [summary](const QString& name) {
        return makeBox<QLineEdit>(summary, {.name = name,
                                            .tag = QStringLiteral("Date"),
                                            .maxLength = 10,
                                            .maxWidth = 110,
                                            .align = Qt::AlignCenter,
                                            .readOnly = true,
                                            .grey = true});
    };
    const auto sum = [summary](const QString& name) {
        return makeBox<QLineEdit>(
            summary,
            {.name = name, .maxWidth = 140, .align = Qt::AlignRight, .readOnly = true, .grey = true});
    };
    txtMovimentiDal = date(QStringLiteral("txtMovimentiDal"));
    txtMovimentiAl = date(QStringLiteral("txtMovimentiAl"));
    // The boxes have to be made first, since addPicker builds the button's name from the name of
    // its box.
    imgEXEMovimentiDal = addPicker(txtMovimentiDal, lng(Lng::GestioneCassa::MovimentiDal), &m_pickDal);
    imgEXEMovimentiAl = addPicker(txtMovimentiAl, lng(Lng::GestioneCassa::MovimentiAl), &m_pickAl);
    grid->addWidget(new QLabel(lng(Lng::GestioneCassa::MovimentiDal), summary), 0, 1);
    grid->addWidget(txtMovimentiDal, 0, 2);
    grid->addWidget(imgEXEMovimentiDal, 0, 3);
    grid->addWidget(new QLabel(lng(Lng::GestioneCassa::MovimentiAl), summary), 0, 4);
    grid->addWidget(txtMovimentiAl, 0, 5);
    grid->addWidget(imgEXEMovimentiAl, 0, 6);
    txtDareE = sum(QStringLiteral("txtDareE"));
    txtAvereE = sum(QStringLiteral("txtAvereE"));
    txtSituazioneEuro = sum(QStringLiteral("txtSituazioneEuro"));
    txtSituazioneEuro->setStyleSheet(QStringLiteral("background: #808080; color: #f0f0f0;"));
    txtSituazioneEuro->setProperty("Tag", QStringLiteral("Currency"));
    // The sums line up under the period above them. Dare takes column 0 alone; Avere starts at
    // column 1 and spans 3, under the first date with its label and picker; the balance starts at
    // 4 and spans 3, under the second. Column 7 is left to take the spare width.
    int column = 0;
    for (auto [key, box] :
         {std::pair{Lng::GestioneCassa::Dare, txtDareE}, std::pair{Lng::GestioneCassa::Avere, txtAvereE},
          std::pair{Lng::GestioneCassa::SituazioneEuro, txtSituazioneEuro}}) {
        auto* label = new QLabel(lng(key), summary);
        grid->addWidget(label, 1, column);
        grid->addWidget(box, 2, column, 1, column == 0 ? 1 : 3);
        column += column == 0 ? 1 : 3;
    }
    grid->setColumnStretch(7, 1);
    listLayout()->addWidget(summary);

    // Every binding of the rows (opening, a new period, after a save or a delete) brings the sums.
    connect(&m_data->source(), &DataSource::rowsReset, this, [this] { fnCalculate(); });

    PrintReportRequest request;
    request.sReport = QStringLiteral("movimenti_cassae.lst");
    request.sTable = kTable;
    request.sPrefix = QStringLiteral("CSS");
    // Built once here and handed out by printJob for each print.
    m_print = std::make_unique<TillPrintJob>(request, this);
}

frmGestioneCassa::~frmGestioneCassa() = default;

// Creates the button that opens the calendar for box and hands its action back through the last
// parameter. The action starts disabled; showButtons switches it on according to whether an entry
// is being edited.
QToolButton* frmGestioneCassa::addPicker(QLineEdit* box, const QString& labelText, QAction** action)
{
    auto* picker = new QToolButton(this);
    // Dropping the first three letters swaps the prefix: txtMovimentiDal gives imgEXEMovimentiDal.
    picker->setObjectName(QStringLiteral("imgEXE") + box->objectName().mid(3));
    *action =
        fnPictureButton(picker, IconRole::Lookup,
                        lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") + labelText + QLatin1Char(']'));
    (*action)->setEnabled(false);
    // True for the two period boxes. The entry's own date is a field of the record being edited,
    // so choosing it must not reload the list.
    const bool period = box != txtData;
    connect(*action, &QAction::triggered, this, [this, box, period] {
        // Opened as a modal window, so the box already holds the chosen day when the period is
        // read below.
        fnOpenForm(QStringLiteral("frmCalendar"), fmModal, QVariant::fromValue<QObject*>(box));
        // The period is read again whether or not a day was chosen.
        if (period) fnLoadData();
    });
    return picker;
}

// The order matters: setPeriodFilter reads the period boxes, so they are filled before it, and the
// filter is in place before the base class opens the record form.
void frmGestioneCassa::fnInit()
{
    // The empty item lets an entry stand without a party.
    fnFillCombo(cmbNominativo, Archive::archive(), QStringLiteral("SELECT * FROM tblAnagrafiche"),
                QStringLiteral("IDAnagrafica"), QStringLiteral("sCognomeRS&sNome"), {.addEmpty = true});
    fnSortItems(cmbNominativo);
    txtMovimentiDal->setText(dayText(kFirstDay));
    // Entries dated after today stay out of the list until the end of the period is moved forward.
    txtMovimentiAl->setText(dayText(Clock::today()));
    setPeriodFilter();
    frmRecordForm::fnInit();
}

// The box is the one place where the start of the period is kept; the filter, the sums and the
// print all read it from here.
QDate frmGestioneCassa::periodStart() const
{
    return fnParseDayFirst(txtMovimentiDal->text());
}

QDate frmGestioneCassa::periodEnd() const
{
    return fnParseDayFirst(txtMovimentiAl->text());
}

// Both ends belong to the period: from 01/03/2024 to 31/03/2024, entries dated on either of those
// days are included. A start later than the end matches no rows. The order is passed again along
// with the filter.
void frmGestioneCassa::setPeriodFilter()
{
    m_data->setFilter(QStringLiteral("dtData >= ? AND dtData <= ?"),
                      {fnSQLDate(periodStart()), fnSQLDate(periodEnd())}, kOrder);
}

// The filter goes first, because loadData reads the rows through it. The sums need no call here,
// as they follow from rowsReset.
void frmGestioneCassa::fnLoadData()
{
    setPeriodFilter();
    m_data->loadData();
}

// Asks the archive for the totals of the period instead of adding up the rows of the list. Dare,
// Avere and the balance are each rounded to two decimals on their own.
void frmGestioneCassa::fnCalculate()
{
    const std::optional<TillTotals> t = fnTillTotals(Archive::archive(), periodStart(), periodEnd());
    // No result from fnTillTotals is handled like a period without rows: both leave m_sums at its
    // defaults.
    const bool any = t && t->rows > 0;
    // To the cent, as shown and printed; a period without rows shows no sums and a balance of 0.
    m_sums = any ? Sums{t->dare.rounded(2), t->avere.rounded(2), t->balance().rounded(2)} : Sums{};
    txtDareE->setText(any ? m_sums.dare.toString(2) : QString());
    txtAvereE->setText(any ? m_sums.avere.toString(2) : QString());
    txtSituazioneEuro->setText(m_sums.balance.toString(2));
}

// Makes the box hold a plain number before the record is written. An empty box becomes 0 and
// passes, a number is put back in its short form, and other text ends the check with a format
// error under the given label.
bool frmGestioneCassa::normaliseAmount(QLineEdit* box, const QString& labelKey)
{
    const QString text = box->text();
    if (text.isEmpty()) {
        box->setText(QStringLiteral("0"));
        return true;
    }
    // A text that is no number is refused, never read as 0.
    if (!fnIsNumeric(text)) return fail(errFormatoDati, labelKey);
    box->setText(fnNumDec(text).toShortString());
    return true;
}

// The first failure ends the checks. Amounts already normalised stay rewritten even if the date is
// refused afterwards. Two amounts of 0 pass, since neither has to be filled.
bool frmGestioneCassa::checkMember()
{
    if (txtDescrizione->text().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Descrizione"));
    if (!normaliseAmount(txtImportoDareE, QStringLiteral("Importo Dare"))) return false;
    if (!normaliseAmount(txtImportoAvereE, QStringLiteral("Importo Avere"))) return false;
    if (txtData->text().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Data"));
    // Reached with a text in the box, so a wrong date is reported as a format error and an empty
    // one, above, as an omitted field.
    if (!fnParseDayFirst(txtData->text()).isValid()) return fail(errFormatoDati, QStringLiteral("Data"));
    return true;
}

void frmGestioneCassa::showButtons(const ButtonStates& states)
{
    // A copy, because the states arrive as const and the lookup button has to be switched off
    // before the base class shows them.
    ButtonStates s = states;
    s[RecordButton::EXECodice] = false; // no lookup by key here
    frmRecordForm::showButtons(s);
    // The entry's date picker and the period pickers are enabled in turn, never together. A new
    // period reloads the rows, which must not happen while an entry is still being written.
    const bool editing = Operation() == opNew || Operation() == opEdit;
    m_pickData->setEnabled(editing);
    m_pickDal->setEnabled(!editing);
    m_pickAl->setEnabled(!editing);
}

void frmGestioneCassa::showStatus(int operation)
{
    // The till book shows no status picture.
    imgStatus->clear();
    // The operation is still recorded as a property of the label, although no picture shows it.
    imgStatus->setProperty("status", operation);
}

// The base class fills the boxes first, then a new entry without a date gets today's. A date that
// is already there is kept, and stored entries are left as they are.
void frmGestioneCassa::showFields()
{
    frmRecordForm::showFields();
    if (Operation() == opNew && txtData->text().isEmpty()) txtData->setText(dayText(Clock::today()));
}

// The party is printed by name: its key is looked up among the items of cmbNominativo, so fnInit
// must have filled that combo before a print. The entry's own key goes out twice, as ID and as
// Codice.
void frmGestioneCassa::printRow(const QSqlRecord& row, PrintRow& print)
{
    const QVariant key = row.value(kKey);
    print.set(QStringLiteral("ID"), key)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("Data"), row.value(QStringLiteral("dtData")))
        .set(QStringLiteral("Anagrafica"),
             fnGetComboText(cmbNominativo, row.value(QStringLiteral("IDAnagrafica")).toLongLong()))
        .set(QStringLiteral("Descrizione"), row.value(QStringLiteral("sDescrizione")))
        .set(QStringLiteral("ImportoDareE"), row.value(QStringLiteral("curImportoDareE")))
        .set(QStringLiteral("ImportoAvereE"), row.value(QStringLiteral("curImportoAvereE")))
        .set(QStringLiteral("Note"), row.value(QStringLiteral("sNote")));
}

// The window keeps ownership; the caller must not delete the job.
RecordPrintJob* frmGestioneCassa::printJob()
{
    return m_print.get();
}
