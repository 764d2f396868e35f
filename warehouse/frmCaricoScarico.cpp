#include "frmCaricoScarico.h"

#include "DataSourceModel.h"
#include "DialogFrame.h"
#include "FieldValue.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "ManualPosting.h"
#include "Numbers.h"
#include "PageFocus.h"
#include "Platform.h"
#include "PromptService.h"
#include "RecordFinder.h"
#include "RowDialogHost.h"
#include "RowPricing.h"
#include "Session.h"
#include "SqlLike.h"
#include "WindowManager.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kArticles = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");
const QString kBarCode = QStringLiteral("sBarCode");
const QString kHelp = QStringLiteral("carico_scarico.html");

// The fields the searches may name; nothing else reaches the statements' text.
bool searchable(const QString& field)
{
    return field == kKey || field == QLatin1String("sCodInterno") || field == QLatin1String("sDescrizione") ||
           field == kBarCode;
}

QString number(Decimal d)
{
    return d.toShortString();
}

Decimal quantityOf(const QVariant& stored)
{
    return Decimal::fromDouble(fieldFromStorage(FieldType::Integer, stored).toDouble());
}

Decimal moneyOf(const QVariant& stored)
{
    return stored.isNull() ? Decimal() : Decimal::fromRaw(stored.toLongLong());
}

QLineEdit* box(QWidget* parent, const char* name, int maxLength, const QString& tag,
               Qt::Alignment align = Qt::AlignLeft)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    if (maxLength > 0) b->setMaxLength(maxLength);
    if (!tag.isEmpty()) b->setProperty("Tag", tag);
    b->setAlignment(align | Qt::AlignVCenter);
    return b;
}

QLineEdit* lockedBox(QWidget* parent, const char* name, int maxLength, const QString& tag,
                     Qt::Alignment align = Qt::AlignRight)
{
    QLineEdit* b = box(parent, name, maxLength, tag, align);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QToolButton* lookupButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

void selectValue(QComboBox* cmb, qint64 value)
{
    cmb->setCurrentIndex(fnFindItemIndex(cmb, value));
}

void selectText(QComboBox* cmb, int value)
{
    cmb->setCurrentIndex(cmb->findText(QString::number(value)));
}

} // namespace

frmCaricoScarico::frmCaricoScarico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCaricoScarico"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_dcMain.setTable(kArticles, kKey);
    buildLayout();
    m_blink = new QTimer(this);
    m_blink->setInterval(250);
    connect(m_blink, &QTimer::timeout, this, [this] {
        lblUpdated->setVisible(!lblUpdated->isVisible());
        if (++m_blinks >= 10) {
            m_blink->stop();
            lblUpdated->hide();
            QApplication::restoreOverrideCursor();
        }
    });
}

frmCaricoScarico::~frmCaricoScarico()
{
    if (m_blink->isActive()) QApplication::restoreOverrideCursor();
}

