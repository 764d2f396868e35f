// A shop with no window, for the tests of the rules and of the archive: the built-in texts, a program
// folder with a new archive (without the starter VAT rates and unit: each test writes its own codes) and
// the shipped reports and help pages; rows go in through plain SQL.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "LanguageTable.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

struct BareShop
{
    TestProgramFolder folder;

    BareShop()
    {
        fnResetLanguage();
        folder.installResources();
        QString error;
        if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("segreta"), &error))
            qFatal("archive: %s", qPrintable(error));
        // Each test writes the codes it works with: the VAT rates and unit a new shop starts with go.
        for (const char* table : {"tblAliquoteIVA", "tblUnitaDiMisura"})
            sqlExec(Archive::archive(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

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
