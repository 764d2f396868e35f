// The shop archive of the size benchmarks: the program's own layout with a given number of articles, a
// stock card each and a stock log, made once into the build folder (bench-data/) and used again by every
// later run, so that the large archive is generated only the first time.
#pragma once

#include "Archive.h"
#include "BenchSupport.h"
#include "Config.h"
#include "Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <utility>

// The number of articles asked for with "--articles N" (default fallback).
inline int benchArticles(int argc, char** argv, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--articles") == 0) return QByteArray(argv[i + 1]).toInt();
    return fallback;
}

// Every row of a query read into memory at once, the way a program without paging would hold a list; the
// rows are kept until it returns, so that the memory they take shows. The number of rows.
inline qsizetype readEveryRow(const QString& sql, long* memoryKb = nullptr)
{
    const long start = residentKb();
    QVector<QVariantList> all;
    QSqlQuery q(Archive::archive());
    q.setForwardOnly(true);
    q.exec(sql);
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << q.value(c);
        all.append(row);
    }
    if (memoryKb) *memoryKb = residentKb() - start;
    return all.size();
}

// The key left free near the end of the articles' keys, for the free-key figure.
inline qint64 benchGapKey(int articles)
{
    return articles - 10;
}

// "figure = value unit (note)": one line of a size benchmark, which bench/run-sizes.sh gathers by figure.
inline void benchFigure(const char* figure, double value, const char* unit, const char* note = "")
{
    std::printf("@ %s = %.2f %s%s%s\n", figure, value, unit, *note ? "  " : "", note);
    std::fflush(stdout);
}
// The same, with the target it must meet: a miss is said and counted (benchExitCode()).
inline void benchFigure(const char* figure, double value, const char* unit, const BenchTarget& target)
{
    benchFigure(figure, value, unit, qPrintable(benchTargetNote(value, target, unit)));
}

// The initials of the articles' descriptions in the bench archive, with their shares in thousandths: 1,5 %
// of them an accented or foreign capital, as a shop's foreign articles are.
inline constexpr std::pair<char16_t, int> kBenchInitials[] = {
    {u'M', 186}, {u'C', 95}, {u'P', 75}, {u'S', 80}, {u'A', 65}, {u'B', 55}, {u'T', 52}, {u'F', 50},
    {u'R', 50},  {u'D', 40}, {u'G', 40}, {u'L', 40}, {u'V', 40}, {u'E', 25}, {u'I', 20}, {u'O', 15},
    {u'N', 10},  {u'Z', 10}, {u'U', 8},  {u'K', 6},  {u'H', 5},  {u'Q', 5},  {u'W', 4},  {u'J', 3},
    {u'X', 3},   {u'Y', 3},  {u'É', 4},  {u'È', 3},  {u'Ö', 3},  {u'Ø', 2},  {u'Ü', 3}};

// The 13-digit bar code of the article with that key in the bench archive.
inline QString benchBarCode(qint64 key)
{
    return QStringLiteral("80") + QString::number(key).rightJustified(11, QLatin1Char('0'));
}

// Makes TAVENDO4_HOME a program folder whose archive holds `articles` articles (every key from 1 to
// articles + 1 but benchGapKey), each with its stock card and a bar code of its own (benchBarCode), and
// 200 000 stock-log rows; made by the engine
// itself the first time, kept in the build folder afterwards. False when it could not be made.
inline bool prepareBenchArchive(int articles)
{
    const QString home = QStringLiteral(T4_BENCH_DATA "/home-%1").arg(articles);
    qputenv("TAVENDO4_HOME", home.toUtf8());
    // The marker names the generation of the archive's contents: an archive of an older one is made again.
    const QString done = home + QStringLiteral("/complete-4");
    if (QFile::exists(done)) {
        fnLoadPreferences();
        return true;
    }
    QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/Data"));
    fnLoadPreferences();
    QElapsedTimer t;
    t.start();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "archive: %s\n", qPrintable(error));
        return false;
    }
    QSqlDatabase db = Archive::archive();
    // Descriptions of two random words over letters of both cases, an accented letter and digits, whose
    // initials are skewed as a shop's are (M for 18,6 % of the articles, then C, P, S, A..., and É, È, Ö,
    // Ø, Ü for 1,5 %); the internal
    // codes begin with the description's first three letters ("MAN000123" for "Mandrino..."), so that a
    // letter's articles lie together along the index of codes.
    QString initials;
    for (const auto& [letter, share] : kBenchInitials)
        initials += QString(share, QChar(letter));
    QStringList letters;
    const QString anyLetter =
        QStringLiteral("substr('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzè0123456789', 1 + "
                       "abs(random()) % 63, 1)");
    for (int i = 0; i < 21; ++i)
        letters << (i == 8   ? QStringLiteral("' '")
                    : i == 0 ? QStringLiteral("substr('%1', 1 + abs(random()) % %2, 1)")
                                   .arg(initials)
                                   .arg(initials.size())
                             : anyLetter);
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(articles);
    const QString key = QStringLiteral("(CASE WHEN i < %1 THEN i ELSE i + 1 END)").arg(benchGapKey(articles));
    const QStringList fill{
        numbers + QStringLiteral(
                      "INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione, IDClasse, IDGruppo, "
                      "IDUnitaDiMisura, IDAliquota, IDPromozione) SELECT %1, NULL, %2, "
                      "abs(random()) % 20, abs(random()) % 20, 1, 1 + abs(random()) % 4, 0 FROM n")
                      .arg(key, letters.join(QStringLiteral(" || "))),
        numbers + QStringLiteral(
                      "INSERT INTO tblMagazzino (IDMagArticolo, IDArticolo, sBarCode, iScortaMinima, "
                      "iQtaDisp1, curPrzAcquistoE, dRicListino1, curPrzIVAEsclusa1E, curPrzIVAInclusa1E) "
                      "SELECT i, %1, %2, 5, abs(random()) % 100, "
                      "(abs(random()) % 10000) * 100000, 30, (abs(random()) % 10000) * 130000, "
                      "(abs(random()) % 10000) * 158600 FROM n")
                      .arg(key, QStringLiteral("'80' || substr('00000000000' || %1, -11)").arg(key)),
        QStringLiteral("UPDATE tblArticoli SET sCodInterno = upper(substr(sDescrizione, 1, 3)) || "
                       "printf('%06d', IDArticolo)"),
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "INSERT INTO tblMovMagazzino (IDMovMagazzino, IDArticolo, dtData, iQtaIn, iQtaOut, sDescrizione) "
            "SELECT i, 1 + abs(random()) % %1, '2024-03-' || printf('%02d', 1 + i % 28) || ' 10:00:00', "
            "abs(random()) % 10, 0, 'Carico manuale' FROM n")
            .arg(articles),
    };
    Transaction tx(db);
    for (const QString& sql : fill) {
        DbError err = DbError::None;
        QSqlQuery q = sqlExec(db, sql, {}, &err);
        if (err != DbError::None) {
            std::fprintf(stderr, "archive: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    if (!tx.commit()) return false;
    Archive::closeAll();
    QFile marker(done);
    if (!marker.open(QIODevice::WriteOnly)) return false;
    std::printf("archive of %d articles made in %.0f s (kept in %s)\n", articles, ms(t) / 1000,
                qPrintable(home));
    return true;
}
