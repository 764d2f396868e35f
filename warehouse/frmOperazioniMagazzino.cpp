/*
 * Lists the articles that match a set of filters and applies one chosen operation to the whole
 * list, either a bulk change in the archive or a printed report. filter() gathers the boxes into
 * an ArticleFilter, the list backend builds its query from that at every load, and
 * listedArticles() reads the article keys back from the loaded rows. The value of cmbOperazione
 * steers the rest: operationChosen() shows the matching panel, fnEsegui() handles the three
 * changes and print(), reached through ReportJob, the three reports. Both take the keys from the
 * list as it stands, then reload it. The boxes have to be filled before the list is loaded, which
 * is why fnInit() does that first.
 */
#include "frmOperazioniMagazzino.h"

#include "ArticleBulkOperations.h"
#include "BoxOptions.h"
#include "CodeTableKeys.h"
#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"
#include "ListHelpers.h"
#include "ListLabelDriver.h"
#include "Numbers.h"
#include "PromptService.h"
#include "ReportEngine.h"
#include "Session.h"
#include "WarehouseReport.h"
#include "WindowManager.h"
#include "mdlDatabase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>

namespace {

const QString kTable = QStringLiteral("tblArticoli");
const QString kKey = QStringLiteral("IDArticolo");

// The list of the window: the articles of the filter, with the bar code of their card.
class ArticleListBackend : public DataSourceBackend
{
public:
    // The query is passed as a function and not as a finished text, so that one backend can serve
    // every later change of the filters.
    explicit ArticleListBackend(std::function<ArticleListQuery()> query)
        : DataSourceBackend(kTable, kKey, QString()), m_query(std::move(query))
    {
    }
    bool loadData() override
    {
        // Without a query function the load fails here, since calling an empty std::function would
        // throw.
        if (!m_query) return false;
        // The query is built once per load and kept in q, so the SQL, the order and the bound
        // values all come from the same state of the filters.
        const ArticleListQuery q = m_query();
        return fnSetRecordSource(source(), q.sql, q.orderBy, q.values);
    }

private:
    std::function<ArticleListQuery()> m_query;
};

// A list of the three warehouses or price lists, 1 to 3.
QComboBox* numbersCombo(QWidget* parent, const QString& name)
{
    auto* c = makeBox<QComboBox>(parent, {.name = name});
    // The number is both the label and the item's value, so currentData().toInt() gives 1 to 3
    // directly, with no shift from the zero-based index.
    for (int n = 1; n <= 3; ++n)
        c->addItem(QString::number(n), n);
    return c;
}

} // namespace

// The print button's job: the chosen warehouse report, written and run by the window.
class frmOperazioniMagazzino::ReportJob : public RecordPrintJob
{
public:
    explicit ReportJob(frmOperazioniMagazzino* window) : m_window(window) {}
    // Header and rows stay empty because run() leaves the whole print to the window: print() has
    // the rows written by fnWriteWarehouseReport and starts the report engine itself.
    void setHeader() override {}
    QString printTable() const override { return kTable; }
    void addRow(const PrintRow&, bool) override {}
    void run(bool designer) override { m_window->print(designer); }

private:
    // Not owned: the window owns this job through m_report, so the pointer stays good for as long
    // as the job exists.
    frmOperazioniMagazzino* m_window;
};

// The lambda captures the window before any of its boxes has been made. This works because
// filter() runs only when the list loads, so nothing may load the list until the constructor below
// has created the boxes.
frmOperazioniMagazzino::frmOperazioniMagazzino(QWidget* parent)
    // The list reads the articles of the filters as they stand when it loads.
    : frmOperazioniMagazzino(TypedBackend<DataSourceBackend>(std::make_unique<ArticleListBackend>(
                                 [this] { return fnArticleListQuery(filter()); })),
                             parent)
{
}

