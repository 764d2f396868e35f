/*
 * Shows and edits the rows of one small table, taking what differs between tables from a
 * CodeTableDescriptor: names, fields, the optional third value, the row limit and the report. The
 * constructor builds the card, the grid and the print job from it. checkMember tests the boxes and
 * rewrites a numeric third value. Where a row limit is set, newAllowed tests it early and a guard
 * in the backend tests it again at the save.
 */
#include "frmCodeTable.h"

#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"
#include "Numbers.h"
#include "ReportPrintJob.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

frmCodeTable::frmCodeTable(const CodeTableDescriptor& d, QWidget* parent)
    : frmCodeTable(d,
                   TypedBackend(std::make_unique<DataSourceBackend>(d.table, d.keyField,
                                                                    QStringLiteral("sDescrizione"))),
                   parent)
{
}

// m_d is a reference to the caller's descriptor, which therefore has to outlive the window:
// checkMember, newAllowed and printRow still read it after construction.
frmCodeTable::frmCodeTable(const CodeTableDescriptor& d, TypedBackend<DataSourceBackend> backend,
                           QWidget* parent)
    : frmRecordForm(std::move(backend.owned), {d.section, d.table, d.keyField, d.helpPage}, parent), m_d(d),
      m_data(backend.typed)
{
    setObjectName(d.window);
    m_data->setWindow(this);

    txtDescrizione = addLineField(QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione"),
                                  QStringLiteral("sDescrizione"), QStringLiteral("Standard"));
    QFont bold = txtDescrizione->font();
    bold.setBold(true);
    txtDescrizione->setFont(bold);
    if (!d.wideDescription) txtDescrizione->setMaximumWidth(320);
    setDescriptionBox(txtDescrizione);
    if (d.hasThird()) {
        txtThird = addLineField(d.thirdBox, d.thirdLabel, d.thirdField, d.thirdTag,
                                d.thirdNumeric ? FieldKind::Number : FieldKind::Text, d.thirdMaxLength);
        txtThird->setAlignment(Qt::AlignCenter);
        txtThird->setMaximumWidth(110);
    }
    txtNote =
        addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), d.notesTag);

    // The grid's captions are fixed texts; only the card's labels follow the language table.
    std::vector<DataSourceModel::Column> columns{
        {QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 320}};
    // A numeric third value goes through numberText, the function checkMember also writes the box
    // with, so grid and box show it alike. A text value passes an empty function instead.
    if (d.hasThird())
        columns.push_back({d.thirdField, d.thirdCaption, 0, Qt::AlignCenter,
                           d.thirdNumeric
                               ? std::function<QString(const QVariant&)>(&frmRecordForm::numberText)
                               : std::function<QString(const QVariant&)>()});
    m_model = new DataSourceModel(&m_data->source(), columns, this);
    setGridModel(m_model);
    m_model->attach(grdMainTable);

    if (d.maxRows > 0) {
        // Checked again where the row is stored, so that two users cannot both add the last free place.
        const QString table = d.table;
        const int maxRows = d.maxRows;
        DataSourceBackend* data = m_data;
        m_data->setSaveGuard([table, maxRows, data](const QSqlDatabase& db) {
            // Saving an existing row adds none, so it passes even in a full table. With a limit of
            // 5, a new row passes at 4 rows and is refused at 5; it is also refused when the count
            // cannot be read.
            if (!data->isAddingNew()) return true;
            const QVariant n = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
            return n.isValid() && n.toInt() < maxRows;
        });
    }
    PrintReportRequest request;
    request.sReport = d.report;
    request.sTable = d.printTable;
    request.sPrefix = d.printPrefix;
    m_print = std::make_unique<ReportPrintJob>(request, this);
}

// Defined here because the header only declares RecordPrintJob, and unique_ptr needs the full type
// to delete it.
frmCodeTable::~frmCodeTable() = default;

bool frmCodeTable::checkMember()
{
    if (txtDescrizione->text().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Descrizione"));
    // This test comes before the rewriting below, which would turn an empty box into 0 and hide
    // the omission.
    if (txtThird && m_d.thirdRequired && txtThird->text().isEmpty())
        return fail(errCampoOmesso, m_d.thirdLabel);
    // A rate is stored as the number it reads as: empty becomes 0, "05" becomes 5.
    if (txtThird && m_d.thirdNumeric) txtThird->setText(numberText(fnNumVal(txtThird->text())));
    return true;
}

// A maxRows of 0 means no limit.
bool frmCodeTable::newAllowed() const
{
    return m_d.maxRows == 0 || m_data->rowCount() < m_d.maxRows;
}

void frmCodeTable::printRow(const QSqlRecord& row, PrintRow& print)
{
    print.set(QStringLiteral("ID"), row.value(m_d.keyField))
        .set(QStringLiteral("Codice"), row.value(m_d.keyField))
        .set(QStringLiteral("Descrizione"), row.value(QStringLiteral("sDescrizione")));
    if (m_d.hasThird()) print.set(m_d.thirdPrintColumn, row.value(m_d.thirdField));
}

RecordPrintJob* frmCodeTable::printJob()
{
    return m_print.get();
}
