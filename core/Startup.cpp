#include "Startup.h"

#include "Archive.h"
#include "Config.h"
#include "Language.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <memory>

int bArchivioOK = 0;

namespace {
std::function<void()> g_conversionWindow;
int g_screenWidthOverride = 0;
std::unique_ptr<QLockFile> g_instanceLock;

constexpr int kMinScreenWidth = 800;

// One unit of work of the clean-up; a failure rolls it back and is not reported.
void runCleanup(const QSqlDatabase& db, const QStringList& statements)
{
    Transaction work(db);
    if (!work.ok()) return;
    for (const QString& sql : statements) {
        DbError err = DbError::None;
        sqlExec(work.db(), sql, {}, &err);
        if (err != DbError::None) return;
    }
    work.commit();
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
    if (!QFileInfo(c.sDatabase).isFile()) {
        fnShowMessage(Msg::FileNonTrovato, c.sDatabase);
        // The next start takes the default data folder again.
        if (QFileInfo::exists(c.sIniFile)) QFile::remove(c.sIniFile);
        return false;
    }
    const QSqlDatabase db = Archive::archive();
    if (!db.isValid()) return true;
    // Rows left without their required name (or with the key that means none) by an interrupted save.
    runCleanup(db, {QStringLiteral("DELETE FROM tblAnagrafiche "
                                   "WHERE sCognomeRS IS NULL OR TRIM(sCognomeRS) = '' OR IDAnagrafica = 0")});
    // An article goes with its stock card; its stock log stays.
    const QString articles =
        QStringLiteral("sDescrizione IS NULL OR TRIM(sDescrizione) = '' OR IDArticolo = 0");
    runCleanup(db, {QStringLiteral("DELETE FROM tblMagazzino WHERE IDArticolo IN "
                                   "(SELECT IDArticolo FROM tblArticoli WHERE %1)")
                        .arg(articles),
                    QStringLiteral("DELETE FROM tblArticoli WHERE %1").arg(articles)});
    return true;
}

int fnCheckVersion(int iVersion)
{
    bArchivioOK = 0;
    const QSqlDatabase db = Archive::archive();
    if (!db.isValid()) return 0;
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db, QStringLiteral("SELECT iVersione FROM tblUpdate"), {}, &err);
    bool convert = err == DbError::TableNotFound;
    if (err == DbError::None) {
        // An empty tblUpdate is a damaged archive, not an old one.
        if (!q.next()) return 0;
        bool isNumber = false;
        const qint64 version = q.value(0).toLongLong(&isNumber);
        if (isNumber && version == iVersion) {
            bArchivioOK = -1;
            return 0;
        }
        convert = true;
    }
    q.finish();
    if (convert && g_conversionWindow) g_conversionWindow();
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
    const QRect area = screen->geometry();
    const QSize size = frm->frameGeometry().size();
    frm->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

bool fnSingleInstance()
{
    if (g_instanceLock) return true;
    auto lock = std::make_unique<QLockFile>(programPath(QStringLiteral("Tavendo4.lock")));
    // Held for the whole run, however long: only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_instanceLock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) return false;
    // A program folder that cannot hold the lock cannot tell instances apart; it does not stop the start.
    std::fprintf(stderr, "Tavendo4: cannot write %s; a second instance will not be noticed.\n",
                 qPrintable(lock->fileName()));
    return true;
}

void fnReleaseSingleInstance()
{
    g_instanceLock.reset();
}

int fnStartupChecks()
{
    if (!fnSingleInstance()) return 1;
    fnLoadPreferences();
    fnLoadLanguage();
    if (!fnCheckDatabase()) return 1;
    fnCheckVersion(1);
    if (bArchivioOK != -1) return 1;
    if (fnScreenWidth() < kMinScreenWidth) {
        fnShowMessage(Msg::RisoluzioneVideo);
        return 1;
    }
    return 0;
}
