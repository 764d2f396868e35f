/*
 * Answers the program's prompts from queues that the test fills, so nothing waits for a person.
 * Once the constructor has installed the object, each override takes the front entry of its queue,
 * and most also log the request. Apart from plain notices, a prompt that finds its queue empty
 * goes through unscripted() and gets a cancelling answer. The destructor then reports entries left
 * over.
 */
#include "ScriptedPrompt.h"

#include <QDialog>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {
// Fails the running test function (its check has no caller's place to name, so the message says all).
void failTest(const QString& message)
{
    // Outside a test function there is no test to fail, so the message is only logged.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else
        qCritical("%s", qPrintable(message));
}
} // namespace

ScriptedPrompt::ScriptedPrompt()
{
    setPromptService(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    // Comes before the early return below, so that no later prompt reaches a destroyed object.
    setPromptService(nullptr);
    // After a failed check the script is cut short anyway; only a test that went on to the end
    // with answers left over scripted a question the code did not ask.
    if (QTest::currentTestFailed()) return;
    QStringList left;
    if (!answers.empty()) left << QStringLiteral("%1 message answer(s)").arg(answers.size());
    if (!files.empty()) left << QStringLiteral("%1 file answer(s)").arg(files.size());
    if (!texts.empty()) left << QStringLiteral("%1 text answer(s)").arg(texts.size());
    if (!printerAnswers.empty()) left << QStringLiteral("%1 printer answer(s)").arg(printerAnswers.size());
    if (!picks.empty()) left << QStringLiteral("%1 pick answer(s)").arg(picks.size());
    if (!dialogs.empty()) left << QStringLiteral("%1 dialog handler(s)").arg(dialogs.size());
    if (!left.isEmpty())
        failTest(QStringLiteral("scripted but never asked: ") + left.join(QStringLiteral(", ")));
}

void ScriptedPrompt::unscripted(const QString& what, const QString& title)
{
    // Counted even when the test allows unscripted prompts.
    ++unexpected;
    if (!allowUnscripted) failTest(QStringLiteral("nobody scripted the %1 \"%2\"").arg(what, title));
}

int ScriptedPrompt::message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                            QWidget*)
{
    shown.append({icon, buttons, title, text});
    // Runs before the queue is read, so the callback can still add the answer to this very
    // message.
    if (onMessage) onMessage(shown.last());
    // A notice takes an entry too when there is one, so the queue must count notices shown before
    // the question it is meant for.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    if (buttons == MsgButtons::Ok) return vbOK; // a plain notice needs no script
    unscripted(QStringLiteral("question"), text);
    return buttons == MsgButtons::OkCancel ? vbCancel : vbNo;
}

// Open, save and folder dialogs share one queue, to be filled in the order they are asked.
QString ScriptedPrompt::nextFile(const QString& title)
{
    if (files.empty()) {
        unscripted(QStringLiteral("file dialog"), title);
        return {};
    }
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompt::openFileName(const FileDialogRequest& request)
{
    fileRequests.append(request);
    return nextFile(request.title);
}

QString ScriptedPrompt::saveFileName(const FileDialogRequest& request)
{
    fileRequests.append(request);
    return nextFile(request.title);
}

QString ScriptedPrompt::existingDirectory(QWidget*, const QString& title, const QString&)
{
    return nextFile(title);
}

std::optional<QString> ScriptedPrompt::text(QWidget*, const QString& title, const QString& label,
                                            const QString&, bool)
{
    if (texts.empty()) {
        unscripted(QStringLiteral("text box"), title + QStringLiteral(": ") + label);
        return std::nullopt;
    }
    const QString t = texts.front();
    texts.pop_front();
    // An empty string that isn't null is returned as text left blank.
    if (t.isNull()) return std::nullopt;
    return t;
}

std::optional<int> ScriptedPrompt::pick(QWidget*, const QString& title, const QString&,
                                        const QStringList& items)
{
    pickLists.append(items);
    if (picks.empty()) {
        unscripted(QStringLiteral("pick list"), title);
        return std::nullopt;
    }
    const int a = picks.front();
    picks.pop_front();
    // With three items, 0 to 2 choose, while -1 or 3 cancels.
    if (a < 0 || a >= items.size()) return std::nullopt;
    return a;
}

bool ScriptedPrompt::printerSetup(QWidget*, QPrinter&)
{
    if (printerAnswers.empty()) {
        unscripted(QStringLiteral("printer dialog"), QString());
        return false;
    }
    const bool a = printerAnswers.front();
    printerAnswers.pop_front();
    return a;
}

int ScriptedPrompt::execDialog(QDialog* dialog)
{
    dialogTitles.append(dialog->windowTitle());
    if (dialogs.empty()) {
        unscripted(QStringLiteral("window"), dialog->windowTitle());
        dialog->reject();
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, because a handler may lead to another dialog that needs
    // the next entry.
    auto handler = dialogs.front();
    dialogs.pop_front();
    return handler(dialog);
}

std::function<int(QDialog*)> ScriptedPrompt::runUntilClosed(std::function<void(QDialog*)> act)
{
    return [act](QDialog* dialog) {
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        // Returns at once, unlike exec(), which leaves the waiting to the loop here.
        dialog->open();
        // Fires once events are processed; with the dialog as context, the call is dropped if the
        // dialog is destroyed first.
        if (act) QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
        // A guard so that a dialog that never closes fails the test instead of hanging it.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // A dialog already closed has sent finished() before the loop began, and entering it would
        // wait for the 60-second guard.
        if (dialog->isVisible()) loop.exec();
        return dialog->result();
    };
}
