// Draws the document window inside the main window, one picture per page (Intestazione, Dettaglio
// Documento, Riepilogo), on a final invoice with rows at two rates and transport, and the first page of
// its print preview. Usage: t4documentsshot <folder>; run off screen with TAVENDO4_HOME on a scratch folder.
#include "Archive.h"
#include "CatalogueWindows.h"
#include "Config.h"
#include "DocumentStore.h"
#include "DocumentWindows.h"
#include "Language.h"
#include "PartiesWindows.h"
#include "ProfileFile.h"
#include "PromptService.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "WarehouseWindows.h"
#include "frmDocFiscali.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// The preview closes at once: the picture is drawn from its pages.
class ClosingPrompt : public QtPromptService
{
public:
    // Stands in for the modal run of a dialog. It returns without waiting for a user, so the print
    // started in main comes back by itself and leaves its pages in the engine to be drawn.
    int execDialog(QDialog* dialog) override
    {
        // Rejecting the dialog lets it finish by the normal cancel path, in agreement with the
        // result returned below.
        dialog->reject();
        return QDialog::Rejected;
    }
};

// Runs one statement on the archive. A failure is printed with its text and the fill goes on; only
// the saving of the document decides what fillShop returns.
void run(const char* sql, const QVariantList& values = {})
{
    DbError err = DbError::None;
    sqlExec(Archive::archive(), QString::fromUtf8(sql), values, &err);
    if (err != DbError::None) std::fprintf(stderr, "t4documentsshot: %s failed\n", sql);
}

// Makes a document row from a VAT-inclusive price and works back to the net one. Price and
// quantity are texts with a decimal comma and must be readable numbers, because the parsed results
// are dereferenced at once. For 0,61 and 200 at 22 % the net price is 0.50 and the row total
// 122.00.
DocRow row(qint64 article, const char* code, const char* description, const char* price, const char* quantity,
           qint64 vat)
{
    DocRow r;
    r.IDArticolo = article;
    r.sCodInterno = QString::fromUtf8(code);
    r.sDescrizione = QString::fromUtf8(description);
    r.iMagazzino = 1;
    r.iListino = 1;
    r.IDAliquota = vat;
    r.IDUnitaDiMisura = 1;
    r.curPrzIVAInclusaE = *Decimal::parse(QString::fromUtf8(price));
    r.iQuantita = *Decimal::parse(QString::fromUtf8(quantity));
    // Key 1 means 22 % and any other key 4 %. This repeats the two rates that fillShop writes into
    // tblAliquoteIVA, so the two places must change together.
    const Decimal rate = Decimal::fromInt(vat == 1 ? 22 : 4);
    // The net price is the gross one times 100 over 100 plus the rate: 24.4 * 100 / 122 is 20, and
    // 18.2 * 100 / 104 is 17.5.
    r.curPrzUnitarioE =
        Decimal::mulDiv(r.curPrzIVAInclusaE, Decimal::fromInt(100), Decimal::fromInt(100) + rate);
    r.curPrzIVAEsclusaE = r.curPrzUnitarioE;
    // The total is taken from the gross price, not the net one, and rounded to cents: 24.4 * 2
    // gives 48.80.
    r.curTotaleE = (r.curPrzIVAInclusaE * r.iQuantita).rounded(2);
    return r;
}

