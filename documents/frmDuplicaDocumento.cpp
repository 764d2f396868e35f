/*
 * Asks for a type, a number and a date, and copies a stored document under them. The key of the
 * source arrives through fnInit(arg) or setDocumento and must be in m_documento before fnInit()
 * runs, because that is where the source's type is looked up and Salva is enabled or disabled.
 * Salva runs fnSalva: fnCheckData tidies and checks the boxes, then come the rights, the question
 * and fnDuplicaDocumento, which reports its progress to the bar. After a successful copy the
 * document window, if one is found, reloads and moves to the new document, and the dialog closes.
 */
#include "frmDuplicaDocumento.h"

#include "BoxOptions.h"
#include "CalendarMonth.h"
#include "DialogFrame.h"
#include "DocNumbering.h"
#include "DocumentCopy.h"
#include "DocumentTitle.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "Platform.h"
#include "PromptService.h"
#include "Session.h"
#include "WindowManager.h"
#include "frmRecordForm.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The name fnSalva passes to fnFindForm to reach the window that shows the copy.
const QString kDocumentWindow = QStringLiteral("frmDocFiscali");
}

frmDuplicaDocumento::frmDuplicaDocumento(QWidget* parent) : QDialog(parent)
{
    namespace K = Lng::DuplicaDocumento;
    setObjectName(QStringLiteral("frmDuplicaDocumento"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(lng(K::Titolo));
    DialogFrame frame(this);
    QVBoxLayout* top = frame.body;
    frame.imgIcona->setPixmap(t4Pixmap(IconRole::DocFiscali, QSize(32, 32)));
    frame.lblFrmTitle->setText(lng(K::Titolo));

    auto* grid = new QGridLayout;
    cmbTipoDoc = makeBox<QComboBox>(this, {.name = QStringLiteral("cmbTipoDoc"), .minWidth = 240});
    txtNumero = makeBox<QLineEdit>(this, {.name = QStringLiteral("txtNumero"),
                                          .tag = QStringLiteral("Integer"),
                                          .maxLength = DocNumbering::kNumberDigits,
                                          .maxWidth = 110,
                                          .align = Qt::AlignCenter});
    txtData = makeBox<QLineEdit>(this, {.name = QStringLiteral("txtData"),
                                        .tag = QStringLiteral("Date"),
                                        .maxLength = 10,
                                        .maxWidth = 110,
                                        .align = Qt::AlignCenter});
    imgEXEData = new QToolButton(this);
    imgEXEData->setObjectName(QStringLiteral("imgEXEData"));
    QAction* pick = fnPictureButton(imgEXEData, IconRole::Lookup,
                                    lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") + lng(K::Data) +
                                        QLatin1Char(']'));
    // The calendar receives the date box itself as its argument, wrapped as a plain QObject
    // pointer.
    connect(pick, &QAction::triggered, this, [this] {
        fnOpenForm(QStringLiteral("frmCalendar"), fmModal, QVariant::fromValue<QObject*>(txtData));
    });
    grid->addWidget(new QLabel(lng(K::TipoDocumento), this), 0, 0);
    // The combo spans columns 1 to 3 while the date's picker sits in column 2. Column 3 takes the
    // spare width, so the picker stays beside its box.
    grid->addWidget(cmbTipoDoc, 0, 1, 1, 3);
    grid->addWidget(new QLabel(lng(K::Numero), this), 1, 0);
    grid->addWidget(txtNumero, 1, 1);
    grid->addWidget(new QLabel(lng(K::Data), this), 2, 0);
    grid->addWidget(txtData, 2, 1);
    grid->addWidget(imgEXEData, 2, 2, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    top->addLayout(grid);

    pbrSave = new QProgressBar(this);
    pbrSave->setObjectName(QStringLiteral("pbrSave"));
    // Its place stays while it is hidden: the dialog has a fixed size and never grows to show it.
    QSizePolicy keep = pbrSave->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    pbrSave->setSizePolicy(keep);
    pbrSave->hide();
    top->addWidget(pbrSave);

    cmdAiuto = frame.addButton("cmdAiuto", QStringLiteral("?"));
    cmdAiuto->setMaximumWidth(32);
    frame.buttons->addStretch(1);
    cmdSalva = frame.addButton("cmdSalva", lng(Lng::Pulsanti::Salva));
    cmdSalva->setDefault(true);
    cmdAnnulla = frame.addButton("cmdAnnulla", lng(Lng::Pulsanti::Annulla));
    // "?" stands first in its row, but the keyboard reaches it last: Tab from the date goes to Salva.
    setTabOrder(txtData, cmdSalva);
    setTabOrder(cmdSalva, cmdAnnulla);
    setTabOrder(cmdAnnulla, cmdAiuto);

    layout()->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    connect(cmdSalva, &QPushButton::clicked, this, [this] { fnSalva(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { fnCallUnload(); });
    connect(cmdAiuto, &QPushButton::clicked, this,
            [this] { fnShowHelp(this, QStringLiteral("doc_fiscali.html")); });
}

frmDuplicaDocumento::~frmDuplicaDocumento() = default;

// An invalid arg leaves the key alone, so a key given earlier through setDocumento still counts.
void frmDuplicaDocumento::fnInit(const QVariant& arg)
{
    if (arg.isValid()) m_documento = arg.toLongLong();
    fnInit();
}

void frmDuplicaDocumento::fnInit()
{
    fnSetFormIcons(this);
    m_keyFilter.install(this);
    const QSqlDatabase db = Archive::archive();
    // Every type, without an empty item.
    fnFillCombo(cmbTipoDoc, db, QStringLiteral("SELECT * FROM tblTipoDocFiscali"),
                QStringLiteral("IDTipoDocFiscale"), QStringLiteral("sDescrizione"));
    fnSortItems(cmbTipoDoc);
    DbError err = DbError::None;
    const QVariant type = sqlScalar(
        db, QStringLiteral("SELECT IDTipoDocFiscale FROM tblDocumentiFiscali WHERE IDDocFiscale = ?"),
        {m_documento}, &err);
    // A failed query and a source without a type are treated alike: Salva is disabled and no type
    // is preselected.
    const bool found = err == DbError::None && type.isValid();
    cmdSalva->setEnabled(found);
    if (found) cmbTipoDoc->setCurrentIndex(fnFindItemIndex(cmbTipoDoc, type.toLongLong()));
    // Number and date start empty, so the user has to enter both: fnCheckData refuses a number of
    // 0 and an empty date.
    txtNumero->clear();
    txtData->clear();
}

// Serves both places where a number can turn out to be taken: the check before the question and
// the refusal by the copy itself.
void frmDuplicaDocumento::showNumberTaken(qint32 number, const QDate& date)
{
    fnShowOwnError(errDuplicato, fnDocumentTitle(cmbTipoDoc->currentText(), number),
                   QString::number(date.year()));
}

// Stops at the first failure. It also rewrites the boxes, and fnSalva builds its request from the
// rewritten texts.
bool frmDuplicaDocumento::fnCheckData()
{
    namespace K = Lng::DuplicaDocumento;
    // The box gets back the whole number as it was read, since the conversion to qint64 drops a
    // fraction. A result of 0 is then reported as an omitted field.
    txtNumero->setText(QString::number(qint64(fnNumVal(txtNumero->text().trimmed()))));
    txtData->setText(txtData->text().trimmed());
    if (txtNumero->text() == QLatin1String("0")) {
        fnShowOwnError(errCampoOmesso, lng(K::Numero));
        return false;
    }
    if (txtData->text().isEmpty()) {
        fnShowOwnError(errCampoOmesso, lng(K::Data));
        return false;
    }
    const QDate date = fnParseDayFirst(txtData->text());
    if (!date.isValid()) {
        fnShowOwnError(errFormatoDati, lng(K::Data));
        return false;
    }
    // The number must be free in the series of the chosen type in the year of the date: the check of the
    // document window, equal or greater numbers refused.
    const qint32 number = txtNumero->text().toInt();
    // Only a definite yes refuses the number here. Without an answer the save goes on, and the
    // copy can still refuse with NumberTaken.
    const std::optional<bool> taken = DocNumbering::numberTaken(int(fnGetComboID(cmbTipoDoc)), number, date);
    if (taken && *taken) {
        showNumberTaken(number, date);
        return false;
    }
    return true;
}

void frmDuplicaDocumento::fnSalva()
{
    if (!fnCheckData()) return;
    // Both rights are needed, writing and documents. A user without them gets the message and the
    // dialog closes, whereas a failed check leaves it open.
    if (!session().bScrittura || !session().bDocumenti) {
        fnShowOwnError(errUsrNonAbilitato);
        fnCallUnload();
        return;
    }
    if (fnShowMessage(Msg::Confermi, caption()) != vbYes) return;
    DocumentCopyRequest request;
    request.source = m_documento;
    request.type = int(fnGetComboID(cmbTipoDoc));
    request.number = txtNumero->text().toInt();
    request.date = fnParseDayFirst(txtData->text());
    // Salva stays disabled until the copy returns, so it cannot be clicked a second time while the
    // progress bar moves.
    cmdSalva->setEnabled(false);
    pbrSave->setRange(0, 1);
    pbrSave->setValue(0);
    pbrSave->show();
    // Emptied first, so that the detail shown after a failure belongs to this copy and not to an
    // earlier operation.
    clearEngineErrorText();
    DocumentCopyOutcome outcome;
    const DbError err = fnDuplicaDocumento(request, &outcome, [this](int done, int total) {
        // With a total of 0 the range would be 0 to 0, which Qt draws as a busy indicator; the
        // lower limit of 1 keeps an ordinary bar.
        pbrSave->setRange(0, std::max(1, total));
        pbrSave->setValue(done);
    });
    pbrSave->hide();
    cmdSalva->setEnabled(true);
    // Tested before err, so a taken number gets its own message whatever the error code says. The
    // dialog stays open for another number.
    if (outcome.refusal == DocumentCopyRefusal::NumberTaken) {
        showNumberTaken(request.number, request.date);
        return;
    }
    if (err != DbError::None) {
        fnShowMessageDetail(Msg::NonRiuscita, caption(), engineErrorText());
        return;
    }
    // The document window reads its documents again and shows the copy.
    if (auto* documents = qobject_cast<frmRecordForm*>(fnFindForm(kDocumentWindow))) {
        // The reload comes first because the rows read earlier do not hold the new document, and
        // the search by key needs it there.
        documents->backend().loadData();
        documents->fnCallFindRecord(outcome.key);
    }
    fnShowMessage(Msg::Riuscita, caption());
    fnCallUnload();
}

void frmDuplicaDocumento::fnCallUnload()
{
    // Closing after a successful copy also ends in reject, so the dialog's result code does not
    // tell whether a copy was made.
    QDialog::reject();
}
