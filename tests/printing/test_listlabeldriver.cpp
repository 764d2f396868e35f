/*
 * Drives the list, label and designer calls of the print driver on a ReportEngine and checks the
 * values it publishes, the pages it lays out and the dialogs it raises. A test that prints pairs a
 * header recordset, published under INT_, with article rows under ART_, and a project file built
 * here in code. ScriptedPrompt plays the user: its handlers are queued in the order the dialogs
 * will open, before the print call that opens them. The engine is then read for its variables and
 * pages, and the prompt for messages and dialog titles.
 */
#include "Decimal.h"
#include "DesignerSpy.h"
#include "Language.h"
#include "ListLabelDriver.h"
#include "PrintDatabase.h"
#include "PrintFixture.h"
#include "PrintOptionsDialog.h"
#include "ProgramFolder.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kNotAllowed = QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!");

// Keys count from 0 and descriptions from 1: articles(3) holds IDs 0, 1, 2 with "Articolo 1" to
// "Articolo 3", so a printed text tells the row's place in the print. With 0 rows the columns are
// still there, but no record.
PrintRecordset articles(int rows)
{
    std::vector<QVariantList> data;
    for (int i = 0; i < rows; ++i)
        data.push_back({i, QStringLiteral("Articolo %1").arg(i + 1)});
    return PrintRecordset({{"ID", PrintType::Long}, {"Descrizione", PrintType::Text}}, std::move(data));
}

// A header row held in memory, for tests that do not read the page count back from the print
// database.
PrintRecordset header(qint64 pages = 1)
{
    return PrintRecordset({{"CognomeRS", PrintType::Text}, {"nPagine", PrintType::Long}},
                          {{QStringLiteral("Ferramenta Rossi"), pages}});
}

ReportItem variable(const QString& name, double y)
{
    ReportItem it;
    it.kind = ItemKind::Variable;
    it.name = name;
    it.rect = QRectF(0, y, 60, 5);
    return it;
}

// A list with rowsPerPage rows (0: a row band of no height, so the engine answers 0 rows a page).
QString listProject(const TestProgramFolder& home, int rowsPerPage)
{
    ReportLayout l;
    l.rowsPerPage = rowsPerPage;
    ReportItem row;
    row.kind = ItemKind::Field;
    row.name = QStringLiteral("ART_Descrizione");
    row.rect = QRectF(0, 0, 80, 5);
    // The company name stands above the page count, and the page header comes before the rows, so
    // the name is the first text of a page. pageCountReachesTheHeader relies on that when it reads
    // texts().value(0).
    l.bands = {{BandKind::PageHeader, 12, {variable("INT_CognomeRS", 0), variable("INT_nPagine", 6)}},
               {BandKind::Row, rowsPerPage > 0 ? 6.0 : 0.0, {row}}};
    // The row count is part of the file name, so lists of different page sizes can share one
    // program folder.
    const QString path = home.file(QStringLiteral("REPORTS/l%1.lst").arg(rowsPerPage));
    QDir().mkpath(home.file("REPORTS"));
    l.save(path);
    return path;
}

// Labels of 10 a page: 2 across, 5 down.
QString labelProject(const TestProgramFolder& home)
{
    ReportLayout l;
    l.type = ProjectType::Label;
    l.label = LabelSetup{{90, 50}, 2, 5, 0, 0};
    l.labelItems = {variable("ART_Descrizione", 2), variable("INT_CognomeRS", 10)};
    const QString path = home.file("REPORTS/e.lbl");
    QDir().mkpath(home.file("REPORTS"));
    l.save(path);
    return path;
}

// Counts texts, not pages. The projects print ART_Descrizione once for each row or label, so the
// count of "Articolo" is the number of records that reached paper.
int count(const PageModel& m, const QString& prefix)
{
    int n = 0;
    for (const ReportPage& p : m.pages)
        for (const QString& t : p.texts())
            n += t.startsWith(prefix);
    return n;
}

// The handler keeps the pointer, so the counter must outlive the print call. Rejecting the dialog
// stands for the user closing the preview.
std::function<int(QDialog*)> closePreview(int* shown)
{
    return [shown](QDialog* d) {
        ++*shown;
        d->reject();
        return int(QDialog::Rejected);
    };
}
} // namespace

