/*
 * Fits a PartyCard into the card-and-list form for tblAnagrafiche. The constructor names the
 * table, the key, the report and the sort orders, then hands the card's boxes to the form. After
 * that the overrides pass each step on to the card: it goes first when captions and lists are set
 * up, and after the base form when buttons, locks and fields are updated. The card gets the form's
 * backend with each call that shows or writes a record.
 */
#include "frmAnagrafiche.h"

#include "ContactColumns.h"
#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"
#include "PartyCard.h"
#include "PartyColumns.h"
#include "ReportPrintJob.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

frmAnagrafiche::frmAnagrafiche(QWidget* parent)
    : frmCardListForm(std::make_unique<DataSourceBackend>(QStringLiteral("tblAnagrafiche"),
                                                          QStringLiteral("IDAnagrafica"), QString()),
                      {QStringLiteral("ANAGRAFICHE"), QStringLiteral("tblAnagrafiche"),
                       QStringLiteral("IDAnagrafica"), QStringLiteral("anagrafiche.html")},
                      QStringLiteral("sCognomeRS"), contactSortOrders(Lng::Anagrafiche::Section), parent)
{
    setObjectName(QStringLiteral("frmAnagrafiche"));
    // The register looks a town up by the beginning of its name.
    card = new PartyCard(this, true);
    useKeyBox(card->txtCodice);
    card->imgEXECodice->setDefaultAction(action(RecordButton::EXECodice));
    setDescriptionBox(card->txtCognomeRS);
    addAbovePages(card->head);
    // QLayout has no insertWidget, so the cast is needed; it holds as long as picAnagrafica is
    // laid out by a QVBoxLayout. Index 0 puts the card body above whatever the page already
    // contains.
    static_cast<QVBoxLayout*>(picAnagrafica->layout())->insertWidget(0, card->body);
    // Searched by object name among the form's children, so it must come after the card is built;
    // with no button of that name the result is null.
    imgEXECitta = findChild<QToolButton*>(QStringLiteral("imgEXECitta"));

    setGridColumns(&dataBackend().source(), partyGridColumns());
    setReport(QStringLiteral("anagrafiche.lst"), QStringLiteral("tblAnagrafiche"), QStringLiteral("ANA"),
              true);
}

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
