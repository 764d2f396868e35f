/*
 * Picks the view that shows a browser window's pages and sorts addresses by where they may go.
 * createBrowserView asks the installed factory first, then the web engine, and falls back on
 * SystemBrowserView, which passes the address to fnShellOpen and reports the outcome through the
 * usual load signals. fnBrowserTarget leans on fnShellTarget, whose empty answer means Refuse.
 */
#include "BrowserView.h"

#include "Platform.h"

#include <QLabel>

namespace {
BrowserViewFactory g_factory;

class SystemBrowserView : public BrowserView
{
public:
    explicit SystemBrowserView(QWidget* parent) : BrowserView(parent), m_label(new QLabel(parent))
    {
        m_label->setObjectName(QStringLiteral("webMain"));
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(true);
        m_label->setText(QStringLiteral("Le pagine si aprono nel browser del sistema."));
    }
    QWidget* widget() override { return m_label; }
    void load(const QUrl& url) override
    {
        // Both signals go out before load returns, so a listener has to be connected before the
        // call.
        emit loadStarted();
        emit loadFinished(fnShellOpen(nullptr, url.toString(QUrl::FullyEncoded)));
    }
    void back() override {}
    void forward() override {}
    void stop() override {}
    QString title() const override { return {}; }
    bool showsPages() const override { return false; }

private:
    QLabel* m_label;
};
} // namespace

BrowserTarget fnBrowserTarget(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return fnShellTarget(url.toString()).isEmpty() ? BrowserTarget::Refuse : BrowserTarget::HandOver;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("file"))
        return BrowserTarget::Refuse;
    // Web addresses with a host, and files only inside the program's HELP folder.
    return fnShellTarget(url.toString(QUrl::FullyEncoded)).isEmpty() ? BrowserTarget::Refuse
                                                                     : BrowserTarget::Show;
}

BrowserView* createSystemBrowserView(QWidget* parent)
{
    return new SystemBrowserView(parent);
}

void setBrowserViewFactory(BrowserViewFactory factory)
{
    g_factory = std::move(factory);
}

BrowserView* createBrowserView(QWidget* parent)
{
    // What the factory returns is final: even a nullptr does not lead on to the built-in choice.
    if (g_factory) return g_factory(parent);
    if (BrowserView* view = createWebEngineView(parent)) return view;
    return createSystemBrowserView(parent);
}
