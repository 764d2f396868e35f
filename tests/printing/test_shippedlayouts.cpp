// Every project of REPORTS/ printed the way its window prints it: cards get their row as variables,
// lists as fields, the labels and the document's header as variables. The pages must hold every text of
// the row the layout shows, and the exported PDF must show them as pdftotext reads it.
#include "ListLabelDriver.h"
#include "PdfText.h"
#include "PrintDatabase.h"
#include "PrintFixture.h"
#include "ProgramFolder.h"
#include "ReportPainter.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

namespace {
// The card projects: one record per page, its values published as variables.
const QStringList kCards{"anagrafiche.lst", "articolie.lst", "banche.lst", "codici_comuni.lst", "utenti.lst"};

const PrintTable* tableOfPrefix(const QString& prefix)
{
    for (const PrintTable& t : printTables())
        if (t.prefix == prefix && t.name != QLatin1String("tblAnagraficaDitta")) return &t;
    return nullptr;
}

void collectItems(const ReportLayout& layout, const std::function<void(const ReportItem&)>& visit)
{
    for (const ReportBand& b : layout.bands)
        for (const ReportItem& it : b.items)
            visit(it);
    for (const ReportItem& it : layout.labelItems)
        visit(it);
}

// What a shipped project prints: the engine after the job, the texts of its pages, the text of its PDF,
// and the text values of the first row that the layout shows.
struct Printed
{
    std::optional<ReportLayout> layout;
    ReportEngine engine;
    QStringList pageTexts;
    QString text;
    QStringList rowValues;

    // Values of the row on the pages (the page model keeps a text whole, however narrow its box).
    QStringList valuesOnThePages() const
    {
        QStringList found;
        for (const QString& v : rowValues)
            for (const QString& t : pageTexts)
                if (t.contains(v)) {
                    found << v;
                    break;
                }
        return found;
    }
    // Values of the row in the PDF, as far as no narrow box cut or wrapped them.
    QStringList valuesInThePdf() const
    {
        QStringList found;
        for (const QString& v : rowValues)
            if (text.contains(v)) found << v;
        return found;
    }
};
} // namespace

class TestShippedLayouts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;

    // Prints file on three rows of its print table, with the row as variables or as fields, into the
    // preview (closed at once), then exports the pages and reads them back.
    void print(const QString& file, bool asVariables, Printed& out)
    {
        ScriptedPrompt prompt;
        QString error;
        out.layout = ReportLayout::load(programPath("REPORTS/" + file), &error);
        const auto& layout = out.layout;
        QVERIFY2(layout, qPrintable(error));
        QCOMPARE(layout->type, file.endsWith(".lbl") ? ProjectType::Label : ProjectType::List);

        // The rows come from the print table whose prefix the layout names.
        QString prefix;
        for (const QString& name : layout->referencedNames())
            if (!name.startsWith("INT_") && !name.startsWith("DOC_")) prefix = name.section('_', 0, 0);
        QVERIFY2(!prefix.isEmpty(), "the layout shows no data of its table");
        const PrintTable* table = tableOfPrefix(prefix);
        QVERIFY2(table, qPrintable(prefix));
        QVERIFY(fnPrintSetHeader(true, PrintHeaderParams{}, 1));
        for (int i = 0; i < 3; ++i)
            QVERIFY(fnPrintAddRow(table->name, i == 0, fixtureRow(*table, i)));
        // The texts of the row that the layout shows as they are (not as yes/no, numbers or dates).
        collectItems(*layout, [&](const ReportItem& it) {
            const PrintColumn* column = table->column(it.name.section('_', 1));
            if (it.name.section('_', 0, 0) == prefix && column && column->type == PrintType::Text &&
                it.format == ValueFormat::Text)
                out.rowValues << QStringLiteral("%1 0").arg(column->name);
        });
        QVERIFY2(!out.rowValues.isEmpty(), "the layout shows no text of its row");

        PrintReportRequest request;
        request.sReport = file;
        request.sTable = table->name;
        request.sPrefix = prefix;
        request.bAsVariables = asVariables;
        request.bLabels = layout->type == ProjectType::Label;
        // The document report takes the document header as a second set of variables.
        if (layout->referencedNames().join(' ').contains("DOC_")) {
            const PrintTable* doc = printTable("tblDocumentiFiscali");
            QVERIFY(fnPrintAddRow(doc->name, true, fixtureRow(*doc, 0)));
            request.sExtraTable = doc->name;
            request.sExtraPrefix = doc->prefix;
        }
        if (request.bLabels)
            prompt.dialogs.push_back([](QDialog* d) {
                d->accept();
                return int(QDialog::Accepted);
            });
        prompt.dialogs.push_back([](QDialog* d) {
            d->reject();
            return int(QDialog::Rejected);
        });
        fnLLRunReport(out.engine, nullptr, request, false);
        QVERIFY2(prompt.shown.isEmpty(), prompt.shown.isEmpty() ? "" : qPrintable(prompt.shown.front().text));
        QVERIFY(prompt.dialogs.empty()); // the preview ran
        QVERIFY(!out.engine.pages().isEmpty());
        for (const ReportPage& page : out.engine.pages().pages)
            out.pageTexts << page.texts();
        const QString pdf = m_home->file("out.pdf");
        QVERIFY(ReportPainter::exportPdf(out.engine.pages(), pdf));
        out.text = pdfText(pdf);
        QVERIFY2(!out.text.trimmed().isEmpty(), "pdftotext read nothing");
    }

