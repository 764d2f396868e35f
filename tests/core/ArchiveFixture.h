// A small archive for the access tests: a table of rows with a unique key, made in the test folder's
// data path, and a second connection that plays the other user.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "DataSource.h"
#include "Language.h"
#include "OtherUser.h"
#include "Session.h"
#include "TestSupport.h"
#include "mdlDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Built-in texts and a logged user who holds the write right, as each record-operation test starts.
inline void startAsWriter()
{
    fnResetLanguage();
    session().clearUser();
    session().bScrittura = true;
}

inline void makeItemsTable(const QString& path = config().sDatabase)
{
    QSqlDatabase db = Archive::create(path);
    QVERIFY(db.isOpen());
    for (const char* sql :
         {"CREATE TABLE tblVoci (IDVoce INTEGER, sDescrizione TEXT, dValore REAL, IDGruppo INTEGER)",
          "CREATE UNIQUE INDEX PrimaryKey_tblVoci ON tblVoci (IDVoce)",
          "CREATE TABLE tblGruppi (IDGruppo INTEGER, sDescrizione TEXT)",
          "CREATE UNIQUE INDEX PrimaryKey_tblGruppi ON tblGruppi (IDGruppo)"}) {
        DbError err = DbError::None;
        sqlExec(db, QString::fromLatin1(sql), {}, &err);
        QCOMPARE(err, DbError::None);
    }
}

inline void insertItems(const QList<qint64>& keys, const QString& path = config().sDatabase)
{
    QSqlDatabase db = Archive::database(path);
    Transaction tx(db);
    for (qint64 k : keys) {
        DbError err = DbError::None;
        sqlExec(db,
                QStringLiteral(
                    "INSERT INTO tblVoci (IDVoce, sDescrizione, dValore, IDGruppo) VALUES (?, ?, ?, ?)"),
                {k, QStringLiteral("Voce %1").arg(k, 3, 10, QLatin1Char('0')), k * 1.5, k % 3}, &err);
        QCOMPARE(err, DbError::None);
    }
    QVERIFY(tx.commit());
}

// A fresh test folder whose items table holds keys, and a data source bound to it in key order.
struct BoundItems
{
    explicit BoundItems(const QList<qint64>& keys)
    {
        makeItemsTable();
        insertItems(keys);
        ds.setTable(QStringLiteral("tblVoci"), QStringLiteral("IDVoce"));
        QVERIFY(fnSetRecordSource(ds, QStringLiteral("SELECT * FROM tblVoci"), QStringLiteral("IDVoce")));
    }
    TestProgramFolder home; // first: the archive lives in it
    DataSource ds;
};
