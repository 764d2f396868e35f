// The letter filter and the town look-up of the card + list windows, on a real archive.
#include "Archive.h"
#include "CardListQueries.h"
#include "Config.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// Checks the initial-letter condition and the two town searches against a freshly created archive.
// For the filter, namesFor puts the SQL and bound values of fnInitialCondition into a SELECT
// ordered by key, so names come back in the order letterFilter inserted them. The town tests
// insert nothing and search the rows that fnCreateArchive put there. QtTest calls init and cleanup
// around every data row, so m_folder and m_db are new each time and no row sees another's inserts.
QStringList namesFor(const QSqlDatabase& db, const QString& letter)
{
    const SqlCondition c = fnInitialCondition(QStringLiteral("sCognomeRS"), letter);
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT sCognomeRS FROM tblAnagrafiche WHERE ") + c.sql +
                              QStringLiteral(" ORDER BY IDAnagrafica"),
                          c.values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestCardListQueries : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The folder is made before config() is read for the archive's path, and m_db is taken
        // only once the archive exists.
        m_folder = std::make_unique<TestProgramFolder>();
        QVERIFY(fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("x")));
        m_db = Archive::archive();
    }
    void cleanup()
    {
        // The handle is let go before the folder is destroyed, because a QSqlDatabase copy still
        // held keeps its connection in use.
        m_db = QSqlDatabase();
        m_folder.reset();
    }

    void letterFilter_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("E, any case and accent")
            << "E" << QStringList{"Èrba", "erba", "Elia", "ébano", "Ëlle"};
        QTest::newRow("Z") << "Z" << QStringList{"Zeta", "żubr"};
        QTest::newRow("digit") << "1" << QStringList{"1 Uno"};
        // A name beginning with % is in the table, yet % as the letter must select nothing,
        // neither that name nor all of them as a wildcard would.
        QTest::newRow("no initial but the letters and digits") << "%" << QStringList{};
        QTest::newRow("range of letters") << "W-Y" << QStringList{"Wolf", "xilo", "Ÿves"};
        QTest::newRow("range of digits, and no letter")
            << "0-9" << QStringList{"1 Uno", "%Percento", "9 Nove", "Ωμέγα"};
        // Initials that are neither letters A to Z nor digits are listed under 0, so the range 0-9
        // above returns these two names as well.
        QTest::newRow("no letter is under 0") << "0" << QStringList{"%Percento", "Ωμέγα"};
        // Luca is the guard here: L comes right after K, so a range running one letter too far
        // would return it too.
        QTest::newRow("a range ends where it says") << "H-K" << QStringList{"Ìsola"};
        QTest::newRow("past a quote") << "N" << QStringList{"'Ndrangheta"};
        QTest::newRow("past a blank") << "B" << QStringList{" Blank"};
        QTest::newRow("a letter of its own") << "O" << QStringList{"Øster"};
    }
    void letterFilter()
    {
        QFETCH(QString, letter);
        QFETCH(QStringList, names);
        int id = 0;
        // The position in this list becomes the key, and so the expected order: for E the keys are
        // 1, 2, 4, 5 and 7, which gives Èrba, erba, Elia, ébano, Ëlle.
        for (const char* n : {"Èrba",  "erba", "Zeta",        "Elia",   "ébano", "1 Uno", "Ëlle",
                              "żubr",  "Aldo", "%Percento",   "Wolf",   "xilo",  "Ÿves",  "9 Nove",
                              "Ìsola", "Luca", "'Ndrangheta", " Blank", "Ωμέγα", "Øster"})
            sqlExec(m_db,
                    QStringLiteral("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (?, ?)"),
                    {++id, QString::fromUtf8(n)});
        QCOMPARE(namesFor(m_db, letter), names);
    }

    // On the municipalities every new archive holds.
    void townLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("town"); // empty: none
        QTest::newRow("exact, any case") << "roma" << false << "Roma";
        QTest::newRow("exact is not a prefix") << "rom" << false << "";
        QTest::newRow("prefix, the first in the table") << "romagnano" << true << "Romagnano al Monte";
        QTest::newRow("accented capital") << "FORLÌ" << false << "Forlì";
        QTest::newRow("accented prefix") << "forlì d" << true << "Forlì del Sannio";
        QTest::newRow("typed % is literal") << "R%" << true << "";
        // Read as a wildcard, the underscore would match the o and find Roma.
        QTest::newRow("typed _ is literal") << "R_ma" << false << "";
        QTest::newRow("quote") << "l'aquila" << false << "L'Aquila";
        QTest::newRow("without its accent") << "CHATILLON" << false << "Châtillon";
        QTest::newRow("an accent the table has not") << "Ròma" << false << "Roma";
        QTest::newRow("prefix without accents") << "rhemes-s" << true << "Rhêmes-Saint-Georges";
        QTest::newRow("a letter of its own") << "isole fær øer" << false << "Isole Fær Øer";
        // An empty prefix begins every name, so without a rule of its own it would return some
        // town instead of none.
        QTest::newRow("empty is no town") << "" << true << "";
        QTest::newRow("blanks are no town") << "  " << true << "";
    }
    void townLookup()
    {
        QFETCH(QString, typed);
        QFETCH(bool, prefix);
        QFETCH(QString, town);
        const auto row = fnLookupTown(m_db, typed, prefix);
        // A null QString equals an empty one, so the rows with an empty town expect no result.
        QCOMPARE(row ? row->sComune.toString() : QString(), town);
        // Rows of region EE are left out, as their sCap can be null (see townLookupKeepsNull). The
        // length check would catch a code that lost its leading zeros, such as 00118 read as 118.
        if (row && row->sRegione != QStringLiteral("EE")) QCOMPARE(row->sCap.toString().size(), 5);
    }

    // Every town of a name, in the table's order, with what tells them apart.
    void townsOfOneName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found"); // town, province, region, cadastral code
        QTest::newRow("two provinces") << "LIVO" << QStringList{"Livo CO LOM E623", "Livo TN TAA E624"};
        QTest::newRow("a town and a state")
            << "palau" << QStringList{"Palau OT SAR G258", "Palau EE EE Z734"};
        QTest::newRow("one") << "Roma" << QStringList{"Roma RM LAZ H501"};
        QTest::newRow("a beginning is no match") << "Liv" << QStringList{};
        QTest::newRow("without its accent") << "hone" << QStringList{"Hône AO VDA E273"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("apostrophe") << "SANT'ELENA"
                                    << QStringList{"Sant'Elena PD VEN I319", "Sant'Elena EE EE Z340"};
    }
    void townsOfOneName()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QStringList got;
        // Each match becomes one text, so a wrong field, a missing town or a changed order all
        // fail the same comparison.
        for (const TownMatch& m : fnFindTowns(m_db, typed))
            got << QStringList{m.sComune.toString(), m.sProvincia.toString(), m.sRegione.toString(),
                               m.sCodiceCatastale.toString()}
                       .join(' ');
        QCOMPARE(got, found);
    }

    void townLookupKeepsNull()
    {
        // A Null field stays null, so the window skips it: Kosovo has no nation code.
        const auto row = fnLookupTown(m_db, QStringLiteral("Kosovo"), false);
        // A failed QVERIFY returns from the test, so the lines below do not dereference an empty
        // result.
        QVERIFY(row);
        QCOMPARE(row->sRegione.toString(), QStringLiteral("EE"));
        // isNull is asked because toString would give the same empty text for a null and for an
        // empty field.
        QVERIFY(row->sNazione.isNull());
        QVERIFY(row->sCap.isNull());
    }

private:
    std::unique_ptr<TestProgramFolder> m_folder;
    QSqlDatabase m_db;
};

// The .moc is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCardListQueries)
#include "test_cardlistqueries.moc"
