// One running Tavendo4 (and one of each tool) per program folder: a lock file held for the life of the
// process.
#pragma once

#include <QString>

enum class InstanceLock {
    Held,         // this process holds the lock
    Unchecked,    // the folder cannot hold or free the lock: a second instance will not be noticed
    Running,      // another instance of this machine holds it
    OtherMachine, // it names another machine, which may still be running the program from this folder
};

// Takes the lock "Tavendo4.lock" in the program folder for the life of the process. A lock whose holder
// has ended is taken over: one naming no live process of this machine, and an empty or unreadable one
// older than a few seconds (a starting instance writes its lock a moment after making it). machine gets
// the other machine's name for OtherMachine.
InstanceLock fnSingleInstance(QString* machine = nullptr);
// Gives the lock back (tests).
void fnReleaseSingleInstance();

// The same for another program of the folder: its lock file fileName ("Schemora.lock") in the program
// folder, held until fnReleaseInstanceLock(fileName) or the end of the process.
InstanceLock fnInstanceLock(const QString& fileName, QString* machine = nullptr);
void fnReleaseInstanceLock(const QString& fileName);
