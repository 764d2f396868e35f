#include "Archive.h"

#include "Config.h"
#include "EngineFiles.h"
#include "SqlLike.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadStorage>
#include <cstdio>

namespace {
// The page cache of a read without the memory map: the engine's own default, 2 000 KiB (negative: KiB).
constexpr qint64 kUnmappedCache = -2000;
int g_busyTimeoutMs = 200;
QThreadStorage<DbError> t_lastError;
// The engine's description of the first failure since clearEngineErrorText(), per thread.
thread_local QString t_engineErrorText;
// Prepared statements of sqlExecCached, per connection name of this thread.
thread_local QHash<QString, QHash<QString, QSqlQuery>> t_prepared;

QString connectionName(const QString& canonical)
{
    return QStringLiteral("t4:%1:%2")
        .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()))
        .arg(canonical);
}

QString canonicalPath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Write-ahead logging lets readers go on while one user saves. A file that cannot take it (a folder
// that cannot hold the log beside it, a file system without shared memory) keeps the journal mode it
// allows, which is said once per file on standard error. A file that the engine cannot read or lock
// now says nothing here: whoever reads it reports the error.
void useWriteAheadLog(QSqlQuery& q, const QString& file)
{
    constexpr int kSqliteReadOnly = 8;
    int failure = 0; // the engine's primary result code of the last pragma that failed
    const auto pragma = [&q, &failure](const QString& sql) {
        QString value;
        if (q.exec(sql) && q.next())
            value = q.value(0).toString().toLower();
        else
            failure = q.lastError().nativeErrorCode().toInt() & 0xff;
        q.finish();
        return value;
    };
    QString mode = pragma(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (mode == QLatin1String("wal")) {
        // NORMAL is safe only with the log; in the other modes the engine's default (FULL) stays.
        if (q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) return;
        mode = QStringLiteral("wal with synchronous FULL");
    } else if (mode.isEmpty()) {
        // A file that may only be read keeps its mode; any other failure is the reader's to report.
        if (failure != kSqliteReadOnly) return;
        mode = pragma(QStringLiteral("PRAGMA journal_mode"));
        if (mode.isEmpty()) return;
    }
    static QMutex toldLock;
    static QSet<QString> told;
    const QMutexLocker locker(&toldLock);
    if (told.contains(file)) return;
    told.insert(file);
    std::fprintf(stderr, "Tavendo4: %s: write-ahead logging is not available; working in journal mode %s.\n",
                 qPrintable(file), qPrintable(mode));
}

QSqlDatabase openConnection(const QString& path, bool mayCreate)
{
    const QString file = canonicalPath(path);
    const QString name = connectionName(file);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && QFileInfo::exists(file)) {
            t_lastError.setLocalData(DbError::None);
            return db;
        }
        db = QSqlDatabase();
        t_prepared.remove(name);
        QSqlDatabase::removeDatabase(name);
        fnNoteEngineFileClosed(name);
    }
    if (!mayCreate && !QFileInfo::exists(file)) {
        t_lastError.setLocalData(DbError::FileNotFound);
        return QSqlDatabase();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs));
    if (!db.open()) {
        t_lastError.setLocalData(Archive::classify(db.lastError()));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return QSqlDatabase();
    }
    fnNoteEngineFileOpened(name, file);
    // Text look-ups of every connection compare through the program's case folding.
    if (!registerTextFunctions(db)) qWarning("Archive: no case folding on %s", qPrintable(file));
    QSqlQuery q(db);
    useWriteAheadLog(q, file);
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Reads through a memory map and a larger page cache: a window that opens over a large table
    // walks an index and its rows, which the default 2 MB cache and read() calls make several times
    // slower.
    q.exec(QStringLiteral("PRAGMA mmap_size=268435456"));
    q.exec(QStringLiteral("PRAGMA cache_size=-16384"));
    t_lastError.setLocalData(DbError::None);
    return db;
}
} // namespace

QSqlDatabase Archive::database(const QString& path)
{
    return openConnection(path, false);
}

QSqlDatabase Archive::archive()
{
    return database(config().sDatabase);
}

QSqlDatabase Archive::create(const QString& path)
{
    return openConnection(path, true);
}

void Archive::close(const QString& path)
{
    const QString name = connectionName(canonicalPath(path));
    t_prepared.remove(name);
    if (!QSqlDatabase::contains(name)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    fnNoteEngineFileClosed(name);
}

void Archive::closeAll()
{
    const QString prefix =
        QStringLiteral("t4:%1:").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString& name : names) {
        if (!name.startsWith(prefix)) continue;
        t_prepared.remove(name);
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        fnNoteEngineFileClosed(name);
    }
}

void Archive::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms < 0 ? 0 : ms;
}

DbError Archive::lastError()
{
    return t_lastError.hasLocalData() ? t_lastError.localData() : DbError::None;
}

DbError Archive::classify(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError) return DbError::None;
    // SQLite result codes; extended codes keep the primary code in their low byte.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    if (ok) {
        switch (code) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return DbError::Locked;
        case 14: // SQLITE_CANTOPEN
            return DbError::FileNotFound;
        case 19: // SQLITE_CONSTRAINT
            return DbError::Constraint;
        case 20: // SQLITE_MISMATCH
            return DbError::TypeConversion;
        default:
            break;
        }
    }
    if (text.contains(QLatin1String("no such table"), Qt::CaseInsensitive)) return DbError::TableNotFound;
    if (text.contains(QLatin1String("no such column"), Qt::CaseInsensitive)) return DbError::FieldNotFound;
    if (text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)) return DbError::Locked;
    return DbError::Other;
}

