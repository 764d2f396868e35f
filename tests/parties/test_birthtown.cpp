// Which town a typed birth place stands for, on the municipalities of a new archive: one town, none,
// and the names that several towns share, chosen through the pick list and remembered for the tax code.
#include "Archive.h"
#include "BirthTown.h"
#include "Config.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QtTest>

using Outcome = BirthTown::Outcome;

class TestBirthTown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        QVERIFY(fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("x")));
    }
    void cleanupTestCase() { m_folder.reset(); }

    void lookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pick"); // the scripted answer of the pick list; -2: none expected
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("one town, the table's spelling")
            << "roma" << -2 << QStringList{} << int(Outcome::Found) << "H501" << false;
        QTest::newRow("a foreign state")
            << "STATI UNITI D'AMERICA" << -2 << QStringList{} << int(Outcome::Found) << "Z404" << true;
        QTest::newRow("unknown") << "Roma Nord" << -2 << QStringList{} << int(Outcome::NotFound) << ""
                                 << false;
        QTest::newRow("Livo answered TN")
            << "Livo" << 1 << QStringList{"Livo (CO)", "Livo (TN)"} << int(Outcome::Found) << "E624" << false;
        QTest::newRow("Palau answered with the state")
            << "palau" << 1 << QStringList{"Palau (OT)", "Palau (EE)"} << int(Outcome::Found) << "Z734"
            << true;
        QTest::newRow("pick cancelled") << "Castro" << -1 << QStringList{"Castro (BG)", "Castro (LE)"}
                                        << int(Outcome::Cancelled) << "" << false;
    }
    void lookup()
    {
        QFETCH(QString, typed);
        QFETCH(int, pick);
        QFETCH(QStringList, offered);
        QFETCH(int, outcome);
        QFETCH(QString, code);
        QFETCH(bool, foreign);
        ScriptedPrompt prompt;
        if (pick != -2) prompt.picks.push_back(pick);
        BirthTown birth(nullptr, QStringLiteral("Comune o Stato estero di nascita"));
        const BirthTown::Result r = birth.lookup(typed);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.town.sCodiceCatastale.toString(), code);
        if (r.outcome == Outcome::Found)
            QCOMPARE(r.town.sComune.toString().toCaseFolded(), typed.toCaseFolded());
        QCOMPARE(r.foreign(), foreign);
        QCOMPARE(prompt.pickLists, offered.isEmpty() ? QList<QStringList>{} : QList<QStringList>{offered});
        QCOMPARE(prompt.unexpected, 0);
    }

    // The tax code takes the town the look-up chose while the name is unchanged, and asks again once
    // the name is typed anew.
    void taxCodeKeepsTheLookupsChoice()
    {
        ScriptedPrompt prompt;
        BirthTown birth(nullptr, QStringLiteral("Comune o Stato estero di nascita"));
        prompt.picks = {1};
        QCOMPARE(birth.lookup(QStringLiteral("Livo")).town.sCodiceCatastale.toString(),
                 QStringLiteral("E624"));
        QCOMPARE(birth.forTaxCode(QStringLiteral("Livo")).town.sCodiceCatastale.toString(),
                 QStringLiteral("E624"));
        QCOMPARE(prompt.pickLists.size(), 1);

        prompt.picks = {0};
        QCOMPARE(birth.forTaxCode(QStringLiteral("Samone")).town.sCodiceCatastale.toString(),
                 QStringLiteral("H754"));
        QCOMPARE(prompt.pickLists.size(), 2);
        // A look-up that finds nothing forgets the earlier choice.
        QCOMPARE(birth.lookup(QStringLiteral("Livorno Nord")).outcome, Outcome::NotFound);
        prompt.picks = {0};
        QCOMPARE(birth.forTaxCode(QStringLiteral("Livo")).town.sCodiceCatastale.toString(),
                 QStringLiteral("E623"));
        QCOMPARE(prompt.pickLists.size(), 3);
        // Another party shown: the choice is gone.
        prompt.picks = {1, 0};
        birth.lookup(QStringLiteral("Livo"));
        birth.forget();
        QCOMPARE(birth.forTaxCode(QStringLiteral("Livo")).town.sCodiceCatastale.toString(),
                 QStringLiteral("E623"));
        QCOMPARE(prompt.pickLists.size(), 5);
        QCOMPARE(prompt.unexpected, 0);
    }

private:
    std::unique_ptr<TestProgramFolder> m_folder;
};

QTEST_MAIN(TestBirthTown)
#include "test_birthtown.moc"
