// The print of a document: its one row of the documents' print table (published as the "DOC" variables),
// the rows of the rows' table ("RIG" fields), and the job that writes them and runs "doc_fiscalie.lst".
#pragma once

#include "DocRowPrint.h"
#include "Document.h"
#include "DocumentTotals.h"
#include "PrintRow.h"
#include "ReportPrintJob.h"

#include <functional>
#include <vector>

// The values of a document as its window shows them, for its print row.
struct DocumentPrintValues
{
    qint64 key = 0;
    QString tipoDoc;
    qint64 numero = 0;
    QDate data;
    QString file;
    QString intestatario;
    QString indirizzo;
    QString pagamento;
    QString banca;
    QString vettore;
    QString dataTrasporto;
    QString ora;
    qint64 colli = 0;
    QString aspetto;
    QString porto;
    QString destinazione;
    QString note;
    TotalsInput input; // transport, its rate, the discount and the deposit
};

// The VAT groups the document row holds: the four rates the VAT table can hold, and the group of the rows
// and transport without a rate.
inline constexpr int kPrintedVatGroups = 5;

// The document row: the values, the totals and its VAT groups; a group the document does not have stays
// empty, so that the summary prints only the groups there are.
void fillDocumentPrintRow(PrintRow& row, const DocumentPrintValues& values, const DocumentTotals& totals);

// One row of the rows' table, with the abbreviation of its unit.
PrintRow documentRowPrint(const DocRowPrint& r, const QString& unit);
// The rows' table rows of a document's rows, each with the discount it was priced with and its rate as
// the VAT table holds it at print time, or as a final document was issued with it (issued); unit gives
// the abbreviation of a unit key.
std::vector<PrintRow> documentRowsPrint(const QSqlDatabase& db, const std::vector<DocRow>& rows,
                                        const std::function<QString(qint64)>& unit,
                                        const IssuedPercentages* issued = nullptr);

class DocumentPrintJob : public ReportPrintJob
{
public:
    // rows: the rows' table rows of the document shown, written after its document row; none prints
    // nothing.
    DocumentPrintJob(QWidget* window, std::function<std::vector<PrintRow>()> rows);
    // The window fills the document row; the rows follow in run().
    QString printTable() const override { return QStringLiteral("tblDocumentiFiscali"); }
    void run(bool designer) override;

private:
    std::function<std::vector<PrintRow>()> m_rows;
};
