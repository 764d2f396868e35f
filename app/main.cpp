// Tavendo4: the counter and back office of the shop.
#include "CatalogueWindows.h"
#include "Config.h"
#include "DocumentWindows.h"
#include "Language.h"
#include "Login.h"
#include "OrganizerWindows.h"
#include "PartiesWindows.h"
#include "ProgramVersion.h"
#include "ReportDesigner.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "Startup.h"
#include "StartupSequence.h"
#include "WarehouseWindows.h"
#include "frmUpdates.h"
#include "mdiMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from the terminal after the question and ": "; without echo for a password when the input is
// a terminal.
QString readLine(const QString& question, bool secret)
{
    std::fputs(qPrintable(question + QStringLiteral(": ")), stderr);
    std::fflush(stderr);
    termios saved{};
    // The order of the tests matters: saved is filled only when tcgetattr() succeeds, so hide also
    // means there are settings to put back. Piped input leaves the terminal untouched.
    const bool hide = secret && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    char buffer[256] = {};
    const bool read = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    // The restore runs even when fgets() failed, else the shell would be left without echo. The
    // user's Enter was not echoed either, hence the newline.
    if (hide) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    return read ? QString::fromLocal8Bit(buffer).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'))
                : QString();
}

// The administrator's login: from TAVENDO4_ADMIN_USER / TAVENDO4_ADMIN_PASSWORD, else asked.
bool adminLogin(QString* user, QString* password)
{
    *user = qEnvironmentVariable("TAVENDO4_ADMIN_USER");
    *password = qEnvironmentVariable("TAVENDO4_ADMIN_PASSWORD");
    // With both variables set nothing is asked, so the command can run unattended; with one set,
    // only the other is asked.
    if (!user->isEmpty() && !password->isEmpty()) return true;
    std::fprintf(stderr, "%s\n", qPrintable(lng(Lng::NuovoArchivio::Amministratore)));
    if (user->isEmpty()) *user = readLine(lng(Lng::NuovoArchivio::ChiediUtente), false);
    // A password from the environment is taken as it is; only a typed one has to be repeated.
    if (!password->isEmpty()) return true;
    *password = readLine(lng(Lng::NuovoArchivio::ChiediPassword), true);
    if (readLine(lng(Lng::NuovoArchivio::RipetiPassword), true) != *password) {
        std::fprintf(stderr, "Tavendo4: %s\n", qPrintable(lng(Lng::MessaggiDiErrore::PwdDiverse)));
        return false;
    }
    return true;
}

// Returns the exit code of the process: 0 when the archive was made, 1 when the file exists
// already, the login fails or the creation fails. at is the index of "--new-archive" in argv.
int newArchive(int argc, char* argv[], int at)
{
    QCoreApplication app(argc, argv);
    fnLoadPreferences();
    fnLoadLanguage();
    // For "--new-archive shop.db", at is 1 and argc 3, so argv[2] is the path; without a path argc
    // is 2 and the configured database is used, which is why the preferences are loaded first.
    const QString path = at + 1 < argc ? QString::fromLocal8Bit(argv[at + 1]) : config().sDatabase;
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "Tavendo4: %s\n", qPrintable(lng(Lng::NuovoArchivio::Esistente).arg(path)));
        return 1;
    }
    QString user, password, error;
    // The new archive that the upgrade tool fills takes its users from the old archive: no administrator
    // of its own.
    const bool forUpgrade = path.endsWith(QLatin1String(".upg"));
    // The && skips the login for an ".upg" path, so user and password stay empty there.
    if (!forUpgrade && !adminLogin(&user, &password)) return 1;
    if (!(forUpgrade ? fnCreateArchiveLayout(path, &error) : fnCreateArchive(path, user, password, &error))) {
        std::fprintf(stderr, "Tavendo4: %s\n", qPrintable(lng(Lng::NuovoArchivio::NonCreato).arg(error)));
        return 1;
    }
    const QString done = forUpgrade ? lng(Lng::NuovoArchivio::CreatoPerAggiornamento).arg(path)
                                    : lng(Lng::NuovoArchivio::Creato).arg(path, user.trimmed().toUpper());
    std::fprintf(stderr, "Tavendo4: %s\n", qPrintable(done));
    return 0;
}

} // namespace

// The option is looked for before the QApplication exists, because newArchive() makes its own
// application object and a process may have only one.
int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--new-archive") == 0) return newArchive(argc, argv, i);

    // The built-in browser's engine shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavendo4"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    fnLoadQtTranslation();
    // The start-up checks run it on an archive of an older layout.
    setConversionWindow(&frmUpdates::fnRunModal);
    // Zero lets the start go on; any other value becomes the exit code.
    if (const int failed = fnStartupChecks()) return failed;

    registerShellWindows();
    registerCatalogueWindows();
    registerPartiesWindows();
    registerWarehouseWindows();
    registerDocumentWindows();
    registerOrganizerWindows();
    registerReportDesigner();

    // Only -1 goes on to the main window; any other result ends the program with exit code 0.
    if (fnLogin() != -1) return 0;
    // The local holds the result for the whole event loop and, declared after app, is destroyed
    // before it.
    const auto mainWindow = StartupSequence::fnRun();
    return app.exec();
}
