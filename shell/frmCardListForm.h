// The card + list record windows: a card page and a list page chosen in a combo, a filter by initial
// letter and a sort order above the list, the title drop-down, the town look-up and the e-mail and
// web buttons. A window adds its boxes and names what the variant works on.
#pragma once

#include "frmRecordForm.h"

#include <QHash>

class DataSourceBackend;
class QComboBox;

class frmCardListForm : public frmRecordForm
{
    Q_OBJECT

public:
    struct SortOrder
    {
        LngKey caption;  // the order's caption in the language table
        QString orderBy; // the fields the rows are ordered by
    };

    frmCardListForm(std::unique_ptr<DataSourceBackend> backend, Identity identity, QString letterField,
                    QList<SortOrder> sortOrders, QWidget* parent = nullptr);

    QComboBox* cmbScheda = nullptr;
    QComboBox* cmbSelezione = nullptr;
    QComboBox* cmbOrdinamento = nullptr;
    QToolButton* imgEXECitta = nullptr;

    // The combos of the window: the letters, the sort orders and the pages; the first order loads the
    // rows and the card page shows.
    virtual void fnFillControls();
    void fnInit() override;

    // Shows the page of an item of cmbScheda (the card, then the list).
    void showPage(int index);

protected:
    // The town box and the boxes the look-up fills by the municipality table's field names (sCap,
    // sProvincia, sRegione, sNazione); the focus goes to focusAfter. prefix: the town's beginning.
    void setTownLookup(QLineEdit* town, QHash<QString, QLineEdit*> targets, QWidget* focusAfter, bool prefix);
    // A button beside box that opens its address with the prefix ("mailto:", "http://").
    QToolButton* addLinkButton(QLineEdit* box, const QString& labelKey, const QString& prefix);
    // Runs the town look-up.
    void lookupTown();

    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void beforeEditing() override;

private:
    void loadFiltered();
    // Selects the card page in cmbScheda and shows it.
    void showCard();
    // The tool tip of a run button: [PULSANTI] "Esegui" and the label of its box.
    QString runToolTip(const QString& labelKey) const;

    DataSourceBackend* m_data;
    QString m_letterField;
    QList<SortOrder> m_orders;
    QLineEdit* m_town = nullptr;
    QHash<QString, QLineEdit*> m_townTargets;
    QWidget* m_afterTown = nullptr;
    bool m_townPrefix = false;
    QAction* m_townAction = nullptr;
    QList<QAction*> m_linkActions;
};
