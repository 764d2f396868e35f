#include "RecordShortcuts.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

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

std::optional<RecordButton> fnShortcutButton(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                                             quint32 nativeVirtualKey, const QString& platform)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::GroupSwitchModifier;
    if (held != (Qt::ControlModifier | Qt::ShiftModifier)) return std::nullopt; // the keypad too

    int digit = -1;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        digit = key - Qt::Key_0;
    else
        digit = physicalDigit(nativeScanCode, nativeVirtualKey, platform);
    switch (digit) {
    case 0:
        return RecordButton::Ultimo;
    case 7:
        return RecordButton::Primo;
    case 8:
        return RecordButton::Precedente;
    case 9:
        return RecordButton::Successivo;
    default:
        break;
    }
    if (digit >= 0) return std::nullopt;

    switch (key) {
    case Qt::Key_A:
        return RecordButton::Annulla;
    case Qt::Key_C:
        return RecordButton::Chiudi;
    case Qt::Key_E:
        return RecordButton::Elimina;
    case Qt::Key_M:
        return RecordButton::Modifica;
    case Qt::Key_N:
        return RecordButton::Nuovo;
    case Qt::Key_P:
        return RecordButton::Stampa;
    case Qt::Key_S:
        return RecordButton::Salva;
    default:
        return std::nullopt;
    }
}

std::optional<RecordButton> fnShortcutButton(const QKeyEvent& event)
{
    return fnShortcutButton(event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                            QGuiApplication::platformName());
}
