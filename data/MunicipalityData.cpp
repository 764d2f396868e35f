/*
 * Fills the municipality table from a CSV file, by default one compiled into the program as a Qt
 * resource. The whole text is first split into rows, then the header is checked against the table
 * definition, and only then are the data rows inserted through one prepared statement. Every
 * failure stops the load at once with a message. Rows inserted before it are not taken back here,
 * so undoing them is up to the caller's transaction.
 */
#include "MunicipalityData.h"

#include "Archive.h"
#include "Schema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initMunicipalityResources()
{
    // A static library registers its own resources.
    static const bool done = [] {
        Q_INIT_RESOURCE(MunicipalityData);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Always returns false, so a caller can set the message and leave in one statement; a null error
// drops the message.
bool fail(QString* error, const QString& text)
{
    if (error) *error = text;
    return false;
}

// Splits a CSV text (RFC 4180: fields quoted only when they hold a comma, a quote or a line break) into
// rows of fields. False when a quoted field never ends.
bool parseCsv(const QString& text, QList<QStringList>& rows)
{
    QStringList row;
    QString field;
    bool quoted = false;
    // Tells a blank line, which is dropped, from a row whose only field is empty, such as a line
    // holding just "".
    bool rowHasData = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field stands for one quote: "a ""b""" is read as
                // a "b". The second is stepped over so that it does not close the field.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            rowHasData = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            rowHasData = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line break; a lone CR or a lone LF ends a row as well.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            if (rowHasData || !field.isEmpty()) {
                row << field;
                rows << row;
            }
            row.clear();
            field.clear();
            rowHasData = false;
        } else {
            field += c;
            rowHasData = true;
        }
    }
    if (quoted) return false;
    // Takes in a last row that has no line break after it. After "a," the field is empty but
    // rowHasData is set, so the row still gets its second field.
    if (rowHasData || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return true;
}

} // namespace

bool fnLoadMunicipalities(QSqlDatabase& db, const QString& path, QString* error)
{
    initMunicipalityResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot read the municipality table %1").arg(path));
    QList<QStringList> rows;
    if (!parseCsv(QString::fromUtf8(file.readAll()), rows) || rows.isEmpty())
        return fail(error, QStringLiteral("The municipality table %1 is not a CSV file").arg(path));

    // The header names the columns; each must be a text field of the table.
    const TableDef* table = archiveTable(QStringLiteral("tblCodiciComuni"));
    // The check for empty rows above makes taking the first one valid.
    const QStringList header = rows.takeFirst();
    QList<int> widths;
    for (const QString& column : header) {
        const FieldDef* f = table->field(column);
        // The name must match the definition exactly, whatever spelling field() may accept.
        if (!f || f->type != FieldType::Text || f->name != column)
            return fail(error,
                        QStringLiteral("The municipality table has an unknown column \"%1\"").arg(column));
        widths << f->width;
    }
    QSqlQuery insert(db);
    if (!insert.prepare(fnInsertSql(table->name, QStringList{table->keyField} + header)))
        return fail(error, insert.lastError().text());
    qint64 key = 0;
    for (const QStringList& row : std::as_const(rows)) {
        ++key;
        // The header is row 1, so the row with key 1 is reported as row 2. Blank lines are not
        // counted, as the parser has dropped them.
        if (row.size() != header.size())
            return fail(error, QStringLiteral("Row %1 of the municipality table has %2 fields, not %3")
                                   .arg(key + 1)
                                   .arg(row.size())
                                   .arg(header.size()));
        insert.bindValue(0, key);
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Lengths are in UTF-16 units, and a text of exactly the full width passes.
            if (row[i].size() > widths[i])
                return fail(error, QStringLiteral("Row %1 of the municipality table: %2 is longer than %3")
                                       .arg(key + 1)
                                       .arg(header[i])
                                       .arg(widths[i]));
            // Position 0 holds the key, so column i goes to i + 1. With the field count checked
            // above, every position is bound anew and no value of the previous row stays behind.
            insert.bindValue(int(i + 1), row[i].isEmpty() ? QVariant() : QVariant(row[i]));
        }
        if (!insert.exec()) return fail(error, insert.lastError().text());
    }
    return true;
}
