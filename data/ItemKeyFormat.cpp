/*
 * Thin helpers over ItemKey that build item keys, read their ids and choose a node's group id.
 */
#include "ItemKeyFormat.h"

#include "ItemKey.h"

QString fnBuildItemKey(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2, int iCounter)
{
    return ItemKey::build(sKind, sLevel, lID1, lID2, iCounter);
}

qint64 fnNodeGroupID(const QString& sText)
{
    const QChar first = sText.isEmpty() ? QChar() : sText.at(0).toUpper();
    // "bolt" gives 66, the code of B; "12 mm" or an empty text gives 49.
    return first >= u'A' && first <= u'Z' ? first.unicode() : u'1';
}

qint64 fnItemKeyID(const QString& sKey, bool bSecond)
{
    const ItemKey key(sKey);
    return bSecond ? key.secondId() : key.firstId();
}
