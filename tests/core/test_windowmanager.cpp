/*
 * Exercises the window manager's free functions through Qt Test: opening, loading, raising,
 * unloading and closing windows by name, with a current child tracked along the way. Small
 * counting widgets take the place of working windows and a recording host notes which widgets it
 * is told to add, raise or remove, so a test can compare counters and lists instead of looking at
 * a screen. Factories are registered once before the tests, while the host is reset before each
 * test and loaded windows are torn down after it. Questions and modal runs are answered by a
 * script that must be filled before the call that triggers them. Deletions are deferred, so a test
 * flushes them before checking that a window is gone.
 */
#include "Language.h"
#include "ScriptedPrompt.h"
#include "T4Window.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "WindowManager.h"

#include <QDialog>
#include <QTest>
#include <stdexcept>

namespace {
// A working window whose protocol calls are counted.
class CountingWindow : public QWidget, public T4Window
{
public:
    // The caption is what the tests later expect as the title of the cancel question.
    explicit CountingWindow(const QString& caption) { setWindowTitle(caption); }
    int Operation() const override { return operation; }
    // Both overloads feed the same counter, so inits shows a repeated initialisation whichever
    // form is called; only the other one stores an argument.
    void fnInit() override { ++inits; }
    void fnInit(const QVariant& arg) override
    {
        ++inits;
        lastArg = arg;
    }
    void fnCancelUpdate() override
    {
        ++cancels;
        // Counted and reset before the throw, so a window that fails to cancel still ends with
        // operation 0 and cancels raised by one.
        operation = 0;
        if (failOnCancel) throw std::runtime_error("archive gone");
    }

    int operation = 0;
    int inits = 0;
    int cancels = 0;
    bool failOnCancel = false;
    QVariant lastArg;
};

class CountingDialog : public QDialog, public T4Window
{
public:
    void fnInit(const QVariant& arg) override { lastArg = arg; }
    QVariant lastArg;
};

// A host that only records what the manager asks of it.
class RecordingHost : public WindowHost
{
public:
    void addChild(QWidget* w) override { added.append(w); }
    void raiseChild(QWidget* w) override { raised.append(w); }
    void removeChild(QWidget* w) override { removed.append(w); }
    QList<QWidget*> added, raised, removed;
};

// Yields null for a null pointer or for a widget that is not a CountingWindow, such as frmPlain or
// frmDialog, so the result is usable only for the names registered with that type.
CountingWindow* counting(QWidget* w)
{
    return dynamic_cast<CountingWindow*>(w);
}

// Objects released with deleteLater() normally die when control returns to the event loop, which
// does not happen in the middle of a test function. Sending the DeferredDelete events by hand,
// with a null receiver meaning every object, destroys them now so that a QPointer can be checked
// for null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

private:
    // Handed to the manager by address, so it is a member that outlives each test rather than a
    // local of init().
    RecordingHost host;

private slots:
    void initTestCase()
    {
        // The lambda copies only the pointer, which stays valid because string literals live as
        // long as the program. Each call builds a fresh window, for example one captioned "Caption
        // frmA".
        for (const char* name : {"frmA", "frmB", "frmC", "frmTView"})
            registerWindow(QString::fromLatin1(name),
                           [name] { return new CountingWindow(QStringLiteral("Caption %1").arg(name)); });
        registerWindow(QStringLiteral("frmDialog"), [] { return new CountingDialog; });
        // Neither a dialog nor a T4Window, which makes it the case for windows without the
        // protocol and for a refused modal open.
        registerWindow(QStringLiteral("frmPlain"), [] { return new QWidget; });
    }

    void init()
    {
        // Assigning a new host empties the three lists, so counts such as host.added.size() start
        // from zero in each test.
        host = RecordingHost();
        setWindowHost(&host);
    }

