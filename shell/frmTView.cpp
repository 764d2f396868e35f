#include "frmTView.h"

#include "ItemKeys.h"
#include "RecordFinder.h"
#include "WindowManager.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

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
    m_tvwMain->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tvwMain);
}

QTreeWidgetItem* frmTView::makeNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                                    const QString& sText, const QIcon& icon, QTreeWidgetItem** parent)
{
    *parent = nullptr;
    if (sLevel != kGroupLevel) {
        const qint64 group = fnNodeGroupID(sText);
        *parent = m_nodes.value(fnBuildItemKey(sKind, kGroupLevel, group, 0, 1));
        if (!*parent) {
            qWarning("Tree: no group node for \"%s\"", qPrintable(QString(QChar(char16_t(group)))));
            return nullptr;
        }
    }
    // The first counter that no node carries, as fnMakeNodeKey gives it.
    QString key;
    for (int n = 1; key.isEmpty() || m_nodes.contains(key); ++n)
        key = fnBuildItemKey(sKind, sLevel, lID1, lID2, n);
    auto* node = new QTreeWidgetItem;
    node->setText(0, sText);
    node->setData(0, kItemKeyRole, key);
    node->setIcon(0, icon);
    m_nodes.insert(key, node);
    return node;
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

int frmTView::fnAddNodes(const QString& sKind, const QString& sLevel, const QList<NodeRow>& rows,
                         const QIcon& icon)
{
    // Collected per parent and handed over in one go: the view hears of each group once.
    QList<QTreeWidgetItem*> parents;
    QHash<QTreeWidgetItem*, QList<QTreeWidgetItem*>> children;
    int added = 0;
    for (const NodeRow& row : rows) {
        QTreeWidgetItem* parent = nullptr;
        QTreeWidgetItem* node = makeNode(sKind, sLevel, row.lID1, row.lID2, row.sText, icon, &parent);
        if (!node) continue;
        auto it = children.find(parent);
        if (it == children.end()) {
            parents << parent;
            it = children.insert(parent, {});
        }
        it->append(node);
        ++added;
    }
    for (QTreeWidgetItem* parent : std::as_const(parents)) {
        if (parent)
            parent->addChildren(children.value(parent));
        else
            m_tvwMain->addTopLevelItems(children.value(parent));
    }
    return added;
}

void frmTView::unindex(QTreeWidgetItem* node)
{
    m_nodes.remove(fnItemKey(node));
    for (int i = 0; i < node->childCount(); ++i)
        unindex(node->child(i));
}

bool frmTView::fnRemoveNode(const QString& sKey)
{
    QTreeWidgetItem* node = m_nodes.value(sKey);
    if (!node) return true;
    unindex(node);
    delete node;
    return true;
}

void frmTView::fnClear()
{
    m_nodes.clear();
    m_tvwMain->clear();
}

bool frmTView::eventFilter(QObject* watched, QEvent* event)
{
    // The whole tree answers a double-click, also beside the nodes: the selection decides.
    if (watched == m_tvwMain->viewport() && event->type() == QEvent::MouseButtonDblClick) tvwMain_DblClick();
    return QWidget::eventFilter(watched, event);
}

void frmTView::tvwMain_DblClick()
{
    if (!fnIsNodeSelected(m_tvwMain)) return;
    const QList<QTreeWidgetItem*> selected = m_tvwMain->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? m_tvwMain->currentItem() : selected.first();
    if (!node || fnIsGroupNode(node)) return;
    if (auto* articles = dynamic_cast<RecordFinder*>(fnFindForm(QStringLiteral("frmArticoli"))))
        articles->fnCallFindRecord(fnGetNodeID(node));
}
