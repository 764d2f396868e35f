// The card of a party that the party register and the quick-add dialog share: the boxes of
// tblAnagrafiche with the title, category and sex lists; the town look-up, the birth-town look-up and
// the tax code, the birth-date picker, the mail and web buttons; the checks before a save and the
// party's print row, as its boxes read.
#pragma once

#include "BirthTown.h"
#include "CardFields.h"

#include <QObject>

class PrintRow;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class RecordBackend;

class PartyCard : public QObject, public CardFields::Address, public CardFields::Contacts
{
    Q_OBJECT

public:
    // window: the window that holds the boxes; townPrefix: the town look-up matches the beginning of
    // the name (the register), else the whole name (the dialog).
    PartyCard(QWidget* window, bool townPrefix);

    // The fields every page shows (key, internal code, title, category, surname, name) and the rest.
    QWidget* head = nullptr;
    QWidget* body = nullptr;

    QLineEdit* txtCodice = nullptr;      // the key, always locked
    QToolButton* imgEXECodice = nullptr; // the key look-up; its action is the window's
    QLineEdit* txtCodInterno = nullptr;
    QComboBox* cmbTitolo = nullptr;
    QComboBox* cmbCategoria = nullptr;
    QLineEdit* txtCognomeRS = nullptr;
    QLineEdit* txtNome = nullptr;
    QComboBox* cmbSesso = nullptr;
    QLineEdit* txtDataNascita = nullptr;
    QCheckBox* chkNascitaEstero = nullptr;
    QLineEdit* txtLuogoNascita = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QLineEdit* txtPartIVA = nullptr;
    QLineEdit* txtCCIAA = nullptr;
    QLineEdit* txtRegistroIVA = nullptr;
    QPlainTextEdit* txtNote = nullptr;

    QAction* actDataNascita = nullptr;
    QAction* actComuneNascita = nullptr;
    QAction* actCodFisc = nullptr;

    // The title and category lists from their tables (each with an empty first item of value 0) and the
    // sex list.
    void fillLists();
    void applyLanguage();

    // The boxes of the row shown or being added (key included); a birth town chosen before is forgotten.
    void show(const RecordBackend& backend);
    void write(RecordBackend& backend, bool adding) const;
    void lock(bool editing);
    void enableButtons(bool editing, bool shown);
    // Trims the boxes and checks them in order: surname, nation, postcode, birth date. Shows the message
    // of the first failure and answers false.
    bool check();
    // The print row of the party, as its boxes read.
    void printRow(PrintRow& print) const;

    // The birth-town look-up: the table's spelling, the foreign-birth box by the region; a town not in
    // the table empties the birth place and clears the box.
    void lookupBirthTown();
    // The tax code from surname, name, birth date, sex and the birth town's cadastral code; a birth town
    // not in the table empties it, an empty or invalid date leaves it as it is.
    void computeTaxCode();
    // The date picker on the birth date.
    void pickBirthDate();

private:
    QWidget* m_window;
    CardFields m_fields;
    BirthTown m_birth;
};
