// The recipient picker on an archive of 100 000 parties with an e-mail address: the opening, which
// fills the list with the parties under "A" (about 7 100), and the fill at each change of initial,
// the largest initial and a small one, with the window shown as the user sees it.
#include "Archive.h"
#include "BenchSupport.h"
#include "Config.h"
#include "ItemKeys.h"
#include "Schema.h"
#include "SoggettiHost.h"
#include "frmSELSoggetti.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kParties = 100000;

// A caller with a few recipients already chosen.
class Caller : public SoggettiHost
{
public:
    QList<qint64> soggetti() const override { return {7, 140, 99999}; }
    int setSoggetti(const QList<qint64>&) override { return 0; }
};

// Surnames by initial in the proportions of an Italian register: every fourteenth begins with "A".
QString surname(int i)
{
    static const QString initials = QStringLiteral("ABBCCDFGLMMPRS");
    static const QStringList tails = {QStringLiteral("lberti"), QStringLiteral("ntonelli"),
                                      QStringLiteral("marelli"), QStringLiteral("rrigoni"),
                                      QStringLiteral("usonio")};
    return initials.at(i % initials.size()) + tails.at((i / 14) % tails.size()) + QString::number(i);
}

// The keys of n items of a list, each made as the item is added: by one look over the whole list per
// item (fnMakeItemKey), or by one ItemKeyMaker for the fill. In ms.
double keysMs(int n, bool maker)
{
    QTreeWidget lvw;
    ItemKeyMaker keys(&lvw);
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= n; ++i) {
        auto* item = new QTreeWidgetItem(&lvw);
        item->setData(0, kItemKeyRole,
                      maker ? keys.make(QStringLiteral("01"), QStringLiteral("SOG"), i, 0)
                            : fnMakeItemKey(&lvw, QStringLiteral("01"), QStringLiteral("SOG"), i, 0));
    }
    return ms(t);
}

// The fill after choosing initial in the list, as a click does; the best of three, in ms.
double fillMs(frmSELSoggetti& w, const QString& initial)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const int away = w.cmbSelezione->findText(initial == QLatin1String("Z") ? "Y" : "Z");
        w.cmbSelezione->setCurrentIndex(away);
        emit w.cmbSelezione->activated(away);
        const int at = w.cmbSelezione->findText(initial);
        w.cmbSelezione->setCurrentIndex(at);
        QElapsedTimer t;
        t.start();
        emit w.cmbSelezione->activated(at);
        best = std::min(best, ms(t));
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    useProgramFolder(home);
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "archive: %s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = Archive::archive();
    db.transaction();
    fill(db,
         fnInsertSql(QStringLiteral("tblAnagrafiche"),
                     {"IDAnagrafica", "sCognomeRS", "sNome", "sEMail", "IDCategoria"}),
         kParties, [](int i) {
             return QVariantList{i, surname(i), QStringLiteral("Nome%1").arg(i % 997),
                                 QStringLiteral("p%1@esempio.it").arg(i), 1 + i % 3};
         });
    db.commit();

    Caller caller;
    frmSELSoggetti w;
    w.setSourceForm(&caller);
    w.show();
    QElapsedTimer t;
    t.start();
    w.fnInit();
    const double openMs = ms(t);
    const int underA = w.lvwSoggetti->topLevelItemCount();
    const double fillA = fillMs(w, QStringLiteral("A"));
    const double fillM = fillMs(w, QStringLiteral("M"));
    const int underM = w.lvwSoggetti->topLevelItemCount();
    const double fillS = fillMs(w, QStringLiteral("S"));
    const int underS = w.lvwSoggetti->topLevelItemCount();

    const double lookKeys = keysMs(underA, false);
    const double makerKeys = keysMs(underA, true);

    std::printf("recipient picker, %d parties with an e-mail address\n", kParties);
    std::printf("  opening (fills \"A\"):     %8.1f ms\n", openMs);
    std::printf("  fill \"A\", %5d parties: %8.1f ms  %s\n", underA, fillA,
                qPrintable(benchTargetNote(fillA, under(1000), "ms")));
    std::printf("  fill \"M\", %5d parties: %8.1f ms\n", underM, fillM);
    std::printf("  fill \"S\", %5d parties: %8.1f ms\n", underS, fillS);
    std::printf("  keys of %d items, one look over the list each: %8.1f ms\n", underA, lookKeys);
    std::printf("  keys of %d items, made by the fill:            %8.1f ms\n", underA, makerKeys);
    return benchExitCode();
}
