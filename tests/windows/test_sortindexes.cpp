// Every sort order that a window offers is read from an index: for each record window in each order of
// its order list (and its own order), the engine's plan of the list's first page reads an index and
// sorts nothing; a letter filter in the article window's orders and the party register's seeks the index
// on the initial. Also: an archive without those indexes receives them, once, when it is checked, and
// the plain sqlite3 shell still writes it. (Here because it opens the windows of every library.)
#include "CardListQueries.h"
#include "CatalogueWindows.h"
#include "CodeTableDescriptor.h"
#include "Config.h"
#include "DataSourceBackend.h"
#include "DocumentWindows.h"
#include "InitialIndexes.h"
#include "Language.h"
#include "NameInitial.h"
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
#include <QProcess>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QtTest>
#include <sqlite3.h>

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

// The statements the engine prepared on db while run ran, as written (with their "?").
QStringList statementsDuring(const QSqlDatabase& db, const std::function<void()>& run)
{
    sqlite3* engine = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    QStringList statements;
    sqlite3_trace_v2(
        engine, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            static_cast<QStringList*>(context)->append(
                QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
            return 0;
        },
        &statements);
    run();
    sqlite3_trace_v2(engine, 0, nullptr, nullptr);
    statements.removeDuplicates();
    return statements;
}

