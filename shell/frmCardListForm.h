// The card + list record windows: a card page and a list page chosen in a combo, a filter by initial
// letter and a sort order above the list. A window adds its boxes and names what the variant works on;
// a window of one page keeps the filter and the sort order between its card and its grid.
#pragma once

#include "frmRecordForm.h"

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

    struct Options
    {
        bool pages = true;  // a card page and a list page; false: one page
        bool digits = true; // the letter filter offers "0" to "9" too
    };

    frmCardListForm(std::unique_ptr<DataSourceBackend> backend, Identity identity, QString letterField,
                    QList<SortOrder> sortOrders, QWidget* parent = nullptr);
    frmCardListForm(std::unique_ptr<DataSourceBackend> backend, Identity identity, QString letterField,
                    QList<SortOrder> sortOrders, Options options, QWidget* parent = nullptr);

    QComboBox* cmbScheda = nullptr; // nullptr in a window of one page
    QComboBox* cmbSelezione = nullptr;
    QComboBox* cmbOrdinamento = nullptr;

    // The combos of the window: the letters, the sort orders and the pages; the first order loads the
    // rows and the card page shows.
    virtual void fnFillControls();
    void fnInit() override;

    // Shows the page of an item of cmbScheda (the card, the list, then the pages a window adds).
    void showPage(int index);
    // Chooses the page at a place of cmbScheda (0 the card, 1 the list), as the user does: the focus
    // goes to the page's first box.
    void selectPage(int position);

protected:
    // The window's rows.
    DataSourceBackend& dataBackend() const { return *m_data; }
    // The caption of the list page in cmbScheda, when the window's section names it; call before fnInit.
    void setListCaption(const LngKey& caption) { m_listCaption = caption; }
    // A page after the card and the list, chosen in cmbScheda by its caption; call before fnInit.
    void addPage(const LngKey& caption, QWidget* page);
    // Ctrl+Shift with 1, 2, ... chooses the pages in the order of cmbScheda, in every state; the digits
    // are those of the top row, whatever character Shift makes of them.
    void usePageShortcuts();
    void keyPressEvent(QKeyEvent* event) override;

    void lockControls(bool editing) override;
    void beforeEditing() override;

private:
    frmCardListForm(TypedBackend<DataSourceBackend> backend, Identity identity, QString letterField,
                    QList<SortOrder> sortOrders, Options options, QWidget* parent);
    void loadFiltered();
    // Selects the card page in cmbScheda and shows it.
    void showCard();

    DataSourceBackend* m_data;
    QString m_letterField;
    QList<SortOrder> m_orders;
    Options m_options;
    LngKey m_listCaption = Lng::Combo::Lista;
    QList<QPair<LngKey, QWidget*>> m_extraPages;
    bool m_pageShortcuts = false;
};
