// The shop of the till windows' tests: the documents right, a fixed day (15/06/2024) and till rows made
// in one call.
#pragma once

#include "Clock.h"
#include "ShopArchive.h"

struct TillShop : ShopArchive
{
    Clock::Fixed today{QDate(2024, 6, 15)};

    TillShop() : ShopArchive(true) {}

    // A till row; amounts in euro cents.
    static void tillRow(qint64 id, const QString& isoDate, const QString& description, qint64 dareCents,
                        qint64 avereCents, qint64 party = 0, qint64 document = 0)
    {
        run(QStringLiteral("INSERT INTO tblMovCassa (IDMovCassa, IDDocFiscale, dtData, IDAnagrafica, "
                           "sDescrizione, curImportoDareE, curImportoAvereE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, document, isoDate, party, description, dareCents * 1000, avereCents * 1000});
    }
};
