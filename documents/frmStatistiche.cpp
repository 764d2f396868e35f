/*
 * Draws one year's cash movements as a month-by-month chart of income and expense. fnFillControls
 * fills the two combo boxes and starts the first load; after that a change of year runs loadYear,
 * which refreshes the sums and then calls draw, while a change of kind runs draw alone on the sums
 * already held. The two share m_sums and m_year, where 0 stands for no year chosen and stops both.
 * Each draw builds a whole new QChart and swaps it into the view.
 */
#include "frmStatistiche.h"

#include "Clock.h"
#include "DataSourceBackend.h"
#include "Language.h"
#include "ListHelpers.h"

#include <QAbstractSeries>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QScatterSeries>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {
const QString kTable = QStringLiteral("tblMovCassa");
const QString kKey = QStringLiteral("IDMovCassa");
// The years the till book can hold start here.
constexpr int kFirstYear = 2001;

// One entry of the kind list: the text shown and the ChartKind number stored as the item's data.
struct Kind
{
    const char* text;
    int type;
};
// The order here is the order of the list, and it is not the type number: "Torte 2D" sits at index
// 10 but carries 14. Code that needs the kind must therefore read the item's data, as chartType
// does, and not the index.
const Kind kKinds[] = {
    {"Barre 3D", frmStatistiche::Bar3D},
    {"Barre 2D", frmStatistiche::Bar2D},
    {"Linee Nastro 3D", frmStatistiche::Line3D},
    {"Linee Nastro 2D", frmStatistiche::Line2D},
    {"Area 3D", frmStatistiche::Area3D},
    {"Area 2D", frmStatistiche::Area2D},
    {"Incremento Scala 3D", frmStatistiche::Step3D},
    {"Incremento Scala 2D", frmStatistiche::Step2D},
    {"Combinazione 3D", frmStatistiche::Combination3D},
    {"Combinazione 2D", frmStatistiche::Combination2D},
    {"Torte 2D", frmStatistiche::Pie2D},
    {"Dispersione 2D XY", frmStatistiche::XY2D},
};

const QString kIncome = QStringLiteral("Entrate");
const QString kExpense = QStringLiteral("Uscite");

// Months count from 0, so that without steps the points fall on the category positions 0 to 11 of
// the bar axis. With steps, sums of 100 and 40 for the first two months give (0,100), (1,100),
// (1,40), (2,40): the shared x makes the vertical edge, and the twelve months span 0 to 12.
QLineSeries* lineOf(const QString& name, const std::array<qint64, 12>& values, bool steps)
{
    auto* s = new QLineSeries;
    s->setName(name);
    for (int m = 0; m < 12; ++m) {
        if (steps) {
            // A step: the month's value held across its width, two points each.
            s->append(m, values[m]);
            s->append(m + 1, values[m]);
        } else {
            s->append(m, values[m]);
        }
    }
    return s;
}
std::pair<double, double> valueRange(const CashByMonth& sums)
{
    // From 0, or from the lowest sum when a month is negative (refunds), to the highest, with room
    // above and below the bars.
    qint64 low = 0;
    qint64 high = 0;
    for (int m = 0; m < 12; ++m)
        for (qint64 v : {sums.income[m], sums.expense[m]}) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // With all sums at zero the range would have no height, so a nominal 0 to 1 is used. Otherwise
    // each end is stretched by a tenth: a lowest sum of -50 and a highest of 200 give -55 to 220,
    // and a low of 0 stays 0.
    if (low == 0 && high == 0) return {0.0, 1.0};
    return {double(low) * 1.1, double(high) * 1.1};
}

} // namespace

frmStatistiche::frmStatistiche(QWidget* parent)
    : frmStatistiche(
          TypedBackend(std::make_unique<DataSourceBackend>(kTable, kKey, QStringLiteral("dtData"))), parent)
{
}

