#include "ItemKeyFormat.h"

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

QString fnBuildItemKey(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2, int iCounter)
{
    QString key;
    key.reserve(sKind.size() + sLevel.size() + 20);
    key += sKind;
    key += sLevel;
    appendDigits(key, lID1, 8);
    appendDigits(key, lID2, 8);
    appendDigits(key, iCounter, 4);
    return key;
}

qint64 fnNodeGroupID(const QString& sText)
{
    const QChar first = sText.isEmpty() ? QChar() : sText.at(0).toUpper();
    return first >= u'A' && first <= u'Z' ? first.unicode() : u'1';
}

qint64 fnItemKeyID(const QString& sKey, bool bSecond)
{
    return sKey.mid(bSecond ? 13 : 5, 8).toLongLong();
}
