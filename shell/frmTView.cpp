/*
 * Keeps a two-level tree whose group nodes stand at the top and whose other nodes hang under the
 * group worked out from their text. Every new node passes through makeNode(), which gives it a
 * unique key and enters it in the index that lookups and removals use. Expanding, scrolling and
 * resizing lead to fetchInView(), which calls back into the supplied readers for more nodes and
 * trims those outside the view. The index and the two sets of groups hold plain pointers, so a
 * node must leave them before it is deleted.
 */
#include "frmTView.h"

#include "ItemKeys.h"
#include "RecordFinder.h"
#include "WindowManager.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kGroupLevel = QStringLiteral("00");
} // namespace

frmTView::frmTView(QWidget* parent) : QWidget(parent), m_tvwMain(new QTreeWidget(this))
{
    setObjectName(QString::fromLatin1(kNavigationPane));
    setWindowTitle(QStringLiteral("Visualizzazione struttura"));
    m_tvwMain->setObjectName(QStringLiteral("tvwMain"));
    m_tvwMain->setHeaderHidden(true);
    m_tvwMain->setColumnCount(1);
    // In an item view the mouse events arrive at the viewport, so a filter on the tree widget
    // itself would miss the double-clicks.
    m_tvwMain->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tvwMain);
    connect(m_tvwMain, &QTreeWidget::itemExpanded, this, &frmTView::fetchInView);
    connect(m_tvwMain->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmTView::fetchInView);
}

// A taller pane can bring a group's last node into view without any scrolling.
void frmTView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fetchInView();
}

// Only stores the reader: nothing is read until the next expansion, scroll or resize.
void frmTView::setFetchMore(FetchMore fetchMore)
{
    m_fetchMore = std::move(fetchMore);
}

