// The table model of a window's grid: declared columns over the rows of a DataSource, read as the view
// shows them; the view's current row and the source's current row follow each other.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <vector>

class DataSource;
class QAbstractItemView;

class DataSourceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString title; // the caption as shown: the fixed text a grid gives, or a language text looked up
        int width = 0; // pixels; 0 leaves it to the view
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The shown text of a value; empty means the standard form of its type.
        std::function<QString(const QVariant&)> format = {};
    };

    explicit DataSourceModel(DataSource* source, std::vector<Column> columns = {}, QObject* parent = nullptr);

    void setColumns(std::vector<Column> columns);

    // The standard text of a value: money with two decimals and grouping, dates dd/MM/yyyy, numbers
    // with a decimal comma, yes/no as "Sì"/"No".
    static QString displayText(const QVariant& value);

    // Keeps view's current row and the source's current row together and applies the column widths.
    void attach(QAbstractItemView* view);
    // Counts the source's rows only while an attached view is shown: hidden (a page behind another), the
    // grid holds no rows, so that a window over a large table opens without counting it.
    void setCountWhenShown(bool whenShown);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<DataSource> m_source;
    QHash<QObject*, std::function<void()>> m_follow; // the attached views
    QSet<QObject*> m_followOnShow;                   // views to bring to the current row once shown
    std::vector<Column> m_columns;
    bool m_countWhenShown = false;
    bool m_counting = true; // the rows are counted (not only while a view is shown, or one is)
};
