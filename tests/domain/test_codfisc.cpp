/*
 * Checks the 16-character Italian tax code that fnCalcCodFisc builds from a surname, a name, a
 * birth date, a sex and a town code. A table gives these inputs with the complete code expected,
 * and one test function compares the two row by row, so a wrong part or a wrong check letter fails
 * that row by its name. A null birth date has a test of its own. The tests share no state and can
 * run in any order.
 */
#include "CodFisc.h"

#include <QTest>

class TestCodFisc : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with code() by the _data suffix; the values of a row must follow the
    // order and the types of the columns.
    void code_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("birth");
        // Free text: F in either case adds 40 to the day, while M, an empty text and X leave it as
        // it is.
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("code");

        // The check letter by hand: the odd positions give 8+12+8+19+1+0+13+0 = 61, the even ones
        // 18+12+0+0+0+7+0 = 37; 98 modulo 26 is 20, which is U counting from A = 0.
        QTest::newRow("plain") << "ROSSI"
                               << "MARIO" << QDate(1980, 1, 1) << "M"
                               << "H501"
                               << "RSSMRA80A01H501U";
        // Surname stops at its third consonant; a woman's day is 5 + 40.
        QTest::newRow("woman") << "BIANCHI"
                               << "LAURA" << QDate(1975, 6, 5) << "F"
                               << "F205"
                               << "BNCLRA75H45F205M";
        // PO pads with X; CRISTALLO takes the 1st, 3rd and 4th consonant (C, S, T).
        QTest::newRow("short surname, long name") << "PO"
                                                  << "CRISTALLO" << QDate(2001, 12, 31) << "M"
                                                  << "L219"
                                                  << "POXCST01T31L219C";
        // MARE fills with its first vowel; LUCA has two consonants and takes its first vowel.
        QTest::newRow("vowels fill in") << "MARE"
                                        << "LUCA" << QDate(1999, 7, 15) << "M"
                                        << "G273"
                                        << "MRALCU99L15G273P";
        // The apostrophe is skipped, leaving D, N, G; ANNA gives N, N and then its first vowel;
        // the day is 9 + 40 = 49.
        QTest::newRow("apostrophe, lower-case sex") << "D'ANGELO"
                                                    << "ANNA" << QDate(1964, 10, 9) << "f"
                                                    << "F839"
                                                    << "DNGNNA64R49F839M";
        // The blank is skipped too: D, L, C. GIORGIO has exactly three consonants, so all are
        // taken in order; the second is passed over only from four up.
        QTest::newRow("blank in surname, three consonants in name") << "DE LUCA"
                                                                    << "GIORGIO" << QDate(1948, 5, 1) << ""
                                                                    << "D612"
                                                                    << "DLCGRG48E01D612P";
        // One consonant comes first, then the vowels in order: AGO gives GAO, EVA gives VEA. The
        // year 2000 keeps both zeros.
        QTest::newRow("vowels only name") << "AGO"
                                          << "EVA" << QDate(2000, 9, 30) << "F"
                                          << "B157"
                                          << "GAOVEA00P70B157N";
        // ROBERTA has four consonants, R, B, R, T, and loses the second: RRT.
        QTest::newRow("other sex text") << "VERDI"
                                        << "ROBERTA" << QDate(1908, 8, 12) << "X"
                                        << "L736"
                                        << "VRDRRT08M12L736B";

        // Accented letters count as their plain letters: PIÙ is PIU (not PIX), ZOË is ZOE.
        QTest::newRow("accented vowels")
            << QStringLiteral("PIÙ") << QStringLiteral("ZOË") << QDate(2010, 2, 28) << "F"
            << "Z404"
            << "PIUZOE10B68Z404F";
        QTest::newRow("accented, lower case")
            << QStringLiteral("però") << QStringLiteral("nicolò") << QDate(1990, 3, 3) << "M"
            << "A944"
            << "PRENCL90C03A944V";
        // The accented vowel is kept before the padding: F, O, X.
        QTest::newRow("accented vowel in a short surname")
            << QStringLiteral("FÒ") << "UGO" << QDate(1985, 11, 11) << "M"
            << "H501"
            << "FOXGUO85S11H501P";
        // Ç counts as the consonant C. IO has no consonant, so its vowels come first and X pads.
        QTest::newRow("cedilla") << QStringLiteral("ÇELIK") << "IO" << QDate(1950, 4, 20) << "M"
                                 << "Z243"
                                 << "CLKIOX50D20Z243U";

        // Letters that no decomposition takes apart are written with the Latin capitals; dropped, each
        // of these surnames would give another part (BØ would be BXX, ÞÓR would be ROX, FUß FUX).
        const auto folded = [](const char* row, const QString& surname, const char* code) {
            // Only the surname varies, so a difference can come only from the first three letters
            // and the check letter they change.
            QTest::newRow(row) << surname << "MARIO" << QDate(1980, 1, 1) << "M"
                               << "H501" << QString::fromLatin1(code);
        };
        folded("O with a stroke", QStringLiteral("BØ"), "BOXMRA80A01H501V");
        // One letter becomes two: THOR, whose consonants are T, H, R.
        folded("thorn", QStringLiteral("ÞÓR"), "THRMRA80A01H501L");
        folded("L with a stroke", QStringLiteral("łi"), "LIXMRA80A01H501T");
        folded("D with a stroke", QStringLiteral("ĐO"), "DOXMRA80A01H501C");
        folded("eth", QStringLiteral("ða"), "DAXMRA80A01H501O");
        folded("ae", QStringLiteral("cæ"), "CAEMRA80A01H501W");
        folded("oe", QStringLiteral("CŒ"), "COEMRA80A01H501K");
        // FUSS gives F, S, S: both letters of the pair count as consonants.
        folded("sharp s", QStringLiteral("fuß"), "FSSMRA80A01H501Z");
        folded("capital sharp s", QStringLiteral("FUẞ"), "FSSMRA80A01H501Z");
        folded("H with a stroke", QStringLiteral("Ħabel"), "HBLMRA80A01H501E");
        // LUIS has two consonants, L and S, then takes its first vowel, U.
        folded("L with a middle dot", QStringLiteral("Ŀuís"), "LSUMRA80A01H501U");

        QTest::newRow("lower-case town code") << "ROSSI"
                                              << "MARIO" << QDate(1980, 1, 1) << "M"
                                              << "h501"
                                              << "RSSMRA80A01H501U";
        // A short town code leaves position 15 empty, which counts 0.
        QTest::newRow("short town code") << "ROSSI"
                                         << "MARIO" << QDate(1980, 1, 1) << "M"
                                         << "H50"
                                         << "RSSMRA80A01H50U";
        // A character in neither table counts 0 (the "5" it replaces would count 13).
        QTest::newRow("odd character in town code") << "ROSSI"
                                                    << "MARIO" << QDate(1980, 1, 1) << "M"
                                                    << "H#01"
                                                    << "RSSMRA80A01H#01H";
    }

    void code()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QDate, birth);
        QFETCH(QString, sex);
        QFETCH(QString, town);
        QFETCH(QString, code);
        QCOMPARE(fnCalcCodFisc(surname, name, birth, sex, town), code);
    }

    void invalidBirthDateGivesNoCode()
    {
        // QCOMPARE treats a null and an empty QString as equal, so either result passes.
        QCOMPARE(fnCalcCodFisc("ROSSI", "MARIO", QDate(), "M", "H501"), QString());
    }
};

QTEST_GUILESS_MAIN(TestCodFisc)
#include "test_codfisc.moc"
