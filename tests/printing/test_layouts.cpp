/*
 * Prints the shipped report projects on made-up rows and checks what comes out, and measures the
 * layouts themselves for items or texts that do not fit. The printing tests fill the print tables
 * with fixtureRow(), run the report with scripted dialogs and read the texts from the resulting
 * page model, in one case also from an exported PDF. The measuring tests load the project files
 * directly and need no print run. The expected texts follow from the fixture, so a change to its
 * values changes them too. Each test starts from a new program folder and company archive.
 */
#include "ListLabelDriver.h"
#include "PdfText.h"
#include "PrintDatabase.h"
#include "PrintFixture.h"
#include "ProgramFolder.h"
#include "ReportPainter.h"
#include "ReportValue.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

namespace {

// The width of a text in an item's font, in mm, measured as the PDF is drawn: point sizes on a 300 dpi
// device.
double drawnWidth(const ReportItem& it, const QString& text)
{
    // Sets the scale of both the device and the result. The metrics turn points into pixels by the
    // device's resolution, so a 9 pt font is 37.5 pixels high here, whatever the screen.
    const double dpi = 300;
    QImage device(1, 1, QImage::Format_RGB32);
    // Qt takes the resolution in dots per metre: 300 / 0.0254 rounds to 11811.
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    QFont font(it.font.family);
    font.setPointSizeF(it.font.pointSize);
    font.setBold(it.font.bold);
    font.setItalic(it.font.italic);
    // Pixels to inches to millimetres: 300 pixels are one inch, 25.4 mm.
    return QFontMetricsF(font, &device).horizontalAdvance(text) / dpi * 25.4;
}

// The texts of all pages in page order, for checks that must not depend on where a page breaks.
QStringList allTexts(const PageModel& model)
{
    QStringList out;
    for (const ReportPage& p : model.pages)
        out << p.texts();
    return out;
}

// Prints a shipped project the way its window does, on three fixture rows; the preview is closed at once.
PageModel printShipped(const PrintReportRequest& request)
{
    ScriptedPrompt prompt;
    const PrintTable* table = printTable(request.sTable);
    // 1234.5 is the first amount of the header; the stock valuation shows it as "€ 1.234,50".
    fnPrintSetHeader(true, PrintHeaderParams{{1234.5, 0, 0, 0, 0, 0}, {}, {1, 1, 1, 1, 1, 1}}, 1);
    // The rows have the keys 0, 1 and 2. Their other whole numbers are 7, 8 and 9, and their
    // decimals 22, which keeps the columns apart in the expected texts. The flag is true for the
    // first row only.
    for (int i = 0; i < 3; ++i)
        fnPrintAddRow(table->name, i == 0, fixtureRow(*table, i, 22.0, 7));
    if (!request.sExtraTable.isEmpty())
        fnPrintAddRow(request.sExtraTable, true, fixtureRow(*printTable(request.sExtraTable), 0, 22.0, 7));
    // Labels bring up a dialog of their own before the preview, and it has to be accepted for the
    // run to go on. Its answer must be queued first, because dialogs are answered in the order of
    // the queue.
    if (request.bLabels)
        prompt.dialogs.push_back([](QDialog* d) {
            d->accept();
            return int(QDialog::Accepted);
        });
    prompt.dialogs.push_back([](QDialog* d) {
        d->reject();
        return int(QDialog::Rejected);
    });
    ReportEngine ll;
    fnLLRunReport(ll, nullptr, request, false);
    // A refused run returns no pages; the log then shows the message behind the failed check.
    if (!prompt.shown.isEmpty()) qWarning() << prompt.shown.front().text;
    return ll.pages();
}
} // namespace

