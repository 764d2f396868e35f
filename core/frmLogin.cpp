/*
 * Asks for a user name and password and closes as accepted once fnLookupUser() finds them. The
 * constructor builds the window without its texts, which fnInit() sets from the language table.
 * The first show may start an automatic login, which fills the boxes from the configuration and
 * clicks OK after a delay, so typed and automatic logins take the same path through cmdOK_Click().
 * A failed login leaves the window open for another try.
 */
#include "frmLogin.h"

#include "Config.h"
#include "Icons.h"
#include "Language.h"
#include "Login.h"
#include "Platform.h"
#include "PlatformKeys.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "cKeyValidator.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kMaxLength = 20;

QLineEdit* serialBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    // QLineEdit applies this limit to text set by code too, so the configured name and password
    // are also cut at 20 characters.
    box->setMaxLength(kMaxLength);
    box->setProperty("Tag", QStringLiteral("Serial")); // the key filter reads it
    return box;
}
} // namespace

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    lblFrmTitle = new QLabel(this);
    QFont titleFont = lblFrmTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblFrmTitle->setFont(titleFont);

    imgIcona = new QLabel(this);
    imgIcona->setPixmap(t4Pixmap(IconRole::Login, QSize(32, 32)));
    setWindowIcon(t4Icon(IconRole::Program));

    lblUserName = new QLabel(this);
    lblPassword = new QLabel(this);
    txtUserName = serialBox(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = serialBox(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblUserName->setBuddy(txtUserName);
    lblPassword->setBuddy(txtPassword);

    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    cmdAnnulla = new QPushButton(this); // Esc rejects the dialog
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    // With auto-default off on both other buttons, Enter keeps meaning OK even when one of them
    // has the focus.
    cmdAiuto->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(lblUserName, 0, 0);
    fields->addWidget(txtUserName, 0, 1);
    fields->addWidget(lblPassword, 1, 0);
    fields->addWidget(txtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAiuto);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    band->addWidget(imgIcona);
    band->addWidget(lblFrmTitle, 1);
    layout->addLayout(band);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The layout keeps the dialog at its ideal size, so the window adapts when fnInit() fills in
    // the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    (new cKeyValidator(this))->install(this);
    fnPlatformKeys(this);
    // Set before any focus change, so cmdAiuto_Click() has a box to return to from the start.
    m_lastBox = txtUserName;
    // Focus moving to a button or out of the program is ignored, so m_lastBox still names the box
    // used before the help button was pressed. With this as the context, the connection ends with
    // the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == txtUserName || now == txtPassword) m_lastBox = static_cast<QLineEdit*>(now);
    });

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmLogin::cmdAiuto_Click);
}

void frmLogin::fnInit()
{
    const QString title = lng(Lng::Login::Titolo);
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    lblUserName->setText(lng(Lng::Login::UserName));
    lblPassword->setText(lng(Lng::Login::Password));
    cmdOK->setText(lng(Lng::Pulsanti::OK));
    cmdAnnulla->setText(lng(Lng::Pulsanti::Annulla));
}

void frmLogin::fnCallUnload()
{
    reject();
}

void frmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes each time the window is shown again; the automatic login may start only
    // at the first.
    if (m_activated) return;
    m_activated = true;
    fnAutoLogin();
}

void frmLogin::fnAutoLogin()
{
    // m_activated covers this window alone, while the session's flag also holds for login windows
    // opened later.
    if (session().bAutoLoginDone || !config().bAvvioCollegati) return;
    // Tried once per run, whatever comes of it: the login after a log-off is always typed.
    session().bAutoLoginDone = true;
    txtUserName->setText(config().sAvvioUserName);
    txtPassword->setText(config().sAvvioPassword);
    // The dialog may have been closed during the delay, hence the visibility check; if it has been
    // destroyed, the timer does not fire, as it is bound to this.
    QTimer::singleShot(kAutoLoginDelayMs, this, [this] {
        if (isVisible()) cmdOK->click();
    });
}

void frmLogin::cmdOK_Click()
{
    // The trimmed texts are put back in the boxes, so the user sees exactly what is looked up, and
    // a box holding only spaces counts as empty below.
    txtUserName->setText(txtUserName->text().trimmed());
    txtPassword->setText(txtPassword->text().trimmed());
    // The user name is checked first and the loop stops at the first empty box, so one error is
    // shown at a time. The message takes the field's name from its label, which fnInit() must have
    // filled.
    for (QLineEdit* box : {txtUserName, txtPassword}) {
        if (!box->text().isEmpty()) continue;
        fnShowOwnError(errCampoOmesso, box == txtUserName ? lblUserName->text() : lblPassword->text());
        box->setFocus();
        return;
    }

    switch (fnLookupUser(txtUserName->text(), txtPassword->text(), session())) {
    case LoginLookup::Found:
        accept();
        return;
    case LoginLookup::NotFound:
        fnShowOwnError(errUsrInesistente, txtUserName->text());
        // Both texts stay in place and the focus goes to the password, ready to be corrected.
        txtPassword->setFocus();
        return;
    case LoginLookup::Failed:
        // Say so and let the user try again, rather than close the window without a word.
        fnShowMessage(Msg::NonRiuscita);
        return;
    }
}

void frmLogin::cmdAiuto_Click()
{
    fnShowHelp(this, QStringLiteral("finestra_principale.html"));
    // Back in the login, the typing goes on in the box it left and Enter logs in from there.
    m_lastBox->setFocus(Qt::OtherFocusReason);
}
