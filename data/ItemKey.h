// One 25-character item key of the list and tree views, built and read piece by piece: kind and level
// (5 characters), first id (8 digits), second id (8 digits) and counter (4 digits). Plain text with no
// view behind it, so the document rows carry their keys wherever they go.
#pragma once

#include <QString>

class ItemKey
{
public:
    explicit ItemKey(QString key) : m_key(std::move(key)) {}

    // The key of these pieces, each id and the counter with leading zeros.
    static QString build(const QString& kind, const QString& level, qint64 id1, qint64 id2, int counter);

    const QString& text() const { return m_key; }
    // Kind and level together, as the key begins ("ART01").
    QString kindAndLevel() const { return m_key.left(5); }
    // Characters 4 and 5: the level after a three-letter kind, "00" for a group node.
    QString level() const { return m_key.mid(3, 2); }
    bool isGroup() const { return level() == QLatin1String("00"); }
    // The ids and the counter as numbers; 0 where the key is too short or holds no number there.
    qint64 firstId() const { return number(5, 8); }
    qint64 secondId() const { return number(13, 8); }
    int counter() const { return int(number(21, 4)); }

private:
    qint64 number(qsizetype from, qsizetype length) const { return m_key.mid(from, length).toLongLong(); }

    QString m_key;
};
