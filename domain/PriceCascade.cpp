#include "PriceCascade.h"

#include "Numbers.h"

namespace {

const QString kEuro = QStringLiteral("E");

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
        const Decimal net = fnAddRicarico(texts.purchase, texts.at(Box::Markup, n), kEuro);
        const Decimal gross = fnAddIVA(QVariant::fromValue(net), QVariant::fromValue(r), kEuro);
        out << Change{Box::Net, n, net.toShortString()} << Change{Box::Gross, n, gross.toShortString()};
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
        out << Change{Box::Gross, list, Decimal::mulDiv(net, hundred + r, hundred).toShortString()};
        markupOf(list, net);
        break;
    }
    case Box::Gross: {
        const Decimal net = Decimal::mulDiv(number(texts.at(Box::Gross, list)), hundred, hundred + r);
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