// Ownership of the backend moves into the base form, while m_data keeps a plain pointer for
// reaching the list. This class must therefore never delete m_data.
frmOperazioniMagazzino::frmOperazioniMagazzino(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(
          std::move(backend.owned),
          {Lng::OperazioniMagazzino::Section.toString(), kTable, kKey, QStringLiteral("op_magazzino.html")},
          parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmOperazioniMagazzino"));
    m_data->setWindow(this);
    hideKey();
    // The hidden key row takes its label from the articles' section: this section has no "Codice".
    setKeyLabel(Lng::Articoli::Codice);
    picAnagrafica->hide();
    // Only print, help and close: the window edits no record and moves through none.
    for (int i = 0; i < kToolButtonCount; ++i) {
        const auto b = RecordButton(i);
        if (b != RecordButton::Stampa && b != RecordButton::Aiuto && b != RecordButton::Chiudi)
            button(b)->hide();
    }

    namespace K = Lng::OperazioniMagazzino;
    namespace A = Lng::Articoli;
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("picFiltri"));
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(0, 0, 0, 0);
    // The boxes start as children of the window, and the layout they are added to moves them under
    // its own widget. A box added to a panel's layout is thus shown and hidden with that panel.
    const auto combo = [this](const QString& name) {
        return makeBox<QComboBox>(this, {.name = name, .minWidth = 140});
    };
    txtCodInterno = makeBox<QLineEdit>(head, {.name = QStringLiteral("txtCodInterno"),
                                              .tag = QStringLiteral("Serial"),
                                              .maxLength = 10,
                                              .maxWidth = 140,
                                              .align = Qt::AlignCenter});
    cmbAliquotaIVA = combo(QStringLiteral("cmbAliquotaIVA"));
    cmbPromozione = combo(QStringLiteral("cmbPromozione"));
    cmbClasse = combo(QStringLiteral("cmbClasse"));
    cmbGruppo = combo(QStringLiteral("cmbGruppo"));
    cmbOperazione = combo(QStringLiteral("cmbOperazione"));
    const auto label = [head](const LngKey& key) { return new QLabel(lng(key), head); };
    grid->addWidget(label(K::CodiceInterno), 0, 0);
    grid->addWidget(txtCodInterno, 0, 1);
    grid->addWidget(label(K::AliquotaIVA), 0, 2);
    grid->addWidget(cmbAliquotaIVA, 0, 3);
    grid->addWidget(label(K::Promozione), 1, 0);
    grid->addWidget(cmbPromozione, 1, 1);
    grid->addWidget(label(K::Classe), 1, 2);
    grid->addWidget(cmbClasse, 1, 3);
    grid->addWidget(label(K::Gruppo), 2, 0);
    grid->addWidget(cmbGruppo, 2, 1);
    grid->addWidget(label(K::Operazione), 2, 2);
    grid->addWidget(cmbOperazione, 2, 3);
    grid->setColumnStretch(4, 1);

    // The four panels of the operations, in one place; one shows at a time.
    auto* panels = new QHBoxLayout;
    picPromozione = new QWidget(head);
    picPromozione->setObjectName(QStringLiteral("picPromozione"));
    auto* l1 = new QHBoxLayout(picPromozione);
    l1->setContentsMargins(0, 0, 0, 0);
    cmbSubPromozione = combo(QStringLiteral("cmbSubPromozione"));
    l1->addWidget(new QLabel(lng(A::Promozione), picPromozione));
    l1->addWidget(cmbSubPromozione);

    picPosizione = new QWidget(head);
    picPosizione->setObjectName(QStringLiteral("picPosizione"));
    auto* l2 = new QHBoxLayout(picPosizione);
    l2->setContentsMargins(0, 0, 0, 0);
    cmbSubMagazzino = numbersCombo(picPosizione, QStringLiteral("cmbSubMagazzino"));
    txtSubPosizione = makeBox<QLineEdit>(
        picPosizione,
        {.name = QStringLiteral("txtSubPosizione"), .tag = QStringLiteral("Standard"), .maxLength = 30});
    l2->addWidget(new QLabel(lng(A::TitMagazzino), picPosizione));
    l2->addWidget(cmbSubMagazzino);
    l2->addWidget(new QLabel(lng(A::Posizione), picPosizione));
    l2->addWidget(txtSubPosizione);

    picListini = new QWidget(head);
    picListini->setObjectName(QStringLiteral("picListini"));
    auto* l3 = new QHBoxLayout(picListini);
    l3->setContentsMargins(0, 0, 0, 0);
    cmbSubListino = numbersCombo(picListini, QStringLiteral("cmbSubListino"));
    // Two characters keep the number at 99 or less; fnEsegui() reads it with fnNumVal and passes
    // it on with the price list chosen beside it.
    txtSubRicarico = makeBox<QLineEdit>(picListini, {.name = QStringLiteral("txtSubRicarico"),
                                                     .tag = QStringLiteral("Integer"),
                                                     .maxLength = 2,
                                                     .maxWidth = 50,
                                                     .align = Qt::AlignRight});
    l3->addWidget(new QLabel(lng(A::Listino), picListini));
    l3->addWidget(cmbSubListino);
    l3->addWidget(new QLabel(lng(A::TitRicarico), picListini));
    l3->addWidget(txtSubRicarico);

    picStampaListino = new QWidget(head);
    picStampaListino->setObjectName(QStringLiteral("picStampaListino"));
    auto* l4 = new QHBoxLayout(picStampaListino);
    l4->setContentsMargins(0, 0, 0, 0);
    cmbSubStampaListino = numbersCombo(picStampaListino, QStringLiteral("cmbSubStampaListino"));
    // Kept as a member because operationChosen() hides this label together with its combo, while
    // the order box in the same panel stays visible.
    m_lblSubStampaListino = new QLabel(lng(A::Listino), picStampaListino);
    cmbSubOrdinamento = combo(QStringLiteral("cmbSubOrdinamento"));
    // This box is neither a filter nor a choice for the user. It is filled like the other code
    // lists so that print() can turn an IDUnitaDiMisura into its text. It belongs to no layout, so
    // it has to be hidden or it would be drawn over the window's corner.
    cmbUnitaDIMisura = combo(QStringLiteral("cmbUnitaDIMisura"));
    cmbUnitaDIMisura->hide();
    l4->addWidget(m_lblSubStampaListino);
    l4->addWidget(cmbSubStampaListino);
    l4->addWidget(new QLabel(lng(A::Ordinamento), picStampaListino));
    l4->addWidget(cmbSubOrdinamento);

    // All four panels share one row and start hidden. operationChosen() then shows the one that is
    // needed, and the trailing stretch keeps it to the left with the button at the right edge.
    for (QWidget* p : {picPromozione, picPosizione, picListini, picStampaListino}) {
        panels->addWidget(p);
        p->hide();
    }
    panels->addStretch(1);
    cmdEsegui = new QPushButton(lng(Lng::Pulsanti::Esegui), head);
    cmdEsegui->setObjectName(QStringLiteral("cmdEsegui"));
    // Disabled until showButtons() finds both a listed article and an operation that changes data.
    cmdEsegui->setEnabled(false);
    panels->addWidget(cmdEsegui);
    grid->addLayout(panels, 3, 0, 1, 5);
    pbrSave = new QProgressBar(head);
    pbrSave->setObjectName(QStringLiteral("pbrSave"));
    pbrSave->hide();
    grid->addWidget(pbrSave, 4, 0, 1, 5);
    addAbovePages(head);

    setGridColumns(&m_data->source(), {{kKey, QStringLiteral("Codice"), 70, Qt::AlignCenter},
                                       {QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 300},
                                       {QStringLiteral("sCodInterno"), QStringLiteral("Cod. Interno"), 110},
                                       {QStringLiteral("sBarCode"), QStringLiteral("Codice a barre"), 130}});

    // Typing a prefix and choosing a filter or an order read the list again.
    connect(txtCodInterno, &QLineEdit::textEdited, this, [this] { fnLoadData(); });
    for (QComboBox* c : {cmbAliquotaIVA, cmbPromozione, cmbClasse, cmbGruppo, cmbSubOrdinamento})
        connect(c, &QComboBox::activated, this, [this] { fnLoadData(); });
    // Unlike activated, currentIndexChanged also fires when code changes the index, which is why
    // fnFillControls() blocks the signals of this box.
    connect(cmbOperazione, &QComboBox::currentIndexChanged, this, [this] { operationChosen(); });
    connect(cmdEsegui, &QPushButton::clicked, this, [this] { fnEsegui(); });

    m_report = std::make_unique<ReportJob>(this);
}

