/*
 * Builds the text in one pass, field by field, so that an empty field takes its separator with it.
 */
#include "AddressBlock.h"

QString addressBlock(const PartyAddress& a)
{
    QString text;
    if (!a.sIndirizzo.isEmpty()) text = a.sIndirizzo + QLatin1Char('\n');
    if (!a.sCap.isEmpty()) text += a.sCap;
    // The space goes in only after a postcode: "20100", "Milano", "MI" give "20100 Milano (MI)",
    // without the postcode "Milano (MI)".
    if (!a.sCitta.isEmpty()) text += (a.sCap.isEmpty() ? QString() : QStringLiteral(" ")) + a.sCitta;
    if (!a.sProvincia.isEmpty())
        text += (a.sCitta.isEmpty() && a.sCap.isEmpty() ? QString() : QStringLiteral(" ")) +
                QLatin1Char('(') + a.sProvincia + QLatin1Char(')');
    // The fiscal line starts a line of its own, without leaving an empty one after the street.
    const auto newLine = [&text] {
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    };
    if (!a.sPartitaIVA.isEmpty()) {
        newLine();
        text += a.sPartitaIVA;
        if (!a.sCodiceFiscale.isEmpty()) text += QStringLiteral(" - ") + a.sCodiceFiscale;
    } else if (!a.sCodiceFiscale.isEmpty()) {
        // Without a VAT number the tax code stands alone, with no dash.
        newLine();
        text += a.sCodiceFiscale;
    }
    return text;
}
