/*
 * Maps each CodeTable value to the names of its table, key and value field, and fills a combo box
 * from them. The CodeTable overload of fnFillLookup takes the names from codeTableKeys and hands
 * them to the general one.
 */
#include "CodeTableKeys.h"

#include "ListHelpers.h"

#include <array>

QString CodeTableKeys::listField() const
{
    return valueField.isEmpty() ? QStringLiteral("sDescrizione") : valueField;
}

const CodeTableKeys& codeTableKeys(CodeTable table)
{
    // The enum value is the index, so the rows must keep the order of CodeTable: Sconti is 2 and
    // picks tblSconti, the third row. A row left out would still compile, leaving empty names at
    // the end.
    static const std::array<CodeTableKeys, 8> all{{
        {QStringLiteral("tblAliquoteIVA"), QStringLiteral("IDAliquota"), QStringLiteral("dAliquota")},
        {QStringLiteral("tblUnitaDiMisura"), QStringLiteral("IDUnitaDiMisura"),
         QStringLiteral("sAbbreviazione")},
        {QStringLiteral("tblSconti"), QStringLiteral("IDSconto"), QStringLiteral("dSconto")},
        {QStringLiteral("tblGruppiArticoli"), QStringLiteral("IDGruppo"), QString()},
        {QStringLiteral("tblClassiArticoli"), QStringLiteral("IDClasse"), QString()},
        {QStringLiteral("tblAspetti"), QStringLiteral("IDAspetto"), QString()},
        {QStringLiteral("tblPagamenti"), QStringLiteral("IDPagamento"), QString()},
        {QStringLiteral("tblTitoliAnagrafici"), QStringLiteral("IDTitolo"), QString()},
    }};
    return all.at(static_cast<size_t>(table));
}

DbError fnFillLookup(QComboBox* cmb, CodeTable table)
{
    const CodeTableKeys& keys = codeTableKeys(table);
    return fnFillLookup(cmb, keys.table, keys.keyField, keys.listField());
}
