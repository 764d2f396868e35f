// A connection of the calling thread to one SQLite file that leaves the file as it finds it: no journal
// mode set, none of the program's functions; for files the program checks, copies from or sets aside.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class PlainConnection
{
public:
    enum class Mode {
        ReadOnly,  // reads the file with its write-ahead log, writes nothing
        ReadWrite, // may write; closing writes the log back into the file
        Immutable, // a file nobody else has open: read without locks, log or shared memory beside it
    };

    // Opens an existing file; a missing one is not created (isOpen() false, openError() says why).
    PlainConnection(const QString& file, Mode mode);
    ~PlainConnection();
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase db() const;
    QSqlError openError() const { return m_error; }
    // Closes now (also done when it goes). A read-write connection first moves its log into the file.
    void close();

private:
    QString m_name;
    Mode m_mode;
    bool m_open = false;
    QSqlError m_error;
};
