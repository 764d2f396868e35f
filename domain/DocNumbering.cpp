/*
 * Answers two questions about a series in one calendar year: which number to propose next, and
 * whether a number can still be used. Both filter through seriesYearCondition(), so they agree on
 * which documents belong together; the proposal takes today's year, the check the year of the
 * document's date. Neither reserves a number, so another user can take a proposed one before the
 * document is saved.
 */
#include "DocNumbering.h"

#include "Clock.h"
#include "Config.h"
#include "DocumentTypes.h"
#include "RecordAccess.h"

#include <QSqlQuery>

namespace {

// The series of a type and a calendar year as a condition and its values: ids as a range, the year as
// a date range, so that an index on the date serves and no engine function is needed.
QString seriesYearCondition(int iTipo, int year, QVariantList& values)
{
    const DocSeries series = docSeries(iTipo);
    // In the order of the placeholders below; callers append their own values after these. The end
    // is exclusive: 2024 runs from 2024-01-01 to before 2025-01-01.
    values << series.first << series.last << fnSQLDate(QDate(year, 1, 1)) << fnSQLDate(QDate(year + 1, 1, 1));
    return QStringLiteral("IDTipoDocFiscale >= ? AND IDTipoDocFiscale <= ? AND dtData >= ? AND dtData < ?");
}

QString describe(DbError error)
{
    // The engine's own words come first; the fixed texts serve when it left none.
    const QString engine = engineErrorText();
    if (!engine.isEmpty()) return engine;
    if (error == DbError::FileNotFound)
        return QStringLiteral("Archivio non trovato: %1").arg(config().sDatabase);
    return QStringLiteral("Errore dell'archivio.");
}

} // namespace

qint32 DocNumbering::fnNextDocNumber(int iTipo, Failure* failure)
{
    if (failure) *failure = {};
    // Without this, describe() could report the text of an earlier failure.
    clearEngineErrorText();
    DbError err = DbError::None;
    const QSqlDatabase db = Archive::archive();
    QVariant highest;
    if (!db.isValid()) {
        err = Archive::lastError() == DbError::None ? DbError::FileNotFound : Archive::lastError();
    } else {
        QVariantList values;
        const QString where = seriesYearCondition(iTipo, Clock::today().year(), values);
        highest = sqlScalar(db, QStringLiteral("SELECT MAX(lNumero) FROM tblDocumentiFiscali WHERE ") + where,
                            values, &err);
    }
    if (err != DbError::None) {
        if (failure) *failure = {err, describe(err)};
        return 0;
    }
    // MAX over no rows is NULL, not 0.
    if (highest.isNull()) return 1;
    return static_cast<qint32>(highest.toLongLong() + 1);
}

std::optional<bool> DocNumbering::numberTaken(int iTipo, qint32 lNumero, const QDate& dtData,
                                              qint64 lExcludeID, DbError* error)
{
    DbError err = DbError::None;
    const QSqlDatabase db = Archive::archive();
    if (!db.isValid()) {
        if (error)
            *error = Archive::lastError() == DbError::None ? DbError::FileNotFound : Archive::lastError();
        return std::nullopt;
    }
    QVariantList values;
    const QString where = seriesYearCondition(iTipo, dtData.year(), values);
    values << lNumero << lExcludeID;
    // A number that would fill a gap is refused too: with 41 the highest, 40 and 41 count as taken
    // and 42 is free.
    const QVariant found = sqlScalar(db,
                                     QStringLiteral("SELECT COUNT(*) FROM tblDocumentiFiscali WHERE ") +
                                         where + QStringLiteral(" AND lNumero >= ? AND IDDocFiscale <> ?"),
                                     values, &err);
    if (err != DbError::None || !found.isValid()) {
        // COUNT(*) gives a value even when no row matches, so a missing one is reported as a
        // failure, not as a free number.
        if (error) *error = err == DbError::None ? DbError::Other : err;
        return std::nullopt;
    }
    if (error) *error = DbError::None;
    return found.toLongLong() > 0;
}