void frmTView::setCanFetchMore(QTreeWidgetItem* group, bool more)
{
    if (more)
        m_more.insert(group);
    else
        m_more.remove(group);
    // A group that may still hold nodes can be opened before any is read.
    group->setChildIndicatorPolicy(more ? QTreeWidgetItem::ShowIndicator
                                        : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void frmTView::setPaging(Paging paging)
{
    m_paging = std::move(paging);
}

QTreeWidgetItem* frmTView::nodeAt(int y) const
{
    return m_tvwMain->itemAt(QPoint(0, y));
}

// With 8 children of which the first 3 hold, the range 0..8 narrows to 0..4, 3..4 and 3..3, and
// the answer is 3. An empty group gives 0. Halving keeps the number of rectangles asked for small
// in a long group.
int frmTView::childrenBefore(QTreeWidgetItem* group, const std::function<bool(const QRect&)>& holds) const
{
    // The children lie in order down the view: the first for which holds() fails, by halving.
    int low = 0, high = group->childCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (holds(m_tvwMain->visualItemRect(group->child(mid))))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The index from stays fixed because each takeChild() moves the following nodes down by one. The
// caller keeps from + count within the number of children.
void frmTView::dropChildren(QTreeWidgetItem* group, int from, int count)
{
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* node = group->takeChild(from);
        unindex(node);
        delete node;
    }
}

void frmTView::fetchInView()
{
    if (!m_fetchMore || (m_more.isEmpty() && m_earlier.isEmpty()) || !m_tvwMain->isVisible()) return;
    const int bottom = m_tvwMain->viewport()->height();
    const auto inView = [&](const QRect& at) {
        return at.isValid() && at.bottom() >= 0 && at.top() < bottom;
    };
    // Each read adds a page; a tall pane may need several before its last node leaves the view.
    for (int reads = 0; reads < 100; ++reads) {
        enum class Read { After, Before, Restart } read = Read::After;
        QTreeWidgetItem* due = nullptr;
        for (QTreeWidgetItem* group : std::as_const(m_earlier)) {
            if (!group->isExpanded()) continue;
            // Back at the group's head: its first page, whatever the stretch held.
            if (m_paging.restart && inView(m_tvwMain->visualItemRect(group))) {
                due = group;
                read = Read::Restart;
                break;
            }
            if (m_paging.before && group->childCount() > 0 &&
                inView(m_tvwMain->visualItemRect(group->child(0)))) {
                due = group;
                read = Read::Before;
                break;
            }
        }
        // A group due for a restart or for earlier nodes goes first; this loop then stops at once.
        for (QTreeWidgetItem* group : std::as_const(m_more)) {
            if (due) break;
            if (!group->isExpanded()) continue;
            const int last = group->childCount() - 1;
            // An expanded group without children is judged by its own row, which is how its first
            // page gets read.
            const QRect at =
                last < 0 ? m_tvwMain->visualItemRect(group) : m_tvwMain->visualItemRect(group->child(last));
            // Reached, or scrolled past: the user has come to the end of what the group shows.
            if (at.isValid() && at.top() < bottom) due = group;
        }
        if (!due) return;
        // Taken before any node is added or dropped, as the anchor that puts the view back
        // afterwards.
        QTreeWidgetItem* top = nodeAt(0);
        switch (read) {
        case Read::Restart:
            // The anchor may be among the children deleted here, so this case leaves by continue
            // and never reaches the scroll below the switch.
            dropChildren(due, 0, due->childCount());
            m_earlier.remove(due);
            setCanFetchMore(due, m_paging.restart(due));
            continue;
        case Read::After: {
            setCanFetchMore(due, m_fetchMore(due));
            // The nodes above the view go first; the view stays where it was.
            const int over = m_paging.keep > 0 ? due->childCount() - m_paging.keep : 0;
            const int above = childrenBefore(due, [&](const QRect& at) { return at.bottom() < 0; });
            // Nodes added after the last one do not shift the view, so without a drop there is
            // nothing to restore.
            if (std::min(over, above) <= 0) continue;
            dropChildren(due, 0, std::min(over, above));
            // From now on scrolling back up has to read the dropped nodes again.
            m_earlier.insert(due);
            if (m_paging.dropped) m_paging.dropped(due, true);
            break;
        }
        case Read::Before: {
            const bool earlier = m_paging.before(due);
            if (!earlier) m_earlier.remove(due);
            // The nodes put in at the start have pushed the view's content down. The scroll must
            // come before the count below, which measures the children against the restored view.
            if (top) m_tvwMain->scrollToItem(top, QAbstractItemView::PositionAtTop);
            // The nodes below the view go.
            const int over = m_paging.keep > 0 ? due->childCount() - m_paging.keep : 0;
            const int below =
                due->childCount() - childrenBefore(due, [&](const QRect& at) { return at.top() < bottom; });
            if (std::min(over, below) <= 0) continue;
            dropChildren(due, due->childCount() - std::min(over, below), std::min(over, below));
            // The group's end has been cut off, so it counts as having more to read even if it had
            // been read to its last node.
            setCanFetchMore(due, true);
            if (m_paging.dropped) m_paging.dropped(due, false);
            break;
        }
        }
        if (top) m_tvwMain->scrollToItem(top, QAbstractItemView::PositionAtTop);
    }
}

// The node is indexed here but not yet placed in the tree; the caller must attach it. A null
// parent beside a valid node means top level, while a null result means that nothing was created
// or indexed.
QTreeWidgetItem* frmTView::makeNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                                    const QString& sText, const QIcon& icon, QTreeWidgetItem** parent)
{
    *parent = nullptr;
    if (sLevel != kGroupLevel) {
        const qint64 group = fnNodeGroupID(sText);
        *parent = m_nodes.value(fnBuildItemKey(sKind, kGroupLevel, group, 0, 1));
        // Only the group key with counter 1 is looked up, so the group must have been added before
        // its nodes, with its group number as first ID and 0 as second.
        if (!*parent) {
            qWarning("Tree: no group node for \"%s\"", qPrintable(QString(QChar(char16_t(group)))));
            return nullptr;
        }
    }
    // The first counter that no node carries, as fnMakeNodeKey gives it.
    QString key;
    // If counters 1 and 3 are taken, the new node gets 2; a removed node's counter is thus used
    // again.
    for (int n = 1; key.isEmpty() || m_nodes.contains(key); ++n)
        key = fnBuildItemKey(sKind, sLevel, lID1, lID2, n);
    auto* node = new QTreeWidgetItem;
    node->setText(0, sText);
    node->setData(0, kItemKeyRole, key);
    node->setIcon(0, icon);
    m_nodes.insert(key, node);
    return node;
}

bool frmTView::fnInsertNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                            const QString& sText, const QIcon& icon,
                            const std::function<bool(const QTreeWidgetItem*)>& before)
{
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* node = makeNode(sKind, sLevel, lID1, lID2, sText, icon, &parent);
    if (!node) return false;
    if (!parent) {
        m_tvwMain->addTopLevelItem(node);
        return true;
    }
    // A linear search, so before() is asked about each child in turn until it holds. Group nodes
    // skip it and go to the end of the top level.
    int at = 0;
    while (at < parent->childCount() && !before(parent->child(at)))
        ++at;
    parent->insertChild(at, node);
    return true;
}

