#include "Document.h"

#include "DataSource.h"

namespace {
Decimal money(const QVariant& v)
{
    return v.isNull() ? Decimal() : v.value<Decimal>();
}
QVariant moneyValue(Decimal d)
{
    return QVariant::fromValue(d);
}
QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}
} // namespace

DocumentHeader DocumentHeader::fromSource(const DataSource& s)
{
    const auto v = [&s](const char* field) { return s.value(QLatin1String(field)); };
    DocumentHeader h;
    h.IDDocFiscale = v("IDDocFiscale").toLongLong();
    h.IDTipoDocFiscale = int(v("IDTipoDocFiscale").toLongLong());
    h.lNumero = v("lNumero").toLongLong();
    h.dtData = v("dtData").toDate();
    h.sFile = v("sFile").toString();
    h.IDIntestatario = v("IDIntestatario").toLongLong();
    h.IDPagamento = v("IDPagamento").toLongLong();
    h.IDBanca = v("IDBanca").toLongLong();
    h.IDVettore = v("IDVettore").toLongLong();
    h.dtDataTrasporto = v("dtDataTrasporto").toDate();
    h.sOra = v("sOra").toString();
    h.iColli = v("iColli").toLongLong();
    h.IDAspetto = v("IDAspetto").toLongLong();
    h.IDPorto = v("IDPorto").toLongLong();
    h.sDestinazione = v("sDestinazione").toString();
    h.sNote = v("sNote").toString();
    h.curTotRigheE = money(v("curTotRigheE"));
    h.curIVARigheE = money(v("curIVARigheE"));
    h.curPrzTraspE = money(v("curPrzTraspE"));
    h.IDAlqTrasp = v("IDAlqTrasp").toLongLong();
    h.curIVATraspE = money(v("curIVATraspE"));
    h.curTotIVAE = money(v("curTotIVAE"));
    h.curTotNettoE = money(v("curTotNettoE"));
    h.IDSconto = v("IDSconto").toLongLong();
    h.curTotScontoE = money(v("curTotScontoE"));
    h.curAccontoE = money(v("curAccontoE"));
    h.curImpDovutoE = money(v("curImpDovutoE"));
    h.bDefinitivo = v("bDefinitivo").toBool();
    h.bMovCassa = v("bMovCassa").toBool();
    h.bStornato = v("bStornato").toBool();
    return h;
}

void DocumentHeader::writeTo(DataSource& s) const
{
    const auto set = [&s](const char* field, const QVariant& value) {
        s.setValue(QLatin1String(field), value);
    };
    set("IDTipoDocFiscale", IDTipoDocFiscale);
    set("lNumero", lNumero);
    set("dtData", dateValue(dtData));
    set("sFile", sFile);
    set("IDIntestatario", IDIntestatario);
    set("IDPagamento", IDPagamento);
    set("IDBanca", IDBanca);
    set("IDVettore", IDVettore);
    set("dtDataTrasporto", dateValue(dtDataTrasporto));
    set("sOra", sOra);
    set("iColli", iColli);
    set("IDAspetto", IDAspetto);
    set("IDPorto", IDPorto);
    set("sDestinazione", sDestinazione);
    set("sNote", sNote);
    set("curTotRigheE", moneyValue(curTotRigheE));
    set("curIVARigheE", moneyValue(curIVARigheE));
    set("curPrzTraspE", moneyValue(curPrzTraspE));
    set("IDAlqTrasp", IDAlqTrasp);
    set("curIVATraspE", moneyValue(curIVATraspE));
    set("curTotIVAE", moneyValue(curTotIVAE));
    set("curTotNettoE", moneyValue(curTotNettoE));
    set("IDSconto", IDSconto);
    set("curTotScontoE", moneyValue(curTotScontoE));
    set("curAccontoE", moneyValue(curAccontoE));
    set("curImpDovutoE", moneyValue(curImpDovutoE));
    set("bDefinitivo", bDefinitivo);
    set("bMovCassa", bMovCassa);
    set("bStornato", bStornato);
}
