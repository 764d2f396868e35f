/*
 * Carries a document row between its typed members and two outside forms: the numbered elements
 * and the fields of tblRighe. element() writes a member out and setElement() reads it back under
 * the same index, through small readers that accept texts as well as numbers and leave the member
 * alone when a value does not read. fieldMap() pairs members with stored fields; sItemKey has no
 * pair there.
 */
#include "DocRow.h"

#include "FieldValue.h"
#include "Numbers.h"
#include "RowPricing.h"

namespace {

QString number(Decimal d)
{
    return d.toShortString();
}

// Blank text counts as 0; other text must pass fnIsNumeric() before fnNumDec() converts it, and a
// value that is not text goes through Decimal::fromVariant(). On false, to keeps its earlier
// value.
bool readDecimal(const QVariant& v, Decimal& to)
{
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty()) {
            to = Decimal();
            return true;
        }
        if (!fnIsNumeric(text)) return false;
        to = fnNumDec(text);
        return true;
    }
    const auto d = Decimal::fromVariant(v);
    if (!d) return false;
    to = *d;
    return true;
}

// Blank text reads as 0, the key that stands for none; text such as "abc" gives false and leaves
// to unchanged.
bool readKey(const QVariant& v, qint64& to)
{
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) {
        to = 0;
        return true;
    }
    bool ok = false;
    const qint64 k = v.toLongLong(&ok);
    if (!ok) return false;
    to = k;
    return true;
}

// For the warehouse and the price list, where 0 is no choice: blank text, which readKey() turns
// into 0, is refused, and so is 4.
bool readSmall(const QVariant& v, int& to)
{
    qint64 k = 0;
    if (!readKey(v, k) || k < 1 || k > 3) return false;
    to = static_cast<int>(k);
    return true;
}

} // namespace

const FieldMap<DocRow>& DocRow::fieldMap()
{
    // Built on the first call and shared by later ones. Two names differ: iMagazzino is stored as
    // IDMagazzino and iListino as IDListino.
    static const FieldMap<DocRow> map(QStringLiteral("tblRighe"),
                                      {{"IDArticolo", &DocRow::IDArticolo},
                                       {"sCodInterno", &DocRow::sCodInterno},
                                       {"sBarCode", &DocRow::sBarCode},
                                       {"sDescrizione", &DocRow::sDescrizione},
                                       {"IDMagazzino", &DocRow::iMagazzino},
                                       {"IDListino", &DocRow::iListino},
                                       {"curPrzIVAEsclusaE", &DocRow::curPrzIVAEsclusaE},
                                       {"IDAliquota", &DocRow::IDAliquota},
                                       {"curPrzIVAInclusaE", &DocRow::curPrzIVAInclusaE},
                                       {"IDSconto", &DocRow::IDSconto},
                                       {"curPrzUnitarioE", &DocRow::curPrzUnitarioE},
                                       {"iQuantita", &DocRow::iQuantita},
                                       {"curTotaleE", &DocRow::curTotaleE},
                                       {"IDUnitaDiMisura", &DocRow::IDUnitaDiMisura},
                                       {"dSconto", &DocRow::dSconto}});
    return map;
}

Decimal DocRow::discountPercent() const
{
    // A stored 0 is used as it stands; the prices are consulted only when no percentage is stored
    // at all.
    return dSconto ? *dSconto : RowPricing::discountCarried(curPrzIVAEsclusaE, curPrzUnitarioE);
}

QVariant DocRow::element(int i) const
{
    switch (i) {
    case 0:
        return sItemKey;
    case 1:
        return QString::number(IDArticolo);
    case 2:
        return sCodInterno;
    case 3:
        return sBarCode;
    case 4:
        return sDescrizione;
    case 5:
        return QString::number(iMagazzino);
    case 6:
        return QString::number(iListino);
    case 7:
    case 10:
    case 13:
    case 16:
        return QStringLiteral("0");
    case 8:
        return number(curPrzIVAEsclusaE);
    case 9:
        // This key leaves as a number, while the article's key in element 1 leaves as text;
        // readKey() takes both.
        return IDAliquota;
    case 11:
        return number(curPrzIVAInclusaE);
    case 12:
        return IDSconto;
    case 14:
        return number(curPrzUnitarioE);
    case 15:
        return number(iQuantita);
    case 17:
        return number(curTotaleE);
    case 18:
        return IDUnitaDiMisura;
    default:
        return {};
    }
}

bool DocRow::setElement(int i, const QVariant& value)
{
    switch (i) {
    case 0:
        sItemKey = value.toString();
        return true;
    case 1:
        return readKey(value, IDArticolo);
    case 2:
        sCodInterno = value.toString();
        return true;
    case 3:
        sBarCode = value.toString();
        return true;
    case 4:
        sDescrizione = value.toString();
        return true;
    case 5:
        return readSmall(value, iMagazzino);
    case 6:
        return readSmall(value, iListino);
    case 8:
        return readDecimal(value, curPrzIVAEsclusaE);
    case 9:
        return readKey(value, IDAliquota);
    case 11:
        return readDecimal(value, curPrzIVAInclusaE);
    case 12:
        return readKey(value, IDSconto);
    case 14:
        return readDecimal(value, curPrzUnitarioE);
    case 15: {
        // The quantity as the row stores it.
        const bool ok = readDecimal(value, iQuantita);
        // Also runs after a refused value, then on the quantity the row already had; ok holds the
        // result of the reading.
        iQuantita = fnStoredQuantity(iQuantita);
        return ok;
    }
    case 17:
        return readDecimal(value, curTotaleE);
    case 18:
        return readKey(value, IDUnitaDiMisura);
    // Ignored indexes count as success, so a caller can hand over elements 0 to 20 in turn without
    // singling out the reserved ones.
    default:
        return true;
    }
}
