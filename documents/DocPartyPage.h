// The page "Intestazione" of the document window: the party with its address block, payment, bank,
// destination and notes on the left, the transport on the right (carrier, date and time, packages,
// aspect of the goods, carriage); the quick-add party dialog and the date picker of its boxes.
#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

class CardFields;
class PartyDialogHost;
class QAction;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
struct DocumentPrintValues;

class DocPartyPage : public QObject
{
    Q_OBJECT

public:
    // The page's controls, by the names the document window gives them and holds them under.
    struct Controls
    {
        QComboBox* cmbIntestatario = nullptr;
        QPlainTextEdit* txtIndirizzo = nullptr;
        QComboBox* cmbPagamento = nullptr;
        QComboBox* cmbBanca = nullptr;
        QComboBox* cmbVettore = nullptr;
        QLineEdit* txtDataTrasporto = nullptr;
        QLineEdit* txtOra = nullptr;
        QLineEdit* txtColli = nullptr;
        QComboBox* cmbAspetto = nullptr;
        QComboBox* cmbPorto = nullptr;
        QPlainTextEdit* txtDestinazione = nullptr;
        QPlainTextEdit* txtNote = nullptr;
        QAction* imgBtnIntestatario = nullptr;
        QAction* imgEXEDataTrasporto = nullptr;
    };

    // window: the document window, which owns the boxes and the dialogs; host: what the quick-add dialog
    // calls back; fields: the window's card, which binds the boxes; block(column): a new block of rows
    // in that column of the card; editing: whether the document is being written.
    DocPartyPage(QWidget* window, PartyDialogHost* host, CardFields& fields, Controls& controls,
                 const std::function<QGridLayout*(int)>& block, std::function<bool()> editing);

    // The lists from their tables, each with an empty first item; the carriers are the parties of
    // category 5.
    void fillLists();
    // The address block of the party chosen; empty for none or on a failure.
    void showAddress();
    // A final document keeps its party.
    void lock(bool editing, bool final);
    // Selects the party with that key (none when absent); its address follows.
    void selectParty(const QVariant& key);
    // The date picker on a box of the window, while the document is being written.
    void pickDate(QLineEdit* box);
    // The page's values of the document's print row, as its boxes show them.
    void fillPrint(DocumentPrintValues& values) const;

private:
    void addParty();

    QWidget* m_window;
    PartyDialogHost* m_host;
    Controls& m_c;
    std::function<bool()> m_editing;
};
