/*
 * Lists a page's non-empty texts in reading order, sorting pointers so that the items keep their
 * own order.
 */
#include "ReportPage.h"

#include <algorithm>

QStringList ReportPage::texts() const
{
    std::vector<const PageItem*> shown;
    for (const PageItem& it : items)
        if (!it.text.isEmpty()) shown.push_back(&it);
    std::stable_sort(shown.begin(), shown.end(), [](const PageItem* a, const PageItem* b) {
        // Tops within 0.01 mm count as one line.
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem* it : shown)
        out.append(it->text);
    return out;
}
