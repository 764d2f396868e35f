#include "Startup.h"

#include "Archive.h"
#include "ArchiveChecks.h"
#include "ArchiveLock.h"
#include "Config.h"
#include "Language.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "PromptService.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

int bArchivioOK = 0;

namespace {
std::function<void()> g_conversionWindow;
// Why the version check did not accept the archive, for the start-up's message; empty when it did. The
// engine's own text, when it gave one, goes only to standard error.
QString g_versionProblem;
QString g_versionDetail;
bool g_problemShown = false;
int g_screenWidthOverride = 0;

constexpr int kMinScreenWidth = 800;

namespace Avvio = Lng::MessaggiDiAvvio;

// A start-up that ends: the standard failure message with what went wrong (unless the case shows
// nothing on screen) and one line on standard error.
int endStartup(const QString& line, const QString& description = {}, bool showMessage = true)
{
    std::fprintf(stderr, "Tavendo4: %s\n", qPrintable(line));
    if (showMessage) fnShowMessageDetail(Msg::NonRiuscita, {}, description);
    return 1;
}

// The settings file goes aside, not away: the next start takes the defaults (the archive in the Data
// folder under the program folder), and the shop's data folder, e-mail server, numbering and automatic
// login can be put back. An older copy aside is replaced. What was done, for the line on standard error.
QString moveSettingsAside(const QString& iniFile)
{
    if (!QFileInfo::exists(iniFile)) return {};
    const QString aside = iniFile + QStringLiteral(".bak");
    if (std::rename(QFile::encodeName(iniFile).constData(), QFile::encodeName(aside).constData()) != 0)
        return QStringLiteral("; %1 cannot be moved aside: %2")
            .arg(iniFile, QString::fromLocal8Bit(std::strerror(errno)));
    return QStringLiteral("; the settings are kept in %1").arg(aside);
}

QScreen* primaryScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                        : nullptr;
}
} // namespace

bool fnCheckDatabase()
{
    const Config& c = config();
    if (!fnFileExists(c.sDatabase)) {
        // A file that is there but cannot be read (its permissions, a failing disk) is not "not found".
        QFile archive(c.sDatabase);
        const bool unreadable = QFileInfo(c.sDatabase).isFile() && !archive.open(QIODevice::ReadOnly);
        const QString line =
            (unreadable
                 ? QStringLiteral("the archive %1 cannot be read: %2").arg(c.sDatabase, archive.errorString())
                 : QStringLiteral("no archive at %1; create one with \"Tavendo4 --new-archive\"")
                       .arg(c.sDatabase)) +
            moveSettingsAside(c.sIniFile);
        std::fprintf(stderr, "Tavendo4: %s.\n", qPrintable(line));
        if (unreadable)
            prompt().message(MsgIcon::Critical, MsgButtons::Ok, c.sDatabase, lng(Avvio::ArchivioIlleggibile));
        else
            fnShowMessage(Msg::FileNonTrovato, c.sDatabase);
        return false;
    }
    // Held shared until the end: a conversion or maintenance that rewrites the archive waits for nobody.
    switch (fnTakeArchiveLock(c.sDatabase)) {
    case ArchiveLock::Result::Ok:
        break;
    case ArchiveLock::Result::Busy:
        std::fprintf(
            stderr,
            "Tavendo4: %s is being converted or maintained by another program; try again when it has "
            "finished\n",
            qPrintable(c.sDatabase));
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, c.sDatabase, lng(Avvio::ArchivioOccupato));
        return false;
    case ArchiveLock::Result::Error:
        // A folder that cannot hold the lock file cannot have its archive replaced by a conversion or a
        // restore either, so working without the lock is safe.
        break;
    }
    // Opening anything else would turn it into an empty archive (an empty file) or fail later.
    if (const QString problem = fnArchiveFileProblem(c.sDatabase); !problem.isEmpty()) {
        endStartup(QStringLiteral("%1 is not a usable archive: %2").arg(c.sDatabase, problem),
                   c.sDatabase + QStringLiteral(": ") + problem);
        return false;
    }
    const QSqlDatabase db = Archive::archive();
    if (!db.isValid()) return true;
    fnTidyArchive(db);
    return true;
}