void frmCaricoScarico::buildLayout()
{
    DialogFrame frame(this);
    QVBoxLayout* top = frame.body;
    imgIcona = frame.imgIcona;
    lblFrmTitle = frame.lblFrmTitle;
    lblUpdated = new QLabel(this);
    lblUpdated->setObjectName(QStringLiteral("lblUpdated"));
    lblUpdated->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblUpdated->hide();
    frame.band->addWidget(lblUpdated);

    // The article: key, internal code, bar code and description, each with its look-up.
    auto* head = new QGridLayout;
    txtCodice = box(this, "txtCodice", 10, QString(), Qt::AlignHCenter);
    imgEXECodice = lookupButton(this, "imgEXECodice");
    txtCodInterno = box(this, "txtCodInterno", 10, QStringLiteral("Serial"), Qt::AlignHCenter);
    imgEXECodInterno = lookupButton(this, "imgEXECodInterno");
    txtBarCode = box(this, "txtBarCode", 13, QStringLiteral("Integer"), Qt::AlignHCenter);
    imgEXEBarCode = lookupButton(this, "imgEXEBarCode");
    txtDescrizione = box(this, "txtDescrizione", 80, QStringLiteral("Standard"));
    QFont bold = txtDescrizione->font();
    bold.setBold(true);
    txtDescrizione->setFont(bold);
    imgEXEDescrizione = lookupButton(this, "imgEXEDescrizione");
    cmbScheda = combo(this, "cmbScheda");
    const std::array<std::pair<QLineEdit*, QToolButton*>, 3> codes{
        {{txtCodice, imgEXECodice}, {txtCodInterno, imgEXECodInterno}, {txtBarCode, imgEXEBarCode}}};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl") + codes[i].first->objectName().mid(3));
        head->addWidget(label, 0, i * 2, 1, 2);
        head->addWidget(codes[i].first, 1, i * 2);
        head->addWidget(codes[i].second, 1, i * 2 + 1);
    }
    head->addWidget(cmbScheda, 1, 6);
    auto* lblDescrizione = new QLabel(this);
    lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    head->addWidget(lblDescrizione, 2, 0, 1, 6);
    head->addWidget(txtDescrizione, 3, 0, 1, 5);
    head->addWidget(imgEXEDescrizione, 3, 5);
    top->addLayout(head);

    // The two pages: the fields and the article list. The fields are made, and so visited by Tab, in
    // the order of the page: the operation on top, which a document row cannot change, so that from the
    // quantity Tab goes to the unit and then to Esegui whether the dialog posts stock or writes a row.
    pages = new QStackedWidget(this);
    picCampi = new QWidget(pages);
    picCampi->setObjectName(QStringLiteral("picCampi"));
    auto* grid = new QGridLayout(picCampi);
    cmbOperazione = combo(picCampi, "cmbOperazione");
    chkAggPrezzi = new QCheckBox(picCampi);
    chkAggPrezzi->setObjectName(QStringLiteral("chkAggPrezzi"));
    cmbMagazzino = combo(picCampi, "cmbMagazzino");
    txtQtaDisp = lockedBox(picCampi, "txtQtaDisp", 0, QStringLiteral("Integer"));
    txtQtaImp = lockedBox(picCampi, "txtQtaImp", 0, QStringLiteral("Integer"));
    txtQtaOrd = lockedBox(picCampi, "txtQtaOrd", 0, QStringLiteral("Integer"));
    txtSitMag = lockedBox(picCampi, "txtSitMag", 0, QStringLiteral("Standard"), Qt::AlignHCenter);
    cmbListino = combo(picCampi, "cmbListino");
    txtPrzIVAEsclusaE = box(picCampi, "txtPrzIVAEsclusaE", 9, QStringLiteral("Currency"), Qt::AlignRight);
    cmbSconto = combo(picCampi, "cmbSconto");
    txtPrzUnitarioE = lockedBox(picCampi, "txtPrzUnitarioE", 10, QStringLiteral("Currency"));
    cmbAliquotaIVA = combo(picCampi, "cmbAliquotaIVA");
    txtPrzIVAInclusaE = lockedBox(picCampi, "txtPrzIVAInclusaE", 10, QStringLiteral("Currency"));
    txtQta = box(picCampi, "txtQta", 6, QStringLiteral("Currency"), Qt::AlignHCenter);
    cmbUnitaDiMisura = combo(picCampi, "cmbUnitaDiMisura");
    txtTotEuro = lockedBox(picCampi, "txtTotEuro", 13, QStringLiteral("Currency"));
    txtTotEuro->setFont(bold);
    auto* lblOperazione = new QLabel(picCampi);
    lblOperazione->setObjectName(QStringLiteral("lblOperazione"));
    grid->addWidget(lblOperazione, 0, 0);
    grid->addWidget(cmbOperazione, 1, 0);
    grid->addWidget(chkAggPrezzi, 1, 1, 1, 4);
    const QList<QWidget*> fields{cmbMagazzino,     txtQtaDisp,     txtQtaImp,         txtQtaOrd,
                                 txtSitMag,        cmbListino,     txtPrzIVAEsclusaE, cmbSconto,
                                 txtPrzUnitarioE,  cmbAliquotaIVA, txtPrzIVAInclusaE, txtQta,
                                 cmbUnitaDiMisura, txtTotEuro};
    for (int i = 0; i < fields.size(); ++i) {
        auto* label = new QLabel(picCampi);
        label->setObjectName(QStringLiteral("lbl") + fields[i]->objectName().mid(3));
        const int row = 2 + (i / 5) * 2, col = i % 5;
        grid->addWidget(label, row, col);
        grid->addWidget(fields[i], row + 1, col);
    }
    pages->addWidget(picCampi);
    grdMain = new QTableView(pages);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMain->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new DataSourceModel(&m_dcMain,
                                  {{kKey, QStringLiteral("Codice"), 70, Qt::AlignCenter},
                                   {QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 380},
                                   {QStringLiteral("sCodInterno"), QStringLiteral("Cod. Interno"), 100}},
                                  this);
    m_model->attach(grdMain);
    pages->addWidget(grdMain);
    top->addWidget(pages);

    pbrSave = new QProgressBar(this);
    pbrSave->setObjectName(QStringLiteral("pbrSave"));
    pbrSave->setRange(0, 100);
    pbrSave->hide();
    frame.buttons->addWidget(pbrSave, 1);
    frame.buttons->addStretch(1);
    cmdEsegui = frame.addButton("cmdEsegui", QString());
    cmdChiudi = frame.addButton("cmdChiudi", QString());
    cmdAiuto = frame.addButton("cmdAiuto", QStringLiteral("?"));
    // Tab ends on Esegui: Chiudi, which drops the row being entered, is Esc's (and the mouse's).
    cmdChiudi->setFocusPolicy(Qt::ClickFocus);
    cmdAiuto->setFocusPolicy(Qt::ClickFocus);

    connect(cmdEsegui, &QPushButton::clicked, this, &frmCaricoScarico::fnEsegui);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmCaricoScarico::fnCallUnload);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { fnShowHelp(this, kHelp); });
    connect(cmbScheda, &QComboBox::activated, this, [this](int i) {
        pages->setCurrentIndex(i);
        fnFocusPage(pages->currentWidget());
    });
    connect(grdMain, &QAbstractItemView::activated, this, [this] { pickRow(); });
    connect(cmbMagazzino, &QComboBox::activated, this, [this] { showWarehouse(); });
    connect(cmbOperazione, &QComboBox::activated, this, [this] { showOperation(); });
    connect(cmbListino, &QComboBox::activated, this, [this] { showOperation(); });
    connect(cmbSconto, &QComboBox::activated, this, [this] { computePrice(); });
    connect(cmbAliquotaIVA, &QComboBox::activated, this, [this] { computePrice(true); });
    // Typing, not a value set by the dialog, reprices the row.
    connect(txtPrzIVAEsclusaE, &QLineEdit::textEdited, this, [this] { computePrice(); });
    // A quantity being typed is not rewritten: "0,5" begins with "0".
    connect(txtQta, &QLineEdit::textEdited, this, [this] { computePrice(false, false); });
    for (QLineEdit* b : {txtCodice, txtCodInterno, txtBarCode, txtDescrizione})
        b->installEventFilter(this);
    const std::array<std::pair<QToolButton*, QLineEdit*>, 4> lookups{{{imgEXECodice, txtCodice},
                                                                      {imgEXECodInterno, txtCodInterno},
                                                                      {imgEXEBarCode, txtBarCode},
                                                                      {imgEXEDescrizione, txtDescrizione}}};
    for (const auto& [button, target] : lookups) {
        QAction* act = fnPictureButton(button, IconRole::Lookup, QString());
        QLineEdit* t = target;
        connect(act, &QAction::triggered, this, [this, t] { runLookup(t); });
    }
}

