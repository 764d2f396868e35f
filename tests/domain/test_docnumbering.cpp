// The next document number of a series in the current year, and the number check, on an archive with
// documents of two years and a fixed clock.
#include "BareShop.h"
#include "Clock.h"
#include "DocNumbering.h"
#include "ProfileFile.h"

#include <QFile>

namespace {

// Writes a bare document straight into the table, past any check of the store, so a case can hold
// numbers in any order, with gaps or with type 0. The caller gives the key and must not repeat one
// within a shop.
void document(qint64 id, int type, int number, const QString& date)
{
    BareShop::run("INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDTipoDocFiscale, lNumero, dtData) "
                  "VALUES (?, ?, ?, ?)",
                  {id, type, number, date});
}

} // namespace

class TestDocNumbering : public QObject
{
    Q_OBJECT

private slots:
    // The clock of nextNumber() stands at 15 June 2025, so a row dated in 2025 can raise the
    // result and one of 2024 or 2026 cannot. With nothing left to count the expected number is 1.
    void nextNumber_data()
    {
        QTest::addColumn<QList<QVariantList>>("docs"); // type, number, date
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expected");

        using L = QList<QVariantList>;
        QTest::newRow("first invoice of the year")
            << L{{1, 40, "2024-12-31"}, {2, 41, "2024-11-02"}} << 1 << 1;
        // The highest number is the 6 of type 3, and the question is asked for type 2: types 1, 2
        // and 3 count as one series, so the answer is 7.
        QTest::newRow("one series for 1 to 3")
            << L{{1, 1, "2025-01-10"}, {1, 2, "2025-01-11"}, {1, 3, "2025-01-12"},
                 {1, 4, "2025-02-01"}, {1, 5, "2025-02-02"}, {3, 6, "2025-02-03"}}
            << 2 << 7;
        QTest::newRow("quotes apart from invoices")
            << L{{9, 1, "2025-01-02"}, {9, 2, "2025-01-03"}, {9, 3, "2025-01-04"}, {1, 10, "2025-01-05"}} << 9
            << 4;
        QTest::newRow("last year's receipts do not count") << L{{5, 40, "2024-06-01"}} << 5 << 1;
        // 12 was issued in January and 3 in March. The maximum decides, so 13 follows, not 4.
        QTest::newRow("the highest number, not the latest date")
            << L{{1, 12, "2025-01-05"}, {1, 3, "2025-03-01"}} << 2 << 13;
        QTest::newRow("a deleted lower number is not reused")
            << L{{8, 1, "2025-01-05"}, {8, 3, "2025-01-06"}} << 8 << 4;
        // Both ends of the year matter: the 7 of 31 December counts and gives 8, while the 9 of 1
        // January 2026 would give 10 if it slipped in.
        QTest::newRow("the last day of the year counts")
            << L{{4, 7, "2025-12-31"}, {4, 9, "2026-01-01"}} << 4 << 8;
        QTest::newRow("no type chosen is a series of its own") << L{{1, 5, "2025-01-05"}} << 0 << 1;
        // A plain "type below 4" condition would take type 0 in and answer 31. The 5 of type 2 is
        // the highest of the invoices, so 6 is expected.
        QTest::newRow("type 0 documents stay out of the invoices")
            << L{{0, 30, "2025-01-05"}, {2, 5, "2025-01-05"}} << 1 << 6;
    }
    void nextNumber()
    {
        QFETCH(QList<QVariantList>, docs);
        QFETCH(int, type);
        BareShop shop;
        // Must be in place before the number is asked for, since the year comes from the clock and
        // not from the documents.
        Clock::Fixed clock(QDate(2025, 6, 15));
        qint64 id = 0;
        for (const QVariantList& d : docs)
            document(++id, d[0].toInt(), d[1].toInt(), d[2].toString());
        QTEST(DocNumbering::fnNextDocNumber(type), "expected");
    }

    void theSettingsKeyIsNotRead()
    {
        BareShop shop;
        Clock::Fixed clock(QDate(2025, 6, 15));
        // The settings hold 99 for the invoices while the archive's highest is 12. The answer of
        // 13 shows that the archive alone decides.
        QVERIFY(fnWriteINI(QStringLiteral("FISCALI"), QStringLiteral("Fattura"), QStringLiteral("99"),
                           config().sIniFile));
        document(1, 1, 12, "2025-02-01");
        QCOMPARE(DocNumbering::fnNextDocNumber(2), 13);
    }

