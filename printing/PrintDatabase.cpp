/*
 * Keeps the scratch database that reports read from: opens it, makes its tables, converts values
 * to the column types and writes the rows. The table writers all lead to writeRow, which converts
 * the entire row before it inserts anything and can empty the table in the same transaction.
 * fnPrintSetHeader copies the company record from the archive into the header row; it is called
 * with bReset to make that row and later without it to update the page count. Failures are
 * reported only through return values, and both writers obtain their connection from
 * fnOpenPrintDatabase.
 */
#include "PrintDatabase.h"

#include "Archive.h"
#include "Clock.h"
#include "Config.h"
#include "Decimal.h"
#include "ReportValue.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlRecord>
#include <cmath>

namespace {
// One list serves both databases: the archive column is "s" plus the name, the header column the
// name alone. Its order is also the order of the SELECT in fnPrintSetHeader, where the values are
// read back by position.
const QStringList kCompanyFields{"CognomeRS", "Nome",          "Indirizzo",  "Citta",     "Cap",
                                 "Provincia", "Telefono",      "Telefax",    "Cellulare", "EMail",
                                 "SitoWeb",   "CodiceFiscale", "PartitaIVA", "CCIAA",     "RegistroIVA"};

// Whether the table's columns in the file are those the program writes, by name and in order.
bool hasColumns(const QSqlDatabase& db, const PrintTable& t)
{
    const QSqlRecord record = db.record(t.name);
    if (record.count() != int(t.columns.size())) return false;
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(t.columns[size_t(i)].name, Qt::CaseInsensitive) != 0) return false;
    return true;
}

