// One running Tavendo4 per program folder: the lock "Tavendo4.lock" held for the life of the process.
#pragma once

// Takes the lock "Tavendo4.lock" in the program folder for the life of the process; false when another
// running instance holds it. A lock left by an instance that ended, in a folder that may only be read, is
// no other instance.
bool fnSingleInstance();
// Gives the lock back (tests).
void fnReleaseSingleInstance();
