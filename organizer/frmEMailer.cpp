#include "frmEMailer.h"

#include "Clock.h"
#include "Config.h"
#include "DataSourceBackend.h"
#include "EngineFiles.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "MailMessage.h"
#include "MessageRecipients.h"
#include "PageFocus.h"
#include "Platform.h"
#include "PromptService.h"
#include "WindowManager.h"
#include "mdlDatabase.h"
#include "mdlUUEncode.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHostInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("tblEMail");
const QString kKey = QStringLiteral("IDEMail");
namespace E = Lng::EMailer;

// The pages of cmbScheda, in the order of its items.
enum Page { pageMessage, pageList };

const char* const kGrey = "background: #e0e0e0;";

using MessageRecipients::Party;
using MessageRecipients::readParty;
} // namespace

frmEMailer::frmEMailer(QWidget* parent)
    : frmEMailer(TypedBackend(std::make_unique<DataSourceBackend>(kTable, kKey, QStringLiteral("dtData"))),
                 parent)
{
}

frmEMailer::frmEMailer(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(std::move(backend.owned),
                    {E::Section.toString(), kTable, kKey, QStringLiteral("emailer.html")}, parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmEMailer"));
    m_data->setWindow(this);
    m_data->setSaveWork([this](const QSqlDatabase& db, qint64 key, QString* errorText) {
        return MessageRecipients::write(db, key, soggetti(), errorText);
    });
    hideKey();
    setKeyLabel(Lng::Anagrafiche::Codice); // the key stays hidden; the e-mail section names no key

    // The pages: the message (picMain) and the list of the messages.
    QStackedWidget* pages = usePages();
    picMain = picAnagrafica;
    picMain->setObjectName(QStringLiteral("picMain"));
    cmbScheda = new QComboBox(this);
    cmbScheda->setObjectName(QStringLiteral("cmbScheda"));
    cmbScheda->setStyleSheet(QString::fromLatin1(kGrey));
    titleRow()->addWidget(cmbScheda);
    connect(cmbScheda, &QComboBox::currentIndexChanged, this, &frmEMailer::showPage);
    // A page the user chooses takes the focus to its first box.
    connect(cmbScheda, &QComboBox::activated, this, [this] { fnFocusPage(usePages()->currentWidget()); });
    Q_UNUSED(pages);

    // Recipients, subject and date stand above both pages.
    fieldsAbovePages(true);
    txtDestinatari = new QPlainTextEdit(this);
    txtDestinatari->setObjectName(QStringLiteral("txtDestinatari"));
    txtDestinatari->setReadOnly(true);
    txtDestinatari->setProperty("Tag", QStringLiteral("Standard"));
    txtDestinatari->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDestinatari->setMaximumHeight(48);
    txtDestinatari->setStyleSheet(QString::fromLatin1(kGrey));
    fields().addRow(QStringLiteral("Destinatari"), txtDestinatari);
    m_pickRecipients = fields().addRunButton(txtDestinatari, QStringLiteral("Destinatari"),
                                             QStringLiteral("imgEXEDestinatari"), Lng::Pulsanti::Seleziona);
    imgEXEDestinatari = findChild<QToolButton*>(QStringLiteral("imgEXEDestinatari"));
    connect(m_pickRecipients, &QAction::triggered, this, &frmEMailer::pickRecipients);
    cmbTo = new QComboBox(this);
    cmbTo->setObjectName(QStringLiteral("cmbTo"));
    cmbTo->hide();

    txtOggetto = addLineField(QStringLiteral("txtOggetto"), QStringLiteral("Oggetto"),
                              QStringLiteral("sOggetto"), QStringLiteral("Standard"));
    QFont bold = txtOggetto->font();
    bold.setBold(true);
    txtOggetto->setFont(bold);
    txtData = addLineField(QStringLiteral("txtData"), QStringLiteral("Data"), QStringLiteral("dtData"),
                           QStringLiteral("Date"), FieldKind::Date, 10);
    txtData->setAlignment(Qt::AlignCenter);
    txtData->setMaximumWidth(110);
    txtData->setStyleSheet(QString::fromLatin1(kGrey));
    setDescriptionBox(txtOggetto); // the focus on New

    // The message page: the attachment, the body and the log of the last send.
    fieldsAbovePages(false);
    txtAllegati = addLineField(QStringLiteral("txtAllegati"), QStringLiteral("Allegati"),
                               QStringLiteral("sAllegati"), QStringLiteral("Standard"));
    txtAllegati->setStyleSheet(QString::fromLatin1(kGrey));
    m_pickFile = fields().addRunButton(txtAllegati, QStringLiteral("Allegati"), QStringLiteral("imgEXEFile"),
                                       Lng::Pulsanti::Seleziona);
    imgEXEFile = findChild<QToolButton*>(QStringLiteral("imgEXEFile"));
    connect(m_pickFile, &QAction::triggered, this, &frmEMailer::pickAttachment);
    txtCorpo = addMemoField(QStringLiteral("txtCorpo"), QStringLiteral("Corpo"), QStringLiteral("sCorpo"),
                            QString());
    txtCorpo->setProperty("Tag", QString());
    txtCorpo->setMaximumHeight(QWIDGETSIZE_MAX); // the body grows with the window
    lstLog = new QListWidget(this);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    lstLog->setStyleSheet(QString::fromLatin1(kGrey));
    lstLog->setFixedHeight(130);
    auto* page = static_cast<QVBoxLayout*>(picMain->layout());
    page->addWidget(lstLog);
    // The body takes the height the page has left; the log stays at its foot.
    if (auto* card = qobject_cast<QGridLayout*>(page->itemAt(0)->layout())) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        card->getItemPosition(card->indexOf(txtCorpo), &row, &column, &rowSpan, &columnSpan);
        card->setRowStretch(row, 1);
        page->setStretch(0, 1);
    }

    grdMain = grdMainTable;
    setGridColumns(&m_data->source(),
                   {{QStringLiteral("dtData"), QStringLiteral("Data"), 110, Qt::AlignCenter},
                    {QStringLiteral("sOggetto"), QStringLiteral("Oggetto"), 380}});

    // The send button takes the print button's place, and its Ctrl+Shift+P.
    imgInvia = button(RecordButton::Stampa);
    imgInvia->setObjectName(QStringLiteral("imgInvia"));
    QAction* send = action(RecordButton::Stampa);
    send->setObjectName(QStringLiteral("actInvia"));
    send->setIcon(t4Icon(IconRole::Invia));
    disconnect(send, &QAction::triggered, this, nullptr);
    connect(send, &QAction::triggered, this, &frmEMailer::fnInviaEMail);

    connect(&m_session, &SmtpSession::logLine, this, &frmEMailer::log);
    connect(&m_session, &SmtpSession::finished, this, [this] { controller().setButtons(); });
}

