// The page "Riepilogo" of the document window: the totals worked out from the rows by VAT rate, with the
// transport and its rate, the document discount and the deposit, which the user types and which work
// the totals out again as they change.
#pragma once

#include "Document.h"
#include "DocumentTotals.h"

#include <QObject>
#include <functional>

class CardFields;
class DocRowModel;
class RecordBackend;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class DocTotalsPage : public QObject
{
    Q_OBJECT

public:
    // The page's controls, by the names the document window gives them and holds them under.
    struct Controls
    {
        QWidget* picRiepilogo = nullptr;
        QLineEdit* txtTotRigheE = nullptr;
        QLineEdit* txtIVARigheE = nullptr;
        QLineEdit* txtPrzTraspE = nullptr;
        QComboBox* cmbAlqTrasp = nullptr;
        QLineEdit* txtIVATraspE = nullptr;
        QLineEdit* txtTotIVAE = nullptr;
        QLineEdit* txtTotNettoE = nullptr;
        QComboBox* cmbSconto = nullptr;
        QLineEdit* txtTotScontoE = nullptr;
        QLineEdit* txtTotAccontoE = nullptr;
        QLineEdit* txtImpDovutoE = nullptr;
        QComboBox* cmbUnitaDiMisura = nullptr; // hidden: the units' abbreviations for the print
    };

    // window: the document window, which owns the boxes; fields: its card, which binds them (its rows
    // from now on go on this page); rows: the document's rows; editing: whether it is being written;
    // stored: the header of the document shown as stored.
    DocTotalsPage(QWidget* window, CardFields& fields, Controls& controls, const DocRowModel* rows,
                  std::function<bool()> editing, std::function<DocumentHeader()> stored);

    // The lists from their tables, each with an empty first item.
    void fillLists();
    // The two labels with a fixed caption, once the window has its captions from the language table.
    void fixCaptions();
    // The totals as the boxes and the rows give them now, with their input.
    DocumentTotals currentTotals(TotalsInput* input = nullptr) const;
    void showTotals(const DocumentTotals& totals);
    // Works the totals out again into their boxes; a final document shows the totals it was issued with
    // (FinalTotals).
    void recompute();
    // The worked-out boxes stay locked.
    void lock();
    // The amounts of the document shown, in the form of the boxes.
    void showAmounts();
    // The typed amounts into the row being stored, exactly.
    void writeAmounts(RecordBackend& backend) const;

private:
    Controls& m_c;
    const DocRowModel* m_rows;
    std::function<bool()> m_editing;
    std::function<DocumentHeader()> m_stored;
    QLabel* m_rateLabel = nullptr;
    QLabel* m_discountLabel = nullptr;
};
