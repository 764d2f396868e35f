// The field maps of a document's header, its rows and its totals against the archive layout: a field the
// layout gains cannot be left out of reading, writing and saving without a map saying so here. And a
// document whose every field holds a value of its own comes back whole from the archive.
#include "DocumentPrint.h"
#include "DocumentShop.h"
#include "FinalTotals.h"

#include <QSet>

namespace {
// Whether a member of that kind holds a field stored that way.
template <class S> bool suits(const typename FieldMap<S>::Member& member, FieldType type)
{
    switch (type) {
    case FieldType::Key:
    case FieldType::Ref:
    case FieldType::Long:
        return std::holds_alternative<qint64 S::*>(member) || std::holds_alternative<int S::*>(member);
    case FieldType::Text:
    case FieldType::Memo:
        return std::holds_alternative<QString S::*>(member);
    case FieldType::Date:
        return std::holds_alternative<QDate S::*>(member);
    case FieldType::Quantity:
    case FieldType::Percent:
    case FieldType::Currency:
        return std::holds_alternative<Decimal S::*>(member) ||
               (type == FieldType::Percent && std::holds_alternative<std::optional<Decimal> S::*>(member));
    case FieldType::Bool:
        return std::holds_alternative<bool S::*>(member);
    case FieldType::DateTime:
        break;
    }
    return false;
}

// The issued fields of a table.
QSet<QString> issued(const QString& table)
{
    const QStringList fields = issuedFieldsOf(table);
    return QSet<QString>(fields.begin(), fields.end());
}

// Every mapped field is a field of the map's table, spelt as the layout spells it and held by a member
// of a kind that suits its type; the layout's fields that the map leaves out are exactly `unmapped`.
template <class S> void compareWithLayout(const FieldMap<S>& map, const QSet<QString>& unmapped)
{
    const TableDef* table = archiveTable(map.table());
    QVERIFY(table);
    QSet<QString> mapped;
    for (const auto& f : map.fields()) {
        const FieldDef* def = table->field(f.name);
        QVERIFY2(def, qPrintable(f.name + QStringLiteral(" is no field of ") + map.table()));
        QCOMPARE(f.name, def->name);
        QCOMPARE(f.type, def->type);
        QVERIFY2(suits<S>(f.member, def->type), qPrintable(f.name));
        QVERIFY2(!mapped.contains(f.name), qPrintable(f.name + QStringLiteral(" mapped twice")));
        mapped.insert(f.name);
    }
    QSet<QString> left;
    for (const FieldDef& f : table->fields)
        if (!mapped.contains(f.name)) left.insert(f.name);
    QCOMPARE(left, unmapped);
}
} // namespace

class TestDocumentFields : public QObject
{
    Q_OBJECT

private slots:
    // The header holds every field of its table, its key too, but the issued ones, which only the save that
    // makes the document final writes (an older archive may not have them yet).
    void headerMap()
    {
        compareWithLayout(DocumentHeader::fieldMap(), issued(QStringLiteral("tblDocumentiFiscali")));
    }

    // A row leaves out its own key, which the store gives it from the free keys at every save, its
    // document's key, which the store gives every row of the document it saves, and its issued fields,
    // which the save that makes the document final writes; it holds the discount it was priced with.
    void rowMap()
    {
        compareWithLayout(DocRow::fieldMap(),
                          issued(QStringLiteral("tblRighe")) + QSet<QString>{"IDRiga", "IDDocFiscale"});
    }

    // The totals are the header's amounts that are worked out from the rows: the header's fields but its
    // key, references, texts, dates, flags and the two amounts the user types (transport and deposit).
    void totalsMap()
    {
        const FieldMap<DocumentTotals>& totals = DocumentTotals::fieldMap();
        QSet<QString> left;
        for (const auto& f : DocumentHeader::fieldMap().fields())
            left.insert(f.name);
        for (const auto& f : totals.fields()) {
            QCOMPARE(f.type, FieldType::Currency);
            left.remove(f.name);
        }
        QSet<QString> notTotals;
        for (const FieldDef& f : archiveTable(totals.table())->fields)
            if (f.type != FieldType::Currency) notTotals.insert(f.name);
        notTotals -= issued(totals.table());
        QCOMPARE(left, notTotals + QSet<QString>({"curPrzTraspE", "curAccontoE"}));
    }

