/*
 * Shows the parties of tblAnagrafiche one initial at a time, read-only. A row of tabs supplies the
 * initial: chooseTab turns the caption into a filter on sCognomeRS, and loadData then fetches the
 * rows. The opening differs, as it sets the filter for "A" and leaves the loading to the base
 * form. Buttons that would change a record are both hidden and disabled, and the boxes stay
 * locked. The report is filled from the rows, not from the boxes.
 */
#include "frmRubrica.h"

#include "CardListQueries.h"
#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "PartyColumns.h"
#include "ReportPrintJob.h"

#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace {

const QString kTable = QStringLiteral("tblAnagrafiche");
const QString kKey = QStringLiteral("IDAnagrafica");
const QString kName = QStringLiteral("sCognomeRS");

} // namespace

const QStringList& frmRubrica::tabCaptions()
{
    // The captions are more than labels, since each is passed to fnInitialCondition to build the
    // filter. Between them they cover the digits and every letter from A to Z, with the ranges
    // H-K, P-Q and W-Y sharing a tab. fnInit relies on "A" being at index 1. The list is built
    // once, on the first call, so the returned reference stays valid.
    static const QStringList tabs{"0-9", "A", "B",   "C", "D", "E", "F", "G", "H-K", "L", "M",
                                  "N",   "O", "P-Q", "R", "S", "T", "U", "V", "W-Y", "Z"};
    return tabs;
}

// Creates the backend and passes it on wrapped with its concrete type, so that the private
// constructor can give away the ownership and still keep a typed pointer.
frmRubrica::frmRubrica(QWidget* parent)
    : frmRubrica(TypedBackend(std::make_unique<DataSourceBackend>(kTable, kKey, kName)), parent)
{
}

// Ownership moves to the base form. Moving the owner leaves the object where it is, so
// backend.typed is still valid when m_data copies it; m_data does not own the backend and must not
// delete it.
frmRubrica::frmRubrica(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(std::move(backend.owned),
                    {QStringLiteral("RUBRICA"), kTable, kKey, QStringLiteral("rubrica.html")}, parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmRubrica"));
    m_data->setWindow(this);
    hideKey();
    // Only print, the moves, help and close: the address book never changes the archive.
    for (RecordButton b : {RecordButton::Nuovo, RecordButton::Modifica, RecordButton::Annulla,
                           RecordButton::Salva, RecordButton::Elimina})
        button(b)->hide();

    lblSel = new QTabBar(this);
    lblSel->setObjectName(QStringLiteral("lblSel"));
    lblSel->setExpanding(false);
    lblSel->setCursor(Qt::PointingHandCursor);
    // Qt makes the first tab added the current one and signals it. The signals are connected
    // further down, so filling the bar loads nothing.
    for (const QString& tab : tabCaptions())
        lblSel->addTab(tab);
    addAbovePages(lblSel);

    const QString standard = QStringLiteral("Standard");
    txtCognomeRS = addLineField(QStringLiteral("txtCognomeRS"), QStringLiteral("Cognome o Ragione Sociale"),
                                kName, standard);
    txtNome =
        addLineField(QStringLiteral("txtNome"), QStringLiteral("Nome"), QStringLiteral("sNome"), standard);
    for (QLineEdit* box : {txtCognomeRS, txtNome}) {
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
    }
    setDescriptionBox(txtCognomeRS);
    txtIndirizzo = addLineField(QStringLiteral("txtIndirizzo"), QStringLiteral("Indirizzo"),
                                QStringLiteral("sIndirizzo"), standard);
    txtCitta =
        addLineField(QStringLiteral("txtCitta"), QStringLiteral("Citta"), QStringLiteral("sCitta"), standard);
    txtProvincia = addLineField(QStringLiteral("txtProvincia"), QStringLiteral("Provincia"),
                                QStringLiteral("sProvincia"), QStringLiteral("UCase"));
    txtProvincia->setAlignment(Qt::AlignCenter);
    txtProvincia->setMaximumWidth(60);
    static_cast<CardFields::Contacts&>(*this) = fields().addContacts({.dial = true});

    setGridColumns(&m_data->source(), partyGridColumns());
    // The tab's parties as fields, from the one shown to the last.
    setReport(QStringLiteral("rubrica.lst"), kTable, QStringLiteral("ANA"), false);

    // An index of -1 means that no tab is current, and then there is nothing to load.
    connect(lblSel, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0) fnLoadData(lblSel->tabText(index));
    });
    // A click on the tab already shown loads it again, with what other users changed since.
    connect(lblSel, &QTabBar::tabBarClicked, this, [this](int index) {
        // tabBarClicked arrives before the tab changes, so a click on another tab fails this
        // comparison and is loaded once, by currentChanged. A click beside the tabs gives -1.
        if (index >= 0 && index == lblSel->currentIndex()) fnLoadData(lblSel->tabText(index));
    });
}

