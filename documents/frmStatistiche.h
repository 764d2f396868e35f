// The yearly cash chart: the till book's income and expense of one year, month by month, drawn in one
// of twelve chart kinds. It edits nothing: of its buttons only help and close work.
#pragma once

#include "CashByMonth.h"
#include "frmRecordForm.h"

class DataSourceBackend;
class QChart;
class QChartView;
class QComboBox;

class frmStatistiche : public frmRecordForm
{
    Q_OBJECT

public:
    // The chart kinds, by the type numbers their list items carry.
    enum ChartKind {
        Bar3D = 0,
        Bar2D = 1,
        Line3D = 2,
        Line2D = 3,
        Area3D = 4,
        Area2D = 5,
        Step3D = 6,
        Step2D = 7,
        Combination3D = 8,
        Combination2D = 9,
        Pie2D = 14,
        XY2D = 16,
    };

    explicit frmStatistiche(QWidget* parent = nullptr);
    ~frmStatistiche() override;

    void fnInit() override;
    using frmRecordForm::fnInit;
    // Fills the year and kind lists and selects 2001 and "Barre 2D", which draws the chart.
    void fnFillControls();

    // The sums drawn, the kind chosen and the chart itself.
    const CashByMonth& sums() const { return m_sums; }
    int chartType() const;
    QChart* chart() const;
    // The months' labels: GEN ... DIC.
    static QStringList monthLabels();
    // The kind a chart is drawn as: the 3D kinds as their 2D kinds.
    static int drawnKind(int kind);

    QComboBox* cmbAnno = nullptr;
    QComboBox* cmbGrafico = nullptr;
    QChartView* chtMain = nullptr;

protected:
    bool recordShown() const override { return false; }
    void showButtons(const ButtonStates& states) override;
    void printRow(const QSqlRecord&, PrintRow&) override {}

private:
    frmStatistiche(TypedBackend<DataSourceBackend> backend, QWidget* parent);
    // The year chosen: its rows and sums, then the chart.
    void loadYear();
    // Draws the sums in the chosen kind.
    void draw();

    DataSourceBackend* m_data = nullptr;
    CashByMonth m_sums;
    int m_year = 0;
};
