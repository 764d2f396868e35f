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
    std::string_view name;           // the identifier of the type in code
    std::string_view fiscalKey = {}; // the key of section "FISCALI" that follows the series; empty for 0
    int seriesFirst = 0;             // the number series: the ids seriesFirst..seriesLast share it
    int seriesLast = 0;
    // What a final save does; a type that names none of them does none.
    StockEffect stock = StockEffect::None;
    bool stockLog = false;        // a final save writes a stock-log row (quantity out)
    bool tillRow = false;         // a final save with "Movimenta Cassa" writes a till row
    bool underStockCheck = false; // the under-stock check runs before a final save
    RowOperation rowOperation = RowOperation::Scarico;
    bool orderPosting = false; // a final order of this type can be posted into stock
};

// A type whose final save takes the goods out: the available stock lowered, a stock-log row and a till
// row written, the under-stock check first.
constexpr DocTypeTraits goodsOut(DocTypeTraits t)
{
    t.stock = StockEffect::AvailableDown;
    t.stockLog = t.tillRow = t.underStockCheck = true;
    return t;
}

inline constexpr std::array<DocTypeTraits, 11> kDocTypes{{
    {.id = tdNessuno, .name = "tdNessuno"},
    goodsOut(
        {.id = tdFattura1, .name = "tdFattura1", .fiscalKey = "Fattura", .seriesFirst = 1, .seriesLast = 3}),
    goodsOut(
        {.id = tdFattura2, .name = "tdFattura2", .fiscalKey = "Fattura", .seriesFirst = 1, .seriesLast = 3}),
    {.id = tdFattura3,
     .name = "tdFattura3",
     .fiscalKey = "Fattura",
     .seriesFirst = 1,
     .seriesLast = 3,
     .tillRow = true},
    {.id = tdProforma, .name = "tdProforma", .fiscalKey = "Proforma", .seriesFirst = 4, .seriesLast = 4},
    goodsOut({.id = tdRicevutaFiscale,
              .name = "tdRicevutaFiscale",
              .fiscalKey = "Ric Fiscale",
              .seriesFirst = 5,
              .seriesLast = 5}),
    {.id = tdOrdineCliente,
     .name = "tdOrdineCliente",
     .fiscalKey = "Ord Cliente",
     .seriesFirst = 6,
     .seriesLast = 6,
     .stock = StockEffect::CommittedUp,
     .tillRow = true,
     .orderPosting = true},
    {.id = tdOrdineFornitore,
     .name = "tdOrdineFornitore",
     .fiscalKey = "Ord Fornitore",
     .seriesFirst = 7,
     .seriesLast = 7,
     .stock = StockEffect::OrderedUp,
     .tillRow = true,
     .rowOperation = RowOperation::Carico,
     .orderPosting = true},
    goodsOut({.id = tdDDT, .name = "tdDDT", .fiscalKey = "DDT", .seriesFirst = 8, .seriesLast = 8}),
    {.id = tdPreventivo,
     .name = "tdPreventivo",
     .fiscalKey = "Preventivo",
     .seriesFirst = 9,
     .seriesLast = 9},
    goodsOut({.id = tdVenditaBanco,
              .name = "tdVenditaBanco",
              .fiscalKey = "Ven Banco",
              .seriesFirst = 10,
              .seriesLast = 10}),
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
