// The print of a document: every type through the window's print button into the preview, the pages
// written to PDF and read back by pdftotext, with the rows, the VAT groups and the totals; a document
// without rows prints nothing; Shift opens the designer; the print right.
#include "DesignerSpy.h"
#include "DocRowModel.h"
#include "DocumentCopy.h"
#include "DocumentShop.h"
#include "DocumentTypes.h"
#include "ListHelpers.h"
#include "PdfText.h"
#include "PrintButton.h"
#include "ProfileFile.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "RowPricing.h"
#include "frmCaricoScarico.h"
#include "frmDocFiscali.h"

#include "DocRowModel.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Whether one line of the text holds the parts in their order.
bool hasLine(const QString& text, const QStringList& parts)
{
    for (const QString& l : text.split('\n')) {
        bool all = true;
        qsizetype from = 0;
        for (const QString& p : parts) {
            const qsizetype at = l.indexOf(p, from);
            if (at < 0) {
                all = false;
                break;
            }
            from = at + p.size();
        }
        if (all) return true;
    }
    return false;
}

// A printed number ("1.234,56", "€ 7", "22") as a Decimal.
Decimal num(QString t)
{
    t.remove(QStringLiteral("€")).remove(QLatin1Char('.'));
    return Decimal::parse(t.trimmed()).value_or(Decimal::fromInt(-999999));
}

// What a printed document says: its rows (quantity, price, discount, rate, amount), its VAT groups
// (taxable, rate, tax) and its totals by caption.
struct PrintedDocument
{
    struct Row
    {
        QString quantity;
        Decimal price, discount, rate, amount;
    };
    std::vector<Row> rows;
    std::vector<std::array<Decimal, 3>> groups;
    QHash<QString, Decimal> totals;

    explicit PrintedDocument(const QString& text)
    {
        static const QRegularExpression row(
            QStringLiteral(R"(\s(-?[\d.,]+)\s+€ (-?[\d.,]+)\s+([\d.,]+)\s+([\d.,]+)\s+€ (-?[\d.,]+)\s*$)"));
        static const QRegularExpression group(
            QStringLiteral(R"(^\s*€ (-?[\d.,]+)\s+([\d.,]+)\s+€ (-?[\d.,]+))"));
        static const QRegularExpression total(QStringLiteral(
            R"((Totale righe|IVA righe|Trasporto|IVA trasporto|Totale IVA|Totale)\s+€ (-?[\d.,]+))"));
        for (const QString& l : text.split(QLatin1Char('\n'))) {
            if (const auto m = group.match(l); m.hasMatch())
                groups.push_back({num(m.captured(1)), num(m.captured(2)), num(m.captured(3))});
            else if (const auto r = row.match(l); r.hasMatch())
                rows.push_back({r.captured(1), num(r.captured(2)), num(r.captured(3)), num(r.captured(4)),
                                num(r.captured(5))});
            auto it = total.globalMatch(l);
            while (it.hasNext()) {
                const auto m = it.next();
                totals.insert(m.captured(1), num(m.captured(2)));
            }
        }
    }
};

// A row priced through the row dialog: its article, list price, discount key, quantity and VAT key.
struct Priced
{
    qint64 article;
    const char* list;
    qint64 discount;
    const char* quantity;
    qint64 vat;
};

// The percentages of the discount keys when the rows were priced: 10, 33,33 and 100 %, none for 0.
Decimal pricedPercent(qint64 discount)
{
    return QHash<qint64, Decimal>{
        {1, Decimal::fromInt(10)}, {3, *Decimal::parse(QStringLiteral("33,33"))}, {4, Decimal::fromInt(100)}}
        .value(discount);
}

std::function<int(QDialog*)> closePreview()
{
    return [](QDialog* d) {
        d->reject();
        return int(QDialog::Rejected);
    };
}

} // namespace

Q_DECLARE_METATYPE(std::vector<DocRow>)

class TestDocumentPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<DocumentShop> m_shop;
    std::unique_ptr<frmDocFiscali> m_window;

    frmDocFiscali& open()
    {
        fnWriteINI("updates", "ricalcolo1", "1", config().sIniFile);
        m_window = std::make_unique<frmDocFiscali>();
        m_window->fnInit();
        return *m_window;
    }

