// Shared set-up of the parties tests: a program folder with the shipped reports and help pages, a new
// archive (with its municipalities), a user holding every right and a scripted prompt; and what a
// print put on the preview's pages.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "PrintDatabase.h"
#include "ReportEngine.h"
#include "ReportPage.h"
#include "Schema.h"
#include "ShopArchive.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

struct PartiesShop : ShopArchive
{
    QSqlDatabase db() const { return Archive::archive(); }
    void exec(const QString& sql, const QVariantList& values = {}) const
    {
        DbError err = DbError::None;
        sqlExec(Archive::archive(), sql, values, &err);
        QCOMPARE(err, DbError::None);
    }

    // Answers the next preview by keeping every text its pages show.
    void capturePreview(QStringList* texts)
    {
        prompt.dialogs.push_back([texts](QDialog*) {
            for (const ReportPage& page : llMain().pages().pages)
                *texts += page.texts();
            return int(QDialog::Accepted);
        });
    }
    // The rows of a print table, each as its columns' texts joined by "|".
    static QStringList printed(const QString& table, const QStringList& columns)
    {
        QSqlQuery q = sqlExec(fnOpenPrintDatabase(), QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                         .arg(columns.join(QStringLiteral(", ")), table));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values << q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
};
