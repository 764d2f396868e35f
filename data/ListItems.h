// The rows of a query as the combo boxes and list boxes show them: a text made of some of their fields
// and the record key each stands for.
#pragma once

#include "Archive.h"

#include <QList>
#include <QString>
#include <QVariant>

struct ListItem
{
    QString text;
    qint64 value = 0;
};

// Appends an item for each row of a query. Item text: the fields of sFields joined by "&"
// ("sCognomeRS&sNome": the first value, a blank and the second, then " [value]" for each further field),
// numbers in the Italian form; item value: sIDField. A non-empty sFilterField keeps only the rows whose
// field equals vFilterValue. Database errors are returned, items keeping the rows read so far.
DbError fnReadListItems(QList<ListItem>* items, const QSqlDatabase& db, const QString& sql,
                        const QVariantList& values, const QString& sIDField, const QString& sFields,
                        const QString& sFilterField = {}, const QVariant& vFilterValue = {});
