/*
 * Builds the grid columns and the sort orders that windows listing names with addresses have in
 * common. In both cases a general function appends the shared fields to the caller's leading
 * entries, and a contact version calls it with surname and first name in front and the mobile
 * number included. The order of the appends is the order the user sees, so a field added here
 * shows up in every window that uses these lists.
 */
#include "ContactColumns.h"

std::vector<DataSourceModel::Column> addressContactColumns(std::vector<DataSourceModel::Column> leading,
                                                           bool mobile)
{
    std::vector<DataSourceModel::Column> columns = std::move(leading);
    columns.insert(columns.end(),
                   {{QStringLiteral("sIndirizzo"), QStringLiteral("Indirizzo"), 160},
                    {QStringLiteral("sCitta"), QStringLiteral("Città"), 120},
                    {QStringLiteral("sCap"), QStringLiteral("C.a.p."), 60},
                    {QStringLiteral("sProvincia"), QStringLiteral("Prov."), 45, Qt::AlignCenter},
                    {QStringLiteral("sRegione"), QStringLiteral("Regione"), 60, Qt::AlignCenter},
                    {QStringLiteral("sNazione"), QStringLiteral("Nazione"), 60, Qt::AlignCenter},
                    {QStringLiteral("sTelefono"), QStringLiteral("Telefono"), 100},
                    {QStringLiteral("sTelefax"), QStringLiteral("Telefax"), 100}});
    // Pushed between the fixed block and the e-mail so that it lands right after the fax. With it
    // the shared part has eleven columns, without it ten.
    if (mobile) columns.push_back({QStringLiteral("sCellulare"), QStringLiteral("Cellulare"), 100});
    columns.push_back({QStringLiteral("sEMail"), QStringLiteral("E-Mail"), 150});
    columns.push_back({QStringLiteral("sSitoWeb"), QStringLiteral("Sito Web")});
    return columns;
}

std::vector<DataSourceModel::Column> contactGridColumns(const QString& nameCaption)
{
    // Only the surname's caption varies between windows; the result is these two columns and the
    // eleven shared ones, thirteen in all.
    return addressContactColumns({{QStringLiteral("sCognomeRS"), nameCaption, 200},
                                  {QStringLiteral("sNome"), QStringLiteral("Nome"), 120}},
                                 true);
}

QList<frmCardListForm::SortOrder> addressContactSortOrders(QList<frmCardListForm::SortOrder> leading,
                                                           QStringView section, bool mobile)
{
    // Each pair is a language key and the field to sort by. The two are not always spelled alike
    // ("Sito Web" sorts by sSitoWeb), so one cannot be derived from the other. The street and
    // postal code are columns but have no order here.
    const std::pair<QStringView, const char*> orders[] = {
        {u"Citta", "sCitta"},         {u"Provincia", "sProvincia"}, {u"Regione", "sRegione"},
        {u"Nazione", "sNazione"},     {u"Telefono", "sTelefono"},   {u"Telefax", "sTelefax"},
        {u"Cellulare", "sCellulare"}, {u"EMail", "sEMail"},         {u"Sito Web", "sSitoWeb"}};
    QList<frmCardListForm::SortOrder> list = std::move(leading);
    // The mobile row is recognised by its key, so the text compared must stay equal to the one in
    // the array. The key views string literals, which outlive this local array.
    for (const auto& [key, field] : orders)
        if (mobile || key != u"Cellulare") list.append({LngKey{section, key}, QLatin1String(field)});
    return list;
}

QList<frmCardListForm::SortOrder> contactSortOrders(QStringView section)
{
    return addressContactSortOrders(
        {{LngKey{section, u"Cognome o Ragione Sociale"}, QStringLiteral("sCognomeRS")},
         {LngKey{section, u"Nome"}, QStringLiteral("sNome")}},
        section, true);
}
