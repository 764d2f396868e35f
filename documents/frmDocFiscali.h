// The document window: every fiscal document is written, browsed, made final, deleted and printed here.
// A header above three pages (the party and the transport, the rows, the totals); the save stores header,
// rows, the effects of a document made final and its till row as one unit of work.
#pragma once

#include "DocPartyPage.h"
#include "DocRow.h"
#include "DocRowsPage.h"
#include "DocTotalsPage.h"
#include "PartyDialogHost.h"
#include "RowDialogHost.h"
#include "frmRecordForm.h"

#include <memory>

class DocRowModel;
class DocumentBackend;
class QCheckBox;
class QComboBox;
class QStackedWidget;

// The window holds the controls of its pages as its own, under the names they have in this window.
class frmDocFiscali : public frmRecordForm,
                      public PartyDialogHost,
                      public RowDialogHost,
                      public DocPartyPage::Controls,
                      public DocRowsPage::Controls,
                      public DocTotalsPage::Controls
{
    Q_OBJECT

public:
    explicit frmDocFiscali(QWidget* parent = nullptr);
    ~frmDocFiscali() override;

    void fnInit() override;
    using frmRecordForm::fnInit;
    // Fills the pages' combo and the lookup lists.
    void fnFillControls();

    // The quick-add party dialog hands back the new party: it becomes the document's party.
    void fnFindAnagrafica(const QString& sField, const QVariant& vVal) override;
    // The row dialog's confirmed rows.
    void fnAddRiga(const DocRow& row) override;
    void fnEditRiga(const DocRow& row) override;
    // Loads the rows of a stored document into the list.
    void fnShowRighe(qint64 lpIDDocFiscale);
    // Recomputes the totals into the totals page from the rows, transport, discount and deposit.
    void sbTotale();
    // The totals as the boxes and the rows give them now, with their input.
    DocumentTotals currentTotals(TotalsInput* input = nullptr) const;

    // The pages, in the order of cmbScheda.
    enum Page { pageIntestazione, pageDettaglio, pageRiepilogo };
    void selectPage(int page);
    DocRowModel* rows() const { return m_rows; }
    DocumentBackend& data() { return *m_data; }

    // The header above the pages.
    QComboBox* cmbScheda = nullptr;
    QCheckBox* chkDefinitivo = nullptr;
    QCheckBox* chkMovCassa = nullptr;
    QComboBox* cmbTipoDoc = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtData = nullptr;
    QLineEdit* txtFile = nullptr;
    QAction* imgEXENumero = nullptr;
    QAction* imgEXEData = nullptr;
    QAction* imgEXEFile = nullptr;
    QAction* imgEXEScan = nullptr;

protected:
    bool checkMember() override;
    bool recordShown() const override;
    void adjustButtons(ButtonStates& states) const override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void showFields() override;
    void writeFields() override;
    void focusFirstField() override;
    bool newTakenOver() override;
    bool beforeSaveQuestion() override;
    bool confirmSave() override;
    void afterSave(int result) override;
    bool confirmDelete(const std::function<bool()>& standard) override;
    void printRow(const QSqlRecord& row, PrintRow& print) override;
    PrintRows printRows() const override { return PrintRows::Shown; }
    RecordPrintJob* printJob() override;

private:
    frmDocFiscali(TypedBackend<DocumentBackend> backend, QWidget* parent);
    void buildHeader();
    bool editing() const;
    void typeChosen();
    void definitivoClicked();
    void movCassaClicked();
    void pickFile();
    void scanFile();
    void openByName(const QString& name);
    // The under-stock check of a final save: true when no row brings an article under its minimum or the
    // user goes on; otherwise the under-stock list shows and the save ends.
    bool underStockAccepted();
    // The rows of the document as the printed document lists them.
    std::vector<PrintRow> documentRowsForPrint() const;

    DocumentBackend* m_data = nullptr;
    DocRowModel* m_rows = nullptr;
    QStackedWidget* m_pages = nullptr;
    DocPartyPage* m_party = nullptr;
    DocRowsPage* m_rowsPage = nullptr;
    DocTotalsPage* m_totals = nullptr;
    std::unique_ptr<RecordPrintJob> m_print;
};
