// Starting the program when the user logs in: an XDG autostart entry, present only while the option is on.
#pragma once

#include <QString>

// $XDG_CONFIG_HOME/autostart/Tavendo4.desktop (~/.config when unset).
QString autostartFile();
// Whether the entry exists.
bool fnStartsAtLogin();
// Creates the entry (running this program on this program folder) or removes it; false when that failed.
bool fnSetStartAtLogin(bool bStart);
