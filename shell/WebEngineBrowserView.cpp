// The browser view on Qt WebEngine; a build without the module makes none.
#include "BrowserView.h"

#ifdef T4_HAVE_WEBENGINE

#include "Platform.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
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
    return new WebEngineBrowserView(parent);
}

#else

BrowserView* createWebEngineView(QWidget*)
{
    return nullptr;
}

#endif
