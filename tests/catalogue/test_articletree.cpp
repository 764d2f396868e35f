// The article window with the navigation pane and its finders: where the tree files an article, the
// tree kept in step by save, delete and close, and the ways of finding an article (the letter filter,
// the lookups, fnCallFindRecord with 0 and with a key the filter hides).
#include "ArticleShop.h"
#include "CatalogueWindows.h"
#include "frmCerca.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using B = RecordButton;

namespace {

// Chooses an entry of the letter filter as a click does.
void chooseLetter(frmArticoli& w, const QString& letter)
{
    const int index = w.cmbSelezione->findText(letter);
    QVERIFY(index >= 0);
    w.cmbSelezione->setCurrentIndex(index);
    emit w.cmbSelezione->activated(index);
}

QStringList listed(frmArticoli& w)
{
    QStringList out;
    for (int row = 0; row < w.data().rowCount(); ++row)
        out << w.data().source().valueAt(row, QStringLiteral("sDescrizione")).toString();
    return out;
}

// A lookup answered by typing into the find dialog and pressing OK.
std::function<int(QDialog*)> findTyping(const QString& text)
{
    return [text](QDialog* d) {
        auto* find = qobject_cast<frmCerca*>(d);
        find->txtCerca->setText(text);
        find->cmdOK->click();
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestArticleTree : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("group");
        QTest::newRow("capital") << "Ago"
                                 << "A";
        QTest::newRow("small letter") << "ago"
                                      << "A";
        QTest::newRow("accented") << "è…"
                                  << "[ ? ]";
        QTest::newRow("digit") << "9…"
                               << "[ ? ]";
        QTest::newRow("sign") << "[x"
                              << "[ ? ]";
    }
    void placement()
    {
        QFETCH(QString, description);
        QFETCH(QString, group);
        ArticleShop shop;
        ArticleShop::article(12, description);
        frmArticoli w;
        w.fnInit();
        QCOMPARE(shop.groupOf(12), group);
        QCOMPARE(shop.pane->tvwMain()->topLevelItemCount(), 27);
        QCOMPARE(shop.pane->tvwMain()->topLevelItem(0)->text(0), QStringLiteral("[ ? ]"));
    }

    // The groups' articles in description order; a rename refiles the node, a new article gets one,
    // the tree is off while editing and empty once the window closes.
    void keptInStep()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Ago"));
        ArticleShop::article(2, QStringLiteral("Anello"));
        ArticleShop::article(3, QStringLiteral("ancora"));
        registerCatalogueWindows(); // the pane finds the window by its name
        QVERIFY(fnOpenForm(QStringLiteral("frmArticoli")));
        auto& w = *qobject_cast<frmArticoli*>(frmCurrentChild());
        const QTreeWidgetItem* a = shop.pane->node(fnBuildItemKey("ART", "00", 'A', 0, 1));
        QCOMPARE(a->childCount(), 3);
        // Case-blind: "ancora" between "Ago" and "Anello".
        QCOMPARE(a->child(0)->text(0), QStringLiteral("Ago"));
        QCOMPARE(a->child(1)->text(0), QStringLiteral("ancora"));
        QCOMPARE(a->child(2)->text(0), QStringLiteral("Anello"));

        press(w, B::Modifica);
        QVERIFY(!shop.pane->tvwMain()->isEnabled());
        w.txtDescrizione->setText(QStringLiteral("Bullone"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QVERIFY(shop.pane->tvwMain()->isEnabled());
        QCOMPARE(shop.groupOf(1), QStringLiteral("B"));
        QCOMPARE(a->childCount(), 2);

        press(w, B::Nuovo);
        w.txtDescrizione->setText(QStringLiteral("Zappa"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(shop.groupOf(4), QStringLiteral("Z"));

        // A double-click on an article makes it current.
        QTreeWidgetItem* node = shop.pane->node(fnBuildItemKey("ART", "01", 3, 3, 1));
        shop.pane->tvwMain()->setCurrentItem(node);
        shop.pane->tvwMain_DblClick();
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("ancora"));

        press(w, B::Chiudi);
        QCOMPARE(shop.pane->tvwMain()->topLevelItemCount(), 0);
    }

    // The shell closes the window while an article is being edited: the tree is emptied and usable.
    void closedByTheShellWhileEditing()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Ago"));
        registerCatalogueWindows();
        QVERIFY(fnOpenForm(QStringLiteral("frmArticoli")));
        press(*qobject_cast<frmArticoli*>(frmCurrentChild()), B::Modifica);
        QVERIFY(!shop.pane->tvwMain()->isEnabled());
        fnCloseAllForms(shop.pane);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shop.pane->tvwMain()->topLevelItemCount(), 0);
        QVERIFY(shop.pane->tvwMain()->isEnabled());
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblArticoli WHERE sDescrizione = 'Ago'"), 1);
    }

    // The letter filter takes any case and accent; a new article it excludes is saved, filed and not
    // listed.
    void letterFilter()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Èrba"));
        ArticleShop::article(2, QStringLiteral("erba cipollina"));
        ArticleShop::article(3, QStringLiteral("Elica"));
        ArticleShop::article(4, QStringLiteral("Zeta"));
        ArticleShop::article(5, QStringLiteral("0-ring"));
        frmArticoli w;
        w.fnInit();
        chooseLetter(w, QStringLiteral("E"));
        QCOMPARE(listed(w), (QStringList{"Èrba", "erba cipollina", "Elica"}));
        chooseLetter(w, QStringLiteral("0"));
        QCOMPARE(listed(w), QStringList{"0-ring"});
        chooseLetter(w, QStringLiteral("E"));
        press(w, B::Nuovo);
        w.txtDescrizione->setText(QStringLiteral("Martello"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(listed(w), (QStringList{"Èrba", "erba cipollina", "Elica"}));
        QCOMPARE(ArticleShop::count("SELECT COUNT(*) FROM tblMagazzino WHERE IDArticolo = 6"), 1);
        QCOMPARE(shop.groupOf(6), QStringLiteral("M"));
    }

    // fnCallFindRecord: 0 leaves a pending edit alone; browsing, it reads the article shown again, its
    // stock included; a key the filter hides keeps the article shown. An edit that finds the card
    // changed since it was shown is refused and shows it as it is now.
    void findRecord()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"));
        ArticleShop::article(2, QStringLiteral("Dado"));
        frmArticoli w;
        w.fnInit();
        QCOMPARE(w.stock->txtQtaDisp[0]->text(), QStringLiteral("10"));
        OtherUser other;

        press(w, B::Modifica);
        postStock(other, 1, 7);
        QVERIFY(other.exec("UPDATE tblArticoli SET sNote = 'riordinare' WHERE IDArticolo = 1"));
        w.fnCallFindRecord(0);
        QCOMPARE(w.Operation(), 2);
        QCOMPARE(w.stock->txtQtaDisp[0]->text(), QStringLiteral("10"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Annulla);
        QCOMPARE(shop.prompt.shown.size(), 1); // the question only

        w.fnCallFindRecord(0);
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Vite"));
        QCOMPARE(w.stock->txtQtaDisp[0]->text(), QStringLiteral("17"));
        QCOMPARE(w.txtNote->toPlainText(), QStringLiteral("riordinare"));
        QCOMPARE(w.data().log().count(), 1);

        postStock(other, 1, 3);
        press(w, B::Modifica);
        QCOMPARE(shop.lastMessage(), QStringLiteral("Record non trovato in archivio!"));
        QCOMPARE(w.Operation(), 0);
        QCOMPARE(w.stock->txtQtaDisp[0]->text(), QStringLiteral("20"));

        chooseLetter(w, QStringLiteral("V"));
        w.fnCallFindRecord(2); // Dado is not listed under V
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Vite"));
    }

    // The lookups by internal code and by bar code find by the beginning of the code.
    void lookups()
    {
        ArticleShop shop;
        ArticleShop::article(1, QStringLiteral("Vite"), QStringLiteral("VT-8"));
        ArticleShop::article(2, QStringLiteral("Dado"), QStringLiteral("DD-8"));
        ArticleShop::article(3, QStringLiteral("Rondella"), QStringLiteral("RN-8"));
        frmArticoli w;
        w.fnInit();
        QVERIFY(w.imgEXECodInterno->isEnabled() && w.stock->findBarCode->isEnabled());
        shop.prompt.dialogs.push_back(findTyping(QStringLiteral("dd")));
        w.imgEXECodInterno->click();
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Dado"));
        shop.prompt.dialogs.push_back(findTyping(QStringLiteral("8001000000003")));
        w.stock->findBarCode->trigger();
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Rondella"));
        shop.prompt.dialogs.push_back(findTyping(QStringLiteral("1")));
        w.action(B::EXECodice)->trigger();
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Vite"));

        press(w, B::Modifica);
        QVERIFY(!w.imgEXECodInterno->isEnabled() && !w.stock->findBarCode->isEnabled());
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Annulla);
    }
};

QTEST_MAIN(TestArticleTree)
#include "test_articletree.moc"
