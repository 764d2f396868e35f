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
#include "TemporaryFile.h"
#include "frmAggiornaArchivio.h"

#include <QDir>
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
#include <unistd.h>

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
// login can be put back. An older copy aside is replaced. False when it stays where it was (*line says
// why); *line is empty when there was no settings file.
bool moveSettingsAside(const QString& iniFile, QString* line)
{
    line->clear();
    if (!QFileInfo::exists(iniFile)) return false;
    const QString aside = iniFile + QStringLiteral(".bak");
    if (std::rename(QFile::encodeName(iniFile).constData(), QFile::encodeName(aside).constData()) != 0) {
        *line = QStringLiteral("; %1 cannot be moved aside: %2")
                    .arg(iniFile, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    *line = QStringLiteral("; the settings are kept in %1").arg(aside);
    return true;
}

// A folder that is there and may be searched: an unmounted share or a disk that is not connected is not.
bool reachableFolder(const QString& folder)
{
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), X_OK) == 0;
}

// With no settings file, settings moved aside that name another archive: the shop's archive when it is
// back, and never the Data folder's without asking. False when the start ends.
bool askAboutSettingsAside()
{
    const Config& c = config();
    const QString aside = c.sIniFile + QStringLiteral(".bak");
    if (QFileInfo::exists(c.sIniFile) || !fnFileExists(aside)) return true;
    const QString named = fnArchiveNamedIn(aside);
    if (QDir::cleanPath(named) == QDir::cleanPath(c.sDatabase)) return true;
    if (fnFileExists(named)) {
        if (prompt().message(MsgIcon::Question, MsgButtons::YesNo, named,
                             lng(Avvio::RipristinoImpostazioni).arg(aside, named, c.sDatabase)) != vbYes)
            return true;
        if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(c.sIniFile).constData()) !=
            0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            endStartup(QStringLiteral("%1 cannot be put back as %2: %3").arg(aside, c.sIniFile, why),
                       aside + QStringLiteral(": ") + why);
            return false;
        }
        fnLoadPreferences();
        return true;
    }
    // Nothing to ask about when there is no archive in the Data folder either: its own message follows.
    if (!fnFileExists(c.sDatabase)) return true;
    if (prompt().message(MsgIcon::Exclamation, MsgButtons::YesNo, named,
                         lng(Avvio::ArchivioPredefinito).arg(aside, named, c.sDatabase)) == vbYes)
        return true;
    endStartup(
        QStringLiteral("%1 names %2, which is missing; %3 was not opened").arg(aside, named, c.sDatabase), {},
        false);
    return false;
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
    // Everything here that opens the archive file by a descriptor of its own (fnFileExists, the read that
    // says why it cannot be read, fnArchiveFileProblem) runs before Archive::archive() below: once a
    // connection of this process is open, closing such a descriptor would end the engine's locks on it.
    if (!fnFileExists(c.sDatabase)) {
        const QFileInfo info(c.sDatabase);
        QFile archive(c.sDatabase);
        // An archive that is there but cannot be read (its permissions, a failing disk, a link to a share
        // that is not mounted) is not "not found", and neither is one in a folder that cannot be reached:
        // the settings stay, so that the next start looks in the same place.
        // Opening a pipe or a device would wait for a writer that never comes: only a regular file is
        // opened, for the reason it cannot be read.
        if (info.exists() || info.isSymLink()) {
            QString why = QStringLiteral("not a regular file");
            if (info.isFile() || !info.exists()) {
                archive.open(QIODevice::ReadOnly);
                why = archive.errorString();
            }
            std::fprintf(stderr, "Tavendo4: the archive %s cannot be read: %s.\n", qPrintable(c.sDatabase),
                         qPrintable(why));
            prompt().message(MsgIcon::Critical, MsgButtons::Ok, c.sDatabase, lng(Avvio::ArchivioIlleggibile));
            return false;
        }
        if (!reachableFolder(c.sDataPath)) {
            std::fprintf(stderr, "Tavendo4: the folder %s of the archive is missing or cannot be searched.\n",
                         qPrintable(c.sDataPath));
            fnShowMessageDetail(
                Msg::FileNonTrovato, c.sDatabase,
                lng(Avvio::CartellaNonRaggiungibile)
                    .arg(QDir::toNativeSeparators(c.sDataPath), QDir::toNativeSeparators(c.sIniFile)));
            return false;
        }
        QString moved;
        const bool aside = moveSettingsAside(c.sIniFile, &moved);
        std::fprintf(stderr, "Tavendo4: no archive at %s; create one with \"Tavendo4 --new-archive\"%s.\n",
                     qPrintable(c.sDatabase), qPrintable(moved));
        fnShowMessageDetail(
            Msg::FileNonTrovato, c.sDatabase,
            aside ? lng(Avvio::ImpostazioniSpostate).arg(c.sIniFile + QStringLiteral(".bak"), c.sDefDataPath)
                  : QString());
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
    const ArchiveKind kind = fnArchiveKind(db, iVersion);
    switch (kind.kind) {
    case ArchiveKind::Current:
        bArchivioOK = -1;
        return false;
    case ArchiveKind::Later:
        // A later program's archive: converting it down would lose what that program added.
        g_versionProblem = kind.problem;
        g_problemShown = true; // the message below says why; no failure box after it
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, config().sDatabase,
                         lng(Avvio::VersioneSuccessiva));
        return false;
    case ArchiveKind::Older:
        g_versionProblem = kind.problem;
        return true;
    case ArchiveKind::Refused:
        break;
    }
    g_versionProblem = kind.problem;
    g_versionDetail = kind.detail;
    return false;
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
    QString machine;
    const InstanceLock instance = fnSingleInstance(&machine);
    if (instance == InstanceLock::Running)
        return endStartup(QStringLiteral("another instance is running"), {}, false);
    fnLoadPreferences();
    // Settings saves that a killed program left half-written.
    TemporaryFile::removeStale(config().sIniFile);
    fnLoadLanguage();
    // The program folder on a share: the other machine may have ended long ago, or be running still.
    if (instance == InstanceLock::OtherMachine &&
        prompt().message(
            MsgIcon::Exclamation, MsgButtons::YesNo, QString::fromLatin1(kProgramShortTitle),
            lng(Avvio::AltroComputer).arg(machine, programPath(QStringLiteral("Tavendo4.lock")))) != vbYes)
        return endStartup(QStringLiteral("the program is running on %1").arg(machine), {}, false);
    if (!askAboutSettingsAside()) return 1;
    fnRemoveStaleNewArchives(config().sDataPath);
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
    // An archive made before a field or a sort order's index gets it once, with a window that says so, each
    // in a unit of work of its own so that the other tills' saves wait at most for one. A busy archive gets
    // the rest at a later start and works meanwhile as before, only slower.
    if (QString problem; !frmAggiornaArchivio::fnRun(Archive::archive(), &problem))
        std::fprintf(stderr, "Tavendo4: the new fields and indexes of %s were not all added: %s\n",
                     qPrintable(config().sDatabase), qPrintable(problem));
    if (fnScreenWidth() < kMinScreenWidth) {
        std::fprintf(stderr, "Tavendo4: the screen is %d pixels wide; at least %d are needed.\n",
                     fnScreenWidth(), kMinScreenWidth);
        fnShowMessage(Msg::RisoluzioneVideo);
        return 1;
    }
    return 0;
}
