// The members the window manager calls on every window it opens, without knowing its class.
// Implemented by QWidget-derived windows; a widget that does not implement it is treated as a
// window with nothing pending.
#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

class T4Window
{
public:
    virtual ~T4Window() = default;

    // 0 browsing, 1 new record, 2 editing. A window without record editing answers 0.
    virtual int Operation() const { return 0; }
    // Prepares the window when it is loaded; the overload with an argument receives the caller's object.
    virtual void fnInit() {}
    virtual void fnInit(const QVariant& arg)
    {
        Q_UNUSED(arg);
        fnInit();
    }
    // Drops the pending new or edited row and reloads. Nothing to do by default.
    virtual void fnCancelUpdate() {}
    // Closes the window as its close box does.
    virtual void fnCallUnload()
    {
        if (auto* w = dynamic_cast<QWidget*>(this)) w->close();
    }
    // The title used by the questions about this window.
    virtual QString caption() const
    {
        if (auto* w = dynamic_cast<const QWidget*>(this)) return w->windowTitle();
        return {};
    }
};
