#include "PageFocus.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool readOnly(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->isReadOnly();
    return false;
}

// The first box of page in Tab order that Tab would stop at; with typing, only one that takes text.
QWidget* firstBox(QWidget* page, bool typing)
{
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisibleTo(page))
            continue;
        if (!typing || !readOnly(w)) return w;
    }
    return nullptr;
}

} // namespace

void fnFocusPage(QWidget* page)
{
    if (!page) return;
    // A box that takes what is typed first (the totals above the transport are the program's), else
    // the first box at all (a card shown while browsing), else the page.
    QWidget* box = firstBox(page, true);
    if (!box) box = firstBox(page, false);
    (box ? box : page)->setFocus(Qt::TabFocusReason);
    // As after Tab, what is typed replaces the box's text, also when the page kept the box focused.
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
}
