// The totals of a document worked out from its rows by VAT rate, with transport, document discount and
// deposit, and the VAT groups that the printed summary shows. Pure arithmetic on Decimal.
#pragma once

#include "Decimal.h"
#include "FieldMap.h"

#include <QHash>
#include <optional>
#include <vector>

// One row as the totals read it: its VAT rate (none when the row's VAT key names no rate; it then
// counts as 0 %), its unit price with VAT and its quantity.
struct TotalsLine
{
    std::optional<Decimal> rate;
    Decimal priceWithVat;
    Decimal quantity;
};

// The percentages a final document was issued with, kept with it so that a reprint shows the page it was
// issued with whatever the VAT and discount tables say later: each row's VAT rate by its row key, the
// transport's rate, and the document's discount (none for a document made final before it was kept). A
// row's own discount is the row's (DocRow::discountPercent()).
struct IssuedPercentages
{
    QHash<qint64, Decimal> rows;
    Decimal transport;
    std::optional<Decimal> discount;
};

// What the totals read besides the rows: transport price (without VAT) and its VAT percent, the document
// discount percent and the deposit.
struct TotalsInput
{
    std::vector<TotalsLine> lines;
    Decimal transport;
    Decimal transportRate;
    Decimal discount;
    Decimal deposit;
};

// One VAT rate of the document: the gross sum of its rows' totals, and the net and VAT taken out of it,
// in cents. A slot is used once a row's rate went into it, so 0 % is a slot like any other.
struct VatSlot
{
    bool used = false;
    Decimal rate;
    Decimal gross;
    Decimal net;
    Decimal vat;
};

// A line of the printed VAT summary: taxable amount, rate and tax.
struct VatGroup
{
    Decimal taxable;
    Decimal rate;
    Decimal tax;
};

struct DocumentTotals
{
    // The vatSlots in the order in which their rates first occur in the rows; four as a rule (the VAT
    // table holds four rates), more only when rows name rates that are no longer there besides four.
    std::vector<VatSlot> vatSlots;
    Decimal totRighe;
    Decimal ivaRighe;
    Decimal ivaTrasp;
    Decimal totIva;
    Decimal totNetto;
    Decimal totSconto;
    Decimal impDovuto;

    // The total columns of tblDocumentiFiscali and the members that hold them.
    static const FieldMap<DocumentTotals>& fieldMap();

    // The VAT groups of the summary: one per slot; the transport joins the group of its rate, or forms a
    // group of its own when no row has that rate, so that the groups add up to the document's taxable
    // amount and tax.
    std::vector<VatGroup> groups(const TotalsInput& input) const;
};

// A row's total with VAT: its price with VAT × its quantity, rounded half to even to the cent in one
// step, as the row dialog shows it.
Decimal rowTotal(Decimal priceWithVat, Decimal quantity);
// The same, or nullopt when it leaves the range of amounts.
std::optional<Decimal> checkedRowTotal(Decimal priceWithVat, Decimal quantity);

// The totals as the document prints them: each VAT group's net is its gross (the sum of its rows'
// totals) × 100 / (100 + rate) rounded to the cent and its VAT the rest, and "Totale righe" and
// "IVA righe" are the sums of the groups' nets and VATs, so that every printed figure adds up.
DocumentTotals computeTotals(const TotalsInput& input);

// Each line's amount without VAT, in cents, so that the lines of a VAT slot add up exactly to the slot's
// net: each line takes its total × 100 / (100 + rate) rounded down to the cent, and the cents the slot
// still lacks go one each to the lines with the largest remainders, the earlier line first on a tie, so
// that every print of the same lines is the same.
std::vector<Decimal> rowAmountsWithoutVat(const std::vector<TotalsLine>& lines);