    // Every field of a saved header and its rows, each holding a value of its own, comes back as it went
    // in; a final document prints the totals stored with it.
    void savedAndLoadedWhole()
    {
        DocumentShop shop;
        DocumentShop::run("INSERT INTO tblPagamenti (IDPagamento, sDescrizione) VALUES (3, 'Bonifico')");
        Document doc;
        DocumentHeader& h = doc.header;
        h.IDTipoDocFiscale = 4;
        h.lNumero = 17;
        h.dtData = QDate(2024, 3, 5);
        h.sFile = QStringLiteral("fattura.pdf");
        h.IDIntestatario = DocumentShop::kCustomer;
        h.IDPagamento = 3;
        h.IDBanca = 5;
        h.IDVettore = DocumentShop::kCarrier;
        h.dtDataTrasporto = QDate(2024, 3, 6);
        h.sOra = QStringLiteral("10.30");
        h.iColli = 2;
        h.IDAspetto = 6;
        h.IDPorto = 7;
        h.sDestinazione = QStringLiteral("Magazzino nord");
        h.sNote = QStringLiteral("Fragile");
        h.curPrzTraspE = *Decimal::parse(QStringLiteral("8,5"));
        h.IDAlqTrasp = DocumentShop::kIva22;
        h.IDSconto = 1;
        h.curAccontoE = *Decimal::parse(QStringLiteral("5"));
        h.bMovCassa = true;
        h.bStornato = true;
        DocRow r = DocumentShop::row(2, "1,5", "12,2", DocumentShop::kIva10, 3);
        r.sBarCode = QStringLiteral("8001234567890");
        r.iListino = 2;
        r.curPrzIVAEsclusaE = *Decimal::parse(QStringLiteral("11,09091"));
        r.IDSconto = 2;
        r.curPrzUnitarioE = *Decimal::parse(QStringLiteral("10,53636"));
        r.dSconto = Decimal::fromInt(5);
        r.IDUnitaDiMisura = 4;
        doc.rows = {r, DocumentShop::row(1, "2")};

        SaveOutcome outcome;
        QCOMPARE(DocumentStore::save(doc, &outcome), DbError::None);
        const std::optional<Document> back = DocumentStore::load(Archive::archive(), doc.header.IDDocFiscale);
        QVERIFY(back);
        // The totals are the store's, worked out from the rows at the save; every other field is the saved
        // one.
        const FieldMap<DocumentHeader>& header = DocumentHeader::fieldMap();
        const FieldMap<DocumentTotals>& totals = DocumentTotals::fieldMap();
        QSet<QString> totalNames;
        for (const auto& f : totals.fields()) {
            totalNames.insert(f.name);
            QCOMPARE(header.value(back->header, f.name), FieldMap<DocumentTotals>::value(outcome.totals, f));
        }
        for (const auto& f : header.fields())
            if (!totalNames.contains(f.name))
                QVERIFY2(FieldMap<DocumentHeader>::value(back->header, f) ==
                             FieldMap<DocumentHeader>::value(doc.header, f),
                         qPrintable(f.name));
        QVERIFY(!back->header.curTotNettoE.isZero());
        QCOMPARE(back->rows.size(), size_t(2));
        QCOMPARE(back->rows[0], r);

        // The stored totals are what a reprint shows, whatever the rows give now.
        const DocumentTotals printed = FinalTotals::stored(back->header);
        QCOMPARE(printed.impDovuto, outcome.totals.impDovuto);
        QCOMPARE(printed.totIva, outcome.totals.totIva);
    }
};

QTEST_GUILESS_MAIN(TestDocumentFields)
#include "test_documentfields.moc"
