// The row dialog, "Carico/Scarico Magazzino": alone it loads or unloads one article's available stock
// in one warehouse, logs it and can update the article's prices; opened by the document window it
// prices an article for the document's type and hands the row to its host (RowDialogHost).
#pragma once

#include "ArticleLookup.h"
#include "ArticleStock.h"
#include "CaricoScaricoUi.h"
#include "DataSource.h"
#include "DocRow.h"
#include "DocumentTypes.h"
#include "T4Window.h"
#include "cKeyValidator.h"

#include <QDialog>

class DataSourceModel;
class QLineEdit;
class QTimer;
class RowDialogHost;

class frmCaricoScarico : public QDialog, public T4Window, public CaricoScaricoUi
{
    Q_OBJECT

public:
    explicit frmCaricoScarico(QWidget* parent = nullptr);
    ~frmCaricoScarico() override;

    // 0 stand-alone posting, 1 add a document row, 2 edit one. Set with TipoDocumento and SourceForm
    // before fnInit.
    int Operation() const override { return m_operation; }
    void setOperation(int value) { m_operation = value; }
    // The document type (0 for the stand-alone posting); any other value makes the dialog a row editor.
    int TipoDocumento() const { return m_tipoDocumento; }
    void setTipoDocumento(int value) { m_tipoDocumento = value; }
    RowDialogHost* SourceForm() const { return m_sourceForm; }
    void setSourceForm(RowDialogHost* host) { m_sourceForm = host; }

    void fnInit() override;
    using T4Window::fnInit;
    // Takes the caller's row (element 0 included) as the dialog's row.
    void fnLetRiga(const DocRow& vNew) { m_riga = vNew; }
    // Shows the row: its article searched by key with its stock, then the row's own values.
    void fnShowRiga();
    // One element of the row in its exchanged form.
    QVariant fnGetRiga(int index) const { return m_riga.element(index); }
    const DocRow& riga() const { return m_riga; }
    // The article search of the list: bLong an equal number, otherwise a prefix of the text; a bar code
    // finds the card with that code, else the first whose code begins with it. An empty value lists all.
    void fnCallFindRecord(const QString& sField, const QVariant& vVal, bool bLong);
    void fnCallUnload() override;
    QString caption() const override { return windowTitle(); }

    // Esegui.
    void fnEsegui();

    // The list of articles the dialog shows.
    DataSource& articles() { return m_dcMain; }
    bool blinking() const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    void fillControls();
    // The article list under a look-up's filter; every article for none.
    void showArticoli(const ArticleLookup::Result& found = {});
    // Shows the list's current article with its card (or none when the list is empty).
    void showArticle();
    void clearArticle();
    void showWarehouse();
    void setOperazione();
    void showOperation();
    // The row price from the discount on (fromVat: from the quantity on); an empty or zero quantity
    // becomes 1 unless fillQuantity is false.
    void computePrice(bool fromVat = false, bool fillQuantity = true);
    // The discount's percentage the chosen discount gives (0 for none), as the unit price is worked out
    // with it.
    Decimal discountPercent() const;
    void buildRiga();
    bool checkData();
    bool postStock();
    void refreshWindows();
    void startBlink();
    RowOperation operation() const;
    int warehouse() const;
    int priceList() const;
    void pickRow();
    void runLookup(QLineEdit* box);

    int m_operation = 0;
    int m_tipoDocumento = 0;
    RowDialogHost* m_sourceForm = nullptr;
    DocRow m_riga;
    ArticleStock m_figures; // the chosen article's card, zero when none is shown
    DataSource m_dcMain;
    DataSourceModel* m_model = nullptr;
    QTimer* m_blink = nullptr;
    int m_blinks = 0;
    cKeyValidator m_keyFilter;
};
