// Archive access on the shop archive of --articles N articles (100 000 unless given): a bound data
// source in the article window's order until its first row is current, against reading the whole query;
// the memory each adds; the moves and the look-up by code; the find dialog's and the row dialog's look-ups
// by internal code and bar code, and of a text of 100 000 characters; and the free key against a seek per
// key.
#include "ArticleLookup.h"
#include "BenchArchive.h"
#include "CercaQuery.h"
#include "DataSource.h"
#include "mdlDatabase.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <algorithm>

namespace {
// The best of runs timings of work, in ms.
template <typename Work> double best(int runs, Work work)
{
    double fastest = 1e9;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        work();
        fastest = std::min(fastest, ms(t));
    }
    return fastest;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int articles = benchArticles(argc, argv, 100000);
    if (!prepareBenchArchive(articles)) return 1;
    const QString sql = QStringLiteral("SELECT * FROM tblArticoli");
    const QString order = QStringLiteral("sDescrizione");
    // Warm the file cache so that every side reads from memory; each figure is the best of three runs.
    sqlScalar(Archive::archive(),
              QStringLiteral("SELECT COUNT(sNote) FROM (%1 ORDER BY %2)").arg(sql, order));
    constexpr int kRuns = 3;

    const long before = residentKb();
    DataSource ds;
    ds.setTable(QStringLiteral("tblArticoli"), QStringLiteral("IDArticolo"));
    QString first;
    long boundKb = 0;
    const double bindMs = best(kRuns, [&] {
        ds.bind(sql, order);
        first = ds.value(QStringLiteral("sDescrizione")).toString();
        if (boundKb == 0) boundKb = residentKb() - before;
    });

    long readAllKb = 0;
    qsizetype rows = 0;
    const double readAllMs = best(kRuns, [&] {
        long kb = 0;
        rows = readEveryRow(sql + QStringLiteral(" ORDER BY ") + order, &kb);
        if (readAllKb == 0) readAllKb = kb;
    });

    std::printf("first row current (\"%s\", keyset: %s), every row: %lld rows\n", qPrintable(first),
                ds.isKeyset() ? "yes" : "no", static_cast<long long>(rows));
    benchFigure("first row current", bindMs, "ms", under(20));
    benchFigure("first row current, memory added", boundKb / 1024.0, "MB", under(5));
    benchFigure("read every row", readAllMs, "ms");
    benchFigure("read every row, memory added", readAllKb / 1024.0, "MB");
    // A small table is read whole in a few pages: the ratio is a target on a large one only.
    if (articles >= 1000000)
        benchFigure("read every row / first row current", readAllMs / bindMs, "x", atLeast(50));
    else
        benchFigure("read every row / first row current", readAllMs / bindMs, "x",
                    "(target >= 50 x at 1 000 000)");

    // Moves from the middle of the list, and codes looked up at random (the find dialog's call-back).
    QRandomGenerator rng(5);
    constexpr int kMoves = 200;
    ds.findLast(QStringLiteral("IDArticolo"), articles / 2);
    const double nextMs = best(1,
                               [&] {
                                   for (int i = 0; i < kMoves; ++i)
                                       ds.moveNext();
                               }) /
                          kMoves;
    const double previousMs = best(1,
                                   [&] {
                                       for (int i = 0; i < kMoves; ++i)
                                           ds.movePrevious();
                                   }) /
                              kMoves;
    const double lastMs = best(kRuns, [&] {
        ds.moveFirst();
        ds.moveLast();
    });
    const double findMs = best(1,
                               [&] {
                                   for (int i = 0; i < kMoves; ++i)
                                       ds.findLast(QStringLiteral("IDArticolo"), 1 + rng.bounded(articles));
                               }) /
                          kMoves;
    const double countMs = best(1, [&] { ds.requery(), ds.count(); });
    benchFigure("move next", nextMs, "ms", under(5));
    benchFigure("move previous", previousMs, "ms", under(5));
    benchFigure("move first, then last", lastMs, "ms", under(5));
    benchFigure("find a code", findMs, "ms", under(5));
    benchFigure("count the rows (a grid shows them)", countMs, "ms");

