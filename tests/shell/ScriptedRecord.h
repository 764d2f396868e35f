// A record backend and window hooks driven by a test: rows in memory, record results from a queue,
// and a log of every call in order, so that the pipelines' order and outcome can be checked.
#pragma once

#include "RecordFormController.h"

#include <QSqlField>
#include <QStringList>
#include <QTest>
#include <deque>

// One record held in memory: key is what the backend reports as ID, text is what it reports as
// sDescrizione.
struct ScriptedRow
{
    qint64 key;
    QString text;
};

// Holds the rows and two flags, pending for an open row and adding for a new one, and lets
// recordOperation switch them as a record set would. Calls that act on the record go into log. The
// plain getters, setValue and forEachRow leave no entry.
class ScriptedBackend : public RecordBackend
{
public:
    QList<ScriptedRow> rows;
    // Index into rows, -1 while no row is shown. loadData puts it on the first row or back to -1.
    int current = -1;
    std::deque<int> results; // answers of recordOperation; 1 when empty
    // freeId hands this out without counting on, so two calls in a row give the same number.
    qint64 nextFreeId = 99;
    bool adding = false;
    bool pending = false;
    // Set by setNewKey and read when a new row is saved. It must therefore be set between Nuovo
    // and Salva, or the row is stored under the key used before.
    qint64 pendingKey = 0;
    QStringList log;

    bool loadData() override
    {
        log << QStringLiteral("load");
        current = rows.isEmpty() ? -1 : 0;
        return true;
    }
    int recordOperation(RecordOp op) override
    {
        // Indexed by the value of the operation, so the names must stand in the order of RecordOp,
        // starting at 0.
        static const char* names[] = {"Nuovo", "Modifica", "Salva", "Elimina"};
        log << QStringLiteral("op:") + QLatin1String(names[int(op)]);
        int r = roDone;
        if (!results.empty()) {
            r = results.front();
            results.pop_front();
        }
        // A scripted refusal returns before the switch: rows and both flags stay, so a refused
        // Salva leaves the row pending as it was.
        if (r != roDone) return r;
        switch (op) {
        case RecordOp::Nuovo:
            adding = pending = true;
            break;
        case RecordOp::Modifica:
            pending = true;
            break;
        case RecordOp::Salva:
            // The new row goes to the end and current stays where it was. With two rows and
            // current 0, the saved row is at index 2 and is shown only after findKey or
            // moveRecord.
            if (adding) rows.append({pendingKey, QStringLiteral("new")});
            adding = pending = false;
            break;
        case RecordOp::Elimina:
            // The index is kept, so with current 1 of three rows the row that followed slides into
            // its place.
            if (current >= 0) rows.removeAt(current);
            break;
        }
        return r;
    }
    qint64 freeId() override
    {
        log << QStringLiteral("freeId");
        return nextFreeId;
    }
    void setNewKey(qint64 id) override
    {
        log << QStringLiteral("key:%1").arg(id);
        pendingKey = id;
    }
    bool isAddingNew() const override { return adding; }
    bool hasPendingRow() const override { return pending; }
    void cancelPending() override
    {
        log << QStringLiteral("cancel");
        adding = pending = false;
    }
    // Directions are -2 first, -1 back, 1 on and 2 last. Steps stop at the ends and still return
    // true; only an empty list returns false.
    bool moveRecord(int direction) override
    {
        log << QStringLiteral("move:%1").arg(direction);
        if (rows.isEmpty()) return false;
        if (direction == -2) current = 0;
        if (direction == 2) current = int(rows.size()) - 1;
        if (direction == -1) current = qMax(0, current - 1);
        if (direction == 1) current = qMin(int(rows.size()) - 1, current + 1);
        return true;
    }
    // Searches from the end, so of two rows with one key the later one is found. A miss leaves
    // current unchanged.
    bool findKey(qint64 id) override
    {
        log << QStringLiteral("find:%1").arg(id);
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            if (rows[i].key == id) {
                current = i;
                return true;
            }
        return false;
    }
    // While a row is being added there is nothing stored to show, so the value is invalid. Any
    // field other than sDescrizione gives the key.
    QVariant value(const QString& field) const override
    {
        if (adding || current < 0) return {};
        return field == QLatin1String("sDescrizione") ? QVariant(rows[current].text)
                                                      : QVariant(rows[current].key);
    }
    // Stores nothing: it only answers whether a row is open for writing, so rows keep the old text
    // after an edit is saved.
    bool setValue(const QString&, const QVariant&) override { return pending; }
    qint64 shownKey() const override { return current >= 0 ? rows[current].key : 0; }
    int shownRow() const override { return current; }
    int rowCount() const override { return int(rows.size()); }
    // After the walk current equals rows.size(), one past the last row. The caller has to move or
    // find before it reads value or shownKey again.
    bool forEachRow(const std::function<void(const QSqlRecord&)>& visit) override
    {
        // Walking moves the current row, as a record set does.
        for (current = 0; current < rows.size(); ++current) {
            // ID is column 0 and sDescrizione column 1. ScriptedHooks::printRow reads the columns
            // by these positions.
            QSqlRecord r;
            r.append(QSqlField(QStringLiteral("ID"), QMetaType(QMetaType::LongLong)));
            r.append(QSqlField(QStringLiteral("sDescrizione"), QMetaType(QMetaType::QString)));
            r.setValue(0, rows[current].key);
            r.setValue(1, rows[current].text);
            visit(r);
        }
        return true;
    }
};

