// The page "Dettaglio Documento" of the document window: the row list with its title and the buttons
// that add, edit and delete a row while the document is being written. Rows are entered in the row
// dialog, which prices them by the document's type; once it has opened, the type stays as chosen until
// the document is saved or the work cancelled.
#pragma once

#include "DocumentStore.h"

#include <QObject>
#include <functional>

class CardFields;
class DocRowModel;
class RowDialogHost;
class QAction;
class QComboBox;
class QLabel;
class QTableView;
class QWidget;
struct DocRow;

class DocRowsPage : public QObject
{
    Q_OBJECT

public:
    // The page's controls, by the names the document window gives them and holds them under.
    struct Controls
    {
        QTableView* lvwDettaglio = nullptr;
        QLabel* lblTitDettaglio = nullptr;
        QAction* imgDTONNuovo = nullptr;
        QAction* imgDTONModifica = nullptr;
        QAction* imgDTONElimina = nullptr;
    };

    // window: the document window, host of the row dialog, which hands it the rows; page: its list page,
    // holding list, the grid that shows the rows, in its layout; type: the header's document type; fields:
    // the window's card, whose messages name its labels; editing: whether the document is being written.
    DocRowsPage(QWidget* window, RowDialogHost* host, QWidget* page, QTableView* list, DocRowModel* rows,
                QComboBox* type, const CardFields& fields, Controls& controls, std::function<bool()> editing);

    // The rows of a stored document; none for key 0.
    void load(qint64 document);
    // The rows the last load() read, as the archive stores them.
    const StoredRows& asLoaded() const { return m_asLoaded; }
    // A row from the row dialog: appended and selected, or in place of the row with its item key.
    void add(const DocRow& row);
    void edit(const DocRow& row);
    void enableButtons(bool editing);

signals:
    // The rows changed, or the user clicked the page's title: the totals are worked out again.
    void totalsWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row buttons work while the document is written and once its type is chosen.
    bool ready();
    int selectedRow() const;
    void newRow();
    void editRow();
    void deleteRow();
    // Opens the row dialog: operation 1 adds, 2 edits the row at index.
    void openRowDialog(int operation, int index);

    QWidget* m_window;
    DocRowModel* m_rows;
    QComboBox* m_type;
    RowDialogHost* m_host;
    const CardFields& m_fields;
    Controls& m_c;
    std::function<bool()> m_editing;
    StoredRows m_asLoaded;
};
