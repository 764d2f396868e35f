// What the browser window shows its pages in: the built-in web engine where it is installed, else a
// stand-in that hands each address to the desktop's browser. Tests put a scripted one in its place.
#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QWidget;

class BrowserView : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~BrowserView() override = default;

    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual QString title() const = 0;
    // False for the stand-in, which only hands each page to the desktop.
    virtual bool showsPages() const { return true; }

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void titleChanged(const QString& title);
};

// Where an address goes: shown in the browser (http, https and the program's help pages), handed to the
// desktop (mailto), or nowhere (every other scheme).
enum class BrowserTarget { Show, HandOver, Refuse };
BrowserTarget fnBrowserTarget(const QUrl& url);

// The built-in web engine's view, or nullptr in a build without it. Where the engine cannot start its
// sandbox (run as root, no user namespaces) it starts without one rather than end the program.
BrowserView* createWebEngineView(QWidget* parent);
// True once, after the engine started without its sandbox: the browser tells the user.
bool fnTakeSandboxNotice();
// The stand-in: a notice, and each page handed to the desktop's browser.
BrowserView* createSystemBrowserView(QWidget* parent);
// The views that new browser windows make; an empty factory restores the built-in choice (tests).
using BrowserViewFactory = std::function<BrowserView*(QWidget* parent)>;
void setBrowserViewFactory(BrowserViewFactory factory);
BrowserView* createBrowserView(QWidget* parent);
