// The row dialog's article search without the dialog: a key whole, a bar code whole before a longer code
// that begins with it and then as a prefix, codes and descriptions by their beginning, several matches
// listed by internal code, nothing found or nothing to search listing every article; case ignored,
// accents and wildcards kept.
#include "ArticleLookup.h"
#include "BareShop.h"
#include "DataSource.h"
#include "RecordAccess.h"

namespace {

void article(qint64 key, const char* description, const char* code, const QVariant& barCode)
{
    BareShop::run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) VALUES (?, ?, ?)",
                  {key, QString::fromUtf8(code), QString::fromUtf8(description)});
    if (!barCode.isNull())
        BareShop::run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode) VALUES (?, ?, ?)",
                      {key, key, barCode});
}

// The keys of the article list the dialog binds for a search, in its order.
QList<qint64> listed(const ArticleLookup::Result& r)
{
    DataSource list;
    list.setTable(QStringLiteral("tblArticoli"), QStringLiteral("IDArticolo"));
    if (!fnSetRecordSource(list, ArticleLookup::listStatement(r.condition), ArticleLookup::listOrder(),
                           r.values))
        return {-1};
    QList<qint64> keys;
    for (list.moveFirst(); list.hasCurrent(); list.moveNext())
        keys << list.currentKey();
    return keys;
}

} // namespace

class TestArticleLookup : public QObject
{
    Q_OBJECT

    std::unique_ptr<BareShop> m_shop;

private slots:
    void init()
    {
        m_shop = std::make_unique<BareShop>();
        article(1, "Vite M4", "VIT004", "123");
        article(2, "Vite M6", "VIT006", "1234");
        article(3, "Dado M4", "DAD004", "9000");
        article(4, "Èlica 20%", "ELI001", QVariant());
    }
    void cleanup() { m_shop.reset(); }

    void search_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<qint64>>("keys"); // the list, by internal code

        using L = QList<qint64>;
        const int all = int(ArticleLookup::Outcome::All), none = int(ArticleLookup::Outcome::None),
                  found = int(ArticleLookup::Outcome::Found);
        const L every{3, 4, 1, 2};
        QTest::newRow("key") << "IDArticolo" << QVariant(2) << true << found << L{2};
        QTest::newRow("key not there") << "IDArticolo" << QVariant(99) << true << none << every;
        QTest::newRow("key 0 of an empty box") << "IDArticolo" << QVariant(0) << true << none << every;
        QTest::newRow("exact bar code before a longer one")
            << "sBarCode" << QVariant("123") << false << found << L{1};
        QTest::newRow("exact longer bar code") << "sBarCode" << QVariant("1234") << false << found << L{2};
        QTest::newRow("bar code prefix: the lowest code")
            << "sBarCode" << QVariant("12") << false << found << L{1};
        QTest::newRow("bar code typed with blanks")
            << "sBarCode" << QVariant(" 9000 ") << false << found << L{3};
        QTest::newRow("bar code not found") << "sBarCode" << QVariant("77") << false << none << every;
        QTest::newRow("several codes: the list")
            << "sCodInterno" << QVariant("VIT") << false << found << L{1, 2};
        QTest::newRow("code in another case")
            << "sCodInterno" << QVariant("vit0") << false << found << L{1, 2};
        QTest::newRow("description in another case")
            << "sDescrizione" << QVariant("dADO") << false << found << L{3};
        QTest::newRow("accented capital in another case")
            << "sDescrizione" << QVariant(QStringLiteral("èlica")) << false << found << L{4};
        QTest::newRow("accent not ignored") << "sDescrizione" << QVariant("elica") << false << none << every;
        QTest::newRow("a wildcard is a plain character")
            << "sDescrizione" << QVariant("%") << false << none << every;
        QTest::newRow("only the beginning") << "sDescrizione" << QVariant("M4") << false << none << every;
        QTest::newRow("empty text") << "sDescrizione" << QVariant("") << false << all << every;
        QTest::newRow("blank text") << "sCodInterno" << QVariant("   ") << false << all << every;
        QTest::newRow("a field no search names") << "sNote" << QVariant("x") << false << all << every;
    }
    void search()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, whole);
        const ArticleLookup::Result r = ArticleLookup::find(Archive::archive(), field, value, whole);
        QTEST(int(r.outcome), "outcome");
        QTEST(listed(r), "keys");
        // The typed text reaches the statement as a value only.
        const QString text = value.toString().trimmed();
        if (!text.isEmpty()) QVERIFY(!r.condition.contains(text));
    }

    // Cards that share a bar code (a code typed twice): whole or as a beginning, the lowest card decides,
    // whatever the order of the articles' keys.
    void aSharedBarCodeFindsTheLowestCard()
    {
        BareShop::run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) VALUES "
                      "(5, 'X5', 'Cinque'), (6, 'X6', 'Sei')");
        BareShop::run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode) VALUES "
                      "(8, 5, '4242'), (6, 6, '4242')");
        for (const char* typed : {"4242", "424"}) {
            const ArticleLookup::Result r = ArticleLookup::find(Archive::archive(), "sBarCode", typed, false);
            QCOMPARE(r.outcome, ArticleLookup::Outcome::Found);
            QCOMPARE(listed(r), QList<qint64>{6});
        }
    }

    void aCardWithoutItsArticleFindsNothing()
    {
        BareShop::run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode) VALUES (9, 9, '555')");
        const ArticleLookup::Result r = ArticleLookup::find(Archive::archive(), "sBarCode", "555", false);
        QCOMPARE(r.outcome, ArticleLookup::Outcome::None);
        QCOMPARE(listed(r), (QList<qint64>{3, 4, 1, 2}));
    }
};

QTEST_GUILESS_MAIN(TestArticleLookup)
#include "test_articlelookup.moc"
