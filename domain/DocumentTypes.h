// The ten fiscal document types and what each one does, as one table: the number series, the effect of
// a final save on the stock card, the stock-log and till rows, the under-stock check, the row dialog's
// operation and the order posting. Code that behaves by type asks this table, never the id itself.
#pragma once

#include <array>
#include <string_view>

enum DocType : int {
    tdNessuno = 0, // no type chosen yet: its own series, no effect
    tdFattura1 = 1,
    tdFattura2 = 2,
    tdFattura3 = 3,
    tdProforma = 4,
    tdRicevutaFiscale = 5,
    tdOrdineCliente = 6,
    tdOrdineFornitore = 7,
    tdDDT = 8,
    tdPreventivo = 9,
    tdVenditaBanco = 10,
};

// What a final save does to the stock card of each row's article, in the row's warehouse.
enum class StockEffect {
    None,
    AvailableDown, // iQtaDisp<n> lowered by the quantity, never below 0
    CommittedUp,   // iQtaImp<n> raised
    OrderedUp,     // iQtaOrd<n> raised
};

// The row dialog's operation: Carico prices at the purchase price, Scarico at the chosen list's price.
enum class RowOperation { Carico, Scarico };

struct DocTypeTraits
{
    int id;
    std::string_view name;      // the identifier of the type in code
    std::string_view fiscalKey; // the key of section "FISCALI" that follows the series; empty for 0
    int seriesFirst;            // the number series: the ids seriesFirst..seriesLast share it
    int seriesLast;
    StockEffect stock;
    bool stockLog;        // a final save writes a stock-log row (quantity out)
    bool tillRow;         // a final save with "Movimenta Cassa" writes a till row
    bool underStockCheck; // the under-stock check runs before a final save
    RowOperation rowOperation;
    bool orderPosting; // a final order of this type can be posted into stock
};

inline constexpr std::array<DocTypeTraits, 11> kDocTypes{{
    // id, name, FISCALI key, series, stock, log, till, under-stock, row dialog, order posting
    {tdNessuno, "tdNessuno", "", 0, 0, StockEffect::None, false, false, false, RowOperation::Scarico, false},
    {tdFattura1, "tdFattura1", "Fattura", 1, 3, StockEffect::AvailableDown, true, true, true,
     RowOperation::Scarico, false},
    {tdFattura2, "tdFattura2", "Fattura", 1, 3, StockEffect::AvailableDown, true, true, true,
     RowOperation::Scarico, false},
    {tdFattura3, "tdFattura3", "Fattura", 1, 3, StockEffect::None, false, true, false, RowOperation::Scarico,
     false},
    {tdProforma, "tdProforma", "Proforma", 4, 4, StockEffect::None, false, false, false,
     RowOperation::Scarico, false},
    {tdRicevutaFiscale, "tdRicevutaFiscale", "Ric Fiscale", 5, 5, StockEffect::AvailableDown, true, true,
     true, RowOperation::Scarico, false},
    {tdOrdineCliente, "tdOrdineCliente", "Ord Cliente", 6, 6, StockEffect::CommittedUp, false, true, false,
     RowOperation::Scarico, true},
    {tdOrdineFornitore, "tdOrdineFornitore", "Ord Fornitore", 7, 7, StockEffect::OrderedUp, false, true,
     false, RowOperation::Carico, true},
    {tdDDT, "tdDDT", "DDT", 8, 8, StockEffect::AvailableDown, true, true, true, RowOperation::Scarico, false},
    {tdPreventivo, "tdPreventivo", "Preventivo", 9, 9, StockEffect::None, false, false, false,
     RowOperation::Scarico, false},
    {tdVenditaBanco, "tdVenditaBanco", "Ven Banco", 10, 10, StockEffect::AvailableDown, true, true, true,
     RowOperation::Scarico, false},
}};

// Whether id is one of the ten types (or 0).
constexpr bool isDocType(int id)
{
    return id >= 0 && id < static_cast<int>(kDocTypes.size());
}

// The traits of a type; an id outside 0..10 gets those of 0 (no effect, no key).
constexpr const DocTypeTraits& docType(int id)
{
    return kDocTypes[isDocType(id) ? id : 0];
}

// The first and last id of the series of id: any id outside the table is a series of its own.
struct DocSeries
{
    int first;
    int last;
};
constexpr DocSeries docSeries(int id)
{
    if (!isDocType(id)) return {id, id};
    return {kDocTypes[id].seriesFirst, kDocTypes[id].seriesLast};
}

// The table must list the types in id order, since docType() indexes it by id.
static_assert([] {
    for (int i = 0; i < static_cast<int>(kDocTypes.size()); ++i)
        if (kDocTypes[i].id != i) return false;
    return true;
}());
