// The item keys of list views and tree views (QTreeWidget, the key held by column 0 as kItemKeyRole):
// made unique in their control, read back from the items, and the nodes of a tree grouped by initial.
// The key's own pieces are ItemKey's, its text ItemKeyFormat's.
#pragma once

#include "ItemKeyFormat.h"

#include <QHash>
#include <QIcon>
#include <QSet>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

inline constexpr int kItemKeyRole = Qt::UserRole;

// The number of the failure of a node added under a group the tree lacks.
inline constexpr int errElementNotFound = 35601;

// Modes of fnMakeNodeKey.
enum NodeKeyMode { nkUnique = 1, nkGroup = 2 };

// The key of a list or tree item; empty for none.
QString fnItemKey(const QTreeWidgetItem* item);

// List views (the top-level items of a QTreeWidget).
// The first free key for these ids: counter 0001, 0002, ... the first no item carries.
QString fnMakeItemKey(const QTreeWidget* lvw, const QString& sKind, const QString& sLevel, qint64 lID1,
                      qint64 lID2);
// The keys of a list being filled: each one as fnMakeItemKey would give it at that point, without
// reading the whole list again for every item. Built from the list's items as they are; the keys it
// makes and those of items added with keys of their own (take()) count as taken from then on.
class ItemKeyMaker
{
public:
    explicit ItemKeyMaker(const QTreeWidget* lvw = nullptr);
    QString make(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2);
    void take(const QString& key);

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_from; // by key without its counter: no lower counter is free
};

// The first id of the item's key or, with bSecond, the second; 0 without an item.
qint64 fnGetItemID(const QTreeWidgetItem* item, bool bSecond = false);
// The list has items and one is selected.
bool fnIsItemSelected(const QTreeWidget* lvw);
// Selects the first item whose text contains sText, in any case, and gives the list the focus.
void fnFindListItem(QTreeWidget* lvw, const QString& sText);

// Tree views (every node of a QTreeWidget).
// As fnMakeItemKey over all the nodes; nkGroup gives the counter 0001 without looking (group nodes).
QString fnMakeNodeKey(const QTreeWidget* tvw, const QString& sKind, const QString& sLevel, qint64 lID1,
                      qint64 lID2, int iMode = nkUnique);
// Adds a node: level "00" at the top, any other level under the group of the first letter of sText
// ("A" to "Z"; anything else goes to the group of "1"). When that group is missing: a critical box with
// the description, titled "[ 35601 ]", and false.
bool fnAddNode(QTreeWidget* tvw, const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
               const QString& sText, const QIcon& icon = {});
// The node with that key, or nullptr.
QTreeWidgetItem* fnFindNode(const QTreeWidget* tvw, const QString& sKey);
// Removes the node with that key, with its children, when there is one; a missing key is no failure.
bool fnRemoveNode(QTreeWidget* tvw, const QString& sKey);
bool fnNodeExists(const QTreeWidget* tvw, const QString& sKey);
// Characters 4 and 5 of the node's key are "00".
bool fnIsGroupNode(const QTreeWidgetItem* node);
// The tree has nodes and one is selected.
bool fnIsNodeSelected(const QTreeWidget* tvw);
qint64 fnGetNodeID(const QTreeWidgetItem* node, bool bSecond = false);
