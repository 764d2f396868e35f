/*
 * Draws the layout held by a LayoutEditor and turns mouse and keys into calls on it; the canvas
 * itself stores no items. Everything is computed in millimetres and converted by toPixels and
 * toMm, which share the scale and a fixed margin. A press picks one kind of drag, moves only
 * update an offset or an area that liveRect and paintEvent show as a preview, and the release
 * passes the result to the editor once. The editor's signals then bring the canvas back to
 * relayout or a repaint.
 */
#include "DesignerCanvas.h"

#include "ReportPainter.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kMarginPx = 12;
constexpr double kHandlePx = 7;
constexpr double kGridMm = 0.5;

// What an item shows in the designer: its text, or the name it prints in brackets.
QString designText(const ReportItem& it)
{
    // A field with the text "Tot. {value}" and the name "Importo" shows as "Tot. [Importo]";
    // without {value} in the text only "[Importo]" shows, and an empty name gives "[?]". Lines and
    // rectangles have no text.
    switch (it.kind) {
    case ItemKind::Text:
        return it.text;
    case ItemKind::Variable:
    case ItemKind::Field: {
        const QString name =
            QLatin1Char('[') + (it.name.isEmpty() ? QStringLiteral("?") : it.name) + QLatin1Char(']');
        return it.text.contains(QLatin1String("{value}"))
                   ? QString(it.text).replace(QLatin1String("{value}"), name)
                   : name;
    }
    case ItemKind::PageNumber:
        return it.text.isEmpty() ? QStringLiteral("{page}") : it.text;
    case ItemKind::Picture:
        return QStringLiteral("[%1]").arg(QFileInfo(it.name).fileName());
    default:
        return {};
    }
}
} // namespace

DesignerCanvas::DesignerCanvas(LayoutEditor* editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    // Focus by click or Tab is needed for the arrow and Delete keys to reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(editor, &LayoutEditor::changed, this, &DesignerCanvas::relayout);
    // A new selection does not change the size, so a repaint is enough; a changed layout needs
    // relayout.
    connect(editor, &LayoutEditor::selectionChanged, this, qOverload<>(&QWidget::update));
    relayout();
}

void DesignerCanvas::setScale(double pixelsPerMm)
{
    m_scale = std::clamp(pixelsPerMm, 1.0, 12.0);
    relayout();
}

QPointF DesignerCanvas::toPixels(const QPointF& mm) const
{
    return mm * m_scale + QPointF(kMarginPx, kMarginPx);
}

QPointF DesignerCanvas::toMm(const QPointF& pixels) const
{
    return (pixels - QPointF(kMarginPx, kMarginPx)) / m_scale;
}

// Built on liveRect, so the handle follows the item's corner during a drag. Its size is in pixels
// and stays the same at every scale.
QRectF DesignerCanvas::handleRect(ItemRef ref) const
{
    const QPointF corner = toPixels(liveRect(ref).bottomRight());
    return QRectF(corner.x() - kHandlePx / 2, corner.y() - kHandlePx / 2, kHandlePx, kHandlePx);
}

QSize DesignerCanvas::sizeHint() const
{
    // The margin counts on both sides: a canvas 210 mm wide at 3 pixels per mm needs 630 + 24 + 1
    // = 655 pixels.
    const QSizeF s = m_editor->canvasSize() * m_scale;
    return QSize(int(s.width() + 2 * kMarginPx + 1), int(s.height() + 2 * kMarginPx + 1));
}

void DesignerCanvas::relayout()
{
    setMinimumSize(sizeHint());
    // Room beyond the needed size is kept, so this call never shrinks the widget.
    resize(sizeHint().expandedTo(size()));
    update();
}

// Rounds to the nearest 0.5 mm: 3.3 becomes 3.5. It is applied to the offset of a drag, not to the
// position, so an item at 1.2 moved by 3.5 shows at 4.7 and keeps its place between grid lines.
QPointF DesignerCanvas::snapped(const QPointF& mm) const
{
    return QPointF(std::round(mm.x() / kGridMm) * kGridMm, std::round(mm.y() / kGridMm) * kGridMm);
}

QRectF DesignerCanvas::liveRect(ItemRef ref) const
{
    QRectF r = m_editor->canvasRect(ref);
    // A move shifts every selected item, while a resize changes only the one whose handle was
    // grabbed. The preview stops at a width or height of zero.
    if (m_drag == Drag::Move && m_editor->selection().contains(ref)) r.translate(m_deltaMm);
    if (m_drag == Drag::Resize && ref == m_resized) {
        r.setWidth(std::max(0.0, r.width() + m_deltaMm.x()));
        r.setHeight(std::max(0.0, r.height() + m_deltaMm.y()));
    }
    return r;
}

