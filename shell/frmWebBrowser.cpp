/*
 * Puts an address box, a tool bar and a page view into one child window and sends each entered
 * address where it belongs. Vai, Enter, Home and Aggiorna all end in fnNavigate, which reads
 * txtURL and lets fnBrowserTarget choose between the view, the desktop and doing nothing. The
 * constructor builds the widgets without captions, so fnInit must follow to supply them in the
 * current language.
 */
#include "frmWebBrowser.h"

#include "BrowserView.h"
#include "Config.h"
#include "Icons.h"
#include "Language.h"
#include "Platform.h"
#include "PromptService.h"
#include "WindowManager.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

frmWebBrowser::frmWebBrowser(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmWebBrowser"));
    setMinimumSize(400, 400);

    atbChild = new QToolBar(QStringLiteral("barToolbar"), this);
    atbChild->setObjectName(QStringLiteral("atbChild"));
    atbChild->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Creates an action with an icon but no caption; its object name does not depend on the
    // language.
    const auto tool = [this](const char* name, IconRole role) {
        QAction* a = atbChild->addAction(t4Icon(role), QString());
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuIndietro = tool("mnuIndietro", IconRole::BrowserIndietro);
    mnuAvanti = tool("mnuAvanti", IconRole::BrowserAvanti);
    mnuStop = tool("mnuStop", IconRole::BrowserStop);
    mnuHome = tool("mnuHome", IconRole::BrowserHome);
    mnuAggiorna = tool("mnuAggiorna", IconRole::BrowserAggiorna);
    mnuPreferiti = tool("mnuPreferiti", IconRole::BrowserPreferiti);
    mnuChiudi = tool("mnuChiudi", IconRole::BrowserChiudi);

    txtURL = new QLineEdit(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setProperty("Tag", QStringLiteral("Http"));
    cmdVai = new QPushButton(this);
    cmdVai->setObjectName(QStringLiteral("cmdVai"));
    cmdVai->setDefault(true);
    m_view = createBrowserView(this);
    webMain = m_view->widget();
    stbBrowser = new QStatusBar(this);
    stbBrowser->setObjectName(QStringLiteral("stbBrowser"));
    stbBrowser->setSizeGripEnabled(false);

    auto* address = new QHBoxLayout;
    address->addWidget(txtURL, 1);
    address->addWidget(cmdVai);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(atbChild);
    layout->addLayout(address);
    layout->addWidget(webMain, 1);
    layout->addWidget(stbBrowser);

    connect(cmdVai, &QPushButton::clicked, this, &frmWebBrowser::fnNavigate);
    connect(txtURL, &QLineEdit::returnPressed, this, &frmWebBrowser::fnNavigate);
    connect(mnuIndietro, &QAction::triggered, m_view, &BrowserView::back);
    connect(mnuAvanti, &QAction::triggered, m_view, &BrowserView::forward);
    // Stop also empties the box, so Aggiorna does nothing until the box is filled again.
    connect(mnuStop, &QAction::triggered, this, [this] {
        m_view->stop();
        txtURL->clear();
    });
    connect(mnuHome, &QAction::triggered, this, [this] {
        txtURL->setText(homeAddress());
        fnNavigate();
    });
    // Reads txtURL anew rather than asking the view to reload, so text typed since the last load
    // is what gets opened.
    connect(mnuAggiorna, &QAction::triggered, this, &frmWebBrowser::fnNavigate);
    connect(mnuChiudi, &QAction::triggered, this, [this] { fnUnloadForm(this); });
    // The start and the end of a load are all that the status bar follows.
    connect(m_view, &BrowserView::loadStarted, stbBrowser, &QStatusBar::clearMessage);
    connect(m_view, &BrowserView::loadFinished, stbBrowser, [this] { stbBrowser->clearMessage(); });
    m_keyFilter.install(this);
}

void frmWebBrowser::fnInit()
{
    // Comes first because the notice below takes its title from windowTitle(), which this call
    // sets.
    fnApplyLanguage();
    if (fnTakeSandboxNotice())
        prompt().message(MsgIcon::Information, MsgButtons::Ok, windowTitle(),
                         lng(Lng::Browser::SenzaSandbox));
}

void frmWebBrowser::fnApplyLanguage()
{
    setWindowTitle(lng(Lng::Calendario::TitoloBrowser));
    cmdVai->setText(lng(Lng::Calendario::Vai));
    const std::pair<QAction*, LngKey> captions[] = {
        {mnuIndietro, Lng::Calendario::Indietro}, {mnuAvanti, Lng::Calendario::Avanti},
        {mnuStop, Lng::Calendario::Stop},         {mnuHome, Lng::Calendario::Home},
        {mnuAggiorna, Lng::Calendario::Aggiorna}, {mnuPreferiti, Lng::Calendario::Preferiti},
        {mnuChiudi, Lng::Calendario::Chiudi},
    };
    for (const auto& [action, key] : captions) {
        const QString caption = lng(key);
        action->setText(caption);
        // A tool tip would show the mnemonic mark literally, so it is removed there: &Stop becomes
        // Stop, while the action's text keeps it.
        action->setToolTip(QString(caption).remove(QLatin1Char('&')));
    }
}

QString frmWebBrowser::homeAddress()
{
    const QString home = config().sHomePage.trimmed();
    // A path names a page under the program folder; anything else is an address.
    const QUrl page = fnShellTarget(home);
    // A resolved page goes into the box as a full URL, which fnNavigate reads like typed text;
    // otherwise the trimmed setting is used as written.
    return page.isEmpty() ? home : page.toString();
}

void frmWebBrowser::fnNavigate()
{
    const QString text = txtURL->text().trimmed();
    if (text.isEmpty()) return;
    // fromUserInput completes what people type, such as a bare host name, which gets the http
    // scheme. Text it cannot read gives an invalid URL, and that too passes fnBrowserTarget before
    // anything is loaded.
    const QUrl url = QUrl::fromUserInput(text);
    switch (fnBrowserTarget(url)) {
    case BrowserTarget::Show:
        m_view->load(url);
        break;
    case BrowserTarget::HandOver:
        fnShellOpen(this, url.toString());
        break;
    // A refused address is dropped without a message: the page shown and the typed text stay as
    // they are.
    case BrowserTarget::Refuse:
        break;
    }
}
