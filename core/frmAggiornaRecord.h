// The lock-retry window: while another user holds the archive, it tries the record operation again
// every 500 ms, showing the operation, the start time, the elapsed time and the attempts, until the
// operation succeeds, the row turns out to be gone, the user cancels, or it fails for any reason other
// than a busy archive (which it leaves to the caller to report).
#pragma once

#include "Archive.h"
#include "RecordOp.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTime>
#include <functional>

class DataSource;
class QLabel;
class QPushButton;
class QTimer;

// The turning-dots picture of the window: ten frames, the current dot highlighted.
class LockAnimation : public QWidget
{
    Q_OBJECT

public:
    explicit LockAnimation(QWidget* parent = nullptr);
    void setFrame(int frame); // 1..10
    int frame() const { return m_frame; }
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_frame = 1;
};

class frmAggiornaRecord : public QDialog
{
    Q_OBJECT

public:
    explicit frmAggiornaRecord(QWidget* parent = nullptr);

    // Keeps the data source and the operation and starts the clock; the window shows the operation's
    // text of the language table.
    void fnInit(DataSource* dcArgData, RecordOp argOperation);
    // What one try does, when it is more than the operation on the data source (a save with its rule).
    void setAttempt(std::function<DbError()> attempt);

    int attempts() const { return m_attempts; }
    // The outcome of the last attempt (Locked while still held).
    DbError lastError() const { return m_lastError; }
    // The interval of the retries, in milliseconds (500; tests may shorten it).
    void setInterval(int ms);
    // Annulla, Enter and Esc: stops retrying; the result stays 0.
    void reject() override;

private:
    void tmrTentativi_Timer();
    void cmdAnnulla_Click();
    void cmdAiuto_Click();
    void finish(int result);
    DbError tryAgain();

    DataSource* m_dc = nullptr;
    RecordOp m_operation = RecordOp::Salva;
    QTime m_start;
    QElapsedTimer m_clock;
    int m_attempts = 0;
    int m_frame = 0;
    DbError m_lastError = DbError::Locked;
    std::function<DbError()> m_attempt;

    QLabel* lblOperazione = nullptr;
    QLabel* lblInizio = nullptr;
    QLabel* lblTrascorso = nullptr;
    QLabel* lblTentativi = nullptr;
    QLabel* lblOperazioneValue = nullptr;
    QLabel* lblInizioValue = nullptr;
    QLabel* lblTrascorsoValue = nullptr;
    QLabel* lblTentativiValue = nullptr;
    LockAnimation* imgRete = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdAiuto = nullptr;
    QTimer* tmrTentativi = nullptr;
};
