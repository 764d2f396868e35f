// What the window manager needs from the main window that hosts the working child windows.
#pragma once

class QWidget;

class WindowHost
{
public:
    virtual ~WindowHost() = default;

    // Takes w in as a maximised child window in front of the others.
    virtual void addChild(QWidget* w) = 0;
    // Brings a hosted child to the front, maximised.
    virtual void raiseChild(QWidget* w) = 0;
    // Lets go of a hosted child that is being unloaded (w is still alive). A child closed by its
    // close box may also be deleted without this call: the host watches its children's destruction.
    virtual void removeChild(QWidget* w) = 0;
};
