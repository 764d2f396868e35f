// The article window on the shop archive of --articles N articles (100 000 unless given): the time and
// memory until the first article is current with the navigation tree's groups filled, the tree filled
// again, and the choice of a letter, beside reading every article row in one plain query.
#include "ArticleBackend.h"
#include "BenchArchive.h"
#include "Language.h"
#include "Session.h"
#include "ShellWindows.h"
#include "WindowManager.h"
#include "frmArticoli.h"
#include "frmTView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTreeWidget>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int articles = benchArticles(argc, argv, 100000);
    if (!prepareBenchArchive(articles)) return 1;
    fnResetLanguage();
    // Warm the file cache, so that every side reads from memory.
    sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(sNote) FROM tblArticoli"));
    sqlScalar(Archive::archive(), QStringLiteral("SELECT COUNT(*) FROM tblArticoli WHERE sDescrizione > ''"));

    // Every article row in one plain query.
    long start = residentKb();
    QElapsedTimer t;
    t.start();
    {
        QVector<QVariantList> all;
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

    // The window: opened until its first article is current and the tree shows its groups.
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

    // A letter chosen in the filter, with the list's count (its grid shows it).
    t.restart();
    const int letter = window->cmbSelezione->findText(QStringLiteral("M"));
    window->cmbSelezione->setCurrentIndex(letter);
    emit window->cmbSelezione->activated(letter);
    const QString firstM = window->txtDescrizione->text();
    const int listed = window->data().rowCount();
    const double letterMs = ms(t);

    std::printf("first article \"%s\", %d nodes in the tree; letter M: %d articles, first \"%s\"\n",
                qPrintable(first), nodes, listed, qPrintable(firstM));
    benchFigure("read every article row", readAllMs, "ms");
    benchFigure("read every article row, memory added", readAllKb / 1024.0, "MB");
    benchFigure("open the article window with its tree", openMs, "ms", "(target < 200 ms)");
    benchFigure("open the article window, memory added", openKb / 1024.0, "MB", "(target < 40 MB)");
    benchFigure("the tree filled again", treeMs, "ms", "(target < 100 ms)");
    benchFigure("letter filter M", letterMs, "ms", "(target < 50 ms)");
    delete window;
    fnUnloadForm(pane);
    Archive::closeAll();
    return nodes > 0 && listed > 0 ? 0 : 1;
}
