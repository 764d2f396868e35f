// The tools' progress bar: a percentage shown as a hatched bar inside an optional sunken border.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>

class ctrProgress : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 FillColor READ FillColor WRITE setFillColor)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(bool Show3D READ Show3D WRITE setShow3D)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    enum { Horizontal = 0, Vertical = 1 };
    // Colours are 0x00BBGGRR; the top bit names a system colour by its index.
    static constexpr quint32 kButtonFace = 0x8000000F;
    static constexpr quint32 kDefaultFill = 0xA56D3A;
    static constexpr quint32 kHatch = 0xE0E0E0;
    static constexpr quint32 kShadow = 0x808080;
    static constexpr quint32 kLight = 0xFFFFFF;

    explicit ctrProgress(QWidget* parent = nullptr);

    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    quint32 FillColor() const { return m_fillColor; }
    void setFillColor(quint32 color);
    int Orientation() const { return m_orientation; }
    // Any value is kept; only 0 and 1 lay out a bar.
    void setOrientation(int orientation);
    bool Show3D() const { return m_show3D; }
    void setShow3D(bool show);
    int Value() const { return m_value; }
    // Kept within 0..100.
    void setValue(int value);

    // The bar inside a control of the given size: it grows from the left (horizontal) or from the
    // bottom (vertical) by extent × value ÷ 100 pixels, rounded half to even in whole numbers. Any
    // other orientation lays out no bar (an empty rectangle).
    static QRect barRect(QSize size, int orientation, int value);
    // The colour a stored value names, system colours taken from the palette.
    static QColor toColor(quint32 color, const QPalette& palette);
    // The bar as it is laid out now.
    QRect bar() const { return barRect(size(), m_orientation, m_value); }

    QSize sizeHint() const override { return {200, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 m_backColor = kButtonFace;
    quint32 m_fillColor = kDefaultFill;
    int m_orientation = Horizontal;
    bool m_show3D = true;
    int m_value = 100;
};
