// The yearly cash chart on a real archive: the month sums of income and expense in whole euros rounded
// half to even, the years from 2001 to this one, the twelve kinds with their type numbers, and each kind
// drawn from the same sums.
#include "CashByMonth.h"
#include "TillShop.h"
#include "frmStatistiche.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

using B = RecordButton;

namespace {

// Two March rows (income and expense), half euros to round in April and May, and rows just outside 2023.
void fillTill()
{
    TillShop::tillRow(1, "2023-03-15", "Vendite", 0, 10040);
    TillShop::tillRow(2, "2023-03-20", "Vendite e spese", 3000, 5020);
    TillShop::tillRow(3, "2023-04-02", "Mezzo pari", 0, 250);
    TillShop::tillRow(4, "2023-05-02", "Mezzo dispari", 350, 0);
    TillShop::tillRow(5, "2023-12-31", "Ultimo giorno", 100, 0);
    TillShop::tillRow(6, "2022-12-31", "Anno prima", 0, 99900);
    TillShop::tillRow(7, "2024-01-01", "Anno dopo", 0, 99900);
}

QList<qint64> values(const QBarSet* set)
{
    QList<qint64> out;
    for (int i = 0; i < set->count(); ++i)
        out << qint64(set->at(i));
    return out;
}

QList<qint64> listOf(const std::array<qint64, 12>& a)
{
    return QList<qint64>(a.begin(), a.end());
}

} // namespace

