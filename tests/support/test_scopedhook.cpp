// The scoped hook and the recording opener put back what the program held before them, also when a
// failed check leaves the test early.
#include "Platform.h"
#include "RecordingUrlOpener.h"
#include "ScopedHook.h"

#include <QTest>

class TestScopedHook : public QObject
{
    Q_OBJECT

private slots:
    void nestedHooksComeBackInOrder()
    {
        UrlOpener* const desktop = &urlOpener();
        {
            RecordingUrlOpener outer;
            QCOMPARE(&urlOpener(), &outer);
            {
                RecordingUrlOpener inner;
                QVERIFY(fnShellOpen(nullptr, "esempio.it", "http://"));
                QCOMPARE(inner.opened, QList<QUrl>{QUrl("http://esempio.it")});
            }
            QCOMPARE(&urlOpener(), &outer);
            QVERIFY(outer.opened.isEmpty());
        }
        QCOMPARE(&urlOpener(), desktop);
    }

    void hookComesBackWhenACheckFails()
    {
        RecordingUrlOpener outer;
        const auto check = [&] {
            // nullptr: the desktop opener for a while
            const ScopedHook hook(&setUrlOpener, static_cast<UrlOpener*>(nullptr), &urlOpener());
            QVERIFY(&urlOpener() != &outer);
            QEXPECT_FAIL("", "a check fails while the hook is set", Abort);
            QVERIFY(false); // leaves the check here
        };
        check();
        QCOMPARE(&urlOpener(), &outer);
    }
};

QTEST_GUILESS_MAIN(TestScopedHook)
#include "test_scopedhook.moc"
