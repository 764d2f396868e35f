/*
 * Shows the rows of a DataSource in one or more views and keeps the current row the same on both
 * sides. Values are fetched from the source whenever a view asks, and the source's signals tell
 * the views to read again. For each attached view a stored function brings it to the source's row;
 * it runs on Reposition, at attach time and, when it was put off, on the view's next show event.
 */
#include "DataSourceModel.h"

#include "DataSource.h"
#include "Decimal.h"

#include <QAbstractItemView>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <QWidget>

DataSourceModel::DataSourceModel(DataSource* source, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns))
{
    connect(source, &DataSource::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(source, &DataSource::rowChanged, this, [this](int row) {
        // The last column is part of the range sent, so a model without columns has nothing to
        // report.
        if (row >= 0 && row < rowCount() && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DataSourceModel::setColumns(std::vector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

QString DataSourceModel::displayText(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return {};
    // Decimal is a registered type without a constant for the switch below, so it is tested first.
    if (value.canConvert<Decimal>() && value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toDisplayString(2);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    case QMetaType::Double: {
        QLocale italian(QLocale::Italian, QLocale::Italy);
        // Without grouping, 1234.5 is shown as 1234,5.
        italian.setNumberOptions(QLocale::OmitGroupSeparator);
        return italian.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

void DataSourceModel::attach(QAbstractItemView* view)
{
    view->setModel(this);
    if (auto* table = qobject_cast<QTableView*>(view)) {
        for (int c = 0; c < columnCount(); ++c)
            if (m_columns.at(c).width > 0) table->setColumnWidth(c, m_columns.at(c).width);
    }
    auto follow = [this, view] {
        if (!m_source) return;
        // Where the current row lies is counted only for a grid that shows it.
        if (!view->isVisible() && !m_source->isPlaceKnown()) {
            m_followOnShow.insert(view);
            return;
        }
        m_followOnShow.remove(view);
        const int row = m_source->hasCurrent() ? m_source->currentIndex() : -1;
        const QModelIndex current = view->currentIndex();
        // Without a current row only the selection goes; the view's current index is left alone.
        if (row < 0) {
            view->selectionModel()->clearSelection();
        } else if (!current.isValid() || current.row() != row) {
            // The column the user was in is kept. Without a current index column() is -1, which
            // becomes 0.
            view->setCurrentIndex(index(row, qMax(0, current.column())));
        }
    };
    connect(m_source, &DataSource::Reposition, view, follow);
    m_follow.insert(view, follow);
    view->installEventFilter(this);
    // The maps are keyed by the view's address, so a destroyed view must leave both.
    connect(view, &QObject::destroyed, this, [this, view] {
        m_follow.remove(view);
        m_followOnShow.remove(view);
    });
    // This has to come after setModel(), which gives the view a new selection model. Both
    // directions act only when the rows differ, so a move on one side does not bounce back and
    // forth.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_source && current.isValid() && current.row() != m_source->currentIndex())
                    m_source->moveTo(current.row());
            });
    follow();
}

void DataSourceModel::setCountWhenShown(bool whenShown)
{
    m_countWhenShown = whenShown;
    bool shown = false;
    for (auto it = m_follow.cbegin(); it != m_follow.cend(); ++it)
        shown = shown || static_cast<QWidget*>(it.key())->isVisible();
    // The number of rows may change at once from all to none or back, hence a full reset.
    beginResetModel();
    m_counting = !whenShown || shown;
    endResetModel();
}

bool DataSourceModel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_countWhenShown && m_follow.contains(watched)) {
        const bool shown = event->type() == QEvent::Show;
        // The watched view is judged by the event and only the others by isVisible(). When one of
        // two shown views hides, anyShown stays true and the rows remain; when the last one hides,
        // they go.
        if ((shown || event->type() == QEvent::Hide) && m_counting != shown) {
            bool anyShown = shown;
            for (auto it = m_follow.cbegin(); it != m_follow.cend(); ++it)
                anyShown = anyShown || (it.key() != watched && static_cast<QWidget*>(it.key())->isVisible());
            if (anyShown != m_counting) {
                beginResetModel();
                m_counting = anyShown;
                endResetModel();
                // The rows came or went: the current row is placed again where it is shown.
                if (anyShown) m_followOnShow.insert(watched);
            }
        }
    }
    // This follows the reset above because index() gives no valid place while the model counts no
    // rows.
    if (event->type() == QEvent::Show && m_followOnShow.contains(watched)) m_follow.value(watched)();
    return QAbstractTableModel::eventFilter(watched, event);
}

int DataSourceModel::rowCount(const QModelIndex& parent) const
{
    // The rows are a flat list, so no row has children. The source is not asked for its count
    // while counting is off.
    return parent.isValid() || !m_source || !m_counting ? 0 : m_source->count();
}

int DataSourceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSourceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source || index.column() >= columnCount()) return {};
    const Column& c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = m_source->valueAt(index.row(), c.field);
        return c.format ? c.format(v) : displayText(v);
    }
    case Qt::EditRole:
        return m_source->valueAt(index.row(), c.field);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    default:
        return {};
    }
}

QVariant DataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const Column& c = m_columns.at(section);
    // The widths are set on the view by attach(): a size hint here would also fix the header's height.
    if (role == Qt::DisplayRole) return c.title;
    return {};
}
