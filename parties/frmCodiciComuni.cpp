/*
 * Maintains tblCodiciComuni through one card, one grid and one report that all cover the same nine
 * columns. The constructor creates a box for each column and gives it an input filter; checkMember
 * then tests what a filter cannot, such as the order of the two postcodes. The report row is
 * filled from the boxes on the card. A column added or renamed has to be followed through the sort
 * orders, the boxes, the grid and printRow.
 */
#include "frmCodiciComuni.h"

#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"

#include <QLineEdit>
#include <QTableView>

namespace {

const QString kSection = QStringLiteral("CODICI COMUNI");

QList<frmCardListForm::SortOrder> sortOrders()
{
    namespace K = Lng::CodiciComuni;
    // Each entry pairs a caption key with a column of tblCodiciComuni. The order is the same as
    // that of the grid columns and of the boxes on the card.
    return {{K::Comune, QStringLiteral("sComune")},
            {K::Provincia, QStringLiteral("sProvincia")},
            {K::Regione, QStringLiteral("sRegione")},
            {K::Nazione, QStringLiteral("sNazione")},
            {K::Prefisso, QStringLiteral("sPrefisso")},
            {K::Cap, QStringLiteral("sCap")},
            {K::CapMax, QStringLiteral("sCapMax")},
            {K::Cab, QStringLiteral("sCab")},
            {K::CodiceCatastale, QStringLiteral("sCodiceCatastale")}};
}

} // namespace

frmCodiciComuni::frmCodiciComuni(QWidget* parent)
    : frmCardListForm(std::make_unique<DataSourceBackend>(QStringLiteral("tblCodiciComuni"),
                                                          QStringLiteral("IDComune"), QString()),
                      {kSection, QStringLiteral("tblCodiciComuni"), QStringLiteral("IDComune"),
                       QStringLiteral("codici_comuni.html")},
                      QStringLiteral("sComune"), sortOrders(), Options{false, false}, parent)
{
    setObjectName(QStringLiteral("frmCodiciComuni"));
    // The table has no key caption of its own: the party register's.
    setKeyLabel(Lng::Anagrafiche::Codice);
    // Names of the input filters that addLineField attaches to the boxes, kept here because
    // several boxes share them.
    const QString upper = QStringLiteral("UCase"), digits = QStringLiteral("Integer"),
                  code = QStringLiteral("CodFisc");
    // The arguments are the object name, the caption, the table column and the input filter. The
    // captions come back in checkMember, where they name the box being tested, so a caption
    // changed here has to be changed there too.
    txtComune = addLineField(QStringLiteral("txtComune"), QStringLiteral("Comune"), QStringLiteral("sComune"),
                             QStringLiteral("Standard"));
    QFont bold = txtComune->font();
    bold.setBold(true);
    txtComune->setFont(bold);
    // This is the box of sComune, the same column the base constructor was given as the
    // description.
    setDescriptionBox(txtComune);
    txtProvincia = addLineField(QStringLiteral("txtProvincia"), QStringLiteral("Provincia"),
                                QStringLiteral("sProvincia"), upper);
    txtRegione = addLineField(QStringLiteral("txtRegione"), QStringLiteral("Regione"),
                              QStringLiteral("sRegione"), upper);
    txtNazione = addLineField(QStringLiteral("txtNazione"), QStringLiteral("Nazione"),
                              QStringLiteral("sNazione"), digits);
    txtPrefisso = addLineField(QStringLiteral("txtPrefisso"), QStringLiteral("Prefisso"),
                               QStringLiteral("sPrefisso"), digits);
    txtCap = addLineField(QStringLiteral("txtCap"), QStringLiteral("Cap"), QStringLiteral("sCap"), digits);
    txtCapMax = addLineField(QStringLiteral("txtCapMax"), QStringLiteral("Cap Max"),
                             QStringLiteral("sCapMax"), digits);
    txtCab = addLineField(QStringLiteral("txtCab"), QStringLiteral("Cab"), QStringLiteral("sCab"), code);
    txtCodiceCatastale =
        addLineField(QStringLiteral("txtCodiceCatastale"), QStringLiteral("Codice Catastale"),
                     QStringLiteral("sCodiceCatastale"), code);
    // Narrows every box except the municipality name, which keeps the full width.
    for (QLineEdit* box :
         {txtProvincia, txtRegione, txtNazione, txtPrefisso, txtCap, txtCapMax, txtCab, txtCodiceCatastale})
        box->setMaximumWidth(110);

    setGridColumns(&dataBackend().source(),
                   {{QStringLiteral("sComune"), QStringLiteral("Comune"), 220},
                    {QStringLiteral("sProvincia"), QStringLiteral("Prov."), 50, Qt::AlignCenter},
                    {QStringLiteral("sRegione"), QStringLiteral("Regione"), 60, Qt::AlignCenter},
                    {QStringLiteral("sNazione"), QStringLiteral("Nazione"), 60, Qt::AlignCenter},
                    {QStringLiteral("sPrefisso"), QStringLiteral("Prefisso"), 60},
                    {QStringLiteral("sCap"), QStringLiteral("C.a.p."), 60},
                    {QStringLiteral("sCapMax"), QStringLiteral("C.a.p. Max"), 70},
                    {QStringLiteral("sCab"), QStringLiteral("C.A.B."), 60},
                    {QStringLiteral("sCodiceCatastale"), QStringLiteral("Cod. Catastale")}});

    setReport(QStringLiteral("codici_comuni.lst"), QStringLiteral("tblCodiciComuni"), QStringLiteral("CCM"),
              true);
}

