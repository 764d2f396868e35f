/*
 * Feeds rows of the print tables to the report engine and runs its list, label and designer jobs.
 * fnLLRunReport clears the engine's definitions, publishes the header and the table, and hands the
 * open record sets to one of three jobs, each of which checks the print right first. The jobs use
 * the current row of the record sets as their cursor: a row is published, printed, and only then
 * left behind. Column values get their text from contentText and their kind from either the value
 * or the column. Once a print job has started, each way out of it calls printEnd.
 */
#include "ListLabelDriver.h"

#include "Config.h"
#include "Decimal.h"
#include "Language.h"
#include "PrintDatabase.h"
#include "ProgramFolder.h"
#include "PromptService.h"
#include "Session.h"

#include <QDateTime>
#include <QLocale>

namespace {
// Numbers go to the engine in the program's own (Italian) form, whatever the system locale.
QString numberText(double value)
{
    // Built once, on first use. Without group separators 1234.5 becomes "1234,5" and not
    // "1.234,5".
    static const QLocale italian = [] {
        QLocale l(QLocale::Italian, QLocale::Italy);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return italian.toString(value, 'f', QLocale::FloatingPointShortest);
}

// Zeros are cut only while a comma is present: "12,50" becomes "12,5" and "100,00" becomes "100".
// Cutting the comma itself ends the loop, which protects the zeros of the whole part.
QString moneyText(const Decimal& value)
{
    QString t = value.toString(Decimal::kScale);
    while (t.contains(QLatin1Char(',')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char(','))))
        t.chop(1);
    return t;
}

// Currency falls to the default, so an amount is a text field, in step with the trimmed text that
// moneyText makes of it.
int kindOfColumn(PrintType type)
{
    switch (type) {
    case PrintType::Bool:
        return LL_BOOLEAN;
    case PrintType::Long:
    case PrintType::Double:
        return LL_NUMERIC;
    case PrintType::Date:
        return LL_DATE;
    default:
        return LL_TEXT;
    }
}

// A Null is text whatever type it carries, so one variable can be numeric for one row and text for
// the next. Decimal amounts end in the default as well.
int kindOfValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return LL_TEXT;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return LL_NUMERIC;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return LL_DATE;
    case QMetaType::Bool:
        return LL_BOOLEAN;
    default:
        return LL_TEXT;
    }
}

QString contentText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble());
    case QMetaType::QDate:
        // The start of the day is taken so that no time of day enters the serial.
        return numberText(dateSerial(v.toDate().startOfDay()));
    case QMetaType::QDateTime:
        return numberText(dateSerial(v.toDateTime()));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    // The type id of Decimal is only known at run time, so it cannot be a case of the switch
    // above.
    if (v.typeId() == qMetaTypeId<Decimal>()) return moneyText(v.value<Decimal>());
    return v.toString();
}

// Each job calls this before it touches the engine or moves a record set; the user has seen the
// message when it answers false.
bool mayPrint()
{
    if (session().bStampa) return true;
    fnShowOwnError(errUsrNonAbilitato);
    return false;
}

// The engine refused the job: its description, " - " and its number, under the program's title.
void showEngineError(const ReportEngine& ll, int code, QWidget* parent)
{
    prompt().message(MsgIcon::Critical, MsgButtons::Ok, QString::fromLatin1(kProgramTitle),
                     ll.errorText() + QStringLiteral(" - ") + QString::number(code), parent);
}

void publishHeaderSets(ReportEngine& ll, PrintRecordset& rsVars, const QString& sVarPrefix,
                       PrintRecordset* rsExtra, const QString& sExtraPrefix)
{
    rsVars.moveFirst();
    fnLLDefineRecordset(ll, rsVars, sVarPrefix, true);
    if (rsExtra) {
        rsExtra->moveFirst();
        fnLLDefineRecordset(ll, *rsExtra, sExtraPrefix, true);
    }
}

// count / perPage rounded to the nearest whole number, half to even.
int roundedPages(int count, int perPage)
{
    // Guards the division. With 10 labels a page, 25 labels give q = 2 and an exact half, which
    // stays at the even 2; 35 give q = 3 and go up to 4.
    if (perPage < 1) return 0;
    const int q = count / perPage;
    const int twice = 2 * (count % perPage);
    if (twice > perPage || (twice == perPage && q % 2 == 1)) return q + 1;
    return q;
}
} // namespace

