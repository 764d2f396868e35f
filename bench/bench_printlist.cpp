// A price list of 10 000 articles: the writers fill the print table, then the list is laid out and
// every page rendered to PDF. Prints the times, the peak memory and the writers' row rate beside a
// plain SQLite insert of the same rows.
#include "Archive.h"
#include "BenchSupport.h"
#include "Config.h"
#include "ListLabelDriver.h"
#include "PrintDatabase.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Session.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int kRows = 10000;

// The values are matched to the columns of the print table by position alone, so their order
// matters and there must be at least one for each column. The bar code is 80 followed by the
// number padded to 11 digits: 42 gives 8000000000042.
QVariantList articleRow(int i)
{
    QVariantList v;
    v << i << i + 1 << QStringLiteral("INT%1").arg(i) << QStringLiteral("Articolo di prova numero %1").arg(i)
      << "Ferramenta"
      << "Viteria"
      << "pz" << 22 << ""
      << "nota" << i << "" << 0 << 0 << QStringLiteral("80%1").arg(i, 11, 10, QLatin1Char('0')) << 5 << 2;
    // Three groups of four values: A1, 10, 1, 0, then A2, 20, 1, 0, then A3, 30, 1, 0.
    for (int n = 1; n <= 3; ++n)
        v << QStringLiteral("A%1").arg(n) << 10 * n << 1 << 0;
    // Numbers as text with a decimal comma, left for the conversion. They agree with each other:
    // 4.5 raised by 30, 40 and 50 % gives 5.85, 6.3 and 6.75, and with 22 % tax 7.137, 7.686 and
    // 8.235.
    v << "4,5" << 30 << 40 << 50 << "5,85"
      << "6,3"
      << "6,75"
      << "7,137"
      << "7,686"
      << "8,235";
    return v;
}

// On Linux ru_maxrss is in kilobytes, so 204 800 gives 200 MB. It is the highest value of the
// whole process and never goes down.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}
} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    useProgramFolder(home);
    // QFile::copy doesn't create folders, so this one must exist before the layout is copied into
    // it.
    QDir(home.path()).mkpath("REPORTS");
    QFile::copy(QStringLiteral(T4_SOURCE_DIR "/resources/REPORTS/listino1e.lst"),
                home.path() + "/REPORTS/listino1e.lst");
    session().bStampa = true;
    fnCreateArchive(config().sDatabase, "ADMIN", "prova");
    sqlExec(Archive::archive(), "UPDATE tblAnagraficaDitta SET sCognomeRS = 'Ferramenta Rossi'");

    std::vector<QVariantList> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back(articleRow(i));

    QElapsedTimer t;
    t.start();
    fnPrintSetHeader(true, PrintHeaderParams{}, 1);
    for (int i = 0; i < kRows; ++i)
        fnPrintAddArticoli(i == 0, rows[std::size_t(i)]);
    const qint64 writeMs = t.elapsed();

    // The same rows, converted once, through one prepared statement, one commit per row as the writers do.
    const PrintTable& table = *printTable("tblArticoli");
    QSqlDatabase db = fnOpenPrintDatabase();
    // WHERE 0 copies the columns without any row; SQLite carries over no keys or indexes in this
    // form.
    sqlExec(db, "CREATE TABLE plain AS SELECT * FROM tblArticoli WHERE 0");
    QString insert = table.insertStatement();
    // Depends on the exact start of the statement. If the text didn't match, nothing would be
    // replaced and the rows would land a second time in the table that the list prints.
    insert.replace("INSERT INTO tblArticoli", "INSERT INTO plain");
    std::vector<QVariantList> converted;
    QElapsedTimer tc;
    tc.start();
    for (const QVariantList& r : rows) {
        QVariantList c;
        // A value that can't be converted becomes null, which keeps the later ones at their
        // positions.
        for (std::size_t k = 0; k < table.columns.size(); ++k)
            c.append(fnPrintConvert(table.columns[k], r.at(int(k))).value_or(QVariant()));
        converted.push_back(c);
    }
    const qint64 convertMs = tc.elapsed();
    t.restart();
    QSqlQuery q(db);
    q.prepare(insert);
    for (const QVariantList& c : converted) {
        for (int k = 0; k < c.size(); ++k)
            q.bindValue(k, c.at(k));
        q.exec();
    }
    const qint64 plainMs = t.elapsed();

    ReportEngine ll;
    const QString pdf = home.path() + "/listino.pdf";
    ll.setExportPath(pdf);
    t.restart();
    ll.defineVariableStart();
    ll.defineFieldStart();
    PrintRecordset header = PrintRecordset::open("tblAnagraficaDitta");
    PrintRecordset articles = PrintRecordset::open("tblArticoli");
    fnLLPrintList(LL_PRINT_FILE, header, "INT", articles, "ART", ll, programPath("REPORTS/listino1e.lst"),
                  nullptr, false);
    const qint64 renderMs = t.elapsed();

    std::printf("print list of %d articles (listino1e.lst)\n", kRows);
    // The divisor is at least 1, so a time under a millisecond doesn't divide by zero. 250 ms
    // would give 40 000 rows/s.
    std::printf("  writers:          %6lld ms  (%.0f rows/s)\n", writeMs,
                kRows * 1000.0 / std::max<qint64>(1, writeMs));
    const double writersToPlain = double(writeMs) / std::max<qint64>(1, plainMs);
    std::printf("  plain insert:     %6lld ms  (%.0f rows/s)  writers/plain = %.2fx %s\n", plainMs,
                kRows * 1000.0 / std::max<qint64>(1, plainMs), writersToPlain,
                qPrintable(benchTargetNote(writersToPlain, atMost(3), "x")));
    std::printf("  of which values:  %6lld ms  (conversion alone)\n", convertMs);
    std::printf("  layout + PDF:     %6lld ms  %zu pages, %lld bytes\n", renderMs, ll.pages().pages.size(),
                QFileInfo(pdf).size());
    // The plain insert and the separate conversion are left out, as they serve only for
    // comparison.
    const double total = double(writeMs + renderMs);
    std::printf("  write + render:   %6.0f ms  %s\n", total,
                qPrintable(benchTargetNote(total, atMost(3000), "ms")));
    // Read last, so the peak includes the source rows and their converted copies, which are still
    // held here.
    const double peak = peakMegabytes();
    std::printf("  peak memory:      %6.0f MB  %s\n", peak,
                qPrintable(benchTargetNote(peak, atMost(200), "MB")));
    return benchExitCode();
}
