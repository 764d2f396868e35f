// The one door through which every modal question, message box, file dialog and modal window passes,
// so that tests can script the answers and never block on a real modal box.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

// Button results, as the callers compare them: a question answered No gives vbNo, 7.
enum MsgResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
// YesNoDefaultNo: a question whose Yes throws work away, so that Enter alone keeps it.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel };

struct FileDialogRequest
{
    QWidget* parent = nullptr;
    QString title;
    QString directory;
    QString filter;        // Qt filter form, "File JPEG (*.jpg)"
    bool mustExist = true; // open dialogs: the file must exist
    QString defaultSuffix; // save dialogs: added to a name typed without it ("pdf")
};

class PromptService
{
public:
    virtual ~PromptService() = default;

    // A message box; returns one of MsgResult.
    virtual int message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                        QWidget* parent = nullptr) = 0;
    // File and folder dialogs; an empty string means cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& title, const QString& directory) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                        const QString& value = {}, bool password = false) = 0;
    // A choice from a list of texts; the index of the chosen one, nullopt when cancelled.
    virtual std::optional<int> pick(QWidget* parent, const QString& title, const QString& label,
                                    const QStringList& items) = 0;
    // The printer dialog in its set-up form; true when the user accepted it.
    virtual bool printerSetup(QWidget* parent, QPrinter& printer) = 0;
    // Runs a modal window and returns its result code (QDialog::Accepted/Rejected or the dialog's own).
    virtual int execDialog(QDialog* dialog) = 0;
};

// The service in force; the Qt widgets one unless a test installed another.
PromptService& prompt();
// Installs a service (not owned); nullptr restores the Qt widgets one.
void setPromptService(PromptService* service);

// The real one, on PromptMessageBox, QFileDialog, QInputDialog and QPrintDialog.
class QtPromptService : public PromptService
{
public:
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
};
