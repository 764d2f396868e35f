/*
 * Gives the items of list and tree controls keys that are unique in their control, and finds, adds
 * and removes items by those keys. A key is text held in column 0; its last four characters are a
 * counter that tells apart items of the same kind, level and ids. Lists take their counters from
 * the top-level items through ItemKeyMaker, trees from the nodes at every depth. A tree's group
 * nodes have to be added before the nodes that belong under them.
 */
#include "ItemKeys.h"

#include "ItemKey.h"

#include "PromptService.h"

#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

namespace {
// The first counter whose key none of the given keys is.
QString firstFreeKey(const QSet<QString>& taken, const QString& kind, const QString& level, qint64 id1,
                     qint64 id2)
{
    for (int n = 1;; ++n) {
        const QString key = fnBuildItemKey(kind, level, id1, id2, n);
        if (!taken.contains(key)) return key;
    }
}

QTreeWidgetItem* findIf(const QTreeWidget* tvw, const std::function<bool(QTreeWidgetItem*)>& match)
{
    // The iterator takes only a non-const tree, hence the cast. It visits a parent before its
    // children, so the first match in display order wins.
    if (!tvw) return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tvw)); *it; ++it)
        if (match(*it)) return *it;
    return nullptr;
}

bool hasSelection(const QTreeWidget* w)
{
    return w && w->topLevelItemCount() > 0 && !w->selectedItems().isEmpty();
}

// A tree that lacks the group of a node is a fault of the program, shown as its other faults are: the
// description in a critical box titled with the number.
void reportMissingGroup(QTreeWidget* tvw, const QString& group)
{
    prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("[ %1 ]").arg(errElementNotFound),
                     QStringLiteral("Elemento non trovato: il gruppo \"%1\" non è nell'albero.").arg(group),
                     tvw);
}
} // namespace

QString fnItemKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kItemKeyRole).toString() : QString();
}

ItemKeyMaker::ItemKeyMaker(const QTreeWidget* lvw)
{
    // Without a list the set starts empty, and the first key made for any ids gets counter 1.
    if (!lvw) return;
    m_taken.reserve(lvw->topLevelItemCount());
    for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        m_taken.insert(fnItemKey(lvw->topLevelItem(i)));
}

QString ItemKeyMaker::make(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2)
{
    // Keys are only ever added here, so the first free counter of these ids never goes down: the search
    // goes on from where the last one ended.
    const QString prefix = fnBuildItemKey(sKind, sLevel, lID1, lID2, 0).chopped(4);
    // A prefix not seen before enters the hash as 0, which std::max turns into 1. With 0001 and
    // 0002 in the list, the first call tries 1 and 2, returns 3 and stores 4. If 0004 is then
    // taken through take(), the next call skips it and returns 5.
    int& from = m_from[prefix];
    for (int n = std::max(from, 1);; ++n) {
        const QString key = fnBuildItemKey(sKind, sLevel, lID1, lID2, n);
        if (!m_taken.contains(key)) {
            m_taken.insert(key);
            from = n + 1;
            return key;
        }
    }
}

void ItemKeyMaker::take(const QString& key)
{
    // m_from need not move here: make() tests each candidate against m_taken and passes over this
    // key.
    m_taken.insert(key);
}

QString fnMakeItemKey(const QTreeWidget* lvw, const QString& sKind, const QString& sLevel, qint64 lID1,
                      qint64 lID2)
{
    // Each call reads the whole list again, so a loop that adds many rows should keep one
    // ItemKeyMaker instead.
    return ItemKeyMaker(lvw).make(sKind, sLevel, lID1, lID2);
}

qint64 fnGetItemID(const QTreeWidgetItem* item, bool bSecond)
{
    return fnItemKeyID(fnItemKey(item), bSecond);
}

bool fnIsItemSelected(const QTreeWidget* lvw)
{
    return hasSelection(lvw);
}

void fnFindListItem(QTreeWidget* lvw, const QString& sText)
{
    if (!lvw) return;
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvw->topLevelItem(i);
        // An empty sText is contained in any text and so selects the first item. Without a match
        // the selection stays as it was, and the list still gets the focus.
        if (item->text(0).contains(sText, Qt::CaseInsensitive)) {
            lvw->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
            lvw->scrollToItem(item);
            break;
        }
    }
    lvw->setFocus();
}

QString fnMakeNodeKey(const QTreeWidget* tvw, const QString& sKind, const QString& sLevel, qint64 lID1,
                      qint64 lID2, int iMode)
{
    if (iMode == nkGroup) return fnBuildItemKey(sKind, sLevel, lID1, lID2, 1);
    // Only the keys that differ in the counter can clash.
    const QString prefix = fnBuildItemKey(sKind, sLevel, lID1, lID2, 0).chopped(4);
    QSet<QString> taken;
    if (tvw)
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tvw)); *it; ++it) {
            const QString key = fnItemKey(*it);
            if (key.startsWith(prefix)) taken.insert(key);
        }
    return firstFreeKey(taken, sKind, sLevel, lID1, lID2);
}

bool fnAddNode(QTreeWidget* tvw, const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
               const QString& sText, const QIcon& icon)
{
    if (!tvw) return false;
    const QString key = fnMakeNodeKey(tvw, sKind, sLevel, lID1, lID2, nkUnique);
    QTreeWidgetItem* node = nullptr;
    if (sLevel == QLatin1String("00")) {
        node = new QTreeWidgetItem(tvw);
    } else {
        // The group's id is the character code of its letter: "Carta" belongs to "C", id 67. The
        // parent is looked up under level "00", that id, second id 0 and counter 1, so a group
        // node must have been added with exactly these ids. A second group with the same ids would
        // get counter 2 and not be found here.
        const qint64 group = fnNodeGroupID(sText);
        QTreeWidgetItem* parent =
            fnFindNode(tvw, fnMakeNodeKey(tvw, sKind, QStringLiteral("00"), group, 0, nkGroup));
        // No node has been created yet at this point, so the tree is unchanged when the call
        // fails.
        if (!parent) {
            reportMissingGroup(tvw, QString(QChar(char16_t(group))));
            return false;
        }
        node = new QTreeWidgetItem(parent);
    }
    node->setText(0, sText);
    node->setData(0, kItemKeyRole, key);
    node->setIcon(0, icon);
    return true;
}

QTreeWidgetItem* fnFindNode(const QTreeWidget* tvw, const QString& sKey)
{
    return findIf(tvw, [&](QTreeWidgetItem* n) { return fnItemKey(n) == sKey; });
}

bool fnRemoveNode(QTreeWidget* tvw, const QString& sKey)
{
    if (!tvw) return false;
    // Deleting an item takes it out of its tree together with its children, so pointers to any of
    // them are invalid afterwards. Deleting nullptr does nothing, which covers the missing key.
    delete fnFindNode(tvw, sKey);
    return true;
}

bool fnNodeExists(const QTreeWidget* tvw, const QString& sKey)
{
    return fnFindNode(tvw, sKey) != nullptr;
}

bool fnIsGroupNode(const QTreeWidgetItem* node)
{
    return ItemKey(fnItemKey(node)).isGroup();
}

bool fnIsNodeSelected(const QTreeWidget* tvw)
{
    return hasSelection(tvw);
}

qint64 fnGetNodeID(const QTreeWidgetItem* node, bool bSecond)
{
    return fnItemKeyID(fnItemKey(node), bSecond);
}
