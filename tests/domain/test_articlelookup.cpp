// The row dialog's article search without the dialog: a key whole, a bar code whole before a longer code
// that begins with it and then as a prefix, codes and descriptions by their beginning, several matches
// listed by internal code, nothing found or nothing to search listing every article; case ignored,
// accents and wildcards kept.
#include "ArticleLookup.h"
#include "BareShop.h"
#include "DataSource.h"
#include "RecordAccess.h"
#include "StatementTrace.h"

#include <QRegularExpression>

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
    list.setNarrowing(r.rangeField, r.ranges);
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
    void cleanup()
    {
        DataSource::setKeysetThreshold(5000);
        m_shop.reset();
    }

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

    // On a large table the list is read by keyset, a page at a time: every statement the look-up and its
    // list run (the first row, the moves to the last and back, the count the grid shows) finds its rows by
    // seeks of an index, never walks a whole index or the table; a code's rows come in the order of the
    // index of codes, a description's matches are sorted by code. The rows are those of the plain filter.
    void theListReadsThroughSeeks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a code, several articles") << "sCodInterno"
                                                  << "man0001";
        QTest::newRow("a whole code") << "sCodInterno"
                                      << "MAN000123";
        QTest::newRow("a code and a letter that folds") << "sCodInterno"
                                                        << "str";
        QTest::newRow("a description") << "sDescrizione"
                                       << "mandrino 12";
        QTest::newRow("a description, one letter") << "sDescrizione"
                                                   << "v";
        QTest::newRow("a description, an accented letter") << "sDescrizione"
                                                           << "écr";
        QTest::newRow("a code, an accented letter") << "sCodInterno"
                                                    << "ÉCR";
        QTest::newRow("a description, a quote first") << "sDescrizione"
                                                      << "'nd";
    }
    void theListReadsThroughSeeks()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        // Codes that begin with the description's letters, as shops make them.
        for (int i = 1; i <= 300; ++i)
            BareShop::run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) VALUES (?, ?, ?)",
                          {100 + i, QStringLiteral("MAN%1").arg(i, 6, 10, QLatin1Char('0')),
                           QStringLiteral("Mandrino %1").arg(i)});
        article(11, "Strada", "STR001", QVariant());
        article(12, "\u017Ftrada", "\u017FTR002", QVariant());
        // Accented, decomposed, foreign and quoted first letters, and their plain neighbours.
        article(13, "Écrou", "ÉCR001", QVariant());
        article(14, "e\u0301crou plat", "e\u0301cr002", QVariant());
        article(15, "Ecrou", "ECR003", QVariant());
        article(16, "Øster", "ØST001", QVariant());
        article(17, "'Ndrangheta", "'ND001", QVariant());
        article(18, "Ndrina", "NDR001", QVariant());
        QList<qint64> plain;
        QSqlQuery q = sqlExec(Archive::archive(),
                              QStringLiteral("SELECT IDArticolo FROM tblArticoli WHERE %1 ORDER BY "
                                             "sCodInterno COLLATE NOCASE, IDArticolo")
                                  .arg(sqlLikeCondition(field)),
                              {sqlLikePrefix(typed)});
        while (q.next())
            plain << q.value(0).toLongLong();
        QVERIFY(!plain.isEmpty());

        DataSource::setKeysetThreshold(50);
        StatementTrace trace(Archive::archive());
        const ArticleLookup::Result r = ArticleLookup::find(Archive::archive(), field, typed, false);
        QCOMPARE(r.outcome, ArticleLookup::Outcome::Found);
        const qsizetype lookUp = trace.statements().size();
        DataSource list;
        list.setTable(QStringLiteral("tblArticoli"), QStringLiteral("IDArticolo"));
        list.setNarrowing(r.rangeField, r.ranges);
        QVERIFY(fnSetRecordSource(list, ArticleLookup::listStatement(r.condition), ArticleLookup::listOrder(),
                                  r.values));
        // A code's list seeks the index of codes; a description's reads the keys the look-up found, and
        // never looks them up again.
        if (field == QLatin1String("sCodInterno")) QVERIFY(list.isKeyset());
        QList<qint64> keys;
        for (list.moveFirst(); list.hasCurrent(); list.moveNext())
            keys << list.currentKey();
        list.moveLast();
        list.moveFirst();
        QCOMPARE(list.count(), plain.size());
        QCOMPARE(keys, plain);
        if (field == QLatin1String("sDescrizione"))
            for (const QString& sql : trace.statements().mid(lookUp))
                QVERIFY2(!sql.contains(QLatin1String("casefold(")), qPrintable(sql));
        QStringList walks;
        for (const QString& step : trace.plans())
            if (step.contains(QLatin1String("=> SCAN tbl")) ||
                (field == QLatin1String("sCodInterno") && step.contains(QLatin1String("TEMP B-TREE"))))
                walks << step;
        // The binding's probes: of the table's size, up to the threshold, and of the columns, reading none.
        walks.removeIf([](const QString& step) {
            return step.contains(QLatin1String("SELECT 1 FROM tblArticoli LIMIT")) ||
                   step.contains(QLatin1String("WHERE 1 = 0"));
        });
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QLatin1Char('\n'))));
        // Nothing reads the index of the field looked up beyond the typed text's own ranges.
        const QString index = QStringLiteral("INDEX Sort_tblArticoli_") + field + QLatin1Char(' ');
        static const QRegularExpression closed(QStringLiteral("\\((\\w+)(>|<)\\? AND \\1(>|<)\\?|=\\?"));
        for (const QString& step : trace.plans())
            if (step.contains(index)) QVERIFY2(closed.match(step).hasMatch(), qPrintable(step));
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

    // A text of any length is looked up without an engine error: an article whose code, description or
    // bar code is that text is found, a longer text finds nothing.
    void longTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        for (const char* field : {"sCodInterno", "sDescrizione", "sBarCode"})
            for (const int n : {999, 1000, 100000})
                QTest::addRow("%s, %d", field, n) << QString::fromLatin1(field) << n;
    }
    void longTexts()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        const QString text = QString(length - 1, QLatin1Char('Q')) + QLatin1Char('9');
        BareShop::run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) VALUES (7, ?, ?)",
                      {text, text});
        BareShop::run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode) VALUES (7, 7, ?)",
                      {text});
        const ArticleLookup::Result r = ArticleLookup::find(Archive::archive(), field, text.toLower(), false);
        QCOMPARE(r.outcome, ArticleLookup::Outcome::Found);
        QCOMPARE(listed(r), QList<qint64>{7});
        const ArticleLookup::Result longer =
            ArticleLookup::find(Archive::archive(), field, text + QLatin1Char('0'), false);
        QCOMPARE(longer.outcome, ArticleLookup::Outcome::None);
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
