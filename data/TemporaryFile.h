// A new empty file of mode 0600 beside the file it is to become ("<final>.XXXXXX.tmp"), locked with flock
// by its maker as long as the maker holds it: one left by a maker that was killed is held by nobody, and
// the next run on the same final file takes it away.
#pragma once

#include <QString>
#include <QStringList>

class TemporaryFile
{
public:
    // Makes the file; isOpen() says whether that worked, error() and errorString() why not.
    explicit TemporaryFile(const QString& finalPath);
    // Removes the file, with what the engine or libzip made beside it, unless it was released.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // The open descriptor, for writing into the file.
    int handle() const { return m_fd; }
    int error() const { return m_error; }
    QString errorString() const;
    // The file has taken its final name: nothing is left to remove.
    void release() { m_released = true; }
    // Closes the descriptor, and with it the lock, keeping the file to be removed or released: for a run
    // that makes more files than it may hold open and keeps others away by a lock of its own.
    void close();

    // Removes the temporary files of finalPath that nobody holds, with what was made beside them.
    static void removeStale(const QString& finalPath);
    // The same for every file name of names in folder, reading the folder once.
    static void removeStale(const QString& folder, const QStringList& names);

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_released = false;
};
