// "Cerca Documenti Fiscali": finds documents by exact type, number and year, and shows the chosen one in
// the document window.
#pragma once

#include "T4Window.h"
#include "cKeyValidator.h"

#include <QDialog>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RecordFinder;

// The search of the documents: "SELECT ... FROM tblDocumentiFiscali" with the criteria given, joined with
// AND, every value a parameter; the year as a range of dates.
struct DocumentSearch
{
    QString sql;
    QVariantList values;
};
DocumentSearch fnDocumentSearch(qint64 type, const QString& number, const QString& year);

class frmCercaDocumenti : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmCercaDocumenti(QWidget* parent = nullptr);
    ~frmCercaDocumenti() override;

    // The window that shows the chosen document; the document window when not set.
    void setSourceForm(RecordFinder* form) { m_source = form; }

    void fnInit() override;
    using T4Window::fnInit;
    void fnCallUnload() override;
    QString caption() const override { return windowTitle(); }

    // Cerca and Apri.
    void fnCerca();
    void fnApri();

    QComboBox* cmbTipoDocumento = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtAnno = nullptr;
    QTreeWidget* lvwMain = nullptr;
    QPushButton* cmdCerca = nullptr;
    QPushButton* cmdApri = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    // The list: Tab into it chooses its current row, Enter on a row opens it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecordFinder* m_source = nullptr;
    cKeyValidator m_keyFilter;
};
