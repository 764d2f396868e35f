/*
 * Turns a document into the rows of two print tables and runs the report on them. The window has
 * the document row filled by fillDocumentPrintRow, with the totals it passes in;
 * DocumentPrintJob::run then asks its callback for the detail rows, writes them and hands over to
 * ReportPrintJob. Both tables are named in documentReport, so a table renamed there has to be
 * renamed where its rows are built as well.
 */
#include "DocumentPrint.h"

#include "Archive.h"
#include "PrintDatabase.h"

namespace {
QVariant money(Decimal d)
{
    return QVariant::fromValue(d);
}

PrintReportRequest documentReport()
{
    PrintReportRequest request;
    request.sReport = QStringLiteral("doc_fiscalie.lst");
    request.sTable = QStringLiteral("tblRighe");
    request.sPrefix = QStringLiteral("RIG");
    request.sExtraTable = QStringLiteral("tblDocumentiFiscali");
    request.sExtraPrefix = QStringLiteral("DOC");
    return request;
}
} // namespace

void fillDocumentPrintRow(PrintRow& row, const DocumentPrintValues& v, const DocumentTotals& t)
{
    row.set(QStringLiteral("ID"), v.key)
        .set(QStringLiteral("Codice"), v.key)
        .set(QStringLiteral("TipoDocFiscale"), v.tipoDoc)
        .set(QStringLiteral("Numero"), v.numero)
        .set(QStringLiteral("Data"), v.data.isValid() ? QVariant(v.data) : QVariant())
        .set(QStringLiteral("File"), v.file)
        .set(QStringLiteral("Intestatario"), v.intestatario)
        .set(QStringLiteral("Indirizzo"), v.indirizzo)
        .set(QStringLiteral("Pagamento"), v.pagamento)
        .set(QStringLiteral("Banca"), v.banca)
        .set(QStringLiteral("Vettore"), v.vettore)
        .set(QStringLiteral("DataTrasporto"), v.dataTrasporto)
        .set(QStringLiteral("Ora"), v.ora)
        .set(QStringLiteral("Colli"), v.colli)
        .set(QStringLiteral("Aspetto"), v.aspetto)
        .set(QStringLiteral("Porto"), v.porto)
        .set(QStringLiteral("Destinazione"), v.destinazione)
        .set(QStringLiteral("Note"), v.note)
        .set(QStringLiteral("TotaleRigheE"), money(t.totRighe))
        .set(QStringLiteral("IVARigheE"), money(t.ivaRighe))
        .set(QStringLiteral("PrezzoTrasportoE"), money(v.input.transport))
        .set(QStringLiteral("AliquotaTrasporto"), v.input.transportRate.toDouble())
        .set(QStringLiteral("IVATrasportoE"), money(t.ivaTrasp))
        .set(QStringLiteral("TotaleIVAE"), money(t.totIva))
        .set(QStringLiteral("TotaleNettoE"), money(t.totNetto))
        .set(QStringLiteral("Sconto"), v.input.discount.toDouble())
        .set(QStringLiteral("TotaleScontoE"), money(t.totSconto))
        .set(QStringLiteral("ImportoDovutoE"), money(t.impDovuto))
        .set(QStringLiteral("AccontoE"), money(v.input.deposit));
    // The loop runs over all five printed places, not over the groups found. With two groups,
    // Imponibile1 and Imponibile2 get amounts, while places 3 to 5 are set to a null value.
    const std::vector<VatGroup> groups = t.groups(v.input);
    for (size_t i = 0; i < size_t(kPrintedVatGroups); ++i) {
        const bool exists = i < groups.size();
        // Empties a place whose group does not exist. Its argument is worked out before the call,
        // which is why g below falls back to a default VatGroup instead of reading past the end of
        // groups.
        const auto value = [exists](const QVariant& v) { return exists ? v : QVariant(); };
        const VatGroup g = exists ? groups[i] : VatGroup{};
        row.set(QStringLiteral("Imponibile%1").arg(i + 1), value(money(g.taxable)))
            .set(QStringLiteral("Aliquota%1").arg(i + 1), value(g.rate.toDouble()))
            .set(QStringLiteral("Imposta%1").arg(i + 1), value(money(g.tax)));
    }
}

// Price, rate, discount and the total without VAT come from the looked-up DocRowPrint; the texts,
// the quantity and the other prices come from the document row inside it.
PrintRow documentRowPrint(const DocRowPrint& p, const QString& unit)
{
    const DocRow& r = p.row;
    PrintRow row(QStringLiteral("tblRighe"));
    row.set(QStringLiteral("ID"), p.rowKey)
        .set(QStringLiteral("Codice"), QString::number(r.IDArticolo))
        .set(QStringLiteral("CodiceInterno"), r.sCodInterno)
        .set(QStringLiteral("BarCode"), r.sBarCode)
        .set(QStringLiteral("Descrizione"), r.sDescrizione)
        .set(QStringLiteral("PrezzoIVAEsclusaE"), money(p.price))
        .set(QStringLiteral("AliquotaIVA"), p.rate.toDouble())
        .set(QStringLiteral("PrezzoIVAInclusaE"), money(r.curPrzIVAInclusaE))
        .set(QStringLiteral("Sconto"), p.discount.toDouble())
        .set(QStringLiteral("PrezzoUnitarioE"), money(r.curPrzUnitarioE))
        .set(QStringLiteral("Quantita"), r.iQuantita.toDouble())
        .set(QStringLiteral("TotaleRigaE"), money(p.withoutVat))
        .set(QStringLiteral("UnitaDiMisura"), unit);
    return row;
}

std::vector<PrintRow> documentRowsPrint(const QSqlDatabase& db, const std::vector<DocRow>& rows,
                                        const std::function<QString(qint64)>& unit,
                                        const IssuedPercentages* issued)
{
    // One print row for each entry lookUp returns, in the order it returns them; unit is called
    // once for each with the row's unit key.
    std::vector<PrintRow> out;
    for (const DocRowPrint& p : DocRowPrint::lookUp(db, rows, issued))
        out.push_back(documentRowPrint(p, unit(p.row.IDUnitaDiMisura)));
    return out;
}

DocumentPrintJob::DocumentPrintJob(QWidget* window, std::function<std::vector<PrintRow>()> rows)
    : ReportPrintJob(documentReport(), window), m_rows(std::move(rows))
{
}

void DocumentPrintJob::run(bool designer)
{
    // The rows are asked for at this moment, so the print shows the list as it stands when the job
    // runs, not when the job was created.
    const std::vector<PrintRow> rows = m_rows();
    if (rows.empty()) return; // a document without rows gives no report
    // The flag is true for the first row of this run and false for those after it, so it has to
    // start again at true on each run.
    bool first = true;
    for (const PrintRow& r : rows) {
        fnPrintAddRow(r, first);
        first = false;
    }
    ReportPrintJob::run(designer);
}
