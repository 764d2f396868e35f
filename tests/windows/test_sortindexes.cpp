// Every sort order that a window offers is read from an index: for each record window in each order of
// its order list (and its own order), the engine's plan of the list's first page reads an index and
// sorts nothing. Also: an archive without those indexes receives them, once, when it is checked.
// (Here because it opens the windows of every library.)
#include "CatalogueWindows.h"
#include "CodeTableDescriptor.h"
#include "Config.h"
#include "DataSourceBackend.h"
#include "DocumentWindows.h"
#include "Language.h"
#include "OrganizerWindows.h"
#include "OtherUser.h"
#include "PartiesWindows.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "ShellWindows.h"
#include "TestSupport.h"
#include "WarehouseWindows.h"
#include "WindowManager.h"
#include "frmCardListForm.h"

#include <QComboBox>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The plan of a statement, one step a line; its "?" stand for values that do not change the plan.
QStringList planOf(const QString& sql)
{
    QSqlQuery q(Archive::archive());
    if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) return {q.lastError().text()};
    for (int i = 0, n = int(sql.count(QLatin1Char('?'))); i < n; ++i)
        q.addBindValue(0);
    if (!q.exec()) return {q.lastError().text()};
    QStringList steps;
    while (q.next())
        steps << q.value(q.record().count() - 1).toString();
    return steps;
}

QStringList windowNames()
{
    QStringList names{"frmArticoli",     "frmPromozioni",    "frmAnagrafiche",    "frmBanche",
                      "frmCodiciComuni", "frmRubrica",       "frmGestioneUtenti", "frmAgenda",
                      "frmEMailer",      "frmGestioneCassa", "frmStatistiche",    "frmDocFiscali"};
    for (const CodeTableDescriptor& d : codeTables())
        names << d.window;
    return names;
}

} // namespace

class TestSortIndexes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShellWindows();
        registerCatalogueWindows();
        registerPartiesWindows();
        registerWarehouseWindows();
        registerDocumentWindows();
        registerOrganizerWindows();
    }

    void everyOfferedOrderReadsAnIndex()
    {
        TestProgramFolder home;
        QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
        fnResetLanguage();
        ScriptedPrompt prompt;
        session().clearUser();
        session().lIDUtente = 1;
        session().bLettura = session().bScrittura = session().bStampa = session().bDocumenti =
            session().bPreferenze = session().bGestioneUtenti = true;
        int checked = 0;
        for (const QString& name : windowNames()) {
            QVERIFY2(fnOpenForm(name), qPrintable(name));
            auto* form = qobject_cast<frmRecordForm*>(frmCurrentChild());
            QVERIFY2(form, qPrintable(name));
            auto* backend = dynamic_cast<DataSourceBackend*>(&form->backend());
            QVERIFY2(backend, qPrintable(name));
            auto* cards = qobject_cast<frmCardListForm*>(form);
            const int orders = cards ? cards->cmbOrdinamento->count() : 1;
            for (int i = 0; i < orders; ++i) {
                if (cards) {
                    cards->cmbOrdinamento->setCurrentIndex(i);
                    emit cards->cmbOrdinamento->activated(i);
                }
                const DataSource& source = backend->source();
                const QString what = name + QStringLiteral(" by ") + source.orderBy();
                const std::optional<KeysetQuery> plan = source.keysetPlan();
                QVERIFY2(plan, qPrintable(what));
                const QStringList steps = planOf(plan->firstPageSql());
                QVERIFY2(steps.filter(QStringLiteral("TEMP B-TREE")).isEmpty(),
                         qPrintable(what + ": " + steps.join("; ")));
                QVERIFY2(!steps.filter(QStringLiteral("INDEX")).isEmpty(),
                         qPrintable(what + ": " + steps.join("; ")));
                ++checked;
            }
            fnCloseAllForms();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(checked > 50);
        session().clearUser();
    }

    // An archive of an earlier program: its sort indexes are made, the old name-and-key indexes go, and a
    // second check changes nothing.
    void missingIndexesAreAdded()
    {
        TestProgramFolder home;
        QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
        QSqlDatabase db = Archive::archive();
        const auto indexes = [&] {
            QStringList names;
            QSqlQuery q = sqlExec(db, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
            while (q.next())
                names << q.value(0).toString();
            return names;
        };
        const QStringList complete = indexes();
        QVERIFY(complete.contains("Sort_tblArticoli_sDescrizione"));
        for (const SortIndex& index : sortIndexes())
            QVERIFY(sqlExec(db, "DROP INDEX " + sortIndexName(index)).lastError().type() ==
                    QSqlError::NoError);
        QVERIFY(sqlExec(db, "CREATE INDEX tblArticoli_sDescrizione ON tblArticoli (sDescrizione, IDArticolo)")
                    .lastError()
                    .type() == QSqlError::NoError);
        QString error;
        QVERIFY2(fnEnsureSortIndexes(db, &error), qPrintable(error));
        QCOMPARE(indexes(), complete);
        QVERIFY(fnEnsureSortIndexes(db, &error));
        QCOMPARE(indexes(), complete);
    }

    // Another program writing the archive: no index is made, and the reason reads in the program's
    // language, as the upgrade tool shows it after its own words.
    void aBusyArchiveGetsNoIndexes()
    {
        TestProgramFolder home;
        QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
        OtherUser other;
        QVERIFY(other.hold());
        QString error;
        QVERIFY(!fnEnsureSortIndexes(Archive::archive(), &error));
        QCOMPARE(error, QStringLiteral("l'archivio è bloccato da un altro programma"));
        QVERIFY(other.commit());
        QVERIFY2(fnEnsureSortIndexes(Archive::archive(), &error), qPrintable(error));
    }
};

QTEST_MAIN(TestSortIndexes)
#include "test_sortindexes.moc"
