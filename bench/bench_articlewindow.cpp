// The article window on the shop archive of --articles N articles (100 000 unless given), as the user opens
// it: the time and memory until the first article is current with the navigation tree's groups filled,
// then with its grid shown; the letter filter and a move to its last article in every order the window
// offers; Ultimo on the card with the list hidden; the row dialog's open and its look-ups by code and by
// description with its list shown; the navigation pane scrolled to the end of its largest group a page at a
// time, and Home from there; beside reading every article row in one plain query.
#include "ArticleBackend.h"
#include "BenchArchive.h"
#include "ItemKeys.h"
#include "Language.h"
#include "RowDialogHost.h"
#include "Session.h"
#include "ShellWindows.h"
#include "WindowManager.h"
#include "frmArticoli.h"
#include "frmCaricoScarico.h"
#include "frmTView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>

namespace {
// Puts the archive's file in the system's cache without mapping it into this process.
void warmFileCache(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    while (!f.read(1 << 20).isEmpty()) {
    }
}

// The process's own memory, without the archive's pages that the engine maps, in kB.
long privateKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').value(0).toLong();
    return 0;
}

void settle()
{
    QApplication::processEvents();
}

// A figure that must stay within twice its value on the small archive (bench/run-sizes.sh judges it).
constexpr const char* kAsAtTheSmallSize = "(target: within 2 x the small size, or < 5 ms)";

// The row dialog's host: its rows go nowhere.
struct RowHost : RowDialogHost
{
    void fnAddRiga(const DocRow&) override {}
    void fnEditRiga(const DocRow&) override {}
};