// Records a print as a list of steps, for example header, row:1*, row:3, preview.
class ScriptedPrint : public RecordPrintJob
{
public:
    QStringList log;
    QString table = QStringLiteral("tblPagamenti");
    void setHeader() override { log << QStringLiteral("header"); }
    QString printTable() const override { return table; }
    void addRow(const PrintRow& row, bool first) override
    {
        // On failure QVERIFY2 leaves addRow at once, so an invalid row fails the test and adds no
        // entry to the log.
        QVERIFY2(row.isValid(), qPrintable(row.error()));
        // The first value of the row identifies it, and the star marks the row that was passed as
        // first.
        log << QStringLiteral("row:%1%2")
                   .arg(row.values().value(0).toString(), first ? QStringLiteral("*") : QString());
    }
    void run(bool designer) override
    {
        log << (designer ? QStringLiteral("designer") : QStringLiteral("preview"));
    }
};

// Stands in for the window. writeFields and checkData log into the backend's list, so that their
// place among the record operations can be compared; help, unload and finder go into the list kept
// here.
class ScriptedHooks : public RecordFormHooks
{
public:
    explicit ScriptedHooks(ScriptedBackend& backend) : m_backend(backend) {}

    bool checkPasses = true;
    bool allowNew = true;
    ScriptedPrint print;
    ButtonStates buttons;
    // Counts the calls of showButtons, which shows a needless or missing refresh even when the
    // states are the same.
    int buttonSettings = 0;
    bool editing = false;
    // Stays -1 until showStatus is first called.
    int status = -1;
    QStringList log;

    void writeFields() override { m_backend.log << QStringLiteral("write"); }
    bool checkData() override
    {
        m_backend.log << QStringLiteral("check");
        return checkPasses;
    }
    bool recordShown() const override { return m_backend.current >= 0 && !m_backend.adding; }
    bool newAllowed() const override { return allowNew; }
    void showButtons(const ButtonStates& states) override
    {
        buttons = states;
        ++buttonSettings;
    }
    void lockControls(bool on) override { editing = on; }
    void showStatus(int operation) override { status = operation; }
    void openHelp() override { log << QStringLiteral("help"); }
    void unload() override { log << QStringLiteral("unload"); }
    void openFinder() override { log << QStringLiteral("finder"); }
    PrintRows rowsToPrint = PrintRows::All;
    PrintRows printRows() const override { return rowsToPrint; }
    void printRow(const QSqlRecord& row, PrintRow& print) override
    {
        // The row shown alone is read from the screen, here from the backend's current row.
        if (row.isEmpty())
            print.set(QStringLiteral("ID"), m_backend.shownKey());
        else
            print.set(QStringLiteral("ID"), row.value(0)).set(QStringLiteral("Descrizione"), row.value(1));
    }
    RecordPrintJob* printJob() override { return &print; }

private:
    // Not owned: the backend must outlive the hooks.
    ScriptedBackend& m_backend;
};
