/*
 * Keeps a report layout with its selected items and makes each edit one undo step. An edit copies
 * the current layout, changes the copy and hands it to commit(), which pushes a Step; the push
 * runs redo(), so restore() installs the new state and emits the signals. Undo goes through
 * restore() as well, with the state saved before the edit. The geometry methods stack the sections
 * in millimetres, and hit testing and moving build on that stack. A plain change of selection
 * bypasses the undo stack.
 */
#include "LayoutEditor.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

namespace {
constexpr BandKind kBandOrder[] = {BandKind::PageHeader, BandKind::ColumnHeader, BandKind::Row,
                                   BandKind::TableFooter, BandKind::PageFooter};

// Lines keep a zero height or width; every other item keeps a size that can still be grabbed.
QRectF normalized(const ReportItem& it, QRectF r)
{
    // Changing the width or height leaves the left and top edges in place. A rectangle pulled
    // inside out has a negative size and ends at the minimum too: 0.2 x 8 becomes 1 x 8, while a
    // line of 0 x 8 stays as it is.
    const double min = LayoutEditor::kMinSize;
    if (it.kind == ItemKind::Line) {
        r.setWidth(std::max(0.0, r.width()));
        r.setHeight(std::max(0.0, r.height()));
    } else {
        r.setWidth(std::max(min, r.width()));
        r.setHeight(std::max(min, r.height()));
    }
    return r;
}

std::vector<ReportItem>& itemsIn(ReportLayout& l, int band)
{
    return band < 0 ? l.labelItems : l.bands.at(std::size_t(band)).items;
}

void eraseItems(ReportLayout& l, QList<ItemRef> refs)
{
    // From the last index down, so the earlier indexes stay right.
    std::sort(refs.begin(), refs.end(), [](const ItemRef& a, const ItemRef& b) {
        // Of the refs 1 and 3 in one band, 3 goes first; erasing 1 first would slide the old item
        // 3 to index 2. The refs must exist and be distinct, as each one erases an item unchecked.
        // The list is a copy, so the caller's order survives the sort.
        return a.band != b.band ? a.band < b.band : a.index > b.index;
    });
    for (const ItemRef& r : refs) {
        auto& items = itemsIn(l, r.band);
        items.erase(items.begin() + r.index);
    }
}
} // namespace

// One undoable edit: the layout and the selection before and after it.
class LayoutEditor::Step : public QUndoCommand
{
public:
    // Reads the before state from the editor, so a step has to be built while the editor still
    // holds that state, ahead of the push.
    Step(LayoutEditor* editor, const QString& text, ReportLayout after, QList<ItemRef> selectionAfter)
        : QUndoCommand(text), m_editor(editor), m_before(editor->m_layout), m_after(std::move(after)),
          m_selectionBefore(editor->m_selection), m_selectionAfter(std::move(selectionAfter))
    {
    }
    // QUndoStack calls this on push as well, which is how an edit first takes effect.
    void redo() override { m_editor->restore(m_after, m_selectionAfter); }
    void undo() override { m_editor->restore(m_before, m_selectionBefore); }

private:
    LayoutEditor* m_editor;
    ReportLayout m_before;
    ReportLayout m_after;
    QList<ItemRef> m_selectionBefore;
    QList<ItemRef> m_selectionAfter;
};

LayoutEditor::LayoutEditor(ReportLayout layout, QObject* parent)
    : QObject(parent), m_layout(std::move(layout)), m_undo(new QUndoStack(this))
{
}

LayoutEditor::~LayoutEditor()
{
    // The steps point back at this editor: drop them before the members go, quietly, since the windows
    // that listen may be half gone already.
    m_undo->blockSignals(true);
    // The stack is a child object and would otherwise be deleted by ~QObject, after the layout and
    // selection members are gone.
    m_undo->clear();
}

bool LayoutEditor::isModified() const
{
    // Clean means the stack stands where setSaved() marked it, so undoing back to that point
    // counts as unmodified again.
    return !m_undo->isClean();
}

