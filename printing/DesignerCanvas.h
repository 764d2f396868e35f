// The drawing area of the report designer: the sections of a layout at scale, with their items, the
// selection and its resize handles. Click to select (Ctrl or Shift adds), drag to move, drag a handle to
// resize, drag on the background to select by area, Delete to remove, arrows to nudge.
#pragma once

#include "LayoutEditor.h"

#include <QWidget>

class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvas(LayoutEditor* editor, QWidget* parent = nullptr);

    // Pixels per millimetre.
    double scale() const { return m_scale; }
    void setScale(double pixelsPerMm);
    QPointF toPixels(const QPointF& mm) const;
    QPointF toMm(const QPointF& pixels) const;
    // The grab area of an item's resize handle, in pixels.
    QRectF handleRect(ItemRef ref) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Area };

    void relayout();
    QPointF snapped(const QPointF& mm) const;
    // The item as it shows while the user drags it.
    QRectF liveRect(ItemRef ref) const;

    LayoutEditor* m_editor;
    double m_scale = 3.0;
    Drag m_drag = Drag::None;
    QPointF m_pressMm;
    QPointF m_deltaMm;
    ItemRef m_resized;
    QRectF m_area; // mm, selection by area
};