    void theYearFollowsTheClock()
    {
        BareShop shop;
        document(1, 10, 5, "2025-12-31");
        Clock::Fixed clock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
        QCOMPARE(DocNumbering::fnNextDocNumber(10), 6);
        // Two seconds later, in the new year, the 5 of 2025 drops out and the series starts again
        // at 1.
        clock.set(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)));
        QCOMPARE(DocNumbering::fnNextDocNumber(10), 1);
    }

    void anUnreachableArchiveGivesZeroAndItsError()
    {
        BareShop shop;
        // An open connection could go on working on the renamed file, so it is closed first and
        // the next call has to open the archive by its path.
        Archive::closeAll();
        QVERIFY(QFile::rename(config().sDatabase, config().sDatabase + QStringLiteral(".away")));
        DocNumbering::Failure failure;
        // 0 can stand for failure because a series starts at 1.
        QCOMPARE(DocNumbering::fnNextDocNumber(1, &failure), 0);
        QCOMPARE(failure.error, DbError::FileNotFound);
        QVERIFY(!failure.description.isEmpty());
        QVERIFY(QFile::rename(config().sDatabase + QStringLiteral(".away"), config().sDatabase));
    }

    void aFailingQueryGivesTheEngineDescription()
    {
        BareShop shop;
        BareShop::run("DROP TABLE tblDocumentiFiscali");
        DocNumbering::Failure failure;
        QCOMPARE(DocNumbering::fnNextDocNumber(1, &failure), 0);
        QCOMPARE(failure.error, DbError::TableNotFound);
        QVERIFY2(failure.description.contains(QStringLiteral("tblDocumentiFiscali")),
                 qPrintable(failure.description));
    }

    void aProposalThatWorksClearsTheFailure()
    {
        BareShop shop;
        // Starts with an old error in it: a success has to overwrite both fields, not just leave
        // them alone.
        DocNumbering::Failure failure{DbError::Other, QStringLiteral("earlier")};
        QCOMPARE(DocNumbering::fnNextDocNumber(1, &failure), 1);
        QCOMPARE(failure.error, DbError::None);
        QVERIFY(failure.description.isEmpty());
    }

    // A number is taken when the same series and year hold an equal or greater one, the document
    // with the excluded key aside. An exclude of 0 leaves nobody out, as the stored keys are 1 to
    // 3.
    void numberCheck_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<qint64>("exclude");
        QTest::addColumn<bool>("taken");

        // On file: invoice 5 of type 1 (key 1) and DDT 3 (key 2) of 2025, invoice 9 of type 2 of 2024.
        QTest::newRow("equal number in the shared series")
            << 3 << 5 << QDate(2025, 8, 1) << qint64(0) << true;
        QTest::newRow("greater number on file") << 2 << 4 << QDate(2025, 8, 1) << qint64(0) << true;
        QTest::newRow("next number is free") << 2 << 6 << QDate(2025, 8, 1) << qint64(0) << false;
        // The invoice 5 asked about is the stored one itself, key 1. Without the exclusion an
        // unchanged document would collide with its own number.
        QTest::newRow("own key left out") << 1 << 5 << QDate(2025, 3, 1) << qint64(1) << false;
        QTest::newRow("other series") << 8 << 4 << QDate(2025, 3, 1) << qint64(0) << false;
        QTest::newRow("other series, equal") << 8 << 3 << QDate(2025, 3, 1) << qint64(0) << true;
        QTest::newRow("last year's number does not count")
            << 1 << 6 << QDate(2025, 1, 1) << qint64(0) << false;
        QTest::newRow("in last year it does") << 3 << 9 << QDate(2024, 12, 31) << qint64(0) << true;
        QTest::newRow("next year is free") << 1 << 1 << QDate(2026, 1, 1) << qint64(0) << false;
    }
    void numberCheck()
    {
        QFETCH(int, type);
        QFETCH(int, number);
        QFETCH(QDate, date);
        QFETCH(qint64, exclude);
        BareShop shop;
        document(1, 1, 5, "2025-03-01");
        document(2, 8, 3, "2025-03-01");
        document(3, 2, 9, "2024-12-31");
        // Begins as an error, so that None below proves the call wrote it.
        DbError err = DbError::Other;
        const std::optional<bool> taken = DocNumbering::numberTaken(type, number, date, exclude, &err);
        QVERIFY(taken.has_value());
        QCOMPARE(err, DbError::None);
        QTEST(*taken, "taken");
    }

    void numberCheckThatCannotRunSaysSo()
    {
        BareShop shop;
        BareShop::run("DROP TABLE tblDocumentiFiscali");
        DbError err = DbError::None;
        // An empty optional keeps "could not be checked" apart from false, which means the number
        // is free.
        QVERIFY(!DocNumbering::numberTaken(1, 1, QDate(2025, 1, 1), 0, &err).has_value());
        QCOMPARE(err, DbError::TableNotFound);
    }
};

QTEST_GUILESS_MAIN(TestDocNumbering)
#include "test_docnumbering.moc"
