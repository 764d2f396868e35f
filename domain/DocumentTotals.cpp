#include "DocumentTotals.h"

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
        slot.vat = slot.gross - slot.net;
        t.totRighe += slot.net;
        t.ivaRighe += slot.vat;
    }
    t.ivaTrasp = Decimal::mulDiv(input.transport, input.transportRate, kHundred, 2);
    t.totIva = t.ivaRighe + t.ivaTrasp;
    t.totNetto = input.transport + t.totRighe + t.totIva;
    t.totSconto = Decimal::mulDiv(t.totNetto, input.discount, kHundred, 2);
    t.impDovuto = (t.totNetto - t.totSconto - input.deposit).rounded(2);
    return t;
}

std::vector<VatGroup> DocumentTotals::groups(const TotalsInput& input) const
{
    std::vector<VatGroup> out;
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
