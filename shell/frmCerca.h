// The find-by-code dialog: finds a row of one table by its key number or by the beginning of a code,
// and hands the row's key back to the window that opened it.
#pragma once

#include "CercaQuery.h"
#include "cKeyValidator.h"

#include <QDialog>

class RecordFinder;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCerca : public QDialog
{
    Q_OBJECT

public:
    explicit frmCerca(QWidget* parent = nullptr);

    void setSourceForm(RecordFinder* form) { m_source = form; }
    RecordFinder* SourceForm() const { return m_source; }
    void setMainField(const QString& v) { m_target.mainField = v; }
    QString MainField() const { return m_target.mainField; }
    void setSearchField(const QString& v) { m_target.searchField = v; }
    QString SearchField() const { return m_target.searchField; }
    void setSearchTable(const QString& v) { m_target.searchTable = v; }
    QString SearchTable() const { return m_target.searchTable; }
    void setValType(short v) { m_target.valType = v; }
    short ValType() const { return m_target.valType; }
    void setOperation(short v) { m_operation = v; }
    short Operation() const { return m_operation; }

    void fnInit();
    void fnCallUnload();

    QLineEdit* txtCerca = nullptr;
    QLabel* lblCerca = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdAiuto = nullptr;

private:
    void onOK();

    RecordFinder* m_source = nullptr;
    CercaTarget m_target;
    short m_operation = 0;
    cKeyValidator m_keyFilter;
};
