// The boxes of a record card bound to the fields of one table, with their labels and the buttons beside
// them: each box shows its field of the row shown, is locked while browsing, is trimmed before the
// checks and writes its field into the row being stored. The record windows hold one for their card;
// a card shared by two windows holds its own.
#pragma once

#include "LanguageKeys.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class PrintRow;
class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class RecordBackend;

class CardFields
{
public:
    // How a box shows and stores its field.
    enum class Kind {
        Text,       // a text box; empty is stored as Null
        Number,     // a number in the Italian form
        Memo,       // a multi-line text box
        Choice,     // a drop-down list whose items carry the keys as their values
        TextChoice, // a drop-down list whose item text is the field's value ("", "F", "M")
        Date,       // day/month/year; see write()
        YesNo,      // a check box
    };

    // owner: the window the boxes belong to; grid: where the labelled rows go; table: the table whose
    // fields are bound; section: the language section of the labels.
    CardFields(QWidget* owner, QGridLayout* grid, QString table, QString section);

    // Further rows go into grid, in the pair of grid columns number column (0: columns 0 and 1).
    void useGrid(QGridLayout* grid, int column = 0);

    // A labelled text box bound to a field. The box takes as many characters as the archive layout
    // gives the field; maxLength sets another limit where the window has one of its own.
    QLineEdit* addLine(const QString& name, const QString& labelKey, const QString& field, const QString& tag,
                       Kind kind = Kind::Text, int maxLength = 0);
    QPlainTextEdit* addMemo(const QString& name, const QString& labelKey, const QString& field,
                            const QString& tag, int maxLength = 0);
    // A drop-down list bound to a field (kind Choice or TextChoice); the window fills its items.
    QComboBox* addChoice(const QString& name, const QString& labelKey, const QString& field,
                         Kind kind = Kind::Choice);
    // A check box bound to a yes/no field, with its caption from the language table. The window places
    // it (addRow with the check box as the label of a box, for one).
    QCheckBox* addCheck(const QString& name, const QString& captionKey, const QString& field);
    // A labelled row of any widget; returns the label.
    QLabel* addRow(const QString& labelKey, QWidget* box);
    // A row whose label is a widget of its own (a check box standing for the label).
    void addRow(QWidget* label, QWidget* box);
    // Binds a box placed by the window itself.
    void bind(const QString& field, QWidget* box, Kind kind);
    // Puts a button on the right of a box of the grid.
    void besideBox(QWidget* box, QWidget* button);
    // A box of the grid reaches across the columns to its right (notes below two columns of boxes).
    void widen(QWidget* box);
    // The label of a box takes its text from another section's entry.
    void setLabelEntry(QWidget* box, const LngKey& entry);

    // A picture button beside box that runs while a record is new or edited (the action word, by default
    // [PULSANTI] "Esegui", and the label in its tool tip). Its action is returned, owned by the button.
    QAction* addRunButton(QWidget* box, const QString& labelKey, const QString& name,
                          const LngKey& word = Lng::Pulsanti::Esegui);
    // The same, for a button that also runs while a record is shown (mail and web).
    QAction* addShowButton(QWidget* box, const QString& labelKey, const QString& name);
    // A button beside box that opens its address with the prefix ("mailto:", "http://").
    QToolButton* addLinkButton(QLineEdit* box, const QString& labelKey, const QString& prefix);
    // The town look-up beside the town box, also run by Shift+Enter in it: the municipality table
    // fills the boxes of targets (by its field names sCap, sProvincia, sRegione, sNazione) and the
    // focus goes to focusAfter; prefix: the town's beginning, else its whole name in any case.
    QAction* addTownLookup(QLineEdit* town, const QHash<QString, QLineEdit*>& targets, QWidget* focusAfter,
                           bool prefix);
    // Runs the town look-up.
    void lookupTown();

    // The address of a card: street, town with its look-up (see addTownLookup), postcode, province,
    // region and nation, with their labels, key-filter rules and widths. A window or card that shows
    // the block derives from it, so that the boxes it built are its own members.
    struct Address
    {
        QLineEdit* txtIndirizzo = nullptr;
        QLineEdit* txtCitta = nullptr;
        QLineEdit* txtCap = nullptr;
        QLineEdit* txtProvincia = nullptr;
        QLineEdit* txtRegione = nullptr;
        QLineEdit* txtNazione = nullptr;
        QAction* actCitta = nullptr; // the town look-up