double mean(const QList<double>& times)
{
    return times.isEmpty() ? 0 : std::accumulate(times.cbegin(), times.cend(), 0.0) / double(times.size());
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int articles = benchArticles(argc, argv, 100000);
    if (!prepareBenchArchive(articles)) return 1;
    fnResetLanguage();
    warmFileCache(config().sDatabase);

    registerShellWindows();
    auto* pane = qobject_cast<frmTView*>(fnLoadForm(QString::fromLatin1(kNavigationPane)));
    pane->resize(300, 700);
    pane->show();
    session().bLettura = session().bScrittura = session().bStampa = true;

    // The window as the user opens it: its card page, the grid behind it.
    long start = residentKb();
    QElapsedTimer t;
    t.start();
    auto* window = new frmArticoli;
    window->fnInit();
    window->resize(1000, 700);
    window->show();
    settle();
    const QString first = window->txtDescrizione->text();
    const double openMs = ms(t);
    const long openKb = residentKb() - start;
    int nodes = 0;
    for (int i = 0; i < pane->tvwMain()->topLevelItemCount(); ++i)
        nodes += pane->tvwMain()->topLevelItem(i)->childCount();

    // Its grid shown: the list page.
    t.restart();
    window->selectPage(1);
    settle();
    const double gridMs = ms(t);
    const long gridKb = residentKb() - start;
    const int gridRows = window->grdMainTable->model()->rowCount();

    // The tree alone, emptied and filled again.
    t.restart();
    window->fnShowTreeView(true);
    settle();
    const double treeMs = ms(t);

    std::printf("first article \"%s\", %d nodes in the tree, %d rows in the grid\n", qPrintable(first), nodes,
                gridRows);
    benchFigure("open the article window with its tree", openMs, "ms", under(200));
    benchFigure("open the article window, memory added", openKb / 1024.0, "MB");
    benchFigure("its grid shown", gridMs, "ms", "(target: within 2 x the small size, or < 50 ms)");
    benchFigure("opened with its grid shown, memory added", gridKb / 1024.0, "MB", under(40));
    benchFigure("the tree filled again", treeMs, "ms", under(100));

    // The letter M in every order, with the grid shown, then Ultimo.
    const auto choose = [](QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        settle();
    };
    const int letter = window->cmbSelezione->findText(QStringLiteral("M"));
    int listed = 0;
    bool lastIsLast = true;
    bool lookupsRight = true;
    for (int order = 0; order < window->cmbOrdinamento->count(); ++order) {
        choose(window->cmbSelezione, 0);
        choose(window->cmbOrdinamento, order);
        const QString name =
            order == 0 ? QStringLiteral("no order") : window->cmbOrdinamento->itemText(order);
        t.restart();
        choose(window->cmbSelezione, letter);
        listed = window->grdMainTable->model()->rowCount();
        const double letterMs = ms(t);
        t.restart();
        window->action(RecordButton::Ultimo)->trigger();
        settle();
        const double lastMs = ms(t);
        lastIsLast = lastIsLast && window->grdMainTable->currentIndex().row() == listed - 1;
        benchFigure(qPrintable(QStringLiteral("letter filter M, %1").arg(name)), letterMs, "ms", under(50));
        benchFigure(qPrintable(QStringLiteral("then Ultimo, %1").arg(name)), lastMs, "ms", under(50));
    }
    std::printf("letter M: %d articles; Ultimo %s\n", listed,
                lastIsLast ? "on the grid's last row" : "WRONG");

    // Ultimo on the card page, with every article and the list hidden: nothing shown needs their number.
    choose(window->cmbSelezione, 0);
    choose(window->cmbOrdinamento, 0);
    window->selectPage(0);
    settle();
    window->action(RecordButton::Primo)->trigger();
    settle();
    t.restart();
    window->action(RecordButton::Ultimo)->trigger();
    settle();
    benchFigure("card Ultimo, list hidden", ms(t), "ms", kAsAtTheSmallSize);

    // The row dialog as the counter opens it, then its look-ups with the list shown: an internal code
    // near the end, and the beginning of a description that up to a thousand articles share.
    RowHost host;
    t.restart();
    auto* dialog = new frmCaricoScarico;
    dialog->setTipoDocumento(0);
    dialog->setSourceForm(&host);
    dialog->fnInit();
    dialog->show();
    settle();
    benchFigure("open Carico/Scarico", ms(t), "ms", kAsAtTheSmallSize);
    const qint64 nearEnd = articles - 5;
    QSqlQuery near =
        sqlExec(Archive::archive(),
                QStringLiteral("SELECT sCodInterno FROM tblArticoli WHERE IDArticolo = ?"), {nearEnd});
    const QString code = near.next() ? near.value(0).toString() : QString();
    // The beginning of a description (an initial and a vowel) that the most articles share, up to a thousand:
    // among the plain initials, whose neighbours in the order begin with accented letters, and among the
    // accented ones, typed in small letters.
    const auto sharedBeginning = [&](bool accented, qint64* matches) {
        QString prefix;
        *matches = 0;
        for (const auto& [initial, share] : kBenchInitials) {
            if ((initial >= 0x80) != accented) continue;
            for (const char vowel : {'a', 'e', 'i', 'o', 'u'}) {
                const QString two = QString(QChar(initial)) + QLatin1Char(vowel);
                const qint64 n =
                    sqlScalar(Archive::archive(),
                              QStringLiteral("SELECT COUNT(*) FROM tblArticoli WHERE sDescrizione "
                                             "COLLATE NOCASE >= ? AND sDescrizione COLLATE NOCASE < ?"),
                              {two, two.left(1) + QChar(vowel + 1)})
                        .toLongLong();
                if (n <= 1000 && n > *matches) {
                    *matches = n;
                    prefix = two;
                }
            }
        }
        return accented ? prefix.toLower() : prefix;
    };
    qint64 matches = 0, accentedMatches = 0;
    const QString prefix = sharedBeginning(false, &matches);
    const QString accentedPrefix = sharedBeginning(true, &accentedMatches);
    // The look-up shows the article found on the fields' page; its list, bound meanwhile, is then shown.
    const auto lookUp = [&](const char* figure, const QString& field, const QString& text) {
        QList<double> times;
        bool found = true;
        for (int run = 0; run < 3; ++run) {
            dialog->fnCallFindRecord(QStringLiteral("IDArticolo"), 1, true);
            settle();
            t.restart();
            dialog->fnCallFindRecord(field, text, false);
            settle();
            const bool shownOnFields = dialog->txtCodice->text().toLongLong() != 0;
            dialog->pages->setCurrentWidget(dialog->grdMain);
            settle();
            times << ms(t);
            found = found && shownOnFields && dialog->grdMain->model()->rowCount() > 0;
        }
        lookupsRight = lookupsRight && found;
        benchFigure(figure, *std::min_element(times.cbegin(), times.cend()), "ms", under(20));
    };
    lookUp("row dialog, code near the end with its list", QStringLiteral("sCodInterno"), code);
    lookUp("row dialog, description with its list", QStringLiteral("sDescrizione"), prefix);
    lookUp("row dialog, accented description with its list", QStringLiteral("sDescrizione"), accentedPrefix);
    std::printf("row dialog: code \"%s\"; description \"%s\" (%lld articles), \"%s\" (%lld articles); "
                "look-ups %s\n",
                qPrintable(code), qPrintable(prefix), static_cast<long long>(matches),
                qPrintable(accentedPrefix), static_cast<long long>(accentedMatches),
                lookupsRight ? "found their articles" : "WRONG");
    delete dialog;

    // The pane scrolled to the end of its largest group, a page at a time as the user reaches it, then Home.
    QTreeWidget* tree = pane->tvwMain();
    QTreeWidgetItem* group =
        pane->node(fnBuildItemKey(QStringLiteral("ART"), QStringLiteral("00"), 'M', 0, 1));
    tree->expandItem(group);
    settle();
    QScrollBar* bar = tree->verticalScrollBar();
    QList<double> pages;
    const long paneStart = residentKb(), panePrivateStart = privateKb();
    long paneKb = 0, panePrivateKb = 0;
    while (pane->canFetchMore(group) && pages.size() < 100000) {
        t.restart();
        bar->setValue(bar->maximum());
        settle();
        pages << ms(t);
        paneKb = std::max(paneKb, residentKb() - paneStart);
        panePrivateKb = std::max(panePrivateKb, privateKb() - panePrivateStart);
    }
    const qsizetype late = std::min<qsizetype>(1000, pages.size());
    const double firstPages = mean(pages.mid(0, 10));
    const double latePages = mean(pages.mid(std::max<qsizetype>(0, late - 10), 10));
    t.restart();
    bar->setValue(0);
    settle();
    const double homeMs = ms(t);
    const bool backAtStart = group->childCount() > 0 && !pane->canFetchBefore(group);
    std::printf("group M: %lld pages read, %d nodes kept at its end; Home %s\n",
                static_cast<long long>(pages.size()), group->childCount(),
                backAtStart ? "shows its first page" : "WRONG");
    benchFigure("pane, a page at the group's start", firstPages, "ms");
    benchFigure("pane, the thousandth page (or the last)", latePages, "ms", "(target: as the first)");
    benchFigure("pane, own memory added over the group", panePrivateKb / 1024.0, "MB", "(bounded)");
    benchFigure("pane, memory added with the archive's mapped pages", paneKb / 1024.0, "MB");
    benchFigure("pane, Home from the group's end", homeMs, "ms");

    // Every article row in one plain query, for comparison.
    long readAllKb = 0;
    t.restart();
    readEveryRow(QStringLiteral("SELECT * FROM tblArticoli ORDER BY sDescrizione"), &readAllKb);
    benchFigure("read every article row", ms(t), "ms");
    benchFigure("read every article row, memory added", readAllKb / 1024.0, "MB");

    delete window;
    fnUnloadForm(pane);
    Archive::closeAll();
    return nodes > 0 && listed > 0 && lastIsLast && backAtStart && lookupsRight ? benchExitCode() : 1;
}