    void cleanup()
    {
        fnCloseAllForms();
        // The navigation pane is spared by closing everything, as the close-all tests check, so it
        // has to be unloaded by name or it would leak into the next test.
        if (QWidget* pane = fnFindForm(QStringLiteral("frmTView"))) fnUnloadForm(pane);
        // Runs while the host is still set, so windows are destroyed before the manager loses it.
        flushDeletes();
        setWindowHost(nullptr);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmA")));
    }

    void secondWindowWhileFirstIsEditing_data()
    {
        // Qt Test runs the function of the same name without _data once per row, and QFETCH reads
        // the column back by this name.
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps the first window and its edit") << int(vbNo);
        QTest::newRow("Yes cancels the edit and replaces the window") << int(vbYes);
    }
    void secondWindowWhileFirstIsEditing()
    {
        QFETCH(int, answer);
        TestProgramFolder home;
        ScriptedPrompt script;
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        // A QPointer turns null when the widget is destroyed, so the later checks can tell a
        // surviving window from a deleted one without touching freed memory.
        QPointer<CountingWindow> first = counting(frmCurrentChild());
        QVERIFY(first);
        // A non-zero operation is what counts as pending work; left at 0, the window would be
        // replaced without a question.
        first->operation = 2;

        script.answers.push_back(answer);
        const bool opened = fnOpenForm(QStringLiteral("frmB"));
        flushDeletes();

        QCOMPARE(script.shown.size(), 1);
        QCOMPARE(script.shown[0].text, QStringLiteral("Confermi l'annullamento delle operazioni in corso?"));
        QCOMPARE(script.shown[0].title, QStringLiteral("Caption frmA"));
        QCOMPARE(script.shown[0].buttons, MsgButtons::YesNoDefaultNo);
        QCOMPARE(opened, answer == vbYes);
        if (answer == vbNo) {
            QVERIFY(first);
            QCOMPARE(first->operation, 2);
            QCOMPARE(first->cancels, 0);
            QCOMPARE(frmCurrentChild(), first.data());
            QVERIFY(!fnIsFormLoaded(QStringLiteral("frmB")));
        } else {
            QVERIFY(!first); // cancelled, unloaded and gone
            QVERIFY(!fnIsFormLoaded(QStringLiteral("frmA")));
            QVERIFY(fnIsFormLoaded(QStringLiteral("frmB")));
            QCOMPARE(frmCurrentChild(), fnFindForm(QStringLiteral("frmB")));
            // One removal, for frmA; frmB has only been added by this point.
            QCOMPARE(host.removed.size(), 1);
        }
    }

    void browsingWindowIsReplacedWithoutAsking()
    {
        TestProgramFolder home;
        ScriptedPrompt script;
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QVERIFY(fnOpenForm(QStringLiteral("frmB")));
        QVERIFY(script.shown.isEmpty());
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmA")));
        QCOMPARE(frmCurrentChild(), fnFindForm(QStringLiteral("frmB")));
        // A window without the protocol counts as having nothing pending.
        QVERIFY(fnOpenForm(QStringLiteral("frmPlain")));
        QVERIFY(fnOpenForm(QStringLiteral("frmC")));
        QVERIFY(script.shown.isEmpty());
    }

    void openWindowIsRaisedWithoutInit()
    {
        // The 42 travels through the manager to fnInit(arg), giving inits 1. The second open below
        // finds the window loaded, so inits stays 1, added keeps one entry and raised gains its
        // first.
        QVERIFY(fnOpenForm(QStringLiteral("frmA"), fmChild, 42));
        CountingWindow* a = counting(fnFindForm(QStringLiteral("frmA")));
        QCOMPARE(a->inits, 1);
        QCOMPARE(a->lastArg, QVariant(42));
        QCOMPARE(host.added, QList<QWidget*>{a});

        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QCOMPARE(a->inits, 1);
        QCOMPARE(host.raised, QList<QWidget*>{a});
        QCOMPARE(host.added.size(), 1);
    }