namespace {
// Reads the archive's version: sets bArchivioOK for the current one, says why another is refused, and
// returns true for one to convert. Its connection handles are gone when it returns, so that the
// conversion can close the connection.
bool needsConversion(int iVersion)
{
    const QSqlDatabase db = Archive::archive();
    if (!db.isValid()) {
        g_versionProblem =
            lng(Archive::lastError() == DbError::Locked ? Avvio::Bloccato : Avvio::NonApribile);
        return false;
    }
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db, QStringLiteral("SELECT iVersione FROM tblUpdate"), {}, &err);
    bool convert = err == DbError::TableNotFound;
    if (err != DbError::None && !convert) {
        g_versionProblem = fnEngineProblem(q.lastError());
        g_versionDetail = q.lastError().text();
        return false;
    }
    if (err == DbError::None) {
        // An empty tblUpdate is a damaged archive, not an old one.
        if (!q.next()) {
            g_versionProblem =
                q.lastError().isValid() ? fnEngineProblem(q.lastError()) : lng(Avvio::VersioneVuota);
            g_versionDetail = q.lastError().isValid() ? q.lastError().text() : QString();
            return false;
        }
        bool isNumber = false;
        const qint64 version = q.value(0).toLongLong(&isNumber);
        if (isNumber && version == iVersion) {
            bArchivioOK = -1;
            return false;
        }
        // A later program's archive: converting it down would lose what that program added.
        if (isNumber && version > iVersion) {
            g_versionProblem = lng(Avvio::VersioneDiversa).arg(version).arg(iVersion);
            g_problemShown = true; // the message below says why; no failure box after it
            prompt().message(MsgIcon::Critical, MsgButtons::Ok, config().sDatabase,
                             lng(Avvio::VersioneSuccessiva));
            return false;
        }
        g_versionProblem = lng(Avvio::VersioneDiversa)
                               .arg(isNumber ? QString::number(version) : lng(Avvio::NessunaVersione))
                               .arg(iVersion);
        convert = true;
    } else {
        g_versionProblem = lng(Avvio::SenzaVersione);
    }
    q.finish();
    return convert;
}
} // namespace

int fnCheckVersion(int iVersion)
{
    bArchivioOK = 0;
    g_versionProblem.clear();
    g_versionDetail.clear();
    g_problemShown = false;
    if (needsConversion(iVersion) && g_conversionWindow) {
        g_problemShown = true;
        g_conversionWindow();
        if (bArchivioOK == -1) {
            g_versionProblem.clear();
            g_versionDetail.clear();
        }
    }
    return 0;
}

void setConversionWindow(std::function<void()> run)
{
    g_conversionWindow = std::move(run);
}

int fnScreenWidth()
{
    if (g_screenWidthOverride > 0) return g_screenWidthOverride;
    const QScreen* screen = primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

void setScreenWidthOverride(int width)
{
    g_screenWidthOverride = width;
}

void fnCenterForm(QWidget* frm)
{
    const QScreen* screen = primaryScreen();
    if (!frm || !screen) return;
    // The part of the screen that panels and docks leave free.
    const QRect area = screen->availableGeometry();
    const QSize size = frm->frameGeometry().size();
    frm->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

bool fnLoadQtTranslation()
{
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto loaded = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!loaded->load(QStringLiteral("qtbase_it"), folder) ||
        !QCoreApplication::installTranslator(loaded.get())) {
        std::fprintf(stderr, "%s: no Italian texts for Qt's own dialogs in %s.\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(folder));
        return false;
    }
    translator = loaded.release();
    return true;
}

int fnStartupChecks()
{
    // A second instance stays silent on screen.
    if (!fnSingleInstance()) return endStartup(QStringLiteral("another instance is running"), {}, false);
    fnLoadPreferences();
    fnRemoveStaleNewArchives(config().sDataPath);
    fnLoadLanguage();
    if (!fnCheckDatabase()) return 1;
    fnCheckVersion(1);
    if (bArchivioOK != -1) {
        // The conversion window has said why it did not convert.
        const QString detail =
            g_versionDetail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(g_versionDetail);
        return endStartup(
            QStringLiteral("%1 cannot be used: %2%3").arg(config().sDatabase, g_versionProblem, detail),
            config().sDatabase + QStringLiteral(": ") + g_versionProblem, !g_problemShown);
    }
    // An archive made before a sort order was indexed gets its index once; a busy archive gets it at a
    // later start, and works meanwhile, only slower.
    if (QString problem; !fnEnsureSortIndexes(Archive::archive(), &problem))
        std::fprintf(stderr, "Tavendo4: the sort indexes of %s were not added: %s\n",
                     qPrintable(config().sDatabase), qPrintable(problem));
    // Likewise the fields the layout gained later; without them the archive works as it did before.
    if (QString problem; !fnEnsureAddedFields(Archive::archive(), &problem))
        std::fprintf(stderr, "Tavendo4: the new fields of %s were not added: %s\n",
                     qPrintable(config().sDatabase), qPrintable(problem));
    if (fnScreenWidth() < kMinScreenWidth) {
        std::fprintf(stderr, "Tavendo4: the screen is %d pixels wide; at least %d are needed.\n",
                     fnScreenWidth(), kMinScreenWidth);
        fnShowMessage(Msg::RisoluzioneVideo);
        return 1;
    }
    return 0;
}
