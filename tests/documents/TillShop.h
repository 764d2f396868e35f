// The set-up of the till windows' tests: a program folder with a new archive, the shipped
// reports and help pages, a user holding every right, the scripted prompt and a fixed day; rows go in
// through plain SQL.
#pragma once

#include "Archive.h"
#include "Clock.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"

#include <QtTest>

struct TillShop
{
    TestProgramFolder folder;
    ScriptedPrompt prompt;
    Clock::Fixed today{QDate(2024, 6, 15)};

    TillShop()
    {
        fnResetLanguage();
        folder.installResources();
        QString error;
        if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("segreta"), &error))
            qFatal("archive: %s", qPrintable(error));
        session().clearUser();
        session().bLettura = session().bScrittura = session().bStampa = session().bDocumenti = true;
    }
    ~TillShop() { session().clearUser(); }

    // A statement that must go through.
    static void run(const QString& sql, const QVariantList& values = {})
    {
        DbError err = DbError::None;
        QSqlQuery q = sqlExec(Archive::archive(), sql, values, &err);
        QVERIFY2(err == DbError::None, qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
    }
    static QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return sqlScalar(Archive::archive(), sql, values);
    }
    // A till row; amounts in euro cents.
    static void tillRow(qint64 id, const QString& isoDate, const QString& description, qint64 dareCents,
                        qint64 avereCents, qint64 party = 0, qint64 document = 0)
    {
        run(QStringLiteral("INSERT INTO tblMovCassa (IDMovCassa, IDDocFiscale, dtData, IDAnagrafica, "
                           "sDescrizione, curImportoDareE, curImportoAvereE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, document, isoDate, party, description, dareCents * 1000, avereCents * 1000});
    }
};
