#include "ScriptedPrompt.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>

ScriptedPrompt::ScriptedPrompt()
{
    setPromptService(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    setPromptService(nullptr);
}

int ScriptedPrompt::message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                            QWidget*)
{
    shown.append({icon, buttons, title, text});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    if (buttons == MsgButtons::Ok) return vbOK; // a plain notice needs no script
    ++unexpected;
    return buttons == MsgButtons::OkCancel ? vbCancel : vbNo;
}

QString ScriptedPrompt::nextFile()
{
    if (files.empty()) {
        ++unexpected;
        return {};
    }
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompt::openFileName(const FileDialogRequest&)
{
    return nextFile();
}

QString ScriptedPrompt::saveFileName(const FileDialogRequest&)
{
    return nextFile();
}

QString ScriptedPrompt::existingDirectory(QWidget*, const QString&, const QString&)
{
    return nextFile();
}

std::optional<QString> ScriptedPrompt::text(QWidget*, const QString&, const QString&, const QString&, bool)
{
    if (texts.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    const QString t = texts.front();
    texts.pop_front();
    if (t.isNull()) return std::nullopt;
    return t;
}

std::optional<int> ScriptedPrompt::pick(QWidget*, const QString&, const QString&, const QStringList& items)
{
    pickLists.append(items);
    if (picks.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    const int a = picks.front();
    picks.pop_front();
    if (a < 0 || a >= items.size()) return std::nullopt;
    return a;
}

bool ScriptedPrompt::printerSetup(QWidget*, QPrinter&)
{
    if (printerAnswers.empty()) {
        ++unexpected;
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
        ++unexpected;
        dialog->reject();
        return QDialog::Rejected;
    }
    auto handler = dialogs.front();
    dialogs.pop_front();
    return handler(dialog);
}

std::function<int(QDialog*)> ScriptedPrompt::runUntilClosed(std::function<void(QDialog*)> act)
{
    return [act](QDialog* dialog) {
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog->open();
        if (act) QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
        // A guard so that a dialog that never closes fails the test instead of hanging it.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (dialog->isVisible()) loop.exec();
        return dialog->result();
    };
}
