#include "StartupSequence.h"

#include "CommandTable.h"
#include "Config.h"
#include "ProfileFile.h"
#include "PromptService.h"
#include "Session.h"
#include "Startup.h"
#include "WindowManager.h"
#include "frmSplashScreen.h"
#include "mdiMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace {
// Lets the program paint and answer while the splash stays up.
void pause(int ms)
{
    QCoreApplication::processEvents();
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QRect availableGeometry()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// Moves and shrinks a shown window, frame included, into the screen's available area, so that no
// panel covers its status bar.
void fitIntoScreen(QWidget* window)
{
    const QRect area = availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize margins = frame.size() - window->size();
    const QSize size = frame.size().boundedTo(area.size());
    // On the narrowest screen allowed the frame itself would not fit beside the minimum width.
    window->setMinimumSize(window->minimumSize().boundedTo(area.size() - margins));
    if (size != frame.size()) window->resize(size - margins);
    const int x = qBound(area.left(), frame.x(), area.right() + 1 - size.width());
    const int y = qBound(area.top(), frame.y(), area.bottom() + 1 - size.height());
    if (QPoint(x, y) != frame.topLeft()) window->move(x, y);
}

// The leading whole number of a setting, 0 when it starts with none.
int leadingNumber(const QString& value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = number.match(value);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void openStartWindow(const char* tool)
{
    const Command* command = fnFindCommand(QString::fromLatin1(tool));
    if (!command || !isWindowRegistered(command->window) || !fnHasRights(*command, session())) return;
    fnOpenForm(command->window, fmChild);
}
} // namespace

std::unique_ptr<mdiMain> StartupSequence::fnRun(int splashMs)
{
    auto splash = std::make_unique<frmSplashScreen>();
    splash->show();
    pause(splashMs);

    auto main = std::make_unique<mdiMain>();
    const QRect area = availableGeometry();
    main->resize(qMin(1024, area.width()), qMin(740, area.height()));
    if (fnScreenWidth() > 800) fnCenterForm(main.get());
    main->fnInit();
    main->show();
    fitIntoScreen(main.get());

    QWidget* pane = fnLoadForm(QString::fromLatin1(kNavigationPane));
    if (auto* t = dynamic_cast<T4Window*>(pane)) t->fnInit();
    if (pane) main->fnDockPane(pane);
    // The splash stays in front of the main window until it goes, also where no window manager
    // keeps "always on top" windows there.
    splash->raise();

    pause(splashMs);
    splash.reset();
    QCoreApplication::processEvents();
    // The window manager has framed the window by now.
    fitIntoScreen(main.get());
    main->activateWindow();

    fnUpgradeNotice();
    fnOpenStartWindows();
    main->fnLoadReminders();
    return main;
}

void StartupSequence::fnUpgradeNotice()
{
    const QString file = config().sIniFile;
    if (leadingNumber(fnReadINI(QStringLiteral("UPG"), QStringLiteral("Upg01"), QStringLiteral("0"), file)) !=
        0)
        return;
    const QString text =
        QStringLiteral("La funzione di gestione manuale dei numeratori relativi") +
        QStringLiteral(" ai documenti fiscali è stata riscritta e completamente automatizzata!") +
        QStringLiteral(" Non è più necessario, infatti, specificare manualmente il numero") +
        QStringLiteral(" progressivo di ogni documento fiscale, il programma proporrà automaticamente") +
        QStringLiteral(" il numero progressivo per l'anno in corso.") + QStringLiteral("\r\n\r\n") +
        QStringLiteral(" Desiderate visualizzare nuovamente questo messaggio all'avvio?");
    if (prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Attenzione!"), text) ==
        vbNo)
        fnWriteINI(QStringLiteral("UPG"), QStringLiteral("Upg01"), QStringLiteral("1"), file);
}

void StartupSequence::fnOpenStartWindows()
{
    // The document window replaces the diary when both are asked for.
    if (config().bAvvioAgenda) openStartWindow("mnuTLAgenda");
    if (config().bAvvioDocFiscali) openStartWindow("mnuARDocFiscali");
}
