#include "frmBanche.h"

#include "DataSourceBackend.h"
#include "DataSourceModel.h"
#include "Language.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

QList<frmCardListForm::SortOrder> sortOrders()
{
    namespace K = Lng::Banche;
    return {{K::Denominazione, QStringLiteral("sDenominazione")},
            {K::Citta, QStringLiteral("sCitta")},
            {K::Provincia, QStringLiteral("sProvincia")},
            {K::Regione, QStringLiteral("sRegione")},
            {K::Nazione, QStringLiteral("sNazione")},
            {K::Telefono, QStringLiteral("sTelefono")},
            {K::Telefax, QStringLiteral("sTelefax")},
            {K::EMail, QStringLiteral("sEMail")},
            {K::SitoWeb, QStringLiteral("sSitoWeb")}};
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
    const CardFields::Address address = addAddress(false);
    txtIndirizzo = address.indirizzo;
    txtCitta = address.citta;
    txtCap = address.cap;
    txtProvincia = address.provincia;
    txtRegione = address.regione;
    txtNazione = address.nazione;
    // The bank's codes stand between its numbers and its addresses.
    const auto codes = [&] {
        txtABI =
            addLineField(QStringLiteral("txtABI"), QStringLiteral("ABI"), QStringLiteral("sABI"), digits);
        txtCAB =
            addLineField(QStringLiteral("txtCAB"), QStringLiteral("CAB"), QStringLiteral("sCAB"), digits);
    };
    const CardFields::Contacts contacts = fields().addContacts({.mobile = false, .beforeLinks = codes});
    txtTelefono = contacts.telefono;
    txtTelefax = contacts.telefax;
    txtEMail = contacts.email;
    txtSitoWeb = contacts.sitoWeb;
    imgEXEEMail = contacts.emailButton;
    imgEXESitoWeb = contacts.sitoWebButton;
    txtNote =
        addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());
    for (QLineEdit* box : {txtABI, txtCAB})
        box->setMaximumWidth(110);

    setGridColumns(&dataBackend().source(),
                   {{QStringLiteral("sDenominazione"), QStringLiteral("Denominazione"), 220},
                    {QStringLiteral("sIndirizzo"), QStringLiteral("Indirizzo"), 160},
                    {QStringLiteral("sCitta"), QStringLiteral("Città"), 120},
                    {QStringLiteral("sCap"), QStringLiteral("C.a.p."), 60},
                    {QStringLiteral("sProvincia"), QStringLiteral("Prov."), 45, Qt::AlignCenter},
                    {QStringLiteral("sRegione"), QStringLiteral("Regione"), 60, Qt::AlignCenter},
                    {QStringLiteral("sNazione"), QStringLiteral("Nazione"), 60, Qt::AlignCenter},
                    {QStringLiteral("sTelefono"), QStringLiteral("Telefono"), 100},
                    {QStringLiteral("sTelefax"), QStringLiteral("Telefax"), 100},
                    {QStringLiteral("sEMail"), QStringLiteral("E-Mail"), 150},
                    {QStringLiteral("sSitoWeb"), QStringLiteral("Sito Web")}});

    setReport(QStringLiteral("banche.lst"), QStringLiteral("tblBanche"), QStringLiteral("BNK"), true);
}

bool frmBanche::checkMember()
{
    const CardFields& f = fields();
    return f.checkRequired(txtDenominazione, QStringLiteral("Denominazione")) &&
           f.checkNumber(txtNazione, QStringLiteral("Nazione")) &&
           f.checkFullLength(txtCap, QStringLiteral("Cap"));
}

void frmBanche::printRow(const QSqlRecord&, PrintRow& print)
{
    const qint64 key = txtCodice->text().toLongLong();
    print.set(QStringLiteral("ID"), key)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("CodiceInterno"), txtCodInterno->text())
        .set(QStringLiteral("Denominazione"), txtDenominazione->text())
        .set(QStringLiteral("Indirizzo"), txtIndirizzo->text())
        .set(QStringLiteral("Citta"), txtCitta->text())
        .set(QStringLiteral("Cap"), txtCap->text())
        .set(QStringLiteral("Provincia"), txtProvincia->text())
        .set(QStringLiteral("Regione"), txtRegione->text())
        .set(QStringLiteral("Telefono"), txtTelefono->text())
        .set(QStringLiteral("Telefax"), txtTelefax->text())
        .set(QStringLiteral("ABI"), txtABI->text())
        .set(QStringLiteral("CAB"), txtCAB->text())
        .set(QStringLiteral("Email"), txtEMail->text())
        .set(QStringLiteral("SitoWeb"), txtSitoWeb->text())
        .set(QStringLiteral("Note"), txtNote->toPlainText());
}
