// Shared set-up of the printing tests: a new archive with its company record, and the print right.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "PrintTables.h"
#include "Schema.h"
#include "Session.h"
#include "TestSupport.h"

#include <QStringList>
#include <memory>

// A new archive whose company record (key 1) carries "Ferramenta Rossi" and "v-<field>" in every other
// copied field; without a company the record is deleted.
inline void makeCompanyArchive(bool withCompany = true)
{
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("ADMIN"), QStringLiteral("prova"), &error))
        qFatal("archive: %s", qPrintable(error));
    QSqlDatabase db = Archive::archive();
    if (!withCompany) {
        sqlExec(db, QStringLiteral("DELETE FROM tblAnagraficaDitta"));
        return;
    }
    const QStringList fields{"sNome",          "sIndirizzo",  "sCitta",     "sCap",        "sProvincia",
                             "sTelefono",      "sTelefax",    "sCellulare", "sEMail",      "sSitoWeb",
                             "sCodiceFiscale", "sPartitaIVA", "sCCIAA",     "sRegistroIVA"};
    QStringList sets{QStringLiteral("sCognomeRS = ?")};
    QVariantList values{QStringLiteral("Ferramenta Rossi")};
    for (const QString& f : fields) {
        sets.append(f + QStringLiteral(" = ?"));
        values.append(QStringLiteral("v-") + f.mid(1));
    }
    sqlExec(db, QStringLiteral("UPDATE tblAnagraficaDitta SET %1").arg(sets.join(QStringLiteral(", "))),
            values);
}

inline void grantPrintRight(bool granted = true)
{
    session().clearUser();
    session().bStampa = granted;
}

// A test folder with the shipped projects and a new company archive, for a user with the print right.
inline std::unique_ptr<TestProgramFolder> shopWithReports()
{
    auto home = std::make_unique<TestProgramFolder>();
    grantPrintRight();
    makeCompanyArchive();
    home->installResources();
    return home;
}

// One row of a print table with a recognisable value in every column: the key is id, other whole
// numbers id + longOffset, decimals number, texts "<column> <id>".
inline QVariantList fixtureRow(const PrintTable& t, int id, double number = 1.5, int longOffset = 0)
{
    QVariantList row;
    for (const PrintColumn& c : t.columns) {
        switch (c.type) {
        case PrintType::Long:
            row.append(id + longOffset);
            break;
        case PrintType::Double:
            row.append(number);
            break;
        case PrintType::Currency:
            row.append(QStringLiteral("12,5"));
            break;
        case PrintType::Date:
            row.append(QStringLiteral("31/12/2024"));
            break;
        case PrintType::Bool:
            row.append(true);
            break;
        case PrintType::Text:
            row.append(QStringLiteral("%1 %2").arg(c.name).arg(id));
            break;
        }
    }
    if (!row.isEmpty()) row[0] = id;
    return row;
}