    void windowLoadedHiddenIsInitialisedWhenOpened()
    {
        QWidget* loaded = fnLoadForm(QStringLiteral("frmC"));
        QVERIFY(loaded && !loaded->isVisible());
        QVERIFY(fnIsFormLoaded(loaded));
        // Loading a name twice hands back the same widget instead of building a second one.
        QCOMPARE(fnLoadForm(QStringLiteral("frmC")), loaded);
        QVERIFY(fnOpenForm(QStringLiteral("frmC")));
        QCOMPARE(fnFindForm(QStringLiteral("frmC")), loaded);
        QCOMPARE(counting(loaded)->inits, 1);
        QCOMPARE(frmCurrentChild(), loaded);
        // Taken before close(), because the raw pointer dangles once the deferred delete has run.
        QPointer<QWidget> guard = loaded;
        loaded->close(); // the close box unloads it
        flushDeletes();
        QVERIFY(!guard);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmC")));
    }

    void modalWindowDoesNotReplaceCurrentChild()
    {
        TestProgramFolder home;
        ScriptedPrompt script;
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QWidget* child = frmCurrentChild();
        // Pending work in the child would bring up the cancel question if the modal open took the
        // replacing path, so an empty script.shown proves it did not.
        counting(child)->operation = 1;

        QPointer<QDialog> seen;
        QVariant argSeen;
        bool loadedWhileRunning = false;
        // Runs in place of the dialog's own modal loop, the only moment the dialog can be
        // inspected. What it sees is copied into locals because the manager deletes the dialog
        // afterwards. The static_cast holds because frmDialog's factory builds a CountingDialog.
        script.dialogs.push_back([&](QDialog* d) {
            seen = d;
            argSeen = static_cast<CountingDialog*>(d)->lastArg;
            loadedWhileRunning = fnIsFormLoaded(QStringLiteral("frmDialog"));
            return int(QDialog::Accepted);
        });
        QVERIFY(fnOpenForm(QStringLiteral("frmDialog"), fmModal, QStringLiteral("payload")));
        QCOMPARE(argSeen, QVariant(QStringLiteral("payload")));
        QVERIFY(loadedWhileRunning);
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(frmCurrentChild(), child);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmDialog")));
        flushDeletes();
        QVERIFY(!seen); // a modal window the manager built is gone once closed

        // A caller's own dialog survives its modal run, so that the caller can read it.
        CountingDialog own;
        own.setObjectName(QStringLiteral("frmOwn"));
        script.dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
        QVERIFY(fnOpenForm(&own, fmModal));
        // own lives on the stack, so a deferred delete queued by the manager would be executed
        // here and destroy it wrongly.
        flushDeletes();
        QVERIFY(!fnIsFormLoaded(&own));
        QCOMPARE(frmCurrentChild(), child);

        QVERIFY(!fnOpenForm(QStringLiteral("frmPlain"), fmModal)); // not a dialog
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmPlain")));
    }

    void unknownWindowLeavesCurrentChild()
    {
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QWidget* a = frmCurrentChild();
        // Set before the call: it swallows the expected warning, and Qt Test fails the test if no
        // matching message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frmMissing"));
        QVERIFY(!fnOpenForm(QStringLiteral("frmMissing")));
        QCOMPARE(frmCurrentChild(), a);
    }

    void currentChildNeverDangles()
    {
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QPointer<QWidget> a = frmCurrentChild();
        a->close(); // the close box
        flushDeletes();
        QVERIFY(!a);
        QVERIFY(frmCurrentChild() == nullptr);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmA")));

        QVERIFY(fnOpenForm(QStringLiteral("frmB")));
        QPointer<QWidget> b = frmCurrentChild();
        fnUnloadForm(b); // clears the caller's variable at once
        // Checked with no flush in between, unlike the close-box case above, where the pointer is
        // read only after the deferred delete.
        QVERIFY(b.isNull());
        QVERIFY(frmCurrentChild() == nullptr);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmB")));
    }

