#include "ContactColumns.h"

std::vector<DataSourceModel::Column> contactGridColumns(const QString& nameCaption)
{
    return {{QStringLiteral("sCognomeRS"), nameCaption, 200},
            {QStringLiteral("sNome"), QStringLiteral("Nome"), 120},
            {QStringLiteral("sIndirizzo"), QStringLiteral("Indirizzo"), 160},
            {QStringLiteral("sCitta"), QStringLiteral("Città"), 120},
            {QStringLiteral("sCap"), QStringLiteral("C.a.p."), 60},
            {QStringLiteral("sProvincia"), QStringLiteral("Prov."), 45, Qt::AlignCenter},
            {QStringLiteral("sRegione"), QStringLiteral("Regione"), 60, Qt::AlignCenter},
            {QStringLiteral("sNazione"), QStringLiteral("Nazione"), 60, Qt::AlignCenter},
            {QStringLiteral("sTelefono"), QStringLiteral("Telefono"), 100},
            {QStringLiteral("sTelefax"), QStringLiteral("Telefax"), 100},
            {QStringLiteral("sCellulare"), QStringLiteral("Cellulare"), 100},
            {QStringLiteral("sEMail"), QStringLiteral("E-Mail"), 150},
            {QStringLiteral("sSitoWeb"), QStringLiteral("Sito Web")}};
}

QList<frmCardListForm::SortOrder> contactSortOrders(QStringView section)
{
    const std::pair<QStringView, const char*> orders[] = {{u"Cognome o Ragione Sociale", "sCognomeRS"},
                                                          {u"Nome", "sNome"},
                                                          {u"Citta", "sCitta"},
                                                          {u"Provincia", "sProvincia"},
                                                          {u"Regione", "sRegione"},
                                                          {u"Nazione", "sNazione"},
                                                          {u"Telefono", "sTelefono"},
                                                          {u"Telefax", "sTelefax"},
                                                          {u"Cellulare", "sCellulare"},
                                                          {u"EMail", "sEMail"},
                                                          {u"Sito Web", "sSitoWeb"}};
    QList<frmCardListForm::SortOrder> list;
    for (const auto& [key, field] : orders)
        list.append({LngKey{section, key}, QLatin1String(field)});
    return list;
}
