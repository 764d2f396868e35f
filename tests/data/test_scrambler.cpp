/*
 * Checks a reversible text scrambling over the 256 codes of Windows-1252, and the hexadecimal
 * reading and writing of the same one-byte codes. Scrambling adds the code of a key character to
 * that of each text character modulo 256, and unscrambling subtracts it, so the vectors run in
 * both directions. QtTest feeds the rows of each _data slot, one at a time, to the slot of the
 * same name without the suffix, which fetches the columns by name. No state passes from one test
 * to the next.
 */
#include "Scrambler.h"

#include <QTest>

class TestScrambler : public QObject
{
    Q_OBJECT

private slots:
    void vectors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("scrambled");

        // Text position i pairs with key position (i mod 3) + 1: A+b = 65+98 = 163 (£),
        // B+c = 66+99 = 165 (¥), C+a = 67+97 = 164 (¤).
        QTest::newRow("key shifted by one") << "ABC"
                                            << "abc" << QStringLiteral("£¥¤");
        // A one-character key pairs with every position.
        QTest::newRow("one-character key") << "AB"
                                           << "!"
                                           << "bc";
        // ÿ+a = 255+97 = 352 -> 96 (`); é+ü = 233+252 = 485 -> 229 (å).
        QTest::newRow("wrap past 255") << QStringLiteral("ÿ") << "a"
                                       << "`";
        QTest::newRow("wrap, 8-bit key") << QStringLiteral("é") << QStringLiteral("ü") << QStringLiteral("å");
        // A+? = 65+63 = 128: the euro sign of Windows-1252; € as a key counts 128: A+€ = 193 (Á).
        QTest::newRow("into the euro code") << "A"
                                            << "?" << QStringLiteral("€");
        QTest::newRow("euro in the key") << "A" << QStringLiteral("€") << QStringLiteral("Á");
        // B+? = 129: a code Windows-1252 leaves undefined still comes back.
        QTest::newRow("undefined code") << "B"
                                        << "?" << QStringLiteral("\u0081");
        // With no key character to add, the text passes unchanged in both directions.
        QTest::newRow("empty key") << QStringLiteral("Città") << "" << QStringLiteral("Città");
        QTest::newRow("empty text") << ""
                                    << "chiave"
                                    << "";
    }

    void vectors()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, scrambled);
        QCOMPARE(fnEnCrypt(text, key), scrambled);
        QCOMPARE(fnDeCrypt(scrambled, key), text);
    }

    void decryptWrapsBelowZero()
    {
        // A-b = 65-98 = -33 -> 223 (ß)
        QCOMPARE(fnDeCrypt("A", "b"), QStringLiteral("ß"));
    }

    void everyCodeRoundTrips()
    {
        QString all;
        for (int b = 0; b < 256; ++b)
            all += fromCp1252(static_cast<unsigned char>(b));
        // With the 256-character key, position i pairs with code (i + 1) mod 256 and gives 2i + 1
        // mod 256: positions 0 and 128 both become 1, so only the position tells them apart on the
        // way back.
        for (const QString& key : {QStringLiteral("x"), QStringLiteral("Pàssw0rd€"), all}) {
            const QString scrambled = fnEnCrypt(all, key);
            QCOMPARE(scrambled.size(), all.size());
            // Without this check, two functions that changed nothing would pass the round trip.
            QVERIFY(scrambled != all);
            QCOMPARE(fnDeCrypt(scrambled, key), all);
        }
    }

    void hexValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");

        QTest::newRow("upper") << "4F" << 0x4F;
        QTest::newRow("lower") << "ff" << 255;
        QTest::newRow("mixed") << "aB" << 0xAB;
        QTest::newRow("one digit") << "7" << 7;
        QTest::newRow("not hexadecimal") << "zz" << 0;
        QTest::newRow("half hexadecimal") << "4G" << 0;
        QTest::newRow("empty") << "" << 0;
        // QString::toInt in base 16 would accept a sign or a 0x prefix; here these texts must read
        // as 0.
        QTest::newRow("minus sign") << "-1" << 0;
        QTest::newRow("plus sign") << "+f" << 0;
        QTest::newRow("C prefix") << "0x1F" << 0;
    }

    void hexValue()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(fnHexVal(text), value);
    }

    void hexText_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("text");

        QTest::newRow("capitals") << "4142"
                                  << "AB";
        QTest::newRow("lower case") << "6a6B"
                                    << "jk";
        QTest::newRow("odd length drops the last digit") << "414"
                                                         << "A";
        QTest::newRow("8-bit codes") << "E980" << QStringLiteral("é€");
        QTest::newRow("empty") << ""
                               << "";
    }

    void hexText()
    {
        QFETCH(QString, hex);
        QFETCH(QString, text);
        QCOMPARE(fnHexDecode(hex), text);
        // An odd length cannot round trip, since its last digit is lost. The encoder writes
        // capitals: 6a6B decodes to jk and returns as 6A6B.
        if (hex.size() % 2 == 0) QCOMPARE(fnHexEncode(text), hex.toUpper());
    }

    // The text splits into "-1" and "41": the first gives code 0, still one character, and the
    // second A, so a bad pair does not shift those after it.
    void signedPairIsNoByte()
    {
        // "-1" is no hexadecimal pair: it must not turn into the byte FF.
        QCOMPARE(fnHexDecode("-141"), QStringLiteral("\u0000A"));
    }
};

QTEST_GUILESS_MAIN(TestScrambler)
#include "test_scrambler.moc"
