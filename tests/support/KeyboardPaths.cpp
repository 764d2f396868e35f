/*
 * Finds the focus order by sending Tab presses and reading which widget holds the focus after
 * each.
 */
#include "KeyboardPaths.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

QStringList tabChain(QWidget* from)
{
    QWidget* window = from->window();
    QApplication::setActiveWindow(window);
    from->setFocus();
    QStringList chain;
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        const QString name = window->focusWidget()->objectName();
        // Names tell boxes apart, so each needs its own.
        if (chain.contains(name)) break;
        chain << name;
    }
    return chain;
}
