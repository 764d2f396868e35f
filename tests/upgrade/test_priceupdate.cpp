/*
 * Checks how fnUpdatePrices works out the net and gross prices of stock cards, either from the
 * gross price or from the purchase price plus markup. Each test starts on a new archive made by
 * init(), fills it through addArticle() and exec(), runs the update and reads the columns back as
 * text through stored(). A table of single cards covers the arithmetic and the empty values; the
 * other tests cover the locale, cards that share or lack an article, prices too large to hold and
 * a cancelled run.
 */
#include "Archive.h"
#include "Config.h"
#include "PriceUpdate.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QLocale>
#include <QTest>

namespace {

// Money as the archive stores it: units of 1/100000, or NULL for an empty price.
QVariant money(const char* text)
{
    if (!text) return {};
    // The text must be a valid amount, as the parse result is used directly; "12.20" gives
    // 1220000.
    return Decimal::parse(QString::fromLatin1(text), true)->raw();
}

QVariant percent(const char* text)
{
    if (!text) return {};
    return QString::fromLatin1(text).toDouble();
}

// Five decimals show the last stored unit, and NULL stays distinct from 0.00000, which the row
// with the empty gross price relies on.
QString stored(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("NULL") : Decimal::fromRaw(v.toLongLong()).toPlainString(5);
}

} // namespace

