// The print of a document: every type through the window's print button into the preview, the pages
// written to PDF and read back by pdftotext, with the rows, the VAT groups and the totals; a document
// without rows prints nothing; Shift opens the designer; the print right.
#include "DesignerSpy.h"
#include "DocumentShop.h"
#include "DocumentTypes.h"
#include "ListHelpers.h"
#include "PdfText.h"
#include "PrintButton.h"
#include "ProfileFile.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "frmDocFiscali.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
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

std::function<int(QDialog*)> closePreview()
{
    return [](QDialog* d) {
        d->reject();
        return int(QDialog::Rejected);
    };
}

} // namespace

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