// The backend object moves into the base form, while m_data keeps the typed plain pointer to it
// for the calls the base does not offer.
frmStatistiche::frmStatistiche(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(std::move(backend.owned),
                    {Lng::Statistiche::Section.toString(), kTable, kKey, QStringLiteral("statistiche.html")},
                    parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmStatistiche"));
    m_data->setWindow(this);
    hideKey();
    // The hidden key row takes its label from the articles' section: this section has no "Codice".
    setKeyLabel(Lng::Articoli::Codice);
    picAnagrafica->hide();
    grdMainTable->hide();
    // A reduced tool bar: nothing to add, edit, move through or print.
    for (RecordButton b : {RecordButton::Nuovo, RecordButton::Modifica, RecordButton::Annulla,
                           RecordButton::Salva, RecordButton::Elimina, RecordButton::Primo,
                           RecordButton::Precedente, RecordButton::Successivo, RecordButton::Ultimo})
        button(b)->hide();

    auto* row = new QHBoxLayout;
    cmbAnno = new QComboBox(this);
    cmbAnno->setObjectName(QStringLiteral("cmbAnno"));
    cmbGrafico = new QComboBox(this);
    cmbGrafico->setObjectName(QStringLiteral("cmbGrafico"));
    auto* lblAnno = new QLabel(lng(Lng::Statistiche::Anno), this);
    auto* lblGrafico = new QLabel(lng(Lng::Statistiche::Grafico), this);
    row->addWidget(lblAnno);
    row->addWidget(cmbAnno);
    row->addSpacing(20);
    row->addWidget(lblGrafico);
    row->addWidget(cmbGrafico);
    row->addStretch(1);
    listLayout()->insertLayout(0, row);

    chtMain = new QChartView(new QChart, this);
    chtMain->setObjectName(QStringLiteral("chtMain"));
    chtMain->setRenderHint(QPainter::Antialiasing);
    listLayout()->addWidget(chtMain, 1);

    // Connected while both lists are still empty; fnFillControls has to block these signals when
    // it fills them.
    connect(cmbAnno, &QComboBox::currentIndexChanged, this, [this] { loadYear(); });
    connect(cmbGrafico, &QComboBox::currentIndexChanged, this, [this] { draw(); });
}

frmStatistiche::~frmStatistiche() = default;

void frmStatistiche::fnInit()
{
    frmRecordForm::fnInit();
    fnFillControls();
}

void frmStatistiche::fnFillControls()
{
    // Without the blockers the first item added to each empty list would become current and set
    // off a load or a drawing halfway through the filling. They last to the end of the method,
    // which is why loadYear is called outright below.
    const QSignalBlocker blockYears(cmbAnno), blockKinds(cmbGrafico);
    cmbAnno->clear();
    // The upper bound never drops below the first year, so a clock set before 2001 still leaves
    // one year to choose.
    for (int y = kFirstYear; y <= std::max(kFirstYear, Clock::today().year()); ++y)
        cmbAnno->addItem(QString::number(y), y);
    cmbGrafico->clear();
    for (const Kind& k : kKinds)
        cmbGrafico->addItem(QString::fromUtf8(k.text), k.type);
    cmbAnno->setCurrentIndex(0);
    // This is a position in kKinds, not a type number; reordering that table changes the kind
    // shown first.
    cmbGrafico->setCurrentIndex(1);
    loadYear();
}

int frmStatistiche::chartType() const
{
    return cmbGrafico->currentData().toInt();
}

QChart* frmStatistiche::chart() const
{
    return chtMain->chart();
}

QStringList frmStatistiche::monthLabels()
{
    // The locale is fixed to Italian, whatever language the form's labels are in. The twelve short
    // names differ from one another, which the category axes need, as they do not take the same
    // label twice.
    const QLocale it(QLocale::Italian);
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << it.monthName(m, QLocale::ShortFormat).toUpper();
    return out;
}

int frmStatistiche::drawnKind(int kind)
{
    // Each 3D kind is numbered just before its 2D kind, so Area3D (4) becomes Area2D (5). The
    // cases are listed because an even number is not enough to tell: Pie2D (14) and XY2D (16) are
    // even too and must stay as they are.
    switch (kind) {
    case Bar3D:
    case Line3D:
    case Area3D:
    case Step3D:
    case Combination3D:
        return kind + 1;
    default:
        return kind;
    }
}

void frmStatistiche::showButtons(const ButtonStates& states)
{
    // Of the states handed in only the one for help is kept; close is on whatever the caller
    // asked.
    ButtonStates s;
    s[RecordButton::Aiuto] = states[RecordButton::Aiuto];
    s[RecordButton::Chiudi] = true;
    frmRecordForm::showButtons(s);
}

void frmStatistiche::loadYear()
{
    m_year = cmbAnno->currentData().toInt();
    // An empty list has no current data, which reads as 0.
    if (m_year == 0) return;
    // The end is the first day of the next year and is left out: for 2001 the bounds are
    // 2001-01-01 and 2002-01-01, so a value on 31 December that also carries a time still counts.
    m_data->setFilter(
        QStringLiteral("dtData >= ? AND dtData < ?"),
        {QDate(m_year, 1, 1).toString(Qt::ISODate), QDate(m_year + 1, 1, 1).toString(Qt::ISODate)},
        QStringLiteral("dtData"));
    m_data->loadData();
    // The sums come from their own query, not from the rows just loaded. When it yields nothing,
    // default sums replace those of the year shown before, so that old figures never appear under
    // the new title.
    m_sums = fnCashByMonth(Archive::archive(), m_year).value_or(CashByMonth{});
    draw();
}

void frmStatistiche::draw()
{
    if (m_year == 0) return;
    QChart* c = new QChart;
    c->setTitle(lng(Lng::Statistiche::Prospetto) + QLatin1Char(' ') + QString::number(m_year));
    c->legend()->setVisible(true);
    const QStringList labels = monthLabels();
    const int kind = drawnKind(chartType());
    const auto [bottom, top] = valueRange(m_sums);

    auto valueAxis = [&]() {
        auto* y = new QValueAxis;
        y->setRange(bottom, top);
        y->setLabelFormat(QStringLiteral("%.0f"));
        return y;
    };
    // A series can be attached only to axes its chart already holds, so callers add both axes to
    // the chart first, and the series is added here before it is attached.
    auto attach = [&](QAbstractSeries* s, QAbstractAxis* x, QAbstractAxis* y) {
        c->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    };

    if (kind == Pie2D) {
        // Two pies side by side: income on the left, expense on the right, a slice per month.
        int i = 0;
        for (const auto* values : {&m_sums.income, &m_sums.expense}) {
            auto* pie = new QPieSeries;
            pie->setName(i == 0 ? kIncome : kExpense);
            for (int m = 0; m < 12; ++m)
                pie->append(labels[m], double((*values)[m]));
            // Size and position are fractions of the plot: the left pie reaches at most 0.27 +
            // 0.225 = 0.495 and the right one starts no earlier than 0.505, so they do not
            // overlap.
            pie->setPieSize(0.45);
            pie->setHorizontalPosition(i == 0 ? 0.27 : 0.73);
            c->addSeries(pie);
            ++i;
        }
    } else if (kind == Step2D || kind == XY2D) {
        // Numeric x: the months as ranges (steps) or as points 1 to 12 (XY).
        auto* x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        const bool steps = kind == Step2D;
        for (int m = 0; m < 12; ++m)
            x->append(labels[m], steps ? m + 1 : m);
        if (steps) x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        x->setRange(steps ? 0 : -0.5, steps ? 12 : 11.5);
        c->addAxis(x, Qt::AlignBottom);
        QValueAxis* y = valueAxis();
        c->addAxis(y, Qt::AlignLeft);
        if (steps) {
            attach(lineOf(kIncome, m_sums.income, true), x, y);
            attach(lineOf(kExpense, m_sums.expense, true), x, y);
        } else {
            for (const auto& [name, values] :
                 {std::pair{kIncome, &m_sums.income}, std::pair{kExpense, &m_sums.expense}}) {
                auto* s = new QScatterSeries;
                s->setName(name);
                for (int m = 0; m < 12; ++m)
                    s->append(m, (*values)[m]);
                attach(s, x, y);
            }
        }
    } else {
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        c->addAxis(x, Qt::AlignBottom);
        QValueAxis* y = valueAxis();
        c->addAxis(y, Qt::AlignLeft);
        if (kind == Bar2D || kind == Combination2D) {
            auto* bars = new QBarSeries;
            auto* income = new QBarSet(kIncome);
            for (qint64 v : m_sums.income)
                *income << double(v);
            bars->append(income);
            if (kind == Bar2D) {
                auto* expense = new QBarSet(kExpense);
                for (qint64 v : m_sums.expense)
                    *expense << double(v);
                bars->append(expense);
            }
            attach(bars, x, y);
            // The combination: income as bars, expense as a line over them.
            if (kind == Combination2D) attach(lineOf(kExpense, m_sums.expense, false), x, y);
        } else if (kind == Line2D) {
            attach(lineOf(kIncome, m_sums.income, false), x, y);
            attach(lineOf(kExpense, m_sums.expense, false), x, y);
        } else if (kind == Area2D) {
            for (const auto& [name, values] :
                 {std::pair{kIncome, &m_sums.income}, std::pair{kExpense, &m_sums.expense}}) {
                auto* area = new QAreaSeries(lineOf(name, *values, false));
                area->setName(name);
                // Both areas cover the same months, so the second must let the first show through.
                area->setOpacity(0.6);
                attach(area, x, y);
            }
        }
    }
    // setChart hands the former chart back to the caller, so it is deleted here, and only once the
    // view has let go of it.
    QChart* old = chtMain->chart();
    chtMain->setChart(c);
    delete old;
}
