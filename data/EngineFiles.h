// The files that the engine connections of this process have open, so that nothing else of the process
// opens them: closing any other descriptor of such a file ends every lock the process holds on it, and the
// next program to close the file then removes the log that this process still writes to.
#pragma once

#include <QString>

// Notes that the connection named connection opened the database file at path; counted until the same name
// is noted closed.
void fnNoteEngineFileOpened(const QString& connection, const QString& path);
void fnNoteEngineFileClosed(const QString& connection);

// True when path reaches (by any name or link: same device and file number) a database file that an engine
// connection of this process has open, or one of its companions beside it (-wal, -shm, -journal). Such a
// file is read through the engine only.
bool fnIsOpenEngineFile(const QString& path);
