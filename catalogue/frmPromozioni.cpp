/*
 * Edits promotions, each a description with a first day, a last day and a discount, above a grid
 * that lists them. Each date is a box with a picker beside it; the picker opens the calendar
 * window, which writes into the box, so a picked day meets the same checks as a typed one.
 * checkMember tests the description, the dates and their order. The discounts list serves the card
 * and also supplies the discount's text for printing.
 */
#include "frmPromozioni.h"

#include "CalendarMonth.h"
#include "CodeTableKeys.h"
#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "ReportPrintJob.h"
#include "WindowManager.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

namespace {
const QString kTable = QStringLiteral("tblPromozioni");
const QString kKey = QStringLiteral("IDPromozione");
} // namespace

frmPromozioni::frmPromozioni(QWidget* parent)
    : frmPromozioni(
          TypedBackend(std::make_unique<DataSourceBackend>(kTable, kKey, QStringLiteral("sDescrizione"))),
          parent)
{
}

frmPromozioni::frmPromozioni(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(std::move(backend.owned),
                    {Lng::Promozioni::Section.toString(), kTable, kKey, QStringLiteral("promozioni.html")},
                    parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmPromozioni"));
    m_data->setWindow(this);

    txtDataDal = addDateField(QStringLiteral("txtDataDal"), QStringLiteral("Dal"), QStringLiteral("dtDal"),
                              &imgEXEDataDal, &m_pickDal);
    txtDataAl = addDateField(QStringLiteral("txtDataAl"), QStringLiteral("Al"), QStringLiteral("dtAl"),
                             &imgEXEDataAl, &m_pickAl);
    txtDescrizione = addLineField(QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione"),
                                  QStringLiteral("sDescrizione"), QStringLiteral("Standard"));
    QFont bold = txtDescrizione->font();
    bold.setBold(true);
    txtDescrizione->setFont(bold);
    txtDescrizione->setMaximumWidth(320);
    setDescriptionBox(txtDescrizione);
    cmbSconto =
        addChoiceField(QStringLiteral("cmbSconto"), QStringLiteral("Sconto"), QStringLiteral("IDSconto"));
    cmbSconto->setMaximumWidth(110);
    txtNote =
        addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());

    m_model = new DataSourceModel(&m_data->source(),
                                  {{QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 320},
                                   {QStringLiteral("dtDal"), QStringLiteral("dal"), 110, Qt::AlignCenter},
                                   {QStringLiteral("dtAl"), QStringLiteral("al"), 110, Qt::AlignCenter}},
                                  this);
    setGridModel(m_model);
    m_model->attach(grdMainTable);

    PrintReportRequest request;
    request.sReport = QStringLiteral("promozioni.lst");
    request.sTable = kTable;
    request.sPrefix = QStringLiteral("PRO");
    m_print = std::make_unique<ReportPrintJob>(request, this);
}

frmPromozioni::~frmPromozioni() = default;

// Returns the box and hands the button and the action back through the two pointers, which must
// not be null. showButtons relies on the actions stored this way.
QLineEdit* frmPromozioni::addDateField(const QString& name, const QString& labelKey, const QString& field,
                                       QToolButton** button, QAction** action)
{
    QLineEdit* box = addLineField(name, labelKey, field, QStringLiteral("Date"), FieldKind::Date, 10);
    auto* picker = new QToolButton(this);
    // Drops the "txt" prefix: "txtDataDal" gives "DataDal" and so "imgEXEDataDal". A name passed
    // in needs a prefix of three characters.
    picker->setObjectName(QStringLiteral("imgEXE") + name.mid(3));
    *action = fnPictureButton(picker, IconRole::Lookup,
                              lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") + labelText(labelKey) +
                                  QLatin1Char(']'));
    (*action)->setEnabled(false);
    // The picker starts on the box's date and writes the chosen day into it.
    connect(*action, &QAction::triggered, this, [box] {
        fnOpenForm(QStringLiteral("frmCalendar"), fmModal, QVariant::fromValue<QObject*>(box));
    });
    besideBox(box, picker);
    *button = picker;
    return box;
}

void frmPromozioni::fnInit()
{
    // The discounts are read once, when the window opens: the empty item first, then by text.
    fnFillLookup(cmbSconto, CodeTable::Sconti);
    // Runs after the list is filled, so that the discounts are there for whatever the base class
    // shows.
    frmRecordForm::fnInit();
}

// The two failures get different messages: an empty box is a missing field, while text that cannot
// be read as a date with the day first is a format error.
bool frmPromozioni::checkDate(QLineEdit* box, const QString& labelKey)
{
    if (box->text().isEmpty()) return fail(errCampoOmesso, labelKey);
    if (!fnParseDayFirst(box->text()).isValid()) return fail(errFormatoDati, labelKey);
    return true;
}

bool frmPromozioni::checkMember()
{
    if (txtDescrizione->text().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Descrizione"));
    // The second date is looked at only when the first is good, so one message appears at a time.
    // Both are known to be valid when they are compared below.
    if (!checkDate(txtDataDal, QStringLiteral("Dal")) || !checkDate(txtDataAl, QStringLiteral("Al")))
        return false;
    // A promotion of one day has both dates equal.
    if (fnParseDayFirst(txtDataDal->text()) > fnParseDayFirst(txtDataAl->text())) {
        // Reached, for example, with Dal on the 10th and Al on the 5th of the same month. The
        // message names both boxes by their labels.
        fnShowOwnError(errConfronto, labelText(QStringLiteral("Dal")), labelText(QStringLiteral("Al")));
        return false;
    }
    return true;
}

void frmPromozioni::showButtons(const ButtonStates& states)
{
    frmRecordForm::showButtons(states);
    // The pickers work only while adding or editing, since a day picked while browsing would
    // change a box that is not being edited.
    const bool editing = Operation() == opNew || Operation() == opEdit;
    m_pickDal->setEnabled(editing);
    m_pickAl->setEnabled(editing);
}

void frmPromozioni::resync()
{
    // Cancelling reads the promotions again: the first of the list shows, whatever showed before.
    m_data->loadData();
}

// The dates are handed over as stored, but the discount is looked up in the combo box by the row's
// key, so the list must be filled before printing. A row without a discount is looked up as key 0.
void frmPromozioni::printRow(const QSqlRecord& row, PrintRow& print)
{
    const QVariant key = row.value(kKey);
    // The discount as the list shows it; empty without one, or when it left the discounts table.
    print.set(QStringLiteral("ID"), key)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("DataDal"), row.value(QStringLiteral("dtDal")))
        .set(QStringLiteral("DataAl"), row.value(QStringLiteral("dtAl")))
        .set(QStringLiteral("Descrizione"), row.value(QStringLiteral("sDescrizione")))
        .set(QStringLiteral("Sconto"),
             fnGetComboText(cmbSconto, row.value(QStringLiteral("IDSconto")).toLongLong()));
}

RecordPrintJob* frmPromozioni::printJob()
{
    return m_print.get();
}