class TestStatistiche : public QObject
{
    Q_OBJECT

private slots:
    // 100,40 + 50,20 give 151; 2,5 gives 2 and 3,5 gives 4; the rows of other years count nowhere.
    void monthSumsRoundHalfToEven()
    {
        TillShop shop;
        fillTill();
        const std::optional<CashByMonth> s = fnCashByMonth(Archive::archive(), 2023);
        QVERIFY(s);
        QCOMPARE(listOf(s->income), (QList<qint64>{0, 0, 151, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(listOf(s->expense), (QList<qint64>{0, 0, 30, 0, 4, 0, 0, 0, 0, 0, 0, 1}));
    }

    // The years from 2001 to this one with 2001 chosen, the twelve kinds with "Barre 2D" chosen; the chart
    // of 2001 shows, as bars, with its title and the months' labels.
    void opensOn2001AsBars()
    {
        TillShop shop;
        frmStatistiche w;
        w.fnInit();
        QCOMPARE(w.cmbAnno->count(), 24);
        QCOMPARE(w.cmbAnno->itemText(0), QStringLiteral("2001"));
        QCOMPARE(w.cmbAnno->itemText(23), QStringLiteral("2024"));
        QCOMPARE(w.cmbAnno->currentText(), QStringLiteral("2001"));
        QCOMPARE(w.cmbGrafico->count(), 12);
        QCOMPARE(w.cmbGrafico->currentText(), QStringLiteral("Barre 2D"));
        QCOMPARE(w.chartType(), 1);
        QList<int> types;
        for (int i = 0; i < w.cmbGrafico->count(); ++i)
            types << w.cmbGrafico->itemData(i).toInt();
        QCOMPARE(types, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16}));
        QCOMPARE(w.chart()->title(), QStringLiteral("Prospetto Entrate / Uscite anno 2001"));
        QCOMPARE(frmStatistiche::monthLabels(), (QStringList{"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG",
                                                             "AGO", "SET", "OTT", "NOV", "DIC"}));

        // A year without till rows: twelve zeros on both sides.
        const QList<QAbstractSeries*> series = w.chart()->series();
        QCOMPARE(series.size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(series.first());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2);
        for (QBarSet* set : bars->barSets())
            QCOMPARE(values(set), QList<qint64>(12, 0));
    }

    // Only help and close work.
    void onlyHelpAndClose()
    {
        TillShop shop;
        frmStatistiche w;
        w.fnInit();
        for (int i = 0; i < kToolButtonCount; ++i) {
            const auto b = RecordButton(i);
            QCOMPARE(w.action(b)->isEnabled(), b == B::Aiuto || b == B::Chiudi);
        }
    }

    // A year chosen draws its sums; another kind draws the same sums: the pie as two pies of twelve
    // slices, a 3D kind as its 2D kind.
    void kindsDrawTheSameSums()
    {
        TillShop shop;
        fillTill();
        frmStatistiche w;
        w.fnInit();
        w.cmbAnno->setCurrentText(QStringLiteral("2023"));
        QCOMPARE(w.chart()->title(), QStringLiteral("Prospetto Entrate / Uscite anno 2023"));
        auto* bars = qobject_cast<QBarSeries*>(w.chart()->series().first());
        QVERIFY(bars);
        QCOMPARE(values(bars->barSets().at(0)), listOf(w.sums().income));
        QCOMPARE(values(bars->barSets().at(1)), listOf(w.sums().expense));
        QCOMPARE(w.sums().income[2], 151);

        w.cmbGrafico->setCurrentText(QStringLiteral("Torte 2D"));
        QCOMPARE(w.chartType(), 14);
        const QList<QAbstractSeries*> pies = w.chart()->series();
        QCOMPARE(pies.size(), 2);
        int i = 0;
        for (const auto* sums : {&w.sums().income, &w.sums().expense}) {
            auto* pie = qobject_cast<QPieSeries*>(pies.at(i++));
            QVERIFY(pie);
            QCOMPARE(pie->count(), 12);
            QCOMPARE(pie->slices().at(2)->label(), QStringLiteral("MAR"));
            for (int m = 0; m < 12; ++m)
                QCOMPARE(qint64(pie->slices().at(m)->value()), (*sums)[m]);
        }

        w.cmbGrafico->setCurrentText(QStringLiteral("Barre 3D"));
        QCOMPARE(w.chartType(), 0);
        QVERIFY(qobject_cast<QBarSeries*>(w.chart()->series().first()));

        // The step kind: each month's value held across the month, two points each.
        w.cmbGrafico->setCurrentText(QStringLiteral("Incremento Scala 2D"));
        auto* step = qobject_cast<QLineSeries*>(w.chart()->series().first());
        QVERIFY(step);
        QCOMPARE(step->count(), 24);
        QCOMPARE(step->at(4).y(), 151.0);
        QCOMPARE(step->at(5).y(), 151.0);
        for (const char* kind : {"Linee Nastro 3D", "Area 2D", "Combinazione 3D", "Dispersione 2D XY"}) {
            w.cmbGrafico->setCurrentText(QString::fromUtf8(kind));
            QVERIFY2(!w.chart()->series().isEmpty(), kind);
        }
    }

    // A month whose sum is negative (a refund booked as a negative amount) is drawn inside the chart:
    // the value axis reaches below it, in every kind with an axis.
    void negativeSumsStayOnTheChart()
    {
        TillShop shop;
        TillShop::tillRow(1, "2023-02-10", "Reso", 0, -12000);
        TillShop::tillRow(2, "2023-03-10", "Vendite", 0, 5000);
        frmStatistiche w;
        w.fnInit();
        w.cmbAnno->setCurrentText(QStringLiteral("2023"));
        QCOMPARE(w.sums().income[1], -120);
        for (const char* kind : {"Barre 2D", "Linee Nastro 2D", "Area 2D", "Incremento Scala 2D",
                                 "Combinazione 2D", "Dispersione 2D XY"}) {
            w.cmbGrafico->setCurrentText(QString::fromUtf8(kind));
            const QList<QAbstractAxis*> axes = w.chart()->axes(Qt::Vertical);
            QCOMPARE(axes.size(), 1);
            auto* y = qobject_cast<QValueAxis*>(axes.first());
            QVERIFY2(y && y->min() < -120 && y->max() > 50, kind);
        }
    }
};

QTEST_MAIN(TestStatistiche)
#include "test_statistiche.moc"
