#include "BrowserView.h"
#include "Config.h"
#include "HelpWindow.h"
#include "Language.h"
#include "Login.h"
#include "Platform.h"
#include "RecordingUrlOpener.h"
#include "Schema.h"
#include "ScopedHook.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestSupport.h"
#include "WindowManager.h"
#include "frmLogin.h"
#include "frmWebBrowser.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <unistd.h>

namespace {
// A page that records what it was asked and reports loads only when the test says so.
class ScriptedView : public BrowserView
{
public:
    explicit ScriptedView(QWidget* parent) : BrowserView(parent), m_widget(new QWidget(parent)) {}
    QWidget* widget() override { return m_widget; }
    void load(const QUrl& url) override { loads << url; }
    void back() override { calls << "back"; }
    void forward() override { calls << "forward"; }
    void stop() override { calls << "stop"; }
    QString title() const override { return {}; }

    QList<QUrl> loads;
    QStringList calls;

private:
    QWidget* m_widget;
};
} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<RecordingUrlOpener> m_opener;

    static ScriptedView* scripted(frmWebBrowser& w) { return static_cast<ScriptedView*>(w.view()); }
    static void go(frmWebBrowser& w, const QString& text)
    {
        w.txtURL->setText(text);
        w.cmdVai->click();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestProgramFolder>();
        m_home->installResources();
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_opener = std::make_unique<RecordingUrlOpener>();
        fnResetLanguage();
        setBrowserViewFactory([](QWidget* parent) { return new ScriptedView(parent); });
    }
    void cleanup()
    {
        setBrowserViewFactory({});
        fnCloseAllForms();
        m_opener.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void textsAndTools()
    {
        frmWebBrowser w;
        w.fnInit();
        QCOMPARE(w.windowTitle(), QString("Web Browser"));
        QCOMPARE(w.cmdVai->text(), QString("Vai"));
        QStringList tools;
        for (QAction* a : w.atbChild->actions())
            tools << a->objectName() + "=" + a->text() + "/" + a->toolTip();
        QCOMPARE(tools,
                 QStringList({"mnuIndietro=Indietro/Indietro", "mnuAvanti=Avanti/Avanti", "mnuStop=Stop/Stop",
                              "mnuHome=Home/Home", "mnuAggiorna=Aggiorna/Aggiorna",
                              "mnuPreferiti=Preferiti/Preferiti", "mnuChiudi=Chiudi/Chiudi"}));
        QCOMPARE(w.txtURL->property("Tag").toString(), QString("Http"));
        QVERIFY(w.minimumSize().width() >= 400 && w.minimumSize().height() >= 400);
        // A caption with an accelerator keeps it; its tool tip does not.
        m_home->writeFile("Language.lng", "[CALENDARIO]\r\nStop =&Ferma\r\n");
        fnLoadLanguage();
        w.fnInit();
        QCOMPARE(w.mnuStop->text(), QString("&Ferma"));
        QCOMPARE(w.mnuStop->toolTip(), QString("Ferma"));
    }

    // Go and Enter, the empty box, Stop, Preferiti, Back, Forward and Aggiorna on a scripted page.
    void tools()
    {
        frmWebBrowser w;
        w.fnInit();
        ScriptedView* page = scripted(w);
        go(w, "  ");
        QVERIFY(page->loads.isEmpty());
        go(w, "www.example.com");
        QCOMPARE(page->loads, QList<QUrl>({QUrl("http://www.example.com")}));
        w.txtURL->setText("https://example.org/a");
        QTest::keyClick(w.txtURL, Qt::Key_Return);
        QCOMPARE(page->loads.last(), QUrl("https://example.org/a"));
        w.mnuAggiorna->trigger();
        QCOMPARE(page->loads.size(), 3);
        QCOMPARE(page->loads.last(), QUrl("https://example.org/a"));
        w.mnuIndietro->trigger();
        w.mnuAvanti->trigger();
        w.mnuStop->trigger();
        QCOMPARE(page->calls, QStringList({"back", "forward", "stop"}));
        QVERIFY(w.txtURL->text().isEmpty());
        w.mnuPreferiti->trigger();
        QCOMPARE(page->loads.size(), 3);
        QCOMPARE(page->calls.size(), 3);
        QVERIFY(m_prompt->shown.isEmpty());
        // The page stays visible however many pages are asked for.
        w.show();
        QVERIFY(w.webMain->isVisible());
        go(w, "example.com");
        go(w, "example.net");
        QVERIFY(w.webMain->isVisible());
    }

    void homeFromTheSetting()
    {
        frmWebBrowser w;
        w.fnInit();
        w.mnuHome->trigger();
        QCOMPARE(scripted(w)->loads.size(), 1);
        QCOMPARE(scripted(w)->loads[0].toLocalFile(),
                 QFileInfo(m_home->file("HELP/INDEX.HTML")).canonicalFilePath());
        QCOMPARE(w.txtURL->text(), scripted(w)->loads[0].toString());

        m_home->writeFile("Tavendo4.install.ini",
                          "[INSTALLAZIONE]\r\nHomePage=https://negozio.example.it/\r\n");
        m_home->reload();
        w.mnuHome->trigger();
        QCOMPARE(w.txtURL->text(), QString("https://negozio.example.it/"));
        QCOMPARE(scripted(w)->loads.last(), QUrl("https://negozio.example.it/"));
    }

    // Which addresses are shown, handed to the desktop or refused.
    void schemes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("handedOver");
        QTest::newRow("http") << "http://example.com/x"
                              << "http://example.com/x"
                              << "";
        QTest::newRow("https") << "https://example.com/"
                               << "https://example.com/"
                               << "";
        QTest::newRow("help page") << "HELP"
                                   << "HELP"
                                   << "";
        QTest::newRow("mailto") << "mailto:negozio@example.it"
                                << ""
                                << "mailto:negozio@example.it";
        QTest::newRow("file outside HELP") << "file:///etc/passwd"
                                           << ""
                                           << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << ""
                                    << "";
        QTest::newRow("ftp") << "ftp://example.com/"
                             << ""
                             << "";
    }
    void schemes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, handedOver);
        const QString helpPage =
            QUrl::fromLocalFile(QFileInfo(m_home->file("HELP/sconti.html")).canonicalFilePath()).toString();
        if (typed == "HELP") typed = shown = helpPage;
        frmWebBrowser w;
        w.fnInit();
        go(w, typed);
        QCOMPARE(scripted(w)->loads, shown.isEmpty() ? QList<QUrl>() : QList<QUrl>({QUrl(shown)}));
        QCOMPARE(m_opener->opened, handedOver.isEmpty() ? QList<QUrl>() : QList<QUrl>({QUrl(handedOver)}));
        QCOMPARE(fnBrowserTarget(QUrl::fromUserInput(typed)), !shown.isEmpty() ? BrowserTarget::Show
                                                              : !handedOver.isEmpty()
                                                                  ? BrowserTarget::HandOver
                                                                  : BrowserTarget::Refuse);
    }

    // Only the start and the end of a load write the status bar, and they empty it.
    void statusBar()
    {
        frmWebBrowser w;
        w.fnInit();
        w.stbBrowser->showMessage("vecchio");
        emit w.view()->loadStarted();
        QVERIFY(w.stbBrowser->currentMessage().isEmpty());
        w.stbBrowser->showMessage("vecchio");
        emit w.view()->loadFinished(true);
        QVERIFY(w.stbBrowser->currentMessage().isEmpty());
    }

    // A window without pending work: another working window takes its place without a question.
    void replacedWithoutAQuestion()
    {
        registerWindow("frmWebBrowser", [] { return new frmWebBrowser; });
        registerWindow("frmAltra", [] { return new QWidget; });
        QVERIFY(fnOpenForm("frmWebBrowser"));
        QVERIFY(fnIsFormLoaded("frmWebBrowser"));
        QVERIFY(fnOpenForm("frmAltra"));
        QVERIFY(!fnIsFormLoaded("frmWebBrowser"));
        QVERIFY(m_prompt->shown.isEmpty());
        QVERIFY(fnOpenForm("frmWebBrowser"));
        auto* w = static_cast<frmWebBrowser*>(fnFindForm("frmWebBrowser"));
        w->mnuChiudi->trigger();
        QVERIFY(!fnIsFormLoaded("frmWebBrowser"));
    }

    // A build without the engine: Go hands the address to the desktop's browser.
    void withoutTheEngine()
    {
        setBrowserViewFactory(&createSystemBrowserView);
        frmWebBrowser w;
        w.fnInit();
        go(w, "https://example.com/pagina");
        go(w, "javascript:alert(1)");
        QCOMPARE(m_opener->opened, QList<QUrl>({QUrl("https://example.com/pagina")}));
    }

    // Help that the desktop cannot open shows in the program's own window, over the window that asked
    // for it; the next page goes to the same window, and Chiudi puts it away.
    void helpWithoutADesktopBrowser()
    {
        const ScopedHook help(&setHelpWindow, HelpWindow(&fnShowHelpWindow));
        m_opener->answer = RecordingUrlOpener::Answer::OpensNothing;
        QWidget owner;
        owner.setWindowTitle("Sconti");
        owner.show();
        fnShowHelp(&owner, "sconti.html");
        QTRY_VERIFY(owner.findChild<frmWebBrowser*>());
        auto* window = owner.findChild<frmWebBrowser*>();
        QVERIFY(window->isWindow());
        QVERIFY(window->isVisible());
        const QUrl sconti =
            QUrl::fromLocalFile(QFileInfo(m_home->file("HELP/sconti.html")).canonicalFilePath());
        QCOMPARE(scripted(*window)->loads, QList<QUrl>{sconti});
        QCOMPARE(window->txtURL->text(), sconti.toString());

        m_opener->answer = RecordingUrlOpener::Answer::Refuses;
        fnShowHelp(&owner, "agenda.html");
        QCOMPARE(owner.findChildren<frmWebBrowser*>().size(), 1);
        QCOMPARE(scripted(*window)->loads.last().fileName(), QString("agenda.html"));
        window->mnuChiudi->trigger();
        QVERIFY(!window->isVisible());
        QVERIFY(m_prompt->shown.isEmpty());
        QCOMPARE(m_opener->opened.size(), 2);
    }

    // A build without the engine has no window of its own to show help in: the message says so, and the
    // page does not go back to the desktop that could not open it.
    void helpWithoutAnyBrowser()
    {
        const ScopedHook help(&setHelpWindow, HelpWindow(&fnShowHelpWindow));
        setBrowserViewFactory(&createSystemBrowserView);
        m_opener->answer = RecordingUrlOpener::Answer::Refuses;
        QWidget owner;
        owner.setWindowTitle("Sconti");
        QVERIFY(!fnShowHelp(&owner, "sconti.html"));
        QVERIFY(owner.findChildren<frmWebBrowser*>().isEmpty());
        QCOMPARE(m_opener->opened.size(), 1);
        QCOMPARE(m_prompt->shown.size(), 1);
        QCOMPARE(m_prompt->shown[0].text, QString("L'operazione richiesta non è stata effettuata!"));
    }

    // The real engine on a help page: the page loads and reports its title. Run as root, where the
    // engine cannot start its sandbox, it starts without one instead of ending the program, and the
    // user is told once.
    void realEngineShowsAHelpPage()
    {
#ifndef T4_HAVE_WEBENGINE
        QSKIP("built without Qt WebEngine");
#else
        setBrowserViewFactory({});
        frmWebBrowser w;
        w.fnInit();
        const QString notice =
            QStringLiteral("Su questo sistema il motore del browser integrato non può isolare "
                           "le pagine nella sua sandbox (per esempio perché il programma è "
                           "eseguito come root): le pagine si aprono senza.");
        if (::getuid() == 0) {
            QCOMPARE(m_prompt->shown.size(), 1);
            QCOMPARE(m_prompt->shown[0].text, notice);
            QCOMPARE(m_prompt->shown[0].icon, MsgIcon::Information);
        }
        const int notices = m_prompt->shown.size();
        frmWebBrowser second;
        second.fnInit();
        QCOMPARE(m_prompt->shown.size(), notices);
        w.resize(800, 600);
        w.show();
        QSignalSpy finished(w.view(), &BrowserView::loadFinished);
        w.mnuHome->trigger();
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(QTest::qWaitFor(
            [&] { return !w.view()->title().isEmpty() && !w.view()->title().startsWith("file:"); }, 20000));
        QCOMPARE(w.view()->title(), QString("Progetto Vendaro - Sommario"));
#endif
    }

    // The login's help on a till without a desktop browser, in the real engine (after the test above,
    // which sees the engine's one notice): the program's own window
    // comes up over the login, and once it is closed the typing goes on in the box it left and Enter
    // logs in from there.
    void loginGoesOnAfterTheHelp_data()
    {
        QTest::addColumn<bool>("fromPassword");
        QTest::newRow("from the password box") << true;
        QTest::newRow("from the user-name box") << false;
    }
    void loginGoesOnAfterTheHelp()
    {
#ifndef T4_HAVE_WEBENGINE
        QSKIP("built without Qt WebEngine: no help window of the program's own");
#else
        QFETCH(bool, fromPassword);
        setBrowserViewFactory({});
        session() = Session{};
        QString error;
        QVERIFY2(fnCreateArchive(config().sDatabase, "ADMIN", "ADMIN-1", &error), qPrintable(error));
        m_opener->answer = RecordingUrlOpener::Answer::OpensNothing;
        const ScopedHook help(&setHelpWindow, HelpWindow(&fnShowHelpWindow));

        QString helpPage, nameAfter;
        bool helpOverTheLogin = false, closed = false;
        m_prompt->dialogs.push_back([&](QDialog* d) {
            auto* w = static_cast<frmLogin*>(d);
            d->open();
            QApplication::setActiveWindow(d);
            if (!QTest::qWaitForWindowActive(d)) return int(QDialog::Rejected);
            // Part of the login typed, the box to go on in keeping the focus.
            w->txtUserName->setFocus();
            QTest::keyClicks(w->txtUserName, fromPassword ? "admin" : "adm");
            QTest::keyClick(w->txtUserName, Qt::Key_Tab);
            QTest::keyClicks(d->focusWidget(), fromPassword ? "admin-" : "admin-1");
            if (!fromPassword) QTest::mouseClick(w->txtUserName, Qt::LeftButton);

            QTest::mouseClick(w->cmdAiuto, Qt::LeftButton);
            frmWebBrowser* window = nullptr;
            const bool shown = QTest::qWaitFor(
                [&] {
                    window = d->findChild<frmWebBrowser*>();
                    return window && window->isVisible();
                },
                20000);
            if (!shown) return int(QDialog::Rejected);
            helpOverTheLogin = window->isWindow() && window->parentWidget() == d;
            helpPage = window->txtURL->text();
            window->mnuChiudi->trigger();
            QApplication::setActiveWindow(d);
            if (!QTest::qWaitForWindowActive(d)) return int(QDialog::Rejected);

            QObject::connect(d, &QDialog::finished, d, [&closed] { closed = true; });
            QTest::keyClicks(d->focusWidget(), fromPassword ? "1" : "in");
            nameAfter = w->txtUserName->text();
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            if (!closed) d->reject();
            return d->result();
        });

        QCOMPARE(fnLogin(), -1);
        QVERIFY(closed);
        QCOMPARE(session().lIDUtente, 1);
        QCOMPARE(nameAfter, QStringLiteral("ADMIN"));
        QVERIFY(helpOverTheLogin);
        QVERIFY2(helpPage.endsWith(QStringLiteral("/HELP/finestra_principale.html")), qPrintable(helpPage));
        QCOMPARE(m_opener->opened.size(), 1);
        // The only message on the way is the browser's notice where it runs without its sandbox.
        for (const ScriptedPrompt::Shown& s : std::as_const(m_prompt->shown))
            QCOMPARE(s.icon, MsgIcon::Information);
#endif
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_webbrowser.moc"
