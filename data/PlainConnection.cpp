/*
 * Opens one existing SQLite file under a connection name of its own, with the options its mode
 * asks for, and reports the opening and closing to the engine-file notes. m_name ties the parts
 * together: db() looks the connection up by it, and an empty name means that there is nothing to
 * look up or close.
 */
#include "PlainConnection.h"

#include "EngineFiles.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

PlainConnection::PlainConnection(const QString& file, Mode mode)
    : m_name(QStringLiteral("plain:%1").arg(QUuid::createUuid().toString(QUuid::Id128))), m_mode(mode)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    // Checked first because SQLite would create a missing file when opened for writing.
    if (!QFileInfo(path).isFile()) {
        m_error = QSqlError(QString(), QStringLiteral("%1: file not found").arg(path),
                            QSqlError::ConnectionError, QStringLiteral("14"));
        m_name.clear();
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    switch (mode) {
    case Mode::ReadOnly:
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        break;
    case Mode::ReadWrite:
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        break;
    case Mode::Immutable:
        // The path is percent-encoded so that a '?' in a file name becomes %3F and does not start
        // the URI's parameters.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        break;
    }
    m_open = db.open();
    m_error = db.lastError();
    if (m_open) fnNoteEngineFileOpened(m_name, path);
}

PlainConnection::~PlainConnection()
{
    close();
}

QSqlDatabase PlainConnection::db() const
{
    // false keeps the look-up from opening a closed connection again.
    return m_name.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_name, false);
}

void PlainConnection::close()
{
    if (m_name.isEmpty()) return;
    {
        // This handle lives in an inner block because Qt wants no copy of a connection left when
        // removeDatabase() runs; callers must have dropped their own copies and queries as well.
        QSqlDatabase d = db();
        if (d.isOpen() && m_mode == Mode::ReadWrite)
            QSqlQuery(d).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        d.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    fnNoteEngineFileClosed(m_name);
    m_name.clear();
}
