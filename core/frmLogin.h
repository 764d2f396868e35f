// The login window: user name and password, checked against the users of the archive; fills and
// confirms itself once per run when the settings ask for the automatic login.
#pragma once

#include "T4Window.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmLogin(QWidget* parent = nullptr);

    using T4Window::fnInit;
    void fnInit() override;
    void fnCallUnload() override;

    QLabel* lblFrmTitle;
    QLabel* imgIcona;
    QLabel* lblUserName;
    QLabel* lblPassword;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdAiuto;

    // Delay between filling in the automatic login and confirming it, so that the user sees it.
    static constexpr int kAutoLoginDelayMs = 500;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOK_Click();
    void cmdAiuto_Click();
    void fnAutoLogin();

    bool m_activated = false;
    QLineEdit* m_lastBox = nullptr; // the box that had the focus last, where it goes back after the help
};
