#include "PriceCascade.h"

#include "ListPrice.h"
#include "Numbers.h"

namespace {

// Every price of the card, the one with VAT too, is kept to 5 decimals while the user types.
constexpr int kGrossDecimals = Decimal::kScale;

Decimal number(const QString& text)
{
    return fnNumDec(text);
}

} // namespace

QString& PriceCascade::Texts::at(Box box, int list)
{
    return const_cast<QString&>(static_cast<const Texts*>(this)->at(box, list));
}

const QString& PriceCascade::Texts::at(Box box, int list) const
{
    const int i = qBound(1, list, kLists) - 1;
    switch (box) {
    case Box::Purchase:
        return purchase;
    case Box::Markup:
        return markup[i];
    case Box::Net:
        return net[i];
    case Box::Gross:
        break;
    }
    return gross[i];
}

QList<PriceCascade::Change> PriceCascade::typed(const Texts& texts, const QString& rate, Box box, int list)
{
    const Decimal r = number(rate);
    const Decimal hundred = Decimal::fromInt(100);
    QList<Change> out;
    // The list's prices from the purchase price and the list's markup.
    const auto fromPurchase = [&](int n) {
        // A purchase price that is no number counts as 0, a markup that is none as no markup.
        const ListPrice p =
            listPrice(number(texts.purchase), number(texts.at(Box::Markup, n)), r, kGrossDecimals);
        out << Change{Box::Net, n, p.net.toShortString()} << Change{Box::Gross, n, p.gross.toShortString()};
    };
    // The markup that gives net over the purchase price; none when there is no purchase price.
    const auto markupOf = [&](int n, Decimal net) {
        const Decimal purchase = number(texts.purchase);
        if (purchase.isZero()) return;
        const Decimal markup = Decimal::mulDiv(net, hundred, purchase) - hundred;
        out << Change{Box::Markup, n, markup.toShortString()};
    };

    switch (box) {
    case Box::Purchase:
        for (int n = 1; n <= kLists; ++n)
            fromPurchase(n);
        break;
    case Box::Markup:
        fromPurchase(list);
        break;
    case Box::Net: {
        const Decimal net = number(texts.at(Box::Net, list));
        out << Change{Box::Gross, list, addPercent(net, r, kGrossDecimals).toShortString()};
        markupOf(list, net);
        break;
    }
    case Box::Gross: {
        const Decimal net = netOfGross(number(texts.at(Box::Gross, list)), r);
        out << Change{Box::Net, list, net.toShortString()};
        markupOf(list, net);
        break;
    }
    }
    return out;
}

void PriceCascade::apply(Texts& texts, const QList<Change>& changes)
{
    for (const Change& c : changes)
        texts.at(c.box, c.list) = c.text;
}
