// A tool-bar button that keeps the keys held on the click that triggers it, and only for that click: on
// print, Shift, Ctrl or Alt open the designer, while a click by program or by the accessibility tools
// prints; on new, Shift alone duplicates the document shown (the document window).
#pragma once

#include <QMouseEvent>
#include <QToolButton>

class PrintButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    Qt::KeyboardModifiers clickModifiers() const { return m_modifiers; }
    // The click asks for the designer.
    bool designerClick() const
    {
        return m_modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_modifiers = event->modifiers();
        QToolButton::mouseReleaseEvent(event); // the click triggers the action
        m_modifiers = {};
    }

private:
    Qt::KeyboardModifiers m_modifiers;
};
