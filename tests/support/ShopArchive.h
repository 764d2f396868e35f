// A shop for the windows' tests: a program folder with a new archive (without the starter VAT rates and
// unit: each test writes its own codes), the shipped reports and help pages, the scripted prompt and a
// user with the read, write and print rights (and the documents right when asked); rows go in through
// plain SQL.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"

#include <QtTest>

struct ShopArchive
{
    TestProgramFolder folder;
    ScriptedPrompt prompt;

    explicit ShopArchive(bool documents = false)
    {
        fnResetLanguage();
        folder.installResources();
        QString error;
        if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("segreta"), &error))
            qFatal("archive: %s", qPrintable(error));
        // Each test writes the codes it works with: the VAT rates and unit a new shop starts with go.
        for (const char* table : {"tblAliquoteIVA", "tblUnitaDiMisura"})
            sqlExec(Archive::archive(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        session().clearUser();
        session().bLettura = session().bScrittura = session().bStampa = true;
        session().bDocumenti = documents;
    }
    ~ShopArchive() { session().clearUser(); }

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
};
