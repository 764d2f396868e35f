// Draws the conversion window after a run on the archive in place, the web browser on its home page
// inside the main window, and the about box, into docs/. Usage: t4shellshot <docs folder>; run off screen
// with TAVENDO4_HOME on a scratch folder whose archive is of an older layout.
#include "BrowserView.h"
#include "Config.h"
#include "Language.h"
#include "PromptService.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "frmAboutBox.h"
#include "frmUpdates.h"
#include "frmWebBrowser.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {
// Answers Yes to the conversion's question and lets every notice pass.
class YesPrompt : public QtPromptService
{
public:
    int message(MsgIcon, MsgButtons buttons, const QString&, const QString&, QWidget*) override
    {
        return buttons == MsgButtons::YesNo ? vbYes : vbOK;
    }
};

void waitUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(50);
    loop.exec();
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t4shellshot <docs folder>\n");
        return 2;
    }
    const QString docs = QString::fromLocal8Bit(argv[1]);
    fnLoadPreferences();
    fnLoadLanguage();
    YesPrompt yes;
    setPromptService(&yes);
    bool ok = true;

    {
        frmUpdates conversion;
        conversion.fnInit();
        conversion.show();
        conversion.cmdAggiorna->click();
        waitUntil([&] { return !conversion.running(); }, 60000);
        conversion.show();
        QApplication::processEvents();
        ok = conversion.grab().save(docs + QStringLiteral("/conversion.png")) && ok;
    }

    registerShellWindows();
    const auto window = showMainWindowForAdministrator(QSize(1024, 720));
    fnOpenForm(QStringLiteral("frmWebBrowser"));
    auto* browser = qobject_cast<frmWebBrowser*>(fnFindForm(QStringLiteral("frmWebBrowser")));
    if (!browser) return 1;
    bool loaded = false;
    QObject::connect(browser->view(), &BrowserView::loadFinished, [&] { loaded = true; });
    browser->mnuHome->trigger();
    waitUntil([&] { return loaded; }, 30000);
    waitUntil([] { return false; }, 1500); // the page paints after its load
    ok = window->grab().save(docs + QStringLiteral("/web-browser.png")) && ok;

    frmAboutBox about(window.get());
    about.fnInit();
    about.show();
    QApplication::processEvents();
    ok = about.grab().save(docs + QStringLiteral("/about-box.png")) && ok;
    setPromptService(nullptr);
    if (!ok) std::fprintf(stderr, "t4shellshot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