void frmCaricoScarico::applyLanguage()
{
    using namespace Lng::CaricoScarico;
    const QString title = lng(Titolo);
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    const std::array<std::pair<const char*, LngKey>, 19> captions{{
        {"lblCodice", Codice},
        {"lblCodInterno", CodiceInterno},
        {"lblBarCode", BarCode},
        {"lblDescrizione", Descrizione},
        {"lblMagazzino", Magazzino},
        {"lblQtaDisp", QtaDisponibile},
        {"lblQtaImp", QtaImpegnata},
        {"lblQtaOrd", QtaOrdinata},
        {"lblSitMag", Situazione},
        {"lblListino", Listino},
        {"lblPrzIVAEsclusaE", PrzIVAEsclusa},
        {"lblSconto", Sconto},
        {"lblPrzUnitarioE", PrzUnitario},
        {"lblAliquotaIVA", AliquotaIVA},
        {"lblPrzIVAInclusaE", PrzIVAInclusa},
        {"lblQta", Quantita},
        {"lblUnitaDiMisura", Lng::Articoli::UnitaDiMisura},
        {"lblOperazione", Operazione},
        {"lblTotEuro", Totale},
    }};
    for (const auto& [name, key] : captions)
        if (auto* l = findChild<QLabel*>(QLatin1String(name))) l->setText(lng(key));
    findChild<QLabel*>(QStringLiteral("lblTotEuro"))
        ->setText(lng(Totale) + QLatin1Char(' ') + lng(Euro).toUpper());
    chkAggPrezzi->setText(lng(AggiornaPrezzi));
    cmdEsegui->setText(lng(Lng::Pulsanti::Esegui));
    cmdChiudi->setText(lng(Lng::Pulsanti::Chiudi));
    const std::array<std::pair<QToolButton*, QString>, 4> tips{{{imgEXECodice, lng(Codice)},
                                                                {imgEXECodInterno, lng(CodiceInterno)},
                                                                {imgEXEBarCode, lng(BarCode)},
                                                                {imgEXEDescrizione, lng(Descrizione)}}};
    for (const auto& [button, caption] : tips)
        button->defaultAction()->setToolTip(lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") + caption +
                                            QLatin1Char(']'));
}

