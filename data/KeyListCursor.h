// Where a data source read by key list stands: the keys of the set, read in query order when it was
// bound, and the place of the current row among them. A key whose row is found gone when it is read is
// dropped, the current row keeping its place.
#pragma once

#include "RowCursor.h"

#include <QHash>
#include <QSet>
#include <QString>

class KeyListCursor : public RowCursor
{
public:
    // The bound query (its key field among its columns), for finding rows by value.
    struct Binding
    {
        QString sql;
        QVariantList params;
        QString keyField;
    };

    // An unbound cursor holds no row.
    KeyListCursor() = default;
    KeyListCursor(Binding binding, Hooks hooks, QVector<qint64> keys, int current);

    bool readsByKeyset() const override { return false; }
    qint64 count() override { return m_keys.size(); }
    int currentIndex() override { return m_current; }
    bool placeKnown() override { return true; }
    bool isBOF() override { return m_current < 0 || m_keys.isEmpty(); }
    bool isEOF() override { return m_current >= m_keys.size() || m_keys.isEmpty(); }
    bool onRow() const override { return m_current >= 0 && m_current < m_keys.size(); }
    qint64 key() const override { return onRow() ? m_keys.at(m_current) : 0; }
    int indexOf(qint64 key) override;

    std::optional<bool> moveFirst() override;
    std::optional<bool> moveLast() override;
    std::optional<bool> moveNext() override;
    std::optional<bool> movePrevious() override;
    std::optional<bool> moveTo(int row) override;
    std::optional<bool> moveToKey(qint64 key) override;
    std::optional<bool> moveToLast(const QString& field, const QVariant& stored) override;
    bool takeReset() override;
    void shown() override { m_standIn = StandIn::None; }

    const QVariantList* rowAt(int row) override;
    const QVariantList* fetchRow(qint64 key) override;
    bool forEachRow(const std::function<void(const QVariantList&)>& visit, bool fromCurrent) override;
    bool followArchive() override;

    void stored(qint64 key, bool added) override;
    void deleted() override;
    void dropAll() override;
    std::optional<int> shownRow() override { return m_current; }

private:
    // Reads the page of rows around row that the cache lacks; their keys that come back with no row
    // are dropped. False when the read failed.
    bool fetchAround(int row);
    // Drops the keys whose rows are gone, keeping the current row where it was (a gone current row
    // gives its place to the next one).
    void dropGoneKeys(const QSet<qint64>& gone);
    // Makes current the row at target(), passing over rows found gone on the way.
    std::optional<bool> moveOver(const std::function<int()>& target);
    void setCurrent(int row);

    Binding m_binding;
    Hooks m_hooks;
    QVector<qint64> m_keys;
    QHash<qint64, int> m_index; // key -> row, built on first use
    int m_current = -1;
    // The current row was found gone: m_current holds the row that followed it (Next) or, when it was
    // the last, the one before it (Previous), which Successivo (Precedente) shows next.
    enum class StandIn { None, Next, Previous };
    StandIn m_standIn = StandIn::None;
    bool m_reset = false;
};
