// Draws the bulk operations, the order posting, the document duplication, the till book and the yearly
// chart into five PNG files of a folder.
// Usage: t4operationsshot <folder>; run off screen with TAVENDO4_HOME on a scratch folder.
#include "Archive.h"
#include "CatalogueWindows.h"
#include "Clock.h"
#include "Config.h"
#include "DocumentWindows.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "WarehouseWindows.h"
#include "frmCarScarDaOrdine.h"
#include "frmDuplicaDocumento.h"
#include "frmOperazioniMagazzino.h"
#include "frmStatistiche.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

namespace {

// Fills a new archive with a small shop and saves five pictures of the warehouse, till, chart,
// order and duplication windows. The fill runs before a window opens, because the windows show its
// rows and one is opened on a document by its key. The first three forms are opened by name and
// pictured inside the main window, while the last two are built here as separate windows and
// pictured alone. One helper lets pending events run before each grab, and the results are
// gathered into a single exit code.
void run(const QString& sql, const QVariantList& values = {})
{
    sqlExec(Archive::archive(), sql, values);
}

// A shop with articles, a supplier order to post, an invoice to copy and a year of till rows.
void fillShop()
{
    // The pictures show codes of their own in place of the ones a new archive starts with.
    run("DELETE FROM tblAliquoteIVA");
    run("DELETE FROM tblUnitaDiMisura");
    // The articles below refer to rate 1 and unit 1.
    run("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Ordinaria', 22), "
        "(2, 'Ridotta', 10)");
    run("INSERT INTO tblUnitaDiMisura (IDUnitaDiMisura, sDescrizione, sAbbreviazione) VALUES (1, 'Pezzi', "
        "'PZ')");
    run("INSERT INTO tblPromozioni (IDPromozione, sDescrizione) VALUES (1, 'Saldi estivi')");
    // Party 1 is the supplier of the order and party 2 the customer of the invoice.
    run("INSERT INTO tblAnagrafiche (IDAnagrafica, IDCategoria, sCognomeRS, sNome) VALUES "
        "(1, 1, 'Ferramenta Verdi S.r.l.', NULL), (2, 1, 'Rossi', 'Mario')");
    // The third text is the purchase price in cents: 1250 is 12.50. Multiplied by 1000 below it
    // becomes 1250000, on the archive's scale of 100000 to the unit.
    const char* const articles[][3] = {
        {"FE001", "Martello da carpentiere", "1250"}, {"FE002", "Cacciavite a croce PH2", "380"},
        {"FE003", "Pinza universale 180 mm", "990"},  {"FE004", "Metro a nastro 5 m", "450"},
        {"FE005", "Chiave inglese 250 mm", "1520"},   {"VI001", "Viti legno 4x40 (100 pz)", "320"}};
    qint64 key = 0;
    for (const auto& a : articles) {
        ++key;
        run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDAliquota, IDUnitaDiMisura) "
            "VALUES (?, ?, ?, 1, 1)",
            {key, QString::fromUtf8(a[0]), QString::fromUtf8(a[1])});
        // The card shares the key of its article. Stock is three times the key, from 3 for the
        // first article to 18 for the sixth, with 10 on order for each.
        run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode, iQtaDisp1, iQtaOrd1, "
            "curPrzAcquistoE) VALUES (?, ?, ?, ?, 10, ?)",
            {key, key, QStringLiteral("80012345%1").arg(key, 5, 10, QLatin1Char('0')), key * 3,
             QString::fromUtf8(a[2]).toLongLong() * 1000});
    }
    // The dates are counted from the current day, so the documents look recent whenever the
    // program runs, and the pictures differ from day to day.
    const QDate today = Clock::today();
    // Document 1 is the supplier order of five days ago, and document 2 the invoice of two days
    // ago that is copied later.
    run("INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDTipoDocFiscale, lNumero, dtData, IDIntestatario, "
        "bDefinitivo, bStornato) VALUES (1, 7, 12, ?, 1, 1, 0), (2, 1, 41, ?, 2, 1, 0)",
        {today.addDays(-5).toString(Qt::ISODate), today.addDays(-2).toString(Qt::ISODate)});
    // The first two rows belong to the order and the third to the invoice.
    run("INSERT INTO tblRighe (IDRiga, IDDocFiscale, IDArticolo, sDescrizione, IDMagazzino, iQuantita) "
        "VALUES "
        "(1, 1, 1, 'Martello da carpentiere', 1, 10), (2, 1, 4, 'Metro a nastro 5 m', 1, 6), "
        "(3, 2, 2, 'Cacciavite a croce PH2', 1, 2)");
    // A year of till rows: sales in, rent and goods out.
    qint64 row = 0;
    // Goes from January to the current month, so a run early in the year gives a short chart. The
    // remainders vary the amounts: January has sales of 2400 + 150 = 2550 and goods of 900 + 80 =
    // 980, while May falls back to 2400 in sales. Rent is the same 1200 each month.
    for (int m = 1; m <= today.month(); ++m) {
        const QString day = QDate(today.year(), m, 1).toString(Qt::ISODate);
        // Each month adds three rows and raises the key three times. The values in the braces are
        // evaluated from left to right, so January gets the keys 1, 2 and 3 in the order of the
        // statement.
        run("INSERT INTO tblMovCassa (IDMovCassa, IDDocFiscale, dtData, IDAnagrafica, sDescrizione, "
            "curImportoDareE, curImportoAvereE) VALUES (?, 0, ?, 0, 'Incassi del mese', 0, ?), "
            "(?, 0, ?, 1, 'Affitto negozio', 120000000, 0), (?, 0, ?, 1, 'Acquisto merce', ?, 0)",
            {++row, day, (2400 + 150 * (m % 5)) * 100000LL, ++row, day, ++row, day,
             (900 + 80 * (m % 4)) * 100000LL});
    }
}