// Works on the current row only, so the caller positions rs first and calls again after each move.
// A Null field keeps the kind of its column, while a Null variable is declared as text.
void fnLLDefineRecordset(ReportEngine& ll, const PrintRecordset& rs, const QString& sPrefix,
                         bool bAsVariables)
{
    for (int i = 0; i < rs.columnCount(); ++i) {
        const QVariant v = rs.value(i);
        const QString name = sPrefix + QLatin1Char('_') + rs.column(i).name;
        if (bAsVariables)
            ll.defineVariableExt(name, contentText(v), kindOfValue(v));
        else
            ll.defineFieldExt(name, contentText(v), kindOfColumn(rs.column(i).type));
    }
}

void fnLLPrintList(int nDestination, PrintRecordset& rsVars, const QString& sVarPrefix,
                   PrintRecordset& rsFields, const QString& sFieldPrefix, ReportEngine& ll,
                   const QString& sProject, QWidget* frmParent, bool bFieldsAsVariables,
                   PrintRecordset* rsExtra, const QString& sExtraPrefix)
{
    if (!mayPrint()) return;
    publishHeaderSets(ll, rsVars, sVarPrefix, rsExtra, sExtraPrefix);
    rsFields.moveFirst();
    // The engine gets a first row before the job starts, so that the names the project uses are
    // already defined when it is loaded.
    fnLLDefineRecordset(ll, rsFields, sFieldPrefix, bFieldsAsVariables);

    const QString title = QStringLiteral("Stampa");
    const int started = ll.printWithBoxStart(LL_PROJECT_LIST, sProject, nDestination, 2, frmParent, title);
    if (started < 0) {
        showEngineError(ll, started, frmParent);
        return;
    }
    // Whole numbers only, so no decimal separator can disturb the count.
    const int perTable = ll.printGetItemsPerTable();
    const int rows = rsFields.recordCount();
    // Rounds up: 41 rows at 20 per table give (41 + 19) / 20 = 3 pages. A count below 1 from the
    // engine would break the division, so one page is assumed.
    const qint64 pages = perTable < 1 ? 1 : (rows + perTable - 1) / perTable;
    // Without reset the parameters passed here are ignored, and those already in the header row
    // stay as they are.
    fnPrintSetHeader(false, PrintHeaderParams{}, pages);
    publishHeaderSets(ll, rsVars, sVarPrefix, rsExtra, sExtraPrefix);
    // Comes after the header sets, so the count just worked out replaces whatever page count they
    // published.
    ll.defineVariableExt(sVarPrefix + QStringLiteral("_nPagine"), QString::number(pages), LL_NUMERIC);
    rsFields.moveFirst();

    ll.print();
    while (!rsFields.eof()) {
        ll.printSetBoxText(title, rows > 0 ? rsFields.position() * 100 / rows : 100);
        fnLLDefineRecordset(ll, rsFields, sFieldPrefix, bFieldsAsVariables);
        int r = ll.printFields();
        // The row did not fit on the page: print() moves on to a new one and the same row is sent
        // again. The record set advances only after this loop, so no row is lost at a page break.
        while (r == LL_WRN_REPEAT_DATA) {
            ll.print();
            r = ll.printFields();
        }
        rsFields.moveNext();
    }
    // Closes the table, and is repeated for as long as the engine reports that its closing part
    // needs more room.
    int r = ll.printFieldsEnd();
    while (r == LL_WRN_REPEAT_DATA)
        r = ll.printFieldsEnd();
    // A user's abort is no error: the job is ended without a message and without a preview.
    if (r == LL_ERR_USER_ABORTED) {
        ll.printEnd(0);
        return;
    }
    const int ended = ll.printEnd(0);
    if (ended < 0) {
        showEngineError(ll, ended, frmParent);
        return;
    }
    // The preview can be shown only after printEnd has finished its files, and they are deleted
    // after the display.
    if (nDestination == LL_PRINT_PREVIEW) {
        ll.previewDisplay(sProject, QString(), frmParent);
        ll.previewDeleteFiles(sProject, QString());
    }
}