void LayoutEditor::setSaved()
{
    m_undo->setClean();
}

void LayoutEditor::commit(const QString& text, ReportLayout next, QList<ItemRef> nextSelection)
{
    // An edit that changes nothing leaves no step and emits nothing, so a caller that displays its
    // own values has to reset them itself.
    if (next == m_layout && nextSelection == m_selection) return;
    m_undo->push(new Step(this, text, std::move(next), std::move(nextSelection)));
}

void LayoutEditor::restore(const ReportLayout& layout, const QList<ItemRef>& selection)
{
    // Both members are set before either signal goes out, so a listener to changed() does not meet
    // old refs with a new layout. Pointers got from item() should be fetched anew after this.
    m_layout = layout;
    const bool selectionMoved = selection != m_selection;
    m_selection = selection;
    emit changed();
    if (selectionMoved) emit selectionChanged();
}

QList<int> LayoutEditor::sections() const
{
    if (m_layout.type == ProjectType::Label) return {-1};
    QList<int> out;
    // The kinds form the outer loop, so the stored order of the bands does not matter: with a Row
    // at index 0 and a PageHeader at index 1 the result is {1, 0}.
    for (BandKind k : kBandOrder)
        for (std::size_t i = 0; i < m_layout.bands.size(); ++i)
            if (m_layout.bands[i].kind == k) out.append(int(i));
    return out;
}

QString LayoutEditor::sectionCaption(int band) const
{
    if (band < 0) return QStringLiteral("Etichetta");
    return bandKindCaption(m_layout.bands.at(std::size_t(band)).kind);
}

double LayoutEditor::sectionHeight(int band) const
{
    return band < 0 ? m_layout.label.size.height() : m_layout.bands.at(std::size_t(band)).height;
}

QRectF LayoutEditor::sectionRect(int band) const
{
    const double width = band < 0 ? m_layout.label.size.width() : m_layout.page.contentRect().width();
    double top = 0;
    for (int s : sections()) {
        // With sections 20 and 10 high, the first spans 5 to 25 and the second 30 to 40. A band
        // that is not among the sections gets a null rectangle.
        top += kCaptionHeight;
        if (s == band) return QRectF(0, top, width, sectionHeight(s));
        top += sectionHeight(s);
    }
    return {};
}

QSizeF LayoutEditor::canvasSize() const
{
    double height = 0;
    double width = m_layout.type == ProjectType::Label ? m_layout.label.size.width()
                                                       : m_layout.page.contentRect().width();
    for (int s : sections()) {
        height += kCaptionHeight + sectionHeight(s);
        for (const ReportItem& it : itemsOf(s))
            width = std::max(width, it.rect.right());
    }
    return QSizeF(width, height);
}

int LayoutEditor::sectionAt(double y) const
{
    const QList<int> all = sections();
    if (all.isEmpty()) return -1;
    // A caption strip counts with the section under it. With sections at 5 to 25 and 30 to 40, y =
    // 27 gives the second, a negative y the first and y = 90 the last.
    for (int s : all)
        if (y < sectionRect(s).bottom()) return s;
    return all.last();
}

const std::vector<ReportItem>& LayoutEditor::itemsOf(int band) const
{
    return band < 0 ? m_layout.labelItems : m_layout.bands.at(std::size_t(band)).items;
}

const ReportItem* LayoutEditor::item(ItemRef ref) const
{
    // The size is cast to int because a band of -1 compared with an unsigned size would turn into
    // a huge number.
    if (ref.band >= int(m_layout.bands.size()) || (ref.band < 0 && m_layout.type != ProjectType::Label))
        return nullptr;
    const auto& items = itemsOf(ref.band);
    return ref.index >= 0 && ref.index < int(items.size()) ? &items[std::size_t(ref.index)] : nullptr;
}

