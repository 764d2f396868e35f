#include "ItemKey.h"

namespace {
// Appends n with leading zeros to width digits (a tree of many nodes builds one key per node).
void appendDigits(QString& to, qint64 n, int width)
{
    const QString number = QString::number(n);
    for (qsizetype i = number.size(); i < width; ++i)
        to += QLatin1Char('0');
    to += number;
}
} // namespace

QString ItemKey::build(const QString& kind, const QString& level, qint64 id1, qint64 id2, int counter)
{
    QString key;
    key.reserve(kind.size() + level.size() + 20);
    key += kind;
    key += level;
    appendDigits(key, id1, 8);
    appendDigits(key, id2, 8);
    appendDigits(key, counter, 4);
    return key;
}