    // The look-ups of a typed or scanned code, an article near the end and a code no article has: the find
    // dialog's (the first article whose code begins with the text) and the row dialog's (a bar code whole,
    // then as a beginning; an internal code as a beginning, then the list's first article).
    const qint64 nearEnd = articles - 5;
    const QString code =
        sqlScalar(Archive::archive(),
                  QStringLiteral("SELECT sCodInterno FROM tblArticoli WHERE IDArticolo = ?"), {nearEnd})
            .toString();
    const QString barCode = benchBarCode(nearEnd);
    bool lookupsRight = !code.isEmpty();
    constexpr int kLookups = 20;
    const auto cerca = [&](const char* figure, const QString& field, const QString& table,
                           const QString& text, std::optional<qint64> expected) {
        std::optional<qint64> found;
        const double each =
            best(kRuns,
                 [&] {
                     for (int i = 0; i < kLookups; ++i)
                         found = fnCercaFind(Archive::archive(),
                                             {QStringLiteral("IDArticolo"), field, table, vtString}, text);
                 }) /
            kLookups;
        lookupsRight = lookupsRight && found == expected;
        benchFigure(figure, each, "ms", under(5));
    };
    const auto rowDialog = [&](const char* figure, const QString& field, const QString& text,
                               bool expectFound) {
        ArticleLookup::Result r;
        const double each = best(kRuns,
                                 [&] {
                                     for (int i = 0; i < kLookups; ++i)
                                         r = ArticleLookup::find(Archive::archive(), field, text, false);
                                 }) /
                            kLookups;
        lookupsRight = lookupsRight && (r.outcome == ArticleLookup::Outcome::Found) == expectFound;
        benchFigure(figure, each, "ms", under(5));
    };
    const QString codes = QStringLiteral("sCodInterno"), barCodes = QStringLiteral("sBarCode");
    cerca("find dialog, code near the end", codes, QStringLiteral("tblArticoli"), code, nearEnd);
    cerca("find dialog, absent code", codes, QStringLiteral("tblArticoli"), QStringLiteral("ZZ-1"),
          std::nullopt);
    cerca("find dialog, bar code near the end", barCodes, QStringLiteral("tblMagazzino"), barCode, nearEnd);
    cerca("find dialog, absent bar code", barCodes, QStringLiteral("tblMagazzino"),
          QStringLiteral("7999999999999"), std::nullopt);
    rowDialog("row dialog, code near the end", codes, code, true);
    rowDialog("row dialog, absent code", codes, QStringLiteral("ZZ-1"), false);
    rowDialog("row dialog, bar code near the end", barCodes, barCode, true);
    rowDialog("row dialog, absent bar code", barCodes, QStringLiteral("7999999999999"), false);
    // A text as long as a program may pass: the look-up's statement grows with it, no faster.
    const QString longCode = code + QString(100000 - code.size(), QLatin1Char('X'));
    for (const QString& field : {codes, QStringLiteral("sDescrizione"), barCodes}) {
        ArticleLookup::Result r;
        const double each =
            best(kRuns, [&] { r = ArticleLookup::find(Archive::archive(), field, longCode, false); });
        lookupsRight = lookupsRight && r.outcome == ArticleLookup::Outcome::None;
        benchFigure(qPrintable(QStringLiteral("row dialog, 100 000 characters, %1").arg(field)), each, "ms",
                    under(1000));
    }
    const qint64 distinctBarCodes =
        sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(DISTINCT sBarCode) FROM tblMagazzino"))
            .toLongLong();
    std::printf("%lld distinct bar codes; look-ups %s\n", static_cast<long long>(distinctBarCodes),
                lookupsRight ? "found what they should" : "WRONG");

    qint64 free = 0, seek = 0;
    QSqlDatabase db = Archive::archive();
    const double freeMs =
        best(kRuns, [&] { free = freeKey(db, QStringLiteral("tblArticoli"), QStringLiteral("IDArticolo")); });
    const double seekMs = best(1, [&] {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM tblArticoli WHERE IDArticolo = ?"));
        for (qint64 k = 1;; ++k) {
            q.bindValue(0, k);
            q.exec();
            if (!q.next()) {
                seek = k;
                break;
            }
        }
    });
    benchFigure("free key, gap near the end", freeMs, "ms", "(target < 10 ms at 100 000)");
    benchFigure("free key by a seek per key", seekMs, "ms");
    Archive::closeAll();
    const bool right = free == benchGapKey(articles) && seek == benchGapKey(articles) && lookupsRight;
    return right ? benchExitCode() : 1;
}
