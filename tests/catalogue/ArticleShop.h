// The set-up of the article window's tests: the catalogue shop with its navigation pane loaded, the
// code tables the lists show, articles with their stock cards, and another user's stock postings.
#pragma once

#include "ArticleBackend.h"
#include "CatalogueShop.h"
#include "ItemKeys.h"
#include "ListHelpers.h"
#include "OtherUser.h"
#include "ShellWindows.h"
#include "StockCardPages.h"
#include "WindowManager.h"
#include "frmArticoli.h"
#include "frmTView.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

struct ArticleShop : CatalogueShop
{
    frmTView* pane = nullptr;

    ArticleShop()
    {
        registerShellWindows();
        pane = qobject_cast<frmTView*>(fnLoadForm(QString::fromLatin1(kNavigationPane)));
        run("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Ordinaria', 22), "
            "(2, 'Ridotta', 10), (3, 'Minima', 4)");
        run("INSERT INTO tblUnitaDiMisura (IDUnitaDiMisura, sDescrizione, sAbbreviazione) VALUES (1, "
            "'Pezzi', "
            "'PZ'), (2, 'Metri', 'MT')");
        run("INSERT INTO tblClassiArticoli (IDClasse, sDescrizione) VALUES (1, 'Ferramenta')");
        run("INSERT INTO tblGruppiArticoli (IDGruppo, sDescrizione) VALUES (1, 'Viteria')");
        run("INSERT INTO tblPromozioni (IDPromozione, sDescrizione, dtDal, dtAl) VALUES (1, 'Estate', "
            "'2024-06-01', '2024-08-31')");
    }
    ~ArticleShop()
    {
        fnCloseAllForms();
        if (pane) fnUnloadForm(pane);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An article at the ordinary rate, with a stock card of the same key holding qty in warehouse 1
    // and the prices of list 1 (8 bought, 30 % markup).
    static void article(qint64 key, const QString& description, const QString& codInterno = {},
                        double qty = 10)
    {
        run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDClasse, IDGruppo, "
            "IDUnitaDiMisura, "
            "IDAliquota, IDPromozione, sNote) VALUES (?, ?, ?, 1, 1, 1, 1, 1, 'nota')",
            {key, codInterno.isEmpty() ? QVariant() : QVariant(codInterno), description});
        run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, IDCategoria, sBarCode, iScortaMinima, "
            "iQtaDisp1, "
            "curPrzAcquistoE, dRicListino1, curPrzIVAEsclusa1E, curPrzIVAInclusa1E) VALUES (?, ?, 7, ?, 2, "
            "?, "
            "800000, 30, 1040000, 1268800)",
            {key, key, QStringLiteral("8001%1").arg(key, 9, 10, QLatin1Char('0')), qty});
    }

    static int count(const QString& sql, const QVariantList& values = {})
    {
        return scalar(sql, values).toInt();
    }

    // The group under which the tree files an article.
    QString groupOf(qint64 key) const
    {
        const QTreeWidgetItem* node = pane->node(fnBuildItemKey("ART", "01", key, key, 1));
        return node && node->parent() ? node->parent()->text(0) : QString();
    }
};

// A stock posting by another user: warehouse 1 of the article receives qty, with its log row.
inline void postStock(OtherUser& other, qint64 article, double qty)
{
    QVERIFY(
        other.exec("UPDATE tblMagazzino SET iQtaDisp1 = iQtaDisp1 + ? WHERE IDArticolo = ?", {qty, article}));
    QVERIFY(other.exec(
        "INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, dtData, iQtaIn, iQtaOut, "
        "sDescrizione) VALUES ((SELECT COALESCE(MAX(IDMovMagazzino), 0) + 1 FROM tblMovMagazzino), "
        "?, '2024-03-05 10:00:00', ?, 0, 'Carico da fornitore')",
        {article, qty}));
}

inline void press(frmArticoli& w, RecordButton b)
{
    QVERIFY2(w.action(b)->isEnabled(), qPrintable(recordButtonKey(b)));
    w.action(b)->trigger();
}

// Types into a box as the user does: the cascade follows typed text only.
inline void type(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}
