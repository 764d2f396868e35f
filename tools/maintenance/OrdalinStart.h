// Ordalin's start, before its window opens: Qt's own dialogs (files, folders, buttons) in Italian.
#pragma once

void fnOrdalinStart();