// Stops at the first failure. The create statement also runs for tables that are already in place,
// so it must not fail on them.
bool createTables(const QSqlDatabase& db)
{
    for (const PrintTable& t : printTables()) {
        DbError err = DbError::None;
        // A table of an older print database lacks the columns added since: its rows are scratch, so it
        // is made again.
        if (!db.record(t.name).isEmpty() && !hasColumns(db, t))
            sqlExec(db, QStringLiteral("DROP TABLE %1").arg(t.name), {}, &err);
        if (err != DbError::None) return false;
        sqlExec(db, t.createStatement(), {}, &err);
        if (err != DbError::None) return false;
    }
    return true;
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Booleans and texts are handled before the general conversion, so true counts as 1 and a text is
// trimmed before it is parsed. A nullopt means that the value is no number.
std::optional<Decimal> toDecimal(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return Decimal::fromInt(v.toBool() ? 1 : 0);
    if (v.typeId() == QMetaType::QString) return Decimal::parse(v.toString().trimmed(), true);
    return Decimal::fromVariant(v);
}

// Day-first and ISO texts are both accepted, so 05/03/2024 is the 5th of March. A text that fits
// no pattern is refused at once and never tried as a serial: the number 45000 is a date here, the
// text "45000" is not.
std::optional<QDateTime> toDateTime(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? std::optional(v.toDate().startOfDay()) : std::nullopt;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? std::optional(v.toDateTime()) : std::nullopt;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        for (const char* pattern : {"dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
            const QDateTime dt = QDateTime::fromString(t, QLatin1String(pattern));
            if (dt.isValid()) return dt;
        }
        for (const char* pattern : {"dd/MM/yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
            const QDate d = QDate::fromString(t, QLatin1String(pattern));
            if (d.isValid()) return d.startOfDay();
        }
        return std::nullopt;
    }
    default:
        break;
    }
    // A number is a day serial, the fraction the time of day.
    if (const auto n = toDecimal(v)) {
        // For a serial ending in .75 the fraction is 0.75 * 86400 = 64800 seconds, which is 18:00.
        // Rounding to whole seconds removes the small error a day fraction has as a double.
        const double serial = n->toDouble();
        const QDate day = dateFromSerial(serial);
        const double fraction = serial - std::floor(serial);
        return QDateTime(day, QTime(0, 0).addMSecs(qint64(std::llround(fraction * 86400.0)) * 1000));
    }
    return std::nullopt;
}

// Midnight counts as no time: the 5th of March 2024 gives "2024-03-05", and with half past two in
// the afternoon "2024-03-05 14:30:00". Year first, these texts sort in date order.
QString dateText(const QDateTime& dt)
{
    return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                    : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The number 0 is a valid key, and so is a text of blanks, as nothing is trimmed here.
bool isEmptyKey(const QVariant& id)
{
    return isNullValue(id) || (id.typeId() == QMetaType::QString && id.toString().isEmpty());
}

bool writeRow(const PrintTable& table, bool bClear, const QVariantList& aValues)
{
    QSqlDatabase db = fnOpenPrintDatabase();
    if (!db.isOpen()) return false;
    QVariantList row;
    // value(0) gives an invalid QVariant for an empty list, so such a list is refused by the key
    // test. Values beyond the last column are ignored.
    bool convertible = !isEmptyKey(aValues.value(0)) && aValues.size() >= int(table.columns.size());
    for (std::size_t i = 0; convertible && i < table.columns.size(); ++i) {
        const auto v = fnPrintConvert(table.columns[i], aValues.at(int(i)));
        // One value that does not convert refuses the row, unless the table has skipUnconvertible:
        // then that column is written as Null.
        if (!v && !table.skipUnconvertible) convertible = false;
        row.append(v.value_or(QVariant()));
    }
    DbError err = DbError::None;
    if (!bClear) {
        // One statement is its own transaction.
        if (!convertible) return false;
        return sqlExecCached(db, table.insertStatement(), row) == DbError::None;
    }
    // Emptying and the first row go together; an emptied table stays empty when the row is refused.
    Transaction tx(db);
    if (!tx.ok()) return false;
    sqlExec(db, QStringLiteral("DELETE FROM %1").arg(table.name), {}, &err);
    if (err != DbError::None) return false;
    if (convertible) err = sqlExecCached(db, table.insertStatement(), row);
    // The commit stands first so that it runs even for a refused row: the emptying is kept while
    // the answer is still false.
    return tx.commit() && convertible && err == DbError::None;
}
} // namespace

// Callers must test isOpen(): a database that cannot be opened and tables that cannot be made both
// come back as a connection that is not open.
QSqlDatabase fnOpenPrintDatabase()
{
    const QString path = config().sPrintDatabase;
    const bool fresh = !QFileInfo::exists(path);
    QSqlDatabase db = fresh ? Archive::create(path) : Archive::database(path);
    if (!db.isOpen()) return db;
    // A missing table (a damaged or foreign file) is made again: the file is scratch.
    static QString checked;
    // The tables are checked once per path while the program runs, and again when the file has
    // vanished or the setting names another one. The path is remembered only after success, so a
    // failed check is repeated at the next call.
    if (fresh || checked != path) {
        if (!createTables(db)) return QSqlDatabase();
        checked = path;
    }
    return db;
}

std::optional<QVariant> fnPrintConvert(const PrintColumn& column, const QVariant& value)
{
    // Comes before any look at the value, so a column with this policy is Null even when the value
    // could not be converted.
    if (column.policy == PrintPolicy::AlwaysEmpty) return QVariant();
    if (isNullValue(value)) return QVariant();
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
    switch (column.type) {
    case PrintType::Text:
        if (value.canConvert<Decimal>() && value.typeId() == qMetaTypeId<Decimal>())
            return value.value<Decimal>().toString();
        // Dates in text columns are written day first for the reader; date columns below use the
        // ISO form.
        if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return value.toString();
    case PrintType::Long:
    case PrintType::Double:
    case PrintType::Currency:
    case PrintType::Bool: {
        if (emptyText) return QVariant(); // an empty box is no number: the column stays empty
        std::optional<Decimal> d = toDecimal(value);
        if (!d) {
            const QString t = value.toString().trimmed().toLower();
            // Only a Bool column goes on to accept words: "si" and "true" give 1, "no" and "false"
            // give 0, in upper or lower case.
            if (column.type != PrintType::Bool) return std::nullopt;
            if (t == QLatin1String("si") || t == QLatin1String("true"))
                d = Decimal::fromInt(1);
            else if (t == QLatin1String("no") || t == QLatin1String("false"))
                d = Decimal::fromInt(0);
            else
                return std::nullopt;
        }
        // The column's own rounding comes before the storage form is chosen; a negative number of
        // decimals means none is applied.
        if (column.decimals >= 0) d = d->rounded(column.decimals);
        switch (column.type) {
        case PrintType::Long:
            // raw() is the amount as a scaled integer and kOne is the raw form of 1. Rounding
            // first makes the division exact: 2.6 becomes 3, where dividing alone would cut it to
            // 2.
            return QVariant(qlonglong(d->rounded(0).raw() / Decimal::kOne));
        case PrintType::Double:
            return QVariant(d->toDouble());
        case PrintType::Currency:
            // Amounts are stored as the scaled integer itself, which keeps them exact; a reader
            // has to divide by Decimal::kOne.
            return QVariant(qlonglong(d->raw()));
        default:
            // Any number other than zero counts as true, negative ones included.
            return QVariant(d->isZero() ? 0 : 1);
        }
    }
    case PrintType::Date: {
        if (emptyText) return QVariant();
        const auto dt = toDateTime(value);
        if (dt) return dateText(*dt);
        // The policy turns an unreadable date into Null, so the row is still written; otherwise
        // nullopt leaves the decision to the caller.
        if (column.policy == PrintPolicy::NullWhenInvalid) return QVariant();
        return std::nullopt;
    }
    }
    return std::nullopt;
}

bool fnPrintAddRow(const QString& tableName, bool bClear, const QVariantList& aValues)
{
    // An unknown table name answers false before the database is opened, so nothing is emptied.
    const PrintTable* table = printTable(tableName);
    return table && writeRow(*table, bClear, aValues);
}

bool fnPrintAddRow(const PrintRow& row, bool bClear)
{
    // The empty list stands for a row with a misnamed column: writeRow refuses it for lack of a
    // key but still honours bClear.
    return row.table() && writeRow(*row.table(), bClear, row.isValid() ? row.values() : QVariantList());
}

bool fnPrintSetHeader(bool bReset, const PrintHeaderParams& params, qint64 nPages)
{
    QSqlDatabase archive = Archive::archive();
    QSqlDatabase db = fnOpenPrintDatabase();
    if (!archive.isOpen() || !db.isOpen()) return false;
    QStringList select;
    for (const QString& f : kCompanyFields)
        select.append(QLatin1Char('s') + f);
    // Takes the company record with the lowest ID when there are several.
    QSqlQuery company =
        sqlExec(archive,
                QStringLiteral(
                    "SELECT IDAnagraficaDitta, %1 FROM tblAnagraficaDitta ORDER BY IDAnagraficaDitta LIMIT 1")
                    .arg(select.join(QStringLiteral(", "))));
    // The result is dereferenced untested, so this table must remain among the declared print
    // tables.
    const PrintTable& header = *printTable(QStringLiteral("tblAnagraficaDitta"));
    // Deleting the old header and inserting the new one belong together; the early returns below
    // leave without a commit.
    Transaction tx(db);
    if (!tx.ok()) return false;
    DbError err = DbError::None;
    if (bReset) {
        sqlExec(db, QStringLiteral("DELETE FROM tblAnagraficaDitta"), {}, &err);
        if (err != DbError::None) return false;
    }
    if (!company.isActive() || !company.next()) {
        tx.commit(); // with bReset the header stays empty: the report prints without company data
        return false;
    }
    // The company columns of the header, by name: the key, the company record, the program's title.
    QList<std::pair<QString, QVariant>> companyValues{{QStringLiteral("ID"), company.value(0)}};
    // Position 0 of the result is the ID, so the company fields start at 1.
    for (int i = 0; i < kCompanyFields.size(); ++i)
        companyValues.append({kCompanyFields[i], company.value(i + 1)});
    companyValues.append({QStringLiteral("AppTitle"), QString::fromLatin1(kProgramShortTitle)});
    companyValues.append({QStringLiteral("AppCopyright"), QString::fromUtf8(kAppCopyright)});

    if (bReset) {
        PrintRow row(header.name);
        for (const auto& [column, value] : companyValues)
            row.set(column, value);
        for (std::size_t i = 0; i < params.dNum.size(); ++i) {
            const QString n = QString::number(i + 1);
            // Only a number can stand for today; the text "1" is left to the conversion. The
            // serial 1, 31/12/1899, can therefore not be given as a number.
            const QVariant& v = params.dtDate[i];
            // The number 1 stands for today, without time.
            const bool today = v.typeId() != QMetaType::QDate && v.typeId() != QMetaType::QDateTime &&
                               v.typeId() != QMetaType::QString && v.toDouble() == 1.0;
            // Converted here, not left to the insert, because row.values() goes into the statement
            // without passing through writeRow.
            const auto date = fnPrintConvert(*header.column(QStringLiteral("dtField") + n),
                                             today ? QVariant(Clock::today()) : v);
            if (!date) return false;
            row.set(QStringLiteral("numField") + n, params.dNum[i])
                .set(QStringLiteral("strField") + n, params.sStr[i])
                .set(QStringLiteral("dtField") + n, *date);
        }
        row.set(QStringLiteral("nPagine"), nPages);
        sqlExec(db, header.insertStatement(), row.values(), &err);
    } else {
        // Only the columns named here change, so the numField, strField and dtField parameters of
        // the earlier reset survive. Each placeholder and its value are added in the same step to
        // keep both lists in the same order.
        QStringList sets;
        QVariantList values;
        for (const auto& [column, value] : companyValues) {
            sets.append(column + QStringLiteral(" = ?"));
            values.append(value);
        }
        sets.append(QStringLiteral("nPagine = ?"));
        values.append(nPages);
        QSqlQuery q = sqlExec(
            db, QStringLiteral("UPDATE tblAnagraficaDitta SET %1").arg(sets.join(QStringLiteral(", "))),
            values, &err);
        // Without a row there is nothing to update, so a call with bReset must have come before.
        if (err == DbError::None && q.numRowsAffected() < 1) return false; // no row to edit
    }
    // The commit is tried only when the insert or update succeeded.
    return err == DbError::None && tx.commit();
}

// Defines one named writer for a fixed table. The table argument has to be a string literal, as
// QStringLiteral accepts nothing else.
#define T4_PRINT_WRITER(fn, table)                                                                           \
    bool fn(bool bClear, const QVariantList& aValues)                                                        \
    {                                                                                                        \
        return fnPrintAddRow(QStringLiteral(table), bClear, aValues);                                        \
    }

// A new writer needs a line here and its declaration in the header; the table name must be one
// that printTable finds, or the writer only ever answers false.
T4_PRINT_WRITER(fnPrintAddPagamenti, "tblPagamenti")
T4_PRINT_WRITER(fnPrintAddAspetti, "tblAspetti")
T4_PRINT_WRITER(fnPrintAddClassiArticoli, "tblClassiArticoli")
T4_PRINT_WRITER(fnPrintAddTitoliAnagrafici, "tblTitoliAnagrafici")
T4_PRINT_WRITER(fnPrintAddGruppiArticoli, "tblGruppiArticoli")
T4_PRINT_WRITER(fnPrintAddUnitaDiMisura, "tblUnitaDiMisura")
T4_PRINT_WRITER(fnPrintAddSconti, "tblSconti")
T4_PRINT_WRITER(fnPrintAddAliquoteIVA, "tblAliquoteIVA")
T4_PRINT_WRITER(fnPrintAddScadenze, "tblScadenze")
T4_PRINT_WRITER(fnPrintAddPromozioni, "tblPromozioni")
T4_PRINT_WRITER(fnPrintAddMovCassa, "tblMovCassa")
T4_PRINT_WRITER(fnPrintAddCodiciComuni, "tblCodiciComuni")
T4_PRINT_WRITER(fnPrintAddBanche, "tblBanche")
T4_PRINT_WRITER(fnPrintAddAnagrafiche, "tblAnagrafiche")
T4_PRINT_WRITER(fnPrintAddDocumentiFiscali, "tblDocumentiFiscali")
T4_PRINT_WRITER(fnPrintAddRighe, "tblRighe")
T4_PRINT_WRITER(fnPrintAddArticoli, "tblArticoli")
T4_PRINT_WRITER(fnPrintAddMagazzino, "tblMagazzino")
T4_PRINT_WRITER(fnPrintAddMovMagazzino, "tblMovMagazzino")
