// The address block of a document's party, as the document window shows it under the party and the
// print writes it: street; postcode, town and province; VAT number and tax code.
#pragma once

#include <QString>

struct PartyAddress
{
    QString sIndirizzo;
    QString sCap;
    QString sCitta;
    QString sProvincia;
    QString sPartitaIVA;
    QString sCodiceFiscale;
};

// Empty fields are skipped; lines are separated by "\n".
QString addressBlock(const PartyAddress& a);
