/*
 * Turns a document's rows into its money figures. computeTotals() sums the row totals by VAT rate,
 * rounds each rate's net once and builds the document's sums from those slots. groups() reads the
 * finished slots and transport VAT, so it needs the same input the totals came from.
 * rowAmountsWithoutVat() runs computeTotals() on the lines alone and shares each slot's net out
 * among them.
 */
#include "DocumentTotals.h"

#include <algorithm>

namespace {
const Decimal kHundred = Decimal::fromInt(100);
} // namespace

const FieldMap<DocumentTotals>& DocumentTotals::fieldMap()
{
    using T = DocumentTotals;
    static const FieldMap<T> map(QStringLiteral("tblDocumentiFiscali"), {{"curTotRigheE", &T::totRighe},
                                                                         {"curIVARigheE", &T::ivaRighe},
                                                                         {"curIVATraspE", &T::ivaTrasp},
                                                                         {"curTotIVAE", &T::totIva},
                                                                         {"curTotNettoE", &T::totNetto},
                                                                         {"curTotScontoE", &T::totSconto},
                                                                         {"curImpDovutoE", &T::impDovuto}});
    return map;
}

Decimal rowTotal(Decimal priceWithVat, Decimal quantity)
{
    return Decimal::mulDiv(priceWithVat, quantity, Decimal::fromInt(1), 2);
}

std::optional<Decimal> checkedRowTotal(Decimal priceWithVat, Decimal quantity)
{
    return Decimal::checkedMulDiv(priceWithVat, quantity, Decimal::fromInt(1), 2);
}

DocumentTotals computeTotals(const TotalsInput& input)
{
    DocumentTotals t;
    for (const TotalsLine& line : input.lines) {
        const Decimal rate = line.rate.value_or(Decimal());
        auto slot = t.vatSlots.begin();
        // Slots are searched in order and a new rate goes to the end, so each rate has one slot,
        // placed by its first row.
        while (slot != t.vatSlots.end() && slot->rate != rate)
            ++slot;
        if (slot == t.vatSlots.end())
            slot = t.vatSlots.insert(t.vatSlots.end(), VatSlot{true, rate, {}, {}, {}});
        slot->gross += rowTotal(line.priceWithVat, line.quantity);
    }
    for (VatSlot& slot : t.vatSlots) {
        // VAT is taken out of the slot's gross sum; the net is rounded once and the VAT is what is left,
        // so the two printed figures make the gross to the cent.
        slot.net = Decimal::mulDiv(slot.gross, kHundred, kHundred + slot.rate, 2);
        // Gross 10.00 at 22 % gives net 8.20, leaving VAT 1.80.
        slot.vat = slot.gross - slot.net;
        t.totRighe += slot.net;
        t.ivaRighe += slot.vat;
    }
    // Transport is priced without VAT, so its tax is added on top instead of being taken out as
    // for the rows.
    t.ivaTrasp = Decimal::mulDiv(input.transport, input.transportRate, kHundred, 2);
    t.totIva = t.ivaRighe + t.ivaTrasp;
    // This sum already includes VAT, so the discount percentage below applies to the VAT-inclusive
    // amount.
    t.totNetto = input.transport + t.totRighe + t.totIva;
    t.totSconto = Decimal::mulDiv(t.totNetto, input.discount, kHundred, 2);
    t.impDovuto = (t.totNetto - t.totSconto - input.deposit).rounded(2);
    return t;
}

std::vector<VatGroup> DocumentTotals::groups(const TotalsInput& input) const
{
    std::vector<VatGroup> out;
    // With neither a transport price nor transport VAT there is nothing to place, and no empty
    // group is added.
    bool transportPlaced = input.transport.isZero() && ivaTrasp.isZero();
    for (const VatSlot& slot : vatSlots) {
        VatGroup g{slot.net, slot.rate, slot.vat};
        if (!transportPlaced && slot.rate == input.transportRate) {
            g.taxable += input.transport;
            g.tax += ivaTrasp;
            transportPlaced = true;
        }
        out.push_back(g);
    }
    if (!transportPlaced) out.push_back({input.transport, input.transportRate, ivaTrasp});
    return out;
}

std::vector<Decimal> rowAmountsWithoutVat(const std::vector<TotalsLine>& lines)
{
    TotalsInput input;
    input.lines = lines;
    const DocumentTotals totals = computeTotals(input);
    constexpr qint64 kCent = Decimal::kOne / 100;
    std::vector<Decimal> out(lines.size());
    struct Share
    {
        __int128 remainder;
        size_t line;
    };
    for (const VatSlot& slot : totals.vatSlots) {
        // The exact amount in cents is total × 100 / (100 + rate): numerator and denominator in raw units.
        const __int128 den = (__int128(kHundred.raw()) + slot.rate.raw()) * kCent;
        std::vector<Share> shares;
        qint64 given = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rate.value_or(Decimal()) != slot.rate) continue;
            // The product of two raw amounts can exceed 64 bits, hence the 128-bit type.
            const __int128 num =
                __int128(rowTotal(lines[i].priceWithVat, lines[i].quantity).raw()) * kHundred.raw();
            __int128 cents = num / den;
            __int128 rest = num % den;
            // Division truncates towards zero, so a negative quotient is moved down to the floor
            // to keep the remainder non-negative: -0.05 at 22 % is -4.098 cents, which becomes -5
            // with 0.902 left over.
            if (rest < 0) {
                --cents;
                rest += den;
            }
            out[i] = Decimal::fromRaw(qint64(cents) * kCent);
            given += qint64(cents);
            shares.push_back({rest, i});
        }
        std::stable_sort(shares.begin(), shares.end(),
                         [](const Share& a, const Share& b) { return a.remainder > b.remainder; });
        // The rounded-down shares never exceed the slot's rounded net, so this is not negative.
        // Three lines of 0.10 at 22 % have net 0.25 and take 8 cents each; the one missing cent
        // goes to the first, giving 9, 8 and 8.
        qint64 missing = slot.net.raw() / kCent - given;
        for (size_t j = 0; j < shares.size() && missing > 0; ++j, --missing)
            out[shares[j].line] += Decimal::fromRaw(kCent);
    }
    return out;
}