// Lets pending layout and painting finish, then writes a picture of the widget into the folder. It
// returns false when the file cannot be written, and callers put it before the && so that it runs
// even after an earlier failure.
bool save(QWidget* w, const QString& folder, const char* name)
{
    QApplication::processEvents();
    return w->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t4operationsshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4operationsshot: %s\n", qPrintable(error));
        return 1;
    }
    fillShop();
    registerShellWindows();
    registerCatalogueWindows();
    registerWarehouseWindows();
    registerDocumentWindows();
    const auto window = showMainWindowForAdministrator(QSize(1100, 760));
    bool ok = true;

    fnOpenForm(QStringLiteral("frmOperazioniMagazzino"));
    if (auto* ops =
            qobject_cast<frmOperazioniMagazzino*>(fnFindForm(QStringLiteral("frmOperazioniMagazzino")))) {
        // The operation is looked up by the value stored with its entry, so its position in the
        // list does not matter.
        ops->cmbOperazione->setCurrentIndex(
            ops->cmbOperazione->findData(int(frmOperazioniMagazzino::opAggiornaListino)));
        ops->cmbSubListino->setCurrentIndex(1);
        ops->txtSubRicarico->setText(QStringLiteral("30"));
        ok = save(window.get(), folder, "operazioni-magazzino.png") && ok;
    }

    fnOpenForm(QStringLiteral("frmGestioneCassa"));
    ok = save(window.get(), folder, "gestione-cassa.png") && ok;

    fnOpenForm(QStringLiteral("frmStatistiche"));
    if (auto* chart = qobject_cast<frmStatistiche*>(fnFindForm(QStringLiteral("frmStatistiche")))) {
        // Picks the last entry of the list. With an empty list the index is -1, which selects
        // nothing.
        chart->cmbAnno->setCurrentIndex(chart->cmbAnno->count() - 1);
        ok = save(window.get(), folder, "statistiche.png") && ok;
    }

    // Built without a parent, so it is a window of its own and has to be grabbed by itself.
    frmCarScarDaOrdine order;
    order.fnInit();
    order.show();
    ok = save(&order, folder, "car-scar-da-ordine.png") && ok;
    order.hide();

    frmDuplicaDocumento copy;
    // 2 is the key of the invoice inserted by fillShop; the form gets it as a 64-bit number in a
    // variant.
    copy.fnInit(QVariant(qint64(2)));
    // The target type is found by its key 3; the document being copied is of type 1.
    copy.cmbTipoDoc->setCurrentIndex(fnFindItemIndex(copy.cmbTipoDoc, 3));
    // The next number after the 41 of the copied invoice.
    copy.txtNumero->setText(QStringLiteral("42"));
    copy.txtData->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    copy.show();
    ok = save(&copy, folder, "duplica-documento.png") && ok;
    copy.hide();

    if (!ok) std::fprintf(stderr, "t4operationsshot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
