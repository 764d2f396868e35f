// The conversion window: shown by the start-up before the login when the archive is of an older layout,
// it converts the archive on request and lets the start-up go on only after a conversion that succeeded.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;

class frmUpdates : public QDialog
{
    Q_OBJECT

public:
    explicit frmUpdates(QWidget* parent = nullptr);
    ~frmUpdates() override;

    // The notice that names the archive file to convert.
    void fnInit();
    // The start-up's conversion window: loads, initialises and runs the window modally.
    static void fnRunModal();

    QListWidget* lstMain = nullptr;
    QProgressBar* barMain = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdAggiorna = nullptr;
    QPushButton* cmdChiudi = nullptr;

    // True while the conversion runs.
    bool running() const { return m_worker != nullptr; }

public slots:
    void reject() override; // Chiudi and Esc: waits for a running conversion to end

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onAggiorna();
    void addLine(const QString& text, bool ticked, bool select);
    void tickLast();
    void finished(bool ok);

    QThread* m_worker = nullptr;
    bool m_closeWhenDone = false;
};
