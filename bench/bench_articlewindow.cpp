// The article window on the program's own archive layout with 100 000 articles, their stock cards and
// a stock log: the time until the first article is current with the navigation tree filled, and then
// the choice of a letter, beside reading every article row in one plain query. Prints the times and
// the resident memory each step adds.
#include "Archive.h"
#include "ArticleBackend.h"
#include "BenchSupport.h"
#include "Config.h"
#include "Language.h"
#include "Schema.h"
#include "Session.h"
#include "ShellWindows.h"
#include "WindowManager.h"
#include "frmArticoli.h"
#include "frmTView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {
constexpr int kArticles = 100000;
constexpr int kStockLog = 200000;

QString word(QRandomGenerator& rng, int length)
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzè0123456789");
    QString s;
    for (int i = 0; i < length; ++i)
        s += letters.at(rng.bounded(int(letters.size())));
    return s;
}

// A new archive of the program's layout, then the articles, one stock card each and a stock log.
bool generate()
{
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "archive: %s\n", qPrintable(error));
        return false;
    }
    QSqlDatabase db = Archive::archive();
    QRandomGenerator rng(12);
    Transaction tx(db);
    fill(
        db,
        insertSql("tblArticoli", {"IDArticolo", "sCodInterno", "sDescrizione", "IDAliquota", "IDPromozione"}),
        kArticles, [&](int i) -> QVariantList {
            return {i, QStringLiteral("A%1").arg(i), word(rng, 8) + QLatin1Char(' ') + word(rng, 12), 0, 0};
        });
    fill(db,
         insertSql("tblMagazzino",
                   {"IDMagArticolo", "IDArticolo", "sBarCode", "iScortaMinima", "iQtaDisp1",
                    "curPrzAcquistoE", "dRicListino1", "curPrzIVAEsclusa1E", "curPrzIVAInclusa1E"}),
         kArticles, [&](int i) -> QVariantList {
             return {i,
                     i,
                     QStringLiteral("80%1").arg(i, 11, 10, QLatin1Char('0')),
                     5,
                     rng.bounded(100),
                     qint64(rng.bounded(10000)) * 100000,
                     30.0,
                     qint64(rng.bounded(10000)) * 130000,
                     qint64(rng.bounded(10000)) * 158600};
         });
    fill(db,
         insertSql("tblMovMagazzino",
                   {"IDMovMagazzino", "IDArticolo", "dtData", "iQtaIn", "iQtaOut", "sDescrizione"}),
         kStockLog, [&](int i) -> QVariantList {
             return {i,
                     1 + rng.bounded(kArticles),
                     QStringLiteral("2024-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     rng.bounded(10),
                     0,
                     QStringLiteral("Carico manuale")};
         });
    return tx.commit();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("TAVENDO4_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Data"));
    fnLoadPreferences();
    fnResetLanguage();

    QElapsedTimer t;
    t.start();
    if (!generate()) return 1;
    std::printf("archive: %d articles with stock cards, %d stock-log rows, made in %.0f ms\n", kArticles,
                kStockLog, ms(t));
    // Warm the file cache, so that every side reads from memory.
    sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(sNote) FROM tblArticoli"));

    // Every article row in one plain query.
    long start = residentKb();
    t.restart();
    QVector<QVariantList> all;
    {
        QSqlQuery q(Archive::archive());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM tblArticoli ORDER BY sDescrizione"));
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << q.value(c);
            all.append(row);
        }
    }
    const double readAllMs = ms(t);
    const long readAllKb = residentKb() - start;
    all.clear();
    all.squeeze();

    // The window: opened until its first article is current and the tree holds every article.
    registerShellWindows();
    auto* pane = qobject_cast<frmTView*>(fnLoadForm(QString::fromLatin1(kNavigationPane)));
    session().bLettura = session().bScrittura = session().bStampa = true;
    start = residentKb();
    t.restart();
    auto* window = new frmArticoli;
    window->fnInit();
    const QString first = window->txtDescrizione->text();
    const double openMs = ms(t);
    const long openKb = residentKb() - start;
    int nodes = 0;
    for (int i = 0; i < pane->tvwMain()->topLevelItemCount(); ++i)
        nodes += pane->tvwMain()->topLevelItem(i)->childCount();

    // The tree alone, emptied and filled again.
    t.restart();
    window->fnShowTreeView(true);
    const double treeMs = ms(t);

    // A letter chosen in the filter.
    t.restart();
    const int letter = window->cmbSelezione->findText(QStringLiteral("M"));
    window->cmbSelezione->setCurrentIndex(letter);
    emit window->cmbSelezione->activated(letter);
    const QString firstM = window->txtDescrizione->text();
    const double letterMs = ms(t);
    const int listed = window->data().rowCount();

    std::printf("\nread every article row:  %8.1f ms  %8.1f MB  (%lld rows)\n", readAllMs, readAllKb / 1024.0,
                static_cast<long long>(kArticles));
    std::printf("open the article window: %8.1f ms  %8.1f MB  (first \"%s\", %d nodes in the tree)\n", openMs,
                openKb / 1024.0, qPrintable(first), nodes);
    std::printf("  the tree filled again: %8.1f ms\n", treeMs);
    std::printf("choose the letter M:     %8.1f ms  (%d articles, first \"%s\")\n", letterMs, listed,
                qPrintable(firstM));
    std::printf("ratio open / read every row: %.2fx\n", openMs / readAllMs);
    delete window;
    fnUnloadForm(pane);
    Archive::closeAll();
    return nodes == kArticles ? 0 : 1;
}
