/*
 * Builds the title and button line above the row list and turns clicks into changes of the row
 * model. Adding and editing pass through ready() and openRowDialog(); the finished row comes back
 * through add() or edit(), which write it to the model. Deleting goes straight to the model. All
 * three then emit totalsWanted, while load() fills the model without emitting it.
 */
#include "DocRowsPage.h"

#include "Archive.h"
#include "CardFields.h"
#include "DocRowModel.h"
#include "DocumentStore.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "PromptService.h"
#include "frmCaricoScarico.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace {

QAction* rowButton(QWidget* page, QHBoxLayout* row, const char* name, IconRole role, const LngKey& word)
{
    auto* b = new QToolButton(page);
    row->addWidget(b);
    b->setObjectName(QLatin1String(name));
    QAction* a = fnPictureButton(b, role, lng(word));
    // The first three letters of the button's name give way to "act": imgDTONNuovo has the action
    // actDTONNuovo.
    a->setObjectName(QStringLiteral("act") + b->objectName().mid(3));
    // Stays disabled until enableButtons() is called for a document being written.
    a->setEnabled(false);
    return a;
}

} // namespace

DocRowsPage::DocRowsPage(QWidget* window, RowDialogHost* host, QWidget* page, QTableView* list,
                         DocRowModel* rows, QComboBox* type, const CardFields& fields, Controls& c,
                         std::function<bool()> editing)
    : QObject(window), m_window(window), m_rows(rows), m_type(type), m_host(host), m_fields(fields), m_c(c),
      m_editing(std::move(editing))
{
    page->setObjectName(QStringLiteral("picDettaglio"));
    c.lvwDettaglio = list;
    c.lvwDettaglio->setObjectName(QStringLiteral("lvwDettaglio"));
    // The model is set before the widths are worked out, because sectionSizeHint measures the
    // captions that the model's headerData supplies.
    c.lvwDettaglio->setModel(rows);
    // One width for each column, in the order of the Column enum. The loop below runs to
    // columnCount_, so a new column needs its entry here.
    const int widths[] = {90, 260, 100, 70, 100, 70, 90, 120};
    // A column is never narrower than its caption ("Prezzo Unitario", "Magazzino") in the font in use.
    for (int col = 0; col < DocRowModel::columnCount_; ++col)
        c.lvwDettaglio->setColumnWidth(
            col, qMax(widths[col], c.lvwDettaglio->horizontalHeader()->sectionSizeHint(col)));
    connect(c.lvwDettaglio, &QTableView::doubleClicked, this, [this] {
        if (m_editing()) editRow();
    });
    auto* head = new QHBoxLayout;
    c.lblTitDettaglio = new QLabel(window);
    c.lblTitDettaglio->setObjectName(QStringLiteral("lblTitDettaglio"));
    c.lblTitDettaglio->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release on it.
    c.lblTitDettaglio->installEventFilter(this);
    head->addWidget(c.lblTitDettaglio);
    head->addStretch(1);
    c.imgDTONNuovo = rowButton(page, head, "imgDTONNuovo", IconRole::Nuovo, Lng::Pulsanti::Nuovo);
    c.imgDTONModifica = rowButton(page, head, "imgDTONModifica", IconRole::Modifica, Lng::Pulsanti::Modifica);
    c.imgDTONElimina = rowButton(page, head, "imgDTONElimina", IconRole::Elimina, Lng::Pulsanti::Elimina);
    connect(c.imgDTONNuovo, &QAction::triggered, this, &DocRowsPage::newRow);
    connect(c.imgDTONModifica, &QAction::triggered, this, &DocRowsPage::editRow);
    connect(c.imgDTONElimina, &QAction::triggered, this, &DocRowsPage::deleteRow);
    // Above the list, in the list page's column.
    auto* column = qobject_cast<QBoxLayout*>(page->layout());
    Q_ASSERT(column);
    column->insertLayout(0, head);
}

void DocRowsPage::load(qint64 document)
{
    std::vector<qint64> keys;
    DbError err = DbError::None;
    // Emptied first, so that no rows of the document shown before remain in it.
    m_asLoaded.clear();
    std::vector<DocRow> rows =
        DocumentStore::loadRows(Archive::archive(), document, &err, &keys, &m_asLoaded);
    // keys runs parallel to rows: the stored key at place i goes into the item key of the row at
    // place i.
    m_rows->setRows(std::move(rows), keys);
}

void DocRowsPage::enableButtons(bool editing)
{
    for (QAction* a : {m_c.imgDTONNuovo, m_c.imgDTONModifica, m_c.imgDTONElimina})
        a->setEnabled(editing);
}

bool DocRowsPage::ready()
{
    // Outside editing the request is dropped without a word; a missing type is reported to the
    // user through the card.
    if (!m_editing()) return false;
    // The rows are priced by the document's type.
    if (m_type->currentText().isEmpty())
        return m_fields.fail(errCampoOmesso, QStringLiteral("Tipo Documento"));
    return true;
}

int DocRowsPage::selectedRow() const
{
    // Goes by the view's current cell, whichever column it is in. The result is -1 for an empty
    // list or when no cell is current.
    const QModelIndex current = m_c.lvwDettaglio->currentIndex();
    return m_rows->rowCount() > 0 && current.isValid() ? current.row() : -1;
}

void DocRowsPage::newRow()
{
    if (ready()) openRowDialog(1, -1);
}

void DocRowsPage::editRow()
{
    if (!ready()) return;
    // 0 is the first row, so the test is for 0 and above, not for a nonzero value.
    if (const int row = selectedRow(); row >= 0) openRowDialog(2, row);
}

void DocRowsPage::deleteRow()
{
    if (!ready()) return;
    const int row = selectedRow();
    if (row < 0) return;
    // The row leaves the model before the signal goes out, so that whoever works out the totals
    // reads the list without it.
    m_rows->removeAt(row);
    emit totalsWanted();
}

void DocRowsPage::openRowDialog(int operation, int index)
{
    // The rows are priced by the type: it stays until the state changes.
    m_type->setEnabled(false);
    frmCaricoScarico dlg(m_window);
    dlg.setOperation(operation);
    dlg.setSourceForm(m_host);
    dlg.setTipoDocumento(int(fnGetComboID(m_type)));
    dlg.fnInit();
    if (operation == 2) {
        // The row carries its item key, and edit() needs that key to find the place again. For
        // operation 1 the index is -1 and is not read.
        dlg.fnLetRiga(m_rows->row(index));
        dlg.fnShowRiga();
    }
    // The dialog lives on the stack and is gone when this method returns; what the user entered
    // reaches the page through the host given above.
    prompt().execDialog(&dlg);
}

void DocRowsPage::add(const DocRow& row)
{
    const int at = m_rows->append(row);
    // The new row becomes the current one, so that a following edit or delete applies to it:
    // appended to a list of three, it is at place 3.
    m_c.lvwDettaglio->setCurrentIndex(m_rows->index(at, 0));
    emit totalsWanted();
}

void DocRowsPage::edit(const DocRow& row)
{
    // The row is found by its item key, not by the current cell. When no row has that key the list
    // stays as it is, and the totals are still asked for.
    m_rows->replace(row);
    emit totalsWanted();
}

bool DocRowsPage::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the title works the totals out again, in every state (a final document's stay as issued).
    if (watched == m_c.lblTitDettaglio && event->type() == QEvent::MouseButtonRelease) emit totalsWanted();
    // The click is only observed: the event goes on to the base class, and the label still handles
    // it.
    return QObject::eventFilter(watched, event);
}
