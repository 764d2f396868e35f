// One document row as the row dialog and the document window exchange it: elements 0 to 18 of the row
// array, typed. Amounts and the quantity are exact; the reserved elements 7, 10, 13 and 16 are always
// "0" and 19 and 20 always empty, so they are not stored.
#pragma once

#include "Decimal.h"
#include "FieldMap.h"

#include <QString>
#include <QVariant>
#include <optional>

struct DocRow
{
    static constexpr int kElements = 21; // 0 to 20; 19 and 20 carry nothing

    QString sItemKey;           // 0: the document list item the row edits; empty when adding
    qint64 IDArticolo = 0;      // 1
    QString sCodInterno;        // 2
    QString sBarCode;           // 3
    QString sDescrizione;       // 4
    int iMagazzino = 1;         // 5: 1 to 3
    int iListino = 1;           // 6: 1 to 3
    Decimal curPrzIVAEsclusaE;  // 8: price without VAT before the discount
    qint64 IDAliquota = 0;      // 9: 0 none
    Decimal curPrzIVAInclusaE;  // 11: unit price with VAT after the discount, 2 decimals
    qint64 IDSconto = 0;        // 12: 0 none
    Decimal curPrzUnitarioE;    // 14: unit price without VAT after the discount, 5 decimals
    Decimal iQuantita;          // 15
    Decimal curTotaleE;         // 17: row total with VAT, 2 decimals
    qint64 IDUnitaDiMisura = 0; // 18: 0 none
    // The discount's percentage the row was priced with (the discount of element 12 as the row dialog
    // read it, 0 without one); none for a row stored before it was kept. It travels with the row, not in
    // the elements.
    std::optional<Decimal> dSconto;

    // The fields of tblRighe that a row holds and the members that hold them; the row's own key, its
    // document's key and its issued fields (issuedFields()) are the store's, so they are not among them.
    static const FieldMap<DocRow>& fieldMap();

    // The row's discount percentage wherever it is printed, shown or made final: the one it was priced
    // with, or for a row stored without it the one its prices carry (RowPricing::discountCarried()); never
    // the discount table's of the day.
    Decimal discountPercent() const;

    // Element i in its exchanged form: texts for 0 to 8, 11, 14, 15 and 17 (numbers in the Italian
    // form), keys for 9, 12 and 18, "0" for the reserved ones, an invalid QVariant for 19, 20 and
    // anything out of range.
    QVariant element(int i) const;
    // Sets element i from its exchanged form (a text, a number or a Decimal); reserved and unknown
    // indexes are ignored. False when the value does not read as the element's type.
    bool setElement(int i, const QVariant& value);

    bool operator==(const DocRow&) const = default;
};