frmEMailer::~frmEMailer() = default;

void frmEMailer::fnInit()
{
    fnFillControls();
    frmRecordForm::fnInit();
    QAction* send = action(RecordButton::Stampa);
    send->setText(lng(Lng::Pulsanti::Invia));
    send->setToolTip(lng(Lng::Pulsanti::Invia));
}

void frmEMailer::fnFillControls()
{
    const QSignalBlocker block(cmbScheda);
    cmbScheda->clear();
    cmbScheda->addItem(lng(E::Messaggio), int(pageMessage));
    cmbScheda->addItem(lng(E::Lista), int(pageList));
    cmbScheda->setCurrentIndex(0);
    showPage(0);
}

void frmEMailer::showPage(int index)
{
    // The item's page decides, not its text.
    const QVariant page = cmbScheda->itemData(index);
    if (!page.isValid()) return;
    usePages()->setCurrentIndex(page.toInt() == pageMessage ? 0 : 1);
}

void frmEMailer::beforeEditing()
{
    cmbScheda->setCurrentIndex(cmbScheda->findData(int(pageMessage)));
}

bool frmEMailer::recordShown() const
{
    // A message is current, whether or not its parties are still in the register.
    return m_data->source().hasCurrent();
}

void frmEMailer::showFields()
{
    frmRecordForm::showFields();
    if (Operation() == opBrowse) {
        loadRecipients();
    } else if (Operation() == opNew && txtData->text().isEmpty()) {
        // A new message is today's, without attachment, to the recipients shown before.
        txtData->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    }
}

