// "Controllo Scorte": the articles under their minimum stock, for the whole catalogue (menu) or for the
// rows of a document about to be saved as final. It never writes; Seleziona records the chosen article
// and closes, and the caller shows it once the list is gone.
#pragma once

#include "DocRow.h"
#include "T4Window.h"
#include "UnderStock.h"

#include <QDialog>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class frmSottoscorta : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmSottoscorta(QWidget* parent = nullptr);

    void fnInit() override;
    using T4Window::fnInit;
    // Fills the list with the catalogue's articles under stock.
    Q_INVOKABLE void fnSelectRecord();
    // Fills the list with the document rows whose article would fall under stock.
    void fnShowRighe(const std::vector<DocRow>& righe);
    // The list holds at least one row.
    bool Sottoscorta() const;
    // The article Seleziona chose; 0 when the window was closed otherwise.
    Q_INVOKABLE qint64 fnSelectedArticle() const { return m_selected; }
    void fnCallUnload() override;

    // Seleziona (also a double-click on a row): nothing without a selected row.
    void fnSeleziona();

    QTreeWidget* lvwMain = nullptr;
    QProgressBar* pbrSelect = nullptr;
    QPushButton* cmdSeleziona = nullptr;
    QPushButton* cmdChiudi = nullptr;
    QPushButton* cmdAiuto = nullptr;
    QLabel* lblFrmTitle = nullptr;
    QLabel* imgIcona = nullptr;

private:
    void addRows(const std::vector<UnderStockRow>& rows);

    qint64 m_selected = 0;
};
