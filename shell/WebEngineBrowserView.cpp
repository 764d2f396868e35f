// The browser view on Qt WebEngine; a build without the module makes none.
#include "BrowserView.h"

#ifdef T4_HAVE_WEBENGINE

#include "Platform.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <cerrno>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {
bool g_noticeDue = false;

// Whether the engine can start its sandbox here. It refuses to start at all as root, and without a set-uid
// helper it needs a process to be able to make a user namespace; it would end the whole program in either
// case, so a child process tries first.
bool sandboxUsable()
{
    if (getuid() == 0 || geteuid() == 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Before the engine's first page: where its sandbox cannot start, the engine starts without it (its
// documented switch), and the browser says so once. A switch set from outside is left as it is.
void prepareEngine()
{
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || sandboxUsable()) return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    g_noticeDue = true;
}

// Every navigation, typed or followed from a page, passes the same schemes as the address box.
class CheckedPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        switch (fnBrowserTarget(url)) {
        case BrowserTarget::Show:
            return true;
        case BrowserTarget::HandOver:
            fnShellOpen(nullptr, url.toString());
            return false;
        case BrowserTarget::Refuse:
            return false;
        }
        return false;
    }
    // Pages that open new windows stay in this one.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

class WebEngineBrowserView : public BrowserView
{
public:
    explicit WebEngineBrowserView(QWidget* parent) : BrowserView(parent), m_view(new QWebEngineView(parent))
    {
        m_view->setObjectName(QStringLiteral("webMain"));
        m_view->setPage(new CheckedPage(m_view));
        connect(m_view, &QWebEngineView::loadStarted, this, &BrowserView::loadStarted);
        connect(m_view, &QWebEngineView::loadFinished, this, &BrowserView::loadFinished);
        connect(m_view, &QWebEngineView::titleChanged, this, &BrowserView::titleChanged);
    }
    QWidget* widget() override { return m_view; }
    void load(const QUrl& url) override { m_view->load(url); }
    void back() override { m_view->back(); }
    void forward() override { m_view->forward(); }
    void stop() override { m_view->stop(); }
    QString title() const override { return m_view->title(); }

private:
    QWebEngineView* m_view;
};
} // namespace

BrowserView* createWebEngineView(QWidget* parent)
{
    prepareEngine();
    return new WebEngineBrowserView(parent);
}

bool fnTakeSandboxNotice()
{
    return std::exchange(g_noticeDue, false);
}

#else

BrowserView* createWebEngineView(QWidget*)
{
    return nullptr;
}

bool fnTakeSandboxNotice()
{
    return false;
}

#endif
