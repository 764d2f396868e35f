// The main window's commands kept as data: for each tool, the rights it needs in order and what it runs.
#pragma once

#include "Session.h"

#include <QList>
#include <QString>

// What a tool runs once its rights are granted.
enum class CommandAction {
    OpenModeless,    // a data window replacing the current one
    OpenModal,       // a dialog over the current data window
    OpenModalFilled, // a dialog filled by its fnSelectRecord after its fnInit, then shown
    ShowReminders,   // the reminder window, loaded hidden at start, shown as a dialog
    PrinterSetup,
    LogOff,
    Exit,
    HelpIndex,
    HelpMainWindow,
    LiveUpdate,
};

// A right of the logged user, as a member of the session.
using Right = bool Session::*;

struct Command
{
    QString tool;        // the tool's name, compared exactly
    QList<Right> rights; // tested in this order
    CommandAction action;
    QString window; // the window opened by name, for the opening actions
};

// Every row of the table, in the order of the menus.
const QList<Command>& commandTable();
// The row of a tool; nullptr for a name no row lists.
const Command* fnFindCommand(const QString& tool);
// The first right of the row the user lacks; nullptr when every right is held.
Right fnFirstMissingRight(const Command& command, const Session& user);
// True when every right the row names is held.
inline bool fnHasRights(const Command& command, const Session& user)
{
    return fnFirstMissingRight(command, user) == nullptr;
}
