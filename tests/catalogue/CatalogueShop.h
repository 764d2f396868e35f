// The set-up of the catalogue windows' tests: a program folder with a new archive, the shipped reports
// and help pages, a user holding every right and the scripted prompt; rows go in through plain SQL.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"

#include <QtTest>

struct CatalogueShop
{
    TestProgramFolder folder;
    ScriptedPrompt prompt;

    CatalogueShop()
    {
        fnResetLanguage();
        folder.installResources();
        QString error;
        if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("segreta"), &error))
            qFatal("archive: %s", qPrintable(error));
        session().clearUser();
        session().bLettura = session().bScrittura = session().bStampa = true;
    }
    ~CatalogueShop() { session().clearUser(); }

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
    // The texts of the last message shown, then forgets the messages.
    QString lastMessage()
    {
        const QString text = prompt.shown.isEmpty() ? QString() : prompt.shown.last().text;
        prompt.shown.clear();
        return text;
    }
};
