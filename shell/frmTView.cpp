#include "frmTView.h"

#include "ItemKeys.h"
#include "RecordFinder.h"
#include "WindowManager.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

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

bool frmTView::fnAddNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                         const QString& sText, const QIcon& icon)
{
    return ::fnAddNode(m_tvwMain, sKind, sLevel, lID1, lID2, sText, icon);
}

bool frmTView::fnRemoveNode(const QString& sKey)
{
    return ::fnRemoveNode(m_tvwMain, sKey);
}

void frmTView::fnClear()
{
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
