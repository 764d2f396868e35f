/*
 * Gives the program one replaceable place for its questions to the user, with a default that runs
 * Qt dialogs. Callers reach it through an accessor that prefers an installed service. The
 * default's methods block until the dialog closes and, where no parent is given, attach it to the
 * active window. Cancelling gives an empty string for file and folder choices and no value for
 * text and list entries.
 */
#include "PromptService.h"

#include "PlatformKeys.h"
#include "PromptMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
QtPromptService g_qtPrompt;
PromptService* g_prompt = nullptr;

QWidget* ownerOr(QWidget* parent)
{
    // May still be null when no window of the program is active; the dialog then has no owner.
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

PromptService& prompt()
{
    return g_prompt ? *g_prompt : static_cast<PromptService&>(g_qtPrompt);
}

// The service is not owned, so it must outlive its use here; null brings back the Qt one.
void setPromptService(PromptService* service)
{
    g_prompt = service;
}

int QtPromptService::message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                             QWidget* parent)
{
    PromptMessageBox box(icon, buttons, title, text, ownerOr(parent));
    return box.ask();
}

QString QtPromptService::openFileName(const FileDialogRequest& r)
{
    QFileDialog dlg(ownerOr(r.parent), r.title, r.directory, r.filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name that does not exist yet.
    dlg.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

QString QtPromptService::saveFileName(const FileDialogRequest& r)
{
    QFileDialog dlg(ownerOr(r.parent), r.title, r.directory, r.filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without a suffix: with "txt", "elenco" becomes "elenco.txt".
    dlg.setDefaultSuffix(r.defaultSuffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

QString QtPromptService::existingDirectory(QWidget* parent, const QString& title, const QString& directory)
{
    return QFileDialog::getExistingDirectory(ownerOr(parent), title, directory, QFileDialog::ShowDirsOnly);
}

std::optional<QString> QtPromptService::text(QWidget* parent, const QString& title, const QString& label,
                                             const QString& value, bool password)
{
    bool ok = false;
    const QString result = QInputDialog::getText(
        ownerOr(parent), title, label, password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    // Keeps a cancelled entry apart from an empty text confirmed with OK.
    if (!ok) return std::nullopt;
    return result;
}

std::optional<int> QtPromptService::pick(QWidget* parent, const QString& title, const QString& label,
                                         const QStringList& items)
{
    QInputDialog dlg(ownerOr(parent));
    dlg.setWindowTitle(title);
    dlg.setLabelText(label);
    dlg.setComboBoxItems(items);
    dlg.setComboBoxEditable(false);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Annulla"));
    // The list's own index, since two items may read alike.
    auto* list = dlg.findChild<QComboBox*>();
    // An empty list has index -1 and counts as no choice, even after OK.
    if (dlg.exec() != QDialog::Accepted || !list || list->currentIndex() < 0) return std::nullopt;
    return list->currentIndex();
}

bool QtPromptService::printerSetup(QWidget* parent, QPrinter& printer)
{
    // The dialog works on the caller's printer, so accepted settings stay in that object.
    QPrintDialog dlg(&printer, ownerOr(parent));
    return dlg.exec() == QDialog::Accepted;
}

int QtPromptService::execDialog(QDialog* dialog)
{
    // Must come before exec(), which returns only once the dialog is closed.
    fnPlatformKeys(dialog);
    return dialog->exec();
}
