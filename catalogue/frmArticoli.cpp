/*
 * Edits articles together with their stock cards and keeps the navigation pane's article tree in
 * step with what is stored. The backend supplies the article list for the grid, the card for the
 * Listini and Magazzino pages, and the log of movements. A save or a delete comes back through the
 * saved and deleted callbacks, which move or remove the tree's node. ArticleTreePager remembers
 * which stretch of each group the pane holds, so pane and pager must change together. The card and
 * the labels both print through fillPrintRow.
 */
#include "frmArticoli.h"

#include "ArticleBackend.h"
#include "ArticleTreePager.h"
#include "CodeTableKeys.h"
#include "DataSourceModel.h"
#include "Icons.h"
#include "ItemKeys.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "PrintButton.h"
#include "PromptService.h"
#include "RecordFinder.h"
#include "ReportPrintJob.h"
#include "SqlLike.h"
#include "StockCardPages.h"
#include "WindowManager.h"
#include "frmCerca.h"
#include "frmTView.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");
// Kind and level are part of the key of an article's node. Nodes are added, inserted and removed
// with the same two values; if one place differed, fnRemoveNode would look for a key that no node
// has.
const QString kKind = QStringLiteral("ART");
const QString kArticleLevel = QStringLiteral("01");
// The most labels one print takes, as many copies as a layout may ask for: a mistyped count would
// otherwise fill the print table for minutes.
constexpr int kMaxLabels = 999;

// The articles a group of the tree reads at a time.
constexpr int kTreePage = 100;
constexpr int kTreeKeep = 5 * kTreePage;

// The key of an article's node: both ids the article's key, the first counter.
QString articleNode(qint64 key)
{
    return fnBuildItemKey(kKind, kArticleLevel, key, key, 1);
}

PrintReportRequest articleReport(const QString& project, bool labels)
{
    PrintReportRequest request;
    request.sReport = project;
    request.sTable = kTable;
    request.sPrefix = QStringLiteral("ART");
    request.bAsVariables = !labels; // the card shows one article; the labels are one each
    request.bLabels = labels;
    return request;
}

} // namespace

frmArticoli::frmArticoli(QWidget* parent)
    : frmArticoli(TypedBackend(std::make_unique<ArticleBackend>()), parent)
{
}

