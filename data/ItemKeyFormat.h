// The 25-character item keys of list views and tree views as text: kind and level (5 characters), first
// id (8 digits), second id (8 digits) and a counter (4 digits) that makes the key unique in its control.
// Level "00" marks a group node.
#pragma once

#include <QString>

// The key with a given counter (1 to 9999).
QString fnBuildItemKey(const QString& sKind, const QString& sLevel, qint64 lID1, qint64 lID2, int iCounter);
// The first id of the group under which a node with this text goes: the character code of its first
// character in capitals when that is "A" to "Z", else the code of "1".
qint64 fnNodeGroupID(const QString& sText);
// The first id of a key or, with bSecond, the second; 0 for no key.
qint64 fnItemKeyID(const QString& sKey, bool bSecond = false);
