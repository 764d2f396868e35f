// The initial of a name: the letter of its first character past blanks and quotes, folded as the tax
// code folds it, and "0" for a name without a Latin letter or digit; the engine's expression gives the
// same letter for every character, and no character outside the table's blocks folds to a Latin letter.
#include "Archive.h"
#include "Config.h"
#include "NameInitial.h"
#include "TestSupport.h"

#include <QtTest>

// One archive serves the whole class, since the tests only run SELECTs on it. The initial is
// worked out twice, by fnNameInitial in the program and by the SQL text of sqlNameInitial in the
// engine, and the two are held to the same answer.
class TestNameInitial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_db = Archive::create(config().sDatabase);
        QVERIFY(m_db.isOpen());
    }
    void cleanupTestCase()
    {
        // Assigning an empty QSqlDatabase gives up this object's hold on the connection before the
        // folder goes.
        m_db = QSqlDatabase();
        m_folder.reset();
    }

    void initialOfAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << "Rossi"
                               << "R";
        QTest::newRow("small letter") << "rossi"
                                      << "R";
        QTest::newRow("accent") << "Èrba"
                                << "E";
        QTest::newRow("O with a stroke") << "Øster"
                                         << "O";
        QTest::newRow("L with a stroke") << "Łukasz"
                                         << "L";
        // Þ folds to TH and only the first letter of a fold counts, hence T; the ash and oe rows
        // give A and O from AE and OE in the same way.
        QTest::newRow("thorn") << "Þór"
                               << "T";
        QTest::newRow("ash") << "Ærø"
                             << "A";
        QTest::newRow("oe") << "Œuvre"
                            << "O";
        QTest::newRow("D with a stroke") << "Đorđe"
                                         << "D";
        QTest::newRow("eth, small") << "ðórr"
                                    << "D";
        QTest::newRow("H with a stroke") << "Ħabel"
                                         << "H";
        QTest::newRow("L with a middle dot") << "Ŀuís"
                                             << "L";
        QTest::newRow("sharp s") << "ßeta"
                                 << "S";
        QTest::newRow("Latin Extended Additional") << "Ḿario"
                                                   << "M";
        QTest::newRow("Middle Welsh ll") << "ỻan"
                                         << "L";
        QTest::newRow("dotless i") << "ılık"
                                   << "I";
        // The mark comes after its base letter, so the first character is already a plain E. With
        // the mark in front, as in a row further down, the mark itself is the first character and
        // gives 0.
        QTest::newRow("combining accent after the letter") << QStringLiteral("E\u0301lia") << "E";
        QTest::newRow("apostrophe") << "'Ndrina"
                                    << "N";
        QTest::newRow("typographic apostrophe") << "’Ndrina"
                                                << "N";
        QTest::newRow("guillemets and blank") << "« Rossi»"
                                              << "R";
        // U+02BC is a letter by its Unicode category, not punctuation, yet it is passed over like
        // the other apostrophes.
        QTest::newRow("letter apostrophe") << "ʼNdrina"
                                           << "N";
        QTest::newRow("leading blanks") << "  Blank"
                                        << "B";
        QTest::newRow("digit") << "3M Italia"
                               << "3";
        QTest::newRow("Greek") << "Ελένη"
                               << "0";
        QTest::newRow("Cyrillic") << "Дмитрий"
                                  << "0";
        // Only blanks and quotes are passed over: the Ω settles the answer, and the Latin m behind
        // it is not looked at.
        QTest::newRow("Greek before Latin") << "Ωmega"
                                            << "0";
        QTest::newRow("a sign") << "(Rossi)"
                                << "0";
        QTest::newRow("a mark first") << QStringLiteral("\u0301Elia") << "0";
        QTest::newRow("quotes only") << "''"
                                     << "0";
        QTest::newRow("empty") << ""
                               << "0";
        // U+1D400 takes two UTF-16 units; the row expects 0 for the character as a whole, not the
        // B that follows it.
        QTest::newRow("beyond the BMP") << QStringLiteral("\U0001D400BC") << "0";
    }
    void initialOfAName()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(QString(QLatin1Char(fnNameInitial(name))), initial);
        // The engine, on the name as stored.
        QCOMPARE(sqlScalar(m_db,
                           QStringLiteral("SELECT ") + sqlNameInitial(QStringLiteral("n")) +
                               QStringLiteral(" FROM (SELECT ? AS n)"),
                           {name})
                     .toString(),
                 initial);
    }

    void nullIsUnderZero()
    {
        // A NULL operand makes ordinary SQL string expressions NULL, which toString() would give
        // back as an empty text, so the expression has to turn it into 0 itself.
        QCOMPARE(sqlScalar(m_db, QStringLiteral("SELECT ") + sqlNameInitial(QStringLiteral("n")) +
                                     QStringLiteral(" FROM (SELECT NULL AS n)"))
                     .toString(),
                 QStringLiteral("0"));
    }

    // The fold the tax code writes names with.
    void foldToLatinCapitals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("accents") << "Nicolò Çelik"
                                 << "NICOLO CELIK";
        // A fold can be longer than its letter, as AE, TH and SS show, so positions in the folded
        // text need not match those in the source.
        QTest::newRow("letters of their own") << "Æ Œ Ø Ł Þ Đ Ð ß ẞ"
                                              << "AE OE O L TH D D SS SS";
        QTest::newRow("Maltese and Catalan") << "Ħabel ħ Ŀuís ŀ"
                                             << "HABEL H LUIS L";
        QTest::newRow("Latin Extended Additional") << "Ḿ ẟ ẜ Ỽ ỿ"
                                                   << "M D S V Y";
        QTest::newRow("Greek stays") << "Ωα"
                                     << "ΩΑ";
    }
    void foldToLatinCapitals()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(fnFoldLatin(text), folded);
    }

    // Every letter of the Latin Extended Additional block is under a letter.
    void latinExtendedAdditionalHasALetter()
    {
        for (char32_t c = 0x1E00; c <= 0x1EFF; ++c)
            QVERIFY2(fnInitialLetter(c) != '0', qPrintable(QString::number(uint(c), 16)));
    }

    // The expression gives every character of the BMP the letter the program gives it, followed by a
    // letter or not, and no character beyond the table's blocks folds to a Latin letter or digit.
    void engineAndProgramAgreeOnEveryCharacter()
    {
        const QString initial = sqlNameInitial(QStringLiteral("n"));
        // The query makes one row per code point from 1 to 65535, without 55296 to 57343, the
        // surrogates, which are no characters on their own. The x after each one tells two cases
        // apart: a blank or quote is passed over and yields X, while a sign that is not passed
        // over yields 0.
        QSqlQuery q =
            sqlExec(m_db, QStringLiteral("WITH RECURSIVE c(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM c "
                                         "WHERE p < 65535) SELECT p, %1 FROM (SELECT p, char(p) || 'x' AS n "
                                         "FROM c WHERE p NOT BETWEEN 55296 AND 57343)")
                              .arg(initial));
        int rows = 0;
        while (q.next()) {
            const auto c = char32_t(q.value(0).toUInt());
            const QString text = QChar(char16_t(c)) + QLatin1Char('x');
            const QString expected(QLatin1Char(fnNameInitial(text)));
            if (q.value(1).toString() != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1: %2 against %3")
                                     .arg(uint(c), 4, 16, QLatin1Char('0'))
                                     .arg(q.value(1).toString(), expected)));
            ++rows;
        }
        // That is 63487 rows, 2048 being the surrogates left out. Without this count a query that
        // failed or stopped early would pass, as the loop would have compared nothing or too
        // little.
        QCOMPARE(rows, 65535 - 2048);

        const auto inBlocks = [](char32_t c) {
            for (const auto& [first, last] : fnInitialBlocks())
                if (c >= first && c <= last) return true;
            return false;
        };
        // The query ends with the BMP, so this loop asks the program alone, up to U+10FFFF. For a
        // character outside the blocks, anything but 0 means that the table lacks a block.
        for (char32_t c = 1; c <= 0x10FFFF; ++c) {
            if ((c >= 0xD800 && c <= 0xDFFF) || inBlocks(c)) continue;
            if (fnInitialLetter(c) != '0')
                QFAIL(qPrintable(
                    QStringLiteral("U+%1 outside the blocks").arg(uint(c), 4, 16, QLatin1Char('0'))));
        }
    }

private:
    // Members are destroyed in reverse order, so m_db, declared after the folder, goes before it
    // even if cleanupTestCase() has not run.
    std::unique_ptr<TestProgramFolder> m_folder;
    QSqlDatabase m_db;
};

QTEST_MAIN(TestNameInitial)
#include "test_nameinitial.moc"