frmOperazioniMagazzino::~frmOperazioniMagazzino() = default;

// The boxes are filled before the base form starts, so that a load made from then on finds the
// default order already set. operationChosen() is called by hand at the end because the signal
// that would call it was blocked during the filling.
void frmOperazioniMagazzino::fnInit()
{
    setOperation(0);
    fnFillControls();
    frmRecordForm::fnInit();
    operationChosen();
}

void frmOperazioniMagazzino::fnFillControls()
{
    namespace K = Lng::OperazioniMagazzino;
    namespace A = Lng::Articoli;
    // Clearing and refilling would otherwise run operationChosen() on half-filled lists. The
    // blocker lasts until the end of the function and silences this box only.
    const QSignalBlocker block(cmbOperazione);
    cmbOperazione->clear();
    // The item's value is the enum number, which starts at 1. operation() can therefore return 0
    // for a box with no current item without mixing it up with a real operation.
    for (auto [key, op] :
         {std::pair{K::Inventario, opInventario}, std::pair{K::AssociaPromozione, opAssociaPromozione},
          std::pair{K::CambioPosizione, opCambiaPosizione}, std::pair{K::AggiornaListini, opAggiornaListino},
          std::pair{K::StampaListino, opStampaListino}, std::pair{K::Valorizzazione, opValorizzazione}})
        cmbOperazione->addItem(lng(key), int(op));
    cmbOperazione->setCurrentIndex(0);
    for (QComboBox* c : {cmbSubMagazzino, cmbSubListino, cmbSubStampaListino})
        c->setCurrentIndex(0);
    cmbSubOrdinamento->clear();
    using S = ArticleFilter::Sort;
    for (auto [key, sort] :
         {std::pair{A::Codice, S::Codice}, std::pair{A::Descrizione, S::Descrizione},
          std::pair{A::CodiceInterno, S::CodiceInterno}, std::pair{A::BarCode, S::BarCode}})
        cmbSubOrdinamento->addItem(lng(key), int(sort));
    fnSortItems(cmbSubOrdinamento);
    // Sorting has moved the items, so the default order is looked up by its value; a fixed index
    // could land on another order.
    cmbSubOrdinamento->setCurrentIndex(cmbSubOrdinamento->findData(int(S::Codice)));

    fnFillLookup(cmbAliquotaIVA, CodeTable::AliquoteIVA);
    fnFillLookup(cmbClasse, CodeTable::ClassiArticoli);
    fnFillLookup(cmbGruppo, CodeTable::GruppiArticoli);
    // The same promotions fill two boxes with different roles: cmbPromozione filters the list,
    // cmbSubPromozione holds the promotion to assign.
    for (QComboBox* c : {cmbPromozione, cmbSubPromozione})
        fnFillLookup(c, QStringLiteral("tblPromozioni"), QStringLiteral("IDPromozione"),
                     QStringLiteral("sDescrizione"));
    fnFillLookup(cmbUnitaDIMisura, CodeTable::UnitaDiMisura);
}