void frmCaricoScarico::fillControls()
{
    for (QComboBox* c : {cmbMagazzino, cmbListino}) {
        c->clear();
        c->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        c->setCurrentIndex(0);
    }
    cmbOperazione->clear();
    cmbOperazione->addItem(lng(Lng::CaricoScarico::Carico), int(RowOperation::Carico));
    cmbOperazione->addItem(lng(Lng::CaricoScarico::Scarico), int(RowOperation::Scarico));
    cmbOperazione->setCurrentIndex(1);
    cmbScheda->clear();
    cmbScheda->addItems({lng(Lng::Combo::Anagrafica), lng(Lng::Articoli::TitLista)});
    cmbScheda->setCurrentIndex(0);
    pages->setCurrentIndex(0);
}

void frmCaricoScarico::fnInit()
{
    applyLanguage();
    fnFillLookup(cmbAliquotaIVA, QStringLiteral("tblAliquoteIVA"), QStringLiteral("IDAliquota"),
                 QStringLiteral("dAliquota"));
    fnFillLookup(cmbSconto, QStringLiteral("tblSconti"), QStringLiteral("IDSconto"),
                 QStringLiteral("dSconto"));
    fnFillLookup(cmbUnitaDiMisura, QStringLiteral("tblUnitaDiMisura"), QStringLiteral("IDUnitaDiMisura"),
                 QStringLiteral("sAbbreviazione"));
    fillControls();
    chkAggPrezzi->setChecked(false);
    setOperazione();
    fnSetFormIcons(this);
    m_keyFilter.install(this);
    showArticoli();
    clearArticle();
    setFixedSize(sizeHint());
}

void frmCaricoScarico::setOperazione()
{
    const bool alone = m_tipoDocumento == 0;
    cmbOperazione->setCurrentIndex(cmbOperazione->findData(int(docType(m_tipoDocumento).rowOperation)));
    // A document row follows its type: a supplier order is bought, every other type sold.
    cmbOperazione->setEnabled(alone);
    chkAggPrezzi->setEnabled(alone);
    if (!alone) chkAggPrezzi->setChecked(false);
}

RowOperation frmCaricoScarico::operation() const
{
    return RowOperation(cmbOperazione->currentData().toInt());
}

int frmCaricoScarico::warehouse() const
{
    return qBound(1, cmbMagazzino->currentText().toInt(), 3);
}

int frmCaricoScarico::priceList() const
{
    return qBound(1, cmbListino->currentText().toInt(), 3);
}

void frmCaricoScarico::showArticoli(const QString& condition, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT * FROM ") + kArticles;
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
    fnSetRecordSource(m_dcMain, sql, QStringLiteral("sCodInterno"), values);
}

