#include "ListLabelDriver.h"
#include "PrintDatabase.h"
#include "PrintFixture.h"
#include "ProgramFolder.h"
#include "ReportPainter.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QTest>

namespace {
// One row of a print table with a plausible value in every column.
QVariantList fixtureRow(const PrintTable& t)
{
    QVariantList row;
    for (const PrintColumn& c : t.columns) {
        switch (c.type) {
        case PrintType::Long:
            row.append(1);
            break;
        case PrintType::Double:
            row.append(1.5);
            break;
        case PrintType::Currency:
            row.append(QStringLiteral("12,5"));
            break;
        case PrintType::Date:
            row.append(QStringLiteral("31/12/2024"));
            break;
        case PrintType::Bool:
            row.append(true);
            break;
        case PrintType::Text:
            row.append(c.name);
            break;
        }
    }
    return row;
}

const PrintTable* tableOfPrefix(const QString& prefix)
{
    for (const PrintTable& t : printTables())
        if (t.prefix == prefix && t.name != QLatin1String("tblAnagraficaDitta")) return &t;
    return nullptr;
}
} // namespace

class TestShippedLayouts : public QObject
{
    Q_OBJECT

private slots:
    void everyLayoutLoadsAndRenders_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(qEnvironmentVariable("T4_SOURCE_DIR") + QStringLiteral("/resources/REPORTS"));
        const QStringList files = dir.entryList({"*.lst", "*.lbl"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << f;
    }

    void everyLayoutLoadsAndRenders()
    {
        QFETCH(QString, file);
        TestProgramFolder home;
        ScriptedPrompt prompt;
        grantPrintRight();
        makeCompanyArchive();
        home.installResources();
        QString error;
        const auto layout = ReportLayout::load(programPath("REPORTS/" + file), &error);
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
        for (int i = 0; i < 3; ++i) {
            QVariantList row = fixtureRow(*table);
            row[0] = i;
            QVERIFY(fnPrintAddRow(table->name, i == 0, row));
        }

        PrintReportRequest request;
        request.sReport = file;
        request.sTable = table->name;
        request.sPrefix = prefix;
        request.bLabels = layout->type == ProjectType::Label;
        // The document report takes the document header as a second set of variables.
        if (layout->referencedNames().join(' ').contains("DOC_")) {
            const PrintTable* doc = printTable("tblDocumentiFiscali");
            QVERIFY(fnPrintAddRow(doc->name, true, fixtureRow(*doc)));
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
        ReportEngine ll;
        fnLLRunReport(ll, nullptr, request, false);
        QVERIFY2(prompt.shown.isEmpty(), prompt.shown.isEmpty() ? "" : qPrintable(prompt.shown.front().text));
        QVERIFY(prompt.dialogs.empty()); // the preview ran
        QVERIFY(!ll.pages().isEmpty());
        // Every name the layout shows is one the print tables publish.
        for (const QString& name : layout->referencedNames())
            QVERIFY2(ll.variable(name) || ll.field(name), qPrintable(name));
        const QString pdf = home.file("out.pdf");
        QVERIFY(ReportPainter::exportPdf(ll.pages(), pdf));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

QTEST_MAIN(TestShippedLayouts)
#include "test_shippedlayouts.moc"