class TestPriceUpdate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestProgramFolder> m_home;
    QSqlDatabase db() const { return Archive::database(config().sDatabase); }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        DbError err = DbError::None;
        sqlExec(db(), sql, values, &err);
        QCOMPARE(err, DbError::None);
    }

    // One article with its rate (NULL: no rate row) and one stock card whose three lists all start from
    // the same purchase price, markup and gross price.
    void addArticle(qint64 id, const QVariant& rate, const QVariant& purchase, const QVariant& markup,
                    const QVariant& gross)
    {
        // Each article gets a rate row of its own: article 1 uses key 901, article 2 key 902.
        const qint64 rateKey = 900 + id;
        if (!rate.isNull())
            exec(QStringLiteral(
                     "INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (?, ?, ?)"),
                 {rateKey, QStringLiteral("Prova"), rate});
        // Without a rate the article points at key 777, for which no row is inserted here, so the
        // reference leads nowhere.
        exec(
            QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione, IDAliquota) VALUES (?, ?, ?)"),
            {id, QStringLiteral("Articolo"), rate.isNull() ? QVariant(777) : QVariant(rateKey)});
        // The card key is ten times the article key (article 2 has card 20), and the tests look
        // cards up by it. The net columns are left out, so that a test can tell from NULL that an
        // update wrote nothing.
        exec(QStringLiteral("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, curPrzAcquistoE, "
                            "dRicListino1, curPrzIVAInclusa1E, dRicListino2, curPrzIVAInclusa2E, "
                            "dRicListino3, curPrzIVAInclusa3E) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id * 10, id, purchase, markup, gross, markup, gross, markup, gross});
    }

private slots:
    void init()
    {
        // The folder comes before the archive, whose path is taken from config().
        m_home = std::make_unique<TestProgramFolder>();
        QString error;
        QVERIFY2(
            fnCreateArchive(config().sDatabase, QStringLiteral("ADMIN"), QStringLiteral("PASSWORD1"), &error),
            qPrintable(error));
    }
    void cleanup()
    {
        // The default locale belongs to the whole process; it is reset here so that a test that
        // changed it, even one that failed, does not affect the next.
        QLocale::setDefault(QLocale::c());
        m_home.reset();
    }

    void pricesOfOneCard_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QVariant>("purchase");
        QTest::addColumn<QVariant>("markup");
        QTest::addColumn<QVariant>("gross");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("newGross");
        const int fromGross = int(PriceBase::Gross);
        const int fromPurchase = int(PriceBase::Purchase);

        // 12.20 / 1.22 = 10. The purchase price and markup are filled in to show that they play no
        // part when the gross price is the base.
        QTest::newRow("gross 12.20 at 22 %")
            << fromGross << percent("22") << money("5") << percent("10") << money("12.20") << "10.00000"
            << "12.20000";
        // A missing rate counts as 0 %, so net equals gross.
        QTest::newRow("gross without a rate")
            << fromGross << QVariant() << money("5") << percent("10") << money("12.20") << "12.20000"
            << "12.20000";
        QTest::newRow("gross at 4.5 %")
            << fromGross << percent("4.5") << QVariant() << QVariant() << money("10.45") << "10.00000"
            << "10.45000";
        // 0.01 / 1.03 = 0.0097087..., kept as 0.00971: the net price is not rounded to cents.
        QTest::newRow("gross rounds to 5 decimals, half even")
            << fromGross << percent("3") << QVariant() << QVariant() << money("0.01") << "0.00971"
            << "0.01000";
        // Only the net price becomes 0; the empty gross price stays NULL.
        QTest::newRow("empty gross counts as 0")
            << fromGross << percent("22") << money("5") << percent("10") << QVariant() << "0.00000"
            << "NULL";
        // The net price keeps five decimals, 10 × 1.33333 = 13.33330, while the gross price is
        // rounded to cents: 14.66663 becomes 14.67. The old gross price of 1 is replaced.
        QTest::newRow("purchase 10 + 33.333 % at 10 %")
            << fromPurchase << percent("10") << money("10") << percent("33.333") << money("1") << "13.33330"
            << "14.67000";
        QTest::newRow("purchase without a rate")
            << fromPurchase << QVariant() << money("10") << percent("33.333") << QVariant() << "13.33330"
            << "13.33000";
        // 10.15 × 1.10 = 11.165 is an exact tie: half even goes to 11.16, where half up would give
        // 11.17.
        QTest::newRow("10.15 at 10 % is 11.16, half even")
            << fromPurchase << percent("10") << money("10.15") << percent("0") << QVariant() << "10.15000"
            << "11.16000";
        QTest::newRow("empty markup keeps the purchase price")
            << fromPurchase << percent("22") << money("8") << QVariant() << QVariant() << "8.00000"
            << "9.76000";
        QTest::newRow("empty purchase price counts as 0")
            << fromPurchase << percent("22") << QVariant() << percent("50") << money("3") << "0.00000"
            << "0.00000";
    }

    void pricesOfOneCard()
    {
        QFETCH(int, base);
        QFETCH(QVariant, rate);
        QFETCH(QVariant, purchase);
        QFETCH(QVariant, markup);
        QFETCH(QVariant, gross);
        QFETCH(QString, net);
        QFETCH(QString, newGross);
        addArticle(1, rate, purchase, markup, gross);
        QCOMPARE(fnUpdatePrices(db(), PriceBase(base)), DbError::None);
        QSqlQuery q =
            sqlExec(db(), QStringLiteral("SELECT curPrzIVAEsclusa1E, curPrzIVAInclusa1E, "
                                         "curPrzIVAEsclusa2E, curPrzIVAInclusa2E, curPrzIVAEsclusa3E, "
                                         "curPrzIVAInclusa3E FROM tblMagazzino WHERE IDMagArticolo = 10"));
        QVERIFY(q.next());
        // The query returns net and gross in pairs, list by list, so list n is at 2n and 2n + 1.
        // One expected pair serves all three lists because they start from the same values.
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(stored(q.value(2 * n)), net);
            QCOMPARE(stored(q.value(2 * n + 1)), newGross);
        }
    }

    void aRateWithDecimalsWhateverTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // 4.5 serves as both markup and rate. If its decimals were lost on the way, the result
        // would be 100 × 1.04 × 1.04 = 108.16.
        addArticle(1, percent("4.5"), money("100"), percent("4.5"), QVariant());
        QCOMPARE(fnUpdatePrices(db(), PriceBase::Purchase), DbError::None);
        QCOMPARE(stored(sqlScalar(db(), QStringLiteral("SELECT curPrzIVAInclusa1E FROM tblMagazzino"))),
                 QStringLiteral("109.20000")); // 104.5 × 1.045 = 109.2025
    }

    void eachArticleChangesOnlyItsOwnCards()
    {
        addArticle(1, percent("22"), money("10"), percent("0"), money("12.20"));
        // The rates differ so that a mix-up shows: at 10 % the card with 24.40 would give 22.18182
        // instead of 20.
        addArticle(2, percent("10"), money("10"), percent("0"), money("11"));
        // A second card of article 1, and a card whose article is gone.
        exec(
            QStringLiteral(
                "INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, curPrzIVAInclusa1E) VALUES (11, 1, ?)"),
            {money("24.40")});
        exec(QStringLiteral("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, curPrzIVAInclusa1E, "
                            "curPrzIVAEsclusa1E) VALUES (99, 55, ?, ?)"),
             {money("7"), money("1")});
        QList<int> progress;
        QCOMPARE(fnUpdatePrices(db(), PriceBase::Gross, [&progress](int p) { progress << p; }),
                 DbError::None);
        const auto net = [this](int card) {
            return stored(sqlScalar(db(),
                                    QStringLiteral("SELECT curPrzIVAEsclusa1E FROM tblMagazzino "
                                                   "WHERE IDMagArticolo = ?"),
                                    {card}));
        };
        QCOMPARE(net(10), QStringLiteral("10.00000"));
        QCOMPARE(net(11), QStringLiteral("20.00000"));
        QCOMPARE(net(20), QStringLiteral("10.00000"));
        QCOMPARE(net(99), QStringLiteral("1.00000"));
        // Progress counts articles, not cards: two articles give two steps, although there are
        // four cards.
        QCOMPARE(progress, (QList<int>{50, 100}));
    }

    // 90 000 000 000 000 € bought, sold at +50 %: the price cannot be held, and nothing is written.
    void pricesPastTheRangeAreRefused()
    {
        addArticle(1, percent("22"), money("10"), percent("0"), money("12.20"));
        // The purchase price still fits in 64 bits as 9.0e18 units; with the markup it would be
        // 1.35e19, past the limit of about 9.22e18.
        addArticle(2, percent("22"), money("90000000000000"), percent("50"), money("1"));
        qint64 card = 0;
        QCOMPARE(fnUpdatePrices(db(), PriceBase::Purchase, {}, nullptr, &card), DbError::RuleRefused);
        QCOMPARE(card, Q_INT64_C(20));
        // COUNT of a column skips NULL, so 0 proves that the valid card 10 was not written either.
        QCOMPARE(
            sqlScalar(db(), QStringLiteral("SELECT COUNT(curPrzIVAEsclusa1E) FROM tblMagazzino")).toInt(), 0);
        // From the gross price the same card is no problem.
        QCOMPARE(fnUpdatePrices(db(), PriceBase::Gross), DbError::None);
    }

    void aCancelledUpdateWritesNothing()
    {
        addArticle(1, percent("22"), money("10"), percent("0"), money("12.20"));
        // The flag is already set when the update begins, so the outcome does not depend on
        // timing.
        std::atomic_bool cancel{true};
        QVERIFY(fnUpdatePrices(db(), PriceBase::Gross, {}, &cancel) != DbError::None);
        QVERIFY(sqlScalar(db(), QStringLiteral("SELECT curPrzIVAEsclusa1E FROM tblMagazzino")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestPriceUpdate)
#include "test_priceupdate.moc"
