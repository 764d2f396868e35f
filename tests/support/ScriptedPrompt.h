// A prompt service for tests: answers come from queues the test fills and every message shown is
// recorded. A question nobody scripted fails the running test (and gets No/Cancel so the code goes on),
// and so does a scripted answer still unused when the prompt goes away; plain notices need no script.
#pragma once

#include "PromptService.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

class ScriptedPrompt : public PromptService
{
public:
    struct Shown
    {
        MsgIcon icon;
        MsgButtons buttons;
        QString title;
        QString text;
    };

    ScriptedPrompt();           // installs itself
    ~ScriptedPrompt() override; // restores the Qt service; fails the test if an answer was never asked

    // Answers for message(), in order (vbYes, vbNo, vbOK...).
    std::deque<int> answers;
    // Answers for the file, folder and text dialogs (empty string = cancelled).
    std::deque<QString> files;
    std::deque<QString> texts; // a null QString() answers Cancel
    std::deque<bool> printerAnswers;
    // Answers for the pick lists: the index of the chosen item, -1 for Cancel.
    std::deque<int> picks;
    // Handlers for modal windows: each receives the dialog and returns its result.
    std::deque<std::function<int(QDialog*)>> dialogs;

    // Called with every message as it is shown, before its answer is taken: what another user does
    // while the question is open.
    std::function<void(const Shown&)> onMessage;

    QList<Shown> shown;                    // every message shown, in order
    QList<FileDialogRequest> fileRequests; // every open and save dialog asked for, in order
    QStringList dialogTitles;              // window titles of every modal window run
    QList<QStringList> pickLists;          // the items of every pick list offered, in order
    int unexpected = 0;                    // prompts that found no scripted answer

    // The opt-out for a test that lets prompts go unanswered on purpose: they get No/Cancel and are
    // only counted in `unexpected`.
    bool allowUnscripted = false;

    // A dialog handler that lets the dialog run its own event loop until it closes by itself,
    // after calling act (if given) once it is shown.
    static std::function<int(QDialog*)> runUntilClosed(std::function<void(QDialog*)> act = {});

    int message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                QWidget* parent = nullptr) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString existingDirectory(QWidget* parent, const QString& title, const QString& directory) override;
    std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                const QString& value = {}, bool password = false) override;
    std::optional<int> pick(QWidget* parent, const QString& title, const QString& label,
                            const QStringList& items) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
    int execDialog(QDialog* dialog) override;

private:
    QString nextFile(const QString& title);
    void unscripted(const QString& what, const QString& title);
};
