/*
 * Runs one table of cases through computeTotals and compares seven results at once. Each case is
 * plain text: totals_data fills the columns, and totals parses them into a TotalsInput, formats
 * the results as short strings and joins them with blanks. The order of numbers in a case's
 * expected text must therefore match the order in which totals lists the fields.
 */
#include "DocumentTotals.h"

#include <QTest>

namespace {
Decimal d(const char* text)
{
    // The parse result is dereferenced directly, so the text must be a valid number, with a comma
    // for decimals; an absent amount is written "0", not left empty.
    return *Decimal::parse(QString::fromLatin1(text));
}
} // namespace

class TestDocumentTotals : public QObject
{
    Q_OBJECT

private slots:
    void totals_data()
    {
        // rows: "rate:price:quantity" separated by blanks
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("transport"); // "price:rate"
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("expected"); // righe iva ivaTrasp totIva netto sconto dovuto
        // Row prices include VAT: 12,2 × 3 = 36,6 gross, and 36,6 / 1,22 leaves 30 net and 6,6
        // VAT.
        QTest::newRow("one row at 22") << "22:12,2:3"
                                       << "0:0"
                                       << "0"
                                       << "0"
                                       << "30 6,6 0 6,6 36,6 0 36,6";
        QTest::newRow("discounted row") << "20:10,8:3"
                                        << "0:0"
                                        << "0"
                                        << "0"
                                        << "27 5,4 0 5,4 32,4 0 32,4";
        // Each rate's VAT comes out of its own gross sum before the sums are rounded.
        QTest::newRow("two rates") << "22:1,01:1 22:1,01:1 4:1,01:1"
                                   << "0:0"
                                   << "0"
                                   << "0"
                                   << "2,63 0,4 0 0,4 3,03 0 3,03";
        // Transport is priced before VAT, unlike the rows: 22% of 10 adds 2,2, giving 12,2.
        QTest::newRow("transport") << ""
                                   << "10:22"
                                   << "0"
                                   << "0"
                                   << "0 0 2,2 2,2 12,2 0 12,2";
        // The discount is a percentage, the deposit an amount: 100 - 10 - 20 = 70.
        QTest::newRow("discount and deposit") << "0:100:1"
                                              << "0:0"
                                              << "10"
                                              << "20"
                                              << "100 0 0 0 100 10 70";
        // The amount due is not held at zero: 5 - 8 gives -3.
        QTest::newRow("deposit above the total") << "0:5:1"
                                                 << "0:0"
                                                 << "0"
                                                 << "8"
                                                 << "5 0 0 0 5 0 -3";
        // 10% of 1,25 is 0,125, a tie that goes to the even 0,12; rounding half up would give 0,13
        // and leave 1,12 due.
        QTest::newRow("half to even") << "0:1,25:1"
                                      << "0:0"
                                      << "10"
                                      << "0"
                                      << "1,25 0 0 0 1,25 0,12 1,13";
    }
    void totals()
    {
        QFETCH(QString, rows);
        QFETCH(QString, transport);
        QFETCH(QString, discount);
        QFETCH(QString, deposit);
        QFETCH(QString, expected);
        TotalsInput input{{},
                          d(qPrintable(transport.section(':', 0, 0))),
                          d(qPrintable(transport.section(':', 1, 1))),
                          d(qPrintable(discount)),
                          d(qPrintable(deposit))};
        // Skipping empty parts lets an empty text mean no rows; otherwise the split would yield
        // one blank row without a price or quantity.
        for (const QString& row : rows.split(' ', Qt::SkipEmptyParts)) {
            const QStringList p = row.split(':');
            input.lines.push_back({d(qPrintable(p[0])), d(qPrintable(p[1])), d(qPrintable(p[2]))});
        }
        const DocumentTotals r = computeTotals(input);
        const QStringList got{r.totRighe.toShortString(), r.ivaRighe.toShortString(),
                              r.ivaTrasp.toShortString(), r.totIva.toShortString(),
                              r.totNetto.toShortString(), r.totSconto.toShortString(),
                              r.impDovuto.toShortString()};
        QCOMPARE(got.join(' '), expected);
    }
};

QTEST_MAIN(TestDocumentTotals)
#include "test_documenttotals.moc"
