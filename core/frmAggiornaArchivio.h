// The window a start-up shows before the login while it adds to the archive what this version's layout
// needs (fields, indexes): what it is doing and how far it has gone. It takes no input and cannot be
// closed; it paints between the changes, each of which is a unit of work of its own.
#pragma once

#include <QWidget>

class QLabel;
class QSqlDatabase;
class ctrProgress;

class frmAggiornaArchivio : public QWidget
{
    Q_OBJECT

public:
    // The longest moment between two changes in which other programs may write the archive: long enough
    // for another till's save that waits (its retries come every 500 ms, each waiting 200 ms) to get in.
    static constexpr int kPauseMs = 350;

    explicit frmAggiornaArchivio(QWidget* parent = nullptr);

    // Adds the fields and then the indexes that the archive at db lacks (missingAddedFields(),
    // missingSortIndexes()), each in a unit of work of its own, with this window on screen from before the
    // first until the last is made; when the archive has them all it shows nothing and writes nothing.
    // After each change other programs get the archive for as long as the change took, at most kPauseMs.
    // False with *error when the archive refused one (busy: the rest wait for a later start, and what was
    // made stays). Without a window system (no QApplication) the same work runs without the window.
    static bool fnRun(const QSqlDatabase& db, QString* error = nullptr);

    // Shows how far the work has gone (done changes of total, what comes next) and paints it at once.
    void fnStep(int done, int total, const QString& what);

    QLabel* lblMessaggio = nullptr;
    QLabel* lblPasso = nullptr;
    ctrProgress* pbrMain = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Lets the window system show and paint the window; no input reaches the program meanwhile.
    void paintNow();
};