private slots:
    void init() { m_home = shopWithReports(); }
    void cleanup() { m_home.reset(); }

    void everyLayoutPrintsItsRow_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(qEnvironmentVariable("T4_SOURCE_DIR") + QStringLiteral("/resources/REPORTS"));
        const QStringList files = dir.entryList({"*.lst", "*.lbl"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString& card : kCards)
            QVERIFY2(files.contains(card), qPrintable(card));
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << f;
    }

    void everyLayoutPrintsItsRow()
    {
        QFETCH(QString, file);
        Printed printed;
        print(file, kCards.contains(file), printed);
        if (QTest::currentTestFailed()) return;
        // Every name the layout shows is published, and as what the layout reads it as.
        QStringList unpublished;
        collectItems(*printed.layout, [&](const ReportItem& it) {
            if ((it.kind == ItemKind::Variable && !printed.engine.variable(it.name)) ||
                (it.kind == ItemKind::Field && !printed.engine.field(it.name)))
                unpublished << it.name;
        });
        QCOMPARE(unpublished, QStringList());
        QVERIFY2(printed.text.contains("Ferramenta Rossi"), qPrintable(printed.text));
        QCOMPARE(printed.valuesOnThePages(), printed.rowValues);
        QVERIFY2(!printed.valuesInThePdf().isEmpty(), qPrintable(printed.text));
    }

    // The layouts have one source: the script writes every shipped layout byte for byte, so that running it
    // after changing one layout changes that layout alone.
    void scriptWritesTheShippedLayouts()
    {
        const QString source = qEnvironmentVariable("T4_SOURCE_DIR");
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess script;
        script.start(QStringLiteral("python3"),
                     {source + QStringLiteral("/scripts/make_layouts.py"), out.path()});
        QVERIFY(script.waitForFinished(60000));
        QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
                 script.readAllStandardError().constData());
        const QStringList kinds{"*.lst", "*.lbl"};
        const QDir shipped(source + QStringLiteral("/resources/REPORTS"));
        const QDir written(out.path());
        QCOMPARE(written.entryList(kinds, QDir::Files, QDir::Name),
                 shipped.entryList(kinds, QDir::Files, QDir::Name));
        QStringList differing;
        for (const QString& f : shipped.entryList(kinds, QDir::Files, QDir::Name)) {
            QFile a(shipped.filePath(f)), b(written.filePath(f));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            if (a.readAll() != b.readAll()) differing << f;
        }
        QCOMPARE(differing, QStringList());
    }

    // The check above can fail: a card fed its row as fields prints the frame of the card with none of
    // the row's values.
    void cardFedAsFieldsShowsNoRowValue_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& card : kCards)
            QTest::newRow(qPrintable(card)) << card;
    }

    void cardFedAsFieldsShowsNoRowValue()
    {
        QFETCH(QString, file);
        Printed printed;
        print(file, false, printed);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(printed.text.contains("Ferramenta Rossi"), qPrintable(printed.text));
        QCOMPARE(printed.valuesOnThePages(), QStringList());
        QCOMPARE(printed.valuesInThePdf(), QStringList());
    }
};

QTEST_MAIN(TestShippedLayouts)
#include "test_shippedlayouts.moc"
