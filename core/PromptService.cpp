#include "PromptService.h"

#include "PlatformKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {
QtPromptService g_qtPrompt;
PromptService* g_prompt = nullptr;

QWidget* ownerOr(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

PromptService& prompt()
{
    return g_prompt ? *g_prompt : static_cast<PromptService&>(g_qtPrompt);
}

void setPromptService(PromptService* service)
{
    g_prompt = service;
}

int QtPromptService::message(MsgIcon icon, MsgButtons buttons, const QString& title, const QString& text,
                             QWidget* parent)
{
    QMessageBox box(ownerOr(parent));
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::None:
        break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (auto* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral("Sì"));
    if (auto* cancel = box.button(QMessageBox::Cancel)) cancel->setText(QStringLiteral("Annulla"));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return vbOK;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    default:
        return vbCancel;
    }
}

QString QtPromptService::openFileName(const FileDialogRequest& r)
{
    QFileDialog dlg(ownerOr(r.parent), r.title, r.directory, r.filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

QString QtPromptService::saveFileName(const FileDialogRequest& r)
{
    QFileDialog dlg(ownerOr(r.parent), r.title, r.directory, r.filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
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
    if (dlg.exec() != QDialog::Accepted || !list || list->currentIndex() < 0) return std::nullopt;
    return list->currentIndex();
}

bool QtPromptService::printerSetup(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dlg(&printer, ownerOr(parent));
    return dlg.exec() == QDialog::Accepted;
}

int QtPromptService::execDialog(QDialog* dialog)
{
    fnPlatformKeys(dialog);
    return dialog->exec();
}
