// The twelve picture buttons of a record window's tool bar: their order, pictures, tool-tip keys and
// the state they have before the window first sets them.
#pragma once

#include "Icons.h"

#include <QList>
#include <array>

class QToolButton;
class QWidget;

struct RecordButton
{
    const char* name;        // control name, "imgNuovo"
    IconRole role;
    const char* toolTipKey;  // key in the language section "PULSANTI"
    bool enabledAtDesign;
};

// The buttons from left to right.
const std::array<RecordButton, 12>& recordButtons();

// Creates the twelve buttons as children of parent, in order, each named, with its picture, its tool tip
// from the language table, the hand cursor and its design state; the caller lays them out.
QList<QToolButton*> fnCreateRecordButtons(QWidget* parent);
