// The general preferences of the installation, a modal dialog of three tabs: start-up options and the
// automatic login, the data folder, the e-mail sender. It reads the settings when it opens and writes
// them all on OK; the program takes them at its next start.
#pragma once

#include "GeneralPreferences.h"
#include "LanguageKeys.h"
#include "T4Window.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class cKeyValidator;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

class frmPreferenzeGenerali : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmPreferenzeGenerali(QWidget* parent = nullptr);

    void fnInit() override;
    using T4Window::fnInit;
    void fnCallUnload() override;
    QString caption() const override { return windowTitle(); }

    // Shows the frame of a tab (1 to 3) and hides every other one, the numbers' frame included.
    void fnShowSection(int index);

    QLabel* imgIcona = nullptr;
    QLabel* lblFrmTitle = nullptr;
    QTabBar* tbsSezioni = nullptr;
    QFrame* fraAvvio = nullptr;
    QFrame* fraPercorsi = nullptr;
    QFrame* fraEMail = nullptr;
    QFrame* fraFiscali = nullptr; // never shown: the numbers are kept as they are read
    QCheckBox* chkAVVApplicazione = nullptr;
    QCheckBox* chkAVVAgenda = nullptr;
    QCheckBox* chkAVVDocFiscali = nullptr;
    QCheckBox* chkAVVCollegati = nullptr;
    QLineEdit* txtAVVUserName = nullptr;
    QLineEdit* txtAVVPassword = nullptr;
    QLabel* lblAVVPasswordNota = nullptr; // where the password is kept
    QCheckBox* chkLiveUpdate = nullptr;
    QLineEdit* txtDATDatabase = nullptr;
    QToolButton* imgEXEDatabase = nullptr;
    std::array<QLineEdit*, 8> txtPRO{}; // Fattura, Proforma, ... in the order of GeneralPreferences
    QLineEdit* txtEMLIntestazione = nullptr;
    QLineEdit* txtEMLIndirizzo = nullptr;
    QLineEdit* txtEMLServer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdAiuto = nullptr;

private:
    void applyLanguage();
    void fnLoadSettings();
    // The values of the boxes, trimmed.
    GeneralPreferences fromBoxes();
    // The data folder to store: absolute (a relative one is read from the program folder), empty for an
    // empty box (the Data folder, which *note then names). Nullopt, after saying why, unless the folder
    // holds an archive that the start-up opens or converts.
    std::optional<QString> checkedDataFolder(QString* note);
    void cmdOK_Click();
    void imgEXEDatabase_Click();
    // The code word typed as the user name reveals the Live Update box.
    void userNameChanged(const QString& text);

    std::array<QFrame*, 3> m_frames{};
    int m_section = 0; // the tab whose frame is shown
    // The captions of the boxes and frames, from the window's section.
    QList<QPair<QWidget*, LngKey>> m_captions;
    cKeyValidator* m_keyFilter = nullptr;
};