// Moving backend.owned into the base class leaves backend.typed as it was, so m_data can still be
// set from it afterwards. m_data does not own the backend.
frmArticoli::frmArticoli(TypedBackend<ArticleBackend> backend, QWidget* parent)
    : frmCardListForm(std::move(backend.owned),
                      {Lng::Articoli::Section.toString(), kTable, kKey, QStringLiteral("articoli.html")},
                      QStringLiteral("sDescrizione"),
                      {{Lng::Articoli::Codice, QStringLiteral("IDArticolo")},
                       {Lng::Articoli::CodiceInterno, QStringLiteral("sCodInterno")},
                       {Lng::Articoli::Descrizione, QStringLiteral("sDescrizione")}},
                      parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmArticoli"));
    // The warehouse windows call with 0 to have the article shown, its stock included, read again.
    controller().setRefreshVariant(true);

    // Anagrafica.
    txtCodInterno = addLineField(QStringLiteral("txtCodInterno"), QStringLiteral("Codice Interno"),
                                 QStringLiteral("sCodInterno"), QStringLiteral("Serial"));
    txtCodInterno->setAlignment(Qt::AlignCenter);
    txtCodInterno->setMaximumWidth(160);
    imgEXECodInterno = new QToolButton(this);
    imgEXECodInterno->setObjectName(QStringLiteral("imgEXECodInterno"));
    m_findCodInterno = fnPictureButton(imgEXECodInterno, IconRole::Lookup, QString());
    connect(m_findCodInterno, &QAction::triggered, this,
            [this] { openLookup(QStringLiteral("sCodInterno"), kTable, vtString); });
    besideBox(txtCodInterno, imgEXECodInterno);
    txtDescrizione = addLineField(QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione"),
                                  QStringLiteral("sDescrizione"), QStringLiteral("Standard"));
    QFont bold = txtDescrizione->font();
    bold.setBold(true);
    txtDescrizione->setFont(bold);
    setDescriptionBox(txtDescrizione);
    cmbClasse =
        addChoiceField(QStringLiteral("cmbClasse"), QStringLiteral("Classe"), QStringLiteral("IDClasse"));
    cmbGruppo =
        addChoiceField(QStringLiteral("cmbGruppo"), QStringLiteral("Gruppo"), QStringLiteral("IDGruppo"));
    cmbUnitaDIMisura = addChoiceField(QStringLiteral("cmbUnitaDIMisura"), QStringLiteral("Unita di Misura"),
                                      QStringLiteral("IDUnitaDiMisura"));
    cmbAliquotaIVA = addChoiceField(QStringLiteral("cmbAliquotaIVA"), QStringLiteral("Aliquota IVA"),
                                    QStringLiteral("IDAliquota"));
    cmbPromozione = addChoiceField(QStringLiteral("cmbPromozione"), QStringLiteral("Promozione"),
                                   QStringLiteral("IDPromozione"));
    for (QComboBox* cmb : {cmbClasse, cmbGruppo, cmbUnitaDIMisura, cmbAliquotaIVA, cmbPromozione})
        cmb->setMaximumWidth(cmb == cmbUnitaDIMisura || cmb == cmbAliquotaIVA ? 110 : 320);
    txtNote =
        addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());

    // Lista.
    setListCaption(Lng::Articoli::TitLista);
    m_model = new DataSourceModel(&m_data->source(),
                                  {{kKey, QStringLiteral("Codice"), 80, Qt::AlignCenter},
                                   {QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 420},
                                   {QStringLiteral("sCodInterno"), QStringLiteral("Cod. Interno")}},
                                  this);
    setGridModel(m_model);
    m_model->attach(grdMainTable);
    // The list of a large catalogue is counted when its page shows, not when the window opens.
    m_model->setCountWhenShown(true);

    // Listini and Magazzino: the stock card. The rate of the cascade is the VAT list's text.
    stock = new StockCardPages(
        this, [this] { return cmbAliquotaIVA->currentText(); },
        [this] { return Operation() == opNew || Operation() == opEdit; });
    addPage(Lng::Articoli::TitListini, stock->listini);
    addPage(Lng::Articoli::TitMagazzino, stock->magazzino);
    m_findBarCode = stock->findBarCode;
    connect(m_findBarCode, &QAction::triggered, this,
            [this] { openLookup(QStringLiteral("sBarCode"), QStringLiteral("tblMagazzino"), vtString); });
    m_labelAction = fnPictureButton(stock->imgEXEStampaEtichette, IconRole::LabelPrint, QString());
    connect(m_labelAction, &QAction::triggered, this, &frmArticoli::printLabels);

    // Movimenti di Magazzino.
    auto* movimenti = new QWidget(this);
    movimenti->setObjectName(QStringLiteral("picMovimenti"));
    grdMovimenti = new QTableView(movimenti);
    grdMovimenti->setObjectName(QStringLiteral("grdMovimenti"));
    grdMovimenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMovimenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_logModel = new DataSourceModel(
        &m_data->log(),
        {{QStringLiteral("dtData"), QStringLiteral("Data"), 130},
         {QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 320},
         {QStringLiteral("iQtaIn"), QStringLiteral("Q.tà IN"), 90, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("iQtaOut"), QStringLiteral("Q.tà OUT"), 90, Qt::AlignRight | Qt::AlignVCenter}},
        this);
    m_logModel->attach(grdMovimenti);
    auto* movimentiLayout = new QVBoxLayout(movimenti);
    movimentiLayout->setContentsMargins(0, 0, 0, 0);
    movimentiLayout->addWidget(grdMovimenti);
    addPage(Lng::Articoli::TitMovimenti, movimenti);
    // Called after the last addPage, when all five pages exist.
    usePageShortcuts();

    // The tree follows the key and description the backend reports, not the boxes. wasNew tells
    // refileNode whether an old node has to go first.
    m_data->saved = [this](qint64 key, const QString& description, bool wasNew) {
        refileNode(key, description, wasNew);
        // The bulk operations' window shows stock: it reads it again.
        if (auto* operations =
                dynamic_cast<RecordFinder*>(fnFindForm(QStringLiteral("frmOperazioniMagazzino"))))
            operations->fnCallFindRecord(0);
    };
    m_data->deleted = [this](qint64 key) { removeNode(key); };

    m_printCard =
        std::make_unique<ReportPrintJob>(articleReport(QStringLiteral("articolie.lst"), false), this);
    m_printLabels =
        std::make_unique<ReportPrintJob>(articleReport(QStringLiteral("articolo.lbl"), true), this);
}

