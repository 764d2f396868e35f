// The address book: the contacts of every party, read only, chosen by the initial of the surname or
// company name on a row of letter tabs; dial buttons for the modem, mail and web buttons, and a print
// of the tab's parties from the one shown to the last.
#pragma once

#include "frmRecordForm.h"

class DataSourceBackend;
class QTabBar;

class frmRubrica : public frmRecordForm, public CardFields::Contacts
{
    Q_OBJECT

public:
    explicit frmRubrica(QWidget* parent = nullptr);

    void fnInit() override;
    using frmRecordForm::fnInit;
    // Loads the parties of a tab by its caption ("A", "H-K", "0-9").
    void fnLoadData(const QString& tab);

    // The 21 letter tabs, "0-9" to "Z".
    static const QStringList& tabCaptions();

    QTabBar* lblSel = nullptr;
    QLineEdit* txtCognomeRS = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtIndirizzo = nullptr;
    QLineEdit* txtCitta = nullptr;
    QLineEdit* txtProvincia = nullptr;

protected:
    bool newAllowed() const override { return false; }
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    PrintRows printRows() const override { return PrintRows::FromShown; }
    void printRow(const QSqlRecord& row, PrintRow& print) override;

private:
    frmRubrica(TypedBackend<DataSourceBackend> backend, QWidget* parent);
    // The parties the next load reads: those of a tab.
    void chooseTab(const QString& tab);

    DataSourceBackend* m_data = nullptr;
};