class TestListLabelDriver : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. It undoes what an earlier
    // one left behind: the print right taken away, or another default locale.
    void init()
    {
        grantPrintRight();
        QLocale::setDefault(QLocale::c());
    }

    // One recordset is published twice, as variables (last argument true) and as fields (false).
    // The two expectations differ only in the empty DataNascita: text as a variable, still a date
    // as a field.
    void variablesAndFieldsAreNamedAndTyped()
    {
        TestProgramFolder home;
        // Raw 1250000 is 12.5 euro at 100000 to the euro, published as the text "12,5". The date
        // 31/12/2024 becomes 45657, the days since 30/12/1899. Decimals carry a comma although
        // init() set the C locale.
        const PrintRecordset rs(
            {{"Codice", PrintType::Long},
             {"Aliquota", PrintType::Double},
             {"PrezzoE", PrintType::Currency},
             {"Data", PrintType::Date},
             {"DataNascita", PrintType::Date},
             {"Fatto", PrintType::Bool},
             {"Note", PrintType::Text}},
            {{qlonglong(42), 22.5, QVariant::fromValue(Decimal::fromRaw(1250000)), QDate(2024, 12, 31),
              QVariant(QMetaType(QMetaType::QDate)), true, QVariant()}});
        ReportEngine ll;
        fnLLDefineRecordset(ll, rs, "ANA", true);
        fnLLDefineRecordset(ll, rs, "RUB", false);
        struct Expect
        {
            const char* name;
            const char* content;
            int type;
        };
        const Expect vars[] = {{"ANA_Codice", "42", LL_NUMERIC}, {"ANA_Aliquota", "22,5", LL_NUMERIC},
                               {"ANA_PrezzoE", "12,5", LL_TEXT}, {"ANA_Data", "45657", LL_DATE},
                               {"ANA_DataNascita", "", LL_TEXT}, {"ANA_Fatto", "True", LL_BOOLEAN},
                               {"ANA_Note", "", LL_TEXT}};
        const Expect fields[] = {{"RUB_Codice", "42", LL_NUMERIC}, {"RUB_Aliquota", "22,5", LL_NUMERIC},
                                 {"RUB_PrezzoE", "12,5", LL_TEXT}, {"RUB_Data", "45657", LL_DATE},
                                 {"RUB_DataNascita", "", LL_DATE}, {"RUB_Fatto", "True", LL_BOOLEAN},
                                 {"RUB_Note", "", LL_TEXT}};
        for (const Expect& e : vars) {
            const auto v = ll.variable(e.name);
            QVERIFY2(v, e.name);
            QCOMPARE(v->content, QString::fromUtf8(e.content));
            QCOMPARE(v->type, e.type);
        }
        for (const Expect& e : fields) {
            const auto v = ll.field(e.name);
            QVERIFY2(v, e.name);
            QCOMPARE(v->content, QString::fromUtf8(e.content));
            QCOMPARE(v->type, e.type);
        }
        QCOMPARE(ll.fieldNames().first(), QStringLiteral("RUB_Codice")); // column order

        PrintRecordset empty({{"Codice", PrintType::Long}}, {}); // no current row: published as Null
        fnLLDefineRecordset(ll, empty, "X", false);
        QCOMPARE(ll.field("X_Codice")->content, QString());
        QCOMPARE(ll.field("X_Codice")->type, LL_NUMERIC);
    }

    // Pages are rows divided by rows a page, rounded up: 7 at 3 gives 3, 6 at 3 gives 2. A project
    // with 0 rows a page counts as 1 page, and no rows as 0. The locales vary because the count
    // must come out the same with a decimal comma or point.
    void pageCountReachesTheHeader_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("pages");
        QTest::newRow("7 at 3") << 7 << 3 << "it_IT" << 3;
        QTest::newRow("6 at 3") << 6 << 3 << "en_US" << 2;
        QTest::newRow("7 at 3, decimal point") << 7 << 3 << "en_US" << 3;
        QTest::newRow("0 a page") << 5 << 0 << "de_DE" << 1;
        QTest::newRow("no rows") << 0 << 3 << "it_IT" << 0;
    }

    void pageCountReachesTheHeader()
    {
        QFETCH(int, rows);
        QFETCH(int, perPage);
        QFETCH(QString, locale);
        QFETCH(int, pages);
        TestProgramFolder home;
        ScriptedPrompt prompt;
        QLocale::setDefault(QLocale(locale));
        makeCompanyArchive();
        QVERIFY(fnPrintSetHeader(true, PrintHeaderParams{}, 1));
        // Opened after fnPrintSetHeader, which writes the row this reads. That row starts with a
        // page count of 1, so in the other cases the expected number can only come from the print.
        PrintRecordset rsVars = PrintRecordset::open("tblAnagraficaDitta");
        PrintRecordset rsFields = articles(rows);
        ReportEngine ll;
        int previews = 0;
        prompt.dialogs.push_back(closePreview(&previews));
        fnLLPrintList(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ART", ll, listProject(home, perPage),
                      nullptr, false);
        // The case without rows also expects a preview and at least one page, since pages.front()
        // is read below, though its page count is 0.
        QCOMPARE(previews, 1);
        QCOMPARE(ll.variable("INT_nPagine")->content, QString::number(pages));
        QCOMPARE(ll.variable("INT_nPagine")->type, LL_NUMERIC);
        // Opened afresh, so the number is read from the table itself and not from the recordset
        // handed to the driver.
        const PrintRecordset written = PrintRecordset::open("tblAnagraficaDitta");
        QCOMPARE(written.value(written.indexOf("nPagine")).toInt(), pages); // nPagine in the header row
        QCOMPARE(count(ll.pages(), "Articolo"), rows);
        QCOMPARE(ll.pages().pages.front().texts().value(0), QStringLiteral("Ferramenta Rossi"));
        QCOMPARE(prompt.shown.size(), 0);
    }

    void abortShowsNoPreviewAndNoMessage()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        PrintRecordset rsVars = header();
        PrintRecordset rsFields = articles(10);
        ReportEngine ll;
        // The signal is handled directly, within the print call, so the abort falls in the middle
        // of the job. Ten rows at 3 a page need 4 pages; stopping as page 2 starts leaves some
        // rows unprinted.
        connect(&ll, &ReportEngine::pageStarted, &ll, [&ll](int page) {
            if (page == 2) ll.abort();
        });
        fnLLPrintList(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ART", ll, listProject(home, 3), nullptr,
                      false);
        QVERIFY(prompt.dialogTitles.isEmpty());
        QVERIFY(prompt.shown.isEmpty());
        QVERIFY(!ll.jobActive());
        // Only an upper bound, so the test does not fix the row at which the engine stops.
        QVERIFY(count(ll.pages(), "Articolo") < 10);
    }

    // List, labels and designer are tried in turn, and each must refuse with one message of its
    // own, hence 3 in all.
    void withoutThePrintRightNothingStarts()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        grantPrintRight(false);
        const DesignerSpy designer;
        PrintRecordset rsVars = header();
        PrintRecordset rsFields = articles(3);
        ReportEngine ll;
        QSignalSpy pages(&ll, &ReportEngine::pageStarted);
        fnLLPrintList(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ART", ll, listProject(home, 3), nullptr,
                      false);
        fnLLPrintLabels(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ART", ll, labelProject(home), nullptr);
        fnLLDesignLayout(ll, nullptr, listProject(home, 3), LL_PROJECT_LIST);
        QCOMPARE(prompt.shown.size(), 3);
        for (const auto& s : prompt.shown)
            QCOMPARE(s.text, kNotAllowed);
        QVERIFY(designer.isEmpty());
        QCOMPARE(pages.count(), 0);
        QVERIFY(prompt.dialogTitles.isEmpty());
        QVERIFY(ll.pages().isEmpty());
    }

    void labelsOfAPageRange()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        PrintRecordset rsVars = header();
        PrintRecordset rsFields = articles(45);
        ReportEngine ll;
        QString dialogText;
        // The options dialog opens before the preview, so its handler is queued first; the cast to
        // PrintOptionsDialog holds only in that order. The label text is copied out to be compared
        // after the print.
        prompt.dialogs.push_back([&dialogText](QDialog* d) {
            dialogText = d->findChild<QLabel*>()->text();
            static_cast<PrintOptionsDialog*>(d)->setRange(2, 3);
            return int(QDialog::Accepted);
        });
        int previews = 0;
        prompt.dialogs.push_back(closePreview(&previews));
        fnLLPrintLabels(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ART", ll, labelProject(home), nullptr);
        QCOMPARE(dialogText, QStringLiteral("Stampa\n di 4 pagine")); // 45 / 10 = 4.5, half to even
        QCOMPARE(previews, 1);
        // Sheets 2 and 3 at 10 labels each make 20 labels on 2 pages.
        QCOMPARE(count(ll.pages(), "Articolo"), 20);
        QCOMPARE(int(ll.pages().pages.size()), 2);
        // The sheets of the range: labels 11 to 30.
        QCOMPARE(ll.pages().pages[0].texts().value(0), QStringLiteral("Articolo 11"));
        QVERIFY(ll.pages().pages[1].texts().contains("Articolo 30"));
        QCOMPARE(count(ll.pages(), "Ferramenta Rossi"), 20); // the header under INT_ on every label
    }

    void labelsCancelledInTheOptionsDialog()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        PrintRecordset rsVars = header();
        PrintRecordset rsFields = articles(5);
        ReportEngine ll;
        // One handler is enough: a rejected options dialog must end the print before a preview
        // opens.
        prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
        fnLLPrintLabels(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ART", ll, labelProject(home), nullptr);
        QCOMPARE(prompt.dialogTitles.size(), 1); // the options dialog, no preview
        QVERIFY(!ll.jobActive());
        QVERIFY(ll.pages().isEmpty());
    }

    void aProjectTheEngineCannotOpenIsReported()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        PrintRecordset rsVars = header();
        PrintRecordset rsFields = articles(1);
        ReportEngine ll;
        fnLLPrintList(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ART", ll, home.file("REPORTS/none.lst"),
                      nullptr, false);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].icon, MsgIcon::Critical);
        // Only the end of the message is compared, the engine's error code after " - ", so the
        // wording before it may change.
        QVERIFY(prompt.shown[0].text.endsWith(QStringLiteral(" - %1").arg(LL_ERR_BAD_PROJECT)));
        QVERIFY(prompt.dialogTitles.isEmpty());
    }

    // Designs and then prints with the same engine and request, the last argument of fnLLRunReport
    // choosing between the two.
    void recordWindowSequence()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        makeCompanyArchive();
        home.installResources();
        QVERIFY(fnPrintSetHeader(true, PrintHeaderParams{}, 1));
        QVERIFY(fnPrintAddAliquoteIVA(true, {1, 1, "Ordinaria", 22}));
        QVERIFY(fnPrintAddAliquoteIVA(false, {2, 2, "Ridotta", "10"}));
        ReportEngine ll;
        // A field left from an earlier use of the engine. The designer's field list below must
        // hold the four ALQ_ columns alone, in table order, so this one has to be gone by then.
        ll.defineFieldExt("OLD_Stale", "x", LL_TEXT);
        const DesignerSpy designer;
        PrintReportRequest request;
        request.sReport = "aliquote_iva.lst";
        request.sTable = "tblAliquoteIVA";
        request.sPrefix = "ALQ";
        fnLLRunReport(ll, nullptr, request, true);
        QCOMPARE(designer.opened().size(), 1);
        const DesignerSpy::Opened& designed = designer.opened().first();
        QCOMPARE(designed.title, QStringLiteral("Designer"));
        QCOMPARE(QDir::fromNativeSeparators(designed.path), programPath("REPORTS/aliquote_iva.lst"));
        QCOMPARE(designed.fields, QStringList({"ALQ_ID", "ALQ_Codice", "ALQ_Descrizione", "ALQ_Aliquota"}));

        int previews = 0;
        prompt.dialogs.push_back(closePreview(&previews));
        fnLLRunReport(ll, nullptr, request, false);
        QCOMPARE(previews, 1);
        const QStringList texts = ll.pages().pages.at(0).texts();
        QVERIFY(texts.contains("Ferramenta Rossi"));
        QVERIFY(texts.contains("Ridotta"));
        // The rate went in as the number 22 and is printed with two decimals and a comma.
        QVERIFY(texts.contains("22,00"));
        QVERIFY(texts.contains("Pagina 1 di 1"));
    }
};

// QTEST_MAIN and not the guiless form, because the tests open QDialog windows, which need a full
// application object.
QTEST_MAIN(TestListLabelDriver)
#include "test_listlabeldriver.moc"
