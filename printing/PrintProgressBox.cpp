/*
 * Shows how far a job has come and records the wish to stop it. The button, Escape and the close
 * box all end in the same click handler, which sets a flag; the job has to ask isAborted() and
 * stop by itself.
 */
#include "PrintProgressBox.h"

#include "Language.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

PrintProgressBox::PrintProgressBox(QWidget* parent, const QString& title)
    : QDialog(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(lng(Lng::Pulsanti::Annulla), this))
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    m_bar->setRange(0, 100);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_aborted = true;
        m_cancel->setEnabled(false);
    });
}

void PrintProgressBox::setProgress(const QString& text, int percent)
{
    m_text->setText(text);
    m_bar->setValue(std::clamp(percent, 0, 100));
}

void PrintProgressBox::reject()
{
    // QDialog::reject() is not called, so the box stays open. A disabled button means the abort is
    // already noted.
    if (m_cancel->isEnabled()) m_cancel->click();
}
