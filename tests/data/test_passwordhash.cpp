/*
 * Checks that a password hashed by fnHashPassword is accepted by fnVerifyPassword whatever the
 * case of its letters, and that damaged stored values match nothing. The stored text has four
 * parts split by '$': scheme, iterations, salt and hash, the last two in base64. The number of
 * iterations is a cost in force while hashing; verifying reads it from the stored text instead, so
 * values of different cost can live side by side.
 */
#include "PasswordHash.h"
#include "TestSupport.h"

#include <QTest>

namespace {
// Part 1 counts from zero: "pbkdf2-sha256$100000$salt$hash" gives "100000". Text without a '$'
// gives an empty string.
QString iterationsOf(const QString& stored)
{
    return stored.section(QLatin1Char('$'), 1, 1);
}
} // namespace

class TestPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    void verifiesWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same") << "Segreto-1"
                              << "Segreto-1" << true;
        QTest::newRow("capitals as the login types them") << "Segreto-1"
                                                          << "SEGRETO-1" << true;
        QTest::newRow("small letters") << "SEGRETO-1"
                                       << "segreto-1" << true;
        // Folding has to know Unicode: a fold of ASCII letters alone would leave à and À different
        // and refuse this row.
        QTest::newRow("accented letters fold too") << "Città"
                                                   << "CITTÀ" << true;
        QTest::newRow("other password") << "Segreto-1"
                                        << "Segreto-2" << false;
        QTest::newRow("prefix") << "Segreto-1"
                                << "Segreto" << false;
        QTest::newRow("empty typed") << "Segreto-1"
                                     << "" << false;
    }
    void verifiesWithoutRegardToCase()
    {
        // The object needs a name: an unnamed temporary would be gone before the hashing below.
        const PasswordHashCostForTests cheap(TestProgramFolder::kHashIterations);
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(fnVerifyPassword(fnHashPassword(password), typed), accepted);
    }

    void storedValueHidesThePasswordAndSaltsDiffer()
    {
        const QString a = fnHashPassword("ADMIN2024");
        const QString b = fnHashPassword("ADMIN2024");
        QVERIFY(a.startsWith("pbkdf2-sha256$"));
        QVERIFY(!a.contains("ADMIN2024", Qt::CaseInsensitive));
        QVERIFY(a != b);
        QCOMPARE(a.split('$').size(), 4);
        // Part 2 is the salt. Two equal passwords must get different ones, or equal hashes would
        // show that two users share a password.
        QVERIFY(a.split('$')[2] != b.split('$')[2]);
        QVERIFY(fnVerifyPassword(a, "admin2024"));
        QVERIFY(fnVerifyPassword(b, "admin2024"));
    }

    // The program hashes at its full cost; a test folder lowers it only while it lives, and a hash made
    // at the lower cost still verifies, since the stored value names its own iterations.
    void programKeepsItsCostAndCheapHashesVerify()
    {
        QCOMPARE(kPasswordHashIterations, 100000);
        const QString full = fnHashPassword("Segreto-1");
        QCOMPARE(iterationsOf(full), QStringLiteral("100000"));
        QString cheap;
        {
            TestProgramFolder home;
            cheap = fnHashPassword("Segreto-1");
        }
        QCOMPARE(iterationsOf(cheap), QString::number(TestProgramFolder::kHashIterations));
        // Hashed after the inner block has closed, so this shows that the end of the folder brings
        // the full cost back.
        QCOMPARE(iterationsOf(fnHashPassword("Segreto-1")), QStringLiteral("100000"));
        QVERIFY(fnVerifyPassword(cheap, "SEGRETO-1"));
        QVERIFY(!fnVerifyPassword(cheap, "SEGRETO-2"));
        QVERIFY(fnVerifyPassword(full, "segreto-1"));
    }

    // A value written by another PBKDF2-HMAC-SHA256 implementation (the published test vector
    // P = "passwd", S = "salt", c = 1) verifies, so stored hashes are not tied to this code.
    void readsStandardPbkdf2()
    {
        // The 128 hex digits are 64 bytes, two SHA-256 blocks, so verifying can't assume a hash of
        // 32 bytes. The vector's password is in small letters: trying only "PASSWD" would miss it.
        const QByteArray dk =
            QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        const QString stored = "pbkdf2-sha256$1$" + QByteArray("salt").toBase64() + "$" + dk.toBase64();
        QVERIFY(fnVerifyPassword(stored, "passwd"));
        QVERIFY(!fnVerifyPassword(stored, "passwe"));
    }

    // Salt and hash are well formed here, so most rows are wrong in one part only.
    void malformedStoredValuesNeverMatch_data()
    {
        QTest::addColumn<QString>("stored");
        const QString salt = QByteArray("0123456789abcdef").toBase64();
        const QString hash = QByteArray(32, 'x').toBase64();
        QTest::newRow("empty") << "";
        QTest::newRow("clear text left by an old archive") << "ADMIN";
        QTest::newRow("other scheme") << "md5$1$" + salt + "$" + hash;
        QTest::newRow("missing part") << "pbkdf2-sha256$1000$" + salt;
        QTest::newRow("extra part") << "pbkdf2-sha256$1000$" + salt + "$" + hash + "$x";
        QTest::newRow("iterations not a number") << "pbkdf2-sha256$many$" + salt + "$" + hash;
        QTest::newRow("zero iterations") << "pbkdf2-sha256$0$" + salt + "$" + hash;
        QTest::newRow("absurd iterations") << "pbkdf2-sha256$2000000000$" + salt + "$" + hash;
        QTest::newRow("salt not base64") << "pbkdf2-sha256$1000$***$" + hash;
        // With no hash bytes to compare, a plain comparison would find every password equal.
        QTest::newRow("empty hash") << "pbkdf2-sha256$1000$" + salt + "$";
    }
    void malformedStoredValuesNeverMatch()
    {
        QFETCH(QString, stored);
        QVERIFY(!fnVerifyPassword(stored, "ADMIN"));
        // Typing the stored text itself must fail too, which rules out a fallback that compares
        // clear text.
        QVERIFY(!fnVerifyPassword(stored, stored));
        QVERIFY(!fnVerifyPassword(stored, ""));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "test_passwordhash.moc"