void openAsAdministrator()
{
    QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
    fnResetLanguage();
    session().clearUser();
    session().lIDUtente = 1;
    session().bLettura = session().bScrittura = session().bStampa = session().bDocumenti =
        session().bPreferenze = session().bGestioneUtenti = true;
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
        openAsAdministrator();
        ScriptedPrompt prompt;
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

    // The letter filter read by keyset in each order of the article window and in the party register's
    // own order and by name: its first page, the pages after and before a row, Ultimo and the count each
    // seek the index on the initial, in the order's sequence; nothing is scanned or sorted.
    void letterFilterSeeksTheInitialIndex_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QStringList>("indexes"); // by the order's place in the list, the first for none
        QTest::newRow("articles")
            << "frmArticoli"
            << "tblArticoli"
            << "INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) VALUES (?, ?, ?)"
            << QStringList{"Initial_tblArticoli_IDArticolo", "Initial_tblArticoli_IDArticolo",
                           "Initial_tblArticoli_sCodInterno", "Initial_tblArticoli_sDescrizione"};
        QTest::newRow("parties")
            << "frmAnagrafiche"
            << "tblAnagrafiche"
            << "INSERT INTO tblAnagrafiche (IDAnagrafica, sCodInterno, sCognomeRS) VALUES (?, ?, ?)"
            << QStringList{"Initial_tblAnagrafiche_IDAnagrafica", "Initial_tblAnagrafiche_sCognomeRS"};
    }
    void letterFilterSeeksTheInitialIndex()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QFETCH(QStringList, indexes);
        TestProgramFolder home;
        openAsAdministrator();
        ScriptedPrompt prompt;
        QSqlDatabase db = Archive::archive();
        const QStringList names{"Mela", "mora", "Ḿirtillo", "'Mandorla", "Noce", "Øster", "Μέλι", "Mango"};
        for (int k = 0; k < 800; ++k)
            sqlExec(db, insert, {k + 1, QStringLiteral("C%1").arg(799 - k), names.at(k % names.size())});
        DataSource::setKeysetThreshold(10);
        QVERIFY(fnOpenForm(window));
        auto* form = qobject_cast<frmCardListForm*>(frmCurrentChild());
        QVERIFY(form);
        auto* backend = dynamic_cast<DataSourceBackend*>(&form->backend());
        QVERIFY(backend);
        for (int order = 0; order < indexes.size(); ++order) {
            form->cmbSelezione->setCurrentIndex(0);
            form->cmbOrdinamento->setCurrentIndex(order);
            emit form->cmbOrdinamento->activated(order);
            const QStringList statements = statementsDuring(db, [&] {
                const int m = form->cmbSelezione->findText(QStringLiteral("M"));
                form->cmbSelezione->setCurrentIndex(m);
                emit form->cmbSelezione->activated(m);
                QCoreApplication::processEvents();
                for (RecordButton b :
                     {RecordButton::Successivo, RecordButton::Ultimo, RecordButton::Precedente})
                    form->controller().press(b);
                QCoreApplication::processEvents();
                QCOMPARE(backend->source().count(), 500); // all but Noce, Øster and Μέλι
            });
            QVERIFY(backend->source().isKeyset());
            int seeks = 0, letterCounts = 0;
            for (const QString& sql : statements) {
                // The reader's statements on the letter's rows (not its look at the table's columns).
                // (The planning of a count looks at its plans: not a read.)
                if (sql.startsWith(QStringLiteral("EXPLAIN")) ||
                    !QRegularExpression(
                         QStringLiteral("FROM %1( INDEXED BY \\w+)? WHERE \\(CASE WHEN").arg(table))
                         .match(sql)
                         .hasMatch())
                    continue;
                const QStringList steps = planOf(sql);
                const QString what = QStringLiteral("%1 in order %2: %3 (%4)")
                                         .arg(window)
                                         .arg(order)
                                         .arg(steps.join(QStringLiteral("; ")), sql.left(60));
                for (const QString& step : steps)
                    QVERIFY2(step.startsWith(QStringLiteral("SEARCH")), qPrintable(what));
                // A page reads the order's own; the letter's count the narrowest, the initial's and the
                // key's; a count of the rows before one any of the table's that serves it.
                const bool letterCount =
                    sql.contains(QStringLiteral("COUNT(*)")) &&
                    QRegularExpression(QStringLiteral("= (\\?|:\\w+)\\)$")).match(sql).hasMatch();
                letterCounts += letterCount ? 1 : 0;
                const QString index = sql.contains(QStringLiteral("ORDER BY")) ? indexes.at(order)
                                      : letterCount ? indexes.at(0) + QLatin1Char(' ')
                                                    : QStringLiteral("Initial_") + table + QLatin1Char('_');
                if (sql.contains(QStringLiteral("ORDER BY")) || sql.contains(QStringLiteral("COUNT(*)"))) {
                    QVERIFY2(steps.join(QLatin1Char(' ')).contains(QStringLiteral("INDEX ") + index),
                             qPrintable(what));
                    ++seeks;
                }
            }
            QVERIFY2(seeks >= 3, qPrintable(statements.join(QLatin1Char('\n'))));
            QVERIFY2(letterCounts > 0, qPrintable(statements.join(QLatin1Char('\n'))));
        }
        fnCloseAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataSource::setKeysetThreshold(5000);
        session().clearUser();
    }

    // The plain sqlite3 shell writes an archive that holds the indexes on the initial, and the program
    // finds what it wrote under its letter on those indexes.
    void theShellWritesAnArchiveWithInitialIndexes()
    {
        TestProgramFolder home;
        QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
        Archive::closeAll();
        QProcess shell;
        shell.start(
            QStandardPaths::findExecutable(QStringLiteral("sqlite3")),
            {QStringLiteral("-bail"), config().sDatabase,
             QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (7, 'Øster'); "
                            "UPDATE tblArticoli SET sDescrizione = '''Ndrina' WHERE IDArticolo = 7; "
                            "INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (3, 'Ħabel');")});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.readAllStandardError(), QByteArray());
        QCOMPARE(shell.exitCode(), 0);
        const auto found = [](const QString& table, const QString& index, const QString& field,
                              const QString& letter) {
            const SqlCondition c = fnInitialCondition(field, letter);
            return sqlScalar(Archive::archive(),
                             QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2 WHERE %3")
                                 .arg(table, index, c.sql),
                             c.values)
                .toInt();
        };
        QCOMPARE(found("tblArticoli", "Initial_tblArticoli_IDArticolo", "sDescrizione", "N"), 1);
        QCOMPARE(found("tblArticoli", "Initial_tblArticoli_sDescrizione", "sDescrizione", "O"), 0);
        QCOMPARE(found("tblAnagrafiche", "Initial_tblAnagrafiche_sCognomeRS", "sCognomeRS", "H-K"), 1);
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
        for (const InitialIndex& index : initialIndexes())
            QVERIFY(sqlExec(db, "DROP INDEX " + initialIndexName(index)).lastError().type() ==
                    QSqlError::NoError);
        // One made by an earlier program on another expression of the initial: made again.
        QVERIFY(sqlExec(db, "CREATE INDEX Initial_tblArticoli_sCodInterno ON tblArticoli "
                            "(upper(substr(sDescrizione, 1, 1)), sCodInterno COLLATE NOCASE, IDArticolo)")
                    .lastError()
                    .type() == QSqlError::NoError);
        QVERIFY(sqlExec(db, "CREATE INDEX tblArticoli_sDescrizione ON tblArticoli (sDescrizione, IDArticolo)")
                    .lastError()
                    .type() == QSqlError::NoError);
        QString error;
        QVERIFY2(fnEnsureSortIndexes(db, &error), qPrintable(error));
        QCOMPARE(indexes(), complete);
        QVERIFY(complete.contains("Initial_tblArticoli_sCodInterno"));
        QVERIFY(sqlScalar(db, "SELECT sql FROM sqlite_master WHERE name = 'Initial_tblArticoli_sCodInterno'")
                    .toString()
                    .contains(sqlNameInitial("sDescrizione")));
        QVERIFY(fnEnsureSortIndexes(db, &error));
        QCOMPARE(indexes(), complete);
    }

    // Another program writing the archive: no index is made, and the reason reads in the program's
    // language, as the upgrade tool shows it after its own words. An archive that lacks nothing is not
    // written, so another program's write does not stand in the way.
    void aBusyArchiveGetsNoIndexes()
    {
        TestProgramFolder home;
        QVERIFY(fnCreateArchive(config().sDatabase, "ADMIN", "SEGRETO"));
        OtherUser other;
        QVERIFY(other.hold());
        QString error;
        QVERIFY2(fnEnsureSortIndexes(Archive::archive(), &error), qPrintable(error));
        QVERIFY(other.commit());
        QVERIFY(sqlExec(Archive::archive(), "DROP INDEX Sort_tblArticoli_sDescrizione").lastError().type() ==
                QSqlError::NoError);
        QCOMPARE(missingSortIndexes(Archive::archive()).size(), size_t(1));
        QVERIFY(other.hold());
        QVERIFY(!fnEnsureSortIndexes(Archive::archive(), &error));
        QCOMPARE(error, QStringLiteral("l'archivio è bloccato da un altro programma"));
        QVERIFY(other.commit());
        QVERIFY2(fnEnsureSortIndexes(Archive::archive(), &error), qPrintable(error));
        QVERIFY(missingSortIndexes(Archive::archive()).empty());
    }
};

QTEST_MAIN(TestSortIndexes)
#include "test_sortindexes.moc"
