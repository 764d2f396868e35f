#include "DialogFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout* fnDialogFrame(QDialog* dialog, const QString& name, IconRole picture, const QString& title,
                           QLabel** pictureLabel)
{
    dialog->setObjectName(name);
    dialog->setModal(true);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title);
    auto* top = new QVBoxLayout(dialog);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(dialog);
    icon->setObjectName(QStringLiteral("imgIcona"));
    icon->setPixmap(t4Pixmap(picture, QSize(32, 32)));
    auto* caption = new QLabel(title, dialog);
    caption->setObjectName(QStringLiteral("lblTitolo"));
    caption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    head->addWidget(icon);
    head->addWidget(caption, 1);
    top->addLayout(head);
    if (pictureLabel) *pictureLabel = icon;
    return top;
}
