#include "frmTView.h"

#include "ItemKeys.h"
#include "RecordFinder.h"
#include "WindowManager.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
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
    connect(m_tvwMain, &QTreeWidget::itemExpanded, this, &frmTView::fetchInView);
    connect(m_tvwMain->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmTView::fetchInView);
}

void frmTView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fetchInView();
}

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

void frmTView::fetchInView()
{
    if (!m_fetchMore || m_more.isEmpty() || !m_tvwMain->isVisible()) return;
    const int bottom = m_tvwMain->viewport()->height();
    // Each read adds a page; a tall pane may need several before its last node leaves the view.
    for (int reads = 0; reads < 100; ++reads) {
        QTreeWidgetItem* due = nullptr;
        for (QTreeWidgetItem* group : std::as_const(m_more)) {
            if (!group->isExpanded()) continue;
            const int last = group->childCount() - 1;
            const QRect at =
                last < 0 ? m_tvwMain->visualItemRect(group) : m_tvwMain->visualItemRect(group->child(last));
            // Reached, or scrolled past: the user has come to the end of what the group shows.
            if (at.isValid() && at.top() < bottom) {
                due = group;
                break;
            }
        }
        if (!due) return;
        setCanFetchMore(due, m_fetchMore(due));
    }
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
    m_more.remove(node);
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
    m_more.clear();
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