bool frmTView::fnAddNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                         const QString& sText, const QIcon& icon)
{
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* node = makeNode(sKind, sLevel, lID1, lID2, sText, icon, &parent);
    if (!node) return false;
    if (parent)
        parent->addChild(node);
    else
        m_tvwMain->addTopLevelItem(node);
    return true;
}

// Each node enters the index as it is made, so equal rows within one call still get different
// counters. atStart counts only for nodes under a group; group nodes are appended either way.
int frmTView::fnAddNodes(const QString& sKind, const QString& sLevel, const QList<NodeRow>& rows,
                         const QIcon& icon, bool atStart)
{
    // Collected per parent and handed over in one go: the view hears of each group once.
    QList<QTreeWidgetItem*> parents;
    QHash<QTreeWidgetItem*, QList<QTreeWidgetItem*>> children;
    int added = 0;
    for (const NodeRow& row : rows) {
        QTreeWidgetItem* parent = nullptr;
        QTreeWidgetItem* node = makeNode(sKind, sLevel, row.lID1, row.lID2, row.sText, icon, &parent);
        if (!node) continue;
        // The hash has no order of its own; the separate list keeps the parents in the order in
        // which the rows first name them.
        auto it = children.find(parent);
        if (it == children.end()) {
            parents << parent;
            it = children.insert(parent, {});
        }
        it->append(node);
        ++added;
    }
    for (QTreeWidgetItem* parent : std::as_const(parents)) {
        if (parent && atStart)
            parent->insertChildren(0, children.value(parent));
        else if (parent)
            parent->addChildren(children.value(parent));
        else
            m_tvwMain->addTopLevelItems(children.value(parent));
    }
    return added;
}

// Covers the whole subtree, since deleting a node deletes its children too. It reads the key from
// the node, so it has to run while the node still exists.
void frmTView::unindex(QTreeWidgetItem* node)
{
    m_nodes.remove(fnItemKey(node));
    m_more.remove(node);
    m_earlier.remove(node);
    for (int i = 0; i < node->childCount(); ++i)
        unindex(node->child(i));
}

bool frmTView::fnRemoveNode(const QString& sKey)
{
    QTreeWidgetItem* node = m_nodes.value(sKey);
    if (!node) return true;
    unindex(node);
    // Deleting the item also takes it out of the tree, so no separate removal from its parent is
    // needed.
    delete node;
    return true;
}

void frmTView::fnClear()
{
    // The index and sets are emptied first: clearing the tree can move the scroll bar and so call
    // fetchInView(), which returns at once when both sets are empty.
    m_nodes.clear();
    m_more.clear();
    m_earlier.clear();
    m_tvwMain->clear();
}

bool frmTView::eventFilter(QObject* watched, QEvent* event)
{
    // The whole tree answers a double-click, also beside the nodes: the selection decides.
    if (watched == m_tvwMain->viewport() && event->type() == QEvent::MouseButtonDblClick) tvwMain_DblClick();
    // The double-click is passed on, so the tree still handles it in its usual way.
    return QWidget::eventFilter(watched, event);
}

void frmTView::tvwMain_DblClick()
{
    if (!fnIsNodeSelected(m_tvwMain)) return;
    const QList<QTreeWidgetItem*> selected = m_tvwMain->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? m_tvwMain->currentItem() : selected.first();
    if (!node || fnIsGroupNode(node)) return;
    // Without an open window of that name the cast yields null and the double-click has no effect.
    if (auto* articles = dynamic_cast<RecordFinder*>(fnFindForm(QStringLiteral("frmArticoli"))))
        articles->fnCallFindRecord(fnGetNodeID(node));
}
