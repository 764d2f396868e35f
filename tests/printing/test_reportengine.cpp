/*
 * Runs whole print jobs through the report engine and checks the return codes, the page model kept
 * afterwards and the PDF written. A test saves a small layout into its own program folder and
 * passes the path to the engine, either through runList, which makes the calls in the order a job
 * needs, or call by call where the codes in between matter. Dialogs are answered by handlers
 * queued in ScriptedPrompt, so a handler has to be queued before the call that opens its dialog.
 * The value formatting is tested directly, without a job.
 */
#include "Archive.h"
#include "DesignerSpy.h"
#include "PdfText.h"
#include "PrintOptionsDialog.h"
#include "PrintProgressBox.h"
#include "ReportEngine.h"
#include "ReportPainter.h"
#include "ReportValue.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// The rectangle is measured from the top left of the item's own band, which is why y can be 0 for
// a field in any row.
ReportItem field(const QString& name, double x, double w, ValueFormat format = ValueFormat::Text)
{
    ReportItem it;
    it.kind = ItemKind::Field;
    it.name = name;
    it.rect = QRectF(x, 0, w, 5);
    it.format = format;
    return it;
}

// A list with a title, a column header, rows of 10 mm, a table footer and page numbers.
ReportLayout listLayout(int rowsPerPage)
{
    // A limit of 3 cuts the table after three rows although more would fit. With 0 there is no
    // limit and the heights alone decide, which gives 24 rows on the default page.
    ReportLayout l;
    l.type = ProjectType::List;
    l.title = QStringLiteral("Prova");
    l.rowsPerPage = rowsPerPage;
    ReportItem title;
    title.kind = ItemKind::Variable;
    title.name = QStringLiteral("INT_CognomeRS");
    title.rect = QRectF(0, 0, 150, 8);
    ReportItem head;
    head.kind = ItemKind::Text;
    head.text = QStringLiteral("Descrizione");
    head.rect = QRectF(0, 0, 80, 5);
    ReportItem total;
    total.kind = ItemKind::Text;
    total.text = QStringLiteral("Fine elenco");
    total.rect = QRectF(0, 0, 80, 5);
    ReportItem page;
    page.kind = ItemKind::PageNumber;
    page.text = QStringLiteral("Pagina {page} di {pages}");
    page.rect = QRectF(100, 0, 80, 5);
    // Header, column header and page footer take 10 + 6 + 6 = 22 mm from the rows of every page.
    // The 6 mm table footer is not set aside in advance: it has to find room below the last row.
    // Tests reach the page header as bands[0] and do sums with these heights, so a change of order
    // or height here changes their results.
    l.bands = {{BandKind::PageHeader, 10, {title}},
               {BandKind::ColumnHeader, 6, {head}},
               {BandKind::Row,
                10,
                {field("ART_Descrizione", 0, 100), field("ART_Prezzo", 100, 40, ValueFormat::Euro)}},
               {BandKind::TableFooter, 6, {total}},
               {BandKind::PageFooter, 6, {page}}};
    return l;
}

QString saveLayout(const TestProgramFolder& home, const ReportLayout& l, const QString& name)
{
    const QString path = home.file(name);
    l.save(path);
    return path;
}

// Whether this process holds a lock on the file at path (the kernel's list of the locks held).
bool holdsLock(const QString& path)
{
    // The keyword struct is needed because stat is also the name of the function called below.
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 1073741826 1073742335": the holder and major:minor:inode.
    const QString inode = QStringLiteral(":%1").arg(st.st_ino);
    // Field 4 is the holder's process id and field 5 ends in the inode. The colon put before the
    // inode keeps 678 from matching a file whose inode is 5678. A line for a lock still waited for
    // has an extra "->" near its start, which shifts the fields, so it does not match.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (fields.size() > 5 && fields[4] == QString::number(::getpid()) && fields[5].endsWith(inode))
            return true;
    }
    return false;
}

