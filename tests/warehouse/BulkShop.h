// The set-up of the bulk operations' tests: a program folder with a new archive, the shipped reports, a
// user holding the read, write and print rights and the scripted prompt; rows go in through plain SQL.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"

#include <QtTest>

struct BulkShop
{
    TestProgramFolder folder;
    ScriptedPrompt prompt;

    BulkShop()
    {
        fnResetLanguage();
        folder.installResources();
        QString error;
        if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("segreta"), &error))
            qFatal("archive: %s", qPrintable(error));
        session().clearUser();
        session().bLettura = session().bScrittura = session().bStampa = true;
    }
    ~BulkShop() { session().clearUser(); }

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
    // An article with its card: purchase price in cents, the three available quantities.
    static void article(qint64 id, const QString& code, const QString& description, qint64 vat = 0,
                        qint64 purchaseCents = 0, QList<double> available = {0, 0, 0}, qint64 group = 0)
    {
        run(QStringLiteral(
                "INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDAliquota, IDGruppo) "
                "VALUES (?, ?, ?, ?, ?)"),
            {id, code, description, vat, group});
        run(QStringLiteral(
                "INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode, iQtaDisp1, iQtaDisp2, "
                "iQtaDisp3, curPrzAcquistoE, dRicListino1, curPrzIVAEsclusa1E, curPrzIVAInclusa1E, "
                "dRicListino3, curPrzIVAEsclusa3E, curPrzIVAInclusa3E) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, 10, 1100000, 1342000, 50, 1500000, 1830000)"),
            {id, id, QStringLiteral("800%1").arg(id), available[0], available[1], available[2],
             purchaseCents * 1000});
    }
};
