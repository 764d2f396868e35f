/*
 * Gathers the gross sums of the rows in one slot for each VAT rate and derives the document's
 * totals from them. compute() changes nothing, so it can be repeated with other transport,
 * discount or deposit values.
 */
#include "DocumentTotals.h"

#include <algorithm>

namespace {
const Decimal kHundred = Decimal::fromInt(100);
}

void DocumentTotals::addRow(Decimal rate, Decimal grossUnitPrice, Decimal quantity)
{
    auto slot = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.rate == rate; });
    if (slot == m_slots.end()) slot = m_slots.insert(m_slots.end(), Slot{rate, {}});
    slot->gross += grossUnitPrice * quantity;
}

DocumentTotals::Result DocumentTotals::compute(Decimal transport, Decimal transportRate,
                                               Decimal discountPercent, Decimal deposit) const
{
    Decimal nets, vats;
    for (const Slot& s : m_slots) {
        // A gross sum of 122 at 22 percent gives 12200 / 122 = 100 net. The VAT is the remainder,
        // 22, so both parts add up to the gross sum again.
        const Decimal net = Decimal::mulDiv(s.gross, kHundred, kHundred + s.rate);
        nets += net;
        vats += s.gross - net;
    }
    Result r;
    r.curTotRigheE = nets.rounded(2);
    r.curIVARigheE = vats.rounded(2);
    r.curPrzTraspE = transport;
    r.curIVATraspE = Decimal::mulDiv(transport, transportRate, kHundred, 2);
    r.curTotIVAE = r.curIVARigheE + r.curIVATraspE;
    r.curTotNettoE = transport + r.curTotRigheE + r.curTotIVAE;
    r.curTotScontoE = Decimal::mulDiv(r.curTotNettoE, discountPercent, kHundred, 2);
    r.curAccontoE = deposit;
    r.curImpDovutoE = (r.curTotNettoE - r.curTotScontoE - deposit).rounded(2);
    return r;
}