bool frmCodiciComuni::checkMember()
{
    // The tests run from the top of the card down, and the first failure returns false, so later
    // boxes are not looked at. The name comes first.
    CardFields& f = fields();
    if (!f.checkRequired(txtComune, QStringLiteral("Comune"))) return false;
    if (!f.checkNumber(txtNazione, QStringLiteral("Nazione"))) return false;
    if (!f.checkNumber(txtPrefisso, QStringLiteral("Prefisso"))) return false;
    if (!f.checkFullLength(txtCap, QStringLiteral("Cap"))) return false;
    // The upper postcode is optional: when it is empty, both its length and the comparison are
    // skipped. With Cap 00118 and Cap Max 00199 the values compared are 118 and 199, which passes.
    // With Cap 00199 and Cap Max 00118, 199 is greater than 118, so the record is refused. Equal
    // postcodes pass, which makes a range of one code.
    if (!txtCapMax->text().isEmpty()) {
        if (!f.checkFullLength(txtCapMax, QStringLiteral("Cap Max"))) return false;
        // Compared as numbers; an empty postcode counts as 0.
        if (txtCap->text().toLongLong() > txtCapMax->text().toLongLong()) {
            // The labels are given with the upper postcode first and the lower one second, so
            // swapping them would change what the message says.
            fnShowOwnError(errConfronto, labelText(QStringLiteral("Cap Max")),
                           labelText(QStringLiteral("Cap")));
            return false;
        }
    }
    // The CAB box lets letters in (its filter is the fiscal codes'); the code itself is digits.
    return f.checkNumber(txtCab, QStringLiteral("Cab"));
}

void frmCodiciComuni::printRow(const QSqlRecord&, PrintRow& print)
{
    // Taken from the key box, as the row argument is unused; an empty box gives 0. The key is sent
    // as a number, under both ID and Codice.
    const qint64 key = txtCodice->text().toLongLong();
    // The codes go to the report as the text in their boxes, which keeps leading zeros: a postcode
    // 00118 turned into a number would print as 118.
    print.set(QStringLiteral("ID"), key)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("Comune"), txtComune->text())
        .set(QStringLiteral("Provincia"), txtProvincia->text())
        .set(QStringLiteral("Regione"), txtRegione->text())
        .set(QStringLiteral("Nazione"), txtNazione->text())
        .set(QStringLiteral("Prefisso"), txtPrefisso->text())
        .set(QStringLiteral("Cap"), txtCap->text())
        .set(QStringLiteral("CapMax"), txtCapMax->text())
        .set(QStringLiteral("Cab"), txtCab->text())
        .set(QStringLiteral("CodiceCatastale"), txtCodiceCatastale->text());
}