void frmCaricoScarico::fnCallFindRecord(const QString& sField, const QVariant& vVal, bool bLong)
{
    const QString text = vVal.toString().trimmed();
    if (!searchable(sField) || text.isEmpty()) {
        showArticoli();
        return;
    }
    if (bLong) {
        showArticoli(sField + QStringLiteral(" = ?"), {vVal});
    } else if (sField != kBarCode) {
        showArticoli(sqlLikeCondition(sField), {sqlLikePrefix(text)});
    } else {
        // The whole code first: a short code must not post to an article whose code merely begins with it.
        const QSqlDatabase db = Archive::archive();
        QVariant article =
            sqlScalar(db,
                      QStringLiteral("SELECT IDArticolo FROM tblMagazzino WHERE ") + sqlTextEquals(kBarCode) +
                          QStringLiteral(" ORDER BY IDMagArticolo LIMIT 1"),
                      {text});
        if (article.isNull())
            article = sqlScalar(db,
                                QStringLiteral("SELECT IDArticolo FROM tblMagazzino WHERE ") +
                                    sqlLikeCondition(kBarCode) +
                                    QStringLiteral(" ORDER BY sBarCode, IDMagArticolo LIMIT 1"),
                                {sqlLikePrefix(text)});
        if (article.isNull())
            showArticoli(QStringLiteral("1 = 0"));
        else
            showArticoli(kKey + QStringLiteral(" = ?"), {article});
    }
    if (m_dcMain.count() == 0) {
        clearArticle();
        showArticoli();
        return;
    }
    m_dcMain.moveFirst();
    showArticle();
}

void frmCaricoScarico::runLookup(QLineEdit* b)
{
    if (b == txtCodice) {
        const QString t = txtCodice->text().trimmed();
        fnCallFindRecord(kKey, fnIsNumeric(t) ? qint64(fnNumVal(t)) : 0, true);
    } else if (b == txtCodInterno) {
        fnCallFindRecord(QStringLiteral("sCodInterno"), txtCodInterno->text(), false);
    } else if (b == txtBarCode) {
        fnCallFindRecord(kBarCode, txtBarCode->text(), false);
    } else if (b == txtDescrizione) {
        fnCallFindRecord(QStringLiteral("sDescrizione"), txtDescrizione->text(), false);
    }
}

void frmCaricoScarico::pickRow()
{
    const QModelIndex i = grdMain->currentIndex();
    if (!i.isValid()) return;
    m_dcMain.moveTo(i.row());
    showArticle();
}

void frmCaricoScarico::clearArticle()
{
    txtCodice->setText(QStringLiteral("0"));
    txtCodInterno->clear();
    txtBarCode->clear();
    txtDescrizione->clear();
    m_figures = Figures();
    showWarehouse();
}

void frmCaricoScarico::showArticle()
{
    if (!m_dcMain.hasCurrent()) {
        clearArticle();
        return;
    }
    const qint64 key = m_dcMain.currentKey();
    txtCodice->setText(QString::number(key));
    txtCodInterno->setText(m_dcMain.value(QStringLiteral("sCodInterno")).toString());
    txtDescrizione->setText(m_dcMain.value(QStringLiteral("sDescrizione")).toString());
    m_figures = Figures();
    DbError err = DbError::None;
    QSqlQuery card = sqlExec(
        Archive::archive(),
        QStringLiteral("SELECT * FROM tblMagazzino WHERE IDArticolo = ? ORDER BY IDMagArticolo LIMIT 1"),
        {key}, &err);
    if (err != DbError::None) {
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("[ %1 ]").arg(int(err)),
                         card.lastError().text(), this);
        return;
    }
    // An article without a card (or one deleted meanwhile) shows zeros.
    if (card.next()) {
        m_figures.barCode = card.value(QStringLiteral("sBarCode")).toString();
        for (int n = 1; n <= 3; ++n) {
            const QString i = QString::number(n);
            m_figures.disp[n - 1] = quantityOf(card.value(QStringLiteral("iQtaDisp") + i));
            m_figures.imp[n - 1] = quantityOf(card.value(QStringLiteral("iQtaImp") + i));
            m_figures.ord[n - 1] = quantityOf(card.value(QStringLiteral("iQtaOrd") + i));
            m_figures.listPrice[n - 1] = moneyOf(card.value(QStringLiteral("curPrzIVAEsclusa%1E").arg(n)));
        }
        m_figures.purchasePrice = moneyOf(card.value(QStringLiteral("curPrzAcquistoE")));
    }
    txtBarCode->setText(m_figures.barCode);
    selectValue(cmbAliquotaIVA, m_dcMain.value(QStringLiteral("IDAliquota")).toLongLong());
    selectValue(cmbUnitaDiMisura, m_dcMain.value(QStringLiteral("IDUnitaDiMisura")).toLongLong());
    showWarehouse();
    showOperation();
    if (pages->currentIndex() != 0) {
        cmbScheda->setCurrentIndex(0);
        pages->setCurrentIndex(0);
    }
    txtQta->setFocus();
    txtQta->selectAll();
}