void frmEMailer::loadRecipients()
{
    cmbTo->clear();
    if (m_data->source().hasCurrent()) {
        const QList<qint64> keys = MessageRecipients::partiesOf(m_data->shownKey());
        for (qint64 key : std::as_const(keys))
            fnAddSoggetto(key); // a party no longer in the register adds nothing
    }
    fnShowSoggetti();
}

bool frmEMailer::fnAddSoggetto(qint64 lID)
{
    const Party p = readParty(lID);
    if (!p.found) return false;
    // The list is kept sorted by text.
    const QString text = p.text();
    int at = 0;
    while (at < cmbTo->count() && QString::compare(cmbTo->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    cmbTo->insertItem(at, text, lID);
    return true;
}

void frmEMailer::fnShowSoggetti()
{
    QStringList texts;
    for (int i = 0; i < cmbTo->count(); ++i)
        texts << cmbTo->itemText(i);
    txtDestinatari->setPlainText(texts.join(QStringLiteral("; ")));
    if (Operation() == opBrowse) controller().setButtons(); // send needs a recipient
}

QList<qint64> frmEMailer::soggetti() const
{
    QList<qint64> keys;
    for (int i = 0; i < cmbTo->count(); ++i)
        keys << cmbTo->itemData(i).toLongLong();
    return keys;
}

int frmEMailer::setSoggetti(const QList<qint64>& keys)
{
    // All or none: a party that cannot be added leaves the list as it was.
    QList<QPair<QString, QVariant>> before;
    for (int i = 0; i < cmbTo->count(); ++i)
        before.append({cmbTo->itemText(i), cmbTo->itemData(i)});
    cmbTo->clear();
    for (qint64 key : keys) {
        if (fnAddSoggetto(key)) continue;
        cmbTo->clear();
        for (const auto& item : std::as_const(before))
            cmbTo->addItem(item.first, item.second);
        return errSoggettoNonTrovato;
    }
    fnShowSoggetti();
    return 0;
}

void frmEMailer::pickRecipients()
{
    if (Operation() == opBrowse) return;
    fnOpenForm(QStringLiteral("frmSELSoggetti"), fmModal, QVariant::fromValue<QObject*>(this));
}

void frmEMailer::pickAttachment()
{
    if (Operation() == opBrowse) return;
    // A cancelled dialog removes the attachment; a refused one keeps the attachment there was.
    const QString path =
        fnOpenFileDialog(this, labelText(QStringLiteral("Allegati")) + QStringLiteral(" |*.*"));
    if (!refusedAttachment(path)) txtAllegati->setText(path);
}

bool frmEMailer::refusedAttachment(const QString& path)
{
    // The archive in use (or its log, its shared memory, its journal) read by a descriptor of its own would
    // lose the engine's locks when that descriptor closes, and the next program to close the archive would
    // remove the log that the program still writes to.
    if (path.isEmpty() || !fnIsOpenEngineFile(path)) return false;
    prompt().message(MsgIcon::Exclamation, MsgButtons::Ok, windowTitle(),
                     lng(Lng::EMailer::AllegatoArchivio).arg(QDir::toNativeSeparators(path)));
    return true;
}

bool frmEMailer::checkMember()
{
    if (txtDestinatari->toPlainText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Destinatari"));
    if (txtCorpo->toPlainText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Corpo"));
    if (!txtData->text().isEmpty() && !CardFields::dateValue(txtData->text()).toDate().isValid())
        return fail(errFormatoDati, QStringLiteral("Data"));
    return true;
}

void frmEMailer::showButtons(const ButtonStates& states)
{
    ButtonStates s = states;
    // Sending needs a recipient; while a send runs only close and help are on.
    s[RecordButton::Stampa] = s[RecordButton::Stampa] && cmbTo->count() > 0;
    if (isSending())
        for (int i = 0; i < kRecordButtonCount; ++i)
            s.enabled[i] = RecordButton(i) == RecordButton::Chiudi || RecordButton(i) == RecordButton::Aiuto;
    frmRecordForm::showButtons(s); // the two pickers run while a message is new or edited
    const bool editing = Operation() == opNew || Operation() == opEdit;
    grdMain->setEnabled(!editing && !isSending());
}

void frmEMailer::lockControls(bool editing)
{
    frmRecordForm::lockControls(editing);
    // Recipients, date and attachment change only through their buttons.
    txtData->setReadOnly(true);
    txtAllegati->setReadOnly(true);
    grdMain->setEnabled(!editing && !isSending());
}

void frmEMailer::log(const QString& line)
{
    lstLog->addItem(line);
    lstLog->scrollToBottom();
}

void frmEMailer::sendFailed(const QString& reason)
{
    log(lng(Lng::MessaggiDiErrore::NonRiuscita) + QLatin1Char(':') + reason);
}

void frmEMailer::fnInviaEMail()
{
    if (Operation() != opBrowse || isSending() || !recordShown() || cmbTo->count() == 0) return;
    const Config& c = config();
    if (c.sEmlIntestazione.isEmpty() || c.sEmlIntestazione == QLatin1String(kProgramTitle) ||
        c.sEmlIndirizzo.isEmpty() || c.sEmlServer.isEmpty()) {
        fnShowMessage(Msg::CampoOmesso, lng(Lng::PreferenzeGenerali::EMailTitolo));
        return;
    }
    lstLog->clear();
    if (!MailMessage::isPlainAddress(c.sEmlIndirizzo)) {
        sendFailed(c.sEmlIndirizzo);
        return;
    }
    // A named attachment that cannot be read stops the send: a message without it is not what was stored.
    QByteArray attachment;
    if (const QString path = txtAllegati->text(); !path.isEmpty()) {
        // A message saved with such a file, or one that became the archive since, is refused as the dialog
        // refuses it.
        if (refusedAttachment(path)) {
            sendFailed(path);
            return;
        }
        const std::optional<QByteArray> block = uuEncodeFile(path);
        if (!block) {
            sendFailed(path);
            return;
        }
        attachment = *block;
    }
    // The envelope carries each party's address as the register holds it now.
    QList<MailAddress> to;
    QStringList addresses;
    for (int i = 0; i < cmbTo->count(); ++i) {
        const Party p = readParty(cmbTo->itemData(i).toLongLong());
        if (!p.found || !MailMessage::isPlainAddress(p.address)) {
            sendFailed(cmbTo->itemText(i));
            return;
        }
        to.append({p.name, p.address});
        addresses << p.address;
    }
    const MailMessage message({c.sEmlIntestazione, c.sEmlIndirizzo}, to, txtOggetto->text(),
                              txtCorpo->toPlainText(), attachment);
    const QString local = c.sEmlIndirizzo.section(QLatin1Char('@'), 0, 0);
    SmtpSession::Envelope envelope;
    envelope.helo =
        c.sEmlIndirizzo.contains(QLatin1Char('@')) && !local.isEmpty() ? local : QHostInfo::localHostName();
    envelope.from = c.sEmlIndirizzo;
    envelope.to = addresses;
    envelope.data = message.data();
    envelope.dataLog = message.logLines();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session.start(c.sEmlServer, envelope);
    QApplication::restoreOverrideCursor(); // the rest runs in the socket's events
    controller().setButtons();
}

void frmEMailer::unload()
{
    m_session.abort(); // a running send ends with the window
    frmRecordForm::unload();
}

void frmEMailer::fnCallUnload()
{
    unload();
}
