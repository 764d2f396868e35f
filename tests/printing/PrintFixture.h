// Shared set-up of the printing tests: an archive holding only the company record, and the print right.
#pragma once

#include "Archive.h"
#include "Config.h"
#include "Session.h"

#include <QStringList>

inline void makeCompanyArchive(bool withCompany = true)
{
    QSqlDatabase db = Archive::create(config().sDatabase);
    const QStringList fields{"sCognomeRS", "sNome",          "sIndirizzo",  "sCitta",  "sCap",        "sProvincia",
                             "sTelefono",  "sTelefax",       "sCellulare",  "sEMail",  "sSitoWeb",    "sCodiceFiscale",
                             "sPartitaIVA", "sCCIAA",        "sRegistroIVA", "sRegione", "sNazione"};
    sqlExec(db, QStringLiteral("CREATE TABLE tblAnagraficaDitta (IDAnagraficaDitta INTEGER, %1 TEXT)")
                    .arg(fields.join(QStringLiteral(" TEXT, "))));
    if (!withCompany) return;
    QVariantList values{7};
    for (const QString& f : fields) values.append(QStringLiteral("v-") + f.mid(1));
    values[1] = QStringLiteral("Ferramenta Rossi");
    sqlExec(db, QStringLiteral("INSERT INTO tblAnagraficaDitta VALUES (%1)")
                    .arg(QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            values);
}

inline void grantPrintRight(bool granted = true)
{
    session().clearUser();
    session().bStampa = granted;
}
