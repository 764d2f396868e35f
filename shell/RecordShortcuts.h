// The Ctrl+Shift keyboard shortcuts of the record windows' tool bar.
#pragma once

#include "RecordFormController.h"

#include <QKeySequence>
#include <QString>
#include <Qt>
#include <optional>

class QKeyEvent;

// The Ctrl+Shift shortcut of a button; none for help and the lookup button.
QKeySequence fnShortcutKey(RecordButton button);

// The button that a key runs when exactly Ctrl and Shift are held; none for any other key or
// modifier set. The digits 0, 7, 8 and 9 are the physical keys of the top row, whatever character
// Shift makes of them on the keyboard layout in use (on an Italian layout Shift+7 types "/").
std::optional<RecordButton> fnShortcutButton(const QKeyEvent& event);
std::optional<RecordButton> fnShortcutButton(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                                             quint32 nativeVirtualKey, const QString& platform);
