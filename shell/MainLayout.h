// The fixed layout of the main window's bars: the drop-down menus and the tool bar, each tool by name,
// with the language entry of its caption and the caption the tool bar shows.
#pragma once

#include "Icons.h"

#include <QList>
#include <QString>
#include <QStringList>

// A separator inside a menu or tool bar list.
inline constexpr const char* kSeparator = "-";

struct MenuLayout
{
    QString title;     // the tool of the menu bar that opens the drop-down ("mnuFLMain")
    QString name;      // the drop-down's own name ("popFile")
    QStringList tools; // in order, kSeparator between groups
};

// The menu bar's drop-downs, left to right.
const QList<MenuLayout>& menuLayout();
// The tool bar "Strumenti", left to right.
const QStringList& toolBarLayout();

// The caption of a menu tool from the language table, with its "&" access key; empty for an unknown tool.
QString fnToolCaption(const QString& tool);
// The caption of a tool-bar tool: the language caption for the few that take it, the design caption for
// the others, without any "&". It is also the tool's tool tip.
QString fnToolBarCaption(const QString& tool);
// The picture of a tool, the same in the menu and in the tool bar; false for the tools without one.
bool fnToolIcon(const QString& tool, IconRole* role);
