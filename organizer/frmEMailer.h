// The e-mail window: a store of messages to parties of the register (date, subject, body, one attached
// file, the recipients) on two pages, the message and the list, and the send of the message shown over
// the mail transfer protocol, whose conversation the log shows. The send button stands where the other
// record windows print; the window prints nothing.
#pragma once

#include "Archive.h"
#include "SmtpSession.h"
#include "SoggettiHost.h"
#include "frmRecordForm.h"

class DataSourceBackend;
class QComboBox;
class QListWidget;
class QPlainTextEdit;

class frmEMailer : public frmRecordForm, public SoggettiHost
{
    Q_OBJECT

public:
    explicit frmEMailer(QWidget* parent = nullptr);
    ~frmEMailer() override;

    void fnInit() override;
    using frmRecordForm::fnInit;
    // The pages "Messaggio" and "Lista"; the message page shows.
    void fnFillControls();
    void fnCallUnload() override;

    // The recipients: a party of the register added by key (false when there is none), and the
    // recipients line rebuilt from the list.
    bool fnAddSoggetto(qint64 lID);
    void fnShowSoggetti();
    // The picker's protocol.
    QList<qint64> soggetti() const override;
    int setSoggetti(const QList<qint64>& keys) override;

    // Sends the message shown (the send button).
    void fnInviaEMail();
    bool isSending() const { return m_session.isRunning(); }
    SmtpSession& session() { return m_session; }

    QComboBox* cmbScheda = nullptr;
    QPlainTextEdit* txtDestinatari = nullptr;
    QComboBox* cmbTo = nullptr; // hidden: the recipients' texts, with the party keys as item values
    QToolButton* imgEXEDestinatari = nullptr;
    QLineEdit* txtOggetto = nullptr;
    QLineEdit* txtData = nullptr;
    QWidget* picMain = nullptr;
    QLineEdit* txtAllegati = nullptr;
    QToolButton* imgEXEFile = nullptr;
    QPlainTextEdit* txtCorpo = nullptr;
    QListWidget* lstLog = nullptr;
    QTableView* grdMain = nullptr;
    QToolButton* imgInvia = nullptr;

protected:
    bool recordShown() const override;
    bool checkMember() override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void showFields() override;
    void beforeEditing() override;
    void openFinder() override {} // no lookup by key
    void unload() override;
    void printRow(const QSqlRecord&, PrintRow&) override {}

private:
    frmEMailer(TypedBackend<DataSourceBackend> backend, QWidget* parent);
    void showPage(int index);
    void loadRecipients();
    void pickRecipients();
    void pickAttachment();
    // Says why path may not be attached, when it is the archive in use or one of its companions.
    bool refusedAttachment(const QString& path);
    void log(const QString& line);
    void sendFailed(const QString& reason);

    DataSourceBackend* m_data = nullptr;
    QAction* m_pickRecipients = nullptr;
    QAction* m_pickFile = nullptr;
    SmtpSession m_session;
};