        // The boxes as shown into their print columns; the nation is not printed.
        void printAddress(PrintRow& print) const;
    };
    Address addAddress(bool townPrefix);

    // The contacts of a card: telephone, fax and mobile numbers, e-mail and web site with the buttons
    // that open them, with their labels and key-filter rules. Once the town look-up found the town, the
    // focus goes to the telephone. A window or card that shows the block derives from it, as from the
    // address.
    struct Contacts
    {
        QLineEdit* txtTelefono = nullptr;
        QLineEdit* txtTelefax = nullptr;
        QLineEdit* txtCellulare = nullptr; // nullptr on a card without the mobile
        QLineEdit* txtEMail = nullptr;
        QLineEdit* txtSitoWeb = nullptr;
        QToolButton* imgEXETelefono = nullptr; // the dial buttons: nullptr unless the numbers are dialled
        QToolButton* imgEXETelefax = nullptr;
        QToolButton* imgEXECellulare = nullptr;
        QToolButton* imgEXEEMail = nullptr;
        QToolButton* imgEXESitoWeb = nullptr;

        // The boxes as shown into their print columns, the mobile where the card has it.
        void printContacts(PrintRow& print) const;
    };
    struct ContactsLayout
    {
        bool mobile = true; // the mobile number after the fax
        bool dial = false;  // a button beside each number dials it on the modem
        // Adds the card's own rows between the numbers and the e-mail (a bank's codes).
        std::function<void()> beforeLinks = {};
    };
    Contacts addContacts(const ContactsLayout& layout);
    Contacts addContacts();
    // Shift+Enter in box runs action too, while it is enabled.
    static void runOnShiftEnter(QWidget* box, QAction* action);

    // The label texts from the language table.
    void applyLanguage();
    QString labelText(const QString& key) const;

    // Each box from its field of the row shown or being added.
    void show(const RecordBackend& backend);
    // Each box into its field of the row being stored. An empty date is not written into a new row and
    // empties the field of a stored one; a date that does not read as day/month/year is not written
    // (the checks refuse it first).
    void write(RecordBackend& backend, bool adding) const;
    // Boxes open while a record is new or edited, locked while browsing.
    void lock(bool editing);
    // The run buttons by the state: while editing all of them, while browsing those that also serve a
    // record shown.
    void enableButtons(bool editing, bool shown);
    // Every text box trimmed of leading and trailing blanks.
    void trim();

    // The checks before a save that many cards share. Each passes (true) or shows the standard message
    // of an own error titled with the box's label (the language key of the card's section) and fails.
    // Shows the message of an own error titled with a label; always false.
    bool fail(int ownError, const QString& labelKey) const;
    // An empty box: 10101.
    bool checkRequired(const QLineEdit* box, const QString& labelKey) const;
    // A box neither empty nor a number: 10105.
    bool checkNumber(const QLineEdit* box, const QString& labelKey) const;
    // A box neither empty nor a number: 10105; one whose length is not the box's maximum: 10108 (a
    // postcode of five digits).
    bool checkFullLength(const QLineEdit* box, const QString& labelKey) const;
    // A box neither empty nor a day/month/year date: 10105.
    bool checkDate(const QLineEdit* box, const QString& labelKey) const;

    // A number as the boxes show it: Italian form, no grouping; empty for Null.
    static QString numberText(const QVariant& value);
    // A box's text read as a day/month/year date; an invalid date when it is none.
    static QVariant dateValue(const QString& text);

private:
    struct Binding
    {
        QString field;
        QWidget* box;
        Kind kind;
    };
    struct Label
    {
        QLabel* label;
        QWidget* box;
        QString section;
        QString key;
    };

    int boxLength(const QString& field, int maxLength) const;
    QAction* addButton(QWidget* box, const QString& labelKey, const QString& name, bool alsoShown,
                       const LngKey& word);

    QWidget* m_owner;
    QGridLayout* m_grid;
    int m_column = 0;
    QString m_table;
    QString m_section;
    QList<Binding> m_bindings;
    QList<Label> m_labels;
    QList<QAction*> m_editActions;
    QList<QAction*> m_showActions;
    QLineEdit* m_town = nullptr;
    QHash<QString, QLineEdit*> m_townTargets;
    QWidget* m_afterTown = nullptr;
    bool m_townPrefix = false;
};