private slots:
    void init() { m_shop = std::make_unique<DocumentShop>(); }
    void cleanup()
    {
        m_window.reset();
        m_shop.reset();
    }

    void everyTypePrintsRowsGroupsAndTotals_data()
    {
        QTest::addColumn<int>("type");
        for (int type = 1; type <= 10; ++type)
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    void everyTypePrintsRowsGroupsAndTotals()
    {
        QFETCH(int, type);
        // Rows at 22 % and 4 %, transport 10 at 10 % (a rate no row has), discount 10 %, deposit 5.
        Document doc = DocumentShop::document(
            type, 41, {DocumentShop::row(1, "3"), DocumentShop::row(2, "1", "10,4", DocumentShop::kIva4)},
            true);
        doc.rows[0].sDescrizione = QStringLiteral("Vite zincata");
        doc.rows[1].sDescrizione = QStringLiteral("Dado cieco");
        doc.header.curPrzTraspE = Decimal::fromInt(10);
        doc.header.IDAlqTrasp = DocumentShop::kIva10;
        doc.header.IDSconto = 1;
        doc.header.curAccontoE = Decimal::fromInt(5);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        frmDocFiscali& w = open();
        w.fnCallFindRecord(doc.header.IDDocFiscale);
        m_shop->prompt.dialogs.push_back(closePreview());
        w.action(RecordButton::Stampa)->trigger();
        QVERIFY(m_shop->prompt.dialogs.empty()); // the preview ran
        QVERIFY(m_shop->prompt.shown.isEmpty());
        const QString pdf = m_shop->folder.file(QStringLiteral("documento.pdf"));
        QVERIFY(ReportPainter::exportPdf(llMain().pages(), pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(DocumentStore::typeName(Archive::archive(), type)), qPrintable(text));
        QVERIFY(text.contains("Vite zincata") && text.contains("Dado cieco"));
        QVERIFY(text.contains("Rossi Mario"));
        // Groups: 22 % with 30 and 6,60; 4 % with 10 and 0,40; the transport alone at 10 %.
        const auto line = [&text](const QStringList& parts) { return hasLine(text, parts); };
        QVERIFY2(line({"30,00", "22", "6,60"}), qPrintable(text));
        QVERIFY2(line({"10,00", "4", "0,40"}), qPrintable(text));
        QVERIFY2(line({"10,00", "10", "1,00"}), qPrintable(text));
        // Totals: 40 + 7 + 10 + 1 = 58; discount 5,80; due 58 - 5,80 - 5 = 47,20.
        QVERIFY2(line({"Totale", "58,00"}), qPrintable(text));
        QVERIFY2(line({"Importo dovuto", "47,20"}), qPrintable(text));
        // The printed totals are shown, never stored.
        QCOMPARE(w.txtImpDovutoE->text(), QStringLiteral("47,20"));
        QCOMPARE(w.Operation(), int(opBrowse));
    }

    // The print of the shown document read back from its PDF.
    QString printShown(frmDocFiscali& w)
    {
        m_shop->prompt.dialogs.push_back(closePreview());
        w.action(RecordButton::Stampa)->trigger();
        if (!m_shop->prompt.dialogs.empty()) return {};
        const QString pdf = m_shop->folder.file(QStringLiteral("documento.pdf"));
        return ReportPainter::exportPdf(llMain().pages(), pdf) ? pdfText(pdf) : QString();
    }

    // Rows of 1,01 at 22 % and 1,03 at 10 %: the groups 0,83 + 0,94 and 0,18 + 0,09 are the totals
    // 1,77 and 0,27 printed under them; the two groups the document does not have print nothing.
    void printedVatGroupsAddUpToTheTotals()
    {
        Document doc = DocumentShop::document(tdFattura1, 1,
                                              {DocumentShop::row(1, "1", "1,01", DocumentShop::kIva22),
                                               DocumentShop::row(2, "1", "1,03", DocumentShop::kIva10)});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        frmDocFiscali& w = open();
        w.fnCallFindRecord(doc.header.IDDocFiscale);
        const QString text = printShown(w);
        QVERIFY2(hasLine(text, {"0,83", "22", "0,18"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"0,94", "10", "0,09"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"Totale righe", "1,77"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"IVA righe", "0,27"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"Totale IVA", "0,27"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"Importo dovuto", "2,04"}), qPrintable(text));
        // No line for the groups 3 and 4.
        QVERIFY2(!hasLine(text, {"€ 0,00", "0,00", "€ 0,00"}), qPrintable(text));
    }

    // A final document prints the totals stored with it, as it was issued, even where its rows would
    // give other figures today (stored here: 1,76 and 0,28); the window keeps showing them after the
    // print.
    void aFinalDocumentPrintsTheTotalsItWasIssuedWith()
    {
        Document doc = DocumentShop::document(tdFattura1, 1,
                                              {DocumentShop::row(1, "1", "1,01", DocumentShop::kIva22),
                                               DocumentShop::row(2, "1", "1,03", DocumentShop::kIva10)},
                                              true, true);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        DocumentShop::run("UPDATE tblDocumentiFiscali SET curTotRigheE = 176000, curIVARigheE = 28000, "
                          "curTotIVAE = 28000");
        frmDocFiscali& w = open();
        w.fnCallFindRecord(doc.header.IDDocFiscale);
        const QString text = printShown(w);
        QVERIFY2(hasLine(text, {"Totale righe", "1,76"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"IVA righe", "0,28"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"Importo dovuto", "2,04"}), qPrintable(text));
        QCOMPARE(w.txtTotRigheE->text(), QStringLiteral("1,76"));
        QCOMPARE(w.txtIVARigheE->text(), QStringLiteral("0,28"));
        QCOMPARE(DocumentShop::scalar("SELECT curImportoAvereE FROM tblMovCassa").toLongLong(), 204000);
    }

    // The VAT rates of the print tests by key (the shop's four and 5 %), and the discounts (the shop's two
    // and 100 %).
    static Decimal rateOf(qint64 vat)
    {
        return Decimal::fromInt(QHash<qint64, int>{{1, 22}, {2, 4}, {3, 10}, {5, 5}}.value(vat));
    }
    static Decimal discountOf(qint64 key)
    {
        return Decimal::fromInt(QHash<qint64, int>{{1, 10}, {2, 5}, {3, 100}}.value(key));
    }

    // Printed invoices read back from their pages: every quantity as stored; Prezzo the unit price without
    // VAT that the amount is made from (the list price on a row discounted by 100 %), so that on every row
    // Prezzo × Quantità less the discount is Importo within a cent; the rows of each VAT group adding up to
    // its taxable amount (with the transport where it joins), and the groups to the totals.
    void printedInvoicesAddUp_data()
    {
        QTest::addColumn<std::vector<DocRow>>("rows");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<qint64>("transportRate");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QStringList>("line"); // a row as it reads, when given
        const auto listed = [](qint64 article, const char* qty, const char* list, qint64 vat, qint64 discount,
                               const char* withVat) {
            DocRow r = DocumentShop::row(article, qty, withVat, vat);
            r.curPrzIVAEsclusaE = *Decimal::parse(QString::fromLatin1(list));
            r.IDSconto = discount;
            r.dSconto = discountOf(discount);
            r.curPrzUnitarioE = RowPricing::unitPrice(r.curPrzIVAEsclusaE, *r.dSconto);
            return r;
        };
        // A row as the row dialog prices it from its list price: typed, or a purchase price and a markup.
        const auto priced = [](qint64 article, const char* qty, Decimal list, qint64 vat,
                               qint64 discount = 0) {
            return DocumentShop::pricedRow(article, *Decimal::parse(QString::fromLatin1(qty)), list, vat,
                                           rateOf(vat), discount, discountOf(discount));
        };
        const auto typed = [](const char* list) { return *Decimal::parse(QString::fromLatin1(list)); };
        const auto markup = [](const char* purchase, const char* percent) {
            return Decimal::mulDiv(*Decimal::parse(QString::fromLatin1(purchase)),
                                   Decimal::fromInt(100) + *Decimal::parse(QString::fromLatin1(percent)),
                                   Decimal::fromInt(100), 5);
        };
        const qint64 k22 = DocumentShop::kIva22, k4 = DocumentShop::kIva4, k10 = DocumentShop::kIva10;
        // 1,125 kg at 100 less 10 % = 90 + 22 % = 109,80: 123,52 with VAT, 101,25 without.
        QTest::newRow("three-decimal quantities and a discount")
            << std::vector{listed(1, "1,125", "100", k22, 1, "109,8"), listed(2, "2,333", "10", k10, 0, "11"),
                           listed(3, "0,755", "10", k22, 0, "12,2")}
            << "0" << qint64(0) << 2 << QStringList{"1,125", "€ 100,00", "10,00", "22", "€ 101,25"};
        // 15,6147 + 163,9508 rounded by themselves would print 179,56 above a group of 179,57.
        QTest::newRow("rows rounded apart")
            << std::vector{listed(1, "1", "15,61475", k22, 0, "19,05"),
                           listed(2, "1", "163,95082", k22, 0, "200,02"), listed(3, "3", "1", k4, 0, "1,04")}
            << "0" << qint64(0) << 2 << QStringList{"€ 15,61475", "0,00", "22", "€ 15,62"};
        QTest::newRow("five groups") << std::vector{listed(1, "1", "8,19672", k22, 0, "10"),
                                                    listed(2, "1", "9,61538", k4, 0, "10"),
                                                    listed(3, "1", "9,09091", k10, 0, "10"),
                                                    listed(1, "1", "9,52381", 5, 0, "10"),
                                                    listed(2, "1", "7", 0, 0, "7")}
                                     << "0" << qint64(0) << 5 << QStringList{"€ 7,00", "0,00", "0", "€ 7,00"};
        QTest::newRow("transport in a group of its own")
            << std::vector{listed(1, "2", "10", k22, 0, "12,2")} << "10" << k10 << 2 << QStringList();
        QTest::newRow("transport joins its rate")
            << std::vector{listed(1, "0,5", "1", k22, 0, "1,22"), listed(2, "1", "0,16393", k22, 0, "0,2")}
            << "5,5" << k22 << 1 << QStringList();
        // 10 × 19,90 at 4 % is 199,04: the price it is made from is 20,70 without its VAT.
        QTest::newRow("list prices typed with 2 decimals")
            << std::vector{priced(1, "10", typed("19,9"), k4),     priced(2, "7", typed("2,49"), k22),
                           priced(3, "12", typed("0,99"), k10),    priced(1, "1,5", typed("4,1"), 5),
                           priced(2, "100", typed("0,01"), k4),    priced(3, "3", typed("4,1"), k22, 1),
                           priced(1, "2,75", typed("12,35"), k22), priced(2, "9", typed("0,37"), k4, 2)}
            << "0" << qint64(0) << 4 << QStringList{"10", "€ 19,90385", "0,00", "4", "€ 199,04"};
        QTest::newRow("list prices from a markup")
            << std::vector{priced(1, "4", markup("7,35", "35"), k22),
                           priced(2, "0,333", markup("18,2", "42,5"), k22, 1),
                           priced(3, "55", markup("0,87", "60"), k10),
                           priced(1, "12,125", markup("3,19", "28"), k10, 2),
                           priced(2, "1", markup("1211,5", "30"), k4),
                           priced(3, "2,5", markup("9,99", "33,33"), k4)}
            << "0" << qint64(0) << 3 << QStringList();
        // A price of 1 000 € or more with 5 decimals prints whole in its column; a gift prints its list
        // price.
        QTest::newRow("large prices and a gift")
            << std::vector{priced(1, "1", typed("12345,68"), k4), priced(2, "3", typed("1234,57"), k22),
                           priced(3, "2", typed("25"), k22, 3), priced(1, "0,5", typed("99,99"), k22, 1)}
            << "0" << qint64(0) << 2 << QStringList{"2", "€ 25,00", "100,00", "22", "€ 0,00"};
    }
    void printedInvoicesAddUp()
    {
        QFETCH(std::vector<DocRow>, rows);
        QFETCH(QString, transport);
        QFETCH(qint64, transportRate);
        QFETCH(int, groups);
        DocumentShop::run(
            "INSERT INTO tblAliquoteIVA (IDAliquota, sDescrizione, dAliquota) VALUES (5, 'Cinque', 5)");
        DocumentShop::run(
            "INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (3, 'Omaggio', 100)");
        Document doc = DocumentShop::document(tdFattura1, 7, rows);
        doc.header.curPrzTraspE = *Decimal::parse(transport);
        doc.header.IDAlqTrasp = transportRate;
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        frmDocFiscali& w = open();
        w.fnCallFindRecord(doc.header.IDDocFiscale);
        const QString text = printShown(w);
        const PrintedDocument printed(text);
        QFETCH(QStringList, line);
        QVERIFY2(line.isEmpty() || hasLine(text, line), qPrintable(text));
        QCOMPARE(printed.rows.size(), rows.size());
        QCOMPARE(int(printed.groups.size()), groups);
        QHash<QString, Decimal> byRate; // the rows' amounts by printed rate
        for (size_t i = 0; i < rows.size(); ++i) {
            const PrintedDocument::Row& p = printed.rows[i];
            const DocRow& r = rows[i];
            QCOMPARE(p.quantity, r.iQuantita.toShortString());
            QCOMPARE(p.discount, discountOf(r.IDSconto));
            const Decimal hundred = Decimal::fromInt(100);
            QCOMPARE(p.price, p.discount == hundred
                                  ? r.curPrzIVAEsclusaE
                                  : RowPricing::priceBeforeVatAndDiscount(r.curPrzIVAInclusaE,
                                                                          rateOf(r.IDAliquota), p.discount));
            const Decimal off =
                Decimal::mulDiv(p.price * num(p.quantity), hundred - p.discount, hundred, 2) - p.amount;
            QVERIFY2(off >= Decimal::fromRaw(-1000) && off <= Decimal::fromRaw(1000), qPrintable(text));
            byRate[p.rate.toShortString()] += p.amount;
        }
        const Decimal transportPrice = *Decimal::parse(transport);
        Decimal taxable, tax;
        for (const auto& [groupTaxable, rate, groupTax] : printed.groups) {
            Decimal expected = byRate.value(rate.toShortString());
            if (!transportPrice.isZero() &&
                rate == Decimal::fromInt(
                            DocumentShop::scalar("SELECT dAliquota FROM tblAliquoteIVA WHERE IDAliquota = ?",
                                                 {transportRate})
                                .toInt()))
                expected += transportPrice;
            QVERIFY2(groupTaxable == expected, qPrintable(text));
            taxable += groupTaxable;
            tax += groupTax;
        }
        QVERIFY2(taxable == printed.totals.value("Totale righe") + printed.totals.value("Trasporto"),
                 qPrintable(text));
        QVERIFY2(tax == printed.totals.value("Totale IVA"), qPrintable(text));
        QVERIFY2(taxable + tax == printed.totals.value("Totale"), qPrintable(text));
    }

    // A final document prints the page it was issued with after its rate changed in the VAT table; a draft
    // prints at the new rate; a document made final before the rates were kept prints as it always did,
    // and a duplicate of a final document is a draft at the rates of today.
    void aReprintAfterARateChangeShowsTheIssuedPage()
    {
        Document issued = DocumentShop::document(
            tdFattura1, 1, {DocumentShop::row(1, "3", "12,2"), DocumentShop::row(2, "1", "1,01")}, true);
        issued.header.curPrzTraspE = Decimal::fromInt(5);
        issued.header.IDAlqTrasp = DocumentShop::kIva22;
        Document draft = DocumentShop::document(tdFattura1, 2, {DocumentShop::row(1, "3", "12,2")});
        Document older = DocumentShop::document(tdFattura1, 3, {DocumentShop::row(1, "3", "12,2")}, true);
        for (Document* d : {&issued, &draft, &older})
            QCOMPARE(DocumentStore::save(*d), DbError::None);
        DocumentShop::run("UPDATE tblRighe SET dAliquota = NULL WHERE IDDocFiscale = ?",
                          {older.header.IDDocFiscale});
        DocumentShop::run("UPDATE tblDocumentiFiscali SET dAlqTrasp = NULL WHERE IDDocFiscale = ?",
                          {older.header.IDDocFiscale});
        frmDocFiscali& w = open();
        const auto print = [&](qint64 key) {
            w.fnCallFindRecord(key);
            return printShown(w);
        };
        const QString before = print(issued.header.IDDocFiscale);
        QVERIFY2(hasLine(before, {"€ 35,83", "22,00", "€ 7,88"}), qPrintable(before));
        DocumentShop::run("UPDATE tblAliquoteIVA SET dAliquota = 23 WHERE IDAliquota = 1");
        QCOMPARE(print(issued.header.IDDocFiscale), before);
        const QString draftText = print(draft.header.IDDocFiscale);
        QVERIFY2(hasLine(draftText, {"€ 29,76", "23,00", "€ 6,84"}), qPrintable(draftText));
        const QString olderText = print(older.header.IDDocFiscale);
        QVERIFY2(hasLine(olderText, {"€ 29,76", "23,00", "€ 6,84"}), qPrintable(olderText));
        QVERIFY2(hasLine(olderText, {"Totale righe", "30,00"}), qPrintable(olderText));

        DocumentCopyRequest copy;
        copy.source = issued.header.IDDocFiscale;
        copy.type = tdFattura1;
        copy.number = 9;
        copy.date = QDate(2026, 3, 20);
        DocumentCopyOutcome copied;
        QCOMPARE(fnDuplicaDocumento(copy, &copied), DbError::None);
        QVERIFY(!DocumentStore::issuedPercentages(Archive::archive(), copied.key));
        QCOMPARE(DocumentShop::scalar(
                     "SELECT COUNT(*) FROM tblRighe WHERE IDDocFiscale = ? AND dAliquota IS NOT NULL",
                     {copied.key})
                     .toInt(),
                 0);
        QVERIFY(DocumentShop::scalar("SELECT dSconto FROM tblDocumentiFiscali WHERE IDDocFiscale = ?",
                                     {copied.key})
                    .isNull());
    }

    // After a VAT rate and a discount's percentage changed in the tables, a final document shows the totals
    // it was issued with whatever is clicked and reprints the page it was issued with, percentages too; a
    // draft follows the VAT table and its own discount the discount table, while its rows keep the discount
    // they were priced with; a document made final before the discounts were kept prints its rows'
    // percentages from their prices and its own from its stored totals.
    void aFinalDocumentKeepsItsFiguresAfterTheTablesChange()
    {
        const auto rows = [] {
            // 100 less 10 % = 90 + 22 % = 109,80.
            const DocRow discounted =
                DocumentShop::pricedRow(3, Decimal::fromInt(2), Decimal::fromInt(100), DocumentShop::kIva22,
                                        Decimal::fromInt(22), 1, Decimal::fromInt(10));
            return std::vector{DocumentShop::row(1, "3", "12,2"), DocumentShop::row(2, "1", "1,01"),
                               discounted};
        };
        const auto make = [&rows](qint64 number, bool final) {
            Document d = DocumentShop::document(tdFattura1, number, rows(), final);
            d.header.IDSconto = 1;
            return d;
        };
        Document issued = make(1, true), draft = make(2, false), older = make(3, true);
        for (Document* d : {&issued, &draft, &older})
            QCOMPARE(DocumentStore::save(*d), DbError::None);
        const QVariantList olderKey{older.header.IDDocFiscale};
        DocumentShop::run("UPDATE tblRighe SET dSconto = NULL WHERE IDDocFiscale = ?", olderKey);
        DocumentShop::run("UPDATE tblDocumentiFiscali SET dSconto = NULL WHERE IDDocFiscale = ?", olderKey);
        const auto shown = [this] {
            const frmDocFiscali& w = *m_window;
            return QStringList{w.txtTotRigheE->text(), w.txtIVARigheE->text(), w.txtTotNettoE->text(),
                               w.txtTotScontoE->text(), w.txtImpDovutoE->text()};
        };
        const auto clickTitle = [this] { QTest::mouseClick(m_window->lblTitDettaglio, Qt::LeftButton); };
        const auto show = [this](qint64 key) { m_window->fnCallFindRecord(key); };
        const auto print = [&](qint64 key) {
            show(key);
            return printShown(*m_window);
        };
        // 36,60 + 1,01 + 219,60 = 257,21 at 22 %: 210,83 and 46,38; 10 % off is 25,72.
        const QStringList issuedTotals{"210,83", "46,38", "257,21", "25,72", "231,49"};
        open();
        const QString before = print(issued.header.IDDocFiscale);
        QVERIFY2(hasLine(before, {"2", "€ 100,00", "10,00", "22", "€ 180,00"}), qPrintable(before));
        QVERIFY2(hasLine(before, {"Sconto %", "10,00"}), qPrintable(before));
        QCOMPARE(shown(), issuedTotals);

        DocumentShop::run("UPDATE tblAliquoteIVA SET dAliquota = 23 WHERE IDAliquota = 1");
        DocumentShop::run("UPDATE tblSconti SET dSconto = 15 WHERE IDSconto = 1");
        open();
        show(issued.header.IDDocFiscale);
        clickTitle();
        QCOMPARE(shown(), issuedTotals);
        QCOMPARE(print(issued.header.IDDocFiscale), before);
        clickTitle();
        QCOMPARE(shown(), issuedTotals);
        QVERIFY2(m_window->cmbSconto->currentText().startsWith(QStringLiteral("15")), // the table's entries
                 qPrintable(m_window->cmbSconto->currentText()));

        // The draft: 257,21 at 23 % is 209,11 and 48,10, and 15 % off is 38,58; its discounted row is made
        // from 109,80 at 23 % less the 10 % it was priced with.
        show(draft.header.IDDocFiscale);
        clickTitle();
        QCOMPARE(shown(), (QStringList{"209,11", "48,10", "257,21", "38,58", "218,63"}));
        const QString draftText = print(draft.header.IDDocFiscale);
        QVERIFY2(hasLine(draftText, {"2", "€ 99,18699", "10,00", "23", "€ 178,54"}), qPrintable(draftText));
        QVERIFY2(hasLine(draftText, {"Sconto %", "15,00"}), qPrintable(draftText));

        // Its row's percentage from its prices, its own from its stored totals (25,72 of 257,21).
        const QString olderText = print(older.header.IDDocFiscale);
        QVERIFY2(hasLine(olderText, {"2", "€ 100,00", "10,00", "22", "€ 180,00"}), qPrintable(olderText));
        QVERIFY2(hasLine(olderText, {"Sconto %", "10,00"}), qPrintable(olderText));
        QVERIFY2(hasLine(olderText, {"Totale sconto", "25,72"}), qPrintable(olderText));
    }

    // Every printed row shows the percentage it was priced with, under Prezzo what that percentage gives by
    // the rule of today (the price with VAT taken back through the row's rate and percentage, the list price
    // for a gift), and Prezzo × Quantità less it within a cent of Importo.
    void checkPrintedRows(const QString& text, const std::vector<Priced>& priced)
    {
        const PrintedDocument printed(text);
        QCOMPARE(printed.rows.size(), priced.size());
        const Decimal hundred = Decimal::fromInt(100);
        for (size_t i = 0; i < priced.size(); ++i) {
            const Priced& r = priced[i];
            const PrintedDocument::Row& p = printed.rows[i];
            const Decimal list = *Decimal::parse(QString::fromLatin1(r.list));
            const Decimal percent = pricedPercent(r.discount);
            const Decimal withVat =
                RowPricing::priceWithVat(RowPricing::unitPrice(list, percent), rateOf(r.vat));
            QVERIFY2(p.discount == percent, qPrintable(text));
            QVERIFY2(p.price == (percent == hundred ? list
                                                    : RowPricing::priceBeforeVatAndDiscount(
                                                          withVat, rateOf(r.vat), percent)),
                     qPrintable(text));
            const Decimal off =
                Decimal::mulDiv(p.price * num(p.quantity), hundred - p.discount, hundred, 2) - p.amount;
            QVERIFY2(off >= Decimal::fromRaw(-1000) && off <= Decimal::fromRaw(1000), qPrintable(text));
        }
    }

    // Rows priced through the row dialog at 0, 10, 33,33 and 100 % from list prices of 0,09 up, and the
    // discount table changed after pricing: the draft, the document made final and reprinted, the same
    // document stored without its percentages and a duplicate all print each row with its own percentage
    // (checkPrintedRows), the rows as they printed before the table changed.
    void everyRowPrintsThePercentageItWasPricedWith()
    {
        DocumentShop::run("INSERT INTO tblSconti (IDSconto, sDescrizione, dSconto) VALUES (3, 'Un terzo', "
                          "33.33), (4, 'Omaggio', 100)");
        DocumentShop::run("UPDATE tblMagazzino SET iQtaDisp1 = 1000");
        const qint64 k22 = DocumentShop::kIva22, k4 = DocumentShop::kIva4, k10 = DocumentShop::kIva10;
        const std::vector<Priced> priced{{1, "0,09", 3, "3", k22},    {2, "19,9", 3, "0,333", k4},
                                         {3, "100", 1, "1,125", k22}, {1, "0,09", 1, "7", k10},
                                         {2, "2,49", 0, "12", k10},   {3, "25", 4, "2", k22},
                                         {1, "1234,57", 3, "1", k4},  {2, "0,1", 3, "9", k22}};
        const auto choose = [](QComboBox* cmb, qint64 id) {
            const int i = fnFindItemIndex(cmb, id);
            cmb->setCurrentIndex(i);
            emit cmb->activated(i);
        };
        frmDocFiscali& w = open();
        w.action(RecordButton::Nuovo)->trigger();
        choose(w.cmbTipoDoc, tdFattura1);
        w.txtData->setText(QStringLiteral("15/03/2026"));
        choose(w.cmbIntestatario, DocumentShop::kCustomer);
        m_shop->prompt.dialogs.push_back([&](QDialog* d) {
            auto* dlg = qobject_cast<frmCaricoScarico*>(d);
            if (!dlg) return int(QDialog::Rejected);
            for (const Priced& r : priced) {
                dlg->fnCallFindRecord("IDArticolo", r.article, true);
                dlg->txtQta->setText(QString::fromLatin1(r.quantity));
                dlg->txtPrzIVAEsclusaE->setText(QString::fromLatin1(r.list));
                choose(dlg->cmbAliquotaIVA, r.vat);
                choose(dlg->cmbSconto, r.discount);
                dlg->cmdEsegui->click();
            }
            return int(QDialog::Rejected);
        });
        w.imgDTONNuovo->trigger();
        QCOMPARE(w.rows()->rowCount(), int(priced.size()));
        m_shop->prompt.answers = {vbYes};
        w.action(RecordButton::Salva)->trigger();
        QCOMPARE(w.Operation(), int(opBrowse));
        const qint64 key = w.txtCodice->text().toLongLong();
        QVERIFY(key != 0);
        const QString draft = printShown(w);
        checkPrintedRows(draft, priced);
        if (QTest::currentTestFailed()) return;
        const auto rowsOf = [](const QString& text) {
            QStringList out;
            for (const PrintedDocument::Row& r : PrintedDocument(text).rows)
                out << QStringList{r.quantity, r.price.toShortString(), r.discount.toShortString(),
                                   r.rate.toShortString(), r.amount.toShortString()}
                           .join(QLatin1Char(' '));
            return out;
        };

        DocumentShop::run("UPDATE tblSconti SET dSconto = 15 WHERE IDSconto = 1");
        DocumentShop::run("UPDATE tblSconti SET dSconto = 50 WHERE IDSconto = 3");
        DocumentShop::run("UPDATE tblSconti SET dSconto = 90 WHERE IDSconto = 4");
        w.fnCallFindRecord(key);
        QCOMPARE(printShown(w), draft);

        // Made final and reprinted: the same rows, each keeping the percentage it was priced with.
        w.action(RecordButton::Modifica)->trigger();
        QCOMPARE(w.Operation(), int(opEdit));
        w.chkDefinitivo->click();
        m_shop->prompt.answers = {vbYes, vbYes};
        w.action(RecordButton::Salva)->trigger();
        QCOMPARE(w.Operation(), int(opBrowse));
        QVERIFY(w.chkDefinitivo->isChecked());
        const QString final = printShown(w);
        checkPrintedRows(final, priced);
        QCOMPARE(rowsOf(final), rowsOf(draft));
        QSqlQuery kept = sqlExec(
            Archive::archive(),
            QStringLiteral("SELECT dSconto FROM tblRighe WHERE IDDocFiscale = ? ORDER BY IDRiga"), {key});
        for (const Priced& r : priced) {
            QVERIFY(kept.next());
            QCOMPARE(fnStoredReal(kept.value(0)), pricedPercent(r.discount));
        }

        // A duplicate, a draft of today, keeps the rows' percentages and prints the same rows.
        DocumentCopyOutcome copied;
        QCOMPARE(fnDuplicaDocumento({key, tdFattura1, 9, QDate(2026, 3, 20)}, &copied), DbError::None);
        QCOMPARE(DocumentShop::scalar("SELECT COUNT(*) FROM tblRighe a JOIN tblRighe b ON a.IDArticolo = "
                                      "b.IDArticolo AND a.curPrzIVAEsclusaE = b.curPrzIVAEsclusaE AND "
                                      "a.iQuantita = b.iQuantita AND a.dSconto = b.dSconto "
                                      "WHERE a.IDDocFiscale = ? AND b.IDDocFiscale = ?",
                                      {key, copied.key})
                     .toInt(),
                 int(priced.size()));
        w.fnCallFindRecord(copied.key);
        QCOMPARE(rowsOf(printShown(w)), rowsOf(draft));

        // Stored without the percentages, as a document made final before they were kept: the rows' own
        // prices carry them.
        DocumentShop::run("UPDATE tblRighe SET dSconto = NULL WHERE IDDocFiscale = ?", {key});
        DocumentShop::run("UPDATE tblDocumentiFiscali SET dSconto = NULL WHERE IDDocFiscale = ?", {key});
        w.fnCallFindRecord(key);
        QCOMPARE(rowsOf(printShown(w)), rowsOf(draft));
    }

    // An archive made before a final document kept its rates: it saves and prints as before, and the
    // start-up's addition of the fields makes the next final document keep them.
    void anArchiveWithoutTheFieldsSavesAndPrints_data()
    {
        QTest::addColumn<QStringList>("dropped"); // table.field
        QTest::addColumn<bool>("keepsRates");
        QTest::newRow("made before the rates were kept")
            << QStringList{"tblRighe.dAliquota", "tblDocumentiFiscali.dAlqTrasp", "tblRighe.dSconto",
                           "tblDocumentiFiscali.dSconto"}
            << false;
        QTest::newRow("made before the discounts were kept")
            << QStringList{"tblRighe.dSconto", "tblDocumentiFiscali.dSconto"} << true;
    }
    void anArchiveWithoutTheFieldsSavesAndPrints()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, keepsRates);
        for (const QString& f : dropped)
            DocumentShop::run(
                QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(f.section('.', 0, 0), f.section('.', 1)));
        const auto discounted = [](qint64 number, const char* price, qint64 vat) {
            // Priced less 5 %: the list price gives the unit price without VAT that the price with VAT is
            // made from.
            DocRow row = DocumentShop::row(1, "3", price, vat);
            row.curPrzUnitarioE = RowPricing::priceBeforeVatAndDiscount(
                row.curPrzIVAInclusaE,
                vat == DocumentShop::kIva22 ? Decimal::fromInt(22) : Decimal::fromInt(4), Decimal());
            row.curPrzIVAEsclusaE =
                Decimal::mulDiv(row.curPrzUnitarioE, Decimal::fromInt(100), Decimal::fromInt(95), 5);
            row.IDSconto = 2;
            row.dSconto = Decimal::fromInt(5);
            Document doc = DocumentShop::document(tdFattura1, number, {row}, true);
            doc.header.IDSconto = 1; // 10 %
            return doc;
        };
        Document doc = discounted(1, "12,2", DocumentShop::kIva22);
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        const std::optional<IssuedPercentages> before =
            DocumentStore::issuedPercentages(Archive::archive(), doc.header.IDDocFiscale);
        QCOMPARE(bool(before), keepsRates);
        if (before) {
            QCOMPARE(before->rows.size(), 1);
            QVERIFY(!before->discount);
        }
        frmDocFiscali& w = open();
        w.fnCallFindRecord(doc.header.IDDocFiscale);
        const QString text = printShown(w);
        QVERIFY2(hasLine(text, {"€ 30,00", "22,00", "€ 6,60"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"3", "5,00", "22", "€ 30,00"}), qPrintable(text));
        QVERIFY2(hasLine(text, {"Sconto %", "10,00"}), qPrintable(text));
        m_window.reset();
        QString problem;
        QVERIFY2(fnEnsureAddedFields(Archive::archive(), &problem), qPrintable(problem));
        QVERIFY(fnEnsureAddedFields(Archive::archive()));
        Document next = discounted(2, "1,04", DocumentShop::kIva4);
        QCOMPARE(DocumentStore::save(next), DbError::None);
        const std::optional<IssuedPercentages> kept =
            DocumentStore::issuedPercentages(Archive::archive(), next.header.IDDocFiscale);
        QVERIFY(kept);
        QCOMPARE(kept->rows.size(), 1);
        QCOMPARE(kept->rows.begin().value(), Decimal::fromInt(4));
        QCOMPARE(kept->discount, std::optional(Decimal::fromInt(10)));
        QCOMPARE(DocumentShop::scalar("SELECT dSconto FROM tblRighe WHERE IDDocFiscale = ?",
                                      {next.header.IDDocFiscale})
                     .toDouble(),
                 5.0);
    }

    void documentWithoutRowsPrintsNothing()
    {
        Document doc = DocumentShop::document(tdPreventivo, 1, {});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        frmDocFiscali& w = open();
        w.action(RecordButton::Stampa)->trigger();
        QVERIFY(m_shop->prompt.dialogTitles.isEmpty());
    }

    void shiftOpensTheDesignerAndThePrintNeedsItsRight()
    {
        Document doc = DocumentShop::document(tdFattura1, 1, {DocumentShop::row(1, "1")});
        QCOMPARE(DocumentStore::save(doc), DbError::None);
        const DesignerSpy designer;
        frmDocFiscali& w = open();
        w.show();
        QTest::mouseClick(w.button(RecordButton::Stampa), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(designer.files(), QStringList{"doc_fiscalie.lst"});
        QVERIFY(m_shop->prompt.dialogTitles.isEmpty());
        session().bStampa = false;
        w.action(RecordButton::Stampa)->trigger();
        QCOMPARE(m_shop->prompt.shown.size(), 1);
        QCOMPARE(m_shop->prompt.shown.first().text,
                 QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!"));
    }
};

QTEST_MAIN(TestDocumentPrint)
#include "test_documentprint.moc"