bool isSqlIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.at(0).isDigit()) return false;
    for (const QChar c : name) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok) return false;
    }
    return true;
}

QString sqlSameAs(const QString& column)
{
    return column + QStringLiteral(" IS ?");
}

void noteEngineError(const QSqlError& error)
{
    if (error.type() != QSqlError::NoError && t_engineErrorText.isEmpty()) t_engineErrorText = error.text();
}

QString engineErrorText()
{
    return t_engineErrorText;
}

void clearEngineErrorText()
{
    t_engineErrorText.clear();
}

QSqlQuery sqlExec(const QSqlDatabase& db, const QString& sql, const QVariantList& values, DbError* error)
{
    QSqlQuery q(db);
    if (error) *error = DbError::None;
    if (!db.isValid() || !db.isOpen()) {
        if (error) *error = DbError::FileNotFound;
        return q;
    }
    if (!q.prepare(sql)) {
        noteEngineError(q.lastError());
        if (error) *error = Archive::classify(q.lastError());
        return q;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        noteEngineError(q.lastError());
        if (error) *error = Archive::classify(q.lastError());
    }
    return q;
}

DbError sqlExecCached(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                      int* rowsAffected)
{
    if (!db.isValid() || !db.isOpen()) return DbError::FileNotFound;
    QHash<QString, QSqlQuery>& prepared = t_prepared[db.connectionName()];
    auto it = prepared.find(sql);
    if (it == prepared.end()) {
        QSqlQuery q(db);
        if (!q.prepare(sql)) {
            noteEngineError(q.lastError());
            return Archive::classify(q.lastError());
        }
        it = prepared.insert(sql, q);
    }
    QSqlQuery& q = *it;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    const bool ok = q.exec();
    if (!ok) noteEngineError(q.lastError());
    const DbError error = ok ? DbError::None : Archive::classify(q.lastError());
    if (rowsAffected) *rowsAffected = ok ? q.numRowsAffected() : 0;
    q.finish();
    return error;
}

QSqlQuery sqlExecUnmapped(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                          DbError* error)
{
    // The engine takes a new map size only while none of its mapped pages is in use, and then gives up
    // the map it had (and the pages it brought in); restored, the map begins anew.
    const QVariant mapped = sqlScalar(db, QStringLiteral("PRAGMA mmap_size"));
    if (mapped.toLongLong() > 0) sqlExec(db, QStringLiteral("PRAGMA mmap_size=0"));
    // Read through a small page cache, which the engine recycles as it walks: a large one takes fresh
    // memory for every page read, which costs several times the read itself (a count of a million
    // articles: 60 ms against 15).
    const QVariant cached = sqlScalar(db, QStringLiteral("PRAGMA cache_size"));
    const bool shrink = cached.isValid() && cached.toLongLong() != kUnmappedCache;
    if (shrink) sqlExec(db, QStringLiteral("PRAGMA cache_size=%1").arg(kUnmappedCache));
    QSqlQuery q = sqlExec(db, sql, values, error);
    if (shrink) sqlExec(db, QStringLiteral("PRAGMA cache_size=%1").arg(cached.toLongLong()));
    if (mapped.toLongLong() > 0) sqlExec(db, QStringLiteral("PRAGMA mmap_size=%1").arg(mapped.toLongLong()));
    return q;
}

QVariant sqlScalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values, DbError* error)
{
    QSqlQuery q = sqlExec(db, sql, values, error);
    if (q.isActive() && q.next()) return q.value(0);
    return QVariant();
}

namespace {
// Open units of work per connection of this thread: the depth decides BEGIN or SAVEPOINT.
QThreadStorage<QHash<QString, int>> t_depth;

QString savepointName(int level)
{
    return QStringLiteral("t4_unit_%1").arg(level);
}
} // namespace

Transaction::Transaction(QSqlDatabase db, Mode mode) : m_db(std::move(db))
{
    int& depth = t_depth.localData()[m_db.connectionName()];
    const int level = depth;
    DbError err = DbError::None;
    if (level == 0)
        sqlExec(m_db, mode == Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), {}, &err);
    else // kept prepared: a unit of work may open one per row it writes
        err = sqlExecCached(m_db, QStringLiteral("SAVEPOINT ") + savepointName(level));
    m_error = err;
    m_active = err == DbError::None;
    if (m_active) {
        m_level = level;
        ++depth;
    }
}

Transaction::~Transaction()
{
    if (m_active) rollback();
}

bool Transaction::commit()
{
    if (!m_active) return false;
    DbError err = DbError::None;
    if (m_level == 0)
        sqlExec(m_db, QStringLiteral("COMMIT"), {}, &err);
    else
        err = sqlExecCached(m_db, QStringLiteral("RELEASE ") + savepointName(m_level));
    if (err != DbError::None) {
        m_error = err;
        rollback();
        return false;
    }
    m_active = false;
    --t_depth.localData()[m_db.connectionName()];
    return true;
}

void Transaction::rollback()
{
    if (!m_active) return;
    if (m_level == 0) {
        sqlExec(m_db, QStringLiteral("ROLLBACK"));
    } else {
        const QString name = savepointName(m_level);
        sqlExec(m_db, QStringLiteral("ROLLBACK TO ") + name);
        sqlExec(m_db, QStringLiteral("RELEASE ") + name);
    }
    m_active = false;
    --t_depth.localData()[m_db.connectionName()];
}

QString fnInsertSql(const QString& table, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}
