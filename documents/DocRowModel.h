// The row list of the document window: the rows of the document in list order, each with its item key
// ("ART", "01", the article, the stored row's key and a counter that keeps keys unique), showing the
// visible columns of the list.
#pragma once

#include "DocRow.h"

#include <QAbstractTableModel>
#include <vector>

class DocRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DocRowModel(QObject* parent = nullptr);

    // The shown columns: Codice, Descrizione, Prezzo Unitario, Quantità, Totale, Magazzino, Codice
    // Interno, Codice a barre.
    enum Column {
        colCodice,
        colDescrizione,
        colPrzUnitario,
        colQuantita,
        colTotale,
        colMagazzino,
        colCodInterno,
        colBarCode,
        columnCount_
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::vector<DocRow>& rows() const { return m_rows; }
    const DocRow& row(int i) const { return m_rows.at(size_t(i)); }
    // The rows of a stored document (their keys in storedKeys, same order), or none.
    void setRows(std::vector<DocRow> rows, const std::vector<qint64>& storedKeys = {});
    void clear() { setRows({}); }
    // Appends a row under a new item key; returns its place.
    int append(DocRow row);
    // The row whose item key is row.sItemKey takes the row's values; false when no row has that key.
    bool replace(const DocRow& row);
    void removeAt(int i);
    // The place of the row with that item key, -1 when none.
    int indexOfKey(const QString& key) const;

private:
    QString newKey(qint64 article, qint64 stored) const;

    std::vector<DocRow> m_rows;
};
