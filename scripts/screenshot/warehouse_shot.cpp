// Draws the two warehouse dialogs for the documentation: "Carico/Scarico Magazzino" with an article
// found by its bar code, and "Controllo Scorte" over a small catalogue.
// Usage: t4warehouseshot <carico-scarico.png> <sottoscorta.png>; run off screen with TAVENDO4_HOME on a
// scratch folder.
#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ShotSupport.h"
#include "frmCaricoScarico.h"
#include "frmSottoscorta.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <cstdio>

namespace {

// Runs one statement on the archive. A failure is only printed and the filling goes on; the exit
// code does not tell of it.
void run(const char* sql, const QVariantList& values = {})
{
    DbError err = DbError::None;
    sqlExec(Archive::archive(), QString::fromUtf8(sql), values, &err);
    if (err != DbError::None) std::fprintf(stderr, "t4warehouseshot: %s failed\n", sql);
}

// Articles with cards: code, description, available in the three warehouses, minimum and alarm.
void fillShop()
{
    // The pictures show codes of their own in place of the ones a new archive starts with.
    run("DELETE FROM tblAliquoteIVA");
    run("DELETE FROM tblUnitaDiMisura");
    // The VAT rate and the unit of measure both take key 1, which every article below refers to
    // with its literal 1, 1.
    run("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Ordinaria', 22)");
    run("INSERT INTO tblUnitaDiMisura (IDUnitaDiMisura, sDescrizione, sAbbreviazione) VALUES (1, 'Pezzi', "
        "'PZ')");
    // The value 10 is what main later looks up by text in the discount list.
    run("INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (1, 'Rivenditori', 10)");
    const QList<std::tuple<int, const char*, const char*, int, int, int, int>> articles = {
        {1, "VT-0840", "Vite autofilettante 8 x 40", 120, 30, 50, 20},
        {2, "DD-08", "Dado esagonale M8", 12, 4, 40, 10},
        {3, "RN-08", "Rondella piana M8", 3, 0, 25, 5},
        {4, "MR-300", "Martello da carpentiere", 6, 2, 5, 2},
        {5, "TS-06", "Tassello in nylon 6 mm", 18, 0, 30, 15}};
    for (const auto& [id, code, description, disp1, disp2, minimum, alarm] : articles) {
        run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDUnitaDiMisura, IDAliquota) "
            "VALUES (?, ?, ?, 1, 1)",
            {id, QString::fromUtf8(code), QString::fromUtf8(description)});
        // Article and stock card share one key. The bar code pads that key to five digits: 1 gives
        // 8001234500001, the code main searches for. The values are bound in column order, not in
        // the tuple's: for VT-0840 minimum 50 and alarm 20 come first, then the quantities 120 and
        // 30. The fixed prices agree with the 22 rate: 1040000 x 1.22 = 1268800.
        run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode, iScortaMinima, iScortaAllarme, "
            "iQtaDisp1, iQtaDisp2, iQtaImp1, iQtaOrd1, curPrzAcquistoE, curPrzIVAEsclusa1E, "
            "curPrzIVAInclusa1E) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 4, 10, 800000, 1040000, 1268800)",
            {id, id, QStringLiteral("80012345%1").arg(id, 5, 10, QLatin1Char('0')), minimum, alarm, disp1,
             disp2});
    }
}

} // namespace

// Fills a new archive before either dialog is made, then draws each in a block of its own, so the
// first is destroyed before the second is built. Returns 2 for missing arguments, 1 when the
// archive or a picture fails, and 0 otherwise.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: t4warehouseshot <carico-scarico.png> <sottoscorta.png>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4warehouseshot: %s\n", qPrintable(error));
        return 1;
    }
    fillShop();
    const auto window = showMainWindowForAdministrator(QSize(1100, 760));

    bool ok = true;
    {
        frmCaricoScarico dlg;
        dlg.fnInit();
        dlg.show();
        dlg.txtBarCode->setText(QStringLiteral("8001234500001"));
        dlg.fnCallFindRecord(QStringLiteral("sBarCode"), dlg.txtBarCode->text(), false);
        // findText gives -1 when no entry reads exactly "10", and the list would then show no
        // choice.
        dlg.cmbSconto->setCurrentIndex(dlg.cmbSconto->findText(QStringLiteral("10")));
        emit dlg.cmbSconto->activated(dlg.cmbSconto->currentIndex());
        dlg.txtQta->setText(QStringLiteral("2"));
        // setText emits textChanged but not textEdited, which Qt keeps for typing, so it is sent
        // by hand as activated is above.
        emit dlg.txtQta->textEdited(dlg.txtQta->text());
        QApplication::processEvents();
        ok = dlg.grab().save(QString::fromLocal8Bit(argv[1])) && ok;
    }
    {
        frmSottoscorta dlg;
        dlg.fnInit();
        dlg.fnSelectRecord();
        dlg.show();
        // The first row is selected only if there is one: topLevelItem(0) is null on an empty
        // list.
        if (dlg.lvwMain->topLevelItemCount() > 0) dlg.lvwMain->topLevelItem(0)->setSelected(true);
        QApplication::processEvents();
        ok = dlg.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    }
    if (!ok) std::fprintf(stderr, "t4warehouseshot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
