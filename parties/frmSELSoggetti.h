// The recipient picker: the parties with an e-mail address, by initial and category, each with a
// check box. The checks are kept while the user browses initials and categories; the confirmation hands
// the whole checked set to the caller (SoggettiHost) in one step.
#pragma once

#include "T4Window.h"

#include <QDialog>
#include <QSet>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SoggettiHost;

class frmSELSoggetti : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmSELSoggetti(QWidget* parent = nullptr);

    // The caller and its state (kept, not used); set before fnInit.
    void setSourceForm(SoggettiHost* host) { m_host = host; }
    SoggettiHost* sourceForm() const { return m_host; }
    void setOperation(short value) { m_operation = value; }
    int Operation() const override { return m_operation; }

    void fnInit() override;
    // Opened by name: the argument is the caller (a QObject pointer that is a SoggettiHost).
    void fnInit(const QVariant& arg) override;
    void fnCallUnload() override;

    // The keys checked now, under any initial and category.
    QList<qint64> checkedKeys() const;

    QLabel* lblFrmTitle = nullptr;
    QComboBox* cmbSelezione = nullptr;
    QComboBox* cmbCategoria = nullptr;
    QTreeWidget* lvwSoggetti = nullptr;
    QLineEdit* txtNominativo = nullptr;
    QProgressBar* pbrMain = nullptr;
    QPushButton* cmdInserisci = nullptr;
    QPushButton* cmdChiudi = nullptr;
    QPushButton* cmdAiuto = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fnLoadData();
    void itemChanged(QTreeWidgetItem* item);
    void confirm();
    // Unchecks the parties no longer in the register; how many they were.
    int dropVanished();

    SoggettiHost* m_host = nullptr;
    short m_operation = 0;
    QSet<qint64> m_checked;
    bool m_filling = false;
};
