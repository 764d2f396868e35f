// Schemora's one window: the two archives, the price option, the progress and the Avvia button.
#pragma once

#include "UpgradeProcedure.h"
#include "UpgradeSettings.h"

#include <QFutureWatcher>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ctrProgress;

class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(const UpgradeSettings& settings, QWidget* parent = nullptr);
    ~frmMain() override;

    // The window's date line: today in Italian, every word with a capital initial.
    static QString dateText(const QDate& date);

    // 2 when the last run failed or was stopped, else 0.
    int exitCode() const { return m_lastRunFailed ? 2 : 0; }
    bool running() const { return m_procedure != nullptr; }

    QLabel *Picture1, *Label1, *lblData, *Label2, *Label3, *lblTbl;
    QLineEdit *txtDbFrom, *txtDbTo;
    QPushButton *cmdDbFrom, *cmdDbTo, *cmdAvvia, *cmdChiudi;
    QRadioButton* optPrezzi[2];
    ctrProgress* pbrMain;

signals:
    // After each run, once its message has been shown.
    void runFinished(bool succeeded);

public slots:
    void cmdAvvia_Click();
    void cmdChiudi_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finishRun(bool ok);

    UpgradeSettings m_settings;
    std::unique_ptr<UpgradeProcedure> m_procedure;
    QFutureWatcher<bool> m_watcher;
    bool m_lastRunFailed = false;
    bool m_closeAfterRun = false;
};