frmArticoli::~frmArticoli()
{
    // Also done in unload; repeated here so that a window destroyed without unload leaves no
    // articles in the pane. m_pane is a QPointer, so a pane that is already gone is skipped.
    emptyTree();
}

// The tree is filled last. Until fnShowTreeView has run, m_pane is null and the methods that touch
// the tree leave it alone.
void frmArticoli::fnInit()
{
    const QString select = lng(Lng::Pulsanti::Seleziona);
    m_findCodInterno->setToolTip(select + QStringLiteral(" [") + labelText(QStringLiteral("Codice Interno")) +
                                 QLatin1Char(']'));
    m_labelAction->setToolTip(lng(Lng::Pulsanti::Stampa) + QStringLiteral(" [") +
                              lng(Lng::Articoli::Etichette) + QLatin1Char(']'));
    stock->applyLanguage();
    frmCardListForm::fnInit();
    fnShowTreeView(true);
}

void frmArticoli::fnFillControls()
{
    // The lists are read when the window opens.
    fnFillLookup(cmbClasse, CodeTable::ClassiArticoli);
    fnFillLookup(cmbGruppo, CodeTable::GruppiArticoli);
    fnFillLookup(cmbUnitaDIMisura, CodeTable::UnitaDiMisura);
    fnFillLookup(cmbAliquotaIVA, CodeTable::AliquoteIVA);
    fnFillLookup(cmbPromozione, QStringLiteral("tblPromozioni"), QStringLiteral("IDPromozione"),
                 QStringLiteral("sDescrizione"));
    frmCardListForm::fnFillControls();
}

void frmArticoli::fnShowTreeView(bool bMagazzino)
{
    m_pane = qobject_cast<frmTView*>(fnFindForm(QString::fromLatin1(kNavigationPane)));
    if (!m_pane) return;
    // The callbacks go before the nodes do, so that clearing the pane cannot ask this window for
    // more articles. The pager is reset along with the nodes, as its positions describe what the
    // pane holds.
    m_pane->setFetchMore({});
    m_pane->setPaging({});
    m_pane->fnClear();
    m_tree.reset();
    const QString group = QStringLiteral("00");
    const QIcon groupIcon = t4Icon(IconRole::TreeGroup);
    m_pane->fnAddNode(kKind, group, ArticleTreePager::kOtherGroup, 0, QStringLiteral("[ ? ]"), groupIcon);
    // The letter's code is the node's id: 'A' gives 65, and char16_t(65) in the callbacks gives
    // 'A' again. With the group above this makes 27 groups.
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        m_pane->fnAddNode(kKind, group, letter, 0, QString(QChar(letter)), groupIcon);
    if (!bMagazzino) return;
    // Each group shows its first articles at once, by one look-up on the index of descriptions; the rest
    // come a page at a time as the user scrolls through the group.
    m_pane->setFetchMore([this](QTreeWidgetItem* node) { return fillGroup(node); });
    // A long group keeps the pages near what the pane shows: a page costs the same at its end as at its
    // start, and the pane does not grow with the group.
    frmTView::Paging paging;
    paging.keep = kTreeKeep;
    // The mirror of fillGroup for scrolling up. It reads the page before the first article the
    // pane holds, passes true to mark the rows as going in front, and returns whether still
    // earlier articles remain.
    paging.before = [this](QTreeWidgetItem* node) {
        const auto letter = char16_t(fnGetNodeID(node));
        QList<frmTView::NodeRow> rows;
        for (const ArticleTreePager::Row& r : m_tree.fetchBefore(letter, kTreePage))
            rows.append({r.key, r.key, r.description});
        m_pane->fnAddNodes(kKind, kArticleLevel, rows, t4Icon(IconRole::ListArticle), true);
        return m_tree.canFetchBefore(letter);
    };
    // Once the pane has dropped nodes at one end, the pager's position there is moved to the
    // outermost node left. If articles 1 to 100 go, the first child is number 101, and the next
    // fetchBefore brings 1 to 100 back. Description and key go together because descriptions can
    // repeat.
    paging.dropped = [this](QTreeWidgetItem* node, bool atStart) {
        const auto letter = char16_t(fnGetNodeID(node));
        const QTreeWidgetItem* edge = node->child(atStart ? 0 : node->childCount() - 1);
        if (!edge) return;
        if (atStart)
            m_tree.startAt(letter, edge->text(0), fnGetNodeID(edge));
        else
            m_tree.endAt(letter, edge->text(0), fnGetNodeID(edge));
    };
    paging.restart = [this](QTreeWidgetItem* node) {
        m_tree.reset(char16_t(fnGetNodeID(node)));
        return fillGroup(node);
    };
    m_pane->setPaging(paging);
    QTreeWidget* tree = m_pane->tvwMain();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        m_pane->setCanFetchMore(node, fillGroup(node));
    }
}

