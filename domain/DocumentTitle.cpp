/*
 * Builds a document's title text, the dated form extending the undated one so that both begin
 * alike.
 */
#include "DocumentTitle.h"

QString fnDocumentTitle(const QString& typeName, qint64 number)
{
    return typeName + QStringLiteral(" n. ") + QString::number(number);
}

QString fnDocumentTitle(const QString& typeName, qint64 number, const QDate& date)
{
    return fnDocumentTitle(typeName, number) + QStringLiteral(" del ") +
           date.toString(QStringLiteral("dd/MM/yyyy"));
}
