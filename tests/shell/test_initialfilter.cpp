// A letter's list read by keyset holds the rows its condition keeps, in the list's order, walked both
// ways and counted: on the order's index alone, and with an index on the initial that the condition's
// expression finds.
#include "CardListQueries.h"
#include "Config.h"
#include "DataSource.h"
#include "NameInitial.h"
#include "TestSupport.h"
#include "mdlDatabase.h"

#include <QtTest>

namespace {

// The filters tried in turn: 26 letters and 10 digits, each one character long, then the two
// ranges "H-K" and "0-9". The ranges overlap the single characters, so the test tells them apart
// by their three-character size when it adds up the rows.
QStringList letters()
{
    QStringList out;
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QChar(c));
    for (char c = '0'; c <= '9'; ++c)
        out << QString(QChar(c));
    return out << QStringLiteral("H-K") << QStringLiteral("0-9");
}

} // namespace

class TestInitialFilter : public QObject
{
    Q_OBJECT

private slots:
    void keysetListKeepsTheRows_data()
    {
        QTest::addColumn<bool>("initialIndex");
        QTest::newRow("the order's index") << false;
        QTest::newRow("an index on the initial") << true;
    }
    // The expected keys come from a plain SELECT with the same condition and order, so the
    // DataSource is measured against the engine's own answer and not against a list written by
    // hand.
    void keysetListKeepsTheRows()
    {
        QFETCH(bool, initialIndex);
        TestProgramFolder home;
        QSqlDatabase db = Archive::create(config().sDatabase);
        sqlExec(db, "CREATE TABLE tblNomi (IDNome INTEGER, sCognomeRS TEXT)");
        // IDNome ends the index because names repeat without regard to case: "Elia" and "elia" are
        // equal under NOCASE, and only their keys 1 and 2 give them a fixed order to walk in.
        sqlExec(db, "CREATE INDEX Sort_tblNomi ON tblNomi (sCognomeRS COLLATE NOCASE, IDNome)");
        // SQLite uses an index on an expression only where the query holds the same expression, so
        // it is built with sqlNameInitial and not written out here.
        if (initialIndex)
            sqlExec(db, "CREATE INDEX Initial_tblNomi ON tblNomi (" + sqlNameInitial("sCognomeRS") +
                            ", sCognomeRS COLLATE NOCASE, IDNome)");
        const QStringList names{"Elia",
                                "elia",
                                "Èrba",
                                "èrba",
                                "Ēva",
                                "ȅ",
                                "Ezio",
                                "Fabio",
                                "Dario",
                                "ǰ",
                                "ß",
                                "ſ",
                                "K",
                                "Kelvin",
                                "ı",
                                "Irene",
                                "İlker",
                                "",
                                "9",
                                "Zoe",
                                "Øster",
                                "'Ndrina",
                                " Blank",
                                "Ελένη",
                                "Дмитрий",
                                "Ħabel",
                                "Ŀuís",
                                "Þór",
                                QStringLiteral("M\u0301ario"),
                                "Mario",
                                QStringLiteral("E\u0301lia"),
                                QStringLiteral("e\u0300"),
                                QStringLiteral("a\u030A")};
        for (int k = 0; k < names.size(); ++k)
            sqlExec(db, "INSERT INTO tblNomi VALUES (?, ?)", {k + 1, names.at(k)});
        // A row without a name: it takes key 34 after the 33 names, and the total at the end
        // demands that a single letter or digit lists it too.
        sqlExec(db, "INSERT INTO tblNomi VALUES (?, NULL)", {names.size() + 1});
        // The threshold is static, shared by each DataSource of the process. At 0 even these 34
        // rows are expected to be read by keyset; 5000 is put back after the loop.
        DataSource::setKeysetThreshold(0);
        qint64 listed = 0; // under the single letters and digits
        for (const QString& letter : letters()) {
            const SqlCondition c = fnInitialCondition(QStringLiteral("sCognomeRS"), letter);
            QList<qint64> expected;
            QSqlQuery q = sqlExec(db,
                                  "SELECT IDNome FROM tblNomi WHERE " + c.sql +
                                      " ORDER BY sCognomeRS COLLATE NOCASE, IDNome",
                                  c.values);
            while (q.next())
                expected << q.value(0).toLongLong();
            DataSource ds;
            ds.setTable("tblNomi", "IDNome");
            // The order field goes in apart from the SELECT, which has no ORDER BY; the bound
            // values are the same as in the expected query.
            QVERIFY(fnSetRecordSource(ds, "SELECT * FROM tblNomi WHERE " + c.sql, "sCognomeRS", c.values));
            // A range of letters on the initial's index is sorted by the engine: it is read by key list.
            QVERIFY(ds.isKeyset() || (initialIndex && letter.size() == 3));
            QCOMPARE(ds.count(), expected.size());
            QList<qint64> walked;
            for (ds.moveFirst(); ds.hasCurrent(); ds.moveNext())
                walked << ds.currentKey();
            QCOMPARE(walked, expected);
            QList<qint64> back;
            // Walking from the last row and prepending each key gives the forward order again, so
            // both walks compare with one list.
            for (ds.moveLast(); ds.hasCurrent(); ds.movePrevious())
                back.prepend(ds.currentKey());
            QCOMPARE(back, expected);
            // "H-K" would count the rows of H, I, J and K a second time, and "0-9" those of the
            // digits.
            if (letter.size() == 1) listed += expected.size();
        }
        DataSource::setKeysetThreshold(5000);
        // Every row under exactly one of them.
        QCOMPARE(listed, qint64(names.size() + 1));
    }
};

QTEST_MAIN(TestInitialFilter)
#include "test_initialfilter.moc"
