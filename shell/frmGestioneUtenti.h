// The users who may log in: their card, login name and password, and the six rights the login copies
// for the session. A card page and a list page with the letter filter and the sort order. Passwords
// are stored as salted hashes and never shown; an administrator keeps every right and cannot be
// deleted, and the archive always keeps somebody who can manage the users.
#pragma once

#include "UserAccountRules.h"
#include "frmCardListForm.h"

class QCheckBox;

class frmGestioneUtenti : public frmCardListForm, public CardFields::Address, public CardFields::Contacts
{
    Q_OBJECT

public:
    explicit frmGestioneUtenti(QWidget* parent = nullptr);

    void fnFillControls() override;

    QToolButton* imgEXECodice = nullptr;
    QLineEdit* txtCodInterno = nullptr;
    QComboBox* cmbTitolo = nullptr;
    QLineEdit* txtCognomeRS = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConferma = nullptr;
    QCheckBox* chkLettura = nullptr;
    QCheckBox* chkScrittura = nullptr;
    QCheckBox* chkStampa = nullptr;
    QCheckBox* chkDocumenti = nullptr;
    QCheckBox* chkPreferenze = nullptr;
    QCheckBox* chkGestioneUtenti = nullptr;
    QCheckBox* chkAdmin = nullptr; // hidden: administrators come with the archive

protected:
    bool checkMember() override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void showFields() override;
    void writeFields() override;
    PrintRows printRows() const override { return PrintRows::Shown; }
    void printRow(const QSqlRecord& row, PrintRow& print) override;

private:
    // A login box with its fixed caption (the section's entries name the boxes in the messages only).
    QLineEdit* addLoginBox(const QString& name, const QString& caption);
    // A right unticked by the user while adding or editing.
    void rightUnticked(QCheckBox* box);
    // The six rights, Lettura first.
    QList<QCheckBox*> rights() const;
    // What the save is about to store, as the backend's row holds it.
    UserAccountRules::Account accountToStore() const;
};
