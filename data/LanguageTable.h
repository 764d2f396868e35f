// The language table: the captions, tool tips and message texts, read from Language.lng in the program
// folder, each with its built-in Italian default.
#pragma once

#include "LanguageKeys.h"

#include <QString>

// Reads every entry from Language.lng in the program folder, each with its built-in default.
void fnLoadLanguage();
// Restores the built-in defaults (tests, and before the first load).
void fnResetLanguage();

// The text of an entry.
QString lng(const LngKey& entry);
// The text of an entry by its names, for a window that reads the keys of its own section; occurrence 2
// addresses the second entry of a key read twice ([CALENDARIO] "Titolo").
QString lng(const QString& section, const QString& key, int occurrence = 1);
