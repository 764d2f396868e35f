/*
 * Builds the card, grid and report for the rows of tblBanche on top of the card-and-list form. The
 * constructor adds the boxes in the order they are to appear, mixing its own fields with the
 * shared address and contact groups, whose boxes become members of the form through its two
 * CardFields bases. Afterwards checkMember tests the boxes and printRow copies them into the
 * report row.
 */
#include "frmBanche.h"

#include "ContactColumns.h"
#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

QList<frmCardListForm::SortOrder> sortOrders()
{
    return addressContactSortOrders({{Lng::Banche::Denominazione, QStringLiteral("sDenominazione")}},
                                    Lng::Banche::Section, false);
}

} // namespace

frmBanche::frmBanche(QWidget* parent)
    : frmCardListForm(std::make_unique<DataSourceBackend>(QStringLiteral("tblBanche"),
                                                          QStringLiteral("IDBanca"), QString()),
                      {QStringLiteral("BANCHE"), QStringLiteral("tblBanche"), QStringLiteral("IDBanca"),
                       QStringLiteral("banche.html")},
                      QStringLiteral("sDenominazione"), sortOrders(), parent)
{
    setObjectName(QStringLiteral("frmBanche"));
    const QString standard = QStringLiteral("Standard"), digits = QStringLiteral("Integer");
    // Works as a switch: the fields added from here on go above the pages, until the call with
    // false further down sends the next ones to the page.
    fieldsAbovePages(true);
    txtCodInterno = addLineField(QStringLiteral("txtCodInterno"), QStringLiteral("Codice Interno"),
                                 QStringLiteral("sCodInterno"), QStringLiteral("Serial"));
    txtCodInterno->setMaximumWidth(160);
    txtDenominazione = addLineField(QStringLiteral("txtDenominazione"), QStringLiteral("Denominazione"),
                                    QStringLiteral("sDenominazione"), standard);
    QFont bold = txtDenominazione->font();
    bold.setBold(true);
    txtDenominazione->setFont(bold);
    setDescriptionBox(txtDenominazione);

    fieldsAbovePages(false);
    // The town must be typed whole, in any case.
    static_cast<CardFields::Address&>(*this) = addAddress(false);
    // The bank's codes stand between its numbers and its addresses.
    const auto codes = [&] {
        txtABI =
            addLineField(QStringLiteral("txtABI"), QStringLiteral("ABI"), QStringLiteral("sABI"), digits);
        txtCAB =
            addLineField(QStringLiteral("txtCAB"), QStringLiteral("CAB"), QStringLiteral("sCAB"), digits);
    };
    // The returned boxes are assigned to the Contacts base of this form, so they can be used like
    // its own members. txtABI and txtCAB stay null until the codes callback has run, so the loop
    // that sets their width must follow this call.
    static_cast<CardFields::Contacts&>(*this) = fields().addContacts({.mobile = false, .beforeLinks = codes});
    txtNote =
        addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());
    for (QLineEdit* box : {txtABI, txtCAB})
        box->setMaximumWidth(110);

    setGridColumns(&dataBackend().source(),
                   addressContactColumns(
                       {{QStringLiteral("sDenominazione"), QStringLiteral("Denominazione"), 220}}, false));

    setReport(QStringLiteral("banche.lst"), QStringLiteral("tblBanche"), QStringLiteral("BNK"), true);
}

bool frmBanche::checkMember()
{
    // The first check that fails ends the chain, so the boxes after it are not tested in that pass
    // and the result is false.
    const CardFields& f = fields();
    return f.checkRequired(txtDenominazione, QStringLiteral("Denominazione")) &&
           f.checkNumber(txtNazione, QStringLiteral("Nazione")) &&
           f.checkFullLength(txtCap, QStringLiteral("Cap"));
}

void frmBanche::printRow(const QSqlRecord&, PrintRow& print)
{
    // The row argument is unused: the report takes what the card shows. An empty or non-numeric
    // key box converts to 0.
    const qint64 key = txtCodice->text().toLongLong();
    print.set(QStringLiteral("ID"), key)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("CodiceInterno"), txtCodInterno->text())
        .set(QStringLiteral("Denominazione"), txtDenominazione->text())
        .set(QStringLiteral("ABI"), txtABI->text())
        .set(QStringLiteral("CAB"), txtCAB->text())
        .set(QStringLiteral("Note"), txtNote->toPlainText());
    printAddress(print);
    printContacts(print);
}
