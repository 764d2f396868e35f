// Schemora's start: one instance at a time, Qt's own texts in Italian, then the settings file and the two
// archives it names.
#pragma once

#include "UpgradeSettings.h"

// 0 when the window may open, with *settings filled; otherwise the exit code, 1, after the message
// that says why (a second instance of this machine ends without one; a lock naming another machine is
// asked about). The instance lock "Schemora.lock" follows the rule of Tavendo4's (fnInstanceLock()) and is
// held until the process ends or fnSchemoraRelease() gives it back.
int fnSchemoraStart(UpgradeSettings* settings);
void fnSchemoraRelease();
