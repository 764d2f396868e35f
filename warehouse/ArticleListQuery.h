// The filtered article list of the bulk operations: articles with the bar code of their card, narrowed by
// internal-code prefix, VAT rate, promotion, class and group, in one of four orders.
#pragma once

#include <QString>
#include <QVariantList>

struct ArticleFilter
{
    enum class Sort { Codice, Descrizione, CodiceInterno, BarCode };

    QString codInterno; // a prefix, as typed; empty: any
    qint64 idAliquota = 0;
    qint64 idPromozione = 0;
    qint64 idClasse = 0;
    qint64 idGruppo = 0;
    Sort sort = Sort::Codice;
};

struct ArticleListQuery
{
    QString sql;         // SELECT ... FROM ... [WHERE ...], every value a parameter
    QVariantList values; // in the order of their placeholders
    QString orderBy;
};

// The query of a filter; 0 and an empty text leave their condition out.
ArticleListQuery fnArticleListQuery(const ArticleFilter& filter);
