// Ordalin's one window: choose backup, restore or compaction, pick the paths, run the operation.
#pragma once

#include <QFutureWatcher>
#include <QWidget>

#include "ArchiveMaintenance.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ctrProgress;

class frmMain : public QWidget
{
    Q_OBJECT

public:
    enum { opNone = 0, opRunning = 1, opBackup = 2, opRestore = 3, opCompact = 4 };

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Writing it does not update the window: the handlers call fnSetControls afterwards.
    int Operation = opNone;
    void fnSetControls();

    // The open or save dialog over the program folder; empty when cancelled or failed.
    QString fnFileDialog(const QString& sFilter, bool bOpen);

    // The exit code for when the window closes: 2 when the last run failed, else 0.
    int exitCode() const { return m_lastRunFailed ? 2 : 0; }
    bool running() const { return Operation == opRunning; }

    QPushButton *cmdBackup, *cmdRipristina, *cmdCompatta, *cmdInizio, *cmdAnnulla, *cmdFine;
    QLabel *lblMDBFile, *lblZIPFile, *lblPath, *lblAssistente;
    QLineEdit *txtMDBFile, *txtZIPFile, *txtPath;
    QToolButton *imgMDBFile, *imgZIPFile, *imgPath;
    ctrProgress* pbrMain;

signals:
    // After each run, once its messages have been shown.
    void runFinished(bool succeeded);

public slots:
    void cmdBackup_Click() { choose(opBackup); }
    void cmdRipristina_Click() { choose(opRestore); }
    void cmdCompatta_Click() { choose(opCompact); }
    void cmdAnnulla_Click();
    void cmdInizio_Click();
    void imgMDBFile_Click();
    void imgZIPFile_Click();
    void imgPath_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void choose(int operation);
    // The choice button of an operation (Inizio for none).
    QPushButton* stepButton(int operation) const;
    // The focus on button while it is on, else on no button.
    void focusOn(QPushButton* button);
    // "Sostituirlo?" for each file a run replaces: false when the user declined one.
    bool confirmTargets(const QStringList& existing);
    void finishRun(bool ok, const MaintenanceError& error);
    void setProgress(int percent);

    int m_chosen = opNone;
    bool m_lastRunFailed = false;
    QFutureWatcher<QPair<bool, MaintenanceError>> m_watcher;
};
