// A fiscal document as the program works with it: its header (one row of tblDocumentiFiscali) and its
// rows in list order.
#pragma once

#include "Decimal.h"
#include "DocRow.h"
#include "FieldMap.h"

#include <QDate>
#include <QString>
#include <vector>

struct DocumentHeader
{
    qint64 IDDocFiscale = 0;
    int IDTipoDocFiscale = 0;
    qint64 lNumero = 0;
    QDate dtData;
    QString sFile;
    qint64 IDIntestatario = 0;
    qint64 IDPagamento = 0;
    qint64 IDBanca = 0;
    qint64 IDVettore = 0;
    QDate dtDataTrasporto; // invalid: none
    QString sOra;
    qint64 iColli = 0;
    qint64 IDAspetto = 0;
    qint64 IDPorto = 0;
    QString sDestinazione;
    QString sNote;
    Decimal curTotRigheE;
    Decimal curIVARigheE;
    Decimal curPrzTraspE;
    qint64 IDAlqTrasp = 0;
    Decimal curIVATraspE;
    Decimal curTotIVAE;
    Decimal curTotNettoE;
    qint64 IDSconto = 0;
    Decimal curTotScontoE;
    Decimal curAccontoE;
    Decimal curImpDovutoE;
    bool bDefinitivo = false;
    bool bMovCassa = false;
    bool bStornato = false;

    // The fields of tblDocumentiFiscali and the members that hold them.
    static const FieldMap<DocumentHeader>& fieldMap();

    bool operator==(const DocumentHeader&) const = default;
};

struct Document
{
    DocumentHeader header;
    std::vector<DocRow> rows;
};
