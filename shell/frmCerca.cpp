/*
 * Asks for a code, looks it up in the table described by m_target and gives the found key to
 * m_source. The header's setters name the table, the fields and the opener, and fnInit sets the
 * captions; both belong before the dialog is used. onOK then checks the text, searches, passes the
 * key on and closes. With an unusable text or no match the dialog stays open.
 */
#include "frmCerca.h"

#include "Icons.h"
#include "Language.h"
#include "RecordFinder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmCerca::frmCerca(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCerca"));
    auto* grid = new QGridLayout(this);
    lblCerca = new QLabel(this);
    txtCerca = new QLineEdit(this);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    txtCerca->setProperty("Tag", QStringLiteral("Standard"));
    lblCerca->setBuddy(txtCerca);
    grid->addWidget(lblCerca, 0, 0);
    grid->addWidget(txtCerca, 0, 1);

    auto* row = new QHBoxLayout;
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setVisible(false);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    row->addWidget(cmdAiuto);
    row->addStretch(1);
    row->addWidget(cmdOK);
    row->addWidget(cmdAnnulla);
    grid->addLayout(row, 1, 0, 1, 2);

    connect(cmdOK, &QPushButton::clicked, this, &frmCerca::onOK);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject); // Esc too
}

void frmCerca::fnInit()
{
    setWindowTitle(lng(Lng::Cerca::Titolo));
    lblCerca->setText(lng(Lng::Cerca::Cerca));
    cmdOK->setText(lng(Lng::Pulsanti::OK));
    cmdAnnulla->setText(lng(Lng::Pulsanti::Annulla));
    setWindowIcon(t4Icon(IconRole::Find));
    m_keyFilter.install(this);
    // The size is fixed last, since the captions set above decide how much room is needed.
    setFixedSize(sizeHint());
}

void frmCerca::fnCallUnload()
{
    reject();
}

void frmCerca::onOK()
{
    QString text = txtCerca->text();
    const auto value = fnCercaValue(text, m_target.valType);
    // The box is refilled from the local text after fnCercaValue has had it, even when no value
    // comes back.
    txtCerca->setText(text);
    if (!value) {
        fnShowOwnError(errCampoOmesso, lblCerca->text());
        return;
    }
    const auto id = fnCercaFind(Archive::archive(), m_target, *value);
    if (!id) return; // not found: silent, the user may try again
    // Without a source form the dialog still closes as accepted, but the key goes nowhere.
    if (m_source) m_source->fnCallFindRecord(*id);
    accept();
}
