// The navigation pane docked at the left of the main window: one tree that the article window fills
// while it is open; a double-click on an article makes it current there.
#pragma once

#include "T4Window.h"

#include <QIcon>
#include <QWidget>

class QTreeWidget;

class frmTView : public QWidget, public T4Window
{
    Q_OBJECT
public:
    explicit frmTView(QWidget* parent = nullptr);

    void fnInit() override {}
    void fnCallMenu() {}

    QTreeWidget* tvwMain() const { return m_tvwMain; }
    // The tree helpers, offered to the article window.
    bool fnAddNode(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2,
                   const QString& sText, const QIcon& icon = {});
    bool fnRemoveNode(const QString& sKey);
    // Empties the tree (the article window closes).
    void fnClear();

    // A double-click on the tree: the selected article node becomes current in the article window;
    // group nodes and an empty selection do nothing.
    void tvwMain_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* m_tvwMain;
};
