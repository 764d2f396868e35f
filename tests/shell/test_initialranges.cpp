// The ranges of an initial letter: every text that the letter's condition keeps lies in them, whatever
// character it begins with, so that a list read by keyset on those ranges keeps the same rows.
#include "CardListQueries.h"
#include "Config.h"
#include "DataSource.h"
#include "SqlLike.h"
#include "TestSupport.h"
#include "mdlDatabase.h"

#include <QtTest>

namespace {

bool inRanges(const QString& text, const QList<TextRange>& ranges)
{
    for (const TextRange& r : ranges)
        if ((r.from.isNull() || sqlCaseBlindCompare(text, r.from) >= 0) &&
            (r.to.isNull() || sqlCaseBlindCompare(text, r.to) < 0))
            return true;
    return false;
}

QStringList initials()
{
    QStringList out;
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QChar(c));
    for (char c = '0'; c <= '9'; ++c)
        out << QString(QChar(c));
    return out << QStringLiteral("H-K");
}

} // namespace

class TestInitialRanges : public QObject
{
    Q_OBJECT

private slots:
    // Each code point of the BMP: when a text beginning with it meets a letter's condition (its folding
    // begins with one of the letter's spellings), it lies in the letter's ranges.
    void everyKeptTextLiesInTheRanges()
    {
        QHash<QString, QStringList> spellings;
        QHash<QString, QList<TextRange>> ranges;
        for (const QString& letter : initials()) {
            for (const QVariant& pattern : fnInitialCondition(QStringLiteral("sCognomeRS"), letter).values)
                spellings[letter] << pattern.toString().chopped(1); // the pattern is the spelling and "%"
            ranges[letter] = fnInitialRanges(letter);
            QVERIFY(inRanges(letter, ranges[letter]));
            QVERIFY(inRanges(letter.toLower(), ranges[letter]));
        }
        QVERIFY(!inRanges(QStringLiteral("Berta"), ranges[QStringLiteral("A")]));
        QVERIFY(inRanges(QStringLiteral("Èrba"), ranges[QStringLiteral("E")]));
        for (char32_t c = 1; c <= 0xFFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const QString text = QString::fromUcs4(&c, 1) + QStringLiteral("x");
            const QString folded = fnCaseFold(text);
            for (const QString& letter : initials()) {
                bool kept = false;
                for (const QString& s : std::as_const(spellings[letter]))
                    kept = kept || folded.startsWith(s);
                if (kept && !inRanges(text, ranges[letter]))
                    QFAIL(qPrintable(
                        QStringLiteral("U+%1 under %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(letter)));
            }
        }
    }

    // Read by keyset on the ranges, the letter's list holds the rows the condition alone keeps, and its
    // count is theirs, also when the count reads the ranges alone (the card windows' letter filter) and an
    // initial carries a combining mark that makes it another letter or the same one accented.
    void keysetListKeepsTheRows_data()
    {
        QTest::addColumn<bool>("keepsRanges");
        QTest::newRow("condition on every row") << false;
        QTest::newRow("count on the ranges") << true;
    }
    void keysetListKeepsTheRows()
    {
        QFETCH(bool, keepsRanges);
        TestProgramFolder home;
        QSqlDatabase db = Archive::create(config().sDatabase);
        sqlExec(db, "CREATE TABLE tblNomi (IDNome INTEGER, sCognomeRS TEXT)");
        sqlExec(db, "CREATE INDEX Sort_tblNomi ON tblNomi (sCognomeRS COLLATE NOCASE, IDNome)");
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
                                QStringLiteral("M\u0301ario"),
                                "Mario",
                                QStringLiteral("E\u0301lia"),
                                QStringLiteral("e\u0300"),
                                QStringLiteral("a\u030A")};
        for (int k = 0; k < names.size(); ++k)
            sqlExec(db, "INSERT INTO tblNomi VALUES (?, ?)", {k + 1, names.at(k)});
        DataSource::setKeysetThreshold(0);
        for (const QString& letter : initials()) {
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
            ds.setNarrowing(c.rangeField, c.ranges, keepsRanges);
            QVERIFY(fnSetRecordSource(ds, "SELECT * FROM tblNomi WHERE " + c.sql, "sCognomeRS", c.values));
            QVERIFY(ds.isKeyset());
            QCOMPARE(ds.count(), expected.size());
            QList<qint64> got;
            for (int row = 0; row < ds.count(); ++row)
                got << ds.valueAt(row, "IDNome").toLongLong();
            QCOMPARE(got, expected);
            QList<qint64> walked;
            for (ds.moveFirst(); ds.hasCurrent(); ds.moveNext())
                walked << ds.currentKey();
            QCOMPARE(walked, expected);
        }
        DataSource::setKeysetThreshold(5000);
    }
};

QTEST_MAIN(TestInitialRanges)
#include "test_initialranges.moc"
