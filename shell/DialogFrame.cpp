/*
 * Stacks three zones in the dialog's vertical layout: a grey band, a body that starts empty, and a
 * button row that addButton fills from left to right.
 */
#include "DialogFrame.h"

#include "PlatformKeys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogFrame::DialogFrame(QDialog* dialog) : m_dialog(dialog)
{
    auto* top = new QVBoxLayout(dialog);
    auto* strip = new QWidget(dialog);
    strip->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    band = new QHBoxLayout(strip);
    imgIcona = new QLabel(strip);
    imgIcona->setObjectName(QStringLiteral("imgIcona"));
    lblFrmTitle = new QLabel(strip);
    lblFrmTitle->setObjectName(QStringLiteral("lblFrmTitle"));
    lblFrmTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    band->addWidget(imgIcona);
    band->addWidget(lblFrmTitle);
    band->addStretch(1);
    top->addWidget(strip);
    // Made without a parent: addLayout hands it to the dialog's layout, which then owns it. The
    // button row below works the same way.
    body = new QVBoxLayout;
    top->addLayout(body);
    buttons = new QHBoxLayout;
    top->addLayout(buttons);
    fnPlatformKeys(dialog);
}

QPushButton* DialogFrame::addButton(const char* name, const QString& text)
{
    auto* b = new QPushButton(text, m_dialog);
    // The object name lets the button be found with findChild or from a style sheet.
    b->setObjectName(QLatin1String(name));
    // Enter in a box belongs to the box (look-ups, the list), never to a default button.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
}
