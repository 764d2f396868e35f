#include "frmAnagrafiche.h"

#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"
#include "PartyCard.h"
#include "ReportPrintJob.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QList<frmCardListForm::SortOrder> sortOrders()
{
    namespace K = Lng::Anagrafiche;
    return {{K::CognomeORagioneSociale, QStringLiteral("sCognomeRS")},
            {K::Nome, QStringLiteral("sNome")},
            {K::Citta, QStringLiteral("sCitta")},
            {K::Provincia, QStringLiteral("sProvincia")},
            {K::Regione, QStringLiteral("sRegione")},
            {K::Nazione, QStringLiteral("sNazione")},
            {K::Telefono, QStringLiteral("sTelefono")},
            {K::Telefax, QStringLiteral("sTelefax")},
            {K::Cellulare, QStringLiteral("sCellulare")},
            {K::EMail, QStringLiteral("sEMail")},
            {K::SitoWeb, QStringLiteral("sSitoWeb")}};
}

} // namespace

frmAnagrafiche::frmAnagrafiche(QWidget* parent)
    : frmCardListForm(std::make_unique<DataSourceBackend>(QStringLiteral("tblAnagrafiche"),
                                                          QStringLiteral("IDAnagrafica"), QString()),
                      {QStringLiteral("ANAGRAFICHE"), QStringLiteral("tblAnagrafiche"),
                       QStringLiteral("IDAnagrafica"), QStringLiteral("anagrafiche.html")},
                      QStringLiteral("sCognomeRS"), sortOrders(), parent)
{
    setObjectName(QStringLiteral("frmAnagrafiche"));
    // The register looks a town up by the beginning of its name.
    card = new PartyCard(this, true);
    useKeyBox(card->txtCodice);
    card->imgEXECodice->setDefaultAction(action(RecordButton::EXECodice));
    setDescriptionBox(card->txtCognomeRS);
    addAbovePages(card->head);
    static_cast<QVBoxLayout*>(picAnagrafica->layout())->insertWidget(0, card->body);
    imgEXECitta = findChild<QToolButton*>(QStringLiteral("imgEXECitta"));

    auto& data = static_cast<DataSourceBackend&>(backend());
    m_model =
        new DataSourceModel(&data.source(),
                            {{QStringLiteral("sCognomeRS"), QStringLiteral("Cognome o Rag. Soc."), 200},
                             {QStringLiteral("sNome"), QStringLiteral("Nome"), 120},
                             {QStringLiteral("sIndirizzo"), QStringLiteral("Indirizzo"), 160},
                             {QStringLiteral("sCitta"), QStringLiteral("Città"), 120},
                             {QStringLiteral("sCap"), QStringLiteral("C.a.p."), 60},
                             {QStringLiteral("sProvincia"), QStringLiteral("Prov."), 45, Qt::AlignCenter},
                             {QStringLiteral("sRegione"), QStringLiteral("Regione"), 60, Qt::AlignCenter},
                             {QStringLiteral("sNazione"), QStringLiteral("Nazione"), 60, Qt::AlignCenter},
                             {QStringLiteral("sTelefono"), QStringLiteral("Telefono"), 100},
                             {QStringLiteral("sTelefax"), QStringLiteral("Telefax"), 100},
                             {QStringLiteral("sCellulare"), QStringLiteral("Cellulare"), 100},
                             {QStringLiteral("sEMail"), QStringLiteral("E-Mail"), 150},
                             {QStringLiteral("sSitoWeb"), QStringLiteral("Sito Web")}},
                            this);
    setGridModel(m_model);
    m_model->attach(grdMainTable);

    PrintReportRequest request;
    request.sReport = QStringLiteral("anagrafiche.lst");
    request.sTable = QStringLiteral("tblAnagrafiche");
    request.sPrefix = QStringLiteral("ANA");
    request.bAsVariables = true;
    m_print = std::make_unique<ReportPrintJob>(request, this);
}

frmAnagrafiche::~frmAnagrafiche() = default;

void frmAnagrafiche::fnInit()
{
    card->applyLanguage();
    frmCardListForm::fnInit();
}

void frmAnagrafiche::fnFillControls()
{
    card->fillLists();
    frmCardListForm::fnFillControls();
}

bool frmAnagrafiche::checkMember()
{
    return card->check();
}

void frmAnagrafiche::showButtons(const ButtonStates& states)
{
    frmCardListForm::showButtons(states);
    card->enableButtons(Operation() == opNew || Operation() == opEdit, recordShown());
}

void frmAnagrafiche::lockControls(bool editing)
{
    frmCardListForm::lockControls(editing);
    card->lock(editing);
}

void frmAnagrafiche::showFields()
{
    frmCardListForm::showFields();
    card->show(backend());
}

void frmAnagrafiche::writeFields()
{
    frmCardListForm::writeFields();
    card->write(backend(), backend().isAddingNew());
}

void frmAnagrafiche::printRow(const QSqlRecord&, PrintRow& print)
{
    card->printRow(print);
}

RecordPrintJob* frmAnagrafiche::printJob()
{
    return m_print.get();
}
