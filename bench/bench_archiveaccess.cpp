// Archive access on a large archive: opening a bound data source over 100 000 articles against reading
// the whole query, the memory the binding adds, and the free key against a seek per key.
#include "Archive.h"
#include "BenchSupport.h"
#include "DataSource.h"
#include "mdlDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int kArticles = 100000;
constexpr int kStockLog = 200000;
constexpr int kParties = 20000;
constexpr qint64 kGapKey = kArticles - 10; // the free key, near the end

void exec(QSqlDatabase& db, const QString& sql)
{
    DbError err = DbError::None;
    sqlExec(db, sql, {}, &err);
    if (err != DbError::None) std::fprintf(stderr, "failed: %s\n", qPrintable(sql));
}

QString word(QRandomGenerator& rng, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar('A' + rng.bounded(26));
    return s;
}

void generate(const QString& path)
{
    QSqlDatabase db = Archive::create(path);
    QRandomGenerator rng(4);
    const QStringList ddl = {
        "CREATE TABLE tblArticoli (IDArticolo INTEGER, sCodInterno TEXT, sDescrizione TEXT, IDClasse "
        "INTEGER, "
        "IDGruppo INTEGER, IDUnitaDiMisura INTEGER, IDAliquota INTEGER, IDPromozione INTEGER, sNote TEXT)",
        "CREATE UNIQUE INDEX PrimaryKey_tblArticoli ON tblArticoli (IDArticolo)",
        "CREATE INDEX tblArticoli_sDescrizione ON tblArticoli (sDescrizione)",
        "CREATE TABLE tblMagazzino (IDMagArticolo INTEGER, IDArticolo INTEGER, sBarCode TEXT, iScortaMinima "
        "REAL, "
        "iQtaDisp1 REAL, iQtaImp1 REAL, iQtaOrd1 REAL, curPrzAcquistoE INTEGER, dRicListino1 REAL, "
        "curPrzIVAEsclusa1E INTEGER, curPrzIVAInclusa1E INTEGER)",
        "CREATE UNIQUE INDEX PrimaryKey_tblMagazzino ON tblMagazzino (IDMagArticolo)",
        "CREATE INDEX tblMagazzino_IDArticolo ON tblMagazzino (IDArticolo)",
        "CREATE TABLE tblMovMagazzino (IDMovMagazzino INTEGER, IDArticolo INTEGER, dtData TEXT, iQtaIn REAL, "
        "iQtaOut REAL, sDescrizione TEXT)",
        "CREATE UNIQUE INDEX PrimaryKey_tblMovMagazzino ON tblMovMagazzino (IDMovMagazzino)",
        "CREATE TABLE tblAnagrafiche (IDAnagrafica INTEGER, sCognomeRS TEXT, sNome TEXT, sIndirizzo TEXT, "
        "sCitta TEXT, sCap TEXT, sProvincia TEXT, sTelefono TEXT, sEMail TEXT, sPartitaIVA TEXT)",
        "CREATE UNIQUE INDEX PrimaryKey_tblAnagrafiche ON tblAnagrafiche (IDAnagrafica)",
    };
    for (const QString& s : ddl)
        exec(db, s);
    Transaction tx(db);
    fill(db, insertSql("tblArticoli", 9), kArticles, [&](int i) -> QVariantList {
        const int key = i < kGapKey ? i : i + 1; // every key but kGapKey up to kArticles + 1
        return {key,
                QStringLiteral("A%1").arg(key),
                word(rng, 8) + QLatin1Char(' ') + word(rng, 12),
                rng.bounded(20),
                rng.bounded(20),
                1,
                1 + rng.bounded(4),
                0,
                QString()};
    });
    fill(db, insertSql("tblMagazzino", 11), kArticles, [&](int i) -> QVariantList {
        const int key = i < kGapKey ? i : i + 1;
        return {i,
                key,
                QStringLiteral("80%1").arg(key, 11, 10, QLatin1Char('0')),
                5,
                rng.bounded(100),
                0,
                0,
                qint64(rng.bounded(10000)) * 100000,
                30.0,
                qint64(rng.bounded(10000)) * 130000,
                qint64(rng.bounded(10000)) * 158600};
    });
    fill(db, insertSql("tblMovMagazzino", 6), kStockLog, [&](int i) -> QVariantList {
        return {i,
                1 + rng.bounded(kArticles),
                QStringLiteral("2004-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                rng.bounded(10),
                0,
                QStringLiteral("Carico manuale")};
    });
    fill(db, insertSql("tblAnagrafiche", 10), kParties, [&](int i) -> QVariantList {
        return {i,       word(rng, 10), word(rng, 7), word(rng, 20),   word(rng, 10),
                "20100", "MI",          "02 1234567", "x@example.org", "01234567890"};
    });
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbTavendo4.db"));
    QElapsedTimer t;
    t.start();
    generate(path);
    std::printf("archive: %d articles with stock cards, %d stock-log rows, %d parties, made in %.0f ms\n",
                kArticles, kStockLog, kParties, ms(t));
    const QString sql = QStringLiteral("SELECT * FROM tblArticoli");
    const QString order = QStringLiteral("sDescrizione");

    // Warm the file cache so that both sides read from memory; each side's best of three runs counts.
    sqlScalar(Archive::database(path),
              QStringLiteral("SELECT COUNT(sNote) FROM (%1 ORDER BY %2)").arg(sql, order));
    constexpr int kRuns = 3;

    const long before = residentKb();
    DataSource ds;
    ds.setDatabasePath(path);
    ds.setTable(QStringLiteral("tblArticoli"), QStringLiteral("IDArticolo"));
    QString first;
    double bindMs = 1e9;
    long boundKb = 0;
    for (int run = 0; run < kRuns; ++run) {
        t.restart();
        ds.bind(sql, order);
        first = ds.value(QStringLiteral("sDescrizione")).toString();
        bindMs = qMin(bindMs, ms(t));
        if (run == 0) boundKb = residentKb() - before;
    }

    double readAllMs = 1e9;
    long readAllKb = 0;
    qsizetype rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        const long start = residentKb();
        t.restart();
        QVector<QVariantList> all;
        QSqlQuery q(Archive::database(path));
        q.setForwardOnly(true);
        q.exec(sql + QStringLiteral(" ORDER BY ") + order);
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << q.value(c);
            all.append(row);
        }
        readAllMs = qMin(readAllMs, ms(t));
        if (run == 0) readAllKb = residentKb() - start;
        rows = all.size();
    }

    std::printf("\nfirst row current (%d rows, first \"%s\")\n", ds.count(), qPrintable(first));
    std::printf("  bound data source:  %8.1f ms  (target < 150 ms)\n", bindMs);
    std::printf("  read every row:     %8.1f ms  (%lld rows)\n", readAllMs, static_cast<long long>(rows));
    std::printf("  ratio read-all / bound: %.1fx\n", readAllMs / bindMs);
    std::printf("\nmemory\n");
    std::printf("  added by the binding:  %8.1f MB  (target < 20 MB)\n", boundKb / 1024.0);
    std::printf("  added by reading all:  %8.1f MB\n", readAllKb / 1024.0);
    if (boundKb > 0) std::printf("  ratio read-all / bound: %.1fx\n", double(readAllKb) / boundKb);

    qint64 free = 0, seek = 0;
    double freeMs = 0, seekMs = 0;
    {
        QSqlDatabase db = Archive::database(path);
        t.restart();
        free = freeKey(db, QStringLiteral("tblArticoli"), QStringLiteral("IDArticolo"));
        freeMs = ms(t);
        t.restart();
        {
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
        }
        seekMs = ms(t);
    }
    std::printf("\nfree key on %d keys, gap at %lld\n", kArticles, static_cast<long long>(kGapKey));
    std::printf("  one statement:  %8.2f ms  -> %lld  (target < 10 ms)\n", freeMs,
                static_cast<long long>(free));
    std::printf("  seek 1, 2, 3…:  %8.2f ms  -> %lld\n", seekMs, static_cast<long long>(seek));
    std::printf("  ratio seek / statement: %.1fx\n", seekMs / freeMs);
    Archive::closeAll();
    return free == kGapKey && seek == kGapKey ? 0 : 1;
}
