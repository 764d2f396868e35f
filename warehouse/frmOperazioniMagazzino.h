// The bulk article operations: a filtered list of articles on which a promotion, a warehouse position or
// a repriced list is set at once, or from which an inventory, a price list or a stock valuation is
// printed. It edits no record of its own: of the record buttons only print, help and close are here.
#pragma once

#include "ArticleListQuery.h"
#include "frmRecordForm.h"

class DataSourceBackend;
class QComboBox;
class QProgressBar;
class QPushButton;

class frmOperazioniMagazzino : public frmRecordForm
{
    Q_OBJECT

public:
    // The operations of cmbOperazione, in list order; the items carry them as their values.
    enum Operazione {
        opInventario = 1,
        opAssociaPromozione,
        opCambiaPosizione,
        opAggiornaListino,
        opStampaListino,
        opValorizzazione
    };

    explicit frmOperazioniMagazzino(QWidget* parent = nullptr);
    ~frmOperazioniMagazzino() override;

    void fnInit() override;
    using frmRecordForm::fnInit;
    // Reloads the filtered list; the key is not used.
    void fnCallFindRecord(qint64 lID) override;
    void fnFillControls();
    // Reloads the list from the filters.
    void fnLoadData();
    // Runs the chosen bulk operation on every listed article.
    void fnEsegui();

    // The filters as the window holds them.
    ArticleFilter filter() const;
    // The keys of the listed articles, in list order.
    QList<qint64> listedArticles() const;

    QLineEdit* txtCodInterno = nullptr;
    QComboBox* cmbAliquotaIVA = nullptr;
    QComboBox* cmbPromozione = nullptr;
    QComboBox* cmbClasse = nullptr;
    QComboBox* cmbGruppo = nullptr;
    QComboBox* cmbOperazione = nullptr;
    QPushButton* cmdEsegui = nullptr;
    QProgressBar* pbrSave = nullptr;
    QWidget* picPromozione = nullptr;
    QComboBox* cmbSubPromozione = nullptr;
    QWidget* picPosizione = nullptr;
    QComboBox* cmbSubMagazzino = nullptr;
    QLineEdit* txtSubPosizione = nullptr;
    QWidget* picListini = nullptr;
    QComboBox* cmbSubListino = nullptr;
    QLineEdit* txtSubRicarico = nullptr;
    QWidget* picStampaListino = nullptr;
    QComboBox* cmbSubStampaListino = nullptr;
    QComboBox* cmbSubOrdinamento = nullptr;
    QComboBox* cmbUnitaDIMisura = nullptr;

protected:
    bool recordShown() const override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool) override {}
    void printRow(const QSqlRecord&, PrintRow&) override {}
    PrintRows printRows() const override { return PrintRows::Shown; }
    RecordPrintJob* printJob() override;

private:
    frmOperazioniMagazzino(TypedBackend<DataSourceBackend> backend, QWidget* parent);
    class ReportJob;
    // Shows the panel of the operation chosen.
    void operationChosen();
    // Prints the chosen report of the listed articles, or opens its designer.
    void print(bool designer);
    int operation() const;

    DataSourceBackend* m_data = nullptr;
    QLabel* m_lblSubStampaListino = nullptr;
    std::unique_ptr<RecordPrintJob> m_report;
};
