/*
 * Builds the print-options dialog and turns the state of its controls into a first page, a last
 * page and a number of copies. The constructor creates and wires the controls, setRange presets a
 * page range afterwards, and the getters read the controls at the moment they are called. The
 * range radio button decides whether the two page boxes count at all.
 */
#include "PrintOptionsDialog.h"

#include "Language.h"
#include "ReportEngine.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

PrintOptionsDialog::PrintOptionsDialog(QWidget* parent, const QString& text, int copies)
    : QDialog(parent), m_all(new QRadioButton(QStringLiteral("Tutte le pagine"), this)),
      m_range(new QRadioButton(QStringLiteral("Pagine"), this)), m_from(new QSpinBox(this)),
      m_to(new QSpinBox(this)), m_copies(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("Opzioni di stampa"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    layout->addWidget(m_all);
    auto* range = new QHBoxLayout;
    range->addWidget(m_range);
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral("a"), this));
    range->addWidget(m_to);
    layout->addLayout(range);
    // The boxes stop one below LL_NO_LAST_PAGE, so a page typed here cannot be mistaken for the
    // value lastPage() returns for all pages.
    for (QSpinBox* s : {m_from, m_to})
        s->setRange(1, LL_NO_LAST_PAGE - 1);
    m_from->setValue(1);
    m_to->setValue(1);
    m_all->setChecked(true);
    // Changing a page number selects the range for the user. The connections come after the
    // initial values are set, so filling the boxes does not count as a choice.
    connect(m_from, &QSpinBox::valueChanged, this, [this] { m_range->setChecked(true); });
    connect(m_to, &QSpinBox::valueChanged, this, [this] { m_range->setChecked(true); });
    auto* form = new QFormLayout;
    m_copies->setRange(1, 999);
    m_copies->setValue(std::max(1, copies));
    form->addRow(QStringLiteral("Copie"), m_copies);
    layout->addLayout(form);
    m_offerCopies = copies >= 1;
    m_copies->setVisible(m_offerCopies);
    // The form made this label itself, and it would stay visible beside a hidden box.
    form->labelForField(m_copies)->setVisible(m_offerCopies);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(lng(Lng::Pulsanti::OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(lng(Lng::Pulsanti::Annulla));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int PrintOptionsDialog::firstPage() const
{
    return m_range->isChecked() ? m_from->value() : 1;
}

int PrintOptionsDialog::lastPage() const
{
    // The first page wins over a smaller last page: 5 to 3 gives 5 to 5.
    return m_range->isChecked() ? std::max(m_from->value(), m_to->value()) : LL_NO_LAST_PAGE;
}

int PrintOptionsDialog::copies() const
{
    return m_offerCopies ? m_copies->value() : 1;
}

void PrintOptionsDialog::setRange(int first, int last)
{
    m_from->setValue(first);
    m_to->setValue(std::max(first, last));
    // Needed although the boxes select the range on a change: setRange(1, 1) on a new dialog
    // changes no value, so no signal would come.
    m_range->setChecked(true);
}
