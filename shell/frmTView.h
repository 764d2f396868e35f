// The navigation pane docked at the left of the main window: one tree that the article window fills
// while it is open; a double-click on an article makes it current there.
#pragma once

#include "T4Window.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

class frmTView : public QWidget, public T4Window
{
    Q_OBJECT
public:
    explicit frmTView(QWidget* parent = nullptr);

    void fnInit() override {}
    void fnCallMenu() {}

    QTreeWidget* tvwMain() const { return m_tvwMain; }

    // The tree helpers, offered to the article window: the keys and the placement of the list helpers
    // (group nodes at the top, other nodes under the group of their first letter). The pane keeps an
    // index of its keys, so that no call walks the tree; change the tree only through these members.
    bool fnAddNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                   const QString& sText, const QIcon& icon = {});
    // Many nodes of one kind and level, in order: the same keys and placement as one fnAddNode each,
    // added to each group at once. The number of nodes added (a node without its group is left out).
    struct NodeRow
    {
        qint64 lID1 = 0;
        qint64 lID2 = 0;
        QString sText;
    };
    int fnAddNodes(const QString& sKind, const QString& sLevel, const QList<NodeRow>& rows,
                   const QIcon& icon = {}, bool atStart = false);
    // One node placed under its group before the first child for which before() holds (last when none).
    bool fnInsertNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                      const QString& sText, const QIcon& icon,
                      const std::function<bool(const QTreeWidgetItem*)>& before);

    // Groups whose children are read as the user reaches them: fetchMore(group) adds the group's next
    // nodes and answers whether more may follow. The pane calls it when such a group is expanded and
    // when the user scrolls to its last node or past it. An empty function stops it.
    using FetchMore = std::function<bool(QTreeWidgetItem* group)>;
    void setFetchMore(FetchMore fetchMore);
    // Whether group has nodes left to read.
    void setCanFetchMore(QTreeWidgetItem* group, bool more);
    bool canFetchMore(QTreeWidgetItem* group) const { return m_more.contains(group); }

    // Groups that keep a stretch of at most keep nodes, the pages near what the pane shows: past that, the
    // nodes farthest from the view are let go, and dropped(group, atStart) hears of it (the group's first
    // or last node is then where its stretch begins or ends). before(group) adds the nodes before the
    // group's first one at its start (the user scrolls up to it) and answers whether more precede;
    // restart(group), the group emptied, adds its first nodes again (the user came back to the group's
    // head) and answers whether more follow. keep 0 keeps every node.
    struct Paging
    {
        FetchMore before;
        std::function<void(QTreeWidgetItem* group, bool atStart)> dropped;
        FetchMore restart;
        int keep = 0;
    };
    void setPaging(Paging paging);
    bool canFetchBefore(QTreeWidgetItem* group) const { return m_earlier.contains(group); }

    // Removes the node with that key and its children; a missing key is no failure.
    bool fnRemoveNode(const QString& sKey);
    // The node with that key, or nullptr.
    QTreeWidgetItem* node(const QString& sKey) const { return m_nodes.value(sKey); }
    // Empties the tree (the article window closes).
    void fnClear();

    // A double-click on the tree: the selected article node becomes current in the article window;
    // group nodes and an empty selection do nothing.
    void tvwMain_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A new node, keyed and indexed; its parent (nullptr for a group node) in *parent. nullptr when the
    // group it belongs to is missing.
    QTreeWidgetItem* makeNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                              const QString& sText, const QIcon& icon, QTreeWidgetItem** parent);
    void unindex(QTreeWidgetItem* node);
    // Reads more nodes for each expanded group whose last node is in view or above it, and the nodes before
    // a stretch whose first node or head is in view.
    void fetchInView();
    // Lets go of the first (last) count nodes of group.
    void dropChildren(QTreeWidgetItem* group, int from, int count);
    // The node at that height of the view.
    QTreeWidgetItem* nodeAt(int y) const;
    // The number of group's first children for which holds(their place in the view) is true, the children
    // being in order down the view and holds true up to some child and false from it on.
    int childrenBefore(QTreeWidgetItem* group, const std::function<bool(const QRect&)>& holds) const;

    QTreeWidget* m_tvwMain;
    QHash<QString, QTreeWidgetItem*> m_nodes; // every node by its key
    FetchMore m_fetchMore;
    QSet<QTreeWidgetItem*> m_more;    // groups with nodes left to read
    QSet<QTreeWidgetItem*> m_earlier; // groups with nodes let go before their stretch
    Paging m_paging;
};