ArticleFilter frmOperazioniMagazzino::filter() const
{
    ArticleFilter f;
    f.codInterno = txtCodInterno->text();
    // A combo showing its empty item sets no condition.
    f.idAliquota = fnGetComboID(cmbAliquotaIVA);
    f.idPromozione = fnGetComboID(cmbPromozione);
    f.idClasse = fnGetComboID(cmbClasse);
    f.idGruppo = fnGetComboID(cmbGruppo);
    f.sort = static_cast<ArticleFilter::Sort>(cmbSubOrdinamento->currentData().toInt());
    return f;
}

void frmOperazioniMagazzino::fnLoadData()
{
    m_data->loadData();
}

void frmOperazioniMagazzino::fnCallFindRecord(qint64)
{
    fnLoadData();
}

// Returns each article key once, in the order of its first row: rows with the keys 5, 5, 9 give 5,
// 9. The set is there for a quick test, the list keeps the order. An empty list gives no keys.
QList<qint64> frmOperazioniMagazzino::listedArticles() const
{
    // An article with two cards stands twice in the list: it is worked on once.
    QList<qint64> out;
    QSet<qint64> seen;
    const DataSource& source = m_data->source();
    for (int r = 0; r < source.count(); ++r) {
        const qint64 id = source.valueAt(r, kKey).toLongLong();
        if (!seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    }
    return out;
}

// An empty box has invalid data, which toInt() turns into 0, a value that no operation uses.
int frmOperazioniMagazzino::operation() const
{
    return cmbOperazione->currentData().toInt();
}

// The window has no single record, so a list with at least one row counts as one. showButtons()
// relies on this to enable cmdEsegui.
bool frmOperazioniMagazzino::recordShown() const
{
    return m_data->source().count() > 0;
}

void frmOperazioniMagazzino::showButtons(const ButtonStates& states)
{
    // Starts from a fresh set and copies only the print state, so whatever the base form allows
    // for the other record buttons is not carried over. Help and close are always on.
    ButtonStates s;
    s[RecordButton::Stampa] = states[RecordButton::Stampa];
    s[RecordButton::Aiuto] = true;
    s[RecordButton::Chiudi] = true;
    frmRecordForm::showButtons(s);
    const int op = operation();
    // The three reports are left out here because they run from the print button, not from
    // cmdEsegui.
    cmdEsegui->setEnabled(recordShown() &&
                          (op == opAssociaPromozione || op == opCambiaPosizione || op == opAggiornaListino));
}

void frmOperazioniMagazzino::operationChosen()
{
    const int op = operation();
    // With no operation chosen (0) the report panel is shown too, so the order of the list can
    // still be picked. Its price list box appears for opStampaListino alone.
    const bool report = op == opInventario || op == opValorizzazione || op == opStampaListino || op == 0;
    picStampaListino->setVisible(report);
    cmbSubStampaListino->setVisible(op == opStampaListino);
    m_lblSubStampaListino->setVisible(op == opStampaListino);
    picListini->setVisible(op == opAggiornaListino);
    picPromozione->setVisible(op == opAssociaPromozione);
    picPosizione->setVisible(op == opCambiaPosizione);
    // The choice also decides whether cmdEsegui is enabled, and that is set in showButtons(), so
    // the buttons are worked out again after every change.
    controller().setButtons();
}

void frmOperazioniMagazzino::fnEsegui()
{
    const int op = operation();
    const QString title = cmbOperazione->currentText();
    // The right to write is tested before the question, so a user without it is not asked to
    // confirm something that cannot run.
    if (!session().bScrittura) {
        fnShowOwnError(errUsrNonAbilitato);
        return;
    }
    if (fnShowMessage(Msg::Confermi, title) != vbYes) return;
    // The keys are copied before the work starts, so the run covers exactly the articles that were
    // listed when the user confirmed.
    const QList<qint64> articles = listedArticles();
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1
    // even for an empty list.
    pbrSave->setRange(0, std::max(1, int(articles.size())));
    pbrSave->setValue(0);
    pbrSave->show();
    const BulkProgress progress = [this](int done, int) { pbrSave->setValue(done); };
    const QSqlDatabase db = Archive::archive();
    // Cleared before the run, so that the detail shown after a failure cannot be the text of an
    // earlier error.
    clearEngineErrorText();
    // Three outcomes are told apart below: no value means the operation gave no result and is
    // reported without detail, an error code is reported with the engine's text, and DbError::None
    // is success. It also stays empty when op matches none of the branches.
    std::optional<DbError> result;
    if (op == opAssociaPromozione)
        result = fnAssociaPromozione(db, articles, fnGetComboID(cmbSubPromozione), progress);
    else if (op == opCambiaPosizione)
        result = fnCambiaPosizione(db, articles, cmbSubMagazzino->currentData().toInt(),
                                   txtSubPosizione->text(), progress);
    else if (op == opAggiornaListino)
        result = fnAggiornaListino(db, articles, cmbSubListino->currentData().toInt(),
                                   fnNumVal(txtSubRicarico->text()), progress);
    pbrSave->hide();
    // The change may touch a field the list is filtered by, such as the promotion, so the list is
    // read again before the outcome is reported, after a failure as well.
    fnLoadData();
    if (!result) {
        fnShowMessage(Msg::NonRiuscita, title);
        return;
    }
    if (*result != DbError::None) {
        fnShowMessageDetail(Msg::NonRiuscita, title, engineErrorText());
        return;
    }
    fnShowMessage(Msg::Riuscita, title);
    // The cast gives null both when the articles window is not open and when the form found is no
    // RecordFinder; in either case there is nothing to refresh.
    if (auto* articlesWindow = dynamic_cast<RecordFinder*>(fnFindForm(QStringLiteral("frmArticoli"))))
        articlesWindow->fnCallFindRecord(0);
}

RecordPrintJob* frmOperazioniMagazzino::printJob()
{
    // The caller gets a plain pointer to a job that the window goes on owning.
    return m_report.get();
}

void frmOperazioniMagazzino::print(bool designer)
{
    const int op = operation();
    WarehouseReportKind kind;
    if (op == opInventario)
        kind = WarehouseReportKind::Inventario;
    else if (op == opStampaListino)
        kind = WarehouseReportKind::Listino;
    else if (op == opValorizzazione)
        kind = WarehouseReportKind::Valorizzazione;
    else
        return;
    // Turns a code into its text by looking it up in the combos already filled, which avoids a
    // query per article. A field that is not in the table gives a null list, and that, like an id
    // of 0, gives an empty text.
    const CodeText text = [this](const QString& field, qint64 id) -> QString {
        const QHash<QString, const QComboBox*> lists{{QStringLiteral("IDClasse"), cmbClasse},
                                                     {QStringLiteral("IDGruppo"), cmbGruppo},
                                                     {QStringLiteral("IDUnitaDiMisura"), cmbUnitaDIMisura},
                                                     {QStringLiteral("IDAliquota"), cmbAliquotaIVA},
                                                     {QStringLiteral("IDPromozione"), cmbPromozione}};
        const QComboBox* list = lists.value(field);
        return list && id != 0 ? fnGetComboText(list, id) : QString();
    };
    // Printing errors end the print without a message of their own.
    if (fnWriteWarehouseReport(Archive::archive(), listedArticles(), kind, text) >= 0) {
        PrintReportRequest request;
        // The price list number is passed for all three kinds, as the box keeps its choice even
        // while operationChosen() hides it.
        request.sReport = fnWarehouseReportProject(kind, cmbSubStampaListino->currentData().toInt());
        request.sTable = kTable;
        request.sPrefix = QStringLiteral("ART");
        request.sOrderBy = QStringLiteral("ID");
        fnLLRunReport(llMain(), this, request, designer);
    }
    fnLoadData();
}