QRectF LayoutEditor::canvasRect(ItemRef ref) const
{
    const ReportItem* it = item(ref);
    return it ? it->rect.translated(sectionRect(ref.band).topLeft()) : QRectF();
}

std::optional<ItemRef> LayoutEditor::itemAt(const QPointF& p) const
{
    // Later items paint over earlier ones, so they are hit first; flat lines get a grip of 1 mm.
    for (int s : sections()) {
        const auto& items = itemsOf(s);
        for (int i = int(items.size()) - 1; i >= 0; --i) {
            const QRectF r = canvasRect({s, i}).adjusted(-0.5, -0.5, 0.5, 0.5);
            if (r.contains(p)) return ItemRef{s, i};
        }
    }
    return std::nullopt;
}

void LayoutEditor::setSelection(const QList<ItemRef>& refs)
{
    QList<ItemRef> valid;
    // Missing items and duplicates are dropped here, because the edits dereference the selected
    // items unchecked and eraseItems() would erase twice for a doubled ref. The order is kept.
    for (const ItemRef& r : refs)
        if (item(r) && !valid.contains(r)) valid.append(r);
    if (valid == m_selection) return;
    m_selection = valid;
    emit selectionChanged();
}

ItemRef LayoutEditor::addItem(int band, const ReportItem& it)
{
    ReportLayout next = m_layout;
    auto& items = itemsIn(next, band);
    ReportItem added = it;
    added.rect = normalized(it, it.rect);
    items.push_back(added);
    const ItemRef ref{band, int(items.size()) - 1};
    commit(QStringLiteral("Aggiungi elemento"), std::move(next), {ref});
    return ref;
}

void LayoutEditor::deleteSelection()
{
    if (m_selection.isEmpty()) return;
    ReportLayout next = m_layout;
    eraseItems(next, m_selection);
    commit(QStringLiteral("Elimina"), std::move(next), {});
}

void LayoutEditor::moveSelection(const QPointF& delta)
{
    if (m_selection.isEmpty() || delta.isNull()) return;
    ReportLayout next = m_layout;
    struct Moved
    {
        int band;
        ReportItem item;
    };
    std::vector<Moved> moved;
    for (const ItemRef& r : m_selection) {
        // Targets are computed from the untouched layout before anything is erased, because
        // erasing shifts the indexes the refs rely on.
        const QRectF target = canvasRect(r).translated(delta);
        // The top edge decides the band. With sections at 5 to 25 and 30 to 40, an item at y = 15
        // in the first has its canvas top at 20; moved down by 12 it lands at 32, which is y = 2
        // in the second. Dropped at 27, on the caption, it would get -3, raised to 0.
        const int band = m_layout.type == ProjectType::Label ? -1 : sectionAt(target.top());
        ReportItem it = *item(r);
        const QPointF origin = sectionRect(band).topLeft();
        // An item keeps inside the left and top edges of its band.
        it.rect.moveTo(std::max(0.0, target.left() - origin.x()), std::max(0.0, target.top() - origin.y()));
        moved.push_back({band, it});
    }
    eraseItems(next, m_selection);
    // The moved items go back at the end of their bands, in selection order, and stay selected.
    QList<ItemRef> selection;
    for (Moved& m : moved) {
        auto& items = itemsIn(next, m.band);
        items.push_back(std::move(m.item));
        selection.append({m.band, int(items.size()) - 1});
    }
    commit(QStringLiteral("Sposta"), std::move(next), selection);
}

void LayoutEditor::setItemRect(ItemRef ref, const QRectF& rect)
{
    const ReportItem* it = item(ref);
    if (!it) return;
    ReportLayout next = m_layout;
    ReportItem& target = itemsIn(next, ref.band)[std::size_t(ref.index)];
    // The size is corrected first, then the position. moveTo() keeps the size, so a rectangle 10
    // wide at x = -3 ends at x = 0, still 10 wide.
    QRectF r = normalized(*it, rect);
    r.moveTo(std::max(0.0, r.x()), std::max(0.0, r.y()));
    target.rect = r;
    commit(QStringLiteral("Dimensiona"), std::move(next), m_selection);
}

