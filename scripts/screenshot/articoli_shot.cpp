// Draws the article window inside the main window, one picture per page (Anagrafica, Lista, Listini,
// Magazzino, Movimenti di Magazzino), with the navigation pane filled.
// Usage: t4articolishot <folder>; run off screen with TAVENDO4_HOME on a scratch folder.
#include "Archive.h"
#include "CatalogueWindows.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "frmArticoli.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTreeWidget>
#include <cstdio>

namespace {

// Fills a new archive with a small shop, opens the article window on it and saves one picture per
// page into the given folder. The statements of the fill go through one helper, which prints a
// failed one and lets the rest go on. The fill comes after the archive is created and before the
// window opens, so that the form finds its articles, code tables and stock log in place. The rows
// refer to each other by fixed keys, so a key changed in one table must be changed in the tables
// that use it.
void run(const char* sql, const QVariantList& values = {})
{
    DbError err = DbError::None;
    sqlExec(Archive::archive(), QString::fromUtf8(sql), values, &err);
    if (err != DbError::None) std::fprintf(stderr, "t4articolishot: %s failed\n", sql);
}

// A small shop: the code tables the lists show, some articles with their cards, and a stock log.
void fillShop()
{
    // The pictures show codes of their own in place of the ones a new archive starts with.
    run("DELETE FROM tblAliquoteIVA");
    run("DELETE FROM tblUnitaDiMisura");
    // The articles below all take rate 1 and unit 1, so these keys must exist.
    run("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Ordinaria', 22), "
        "(2, 'Ridotta', 10), (3, 'Minima', 4)");
    run("INSERT INTO tblUnitaDiMisura (IDUnitaDiMisura, sDescrizione, sAbbreviazione) VALUES (1, 'Pezzi', "
        "'PZ'), (2, 'Confezioni', 'CF')");
    run("INSERT INTO tblClassiArticoli (IDClasse, sDescrizione) VALUES (1, 'Ferramenta'), (2, 'Giardino')");
    run("INSERT INTO tblGruppiArticoli (IDGruppo, sDescrizione) VALUES (1, 'Viteria'), (2, 'Utensili')");
    run("INSERT INTO tblPromozioni (IDPromozione, sDescrizione, dtDal, dtAl) VALUES (1, 'Primavera', "
        "'2024-03-21', '2024-04-30')");
    // The fields are key, code, description, group and class, in that order.
    const QList<std::tuple<int, const char*, const char*, int, int>> articles = {
        {1, "VT-0840", "Vite autofilettante 8 x 40", 1, 1},
        {2, "DD-08", "Dado esagonale M8", 1, 1},
        {3, "RN-08", "Rondella piana M8", 1, 1},
        {4, "MR-300", "Martello da carpentiere", 2, 2},
        {5, "CS-12", "Cesoia da potatura", 2, 2},
        {6, "AN-20", "Annaffiatoio 10 litri", 2, 2},
        {7, "TS-06", "Tassello in nylon 6 mm", 1, 1},
        {8, "GU-L", "Guanti da lavoro taglia L", 2, 2}};
    // Class comes before group in the statement, the reverse of the tuple, so the two are swapped
    // when bound. Amounts are whole numbers, 100000 to the unit: 800000 is 8, a markup of 30 %
    // makes it 1040000, or 10.40, and VAT at 22 % makes that 1268800, or 12.688. The bar code pads
    // the key to five digits, so article 1 gets 8001234500001.
    for (const auto& [id, code, description, group, cls] : articles) {
        // Only article 1 gets the promotion and a note; the others get promotion 0 and a null
        // text.
        run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDClasse, IDGruppo, "
            "IDUnitaDiMisura, IDAliquota, IDPromozione, sNote) VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?)",
            {id, QString::fromUtf8(code), QString::fromUtf8(description), cls, group, id == 1 ? 1 : 0,
             id == 1 ? QStringLiteral("Confezioni da 100 pezzi in arrivo a fine mese") : QString()});
        // 8 bought, markups of 30, 25 and 20 %, at 22 %.
        run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode, iScortaMinima, iScortaAllarme, "
            "sPosizione1, iQtaDisp1, iQtaImp1, iQtaOrd1, sPosizione2, iQtaDisp2, curPrzAcquistoE, "
            "dRicListino1, "
            "curPrzIVAEsclusa1E, curPrzIVAInclusa1E, dRicListino2, curPrzIVAEsclusa2E, curPrzIVAInclusa2E, "
            "dRicListino3, curPrzIVAEsclusa3E, curPrzIVAInclusa3E) VALUES (?, ?, ?, 50, 20, 'Scaffale A3', "
            "?, 12, 100, 'Magazzino retro', 40, 800000, 30, 1040000, 1268800, 25, 1000000, 1220000, 20, "
            "960000, 1171200)",
            {id, id, QStringLiteral("80012345%1").arg(id, 5, 10, QLatin1Char('0')), 100 + 17 * id});
    }
    // The log agrees with the stock card of article 1: 200 in, less 35 and 48 out, leaves 117,
    // which is the 100 + 17 * 1 written above. Change one and the other no longer matches the
    // picture.
    run("INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, dtData, iQtaIn, iQtaOut, sDescrizione) "
        "VALUES "
        "(1, 1, '2024-02-05 09:30:00', 200, 0, 'Carico da fornitore - DDT 118'), "
        "(2, 1, '2024-02-12 16:10:00', 0, 35, 'Vendita al banco'), "
        "(3, 1, '2024-03-01 11:45:00', 0, 48, 'Fattura immediata 57'), "
        "(4, 1, '2024-03-18 10:05:00', 0, 0, 'Rettifica inventario')");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t4articolishot <folder>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4articolishot: %s\n", qPrintable(error));
        return 1;
    }
    fillShop();
    registerShellWindows();
    registerCatalogueWindows();
    const auto window = showMainWindowForAdministrator(QSize(1100, 760));
    fnOpenForm(QStringLiteral("frmArticoli"));
    auto* form = qobject_cast<frmArticoli*>(fnFindForm(QStringLiteral("frmArticoli")));
    auto* pane = fnFindForm(QString::fromLatin1(kNavigationPane));
    if (!form || !pane) return 1;
    // The branches are opened so that the picture shows the entries of the pane and not just its
    // top level.
    if (auto* tree = pane->findChild<QTreeWidget*>()) tree->expandAll();
    QApplication::processEvents();

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The names follow the page numbers of the form: index 0 is the first page and index 4 the
    // last.
    const char* const pages[] = {"articoli-anagrafica.png", "articoli-lista.png", "articoli-listini.png",
                                 "articoli-magazzino.png", "articoli-movimenti.png"};
    bool ok = true;
    for (int page = 0; page < 5; ++page) {
        form->selectPage(page);
        // Pending layout and paint events are handled before the grab, so the picture shows the
        // page just selected.
        QApplication::processEvents();
        ok = window->grab().save(folder.filePath(QLatin1String(pages[page]))) && ok;
    }
    if (!ok) std::fprintf(stderr, "t4articolishot: cannot write the pictures\n");
    // The forms are closed while the main window and the application still exist; both go when
    // main returns.
    fnCloseAllForms();
    return ok ? 0 : 1;
}
