// The scripted prompt itself: a question nobody scripted and an answer nobody asked for both fail the
// running test (seen here as expected failures), unless the test opted out.
#include "ScriptedPrompt.h"

#include <QDialog>
#include <QPrinter>
#include <QTest>

namespace {
// Question and OkCancel both go through message() and differ in their buttons, which decide the
// fallback: vbNo for one, vbCancel for the other.
enum class Kind { Question, OkCancel, File, Folder, Text, Pick, Printer, Window };

// Asks one prompt of that kind and returns the answer as text.
QString ask(Kind kind)
{
    // Answers of different types all become text, so that one QString column of the test table can
    // hold the expected fallback of every kind.
    switch (kind) {
    case Kind::Question:
        return QString::number(prompt().message(MsgIcon::Question, MsgButtons::YesNo, "T", "Salvare?"));
    case Kind::OkCancel:
        return QString::number(prompt().message(MsgIcon::Question, MsgButtons::OkCancel, "T", "Procedere?"));
    case Kind::File:
        return prompt().openFileName({nullptr, "Apri", {}, {}, true, {}});
    case Kind::Folder:
        return prompt().existingDirectory(nullptr, "Cartella", {});
    case Kind::Text:
        return prompt().text(nullptr, "T", "Nome").value_or("cancelled");
    case Kind::Pick: {
        const std::optional<int> chosen = prompt().pick(nullptr, "Comune", {}, {"Livo (CO)", "Livo (TN)"});
        // An empty optional is a cancelled pick; a word of its own keeps it apart from a chosen
        // number.
        return chosen ? QString::number(*chosen) : QStringLiteral("cancelled");
    }
    case Kind::Printer: {
        QPrinter printer;
        return prompt().printerSetup(nullptr, printer) ? "accepted" : "refused";
    }
    case Kind::Window: {
        QDialog d;
        d.setWindowTitle("Finestra");
        return QString::number(prompt().execDialog(&d));
    }
    }
    return {};
}
} // namespace

// Lets a QTest data column store a Kind and QFETCH read it back. It stands outside the unnamed
// namespace because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Kind)

class TestScriptedPrompt : public QObject
{
    Q_OBJECT

private slots:
    void unscriptedPromptFailsTheTest_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("fallback"); // what the code gets so that it can go on
        QTest::newRow("question") << Kind::Question << QString::number(vbNo);
        QTest::newRow("ok or cancel") << Kind::OkCancel << QString::number(vbCancel);
        QTest::newRow("file") << Kind::File << QString();
        QTest::newRow("folder") << Kind::Folder << QString();
        QTest::newRow("text") << Kind::Text << QStringLiteral("cancelled");
        QTest::newRow("pick list") << Kind::Pick << QStringLiteral("cancelled");
        QTest::newRow("printer") << Kind::Printer << QStringLiteral("refused");
        QTest::newRow("window") << Kind::Window << QString::number(QDialog::Rejected);
    }
    void unscriptedPromptFailsTheTest()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, fallback);
        // ask() reaches this object through prompt(), so it must exist before the question is
        // asked.
        ScriptedPrompt p;
        // Had the prompt not failed the test, the check below would pass unexpectedly and fail it.
        QEXPECT_FAIL("", "nobody scripted this prompt", Continue);
        // The failure raised during the prompt uses up the expectation, and Continue lets the
        // function go on; the two comparisons below are then ordinary checks that must pass.
        const QString answer = ask(kind);
        QCOMPARE(answer, fallback);
        QCOMPARE(p.unexpected, 1);
    }

    void answerNeverAskedFailsTheTest_data()
    {
        QTest::addColumn<int>("queue");
        // A name's position is its case number in the switch of answerNeverAskedFailsTheTest(), so
        // the two must change together: "pick" is 5 and fills p.picks.
        const char* names[] = {"message", "file", "text", "printer", "window", "pick"};
        for (int q = 0; q < 6; ++q)
            QTest::newRow(names[q]) << q;
    }
    void answerNeverAskedFailsTheTest()
    {
        QFETCH(int, queue);
        // Set before the inner scope, because the failure comes only when p is destroyed at the
        // end of that scope with an answer left over.
        QEXPECT_FAIL("", "an answer was scripted for a prompt that never came", Continue);
        {
            ScriptedPrompt p;
            switch (queue) {
            case 0:
                p.answers.push_back(vbYes);
                break;
            case 1:
                p.files.push_back("a.txt");
                break;
            case 2:
                p.texts.push_back("x");
                break;
            case 3:
                p.printerAnswers.push_back(true);
                break;
            case 4:
                // This handler would supply the dialog's result; no window is opened here, so it
                // is never called.
                p.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); });
                break;
            case 5:
                p.picks.push_back(1);
                break;
            }
        } // the prompt goes away here
        // Had p gone away without a failure, the expectation would still be pending and this
        // passing check would count as an unexpected pass, which fails the test.
        QVERIFY(true);
    }

    void optOutOnlyCounts()
    {
        ScriptedPrompt p;
        // The prompts still get their refusing fallbacks and are still counted, but they no longer
        // fail the test.
        p.allowUnscripted = true;
        QCOMPARE(ask(Kind::Question), QString::number(vbNo));
        QCOMPARE(ask(Kind::OkCancel), QString::number(vbCancel));
        QCOMPARE(ask(Kind::Window), QString::number(QDialog::Rejected));
        QCOMPARE(p.unexpected, 3);
        QVERIFY(!QTest::currentTestFailed());
    }

    // Scripted answers are given in order, each once; a notice left without one needs none.
    void scriptedAnswersGoInOrder()
    {
        ScriptedPrompt p;
        p.answers = {vbYes, vbNo};
        p.files = {"a.txt"};
        // The 1 comes back as the chosen number, while -1 scripts a cancelled pick, which ask()
        // sees as an empty optional.
        p.picks = {1, -1};
        QCOMPARE(ask(Kind::Question), QString::number(vbYes));
        QCOMPARE(ask(Kind::File), QStringLiteral("a.txt"));
        QCOMPARE(ask(Kind::Pick), QStringLiteral("1"));
        QCOMPARE(ask(Kind::Pick), QStringLiteral("cancelled"));
        QCOMPARE(p.pickLists.size(), 2);
        // The file and pick prompts in between took nothing from answers: each queue is used up on
        // its own.
        QCOMPARE(ask(Kind::Question), QString::number(vbNo));
        // Both entries of answers are spent by now, so this notice gets vbOK without a script.
        QCOMPARE(prompt().message(MsgIcon::Information, MsgButtons::Ok, "T", "Fatto"), int(vbOK));
        // Only the message() calls are in shown: two questions and the notice, which is therefore
        // at index 2.
        QCOMPARE(p.shown.size(), 3);
        QCOMPARE(p.shown[2].text, QStringLiteral("Fatto"));
        // vbNo is also the fallback of an unscripted question, so this count is what proves that
        // the second one got its scripted answer.
        QCOMPARE(p.unexpected, 0);
        QVERIFY(!QTest::currentTestFailed());
    }
};

// The window kind builds a QDialog, which needs the application object that this macro creates.
QTEST_MAIN(TestScriptedPrompt)
#include "test_scriptedprompt.moc"