// Serves both the first fill and the later scrolling. The pager keeps the position in the group,
// so two calls add two successive pages and not the same one twice.
bool frmArticoli::fillGroup(QTreeWidgetItem* node)
{
    const auto letter = char16_t(fnGetNodeID(node));
    QList<frmTView::NodeRow> rows;
    for (const ArticleTreePager::Row& r : m_tree.fetch(letter, kTreePage))
        rows.append({r.key, r.key, r.description});
    m_pane->fnAddNodes(kKind, kArticleLevel, rows, t4Icon(IconRole::ListArticle));
    return m_tree.canFetchMore(letter);
}

// Removing and inserting also covers a changed description: an article renamed from "Vite" to
// "Bullone" leaves group V and is placed in group B. A new article has no node to remove.
void frmArticoli::refileNode(qint64 key, const QString& description, bool wasNew)
{
    if (!m_pane) return;
    if (!wasNew) m_pane->fnRemoveNode(articleNode(key));
    // An article beyond the pages its group has shown comes with a later page.
    const auto group = char16_t(fnNodeGroupID(description));
    // Inserting it anyway would leave a gap before it in the group, and show it twice once its
    // page is read.
    if (!m_tree.hasReached(group, description, key)) return;
    // The test is true for a node that belongs after the article: one with a greater description,
    // case ignored, or with an equal description and a greater key. Of two articles "Vite", key 12
    // goes before key 30.
    m_pane->fnInsertNode(kKind, kArticleLevel, key, key, description, t4Icon(IconRole::ListArticle),
                         [&](const QTreeWidgetItem* node) {
                             const int order = sqlCaseBlindCompare(description, node->text(0));
                             return order < 0 || (order == 0 && key < fnGetNodeID(node));
                         });
}

void frmArticoli::removeNode(qint64 key)
{
    if (m_pane) m_pane->fnRemoveNode(articleNode(key));
}

void frmArticoli::emptyTree()
{
    if (!m_pane) return;
    m_pane->fnClear();
    m_pane->tvwMain()->setEnabled(true); // a window closed by the shell while editing leaves it usable
}

void frmArticoli::unload()
{
    emptyTree();
    frmCardListForm::unload();
}

// Only the start of the answer counts: "12 copie" gives 12 and "-3" gives 0. No answer, or text
// without a leading number, also gives 0, which printLabels takes as nothing to print.
int frmArticoli::labelCount(const std::optional<QString>& answer)
{
    if (!answer) return 0;
    // Digits may be followed by a comma and decimals. A point ends the number, so "2.5" is read as
    // 2 while "2,5" is read whole.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+(?:,\\d+)?)"));
    const QRegularExpressionMatch m = leading.match(*answer);
    if (!m.hasMatch()) return 0;
    const std::optional<Decimal> n = Decimal::parse(m.captured(1));
    if (!n) return 0;
    // raw() counts in units of 1/kOne, so dividing after the rounding leaves the whole number:
    // "2,5" gives 2 and "3,5" gives 4.
    const qint64 whole = n->rounded(0).raw() / Decimal::kOne;
    // The bound comes before the cast to int, so a huge answer stays huge and printLabels refuses
    // it instead of receiving a wrapped number.
    return int(qBound(qint64(0), whole, qint64(std::numeric_limits<int>::max())));
}

