#include "frmAboutBox.h"

#include "Config.h"
#include "Icons.h"
#include "Language.h"
#include "Platform.h"
#include "ProgramVersion.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

frmAboutBox::frmAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAboutBox"));
    // This full set of flags replaces the dialog's default ones. The hint gives a thin frame on
    // Windows only; the size itself is fixed in fnInit.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    imgInfoScreen = new QLabel(this);
    imgInfoScreen->setObjectName(QStringLiteral("imgInfoScreen"));
    imgInfoScreen->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    imgIcona = new QLabel(this);
    imgIcona->setObjectName(QStringLiteral("imgIcona"));
    lblTitolo = new QLabel(this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    QFont bold = lblTitolo->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    lblTitolo->setFont(bold);
    lblPerWindows = new QLabel(this);
    lblPerWindows->setObjectName(QStringLiteral("lblPerWindows"));
    lblVersione = new QLabel(this);
    lblVersione->setObjectName(QStringLiteral("lblVersione"));
    txtCopyright = new QPlainTextEdit(this);
    txtCopyright->setObjectName(QStringLiteral("txtCopyright"));
    txtCopyright->setReadOnly(true);
    txtCopyright->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCopyright->setFixedHeight(110);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto* layout = new QGridLayout(this);
    // The picture spans rows 0 to 3 beside the texts, which leaves row 4 to the OK button.
    layout->addWidget(imgInfoScreen, 0, 0, 4, 1, Qt::AlignTop);
    auto* title = new QHBoxLayout;
    title->addWidget(imgIcona);
    title->addWidget(lblTitolo, 1);
    layout->addLayout(title, 0, 1);
    layout->addWidget(lblPerWindows, 1, 1);
    layout->addWidget(lblVersione, 2, 1);
    layout->addWidget(txtCopyright, 3, 1);
    layout->addWidget(cmdOK, 4, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    // Esc rejects a dialog, Enter presses the default button: both close the box as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAboutBox::fnInit()
{
    fnApplyLanguage();
    fnSetFormIcons(this);
    cmdOK->setCursor(Qt::PointingHandCursor);
    imgInfoScreen->setPixmap(t4Pixmap(IconRole::About, QSize(120, 160)));
    imgIcona->setPixmap(t4Pixmap(IconRole::Program, QSize(32, 32)));
    // Has to come last, because the size hint depends on the texts and pictures set above. The
    // width is at least 460 and the height is the hint's own: 400 x 300 becomes 460 x 300, while
    // 520 x 300 stays.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void frmAboutBox::fnApplyLanguage()
{
    const QString title = QLatin1String(kProgramTitle);
    setWindowTitle(lng(Lng::Informazioni::Titolo) + QLatin1Char(' ') + title);
    lblTitolo->setText(title);
    lblPerWindows->setText(lng(Lng::Informazioni::PerWindows));
    lblVersione->setText(QStringLiteral("%1 %2.%3.%4")
                             .arg(lng(Lng::Informazioni::Versione))
                             .arg(kVersionMajor)
                             .arg(kVersionMinor)
                             .arg(kVersionRevision));
    // This text is fixed in Italian and does not come from lng(), so a change of language leaves
    // it as it is; only the title is inserted.
    txtCopyright->setPlainText(
        QStringLiteral("%1 è protetto dalle leggi sul diritto d'autore. Il programma è concesso in uso al "
                       "negozio che lo ha installato: non può essere copiato, ceduto o modificato senza "
                       "il consenso dell'autore. Il programma è fornito così com'è, senza garanzie di alcun "
                       "tipo; l'autore non risponde dei danni derivanti dal suo uso.")
            .arg(title));
    cmdOK->setText(lng(Lng::Pulsanti::OK));
}

void frmAboutBox::fnCallUnload()
{
    // Closes the box with the same accepted result as the OK button.
    accept();
}

// Without a parent the active window serves as owner, and with neither the position is left alone.
// For an owner frame 1000 wide at x = 0 and a box 460 wide, x becomes 499 - 229 = 270.
void frmAboutBox::showEvent(QShowEvent* event)
{
    // Centred on the main window.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        owner && owner != this)
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
