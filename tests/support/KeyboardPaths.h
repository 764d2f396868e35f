// Walks a window with the keyboard as a user does, for the tests of Tab orders and focus.
#pragma once

#include <QStringList>

class QWidget;

// Makes from's window active, gives from the focus and presses Tab until a box comes round again: the
// object names of the boxes visited, in order (from itself last, when the chain closes on it).
QStringList tabChain(QWidget* from);
