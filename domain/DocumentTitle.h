// How a fiscal document is named wherever it is quoted: in messages, in a copy's notes, in the stock log
// and in the till. The stored descriptions are built from these texts, so they must not change.
#pragma once

#include <QDate>
#include <QString>

// "<type> n. <number>", e.g. "Fattura Immediata n. 12".
QString fnDocumentTitle(const QString& typeName, qint64 number);
// "<type> n. <number> del <dd/MM/yyyy>", e.g. "Fattura Immediata n. 12 del 05/03/2024".
QString fnDocumentTitle(const QString& typeName, qint64 number, const QDate& date);