// The last three parameters are unnamed because they have no effect here: the rows of a label are
// published as variables in any case.
void fnLLPrintLabels(int nDestination, PrintRecordset& rsVars, const QString& sVarPrefix,
                     PrintRecordset& rsFields, const QString& sFieldPrefix, ReportEngine& ll,
                     const QString& sProject, QWidget* frmParent, bool, PrintRecordset*, const QString&)
{
    if (!mayPrint()) return;
    rsVars.moveFirst();
    rsFields.moveFirst();
    int count = rsFields.recordCount();
    fnLLDefineRecordset(ll, rsVars, sVarPrefix, true);
    fnLLDefineRecordset(ll, rsFields, sFieldPrefix, true);

    const QString button = lng(Lng::Pulsanti::Stampa);
    const int started = ll.printWithBoxStart(LL_PROJECT_LABEL, sProject, nDestination, 1, frmParent, button);
    if (started < 0) {
        showEngineError(ll, started, frmParent);
        return;
    }
    // The job is already open at this point, so it has to be ended before the error is shown.
    if (ll.previewSetTempPath(QString()) != 0) {
        ll.printEnd(0);
        showEngineError(ll, LL_ERR_BAD_PATH, frmParent);
        return;
    }
    ll.printSetOption(LL_OPTION_COPIES, LL_COPIES_HIDE);
    const int perPage = ll.printGetItemsPerPage();
    const QString text = button + QStringLiteral("\n di ") + QString::number(roundedPages(count, perPage)) +
                         QStringLiteral(" pagine");
    // Any answer but 0 ends the job quietly, before a label is printed.
    if (ll.printOptionsDialog(frmParent, text) != 0) {
        ll.printEnd(0);
        return;
    }
    const int first = ll.printGetOption(LL_OPTION_FIRSTPAGE);
    const int last = ll.printGetOption(LL_OPTION_LASTPAGE);
    if (last != LL_NO_LAST_PAGE) {
        // With 10 labels a sheet and the range 2 to 3, count becomes 20 and the loop below skips
        // 10 rows, so rows 11 to 30 are printed. Without a last page, count stays the number of
        // rows.
        count = perPage * (last - first + 1);
        // The range names sheets of labels: the rows of the sheets before it are not printed.
        for (int skip = perPage * (std::max(1, first) - 1); skip > 0 && !rsFields.eof(); --skip)
            rsFields.moveNext();
    }
    bool aborted = false;
    // Stops at the end of the rows or at count, whichever comes first; a range may ask for more
    // labels than there are rows.
    for (int i = 1; !rsFields.eof() && !aborted && i <= count; ++i) {
        fnLLDefineRecordset(ll, rsVars, sVarPrefix, true);
        fnLLDefineRecordset(ll, rsFields, sFieldPrefix, true);
        ll.printSetBoxText(text, i * 100 / std::max(1, count));
        // The row advances only after a successful print; a negative answer ends the loop.
        if (ll.print() < 0)
            aborted = true;
        else
            rsFields.moveNext();
    }
    ll.printEnd(0);
    if (!aborted && nDestination == LL_PRINT_PREVIEW) ll.previewDisplay(sProject, QString(), frmParent);
    // Runs after an abort too, so that the files of a broken job do not stay behind.
    ll.previewDeleteFiles(sProject, QString());
}

// The designer can offer only what is defined in the engine, so the record sets have to be
// published before this call, as fnLLRunReport does.
void fnLLDesignLayout(ReportEngine& ll, QWidget* frmParent, const QString& sProject, int nProjectType)
{
    if (!mayPrint()) return;
    ll.defineLayout(frmParent, lng(Lng::MenuStrumenti::Designer), nProjectType, sProject);
}

int fnLLRunReport(ReportEngine& ll, QWidget* frmParent, const PrintReportRequest& request, bool bDesigner)
{
    const QString project = programPath(QStringLiteral("REPORTS/") + request.sReport);
    // Definitions outlast a job, so names from an earlier report would otherwise mix with those of
    // this one.
    ll.defineVariableStart();
    ll.defineFieldStart();
    PrintRecordset header = PrintRecordset::open(QStringLiteral("tblAnagraficaDitta"));
    fnLLDefineRecordset(ll, header, QStringLiteral("INT"), true);
    PrintRecordset rows = PrintRecordset::open(request.sTable, request.sOrderBy);
    // Labels force variables here, which matches what fnLLPrintLabels does for each row.
    fnLLDefineRecordset(ll, rows, request.sPrefix, request.bAsVariables || request.bLabels);
    // Declared outside the block below because the list job receives its address and uses it until
    // the job ends.
    PrintRecordset extra;
    const bool hasExtra = !request.sExtraTable.isEmpty();
    if (hasExtra) {
        extra = PrintRecordset::open(request.sExtraTable);
        fnLLDefineRecordset(ll, extra, request.sExtraPrefix, true);
    }
    const int type = request.bLabels ? LL_PROJECT_LABEL : LL_PROJECT_LIST;
    if (bDesigner)
        fnLLDesignLayout(ll, frmParent, project, type);
    else if (request.bLabels)
        fnLLPrintLabels(LL_PRINT_PREVIEW, header, QStringLiteral("INT"), rows, request.sPrefix, ll, project,
                        frmParent);
    else
        fnLLPrintList(LL_PRINT_PREVIEW, header, QStringLiteral("INT"), rows, request.sPrefix, ll, project,
                      frmParent, request.bAsVariables, hasExtra ? &extra : nullptr, request.sExtraPrefix);
    return 0;
}
