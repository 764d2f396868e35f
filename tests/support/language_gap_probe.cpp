// A child test for test_languagegaps, never run by itself: one function looks up entries the language
// table has, two look up a mistyped one (inside a program folder, and in a test whose init() asks for
// the check); the last two must fail, the first pass.
#include "Language.h"
#include "LanguageKeys.h"
#include "TestSupport.h"

#include <QTest>

class LanguageGapProbe : public QObject
{
    Q_OBJECT

private slots:
    void knownEntries()
    {
        TestProgramFolder folder;
        QCOMPARE(lng(Lng::Anagrafiche::Telefono), QStringLiteral("Telefono"));
        QCOMPARE(lng(QStringLiteral("ANAGRAFICHE"), QStringLiteral("Telefono")), QStringLiteral("Telefono"));
    }
    void mistypedKeyInAProgramFolder()
    {
        TestProgramFolder folder;
        lng(QStringLiteral("ANAGRAFICHE"), QStringLiteral("Telefonoo"));
    }
    void mistypedSectionWithTheCheckAskedFor()
    {
        failOnMissingLanguageEntries();
        lng(QStringLiteral("ANAGRAFICA"), QStringLiteral("Telefono"));
    }
};

QTEST_MAIN(LanguageGapProbe)
#include "language_gap_probe.moc"
