// Where the program folder is: TAVENDO4_HOME when set, else the folder of the executable.
#pragma once

#include <QString>

// The program folder, without a trailing separator.
QString programFolder();
// A path under the program folder ("REPORTS", "HELP/index.html", ...).
QString programPath(const QString& relative);
