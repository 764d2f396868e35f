// The print of a document: every type through the window's print button into the preview, the pages
// written to PDF and read back by pdftotext, with the rows, the VAT groups and the totals; a document
// without rows prints nothing; Shift opens the designer; the print right.
#include "DocumentShop.h"
#include "DocumentTypes.h"
#include "ListHelpers.h"
#include "PrintButton.h"
#include "ProfileFile.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "ScopedHook.h"
#include "frmDocFiscali.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    // Compatibility forms undo the typographic ligatures ("ﬀ") the PDF may carry.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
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
        const auto line = [&text](const QStringList& parts) {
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
        };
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
        QStringList opened;
        const ScopedHook designer(
            &ReportEngine::setDesigner,
            [&opened](QWidget*, const QString&, ProjectType, const QString& path, const ReportEngine&) {
                opened << QFileInfo(path).fileName();
                return 0;
            });
        frmDocFiscali& w = open();
        w.show();
        QTest::mouseClick(w.button(RecordButton::Stampa), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(opened, QStringList{"doc_fiscalie.lst"});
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
