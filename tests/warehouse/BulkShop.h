// The shop of the warehouse windows' tests, with articles and their cards made in one call.
#pragma once

#include "ShopArchive.h"

struct BulkShop : ShopArchive
{
    // An article with its card: purchase price in cents, the three available quantities; list 1 at 11,00
    // and 13,42, list 3 at 15,00 and 18,30.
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
