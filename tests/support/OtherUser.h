// Another user's connection to the archive: its own SQLite connection in the same thread, which can
// hold the write lock while the program tries to write.
#pragma once

#include "Archive.h"
#include "Config.h"

#include <QSqlDatabase>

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
        sqlExec(m_db, sql, values, &err);
        return err == DbError::None;
    }
    // Holds the archive's write lock until commit().
    bool hold() { return exec(QStringLiteral("BEGIN IMMEDIATE")); }
    bool commit() { return exec(QStringLiteral("COMMIT")); }
    QSqlDatabase& db() { return m_db; }

private:
    QSqlDatabase m_db;
};