bool frmArticoli::checkMember()
{
    if (txtDescrizione->text().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Descrizione"));
    return stock->check();
}

// The three extra actions follow the state of one button, so they cannot get out of step with the
// key's lookup. Null pointers are passed over, which allows a call before the actions are made.
void frmArticoli::showButtons(const ButtonStates& states)
{
    frmCardListForm::showButtons(states);
    // The other lookups and the labels go with the lookup on the key: browsing, an article shown.
    for (QAction* a : {m_findCodInterno, m_findBarCode, m_labelAction})
        if (a) a->setEnabled(states[RecordButton::EXECodice]);
}

void frmArticoli::lockControls(bool editing)
{
    frmCardListForm::lockControls(editing);
    stock->lock(editing);
    grdMovimenti->setEnabled(!editing);
    // The tree's double-click never meets an article being added or edited.
    if (m_pane) m_pane->tvwMain()->setEnabled(!editing);
}

// While adding or editing, the card is not bound again, as that would replace the one being filled
// in; it is only shown.
void frmArticoli::showFields()
{
    frmCardListForm::showFields();
    // Browsing, the card and the log follow the article shown, and are read again each time.
    if (Operation() == opBrowse) m_data->bindStock(m_data->shownKey());
    stock->show(m_data->card());
}

// A card in no edit mode has no pending row to take the values, so only the article's own fields
// are written.
void frmArticoli::writeFields()
{
    frmCardListForm::writeFields();
    if (m_data->card().editMode() != DataSource::EditMode::None) stock->write(m_data->card());
}

void frmArticoli::openLookup(const QString& searchField, const QString& searchTable, short valType)
{
    frmCerca dlg(this);
    dlg.setSourceForm(this);
    dlg.setMainField(kKey);
    dlg.setSearchField(searchField);
    dlg.setSearchTable(searchTable);
    dlg.setValType(valType);
    dlg.fnInit();
    prompt().execDialog(&dlg);
}

// Each label needs its own ID while Codice stays the same: for article 120, three copies get the
// IDs 120, 121 and 122, all with Codice 120.
void frmArticoli::fillPrintRow(PrintRow& row, int copy) const
{
    const qint64 key = txtCodice->text().toLongLong();
    row.set(QStringLiteral("ID"), key + copy)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("CodiceInterno"), txtCodInterno->text())
        .set(QStringLiteral("Descrizione"), txtDescrizione->text())
        .set(QStringLiteral("Classe"), cmbClasse->currentText())
        .set(QStringLiteral("Gruppo"), cmbGruppo->currentText())
        .set(QStringLiteral("UnitaDiMisura"), cmbUnitaDIMisura->currentText())
        .set(QStringLiteral("AliquotaIVA"), fnNumVal(cmbAliquotaIVA->currentText()))
        .set(QStringLiteral("Promozione"), cmbPromozione->currentText())
        .set(QStringLiteral("Note"), txtNote->toPlainText());
    stock->fillPrint(row);
}

void frmArticoli::printRow(const QSqlRecord& row, PrintRow& print)
{
    Q_UNUSED(row); // the card prints the article shown, from its boxes
    fillPrintRow(print, 0);
}

RecordPrintJob* frmArticoli::printJob()
{
    return m_printCard.get();
}

void frmArticoli::printLabels()
{
    // Read before the prompt opens. The cast is unchecked, so the button made by StockCardPages
    // has to be a PrintButton.
    const bool designer = static_cast<PrintButton*>(stock->imgEXEStampaEtichette)->designerClick();
    const int count = labelCount(
        prompt().text(this, caption(), QStringLiteral("Inserire il numero di etichette da stampare")));
    // An answer of 1000 is refused with a message rather than cut to 999; less than 1 ends
    // quietly.
    if (count > kMaxLabels) {
        fnShowOwnError(errFormatoDati, lng(Lng::Articoli::Etichette));
        return;
    }
    if (count < 1) return;
    RecordPrintJob& job = *m_printLabels;
    // Header first, then the rows, then the run, so that all copies are added before the report
    // starts. addRow gets true for the first copy only.
    job.setHeader();
    for (int copy = 0; copy < count; ++copy) {
        PrintRow row(job.printTable());
        fillPrintRow(row, copy);
        job.addRow(row, copy == 0);
    }
    job.run(designer);
}
