#include "RecordShortcuts.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// The key that runs each button with Ctrl and Shift held.
struct ShortcutKey
{
    RecordButton button;
    Qt::Key key;
};

const ShortcutKey kShortcutKeys[] = {
    {RecordButton::Nuovo, Qt::Key_N},      {RecordButton::Modifica, Qt::Key_M},
    {RecordButton::Annulla, Qt::Key_A},    {RecordButton::Salva, Qt::Key_S},
    {RecordButton::Elimina, Qt::Key_E},    {RecordButton::Stampa, Qt::Key_P},
    {RecordButton::Primo, Qt::Key_7},      {RecordButton::Precedente, Qt::Key_8},
    {RecordButton::Successivo, Qt::Key_9}, {RecordButton::Ultimo, Qt::Key_0},
    {RecordButton::Chiudi, Qt::Key_C},
};

// The digit of a top-row key from what the platform reports of the physical key; -1 when it is none.
int physicalDigit(quint32 scanCode, quint32 virtualKey, const QString& platform)
{
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        // X keycodes are the evdev codes plus 8: the row 1..9, 0 runs from 10 to 19.
        if (scanCode >= 10 && scanCode <= 18) return int(scanCode) - 9;
        if (scanCode == 19) return 0;
        return -1;
    }
    if (platform == QLatin1String("windows")) {
        // Virtual keys of the top row are the digits' codes on every layout.
        if (virtualKey >= 0x30 && virtualKey <= 0x39) return int(virtualKey) - 0x30;
        return -1;
    }
    if (platform == QLatin1String("cocoa")) {
        switch (virtualKey) {
        case 0x1D:
            return 0;
        case 0x1A:
            return 7;
        case 0x1C:
            return 8;
        case 0x19:
            return 9;
        default:
            return -1;
        }
    }
    return -1;
}

} // namespace

QKeySequence fnShortcutKey(RecordButton button)
{
    for (const ShortcutKey& k : kShortcutKeys)
        if (k.button == button) return QKeySequence(Qt::CTRL | Qt::SHIFT | k.key);
    return {};
}

std::optional<RecordButton> fnShortcutButton(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                                             quint32 nativeVirtualKey, const QString& platform)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::GroupSwitchModifier;
    if (held != (Qt::ControlModifier | Qt::ShiftModifier)) return std::nullopt; // the keypad too

    const int digit = key >= Qt::Key_0 && key <= Qt::Key_9
                          ? key - Qt::Key_0
                          : physicalDigit(nativeScanCode, nativeVirtualKey, platform);
    const int wanted = digit >= 0 ? Qt::Key_0 + digit : key;
    for (const ShortcutKey& k : kShortcutKeys)
        if (k.key == wanted) return k.button;
    return std::nullopt;
}

std::optional<RecordButton> fnShortcutButton(const QKeyEvent& event)
{
    return fnShortcutButton(event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                            QGuiApplication::platformName());
}
