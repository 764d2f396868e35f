/*
 * Draws a percentage as a bar. The setters store their value and call update(), which queues a
 * repaint; paintEvent() then works everything out afresh from the stored state. The geometry comes
 * from barRect() and the colours from toColor(), both static, so they can be used without a
 * widget.
 */
#include "ctrProgress.h"

#include <QPainter>

namespace {

// extent × value ÷ 100 rounded half to even, in integers (a double gives 61 for 110 × 55 ÷ 100).
int scaledLength(int extent, int value)
{
    // The product is taken in 64 bits because a large extent times 100 could overflow an int.
    const qint64 product = qint64(extent) * value;
    qint64 length = product / 100;
    const qint64 rest = product % 100;
    // An exact half goes to the even neighbour: 110 × 55 = 6050 gives 60 rest 50 and stays 60,
    // while 130 × 55 = 7150 gives 71 rest 50 and becomes 72.
    if (rest > 50 || (rest == 50 && length % 2 != 0)) ++length;
    return int(length);
}

} // namespace

ctrProgress::ctrProgress(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(8, 8);
}

void ctrProgress::setBackColor(quint32 color)
{
    m_backColor = color;
    update();
}

void ctrProgress::setFillColor(quint32 color)
{
    m_fillColor = color;
    update();
}

void ctrProgress::setOrientation(int orientation)
{
    m_orientation = orientation;
    update();
}

void ctrProgress::setShow3D(bool show)
{
    m_show3D = show;
    update();
}

void ctrProgress::setValue(int value)
{
    const int clamped = qBound(0, value, 100);
    // The comparison follows the clamping, so 150 on a full bar causes no repaint.
    if (clamped == m_value) return;
    m_value = clamped;
    update();
}

QRect ctrProgress::barRect(QSize size, int orientation, int value)
{
    // Clamped again because callers of this static method may pass a value that never went through
    // setValue().
    value = qBound(0, value, 100);
    const int width = qMax(0, size.width());
    const int height = qMax(0, size.height());
    if (orientation == Horizontal) return {0, 0, scaledLength(width, value), height};
    if (orientation == Vertical) {
        const int length = scaledLength(height, value);
        // The top edge moves up as the bar grows: height 20 at 25 gives length 5 and y = 15.
        return {0, height - length, width, length};
    }
    return {};
}

QColor ctrProgress::toColor(quint32 color, const QPalette& palette)
{
    if (color & 0x80000000u) {
        // The system colours a form uses, by their index.
        switch (color & 0xFFu) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 16:
            return palette.color(QPalette::Dark);
        case 18:
            return palette.color(QPalette::ButtonText);
        case 20:
            return palette.color(QPalette::Light);
        case 22:
            return palette.color(QPalette::Midlight);
        default:
            return palette.color(QPalette::Button);
        }
    }
    // Red is in the lowest byte: 0xA56D3A gives red 58, green 109, blue 165.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void ctrProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toColor(m_backColor, palette()));
    const QRect filled = bar();
    if (!filled.isEmpty()) {
        painter.fillRect(filled, toColor(m_fillColor, palette()));
        // The hatch runs across the growth: vertical lines on a horizontal bar.
        const Qt::BrushStyle hatch = m_orientation == Horizontal ? Qt::VerPattern : Qt::HorPattern;
        painter.fillRect(filled, QBrush(toColor(kHatch, palette()), hatch));
    }
    if (m_show3D) {
        // The border comes last, over the bar, which fills the control right to its edges. Dark
        // lines at the top and left with light ones at the bottom and right make it look sunken.
        const int w = width();
        const int h = height();
        painter.setPen(toColor(kShadow, palette()));
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, 0, 0, h - 1);
        painter.setPen(toColor(kLight, palette()));
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
    }
}
