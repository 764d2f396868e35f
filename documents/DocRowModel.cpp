/*
 * Holds the document's rows in a vector and serves them to a Qt view cell by cell. Rows enter
 * through setRows and append, which give each one an item key from newKey; replace later finds a
 * row by that key, while removeAt goes by position. Each change to the vector is announced to the
 * views through the model's own calls, so rows must not be changed around these methods.
 */
#include "DocRowModel.h"

#include "ItemKeys.h"
#include "Language.h"

namespace {
const QString kKind = QStringLiteral("ART");
const QString kLevel = QStringLiteral("01");

QString quantityText(Decimal q)
{
    return q.toShortString();
}
} // namespace

DocRowModel::DocRowModel(QObject* parent) : QAbstractTableModel(parent) {}

int DocRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DocRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant DocRowModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before a removal can lie past the end; it gets an empty value here
    // instead of reaching at(), which would throw.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const DocRow& r = m_rows.at(size_t(index.row()));
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case colCodice:
        case colDescrizione:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case colPrzUnitario:
        case colQuantita:
        case colTotale:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignCenter);
        }
    }
    // The item key is the same for whichever column of the row is asked.
    if (role == Qt::UserRole) return r.sItemKey;
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case colCodice:
        return QString::number(r.IDArticolo);
    case colDescrizione:
        return r.sDescrizione;
    case colPrzUnitario:
        return r.curPrzUnitarioE.toDisplayString(2);
    case colQuantita:
        return quantityText(r.iQuantita);
    case colTotale:
        return r.curTotaleE.toDisplayString(2);
    case colMagazzino:
        return QString::number(r.iMagazzino);
    case colCodInterno:
        return r.sCodInterno;
    case colBarCode:
        return r.sBarCode;
    default:
        return {};
    }
}

QVariant DocRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    namespace C = Lng::CaricoScarico;
    switch (section) {
    case colCodice:
        return lng(C::Codice);
    case colDescrizione:
        return lng(C::Descrizione);
    case colPrzUnitario:
        return lng(C::PrzUnitario);
    case colQuantita:
        return lng(C::Quantita);
    case colTotale:
        return lng(C::Totale);
    case colMagazzino:
        return lng(C::Magazzino);
    case colCodInterno:
        return lng(C::CodiceInterno);
    case colBarCode:
        return lng(C::BarCode);
    default:
        return {};
    }
}

QString DocRowModel::newKey(qint64 article, qint64 stored) const
{
    // Takes the first counter whose key no row holds: with article 7 already in the list under
    // counter 1 and stored key 0, a second such row gets counter 2. A counter freed by a removal
    // is given out again. The key is empty once all 9999 are taken.
    for (int counter = 1; counter <= 9999; ++counter) {
        const QString key = fnBuildItemKey(kKind, kLevel, article, stored, counter);
        if (indexOfKey(key) < 0) return key;
    }
    return {};
}

void DocRowModel::setRows(std::vector<DocRow> rows, const std::vector<qint64>& storedKeys)
{
    beginResetModel();
    m_rows.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        DocRow& r = rows[i];
        // Each row is stored before the next key is built, so newKey sees the keys given so far. A
        // row without an entry in storedKeys counts as stored key 0.
        r.sItemKey = newKey(r.IDArticolo, i < storedKeys.size() ? storedKeys[i] : 0);
        m_rows.push_back(r);
    }
    endResetModel();
}

int DocRowModel::append(DocRow row)
{
    const int at = rowCount();
    // Replaces any key the row came with. It is built before the insertion starts, from the rows
    // already there.
    row.sItemKey = newKey(row.IDArticolo, 0);
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

bool DocRowModel::replace(const DocRow& row)
{
    const int at = indexOfKey(row.sItemKey);
    if (at < 0) return false;
    m_rows[size_t(at)] = row;
    // The number of rows stays the same, so the views need only repaint this row, from its first
    // column to its last.
    emit dataChanged(index(at, 0), index(at, columnCount_ - 1));
    return true;
}

void DocRowModel::removeAt(int i)
{
    // A place outside the list is ignored, which covers the -1 of a failed search.
    if (i < 0 || i >= rowCount()) return;
    beginRemoveRows({}, i, i);
    m_rows.erase(m_rows.begin() + i);
    endRemoveRows();
}

int DocRowModel::indexOfKey(const QString& key) const
{
    // An empty key finds nothing, even if a row was left with one when newKey ran out of counters.
    if (key.isEmpty()) return -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].sItemKey == key) return int(i);
    return -1;
}