    void closeAllSurvivesAFailingWindow()
    {
        QWidget keep;
        QVERIFY(fnOpenForm(QStringLiteral("frmTView")));
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QPointer<CountingWindow> a = counting(frmCurrentChild());
        a->operation = 2;
        // Makes the cancel throw, so the checks below show that the exception becomes a warning
        // and that frmA, the hidden frmB and frmPlain are still closed.
        a->failOnCancel = true;
        QPointer<CountingWindow> hidden = counting(fnLoadForm(QStringLiteral("frmB")));
        hidden->operation = 1;
        QPointer<CountingWindow> pane = counting(fnFindForm(QStringLiteral("frmTView")));
        QPointer<QWidget> plain = fnLoadForm(QStringLiteral("frmPlain"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frmA.*archive gone"));
        fnCloseAllForms(&keep);
        flushDeletes();

        QVERIFY(!a);
        QVERIFY(!hidden);
        QVERIFY(!plain);
        QVERIFY(frmCurrentChild() == nullptr);
        QVERIFY(pane);
        QCOMPARE(pane->cancels, 0);
        QVERIFY(fnIsFormLoaded(QStringLiteral("frmTView")));
    }

    // Asked first, every window that would close with pending work puts the cancel question; one No and
    // nothing is cancelled or closed. The navigation pane and frmKeep are never asked.
    void closeAllAsksFirst_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("No at the first") << QList<int>{vbNo};
        QTest::newRow("No at the second") << QList<int>{vbYes, vbNo};
        QTest::newRow("Yes to both") << QList<int>{vbYes, vbYes};
    }

    void closeAllAsksFirst()
    {
        QFETCH(QList<int>, answers);
        ScriptedPrompt prompt;
        QWidget keep;
        QVERIFY(fnOpenForm(QStringLiteral("frmTView")));
        // The pane has pending work too, so a question about it would push the count of prompts
        // above the number of scripted answers.
        counting(fnFindForm(QStringLiteral("frmTView")))->operation = 2;
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QPointer<CountingWindow> a = counting(frmCurrentChild());
        a->operation = 2;
        QPointer<CountingWindow> hidden = counting(fnLoadForm(QStringLiteral("frmB")));
        hidden->operation = 1;
        QPointer<QWidget> plain = fnLoadForm(QStringLiteral("frmPlain"));
        prompt.answers.assign(answers.begin(), answers.end());

        const bool closed = fnCloseAllForms(&keep, true);
        flushDeletes();

        // One question per answer: a No at the first stops after one, while Yes then No, or Yes
        // twice, gives two, for frmA and the hidden frmB. frmPlain has no protocol and adds none.
        QCOMPARE(prompt.shown.size(), answers.size());
        QCOMPARE(prompt.shown.first().title, QStringLiteral("Caption frmA"));
        QCOMPARE(closed, !answers.contains(vbNo));
        QCOMPARE(a.isNull(), closed);
        QCOMPARE(hidden.isNull(), closed);
        QCOMPARE(plain.isNull(), closed);
        if (!closed) {
            QCOMPARE(frmCurrentChild(), a.data());
            // Both counters only ever grow, so a sum of 0 means neither was cancelled, not even
            // the window already answered with Yes. Read only when nothing closed, since the
            // pointers are null otherwise.
            QCOMPARE(a->cancels + hidden->cancels, 0);
            QCOMPARE(a->operation, 2);
        }
        QVERIFY(fnIsFormLoaded(QStringLiteral("frmTView")));
    }

    void withoutHostWorkingWindowsShowOnTheirOwn()
    {
        setWindowHost(nullptr);
        QVERIFY(fnOpenForm(QStringLiteral("frmA")));
        QWidget* a = frmCurrentChild();
        QVERIFY(a->isVisible());
        // True for a top-level widget, meaning the window was shown by itself rather than inside a
        // container.
        QVERIFY(a->isWindow());
        QVERIFY(host.added.isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"