void frmRubrica::fnInit()
{
    // It opens on "A": the opening loads the rows of the tab chosen here.
    {
        // Moving from the first tab to "A" would signal a change and load the rows here, before
        // the form is opened. The blocker ends with this block, so later clicks work as usual.
        const QSignalBlocker quiet(lblSel);
        lblSel->setCurrentIndex(1);
    }
    // Must come before the base fnInit, which loads with whatever filter is set by then.
    chooseTab(lblSel->tabText(1));
    frmRecordForm::fnInit();
}

void frmRubrica::chooseTab(const QString& tab)
{
    // The pattern comes from the fixed tab captions, never from typing.
    const SqlCondition c = fnInitialCondition(kName, tab);
    // Sets the filter without loading anything. The SQL text and its values are handed over
    // separately.
    m_data->setFilter(c.sql, c.values, kName);
}

void frmRubrica::fnLoadData(const QString& tab)
{
    // The filter has to be in place before loadData, or the rows of the previous tab would be read
    // again.
    chooseTab(tab);
    backend().loadData();
}

void frmRubrica::showButtons(const ButtonStates& states)
{
    // The states arrive as const, so a copy is changed: the five hidden buttons and the key
    // look-up are forced off before the base form applies the set, whatever the controller allows.
    ButtonStates s = states;
    for (RecordButton b : {RecordButton::Nuovo, RecordButton::Modifica, RecordButton::Annulla,
                           RecordButton::Salva, RecordButton::Elimina, RecordButton::EXECodice})
        s[b] = false;
    frmRecordForm::showButtons(s);
}

void frmRubrica::lockControls(bool)
{
    frmRecordForm::lockControls(false); // always locked
}

void frmRubrica::printRow(const QSqlRecord& row, PrintRow& print)
{
    // The values come from the row passed in, as the report runs over several parties while the
    // card shows one. Columns without a box here, such as sCap and sRegione, can be printed for
    // the same reason. In the pairs below the report's name stands first and the table column
    // second; a column that the row lacks gives an invalid QVariant.
    print.set(QStringLiteral("ID"), row.value(kKey)).set(QStringLiteral("Codice"), row.value(kKey));
    // The contact columns; the nation is not printed.
    for (const auto& [column, field] :
         std::initializer_list<std::pair<const char*, const char*>>{{"CodiceInterno", "sCodInterno"},
                                                                    {"CognomeRS", "sCognomeRS"},
                                                                    {"Nome", "sNome"},
                                                                    {"Indirizzo", "sIndirizzo"},
                                                                    {"Citta", "sCitta"},
                                                                    {"Cap", "sCap"},
                                                                    {"Provincia", "sProvincia"},
                                                                    {"Regione", "sRegione"},
                                                                    {"Telefono", "sTelefono"},
                                                                    {"Telefax", "sTelefax"},
                                                                    {"Cellulare", "sCellulare"},
                                                                    {"Email", "sEMail"},
                                                                    {"SitoWeb", "sSitoWeb"}})
        print.set(QLatin1String(column), row.value(QLatin1String(field)));
}