void frmCaricoScarico::showWarehouse()
{
    const int n = warehouse() - 1;
    txtQtaDisp->setText(number(m_figures.disp[n]));
    txtQtaImp->setText(number(m_figures.imp[n]));
    txtQtaOrd->setText(number(m_figures.ord[n]));
    const Decimal situation = m_figures.disp[n] - m_figures.imp[n] + m_figures.ord[n];
    txtSitMag->setText(number(situation));
    txtSitMag->setStyleSheet(situation < Decimal() ? QStringLiteral("color: red;")
                                                   : QStringLiteral("color: black;"));
}

void frmCaricoScarico::showOperation()
{
    const bool carico = operation() == RowOperation::Carico;
    imgIcona->setPixmap(t4Pixmap(carico ? IconRole::Carico : IconRole::Scarico, QSize(32, 32)));
    const Decimal price = carico ? m_figures.purchasePrice : m_figures.listPrice[priceList() - 1];
    txtPrzIVAEsclusaE->setText(number(price));
    lblUpdated->setStyleSheet(carico ? QStringLiteral("font-weight: bold; color: rgb(255, 192, 128);")
                                     : QStringLiteral("font-weight: bold; color: rgb(192, 255, 192);"));
    lblUpdated->setText(QStringLiteral("[ ") + cmbOperazione->currentText().toUpper() + QStringLiteral(" ]"));
    computePrice();
}

void frmCaricoScarico::computePrice(bool fromVat, bool fillQuantity)
{
    if (!fromVat) {
        const Decimal unit =
            RowPricing::unitPrice(fnNumDec(txtPrzIVAEsclusaE->text()), fnNumDec(cmbSconto->currentText()));
        txtPrzUnitarioE->setText(number(unit));
    }
    const Decimal q = fnNumDec(txtQta->text());
    if (q.isZero() && fillQuantity) txtQta->setText(number(RowPricing::quantityOrOne(q)));
    const Decimal withVat =
        RowPricing::priceWithVat(fnNumDec(txtPrzUnitarioE->text()), fnNumDec(cmbAliquotaIVA->currentText()));
    txtPrzIVAInclusaE->setText(number(withVat));
    txtTotEuro->setText(number(RowPricing::total(withVat, fnNumDec(txtQta->text()))));
}

void frmCaricoScarico::fnShowRiga()
{
    const DocRow row = m_riga;
    fnCallFindRecord(kKey, row.IDArticolo, true);
    // The row's own values over the article's: a deleted article still shows what the row holds.
    txtCodice->setText(QString::number(row.IDArticolo));
    txtCodInterno->setText(row.sCodInterno);
    txtBarCode->setText(row.sBarCode);
    txtDescrizione->setText(row.sDescrizione);
    selectText(cmbMagazzino, row.iMagazzino);
    selectText(cmbListino, row.iListino);
    showWarehouse();
    txtPrzIVAEsclusaE->setText(number(row.curPrzIVAEsclusaE));
    selectValue(cmbAliquotaIVA, row.IDAliquota);
    selectValue(cmbSconto, row.IDSconto);
    selectValue(cmbUnitaDiMisura, row.IDUnitaDiMisura);
    txtQta->setText(number(row.iQuantita));
    computePrice();
}

void frmCaricoScarico::buildRiga()
{
    m_riga.IDArticolo = fnIsNumeric(txtCodice->text()) ? qint64(fnNumVal(txtCodice->text())) : 0;
    m_riga.sCodInterno = txtCodInterno->text();
    m_riga.sBarCode = txtBarCode->text();
    m_riga.sDescrizione = txtDescrizione->text();
    m_riga.iMagazzino = warehouse();
    m_riga.iListino = priceList();
    m_riga.curPrzIVAEsclusaE = fnNumDec(txtPrzIVAEsclusaE->text());
    m_riga.IDAliquota = fnGetComboID(cmbAliquotaIVA);
    m_riga.curPrzIVAInclusaE = fnNumDec(txtPrzIVAInclusaE->text());
    m_riga.IDSconto = fnGetComboID(cmbSconto);
    m_riga.curPrzUnitarioE = fnNumDec(txtPrzUnitarioE->text());
    m_riga.iQuantita = fnNumDec(txtQta->text());
    m_riga.curTotaleE = fnNumDec(txtTotEuro->text());
    m_riga.IDUnitaDiMisura = fnGetComboID(cmbUnitaDiMisura);
}