// Paints in layers: the sections, the dotted frames, the items, the selection, the area. Items are
// collected first and drawn after all the sections, so one that reaches beyond its section is not
// covered by the next.
void DesignerCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xd8, 0xdc, 0xe0));
    p.setRenderHint(QPainter::Antialiasing);
    ReportPage page;
    for (int s : m_editor->sections()) {
        const QRectF area = m_editor->sectionRect(s);
        const QRectF caption(toPixels(QPointF(0, area.top() - LayoutEditor::kCaptionHeight)),
                             QSizeF(area.width() * m_scale, LayoutEditor::kCaptionHeight * m_scale));
        p.fillRect(caption, QColor(0x5b, 0x7d, 0xa8));
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(std::max(8, int(LayoutEditor::kCaptionHeight * m_scale * 0.6)));
        p.setFont(f);
        QString text = m_editor->sectionCaption(s);
        if (s >= 0)
            text += QStringLiteral("  (%1 mm)").arg(QLocale(QLocale::Italian).toString(area.height()));
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        p.fillRect(QRectF(toPixels(area.topLeft()), area.size() * m_scale), Qt::white);
        const auto& items = m_editor->itemsOf(s);
        for (int i = 0; i < int(items.size()); ++i) {
            const ReportItem& it = items[std::size_t(i)];
            PageItem pi;
            // Kinds other than lines and rectangles are drawn as text, since the designer shows
            // placeholders and not values or pictures.
            pi.kind = it.kind == ItemKind::Line || it.kind == ItemKind::Rectangle ? it.kind : ItemKind::Text;
            pi.rect = liveRect({s, i});
            pi.text = designText(it);
            pi.font = it.font;
            pi.alignment = it.alignment;
            pi.wordWrap = it.wordWrap;
            pi.color = it.color;
            pi.fill = it.fill;
            pi.penWidth = it.penWidth;
            page.items.push_back(pi);
        }
    }
    // Text boxes show their frame, so an empty one can still be found.
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    for (const PageItem& pi : page.items)
        if (pi.kind == ItemKind::Text)
            p.drawRect(QRectF(toPixels(pi.rect.topLeft()), pi.rect.size() * m_scale));
    p.save();
    // Item rectangles are in canvas millimetres and the scale goes to paintPage, so only the
    // margin has to be added here.
    p.translate(kMarginPx, kMarginPx);
    ReportPainter::paintPage(p, page, m_scale);
    p.restore();
    p.setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 1.5));
    for (const ItemRef& ref : m_editor->selection()) {
        const QRectF r = liveRect(ref);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(toPixels(r.topLeft()), r.size() * m_scale).adjusted(-1, -1, 1, 1));
        p.setBrush(QColor(0x1e, 0x6f, 0xd9));
        p.drawRect(handleRect(ref));
    }
    if (m_drag == Drag::Area) {
        p.setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 1, Qt::DashLine));
        p.setBrush(QColor(0x1e, 0x6f, 0xd9, 40));
        p.drawRect(QRectF(toPixels(m_area.topLeft()), m_area.size() * m_scale));
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Focus moves before the selection changes, so a box that applies its edit on losing focus
    // still finds the old item selected.
    setFocus();
    const QPointF mm = toMm(event->position());
    m_pressMm = mm;
    m_deltaMm = {};
    const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Handles are tested before items because they reach past the item's corner, where itemAt
    // could find another item or none.
    for (const ItemRef& ref : m_editor->selection()) {
        if (handleRect(ref).contains(event->position())) {
            m_drag = Drag::Resize;
            m_resized = ref;
            return;
        }
    }
    const auto hit = m_editor->itemAt(mm);
    QList<ItemRef> selection = m_editor->selection();
    if (!hit) {
        // With Ctrl or Shift the old selection stays, and the release adds the items of the area
        // to it.
        if (!adding) selection.clear();
        m_editor->setSelection(selection);
        m_drag = Drag::Area;
        m_area = QRectF(mm, QSizeF());
        return;
    }
    // Ctrl or Shift on a selected item takes it out of the selection and starts no drag. A plain
    // press on a selected item keeps the whole selection, so that several items can be moved
    // together.
    if (adding && selection.contains(*hit)) {
        selection.removeAll(*hit);
        m_editor->setSelection(selection);
        m_drag = Drag::None;
        return;
    }
    if (adding)
        selection.append(*hit);
    else if (!selection.contains(*hit))
        selection = {*hit};
    m_editor->setSelection(selection);
    m_drag = Drag::Move;
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None) return;
    const QPointF mm = toMm(event->position());
    if (m_drag == Drag::Area)
        m_area = QRectF(m_pressMm, mm).normalized();
    else
        m_deltaMm = snapped(mm - m_pressMm);
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The drag is ended before the editor changes anything; otherwise liveRect would add the
    // offset to rectangles that already contain it.
    const Drag drag = std::exchange(m_drag, Drag::None);
    const QPointF delta = std::exchange(m_deltaMm, QPointF());
    switch (drag) {
    case Drag::Move:
        m_editor->moveSelection(delta);
        break;
    case Drag::Resize: {
        QRectF r = m_editor->item(m_resized)->rect;
        // Only the size changes: a width of 40 and an offset of 2.5 give 42.5, and the corner at
        // the top left stays.
        r.setSize(QSizeF(r.width() + delta.x(), r.height() + delta.y()));
        m_editor->setItemRect(m_resized, r);
        break;
    }
    case Drag::Area: {
        QList<ItemRef> selection = m_editor->selection();
        // Items already selected are skipped, so none enters the list twice.
        for (int s : m_editor->sections())
            for (int i = 0; i < int(m_editor->itemsOf(s).size()); ++i)
                if (m_area.intersects(m_editor->canvasRect({s, i})) && !selection.contains(ItemRef{s, i}))
                    selection.append({s, i});
        m_editor->setSelection(selection);
        break;
    }
    case Drag::None:
        break;
    }
    update();
}

void DesignerCanvas::keyPressEvent(QKeyEvent* event)
{
    // An arrow moves by one grid step of 0.5 mm, or by 5 mm with Shift.
    const double step = event->modifiers() & Qt::ShiftModifier ? 5.0 : kGridMm;
    switch (event->key()) {
    case Qt::Key_Delete:
        m_editor->deleteSelection();
        break;
    case Qt::Key_Left:
        m_editor->moveSelection({-step, 0});
        break;
    case Qt::Key_Right:
        m_editor->moveSelection({step, 0});
        break;
    case Qt::Key_Up:
        m_editor->moveSelection({0, -step});
        break;
    case Qt::Key_Down:
        m_editor->moveSelection({0, step});
        break;
    default:
        // Other keys go to the base class, and the return skips accept so that they can still
        // reach the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