void LayoutEditor::alignSelection(AlignEdge edge)
{
    if (m_selection.size() < 2) return;
    // Edges are compared within the bands: every band starts at its own top.
    double edgeValue = 0;
    // The first item seeds the value. Starting from 0, left edges of 12 and 30 would be aligned to
    // 0 instead of 12.
    bool first = true;
    for (const ItemRef& r : m_selection) {
        const QRectF rect = item(r)->rect;
        double v = 0;
        switch (edge) {
        case AlignEdge::Left:
            v = rect.left();
            break;
        case AlignEdge::Right:
            v = rect.right();
            break;
        case AlignEdge::Top:
            v = rect.top();
            break;
        case AlignEdge::Bottom:
            v = rect.bottom();
            break;
        }
        if (first)
            edgeValue = v;
        else if (edge == AlignEdge::Left || edge == AlignEdge::Top)
            edgeValue = std::min(edgeValue, v);
        else
            edgeValue = std::max(edgeValue, v);
        first = false;
    }
    ReportLayout next = m_layout;
    for (const ItemRef& r : m_selection) {
        QRectF& rect = itemsIn(next, r.band)[std::size_t(r.index)].rect;
        switch (edge) {
        case AlignEdge::Left:
            rect.moveLeft(edgeValue);
            break;
        case AlignEdge::Right:
            rect.moveRight(edgeValue);
            break;
        case AlignEdge::Top:
            rect.moveTop(edgeValue);
            break;
        case AlignEdge::Bottom:
            rect.moveBottom(edgeValue);
            break;
        }
        rect.moveTo(std::max(0.0, rect.x()), std::max(0.0, rect.y()));
    }
    commit(QStringLiteral("Allinea"), std::move(next), m_selection);
}

void LayoutEditor::setItem(ItemRef ref, const ReportItem& it)
{
    if (!item(ref)) return;
    ReportLayout next = m_layout;
    ReportItem changed = it;
    // The limits follow the kind of the new item, so a flat line turned into another kind grows to
    // kMinSize.
    changed.rect = normalized(it, it.rect);
    itemsIn(next, ref.band)[std::size_t(ref.index)] = changed;
    commit(QStringLiteral("Modifica elemento"), std::move(next), m_selection);
}

void LayoutEditor::setBandHeight(BandKind kind, double height)
{
    if (m_layout.type != ProjectType::List) return;
    height = std::max(0.0, height);
    const ReportBand* existing = m_layout.band(kind);
    // Zero for a missing band is no edit, or it would add an empty band. An existing band may
    // shrink to 0.
    if (!existing && height <= 0) return;
    ReportLayout next = m_layout;
    next.ensureBand(kind).height = height;
    commit(QStringLiteral("Altezza banda"), std::move(next), m_selection);
}

void LayoutEditor::setPage(const PageSetup& page)
{
    ReportLayout next = m_layout;
    next.page = page;
    // A page must keep room inside its margins, or no job could lay it out.
    if (page.size.isEmpty() || next.page.contentRect().isEmpty()) return;
    commit(QStringLiteral("Pagina"), std::move(next), m_selection);
}

void LayoutEditor::setLabel(const LabelSetup& label)
{
    // A refused label emits no signal, so the caller has to put its old values back on display.
    if (m_layout.type != ProjectType::Label || label.size.isEmpty() || label.columns < 1 || label.rows < 1)
        return;
    ReportLayout next = m_layout;
    next.label = label;
    commit(QStringLiteral("Etichetta"), std::move(next), m_selection);
}

void LayoutEditor::setRowsPerPage(int rows)
{
    ReportLayout next = m_layout;
    // Negative counts become 0, which the setup panel shows as "as many as fit".
    next.rowsPerPage = std::max(0, rows);
    commit(QStringLiteral("Righe per pagina"), std::move(next), m_selection);
}
