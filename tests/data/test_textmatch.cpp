// The one text comparison of the data layer, on a real archive connection: equality and prefix ignore
// case for every letter, the typed % and _ are plain characters, and the look-ups of the access layer
// compare their text fields through it; text orders ignore case too. The indexable forms of the look-ups
// find the same rows, on the index of the field.
#include "Archive.h"
#include "Config.h"
#include "DataSource.h"
#include "RecordAccess.h"
#include "Schema.h"
#include "SqlLike.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

namespace {

// The last three hold letters that fold to ASCII ones: a long s, the Kelvin sign, the ligature ff.
const QStringList kStored = {"ROSSI",
                             "Rossini",
                             "Èrba",
                             "erba",
                             "Straße",
                             "100% SCONTO",
                             "1000 PEZZI",
                             "A_B",
                             "AXB",
                             "Ωμέγα",
                             "d'Este",
                             QStringLiteral("\u017Ftrada"),
                             QStringLiteral("\u212Aappa"),
                             QStringLiteral("\uFB00ato")};

// The stored descriptions that match typed, in key order.
QStringList matches(const QString& typed, bool prefix)
{
    // The reference result: the plain filter, with no help from an index. A prefix goes through
    // sqlLikePrefix() before it is bound, an equality is bound as typed.
    const QString column = QStringLiteral("sDescrizione");
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(Archive::archive(),
                          QStringLiteral("SELECT sDescrizione FROM tblArticoli WHERE %1 ORDER BY IDArticolo")
                              .arg(prefix ? sqlLikeCondition(column) : sqlTextEquals(column)),
                          {prefix ? sqlLikePrefix(typed) : typed}, &err);
    // A failed query must not look like one without rows: "error" differs from every expected
    // list, the empty ones included.
    if (err != DbError::None) return {QStringLiteral("error")};
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The same through the indexable forms: one condition, and the seeks one at a time in the case-blind
// order (each must find its rows on the index of descriptions).
QStringList indexedMatches(const QString& typed, bool prefix, QStringList* bySeeks, QStringList* plans)
{
    // Runs the look-up in two ways. The return value holds the rows of the single condition in key
    // order, to be compared with matches(); bySeeks receives the rows of the separate seeks in the
    // order they arrive, and plans the engine's steps for each seek. Both lists are appended to,
    // so the caller passes them empty.
    const QString table = QStringLiteral("tblArticoli"), column = QStringLiteral("sDescrizione");
    // The call that builds the condition also fills values, so the list must be bound with that
    // same condition.
    QVariantList values;
    const QString condition = prefix ? sqlPrefixCondition(table, column, typed, &values)
                                     : sqlEqualsCondition(table, column, typed, &values);
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(
        Archive::archive(),
        QStringLiteral("SELECT sDescrizione FROM tblArticoli WHERE %1 ORDER BY IDArticolo").arg(condition),
        values, &err);
    if (err != DbError::None) return {QStringLiteral("error")};
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    const QList<TextSeek> seeks =
        prefix ? sqlPrefixSeeks(table, column, typed) : sqlEqualsSeeks(table, column, typed);
    // The rows are neither merged nor sorted here. bySeeks comes out in order and without repeats
    // only if the seeks themselves follow the case-blind order and do not overlap.
    for (const TextSeek& seek : seeks) {
        // The seek only narrows the range to read; the plain comparison joined to it still decides
        // which rows match. A seek without a condition leaves the plain comparison alone.
        const QString sql =
            QStringLiteral("SELECT sDescrizione FROM tblArticoli WHERE %1%2 ORDER BY %3")
                .arg(seek.condition.isEmpty() ? QString() : seek.condition + QStringLiteral(" AND "),
                     prefix ? sqlLikeCondition(column) : sqlTextEquals(column),
                     sqlOrderBy(table, QStringLiteral("sDescrizione, IDArticolo")));
        // The order follows the placeholders: those of the seek's condition stand before the one
        // of the plain comparison.
        const QVariantList seekValues = seek.values + QVariantList{prefix ? sqlLikePrefix(typed) : typed};
        QSqlQuery s = sqlExec(Archive::archive(), sql, seekValues);
        while (s.next())
            *bySeeks << s.value(0).toString();
        // An empty condition means the seek has no range and reads the whole field. The marker
        // takes the place of a plan and makes lookUps() fail.
        if (seek.condition.isEmpty()) {
            *plans << QStringLiteral("the whole field");
            continue;
        }
        QSqlQuery plan = sqlExec(Archive::archive(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql, seekValues);
        // The last column of SQLite's EXPLAIN QUERY PLAN holds the readable description of the
        // step.
        while (plan.next())
            *plans << plan.value(plan.record().count() - 1).toString();
    }
    return out;
}

} // namespace

class TestTextMatch : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every data row, not just once for each test, and cleanup() after it.
    // Each row therefore starts from a new archive with the same contents, and a test may delete
    // or add records without touching the next.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        QSqlDatabase db = Archive::create(config().sDatabase);
        for (const QString& sql : tableDDL(*archiveTable(QStringLiteral("tblArticoli"))))
            sqlExec(db, sql);
        // Keys run from 1 to 14 in the order of kStored, so a query ordered by IDArticolo returns
        // its matches in the order of that list, and the expected lists of lookUps_data() are
        // written that way.
        int id = 0;
        for (const QString& s : kStored)
            sqlExec(db, QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (?, ?)"),
                    {++id, s});
        // A record without a description: no typed text may find it, while a look-up for null
        // must, and it takes the first place in ascending text order.
        sqlExec(db, QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES (99, NULL)"));
    }
    void cleanup()
    {
        // The connections are closed before the folder object is destroyed, so none outlives it.
        Archive::closeAll();
        m_folder.reset();
    }

    void lookUps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ASCII, small for capitals") << "rossi" << false << QStringList{"ROSSI"};
        QTest::newRow("ASCII, mixed case") << "rOsSiNi" << false << QStringList{"Rossini"};
        QTest::newRow("equality is not a prefix") << "ross" << false << QStringList{};
        QTest::newRow("ASCII prefix") << "ROSS" << true << QStringList{"ROSSI", "Rossini"};
        QTest::newRow("accented capital, typed small") << "èrba" << false << QStringList{"Èrba"};
        QTest::newRow("accented small, typed capital") << "ÈRBA" << false << QStringList{"Èrba"};
        QTest::newRow("accent is not case") << "ERBA" << false << QStringList{"erba"};
        // The typed E and combining grave are two characters, the stored È is one: folding the
        // case alone would not make them equal.
        QTest::newRow("decomposed accent") << QStringLiteral("E\u0300rba") << false << QStringList{"Èrba"};
        QTest::newRow("sharp s as double s") << "STRASSE" << false << QStringList{"Straße"};
        QTest::newRow("capital sharp s") << QStringLiteral("STRA\u1E9EE") << false << QStringList{"Straße"};
        // The typed text ends halfway through the stored ß. Prefixes are compared on the folded
        // texts, where "strasse" does begin with "stras".
        QTest::newRow("sharp s prefix") << "stras" << true << QStringList{"Straße"};
        QTest::newRow("Greek") << "ΩΜΈΓΑ" << false << QStringList{"Ωμέγα"};
        // As an unescaped LIKE pattern this would find "1000 PEZZI" as well; in the same way "a_"
        // below would also find "AXB".
        QTest::newRow("typed % is literal") << "100%" << true << QStringList{"100% SCONTO"};
        QTest::newRow("typed % alone") << "%" << true << QStringList{};
        QTest::newRow("typed _ is literal") << "a_" << true << QStringList{"A_B"};
        QTest::newRow("typed _ in equality") << "a_b" << false << QStringList{"A_B"};
        QTest::newRow("quote") << "D'ESTE" << false << QStringList{"d'Este"};
        QTest::newRow("long s folds to s") << "STRADA" << false << QStringList{QStringLiteral("\u017Ftrada")};
        // Both texts fold to "str...", yet the text order keeps the long s at its own code, far
        // from s. The seeks must therefore cover two separate places of the index.
        QTest::newRow("long s, prefix")
            << "str" << true << QStringList{"Straße", QStringLiteral("\u017Ftrada")};
        QTest::newRow("Kelvin sign folds to k") << "kap" << true << QStringList{QStringLiteral("\u212Aappa")};
        QTest::newRow("ligature folds to ff") << "FFATO" << false << QStringList{QStringLiteral("\uFB00ato")};
        QTest::newRow("ASCII, then an accent") << "erb" << true << QStringList{"erba"};
        QTest::newRow("an accent first") << "èr" << true << QStringList{"Èrba"};
        QTest::newRow("an accent after ASCII") << "strAß" << true << QStringList{"Straße"};
        // The first typed character is a plain E, but the mark after it changes the letter: a seek
        // on E alone would miss the stored È.
        QTest::newRow("a mark after ASCII") << QStringLiteral("E\u0300r") << true << QStringList{"Èrba"};
    }
    void lookUps()
    {
        QFETCH(QString, typed);
        QFETCH(bool, prefix);
        QFETCH(QStringList, expected);
        QCOMPARE(matches(typed, prefix), expected);
        QStringList bySeeks, plans;
        QCOMPARE(indexedMatches(typed, prefix, &bySeeks, &plans), expected);
        // expected is in key order, while the seeks deliver in the case-blind order of the field,
        // so it is sorted again with the program's own comparison before the two are matched.
        QStringList sorted = expected;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return sqlCaseBlindCompare(a, b) < 0; });
        QCOMPARE(bySeeks, sorted);
        // Every seek is a search of the index, whatever letter the text begins with.
        QVERIFY(!plans.contains(QStringLiteral("the whole field")));
        // Requiring SEARCH at the start of each step also rules out a separate sorting step: the
        // ORDER BY of a seek has to be met by the index itself.
        for (const QString& step : std::as_const(plans)) {
            QVERIFY2(step.startsWith(QLatin1String("SEARCH")), qPrintable(step));
            QVERIFY2(step.contains(QLatin1String("Sort_tblArticoli_sDescrizione")), qPrintable(step));
        }
        // The access layer's calls below compare the whole field, so the prefix rows stop here.
        if (prefix) return;
        // The access layer's look-ups on a text field compare the same way.
        DbError err = DbError::Other;
        // err starts as Other, so the check after this call passes only if the call itself reports
        // success.
        QCOMPARE(
            fnRecordExists(QStringLiteral("tblArticoli"), {{QStringLiteral("sDescrizione"), typed}}, &err),
            !expected.isEmpty());
        QCOMPARE(err, DbError::None);
        const QVariant found = fnLookupValue(QStringLiteral("tblArticoli"), QStringLiteral("sDescrizione"),
                                             {{QStringLiteral("sDescrizione"), typed}});
        // The look-up returns the stored spelling, not the typed one: "rossi" gives "ROSSI". Where
        // nothing is expected, value(0) is an empty string, and so must be the text of the value
        // found.
        QCOMPARE(found.toString(), expected.value(0));
    }

    // A look-up reads only the texts whose first letter folds as the typed one's: every statement of its
    // condition and each of its seeks is a search of the field's index in closed ranges, never an open
    // range or a walk of the table, for a first letter in A to Z and for an accented, foreign, quoted or
    // decomposed one; and it finds the rows of the plain filter, in codes as in descriptions.
    void firstLettersSeekOnlyTheirOwn_data()
    {
        QTest::addColumn<QString>("typed");
        // The numbers are keys, which are positions in the stored list of the test, counted from
        // 1. 23, "Zeta", is expected by no row, and 24 repeats 1 in capitals at the far end of the
        // list.
        QTest::addColumn<QList<int>>("expected");
        using L = QList<int>;
        QTest::newRow("accented capital") << "Écrou" << L{1, 2, 3, 24};
        QTest::newRow("accented small") << "écr" << L{1, 2, 3, 24};
        QTest::newRow("decomposed, typed") << QStringLiteral("E\u0301c") << L{1, 2, 3, 24};
        QTest::newRow("the plain letter is another") << "ecr" << L{4};
        QTest::newRow("grave accent") << QStringLiteral("È") << L{5};
        // Unlike É, which decomposes into E and an accent, Ø has no decomposition in Unicode: it
        // folds to ø and must stay apart from "Oster", key 8.
        QTest::newRow("a letter no decomposition takes apart") << QStringLiteral("øst") << L{6, 7};
        QTest::newRow("and its plain neighbour") << "o" << L{8};
        QTest::newRow("a quote first") << "'nd" << L{9};
        QTest::newRow("not the name's initial") << "nd" << L{10};
        QTest::newRow("diaeresis, composed and not") << QStringLiteral("über") << L{11, 12};
        QTest::newRow("diaeresis typed decomposed") << QStringLiteral("U\u0308") << L{11, 12};
        QTest::newRow("plain u") << "ub" << L{13};
        QTest::newRow("s and what folds to it") << "s" << L{14, 15, 16, 17};
        // Key 17 begins with a capital sharp s and folds to "sstrasse", so it answers to "s" and
        // "ss" but not to "st".
        QTest::newRow("st") << "ST" << L{14, 15, 16};
        QTest::newRow("ss") << "ss" << L{17};
        QTest::newRow("Kelvin sign") << "k" << L{18};
        // One typed F matches half of the stored ligature, which folds to "ff".
        QTest::newRow("ligature") << "F" << L{19};
        QTest::newRow("mixed case") << "MANDR" << L{20, 21};
        QTest::newRow("Greek") << QStringLiteral("ΩΜ") << L{22};
    }
    void firstLettersSeekOnlyTheirOwn()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, expected);
        QSqlDatabase db = Archive::archive();
        // Removes the records of init(), the one without a description included, so that the keys
        // can start again from 1.
        sqlExec(db, QStringLiteral("DELETE FROM tblArticoli"));
        const QStringList stored = {"Écrou",
                                    "écrou plat",
                                    QStringLiteral("E\u0301CROU"),
                                    "Ecrou",
                                    "Èlica",
                                    "Øster",
                                    "øSTERREICH",
                                    "Oster",
                                    "'Ndrangheta",
                                    "Ndrina",
                                    "Über",
                                    QStringLiteral("u\u0308ber"),
                                    "UBER",
                                    "Straße",
                                    QStringLiteral("\u017Ftrada"),
                                    "STRADA",
                                    QStringLiteral("\u1E9ETRASSE"),
                                    QStringLiteral("\u212Aappa"),
                                    QStringLiteral("\uFB00ato"),
                                    "mAnDrInO",
                                    "Mandrino",
                                    "Ωμέγα",
                                    "Zeta",
                                    "ÉCROU"};
        // The same text goes into the code and the description, so one expected list serves both
        // columns.
        for (int i = 0; i < stored.size(); ++i)
            sqlExec(db,
                    QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sCodInterno, sDescrizione) "
                                   "VALUES (?, ?, ?)"),
                    {i + 1, stored.at(i), stored.at(i)});
        const QString table = QStringLiteral("tblArticoli");
        for (const QString& column : {QStringLiteral("sDescrizione"), QStringLiteral("sCodInterno")}) {
            const QString index = QStringLiteral("Sort_tblArticoli_") + column;
            // Runs a condition and returns the keys found in ascending order, so results from
            // different conditions can be compared directly.
            const auto keys = [&](const QString& condition, const QVariantList& values) {
                QSqlQuery q =
                    sqlExec(db,
                            QStringLiteral("SELECT IDArticolo FROM tblArticoli WHERE %1 ORDER BY IDArticolo")
                                .arg(condition),
                            values);
                QList<int> out;
                while (q.next())
                    out << q.value(0).toInt();
                return out;
            };
            // The plain filter sets the reference. It is given the text as typed, without the
            // sqlLikePrefix() step that the LIKE condition needs in matches().
            QCOMPARE(keys(sqlBeginsWith(column), {typed}), expected);
            QVariantList values;
            const QString condition = sqlPrefixCondition(table, column, typed, &values);
            QCOMPARE(keys(condition, values), expected);
            // The statement and each seek alone: searches of the index, each range closed at both ends.
            QStringList statements{QStringLiteral("SELECT IDArticolo FROM tblArticoli WHERE ") + condition};
            // Runs parallel to statements: entry i holds the values for the placeholders of
            // statement i, so both lists must grow together.
            QList<QVariantList> statementValues{values};
            // A null bound would leave the range open at that end, and the engine would read on to
            // the end of the index.
            for (const TextRange& range : sqlPrefixRanges(table, column, typed))
                QVERIFY(!range.from.isNull() && !range.to.isNull());
            for (const TextSeek& seek : sqlPrefixSeeks(table, column, typed)) {
                QVERIFY(!seek.condition.isEmpty());
                // The seek's condition stands alone here, without the plain comparison, so the
                // plan shows what its range does by itself.
                statements << QStringLiteral("SELECT IDArticolo FROM tblArticoli WHERE ") + seek.condition;
                statementValues << seek.values;
            }
            // Matches a step that ends in "(x>? AND x<?)", where \1 demands the same column in
            // both bounds. A step that ends in "(x>?)" has only a lower bound and fails.
            static const QRegularExpression closed(QStringLiteral("\\((\\w+)>\\? AND \\1<\\?\\)$"));
            for (int i = 0; i < statements.size(); ++i) {
                QSqlQuery plan = sqlExec(db, QStringLiteral("EXPLAIN QUERY PLAN ") + statements.at(i),
                                         statementValues.at(i));
                // Counted because the loop skips steps that are neither scan nor search, such as
                // the heading SQLite prints over the branches of an OR. Without the count, a plan
                // with no search at all would pass.
                int searches = 0;
                while (plan.next()) {
                    const QString step = plan.value(plan.record().count() - 1).toString();
                    const QString what = column + QStringLiteral(": ") + step;
                    QVERIFY2(!step.startsWith(QLatin1String("SCAN")), qPrintable(what));
                    if (!step.startsWith(QLatin1String("SEARCH"))) continue;
                    QVERIFY2(step.contains(index) && closed.match(step).hasMatch(), qPrintable(what));
                    ++searches;
                }
                QVERIFY(searches > 0);
            }
        }
    }

    // A look-up of a text of any length answers without an engine error and finds a value of exactly that
    // text, a letter that folds to ASCII far into it included; its statement, text and values together,
    // grows linearly with the text.
    void longTexts_data()
    {
        QTest::addColumn<int>("length");
        for (const int n : {998, 999, 1000, 8000, 100000})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void longTexts()
    {
        QFETCH(int, length);
        const QString table = QStringLiteral("tblArticoli"), column = QStringLiteral("sDescrizione");
        // Two values as long as the text: capitals, and small letters ending in a long s and an x.
        const QString capitals(length, QLatin1Char('K'));
        // length - 2 times k, then the two last letters: as long as capitals, and the same up to
        // the long s, so only the end of the text tells the two records apart.
        const QString longS = QString(length - 2, QLatin1Char('k')) + QChar(0x017F) + QLatin1Char('x');
        sqlExec(Archive::archive(),
                QStringLiteral("INSERT INTO tblArticoli (IDArticolo, sDescrizione) VALUES "
                               "(100, ?), (101, ?)"),
                {capitals, longS});
        struct Case
        {
            QString typed;
            bool prefix;
            QList<qint64> found;
        };
        // Holds the part common to both records, so each case below differs only in its ending.
        // Adding "kk" gives the full length and finds 100; "SX" folds to "sx" and finds 101; "kkk"
        // is one letter too long and finds neither.
        const QString ks(length - 2, QLatin1Char('k'));
        const QList<Case> cases = {
            {ks + QStringLiteral("kk"), false, {100}},
            {ks + QStringLiteral("SX"), false, {101}},
            {ks + QStringLiteral("s"), true, {101}},
            {ks + QStringLiteral("k"), true, {100}},
            {ks, true, {100, 101}},
            {ks + QStringLiteral("kkk"), false, {}},
            {ks + QStringLiteral("kkk"), true, {}},
            {ks + QStringLiteral("sy"), true, {}},
        };
        for (const Case& c : cases) {
            QVariantList values;
            const QString condition = c.prefix ? sqlPrefixCondition(table, column, c.typed, &values)
                                               : sqlEqualsCondition(table, column, c.typed, &values);
            // Counts characters, of the statement and of its values together, so that growth
            // cannot hide in either of them.
            qsizetype size = condition.size();
            for (const QVariant& v : std::as_const(values))
                size += v.toString().size();
            // Allows the text about twice, plus a fixed part: 5996 characters for a length of 998,
            // 204000 for 100000. A condition that repeated the text for each of its letters would
            // go far beyond this.
            QVERIFY2(size <= 2 * qsizetype(length) + 4000, qPrintable(QString::number(size)));
            DbError err = DbError::Other;
            QSqlQuery q =
                sqlExec(Archive::archive(),
                        QStringLiteral("SELECT IDArticolo FROM tblArticoli WHERE %1 ORDER BY IDArticolo")
                            .arg(condition),
                        values, &err);
            // Checked before the rows, because several cases expect none and a refused statement
            // would otherwise pass for an empty result.
            QCOMPARE(err, DbError::None);
            QList<qint64> found;
            while (q.next())
                found << q.value(0).toLongLong();
            QCOMPARE(found, c.found);
        }
    }

    void foldingIsFullUnicodeFolding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("ASCII") << "Rossi & C."
                               << "rossi & c.";
        QTest::newRow("accented capitals") << "ÈÉÀÙ"
                                           << "èéàù";
        // Folding may lengthen a text: six characters become seven, so positions in the folded
        // text do not match those in the original.
        QTest::newRow("sharp s") << "Straße"
                                 << "strasse";
        QTest::newRow("ligature") << QStringLiteral("\uFB00") << "ff";
        // Lower case alone would keep the final sigma ς apart from σ; folding turns Σ, σ and ς
        // into the same letter.
        QTest::newRow("final sigma") << "ΟΔΟΣ οδος"
                                     << "οδοσ οδοσ";
    }
    void foldingIsFullUnicodeFolding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(fnCaseFold(text), folded);
        // The engine's casefold() is the program's.
        QCOMPARE(sqlScalar(Archive::archive(), QStringLiteral("SELECT casefold(?)"), {text}).toString(),
                 folded);
    }

    void nullAndNumbers()
    {
        // NULL must stay NULL and not become an empty text, while a number is folded as its
        // digits.
        QVERIFY(sqlScalar(Archive::archive(), QStringLiteral("SELECT casefold(NULL)")).isNull());
        QCOMPARE(sqlScalar(Archive::archive(), QStringLiteral("SELECT casefold(12)")).toString(),
                 QStringLiteral("12"));
        // A null description still matches a look-up for null.
        QVERIFY(
            fnRecordExists(QStringLiteral("tblArticoli"), {{QStringLiteral("sDescrizione"), QVariant()}}));
    }

    // A bound data source sorts a text field by its letters, whatever their case (an accented initial
    // still comes after "Z"); a number and the direction keep their meaning.
    void sortOrders_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("expected");
        // Letters are compared as small ones: "_" comes before "x", so "A_B" precedes "AXB",
        // though a capital X would come before "_". Beyond ASCII the order goes by code and not by
        // folding: the long s stands after È and before Ω, not among the words in s. The empty
        // entry is the record without a description.
        const QStringList byText{"",
                                 "100% SCONTO",
                                 "1000 PEZZI",
                                 "A_B",
                                 "AXB",
                                 "d'Este",
                                 "erba",
                                 "ROSSI",
                                 "Rossini",
                                 "Straße",
                                 "Èrba",
                                 QStringLiteral("\u017Ftrada"),
                                 "Ωμέγα",
                                 QStringLiteral("\u212Aappa"),
                                 QStringLiteral("\uFB00ato")};
        // An exact reversal is right only because no two texts are equal, so no tie is left for
        // another field to settle.
        QStringList reversed(byText.crbegin(), byText.crend());
        // The record without a description has key 99, the highest, and so comes first; the others
        // follow from 14 down to 1.
        QStringList byKeyDown{""};
        byKeyDown += QStringList(kStored.crbegin(), kStored.crend());
        QTest::newRow("text field") << "sDescrizione" << byText;
        QTest::newRow("named with its table, then a number")
            << "tblArticoli.sDescrizione, IDArticolo" << byText;
        QTest::newRow("descending") << "sDescrizione DESC" << reversed;
        QTest::newRow("a number") << "IDArticolo DESC" << byKeyDown;
    }
    void sortOrders()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, expected);
        DataSource dc;
        QVERIFY(dc.bind(QStringLiteral("SELECT * FROM tblArticoli"), order));
        QStringList got;
        // Reads the rows by position, in the order the source holds them, so the list shows the
        // order that bind() applied.
        for (int row = 0; row < dc.count(); ++row)
            got << dc.valueAt(row, QStringLiteral("sDescrizione")).toString();
        QCOMPARE(got, expected);
    }

private:
    // Filled by init() and emptied by cleanup(), so it is set for the whole run of each data row.
    std::unique_ptr<TestProgramFolder> m_folder;
};

QTEST_GUILESS_MAIN(TestTextMatch)
#include "test_textmatch.moc"