// A shop with its company record, VAT rates, payments, a customer, a carrier, three articles and one
// final invoice.
bool fillShop()
{
    // An update without a condition: it relies on the new archive already having its company
    // record and adds none.
    run("UPDATE tblAnagraficaDitta SET sCognomeRS = 'Ferramenta Rossi', sIndirizzo = 'Via Garibaldi 12', "
        "sCitta = 'Modena', sCap = '41121', sProvincia = 'MO', sTelefono = '059 123456', sPartitaIVA = "
        "'01234567890', sCodiceFiscale = '01234567890'");
    // The pictures show codes of their own in place of the ones a new archive starts with.
    run("DELETE FROM tblAliquoteIVA");
    run("DELETE FROM tblUnitaDiMisura");
    // The keys 1 and 2 are the ones the document rows and the transport refer to.
    run("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Ordinaria', 22), "
        "(2, 'Minima', 4)");
    run("INSERT INTO tblUnitaDiMisura (IDUnitaDiMisura, sDescrizione, sAbbreviazione) VALUES (1, 'Pezzi', "
        "'PZ')");
    run("INSERT INTO tblPagamenti (IDPagamento, sDescrizione) VALUES (1, 'Rimessa diretta'), (2, 'Bonifico "
        "30 "
        "gg')");
    run("INSERT INTO tblAspetti (IDAspetto, sDescrizione) VALUES (1, 'Scatole')");
    // Party 1 is the customer and party 2 the carrier; the header below names them by these keys.
    run("INSERT INTO tblAnagrafiche (IDAnagrafica, IDCategoria, sCognomeRS, sNome, sIndirizzo, sCap, sCitta, "
        "sProvincia, sPartitaIVA, sCodiceFiscale) VALUES (1, 1, 'Bianchi', 'Luca', 'Via Emilia 45', '41100', "
        "'Modena', 'MO', '09876543210', 'BNCLCU75B12F257K'), (2, 5, 'Trasporti Emiliani', '', NULL, NULL, "
        "NULL, "
        "NULL, NULL, NULL)");
    const QList<std::tuple<int, const char*, const char*>> articles = {
        {1, "VT-0840", "Vite autofilettante 8 x 40"},
        {2, "MR-300", "Martello da carpentiere"},
        {3, "LB-01", "Manuale del fai da te"}};
    for (const auto& [id, code, description] : articles) {
        run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDUnitaDiMisura, IDAliquota) "
            "VALUES "
            "(?, ?, ?, 1, 1)",
            {id, QString::fromUtf8(code), QString::fromUtf8(description)});
        run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, iQtaDisp1) VALUES (?, ?, 100)", {id, id});
    }
    // The keys in the header point at the rows inserted above: customer 1, payment 2, carrier 2
    // and goods appearance 1. Those inserts must therefore come first.
    Document doc;
    doc.header.IDTipoDocFiscale = 1;
    doc.header.lNumero = 57;
    doc.header.dtData = QDate(2026, 3, 15);
    doc.header.IDIntestatario = 1;
    doc.header.IDPagamento = 2;
    doc.header.IDVettore = 2;
    doc.header.dtDataTrasporto = QDate(2026, 3, 16);
    doc.header.sOra = QStringLiteral("09:30");
    doc.header.iColli = 2;
    doc.header.IDAspetto = 1;
    doc.header.IDPorto = 1;
    doc.header.sDestinazione = QStringLiteral("Cantiere di via Vignolese 300, Modena");
    doc.header.curPrzTraspE = Decimal::fromInt(15);
    doc.header.IDAlqTrasp = 1;
    doc.header.bDefinitivo = true;
    doc.header.bMovCassa = true;
    // The last row uses VAT key 2, which gives the summary page a second rate. The gross totals
    // are 122.00, 48.80 and 18.20, together 189.00 before transport.
    doc.rows = {row(1, "VT-0840", "Vite autofilettante 8 x 40", "0,61", "200", 1),
                row(2, "MR-300", "Martello da carpentiere", "24,4", "2", 1),
                row(3, "LB-01", "Manuale del fai da te", "18,2", "1", 2)};
    // The document goes through the store rather than plain inserts, and main stops when it cannot
    // be saved.
    return DocumentStore::save(doc) == DbError::None;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t4documentsshot <folder>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4documentsshot: %s\n", qPrintable(error));
        return 1;
    }
    // Declared before the main window, so it is destroyed after it. The service is set by address,
    // so this object has to stay alive until the pointer is reset at the end.
    ClosingPrompt prompt;
    setPromptService(&prompt);
    if (!fillShop()) return 1;
    fnWriteINI(QStringLiteral("updates"), QStringLiteral("ricalcolo1"), QStringLiteral("1"),
               config().sIniFile);
    registerShellWindows();
    registerCatalogueWindows();
    registerPartiesWindows();
    registerWarehouseWindows();
    registerDocumentWindows();
    const auto window = showMainWindowForAdministrator(QSize(1100, 780));
    fnOpenForm(QStringLiteral("frmDocFiscali"));
    auto* form = qobject_cast<frmDocFiscali*>(fnFindForm(QStringLiteral("frmDocFiscali")));
    if (!form) return 1;
    QApplication::processEvents();

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const char* const pages[] = {"doc-fiscali-intestazione.png", "doc-fiscali-dettaglio.png",
                                 "doc-fiscali-riepilogo.png"};
    bool ok = true;
    for (int page = 0; page < 3; ++page) {
        form->selectPage(page);
        QApplication::processEvents();
        ok = window->grab().save(folder.filePath(QLatin1String(pages[page]))) && ok;
    }
    // Prints the invoice as the button would. The preview is dismissed by ClosingPrompt, so the
    // pages can be read from the engine on the next line.
    form->action(RecordButton::Stampa)->trigger();
    // The check comes before the first page is taken, since front() needs at least one.
    if (llMain().pages().isEmpty()) {
        std::fprintf(stderr, "t4documentsshot: the invoice printed no page\n");
        return 1;
    }
    // A reference into the engine's own pages, so nothing may be printed again until the picture
    // is drawn.
    const ReportPage& page = llMain().pages().pages.front();
    // Four pixels to the page unit. With sizes in millimetres an A4 page of 210 x 297 becomes 840
    // x 1188 pixels, and 4 * 25.4 is 101.6 dpi.
    const double k = 4.0; // about 100 dpi
    QImage image(int(page.size.width() * k), int(page.size.height() * k), QImage::Format_RGB32);
    // A new QImage has undefined content, so the paper has to be painted white first.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        ReportPainter::paintPage(p, page, k);
    }
    ok = image.save(folder.filePath(QStringLiteral("doc-fiscali-stampa.png"))) && ok;
    if (!ok) std::fprintf(stderr, "t4documentsshot: cannot write the pictures\n");
    fnCloseAllForms();
    // The windows go now, the print's progress box with them, before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The service must not keep pointing at the local prompt once main returns.
    setPromptService(nullptr);
    return ok ? 0 : 1;
}
