// The set-up of the documents' rules' tests, with no window: a program folder with a new archive, the
// shipped reports and help pages, four VAT rates (22, 4, 10 and 0 %), two discounts, three articles
// with a stock card and two parties; documents are built as values and stored through the store.
#pragma once

#include "Archive.h"
#include "BareShop.h"
#include "Clock.h"
#include "Config.h"
#include "Document.h"
#include "DocumentStore.h"
#include "RowPricing.h"
#include "Schema.h"

#include <QSqlRecord>
#include <QtTest>

struct BareDocumentShop : BareShop
{
    // The VAT keys.
    static constexpr qint64 kIva22 = 1, kIva4 = 2, kIva10 = 3, kIva0 = 4;
    static constexpr qint64 kCustomer = 1, kCarrier = 2;

    BareDocumentShop()
    {
        run("INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (1, 'Ordinaria', 22), "
            "(2, 'Minima', 4), (3, 'Ridotta', 10), (4, 'Esente', 0)");
        run("INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (1, 'Dieci', 10), (2, 'Cinque', "
            "5)");
        run("INSERT INTO tblAnagrafiche (IDAnagrafica, IDCategoria, sCognomeRS, sNome, sIndirizzo, sCap, "
            "sCitta, "
            "sProvincia, sPartitaIVA, sCodiceFiscale) VALUES (1, 1, 'Rossi', 'Mario', 'Via Roma 1', '20100', "
            "'Milano', 'MI', '01234567890', 'RSSMRA80A01F205X'), (2, 5, 'Trasporti', 'Veloci', NULL, NULL, "
            "NULL, "
            "NULL, NULL, NULL)");
        for (int a = 1; a <= 3; ++a)
            addArticle(a, 10);
    }
    // An article with its stock card holding `available` in each warehouse.
    static void addArticle(qint64 key, int available, bool card = true)
    {
        run("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDAliquota) VALUES (?, ?, ?, 1)",
            {key, QStringLiteral("A%1").arg(key), QStringLiteral("Articolo %1").arg(key)});
        if (card)
            run("INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, iQtaDisp1, iQtaDisp2, iQtaDisp3, "
                "iQtaImp1, "
                "iQtaImp2, iQtaImp3, iQtaOrd1, iQtaOrd2, iQtaOrd3, iScortaMinima) VALUES (?, ?, ?, ?, ?, 0, "
                "0, 0, 0, "
                "0, 0, 0)",
                {key, key, available, available, available});
    }

    using BareShop::run;
    static void run(const char* sql, const QVariantList& values = {})
    {
        BareShop::run(QString::fromUtf8(sql), values);
    }
    static qint64 count(const QString& table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    static double stock(const QString& field, qint64 article)
    {
        return scalar(QStringLiteral("SELECT %1 FROM tblMagazzino WHERE IDArticolo = ?").arg(field),
                      {article})
            .toDouble();
    }

    // A row of an article at a unit price with VAT, in a warehouse.
    static DocRow row(qint64 article, const char* quantity, const char* priceWithVat = "12,2",
                      qint64 vat = kIva22, int warehouse = 1)
    {
        DocRow r;
        r.IDArticolo = article;
        r.sCodInterno = QStringLiteral("A%1").arg(article);
        r.sDescrizione = QStringLiteral("Articolo %1").arg(article);
        r.iMagazzino = warehouse;
        r.iListino = 1;
        r.IDAliquota = vat;
        r.curPrzIVAInclusaE = *Decimal::parse(QString::fromLatin1(priceWithVat));
        r.iQuantita = *Decimal::parse(QString::fromLatin1(quantity));
        r.curTotaleE = (r.curPrzIVAInclusaE * r.iQuantita).rounded(2);
        return r;
    }

    // A row as the row dialog prices it from its list price E: the unit price after the discount, the price
    // with VAT at the rate and the total, and the discount's percentage kept with it.
    static DocRow pricedRow(qint64 article, Decimal quantity, Decimal list, qint64 vat, Decimal rate,
                            qint64 discountKey = 0, Decimal discount = {})
    {
        DocRow r = row(article, "1", "0", vat);
        r.iQuantita = quantity;
        r.curPrzIVAEsclusaE = list;
        r.IDSconto = discountKey;
        r.dSconto = discount;
        r.curPrzUnitarioE = RowPricing::unitPrice(list, discount);
        r.curPrzIVAInclusaE = RowPricing::priceWithVat(r.curPrzUnitarioE, rate);
        r.curTotaleE = RowPricing::total(r.curPrzIVAInclusaE, quantity);
        return r;
    }

    static Document document(int type, qint64 number, std::vector<DocRow> rows, bool final = false,
                             bool till = false, const QDate& date = QDate(2026, 3, 15))
    {
        Document d;
        d.header.IDTipoDocFiscale = type;
        d.header.lNumero = number;
        d.header.dtData = date;
        d.header.IDIntestatario = kCustomer;
        d.header.bDefinitivo = final;
        d.header.bMovCassa = till;
        d.rows = std::move(rows);
        return d;
    }

    // Every row of the tables a save writes, as text, to compare the archive before and after.
    static QString dump()
    {
        QString out;
        for (const char* table :
             {"tblDocumentiFiscali", "tblRighe", "tblMagazzino", "tblMovMagazzino", "tblMovCassa"}) {
            QSqlQuery q = sqlExec(Archive::archive(),
                                  QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
            while (q.next()) {
                out += QLatin1String(table);
                for (int i = 0; i < q.record().count(); ++i)
                    out += QLatin1Char('|') + q.value(i).toString();
                out += QLatin1Char('\n');
            }
        }
        return out;
    }
};