bool frmCaricoScarico::checkData()
{
    for (QLineEdit* b : findChildren<QLineEdit*>())
        b->setText(b->text().trimmed());
    const QString key = txtCodice->text();
    if (key.isEmpty() || key == QLatin1String("0")) {
        fnShowOwnError(errCampoOmesso, lng(Lng::CaricoScarico::Codice));
        return false;
    }
    txtQta->setText(number(fnNumDec(txtQta->text())));
    if (txtQta->text() == QLatin1String("0")) {
        fnShowOwnError(errCampoOmesso, lng(Lng::CaricoScarico::Quantita));
        return false;
    }
    return true;
}

void frmCaricoScarico::fnEsegui()
{
    if (!checkData()) return;
    pbrSave->setValue(0);
    pbrSave->show();
    if (m_tipoDocumento != 0) {
        buildRiga();
        if (m_operation == 2) {
            pbrSave->hide();
            if (m_sourceForm) m_sourceForm->fnEditRiga(m_riga);
            fnCallUnload();
            return;
        }
        if (m_sourceForm) m_sourceForm->fnAddRiga(m_riga);
    } else {
        if (!session().bScrittura) {
            pbrSave->hide();
            fnShowOwnError(errUsrNonAbilitato);
            return;
        }
        if (!postStock()) {
            pbrSave->hide();
            return;
        }
        refreshWindows();
    }
    pbrSave->setValue(100);
    pbrSave->setValue(0);
    pbrSave->hide();
    lblUpdated->setStyleSheet(QStringLiteral("font-weight: bold; color: white;"));
    lblUpdated->setText(QStringLiteral("[ ") + lng(Lng::CaricoScarico::Eseguito).toUpper() +
                        QStringLiteral(" ]"));
    startBlink();
    txtBarCode->setFocus();
    clearArticle();
}

bool frmCaricoScarico::postStock()
{
    ManualPostingRequest r;
    r.IDArticolo = qint64(fnNumVal(txtCodice->text()));
    r.iMagazzino = warehouse();
    r.iListino = priceList();
    r.operation = operation();
    r.quantity = fnNumDec(txtQta->text());
    r.updatePrices = chkAggPrezzi->isChecked();
    r.priceExcl = fnNumDec(txtPrzIVAEsclusaE->text());
    r.unitPrice = fnNumDec(txtPrzUnitarioE->text());
    r.priceWithVat = fnNumDec(txtPrzIVAInclusaE->text());
    pbrSave->setValue(50);
    clearEngineErrorText();
    DbError err = DbError::None;
    const ManualPosting::Outcome outcome = ManualPosting::post(r, &err);
    if (outcome == ManualPosting::Done) return true;
    fnShowMessageDetail(Msg::NonRiuscita, windowTitle(),
                        outcome == ManualPosting::Failed ? engineErrorText() : QString());
    return false;
}

void frmCaricoScarico::refreshWindows()
{
    // The windows that show stock read it again.
    for (const QString& name : {QStringLiteral("frmArticoli"), QStringLiteral("frmOperazioniMagazzino")})
        if (auto* finder = dynamic_cast<RecordFinder*>(fnFindForm(name))) finder->fnCallFindRecord(0);
}

void frmCaricoScarico::startBlink()
{
    if (!m_blink->isActive()) QApplication::setOverrideCursor(Qt::WaitCursor);
    m_blinks = 0;
    lblUpdated->hide();
    m_blink->start();
}

bool frmCaricoScarico::blinking() const
{
    return m_blink->isActive();
}

void frmCaricoScarico::fnCallUnload()
{
    m_operation = 0;
    m_tipoDocumento = 0;
    clearArticle();
    if (m_blink->isActive()) {
        m_blink->stop();
        lblUpdated->hide();
        QApplication::restoreOverrideCursor();
    }
    QDialog::reject();
}

void frmCaricoScarico::reject()
{
    fnCallUnload();
}

void frmCaricoScarico::closeEvent(QCloseEvent* event)
{
    fnCallUnload();
    event->accept();
}

bool frmCaricoScarico::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // The bar-code box searches on a plain Enter, for code, Enter, quantity, Esegui at the counter.
        if (enter && (shift || watched == txtBarCode)) {
            runLookup(static_cast<QLineEdit*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
