#include "ArchiveCopy.h"

#include "Archive.h"
#include "Decimal.h"
#include "EngineFiles.h"
#include "FieldValue.h"
#include "LanguageTable.h"
#include "PasswordHash.h"
#include "PlainConnection.h"
#include "Schema.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
const QString kVersionTable = QStringLiteral("tblUpdate");
const QString kUsersTable = QStringLiteral("tblUtenti");

struct Failure
{
    int number = 0;
    QString description;
};

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The user tables of a file, as the file spells them.
QStringList tableNames(const QSqlDatabase& db, DbError* err)
{
    QStringList names;
    QSqlQuery q = sqlExec(db,
                          QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                          {}, err);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList columnNames(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

QStringList::const_iterator findName(const QStringList& names, const QString& name)
{
    return std::find_if(names.begin(), names.end(), [&](const QString& n) { return sameName(n, name); });
}

bool hasTable(const QStringList& tables, const QString& name)
{
    return findName(tables, name) != tables.end();
}

// A whole number stored as an integer, a number without fraction or a text of digits.
std::optional<QVariant> wholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QVariant(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        // 2^63 and beyond have no 64-bit integer.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9223372036854775808.0)
            return std::nullopt;
        return QVariant(static_cast<qint64>(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A quantity or percentage that the program's amounts can hold, as a number or a text ("2,5", "2.5").
std::optional<QVariant> realNumber(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const std::optional<Decimal> d = Decimal::parse(v.toString(), true);
        return d ? std::optional<QVariant>(QVariant(d->toDouble())) : std::nullopt;
    }
    if (v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double)
        return std::nullopt;
    if (!Decimal::fromVariant(v)) return std::nullopt;
    return QVariant(v.toDouble());
}

bool isDate(const QString& text)
{
    return text.size() == 10 && QDate::fromString(text, Qt::ISODate).isValid();
}

bool isDateTime(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

// The value to store in a field of the layout's type, or nullopt when it does not fit there: text in a
// number, a key or a date, a fraction in a whole number, a number the program cannot hold, binary data.
// An empty text in a field that is not text is stored empty (NULL); a key is never empty.
std::optional<QVariant> fittingValue(FieldType type, const QVariant& v)
{
    if (v.isNull()) return type == FieldType::Key ? std::nullopt : std::optional<QVariant>(QVariant());
    if (v.typeId() == QMetaType::QByteArray) return std::nullopt;
    if (type == FieldType::Text || type == FieldType::Memo) return QVariant(v.toString());
    const bool text = v.typeId() == QMetaType::QString;
    if (text && v.toString().trimmed().isEmpty())
        return type == FieldType::Key ? std::nullopt : std::optional<QVariant>(QVariant());
    switch (type) {
    case FieldType::Key:
    case FieldType::Ref:
    case FieldType::Long:
    case FieldType::Bool:
    case FieldType::Currency:
        return wholeNumber(v);
    case FieldType::Quantity:
    case FieldType::Percent:
        return realNumber(v);
    case FieldType::Date:
    case FieldType::DateTime:
        if (text && (isDate(v.toString()) || isDateTime(v.toString()))) return v;
        return std::nullopt;
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return std::nullopt;
}

// A value as a message shows it: a text between quotes and cut to a readable length.
QString shown(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("vuoto");
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("dati binari");
    QString text = v.toString();
    if (text.size() > 40) text = text.left(40) + QStringLiteral("…");
    return v.typeId() == QMetaType::QString ? QStringLiteral("\"%1\"").arg(text) : text;
}

// Every row's total (price with VAT × quantity) and every document's sum of its rows and its transport
// must be amounts the program can work out: a total past the range would turn the document's sums
// into nonsense.
bool amountsFit(const QSqlDatabase& db, Failure* why)
{
    DbError err = DbError::None;
    QHash<qint64, Decimal> sums;
    QSqlQuery documents =
        sqlExec(db, QStringLiteral("SELECT IDDocFiscale, curPrzTraspE FROM tblDocumentiFiscali"), {}, &err);
    while (documents.next())
        sums.insert(documents.value(0).toLongLong(), fnStoredAmount(documents.value(1)));
    QSqlQuery rows = sqlExec(
        db,
        QStringLiteral(
            "SELECT IDRiga, IDDocFiscale, curPrzIVAInclusaE, iQuantita FROM tblRighe ORDER BY IDRiga"),
        {}, &err);
    while (err == DbError::None && rows.next()) {
        const qint64 document = rows.value(1).toLongLong();
        const std::optional<Decimal> total =
            Decimal::checkedMultiply(fnStoredAmount(rows.value(2)), fnStoredReal(rows.value(3)));
        const std::optional<Decimal> sum = total ? Decimal::checkedAdd(sums.value(document), *total) : total;
        if (!total || !sum) {
            *why = {int(DbError::RuleRefused),
                    total ? lng(Lng::ConversioneArchivio::ImportoEccessivo)
                                .arg(QStringLiteral("tblDocumentiFiscali"), QStringLiteral("IDDocFiscale"))
                                .arg(document)
                          : lng(Lng::ConversioneArchivio::ImportoEccessivo)
                                .arg(QStringLiteral("tblRighe"), QStringLiteral("IDRiga"))
                                .arg(rows.value(0).toLongLong())};
            return false;
        }
        sums.insert(document, *sum);
    }
    if (err != DbError::None) *why = {int(err), engineErrorText()};
    return err == DbError::None;
}

// An archive of the layout before the version table came: none, or a version in it that is not a whole
// number, or one below the current (1). These are the archives whose document rows held the price with
// VAT before the row discount. An empty version table is a damaged archive, not an older one.
bool isOlderLayout(const QSqlDatabase& source, const QStringList& tables)
{
    const auto version = findName(tables, kVersionTable);
    if (version == tables.end()) return true;
    if (!isSqlIdentifier(*version)) return false;
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(source, QStringLiteral("SELECT iVersione FROM %1").arg(*version), {}, &err);
    if (err != DbError::None || !q.next()) return false;
    bool isNumber = false;
    const qint64 number = q.value(0).toLongLong(&isNumber);
    return !isNumber || number < 1;
}

// Every VAT rate and discount of the source lies between 0 and 100: the amounts divide by 100 + rate,
// and a rate past the range would turn every price built on it into nonsense. A VAT rate is never empty
// either: every row of an empty rate would lose its VAT.
bool percentagesInRange(const QSqlDatabase& source, const QStringList& tables, Failure* why)
{
    static const struct
    {
        const char* table;
        const char* key;
        const char* field;
        bool required;
    } kPercentages[] = {{"tblAliquoteIVA", "IDAliquota", "dAliquota", true},
                        {"tblSconti", "IDSconto", "dSconto", false}};
    const Decimal hundred = Decimal::fromInt(100);
    for (const auto& p : kPercentages) {
        const QString table = QString::fromLatin1(p.table);
        const auto from = findName(tables, table);
        if (from == tables.end() || !isSqlIdentifier(*from)) continue;
        const QStringList columns = columnNames(source, *from);
        const auto key = findName(columns, QString::fromLatin1(p.key));
        const auto field = findName(columns, QString::fromLatin1(p.field));
        if (key == columns.end() || field == columns.end() || !isSqlIdentifier(*key) ||
            !isSqlIdentifier(*field))
            continue;
        DbError err = DbError::None;
        QSqlQuery q =
            sqlExec(source, QStringLiteral("SELECT %1, %2 FROM %3").arg(*key, *field, *from), {}, &err);
        while (err == DbError::None && q.next()) {
            const QVariant stored = q.value(1);
            if (p.required && (stored.isNull() || stored.toString().trimmed().isEmpty())) {
                *why = {int(DbError::RuleRefused),
                        lng(Lng::ConversioneArchivio::ValoreErrato)
                            .arg(table, QString::fromLatin1(p.key), q.value(0).toString(),
                                 QString::fromLatin1(p.field), shown(QVariant()))};
                return false;
            }
            // A value that is no number at all is the copy's to refuse, with the field's type.
            const std::optional<QVariant> number = realNumber(stored);
            if (!number || number->isNull()) continue;
            const std::optional<Decimal> value = Decimal::fromVariant(*number);
            if (value && *value >= Decimal() && *value <= hundred) continue;
            *why = {int(DbError::RuleRefused),
                    lng(Lng::ConversioneArchivio::FuoriIntervallo)
                        .arg(table, QString::fromLatin1(p.key), q.value(0).toString(),
                             QString::fromLatin1(p.field), shown(stored))};
            return false;
        }
        if (err != DbError::None) {
            *why = {int(err), engineErrorText()};
            return false;
        }
    }
    return true;
}

// The fields a document row's amounts are worked out from: without one of them every row and total
// would come out as 0,00.
bool rowAmountFieldsPresent(const QSqlDatabase& source, const QStringList& tables, Failure* why)
{
    const QString table = QStringLiteral("tblRighe");
    const auto from = findName(tables, table);
    if (from == tables.end()) return true;
    const QStringList columns = columnNames(source, *from);
    for (const char* field : {"curPrzIVAInclusaE", "iQuantita", "IDAliquota"}) {
        if (findName(columns, QString::fromLatin1(field)) != columns.end()) continue;
        *why = {int(DbError::FieldNotFound),
                lng(Lng::ConversioneArchivio::CampoMancante).arg(table, QString::fromLatin1(field))};
        return false;
    }
    return true;
}

// Nobody could log in with a clear password once the login compares hashes, and none may stay stored.
DbError hashClearPasswords(const QSqlDatabase& db)
{
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(db, QStringLiteral("SELECT rowid, sPassword FROM tblUtenti"), {}, &err);
    if (err != DbError::None) return err;
    QList<std::pair<qint64, QString>> clear;
    while (q.next())
        if (!fnIsPasswordHash(q.value(1).toString()))
            clear.append({q.value(0).toLongLong(), q.value(1).toString()});
    q.finish();
    for (const auto& [row, password] : std::as_const(clear)) {
        sqlExec(db, QStringLiteral("UPDATE tblUtenti SET sPassword = ? WHERE rowid = ?"),
                {fnHashPassword(password.trimmed()), row}, &err);
        if (err != DbError::None) return err;
    }
    // The confirmation is only ever typed; a copy of the password must not stay beside its hash.
    sqlExec(db, QStringLiteral("UPDATE tblUtenti SET sConferma = ?"), {QString()}, &err);
    return err;
}

// An administrator can lose no right in the users window, so one copied from a layout that lacked a
// right (bGestioneUtenti came later) gets them all; and someone must be left who can open that window.
bool usersCanManage(const QSqlDatabase& db, Failure* why)
{
    DbError err = DbError::None;
    sqlExec(db,
            QStringLiteral("UPDATE tblUtenti SET bLettura = 1, bScrittura = 1, bStampa = 1, bDocumenti = 1, "
                           "bPreferenze = 1, bGestioneUtenti = 1 WHERE COALESCE(bAmministratore, 0) <> 0"),
            {}, &err);
    const qint64 users =
        err == DbError::None
            ? sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM tblUtenti"), {}, &err).toLongLong()
            : 0;
    const qint64 managers =
        err == DbError::None
            ? sqlScalar(db,
                        QStringLiteral("SELECT COUNT(*) FROM tblUtenti WHERE COALESCE(bLettura, 0) <> 0 "
                                       "AND COALESCE(bGestioneUtenti, 0) <> 0"),
                        {}, &err)
                  .toLongLong()
            : 0;
    if (err != DbError::None)
        *why = {int(err), engineErrorText()};
    else if (users == 0)
        *why = {int(DbError::RuleRefused), lng(Lng::ConversioneArchivio::NessunUtente)};
    else if (managers == 0)
        *why = {int(DbError::RuleRefused), lng(Lng::ConversioneArchivio::NessunGestore)};
    return err == DbError::None && managers > 0;
}

// The fields of a table that are copied: those the target, the source and the layout all have, in the
// target's order, each with the source's spelling and its type in the layout. keyColumn is the place of
// the table's key among them; -1 when the source lacks it.
struct ColumnMatch
{
    QStringList target;
    QStringList source;
    std::vector<FieldType> types;
    int keyColumn = -1;
};

ColumnMatch matchColumns(const QStringList& targetColumns, const QStringList& sourceColumns,
                         const TableDef& layout)
{
    ColumnMatch m;
    for (const QString& column : targetColumns) {
        const auto match = findName(sourceColumns, column);
        const FieldDef* field = layout.field(column);
        if (match == sourceColumns.end() || !isSqlIdentifier(*match) || !field) continue;
        if (sameName(column, layout.keyField)) m.keyColumn = int(m.target.size());
        m.target << column;
        m.source << *match;
        m.types.push_back(field->type);
    }
    return m;
}
} // namespace

ArchiveCopy::ArchiveCopy(const QString& sourcePath, const QString& targetPath)
    : m_source(sourcePath), m_target(targetPath)
{
}

const QStringList& ArchiveCopy::requiredTables()
{
    static const QStringList tables{QStringLiteral("tblAliquoteIVA"), QStringLiteral("tblSconti"),
                                    QStringLiteral("tblUtenti"), QStringLiteral("tblDocumentiFiscali"),
                                    QStringLiteral("tblRighe")};
    return tables;
}

bool ArchiveCopy::fail(int number, const QString& description)
{
    if (m_errorNumber == 0) {
        m_errorNumber = number;
        m_errorString = description;
    }
    return false;
}

bool ArchiveCopy::dbFail(DbError err, const QString& what)
{
    const QString engine = engineErrorText();
    return fail(static_cast<int>(err), engine.isEmpty() ? what : what + QStringLiteral(": ") + engine);
}

bool ArchiveCopy::sourceAccepted(const QSqlDatabase& source, const QStringList& sourceTables,
                                 const QString& sourceName)
{
    for (const QString& required : requiredTables())
        if (!hasTable(sourceTables, required))
            return fail(int(DbError::TableNotFound),
                        lng(Lng::ConversioneArchivio::TabellaMancante).arg(sourceName, required));
    if (Failure why; !percentagesInRange(source, sourceTables, &why) ||
                     !rowAmountFieldsPresent(source, sourceTables, &why))
        return fail(why.number, why.description);
    return true;
}

bool ArchiveCopy::copyTable(const QSqlDatabase& source, const QSqlDatabase& target, const QString& table,
                            const QString& from, const TableDef& layout)
{
    const ColumnMatch columns = matchColumns(columnNames(target, table), columnNames(source, from), layout);
    // Without its key no row could be told from another, nor found by the rows that name it.
    if (columns.keyColumn < 0)
        return fail(int(DbError::FieldNotFound),
                    lng(Lng::ConversioneArchivio::ChiaveMancante).arg(table, layout.keyField));
    DbError err = DbError::None;
    sqlExec(target, QStringLiteral("DELETE FROM %1").arg(table), {}, &err);
    if (err != DbError::None) return dbFail(err, table);
    const qint64 rows =
        sqlScalar(source, QStringLiteral("SELECT COUNT(*) FROM %1").arg(from), {}, &err).toLongLong();
    if (err != DbError::None) return dbFail(err, from);
    if (rows == 0) return true;

    const QString insert = fnInsertSql(table, columns.target);
    QSqlQuery read(source);
    read.setForwardOnly(true);
    if (!read.exec(
            QStringLiteral("SELECT %1 FROM %2").arg(columns.source.join(QStringLiteral(", ")), from))) {
        noteEngineError(read.lastError());
        return dbFail(Archive::classify(read.lastError()), from);
    }
    qint64 done = 0;
    int lastPercent = -1;
    QVariantList values;
    while (read.next()) {
        if (m_cancel) return false;
        values.clear();
        for (int i = 0; i < columns.target.size(); ++i) {
            const std::optional<QVariant> value = fittingValue(columns.types[size_t(i)], read.value(i));
            if (!value)
                return fail(int(DbError::TypeConversion),
                            lng(Lng::ConversioneArchivio::ValoreErrato)
                                .arg(table, layout.keyField, read.value(columns.keyColumn).toString(),
                                     columns.target[i], shown(read.value(i))));
            values << *value;
        }
        if (const DbError e = sqlExecCached(target, insert, values); e != DbError::None)
            return dbFail(e, table);
        const int percent = int(++done * 100 / rows);
        if (percent != lastPercent && onProgress) onProgress(percent);
        lastPercent = percent;
    }
    if (read.lastError().isValid()) {
        noteEngineError(read.lastError());
        return dbFail(Archive::classify(read.lastError()), from);
    }
    return true;
}

bool ArchiveCopy::copiedAccepted(const QSqlDatabase& target, bool hasVersionTable)
{
    Failure why;
    if (!amountsFit(target, &why)) return fail(why.number, why.description);
    if (const DbError e = hashClearPasswords(target); e != DbError::None) return dbFail(e, kUsersTable);
    if (!usersCanManage(target, &why)) return fail(why.number, why.description);
    if (hasVersionTable) {
        DbError err = DbError::None;
        sqlExec(target, QStringLiteral("DELETE FROM tblUpdate"), {}, &err);
        if (err == DbError::None)
            sqlExec(target, QStringLiteral("INSERT INTO tblUpdate (iVersione) VALUES (?)"), {1}, &err);
        if (err != DbError::None) return dbFail(err, kVersionTable);
    }
    return true;
}

bool ArchiveCopy::run()
{
    m_errorNumber = 0;
    m_errorString.clear();
    m_copied.clear();
    m_olderLayout = false;
    clearEngineErrorText();
    const QString sourceName = QDir::toNativeSeparators(QFileInfo(m_source).absoluteFilePath());
    // Reading a file in write-ahead mode makes its log and shared memory when they are missing.
    QStringList madeBeside;
    for (const QString& companion : {m_source + QStringLiteral("-wal"), m_source + QStringLiteral("-shm")})
        if (!QFileInfo::exists(companion)) madeBeside << companion;
    bool ok = [&] {
        if (!QFileInfo(m_source).isFile())
            return fail(int(DbError::FileNotFound), lng(Lng::ConversioneArchivio::Apertura).arg(sourceName));
        PlainConnection source(m_source, PlainConnection::Mode::ReadOnly);
        if (!source.isOpen())
            return fail(int(Archive::classify(source.openError())),
                        lng(Lng::ConversioneArchivio::Apertura).arg(sourceName) + QStringLiteral(": ") +
                            source.openError().text());
        QSqlDatabase target = Archive::database(m_target);
        if (!target.isValid())
            return dbFail(Archive::lastError(),
                          lng(Lng::ConversioneArchivio::Apertura).arg(QDir::toNativeSeparators(m_target)));

        DbError err = DbError::None;
        const QStringList sourceTables = tableNames(source.db(), &err);
        if (err != DbError::None)
            return dbFail(err, lng(Lng::ConversioneArchivio::NonArchivio).arg(sourceName));
        if (!sourceAccepted(source.db(), sourceTables, sourceName)) return false;
        m_olderLayout = isOlderLayout(source.db(), sourceTables);
        QStringList targetTables = tableNames(target, &err);
        if (err != DbError::None) return dbFail(err, m_target);
        std::sort(targetTables.begin(), targetTables.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

        Transaction work(target);
        if (!work.ok()) return dbFail(work.error(), m_target);
        for (const QString& table : std::as_const(targetTables)) {
            if (sameName(table, kVersionTable) || !isSqlIdentifier(table)) continue;
            const auto from = findName(sourceTables, table);
            // A name that is no plain identifier cannot be a table of the layout under another spelling.
            if (from == sourceTables.end() || !isSqlIdentifier(*from)) continue;
            const TableDef* layout = archiveTable(table);
            if (!layout) continue;
            if (onTable) onTable(table);
            if (!copyTable(source.db(), work.db(), table, *from, *layout)) return false;
            if (m_cancel) return false;
            m_copied << table;
            if (onTableDone) onTableDone(table);
        }

        if (!copiedAccepted(work.db(), hasTable(targetTables, kVersionTable))) return false;
        if (m_cancel) return false;
        if (!work.commit()) return dbFail(work.error(), m_target);
        return true;
    }();
    Archive::close(m_target);
    // Those this read left go again while the log is empty: the source's folder looks as before. Never
    // while a connection of this process still has the source open (the program's own archive, converted
    // at its start): that connection would go on writing into a log that nobody else reads.
    if (QFileInfo(m_source + QStringLiteral("-wal")).size() == 0 && !fnIsOpenEngineFile(m_source))
        for (const QString& companion : std::as_const(madeBeside))
            QFile::remove(companion);
    if (m_cancel) ok = false;
    return ok;
}
