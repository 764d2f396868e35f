// Another user of the archive: a connection of its own to the same file, in the same thread, whose
// statements and locks the program meets as another user's.
#pragma once

#include "Archive.h"
#include "Config.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

class OtherUser
{
public:
    explicit OtherUser(const QString& path = config().sDatabase)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-user"));
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        m_db.open();
    }
    ~OtherUser()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-user"));
    }
    bool exec(const QString& sql, const QVariantList& values = {})
    {
        DbError err = DbError::None;
        m_lastError = sqlExec(m_db, sql, values, &err).lastError().text();
        return err == DbError::None;
    }
    // The engine's text of the last statement's failure.
    QString lastError() const { return m_lastError; }
    // Holds the archive's write lock until commit().
    bool hold() { return exec(QStringLiteral("BEGIN IMMEDIATE")); }
    bool commit() { return exec(QStringLiteral("COMMIT")); }
    QSqlDatabase& db() { return m_db; }

private:
    QSqlDatabase m_db;
    QString m_lastError;
};
