/*
 * Reads, fills, searches and sorts combo boxes and list boxes whose items pair a text with a
 * numeric value. ItemList hides which of the two controls is behind a widget, so the public
 * functions are written once for both. fnFillCombo lists the rows of a query and then chooses the
 * selection; fnFillLookup builds on it and sorts the result. Value 0 stands for the empty item and
 * also for no selection.
 */
#include "ListHelpers.h"

#include "ItemKeys.h"
#include "ListItems.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>

namespace {
// The items of a combo box or of a list box, seen alike.
class ItemList
{
public:
    // At most one of the two pointers is set; for null or another kind of widget both stay null
    // and count() is 0. The casts drop const so that reading and changing functions can share the
    // class.
    explicit ItemList(const QWidget* ctl)
        : m_combo(qobject_cast<QComboBox*>(const_cast<QWidget*>(ctl))),
          m_list(qobject_cast<QListWidget*>(const_cast<QWidget*>(ctl)))
    {
    }
    bool valid() const { return m_combo || m_list; }
    int count() const { return m_combo ? m_combo->count() : m_list ? m_list->count() : 0; }
    // text() and value() need a valid control and an index from 0 to count() - 1, as the list box
    // item is used without a check.
    QString text(int i) const { return m_combo ? m_combo->itemText(i) : m_list->item(i)->text(); }
    qint64 value(int i) const
    {
        return (m_combo ? m_combo->itemData(i, kItemValueRole) : m_list->item(i)->data(kItemValueRole))
            .toLongLong();
    }
    int current() const
    {
        if (m_combo) return m_combo->currentIndex();
        if (!m_list) return -1;
        const QListWidgetItem* item = m_list->currentItem();
        // A list box can have a current item that is not selected; that counts as no selection.
        return item && item->isSelected() ? m_list->row(item) : -1;
    }
    void select(int i)
    {
        if (m_combo) {
            m_combo->setCurrentIndex(i);
        } else if (m_list) {
            m_list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            if (i >= 0) m_list->scrollToItem(m_list->item(i));
        }
    }
    void clear()
    {
        if (m_combo) m_combo->clear();
        if (m_list) m_list->clear();
    }
    void add(const QString& text, qint64 value)
    {
        if (m_combo) m_combo->addItem(text, QVariant(value));
        if (m_list) {
            // Constructing the item with the list as parent appends it and makes the list its
            // owner.
            auto* item = new QListWidgetItem(text, m_list);
            item->setData(kItemValueRole, QVariant(value));
        }
    }
    int indexOfValue(qint64 value) const
    {
        for (int i = 0; i < count(); ++i)
            if (this->value(i) == value) return i;
        return -1;
    }

private:
    QComboBox* m_combo;
    QListWidget* m_list;
};
} // namespace

qint64 fnGetComboID(const QWidget* cmb)
{
    const ItemList items(cmb);
    const int i = items.current();
    // A selected empty item also gives 0, so the caller cannot tell it from no selection.
    return i >= 0 ? items.value(i) : 0;
}

QString fnGetComboText(const QWidget* cmb, qint64 lID)
{
    const ItemList items(cmb);
    const int i = items.indexOfValue(lID);
    return i >= 0 ? items.text(i) : QString();
}

int fnFindItemIndex(const QWidget* ctl, qint64 lID)
{
    if (const auto* lvw = qobject_cast<const QTreeWidget*>(ctl)) {
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            if (fnGetItemID(lvw->topLevelItem(i), false) == lID) return i;
        return -1;
    }
    return ItemList(ctl).indexOfValue(lID);
}

int fnSelectString(QWidget* ctl, const QString& sText)
{
    ItemList items(ctl);
    for (int i = 0; i < items.count(); ++i) {
        // Any text begins with an empty sText, so that would select the first item; fnFillCombo
        // checks for it before calling.
        if (items.text(i).startsWith(sText, Qt::CaseInsensitive)) {
            items.select(i);
            return i;
        }
    }
    return -1;
}

void fnFillAlphabet(QComboBox* cmb, bool bDigits, bool bEmpty)
{
    if (!cmb) return;
    ItemList items(cmb);
    items.clear();
    if (bEmpty) items.add(QString(), 0);
    // The value follows from the position: "C" gets 3, and the digit "5" below gets 27 + 5 = 32,
    // whether or not there is an empty item.
    for (int c = 0; c < 26; ++c)
        items.add(QString(QChar(u'A' + c)), c + 1);
    if (bDigits)
        for (int d = 0; d < 10; ++d)
            items.add(QString(QChar(u'0' + d)), 27 + d);
}

void fnSortItems(QWidget* ctl)
{
    ItemList items(ctl);
    if (!items.valid()) return;
    // The selection travels with the item as a flag, since sorting changes the index and neither
    // text nor value has to be unique.
    struct Item
    {
        QString text;
        qint64 value;
        bool selected;
    };
    QList<Item> all;
    const int current = items.current();
    for (int i = 0; i < items.count(); ++i)
        all.append({items.text(i), items.value(i), i == current});
    // The sort is stable, so texts that differ only in case keep their earlier order.
    std::stable_sort(all.begin(), all.end(), [](const Item& a, const Item& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    // The items are rebuilt from text and value alone; other item data is not carried over. For a
    // combo box this can emit index change signals along the way.
    items.clear();
    for (const Item& item : std::as_const(all))
        items.add(item.text, item.value);
    int selected = -1;
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).selected) selected = i;
    // A combo selects its first item as it is filled: no selection before, none after.
    if (selected >= 0 || items.current() >= 0) items.select(selected);
}

DbError fnFillCombo(QWidget* ctl, const QSqlDatabase& db, const QString& sql, const QString& sIDField,
                    const QString& sFields, const FillComboOptions& options)
{
    ItemList items(ctl);
    items.clear();
    if (options.addEmpty) items.add(QString(), 0);

    QList<ListItem> rows;
    const DbError error = fnReadListItems(&rows, db, sql, options.values, sIDField, sFields,
                                          options.filterField, options.filterValue);
    for (const ListItem& row : std::as_const(rows))
        items.add(row.text, row.value);
    // The rows read before the failure are already listed by now; only the choice of the selection
    // is skipped.
    if (error != DbError::None) return error;

    // An id of 0 means none was asked for. If selectId is 7 and no item has that value, selectText
    // gets its turn.
    const int selected = options.selectId != 0 ? items.indexOfValue(options.selectId) : -1;
    if (selected >= 0)
        items.select(selected);
    else if (!options.selectText.isEmpty())
        fnSelectString(ctl, options.selectText);
    return DbError::None;
}

DbError fnFillLookup(QComboBox* cmb, const QString& sTable, const QString& sIDField,
                     const QString& sTextField)
{
    // A table name cannot be a bound value, so sTable becomes part of the statement as it stands
    // and must be a plain table name.
    const DbError err = fnFillCombo(cmb, Archive::archive(), QStringLiteral("SELECT * FROM ") + sTable,
                                    sIDField, sTextField, {.addEmpty = true});
    // The empty item was added first, so the combo box has it selected; it sorts before any other
    // text and stays selected. Sorting also runs after an error, on the rows that were read.
    fnSortItems(cmb);
    return err;
}
