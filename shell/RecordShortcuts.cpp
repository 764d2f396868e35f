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
        // The top row's virtual keys, 0 to 9, are not in the order of the digits.
        static const quint32 keys[] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
        for (int digit = 0; digit < 10; ++digit)
            if (keys[digit] == virtualKey) return digit;
        return -1;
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

int fnShortcutDigit(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                    quint32 nativeVirtualKey, const QString& platform)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::GroupSwitchModifier;
    if (held != (Qt::ControlModifier | Qt::ShiftModifier)) return -1; // the keypad too
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0
                                                : physicalDigit(nativeScanCode, nativeVirtualKey, platform);
}

int fnShortcutDigit(const QKeyEvent& event)
{
    return fnShortcutDigit(event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                           QGuiApplication::platformName());
}

std::optional<RecordButton> fnShortcutButton(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                                             quint32 nativeVirtualKey, const QString& platform)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::GroupSwitchModifier;
    if (held != (Qt::ControlModifier | Qt::ShiftModifier)) return std::nullopt; // the keypad too

    const int digit = fnShortcutDigit(key, modifiers, nativeScanCode, nativeVirtualKey, platform);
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
