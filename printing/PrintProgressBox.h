// The progress box of a running print job: a text, a bar and "Annulla", which marks the job aborted.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class PrintProgressBox : public QDialog
{
    Q_OBJECT
public:
    PrintProgressBox(QWidget* parent, const QString& title);

    void setProgress(const QString& text, int percent);
    bool isAborted() const { return m_aborted; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Escape and the close box abort the job like "Annulla"; the box stays until the job ends.
    void reject() override;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_aborted = false;
};
