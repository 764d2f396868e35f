// The article editor: the catalogue's articles, each with its stock card, on five pages (Anagrafica,
// Lista, Listini, Magazzino, Movimenti di Magazzino). It fills the navigation pane's article tree and
// keeps it in step, and prints the article card and its labels.
#pragma once

#include "ArticleTreePager.h"
#include "frmCardListForm.h"

#include <QPointer>
#include <memory>
#include <optional>

class ArticleBackend;
class DataSourceModel;
class QAction;
class QComboBox;
class QTreeWidgetItem;
class StockCardPages;
class frmTView;

class frmArticoli : public frmCardListForm
{
    Q_OBJECT

public:
    explicit frmArticoli(QWidget* parent = nullptr);
    ~frmArticoli() override;

    void fnInit() override;
    using frmRecordForm::fnInit;
    void fnFillControls() override;
    // Fills the navigation pane's tree: the group "[ ? ]" and the letters, then with bMagazzino the
    // articles under the group of their first letter, the first page of each group at once and the
    // others as the user scrolls to them.
    void fnShowTreeView(bool bMagazzino);

    // The number of labels an answer asks for: its leading number rounded half to even; 0 for none.
    static int labelCount(const std::optional<QString>& answer);

    ArticleBackend& data() { return *m_data; }

    QLineEdit* txtCodInterno = nullptr;
    QToolButton* imgEXECodInterno = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QComboBox* cmbClasse = nullptr;
    QComboBox* cmbGruppo = nullptr;
    QComboBox* cmbUnitaDIMisura = nullptr;
    QComboBox* cmbAliquotaIVA = nullptr;
    QComboBox* cmbPromozione = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QTableView* grdMovimenti = nullptr;
    StockCardPages* stock = nullptr;

protected:
    bool checkMember() override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void showFields() override;
    void writeFields() override;
    void unload() override;
    void printRow(const QSqlRecord& row, PrintRow& print) override;
    PrintRows printRows() const override { return PrintRows::Shown; }
    RecordPrintJob* printJob() override;

private:
    frmArticoli(TypedBackend<ArticleBackend> backend, QWidget* parent);
    // Opens the find-by-code dialog on a field of a table that hands back the article's key.
    void openLookup(const QString& searchField, const QString& searchTable, short valType);
    void printLabels();
    // The print row of the article shown, as its boxes show it; copy 0 has the article's key as ID.
    void fillPrintRow(PrintRow& row, int copy) const;
    // The tree after a save or a delete.
    void refileNode(qint64 key, const QString& description, bool wasNew);
    void removeNode(qint64 key);
    // Adds the next page of a group's articles to the tree; whether more may follow.
    bool fillGroup(QTreeWidgetItem* node);
    void emptyTree();

    ArticleBackend* m_data = nullptr;
    DataSourceModel* m_model = nullptr;
    DataSourceModel* m_logModel = nullptr;
    QAction* m_findCodInterno = nullptr;
    QAction* m_findBarCode = nullptr;
    QAction* m_labelAction = nullptr;
    std::unique_ptr<RecordPrintJob> m_printCard;
    std::unique_ptr<RecordPrintJob> m_printLabels;
    QPointer<frmTView> m_pane;
    ArticleTreePager m_tree;
};
