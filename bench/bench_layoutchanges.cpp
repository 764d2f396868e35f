// The first start of a version that adds indexes, on the shop archive of --articles N articles (100 000
// unless given), whose indexes on the articles and the bar codes are missing: the start-up's own run with
// its window (offscreen), while another till saves every 50 ms as the program does (a 200 ms busy wait,
// then the lock-retry window's tries every 500 ms). Figures: the whole build; its longest unit of work;
// the longest a till's save waited and how often it was told the archive was locked; and, against them, the
// same indexes made in one unit of work, which a till had to wait out whole.
#include "BenchArchive.h"
#include "InitialIndexes.h"
#include "frmAggiornaArchivio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {
// The indexes that the first start of this version makes on a large archive.
QStringList dropLargeIndexes(const QSqlDatabase& db)
{
    QStringList names;
    for (const SortIndex& index : sortIndexes())
        if (index.table == QLatin1String("tblArticoli") || index.table == QLatin1String("tblMagazzino"))
            names << sortIndexName(index);
    for (const InitialIndex& index : initialIndexes())
        if (index.table == QLatin1String("tblArticoli")) names << initialIndexName(index);
    for (const QString& name : std::as_const(names))
        sqlExec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
    return names;
}

// A till saving every 50 ms on its own connection until stopped.
class Till : public QThread
{
public:
    explicit Till(const QString& archive) : m_archive(archive) {}
    std::atomic<bool> stop{false};
    std::atomic<qint64> longestMs{0};
    std::atomic<int> locked{0};
    std::atomic<int> saves{0};

protected:
    void run() override
    {
        {
            const QSqlDatabase db = Archive::database(m_archive);
            while (!stop) {
                QElapsedTimer waited;
                waited.start();
                for (;;) {
                    Transaction work(db);
                    if (work.ok() &&
                        sqlExec(work.db(), QStringLiteral("UPDATE tblUpdate SET iVersione = 1")).isActive() &&
                        work.commit())
                        break;
                    ++locked;
                    // The lock-retry window tries again 500 ms after its last try began.
                    QThread::msleep(300);
                }
                ++saves;
                longestMs = std::max<qint64>(longestMs, waited.elapsed());
                QThread::msleep(50);
            }
        }
        Archive::closeAll();
    }

private:
    QString m_archive;
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int articles = benchArticles(argc, argv, 100000);
    if (!prepareBenchArchive(articles)) return 1;
    // A copy made by the engine, so that the shared bench archive keeps its indexes.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("dbTavendo4.db"));
    {
        const QSqlDatabase shared = Archive::archive();
        sqlExec(shared, QStringLiteral("VACUUM INTO ?"), {copy});
    }
    Archive::closeAll();
    int dropped = 0, units = 0;
    double oneUnitMs = 0, buildMs = 0;
    qint64 longestUnit = 0;
    bool made = false;
    Till till(copy);
    {
        const QSqlDatabase db = Archive::database(copy);
        dropped = int(dropLargeIndexes(db).size());

        // Before: every index in one unit of work.
        QElapsedTimer t;
        t.start();
        {
            Transaction all(db);
            fnMakeLayoutChanges(db, missingSortIndexes(db));
            all.commit();
        }
        oneUnitMs = ms(t);
        dropLargeIndexes(db);

        QElapsedTimer unit;
        till.start();
        QThread::msleep(200);
        t.restart();
        made = frmAggiornaArchivio::fnRun(db);
        buildMs = ms(t);
        till.stop = true;
        till.wait();
        // The units of work alone, timed again through the progress of the same changes.
        dropLargeIndexes(db);
        fnMakeLayoutChanges(db, missingSortIndexes(db), nullptr, [&](int done, int, const QString&) {
            if (done > 0) longestUnit = std::max(longestUnit, unit.elapsed());
            ++units;
            unit.restart();
        });
    }
    Archive::closeAll();
    if (!made || units != dropped + 1) {
        std::fprintf(stderr, "the indexes were not made (%d of %d)\n", units - 1, dropped);
        return 1;
    }

    std::printf("%d articles, %d indexes\n", articles, dropped);
    benchFigure("all indexes in one unit of work", oneUnitMs, "ms", "what a till waited before");
    benchFigure("start-up build with its window", buildMs, "ms");
    benchFigure("longest unit of work", double(longestUnit), "ms");
    // A save waits for the unit under way, then gets in at its next try: a 200 ms wait or a retry 500 ms
    // later.
    benchFigure("longest wait of a till's save", double(till.longestMs), "ms",
                under(double(longestUnit) + 800));
    benchFigure("saves during the build", till.saves, "saves");
    benchFigure("saves told the archive is locked", till.locked, "answers");
    return benchExitCode();
}
