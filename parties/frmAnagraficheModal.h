// The quick-add party dialog: the party card as a fixed modal dialog with Salva, Annulla and "?". The
// document window opens it to add a party without leaving its document; after a save the dialog reads
// the host's party data source again, refills its party list and hands the new key back.
#pragma once

#include "DataSource.h"
#include "RecordFinder.h"
#include "RecordFormController.h"
#include "T4Window.h"
#include "cKeyValidator.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <memory>

class DataSourceBackend;
class PartyCard;
class PartyDialogHost;
class QAction;
class QLabel;
class QPushButton;

class frmAnagraficheModal : public QDialog, public T4Window, public RecordFinder, private RecordFormHooks
{
    Q_OBJECT

public:
    explicit frmAnagraficheModal(QWidget* parent = nullptr);
    ~frmAnagraficheModal() override;

    // The protocol with the caller, set before fnInit.
    void setPrForm(PartyDialogHost* host) { m_host = host; }
    PartyDialogHost* prForm() const { return m_host; }
    void setPrData(DataSource* data) { m_hostData = data; }
    DataSource* prData() const { return m_hostData; }
    void setPrCombo(QComboBox* list) { m_hostList = list; }
    QComboBox* prCombo() const { return m_hostList; }
    // 1: start on a new party; any other value browses the first party.
    void setExtOperation(short value) { m_extOperation = value; }
    short ExtOperation() const { return m_extOperation; }

    int Operation() const override { return m_controller.operation(); }
    void setOperation(short value) { m_controller.setOperation(value); }
    void fnInit() override;
    using T4Window::fnInit;
    void fnCallFindRecord(qint64 lID) override;
    void fnCancelUpdate() override;
    void fnCallUnload() override;
    QString caption() const override { return windowTitle(); }

    PartyCard* card = nullptr;
    QLabel* lblFrmTitle = nullptr;
    QLabel* imgStatus = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdAiuto = nullptr;
    QAction* actCodice = nullptr; // the key look-up

    // Salva: a stored party refreshes the host and closes the dialog; a refused or failed save keeps it.
    void fnSave();
    // Annulla, and Esc: after the question the pending party goes and the dialog closes; the host is
    // not touched.
    void fnCancel();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // RecordFormHooks.
    bool checkData() override;
    bool recordShown() const override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void showStatus(int operation) override;
    void showFields() override;
    void writeFields() override;
    void openHelp() override;
    void openFinder() override;
    void printRow(const QSqlRecord&, PrintRow&) override {}

    // The host's party data source and list read again, then its call back.
    void refreshHost(qint64 key);
    // Closes the dialog once the pending party is settled; false when the user keeps it.
    bool settlePending();

    std::unique_ptr<DataSourceBackend> m_backend;
    RecordFormController m_controller;
    PartyDialogHost* m_host = nullptr;
    QPointer<DataSource> m_hostData;
    QPointer<QComboBox> m_hostList;
    short m_extOperation = 0;
    bool m_closing = false;
    cKeyValidator m_keyFilter;
};