// Runs a list job as the driver does, the rows given as (description, price).
int runList(ReportEngine& ll, const QString& project, int rows, int destination = LL_PRINT_PREVIEW)
{
    // Defined before the job starts; the page header prints it on every page, so one definition
    // serves the whole job.
    ll.defineVariableExt("INT_CognomeRS", "Ferramenta Rossi", LL_TEXT);
    if (const int r = ll.printWithBoxStart(LL_PROJECT_LIST, project, destination, 2, nullptr, "Stampa");
        r < 0)
        return r;
    ll.print();
    // LL_WRN_REPEAT_DATA means the row was not printed because the page is full, so a new page is
    // started and the same row is sent again with its fields unchanged. With 7 rows and 3 to a
    // page, rows 4 and 7 are refused once each, and the job ends with pages of 3, 3 and 1 rows. A
    // negative code leaves the inner loop and shows up again in the result of printFieldsEnd.
    for (int i = 1; i <= rows; ++i) {
        ll.defineFieldExt("ART_Descrizione", QStringLiteral("Articolo %1").arg(i), LL_TEXT);
        ll.defineFieldExt("ART_Prezzo", QStringLiteral("%1,5").arg(i * 1000), LL_TEXT);
        int r = ll.printFields();
        while (r == LL_WRN_REPEAT_DATA) {
            ll.print();
            r = ll.printFields();
        }
    }
    // Unlike a refused row, a refused table footer needs no print() in between: calling
    // printFieldsEnd again moves on to the next page by itself.
    int r = ll.printFieldsEnd();
    while (r == LL_WRN_REPEAT_DATA)
        r = ll.printFieldsEnd();
    ll.printEnd(0);
    return r;
}
} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << "Vite M4" << LL_TEXT << int(ValueFormat::Text) << 2 << "Vite M4";
        QTest::newRow("number") << "1234,5" << LL_NUMERIC << int(ValueFormat::Number) << 3 << "1.234,500";
        // 2,125 lies exactly between 2,12 and 2,13. The even last digit wins, where rounding half
        // up would give 2,13.
        QTest::newRow("number half to even")
            << "2,125" << LL_NUMERIC << int(ValueFormat::Number) << 2 << "2,12";
        QTest::newRow("euro from money text")
            << "1234,56789" << LL_TEXT << int(ValueFormat::Euro) << 2 << "€ 1.234,57";
        // Serial dates count days, and the fraction is the time of day. With 2 as 01/01/1900, day
        // 0 is 30/12/1899, and 45657 comes out as the last day of 2024, with or without the ,75.
        QTest::newRow("date from serial")
            << "45657" << LL_DATE << int(ValueFormat::Date) << 2 << "31/12/2024";
        QTest::newRow("date with time of day")
            << "45657,75" << LL_DATE << int(ValueFormat::Date) << 2 << "31/12/2024";
        // The type of the value matters even when the item asks for plain text: a date is still
        // written as a date and not as its serial number.
        QTest::newRow("date shown as text") << "2" << LL_DATE << int(ValueFormat::Text) << 2 << "01/01/1900";
        QTest::newRow("yes") << "True" << LL_BOOLEAN << int(ValueFormat::YesNo) << 2 << "Si";
        QTest::newRow("no") << "False" << LL_BOOLEAN << int(ValueFormat::YesNo) << 2 << "No";
        QTest::newRow("zero is no") << "0" << LL_NUMERIC << int(ValueFormat::YesNo) << 2 << "No";
        // An empty value stays empty whatever the type and format, so a missing price does not
        // turn into a zero amount. Text that cannot be read as a number is passed through as it
        // is, as the next row shows.
        QTest::newRow("empty stays empty") << "" << LL_DATE << int(ValueFormat::Euro) << 2 << "";
        QTest::newRow("not a number is kept") << "n.d." << LL_TEXT << int(ValueFormat::Number) << 2 << "n.d.";
    }

    void formats()
    {
        QFETCH(QString, content);
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        // The enum travels through the data table as an int and is turned back here. No upper
        // limit of decimals is passed, so the number of decimals is exact: 1234,5 with 3 becomes
        // 1.234,500.
        QCOMPARE(formatReportValue(ReportValue{content, type}, ValueFormat(format), decimals), shown);
    }

    // Up to a number of decimals: as many as the value has, at least the item's decimals, without
    // trailing zeros beyond them.
    void upToDecimals_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("maxDecimals");
        QTest::addColumn<QString>("shown");
        // The two numbers after the format are the least and the most decimals. For example 0,750
        // with 0 and 3 drops its last zero and shows 0,75, while 100 with 2 and 5 is filled up to
        // 100,00.
        const int number = int(ValueFormat::Number), euro = int(ValueFormat::Euro);
        QTest::newRow("quantity with its three decimals") << "1,125" << number << 0 << 3 << "1,125";
        QTest::newRow("whole quantity without a comma") << "2" << number << 0 << 3 << "2";
        QTest::newRow("trailing zeros dropped") << "0,750" << number << 0 << 3 << "0,75";
        // 1234,1235 is a tie between ,123 and ,124 at three decimals, and the even 4 is taken.
        QTest::newRow("more than the most: half to even") << "1234,1235" << number << 0 << 3 << "1.234,124";
        QTest::newRow("price with at least two") << "100" << euro << 2 << 5 << "€ 100,00";
        QTest::newRow("price with its five") << "8,19672" << euro << 2 << 5 << "€ 8,19672";
        // A most of 1 below a least of 2 is overruled by the least, so 1,5 shows two decimals.
        QTest::newRow("most below decimals: decimals") << "1,5" << number << 2 << 1 << "1,50";
    }
    void upToDecimals()
    {
        QFETCH(QString, content);
        QFETCH(int, format);
        QFETCH(int, decimals);
        QFETCH(int, maxDecimals);
        QTEST(formatReportValue(ReportValue{content, LL_NUMERIC}, ValueFormat(format), decimals, maxDecimals),
              "shown");
    }

    void rowsThatDoNotFitGoToTheNextPage()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        const QString project = saveLayout(home, listLayout(3), "p.lst");
        QCOMPARE(runList(ll, project, 7), 0);
        // The page model is read after printEnd, so it has to outlive the job.
        const PageModel& m = ll.pages();
        QCOMPARE(int(m.pages.size()), 3);
        // The texts come in band order from top to bottom. The exact list also proves that "Fine
        // elenco" is absent from a page that is not the last, and that the total of 3 reaches page
        // 1, although it is known only when all rows have been printed.
        QCOMPARE(m.pages[0].texts(),
                 QStringList({"Ferramenta Rossi", "Descrizione", "Articolo 1", "€ 1.000,50", "Articolo 2",
                              "€ 2.000,50", "Articolo 3", "€ 3.000,50", "Pagina 1 di 3"}));
        QVERIFY(m.pages[2].texts().contains("Articolo 7"));
        QVERIFY(m.pages[2].texts().contains("Fine elenco"));
        QVERIFY(m.pages[2].texts().contains("Pagina 3 di 3"));
        QVERIFY(!ll.jobActive());
    }

    void patternsShowNothingForAnEmptyValue()
    {
        // A company without a VAT number prints no bare "P. IVA" label and no empty "()".
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportLayout l = listLayout(3);
        ReportItem province;
        province.kind = ItemKind::Variable;
        province.name = QStringLiteral("INT_Provincia");
        province.text = QStringLiteral("({value})");
        province.rect = QRectF(0, 0, 20, 5);
        // The copy takes over the kind Variable, so only name, pattern and place need changing.
        ReportItem vat = province;
        vat.name = QStringLiteral("INT_PartitaIVA");
        vat.text = QStringLiteral("P. IVA {value}");
        vat.rect = QRectF(30, 0, 60, 5);
        l.bands[0].items.push_back(province);
        l.bands[0].items.push_back(vat);
        ReportEngine ll;
        // These values are set before runList starts the job and must still be there when the page
        // header is printed. "MO" goes in place of {value} and gives "(MO)"; the empty value must
        // suppress its whole pattern, label included.
        ll.defineVariableExt("INT_Provincia", "MO", LL_TEXT);
        ll.defineVariableExt("INT_PartitaIVA", "", LL_TEXT);
        QCOMPARE(runList(ll, saveLayout(home, l, "p.lst"), 1), 0);
        const QStringList texts = ll.pages().pages.front().texts();
        QVERIFY(texts.contains("(MO)"));
        for (const QString& t : texts)
            QVERIFY2(!t.startsWith("P. IVA") && t != "()", qPrintable(t));
    }

    void tableFooterThatDoesNotFitAsksForAPage()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        ReportLayout l = listLayout(0);
        // 297 - 30 margins - 10 - 6 - 6 leaves 245 mm: 24 rows of 10 mm, and 5 mm too few for the footer.
        l.ensureBand(BandKind::Row).height = 10;
        const QString project = saveLayout(home, l, "p.lst");
        QCOMPARE(ll.printWithBoxStart(LL_PROJECT_LIST, project, LL_PRINT_PREVIEW, 2, nullptr, "Stampa"), 0);
        QCOMPARE(ll.printGetItemsPerTable(), 24);
        ll.print();
        for (int i = 0; i < 24; ++i)
            QCOMPARE(ll.printFields(), 0);
        // The 25th row would need 250 of the 245 mm. The refusal prints nothing, so the fields can
        // still be redefined before the row is sent again on the new page.
        QCOMPARE(ll.printFields(), LL_WRN_REPEAT_DATA);
        ll.printSetBoxText("Stampa", 100);
        ll.defineFieldExt("ART_Descrizione", "ultima", LL_TEXT);
        ll.print();
        QCOMPARE(ll.printFields(), 0);
        // Together with "ultima" these make 24 rows again, 240 of 245 mm. The fields are not
        // redefined, so the last values are printed repeatedly.
        for (int i = 0; i < 23; ++i)
            ll.printFields(); // fills the second page
        // The footer needs 6 mm and 5 are left, so the first call only asks for a page. The second
        // prints the footer on page 3 without a print() between them, which is why three pages are
        // counted after two calls of print().
        QCOMPARE(ll.printFieldsEnd(), LL_WRN_REPEAT_DATA);
        QCOMPARE(ll.printFieldsEnd(), 0);
        ll.printEnd(0);
        QCOMPARE(int(ll.pages().pages.size()), 3);
        QVERIFY(ll.pages().pages[2].texts().contains("Fine elenco"));
    }

    void listJobToPdfReadsBack()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        const QString project = saveLayout(home, listLayout(3), "p.lst");
        // The path has to be known before the job runs, since LL_PRINT_FILE asks the user for
        // nothing here.
        ll.setExportPath(home.file("out.pdf"));
        QCOMPARE(runList(ll, project, 7, LL_PRINT_FILE), 0);
        const QString text = pdfText(home.file("out.pdf"));
        // The header is repeated on each of the three pages, hence three company names, and the
        // extracted text holds one form feed for each page.
        QCOMPARE(text.count("Ferramenta Rossi"), 3);
        for (int i = 1; i <= 7; ++i)
            QVERIFY2(text.contains(QStringLiteral("Articolo %1").arg(i)), qPrintable(text));
        QVERIFY(text.contains("€ 7.000,50"));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(text.contains(QStringLiteral("Pagina %1 di 3").arg(i)));
        QCOMPARE(text.count('\f'), 3);
    }

    // A picture item that names a pipe is passed over: reading it would wait for a writer for ever.
    void pictureThatIsNoFileIsSkipped()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        const QString fifo = home.file("logo.png");
        // Opening a pipe for reading blocks until somebody opens it for writing, so an engine that
        // tried to read this picture would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ReportLayout l = listLayout(3);
        ReportItem logo;
        logo.kind = ItemKind::Picture;
        logo.name = QStringLiteral("logo.png");
        logo.rect = QRectF(150, 0, 20, 8);
        l.bands[0].items.push_back(logo);
        const QString project = saveLayout(home, l, "p.lst");
        // Should the job read the pipe after all, a writer that comes and goes lets it end, and says so.
        std::atomic<bool> finished = false;
        std::atomic<bool> released = false;
        // The watchdog waits up to 100 times 100 ms, about ten seconds. Opened with O_NONBLOCK, a
        // pipe without a reader makes open fail at once, so the watchdog cannot hang itself; with
        // a blocked reader, opening and closing the pipe gives that reader an end of file.
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !finished; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (finished) return;
            released = true;
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        ReportEngine ll;
        ll.setExportPath(home.file("out.pdf"));
        // The result is kept and compared only after the join. A failing QCOMPARE returns from the
        // test at once, and destroying a thread that has not been joined would end the whole
        // program.
        const int r = runList(ll, project, 2, LL_PRINT_FILE);
        finished = true;
        watchdog.join();
        // Read after the join, so the watchdog can no longer change it. If it is set, the job was
        // stuck on the pipe until the watchdog let it go.
        QVERIFY(!released);
        QCOMPARE(r, 0);
        QVERIFY(QFileInfo(home.file("out.pdf")).size() > 0);
        QVERIFY(ll.pages().pages.front().texts().contains("Articolo 2"));
    }

    // A picture item that names the archive in use is passed over: reading it by a descriptor of the
    // job's own would end, when that descriptor closes, the locks the connection holds on the file.
    void pictureThatIsTheArchiveInUseIsSkipped()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        const QString archive = home.file("Data/negozio.db");
        QVERIFY(sqlExec(Archive::create(archive), "CREATE TABLE t (x)").isActive());
        // The read makes the connection take its lock. The check that follows proves this first,
        // because otherwise the same check at the end would say nothing about the picture.
        QVERIFY(sqlExec(Archive::database(archive), "SELECT COUNT(*) FROM t").isActive());
        QVERIFY2(holdsLock(archive), "the connection holds no lock on its file");
        ReportLayout l = listLayout(3);
        ReportItem logo;
        logo.kind = ItemKind::Picture;
        logo.name = archive;
        logo.rect = QRectF(150, 0, 20, 8);
        l.bands[0].items.push_back(logo);
        const QString project = saveLayout(home, l, "p.lst");
        ReportEngine ll;
        ll.setExportPath(home.file("out.pdf"));
        QCOMPARE(runList(ll, project, 2, LL_PRINT_FILE), 0);
        QVERIFY(QFileInfo(home.file("out.pdf")).size() > 0);
        // POSIX locks belong to the process and the file: closing any descriptor of the file drops
        // them all, even those taken through another descriptor. A lock still held here shows that
        // the job did not open and close the archive.
        QVERIFY(holdsLock(archive));
    }

    void abortInTheProgressBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Annulla") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void abortInTheProgressBox()
    {
        QFETCH(QString, how);
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        const QString project = saveLayout(home, listLayout(3), "p.lst");
        QCOMPARE(ll.printWithBoxStart(LL_PROJECT_LIST, project, LL_PRINT_PREVIEW, 2, nullptr, "Stampa"), 0);
        QVERIFY(ll.progressBox());
        QCOMPARE(ll.progressBox()->windowTitle(), QStringLiteral("Stampa"));
        ll.print();
        QCOMPARE(ll.printFields(), 0);
        // Leaving the box any way the user can is the abort: the box must not go while the job runs on.
        if (how == "button")
            QTest::mouseClick(ll.progressBox()->cancelButton(), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(ll.progressBox(), Qt::Key_Escape);
        else
            ll.progressBox()->close();
        // The box stays visible until the job ends. The user's wish reaches the caller as the code
        // of the next printing call and is repeated by the ones after it, so a driver that misses
        // it once still sees it.
        QVERIFY(ll.progressBox()->isVisible());
        QCOMPARE(ll.printFields(), LL_ERR_USER_ABORTED);
        QCOMPARE(ll.printFieldsEnd(), LL_ERR_USER_ABORTED);
        // An aborted job stays open until printEnd, which succeeds as for any other job.
        QCOMPARE(ll.printEnd(0), 0);
        QVERIFY(!ll.jobActive());
    }

    void jobRefusals()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        QCOMPARE(
            ll.printWithBoxStart(LL_PROJECT_LIST, home.file("none.lst"), LL_PRINT_PREVIEW, 2, nullptr, "x"),
            LL_ERR_BAD_PROJECT);
        QVERIFY(ll.errorText().contains("none.lst"));
        const QString project = saveLayout(home, listLayout(3), "p.lst");
        // The file exists and can be read, but it holds a list while a label project is asked for.
        QCOMPARE(ll.printWithBoxStart(LL_PROJECT_LABEL, project, LL_PRINT_PREVIEW, 1, nullptr, "x"),
                 LL_ERR_BAD_PROJECT);
        // Neither refused start may leave a job behind, so there is nothing for print() to work
        // on.
        QCOMPARE(ll.print(), LL_ERR_BAD_JOB);
        QCOMPARE(ll.printWithBoxStart(LL_PROJECT_LIST, project, LL_PRINT_PREVIEW, 2, nullptr, "x"), 0);
        // Only one job can run in an engine. The second start is refused and the first job goes on
        // until the printEnd below.
        QCOMPARE(ll.printWithBoxStart(LL_PROJECT_LIST, project, LL_PRINT_PREVIEW, 2, nullptr, "x"),
                 LL_ERR_TASK_ACTIVE);
        ll.printEnd(0);
        QVERIFY(ll.previewSetTempPath(home.file("no/such/dir")) != 0);
        QCOMPARE(ll.previewSetTempPath(QString()), 0);
    }

    void optionsDialogGivesTheRange()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        ReportLayout l;
        l.type = ProjectType::Label;
        const QString project = saveLayout(home, l, "e.lbl");
        QCOMPARE(ll.printWithBoxStart(LL_PROJECT_LABEL, project, LL_PRINT_PREVIEW, 1, nullptr, "Stampa"), 0);
        // Until the user picks a range there is no last page, and this value says so.
        QCOMPARE(ll.printGetOption(LL_OPTION_LASTPAGE), LL_NO_LAST_PAGE);
        ll.printSetOption(LL_OPTION_COPIES, LL_COPIES_HIDE);
        // The handler stands in for the user at the dialog. The cast relies on printOptionsDialog
        // opening exactly this class, so the order of the queued handlers has to match the order
        // of the dialogs.
        prompt.dialogs.push_back([](QDialog* d) {
            static_cast<PrintOptionsDialog*>(d)->setRange(2, 4);
            return int(QDialog::Accepted);
        });
        QCOMPARE(ll.printOptionsDialog(nullptr, "Stampa\n di 3 pagine"), 0);
        QCOMPARE(ll.printGetOption(LL_OPTION_FIRSTPAGE), 2);
        QCOMPARE(ll.printGetOption(LL_OPTION_LASTPAGE), 4);
        // Accepting the dialog writes the range back but leaves the copies option as it was set
        // before.
        QCOMPARE(ll.printGetOption(LL_OPTION_COPIES), LL_COPIES_HIDE);
        prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
        // Cancelling the dialog only returns the abort code; the job is still ended by printEnd.
        QCOMPARE(ll.printOptionsDialog(nullptr, "x"), LL_ERR_USER_ABORTED);
        ll.printEnd(0);
    }

    void previewRunsWithoutAPrinter()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        const QString project = saveLayout(home, listLayout(3), "p.lst");
        QCOMPARE(runList(ll, project, 4), 0);
        int painted = 0;
        prompt.dialogs.push_back([&painted](QDialog* d) {
            // The preview draws its pages when it is shown.
            d->show();
            QApplication::processEvents();
            // Child widgets are counted once the pending events have run, which shows that the
            // preview was built and survived its first drawing with no printer involved.
            painted = d->findChildren<QWidget*>().size();
            d->reject();
            return int(QDialog::Rejected);
        });
        QCOMPARE(ll.previewDisplay(project, QString(), nullptr), 0);
        // The title comes from the title inside the layout, not from the file name p.lst.
        QCOMPARE(prompt.dialogTitles, QStringList({"Prova"}));
        QVERIFY(painted > 0);
        QCOMPARE(prompt.unexpected, 0);
    }

    // The preview's PDF button proposes the report's name, and a name typed without ".pdf" gets it.
    void pdfExportProposesTheReportsName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "aliquote"
                                      << "aliquote.pdf";
        QTest::newRow("extension in capitals") << "aliquote.PDF"
                                               << "aliquote.PDF";
        // Only a final .pdf counts as the extension, in capitals or not. Any other ending is kept
        // and .pdf is added after it, so "aliquote.txt" is written as "aliquote.txt.pdf".
        QTest::newRow("another extension") << "aliquote.txt"
                                           << "aliquote.txt.pdf";
        QTest::newRow("proposed name") << "Prova.pdf"
                                       << "Prova.pdf";
    }

    void pdfExportProposesTheReportsName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        const QString project = saveLayout(home, listLayout(3), "p.lst");
        QCOMPARE(runList(ll, project, 4), 0);
        // The answer to the file dialog has to be queued first, because triggering the action asks
        // for the file while the handler of the preview is still running.
        prompt.files.push_back(home.file(typed));
        prompt.dialogs.push_back([](QDialog* d) {
            d->findChild<QAction*>("actPdf")->trigger();
            return int(QDialog::Rejected);
        });
        QCOMPARE(ll.previewDisplay(project, QString(), nullptr), 0);
        QCOMPARE(prompt.fileRequests.size(), 1);
        const FileDialogRequest& asked = prompt.fileRequests.front();
        QCOMPARE(QFileInfo(asked.directory).fileName(), QStringLiteral("Prova.pdf"));
        QVERIFY(QFileInfo(asked.directory).isAbsolute());
        QCOMPARE(asked.defaultSuffix, QStringLiteral("pdf"));
        QCOMPARE(prompt.shown.size(), 0);
        QVERIFY(QFileInfo(home.file(written)).size() > 0);
        // Where a suffix was added, nothing may be left under the name as it was typed.
        if (written != typed) QVERIFY(!QFileInfo::exists(home.file(typed)));
        QVERIFY(pdfText(home.file(written), false).contains("Articolo 4"));
    }

    void designerHook()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        // The designer is set on the class and so shared by all engines. Clearing it first makes
        // the outcome independent of what ran before; the refusal is also shown to the user, which
        // is the one message counted below.
        ReportEngine::setDesigner({});
        QCOMPARE(ll.defineLayout(nullptr, "Designer", LL_PROJECT_LIST, "x.lst"), LL_ERR_NO_DESIGNER);
        QCOMPARE(prompt.shown.size(), 1);
        // Creating the spy is enough to install it as the designer: the next defineLayout succeeds
        // without another call of setDesigner.
        const DesignerSpy designer;
        ll.defineFieldExt("ART_Codice", "1", LL_NUMERIC);
        QCOMPARE(ll.defineLayout(nullptr, "Designer", LL_PROJECT_LABEL, "a.lbl"), 0);
        QCOMPARE(designer.opened().size(), 1);
        const DesignerSpy::Opened& opened = designer.opened().first();
        QCOMPARE(opened.title, QStringLiteral("Designer"));
        QCOMPARE(opened.type, ProjectType::Label);
        QCOMPARE(opened.path, QStringLiteral("a.lbl"));
        // The designer is given the fields defined so far. The path is handed on as it was passed,
        // and no file of that name has to exist.
        QCOMPARE(opened.fields, QStringList{"ART_Codice"});
    }
};

// The progress box, the dialogs and the preview are widgets and need the QApplication this macro
// creates.
QTEST_MAIN(TestReportEngine)
#include "test_reportengine.moc"