class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test and each data row, so no row sees print
    // tables or files left by the one before.
    void init() { m_home = shopWithReports(); }
    void cleanup() { m_home.reset(); }

    void shippedProjectPrintsItsTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("asVariables");
        QTest::addColumn<QStringList>("expected"); // texts that must show on the first page

        // Expected from each project in the table. The first two texts come from the company
        // record of makeCompanyArchive(); the page count is only a placeholder until the list has
        // been printed.
        const QStringList header{"Ferramenta Rossi", "P. IVA v-PartitaIVA", "Pagina 1 di 1"};
        const auto row = [&](const char* file, const char* table, const char* prefix, bool asVariables,
                             QStringList expected) {
            // The file name also serves as the name of the data row, so a failure tells which
            // project it was.
            QTest::newRow(file) << file << table << prefix << asVariables << header + expected;
        };
        // Texts are "<column> <key>", so "Descrizione 2" proves that the third and last row was
        // printed.
        row("pagamenti.lst", "tblPagamenti", "PAG", false, {"Modalità di pagamento", "Descrizione 2"});
        row("aspetti.lst", "tblAspetti", "ASP", false, {"Aspetto dei beni", "Descrizione 0"});
        // "8" is a whole number of the second row: key 1 plus the offset 7.
        row("classi.lst", "tblClassiArticoli", "CLA", false, {"Classi articoli", "8"});
        row("titoli_anagrafici.lst", "tblTitoliAnagrafici", "TIT", false, {"Titoli anagrafici"});
        row("gruppi.lst", "tblGruppiArticoli", "GRP", false, {"Gruppi articoli"});
        row("unita_di_misura.lst", "tblUnitaDiMisura", "UMS", false, {"Unità di misura", "Abbreviazione 1"});
        row("sconti.lst", "tblSconti", "SCO", false, {"Sconti", "22,00"});
        row("aliquote_iva.lst", "tblAliquoteIVA", "ALQ", false, {"Aliquote IVA", "22,00"});
        row("agenda.lst", "tblScadenze", "AGE", false, {"Agenda", "31/12/2024", "Note 2"});
        row("promozioni.lst", "tblPromozioni", "PRO", false, {"Promozioni", "31/12/2024", "22,00"});
        row("movimenti_cassae.lst", "tblMovCassa", "CSS", false,
            {"Movimenti di cassa", "€ 12,50", "31/12/2024"});
        row("codici_comuni.lst", "tblCodiciComuni", "CCM", true,
            {"Codici dei comuni", "Comune 2", "CodiceCatastale 0"});
        row("banche.lst", "tblBanche", "BNK", true, {"Banche", "Denominazione 1", "ABI 1"});
        row("anagrafiche.lst", "tblAnagrafiche", "ANA", true, {"Anagrafica", "CognomeRS 0", "31/12/2024"});
        row("utenti.lst", "tblAnagrafiche", "ANA", true, {"Utenti", "UserName 2"});
        row("rubrica.lst", "tblAnagrafiche", "ANA", false, {"Rubrica", "Email 1"});
        row("articolie.lst", "tblArticoli", "ART", true, {"Scheda articolo", "Descrizione 0", "€ 12,50"});
        // The decimal 22.0 shows as "22" here, while other projects print it as "22,00": the
        // format belongs to the item, not to the value.
        row("inventarioe.lst", "tblArticoli", "ART", false, {"Inventario", "22", "€ 12,50"});
        row("listino1e.lst", "tblArticoli", "ART", false, {"Listino prezzi 1", "€ 12,50"});
        row("listino2e.lst", "tblArticoli", "ART", false, {"Listino prezzi 2"});
        row("listino3e.lst", "tblArticoli", "ART", false, {"Listino prezzi 3"});
        row("valorizzazionee.lst", "tblArticoli", "ART", false, {"Valorizzazione scorte", "€ 1.234,50"});
    }

    void shippedProjectPrintsItsTable()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, prefix);
        QFETCH(bool, asVariables);
        QFETCH(QStringList, expected);
        const auto layout = ReportLayout::load(programPath("REPORTS/" + file));
        QVERIFY(layout);
        // Every name is the header's or a column of this project's own table.
        for (const QString& name : layout->referencedNames()) {
            // A name is a prefix, an underscore and a column: ALQ_Aliquota gives "ALQ" and
            // "Aliquota". Only the first underscore divides it, so a column may contain others.
            const QString p = name.section('_', 0, 0);
            const QString column = name.section('_', 1);
            // INT stands for the company record in every project; other names are looked up in the
            // table under test.
            const PrintTable* t = printTable(p == "INT" ? "tblAnagraficaDitta" : table);
            QVERIFY2((p == "INT" || p == prefix) && t->column(column), qPrintable(name));
            QVERIFY2(column != "Password", "a layout shows a password");
        }
        PrintReportRequest request;
        request.sReport = file;
        request.sTable = table;
        request.sPrefix = prefix;
        request.bAsVariables = asVariables;
        const PageModel model = printShipped(request);
        QVERIFY(!model.isEmpty());
        // The number of pages depends on the layout and is known only now, so the placeholder gets
        // the real count.
        expected.replaceInStrings("Pagina 1 di 1", QStringLiteral("Pagina 1 di %1").arg(model.pages.size()));
        // contains() on a string list compares whole texts, so "8" is not satisfied by an "18"
        // somewhere on the page.
        const QStringList texts = model.pages.front().texts();
        for (const QString& e : expected)
            QVERIFY2(texts.contains(e), qPrintable(e + " not in " + texts.join('|')));
    }

    void itemsStayInsideTheirBands()
    {
        const QDir dir(programPath("REPORTS"));
        const QStringList files = dir.entryList({"*.lst", "*.lbl"}, QDir::Files);
        // A fixed count, so that a project missing from the folder is noticed; it has to change
        // when a project is added or removed.
        QCOMPARE(files.size(), 24);
        for (const QString& f : files) {
            const auto l = ReportLayout::load(dir.filePath(f));
            QVERIFY2(l, qPrintable(f));
            // Items may fill the label itself, or on a list the page less its margins.
            const QSizeF room = l->type == ProjectType::Label ? l->label.size : l->page.contentRect().size();
            // Only the right and bottom edges are checked, with 0.01 mm of slack for decimal
            // positions that do not add up exactly.
            const auto check = [&](const std::vector<ReportItem>& items, double height) {
                for (const ReportItem& it : items) {
                    const QString where = f + ": " + it.name + it.text;
                    QVERIFY2(it.rect.right() <= room.width() + 0.01, qPrintable(where));
                    QVERIFY2(it.rect.bottom() <= height + 0.01, qPrintable(where));
                }
            };
            for (const ReportBand& b : l->bands)
                check(b.items, b.height);
            check(l->labelItems, room.height());
            if (l->type == ProjectType::List)
                QVERIFY2(l->itemsPerTable() > 0, qPrintable(f));
            else
                QCOMPARE(l->itemsPerPage(), 24);
        }
    }

    // A caption of a shipped layout (a column heading, a label) is drawn whole inside its box: one wider
    // than its box runs over its neighbour and loses letters.
    void fixedTextsFitTheirBoxes()
    {
        const QDir dir(programPath("REPORTS"));
        // Collects the misfits of all files, so that one run lists each of them with its
        // measurements.
        QStringList tooWide;
        for (const QString& f : dir.entryList({"*.lst", "*.lbl"}, QDir::Files)) {
            const auto l = ReportLayout::load(dir.filePath(f));
            QVERIFY2(l, qPrintable(f));
            // Takes the items of labels and bands into one list, so both project types go through
            // the same check.
            std::vector<ReportItem> items = l->labelItems;
            for (const ReportBand& b : l->bands)
                items.insert(items.end(), b.items.begin(), b.items.end());
            for (const ReportItem& it : items) {
                // The width of a field depends on its data, and a wrapped text may use several
                // lines, so neither can be judged this way.
                if (it.kind != ItemKind::Text || it.wordWrap || it.text.isEmpty()) continue;
                const double mm = drawnWidth(it, it.text);
                if (mm > it.rect.width())
                    tooWide << QStringLiteral("%1: \"%2\" needs %3 mm, has %4")
                                   .arg(f, it.text)
                                   .arg(mm, 0, 'f', 1)
                                   .arg(it.rect.width(), 0, 'f', 1);
            }
        }
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QStringLiteral("; "))));
    }

    // The document's row columns hold the widest values a row gives them whole: a price of more than 1 000 €
    // with 5 decimals (from a price with VAT typed on the article card), a quantity of four figures and three
    // decimals, an amount of six figures.
    void documentColumnsHoldTheirWidestValues()
    {
        const auto l = ReportLayout::load(programPath("REPORTS/doc_fiscalie.lst"));
        QVERIFY(l);
        // The values are written with a decimal point, as the engine takes numbers; the item's own
        // format turns them into the printed form.
        const QHash<QString, QString> widest{{"RIG_PrezzoIVAEsclusaE", "12345.68033"},
                                             {"RIG_Quantita", "9999.999"},
                                             {"RIG_TotaleRigaE", "123456.78"}};
        QStringList tooWide, seen;
        for (const ReportBand& b : l->bands)
            for (const ReportItem& it : b.items) {
                if (it.kind != ItemKind::Field || !widest.contains(it.name)) continue;
                seen << it.name;
                // Uses the item's format and decimals, so the text measured is the one that would
                // be printed.
                const QString shown = formatReportValue({widest.value(it.name), LL_NUMERIC}, it.format,
                                                        it.decimals, it.maxDecimals);
                QVERIFY2(shown.contains(QLatin1Char(',')), qPrintable(shown)); // read as a number
                const double mm = drawnWidth(it, shown);
                if (mm > it.rect.width())
                    tooWide << QStringLiteral("\"%1\" needs %2 mm, has %3")
                                   .arg(shown)
                                   .arg(mm, 0, 'f', 1)
                                   .arg(it.rect.width(), 0, 'f', 1);
            }
        seen.sort();
        // Each column must have been met exactly once. Without this check a renamed field would be
        // skipped in the loop and the test would pass without measuring it.
        QCOMPARE(seen, (QStringList{"RIG_PrezzoIVAEsclusaE", "RIG_Quantita", "RIG_TotaleRigaE"}));
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QStringLiteral("; "))));
    }

    // Thirty articles on sheets of 24 give two pages: keys 0 to 23 on the first, 24 to 29 on the
    // second.
    void labelsFillTheSheet()
    {
        ScriptedPrompt prompt;
        const PrintTable* table = printTable("tblArticoli");
        fnPrintSetHeader(true, PrintHeaderParams{}, 1);
        for (int i = 0; i < 30; ++i)
            fnPrintAddRow(table->name, i == 0, fixtureRow(*table, i, 22.0, 7));
        // The first dialog belongs to the labels and is accepted; the second is the preview,
        // closed at once.
        prompt.dialogs.push_back([](QDialog* d) {
            d->accept();
            return int(QDialog::Accepted);
        });
        prompt.dialogs.push_back([](QDialog* d) {
            d->reject();
            return int(QDialog::Rejected);
        });
        ReportEngine ll;
        fnLLRunReport(ll, nullptr, {"articolo.lbl", "tblArticoli", "ART", false, {}, {}, {}, true}, false);
        QCOMPARE(int(ll.pages().pages.size()), 2);
        const QStringList first = ll.pages().pages.front().texts();
        QVERIFY(first.contains("Descrizione 0") && first.contains("Descrizione 23") &&
                !first.contains("Descrizione 24"));
        QVERIFY(first.contains("BarCode 5"));
        // One price for each label, so 24 of them means that no place on the sheet stayed empty.
        QCOMPARE(first.count("€ 12,50"), 24);
    }

    // Prints three rows together with one record of the document table, then checks the page model
    // and the PDF made from it. The euro amounts are a lower limit: 3 × 2 for the rows, 4 × 2 for
    // the VAT groups and 8 for the totals, 22 in all.
    void documentShowsRowsVatGroupsAndTotalsInItsPdf()
    {
        PrintReportRequest request{"doc_fiscalie.lst",    "tblRighe", "RIG", false, {},
                                   "tblDocumentiFiscali", "DOC",      false};
        const PageModel model = printShipped(request);
        QCOMPARE(int(model.pages.size()), 1);
        const QStringList texts = allTexts(model);
        for (const char* e : {"TipoDocFiscale 0", "N. 7", "del 31/12/2024", "Intestatario 0", "Descrizione 2",
                              "Importo dovuto", "Imponibile", "Totale IVA"})
            QVERIFY2(texts.contains(e), e);
        // Row amounts, the four VAT groups and the nine totals all show in euro.
        QVERIFY(texts.count("€ 12,50") >= 3 * 2 + 4 * 2 + 8);
        const QString pdf = m_home->file("documento.pdf");
        QVERIFY(ReportPainter::exportPdf(model, pdf));
        // Read back from the written file, so the check covers the export too. The search is for
        // parts of one long text, unlike the whole texts compared above.
        const QString text = pdfText(pdf);
        for (const char* e :
             {"Ferramenta Rossi", "Intestatario 0", "Importo dovuto", "Pagina 1 di 1", "€ 12,50"})
            QVERIFY2(text.contains(QString::fromUtf8(e)), e);
    }

private:
    // Held by pointer so that cleanup() can end the folder's life between tests, while the test
    // object itself lives for the whole run.
    std::unique_ptr<TestProgramFolder> m_home;
};

QTEST_MAIN(TestLayouts)
#include "test_layouts.moc"
