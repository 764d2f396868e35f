#include "frmAnagraficaDitta.h"

#include "DataSourceBackend.h"
#include "Language.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

const QString kTable = QStringLiteral("tblAnagraficaDitta");
const QString kKey = QStringLiteral("IDAnagraficaDitta");

std::unique_ptr<DataSourceBackend> companyRow()
{
    auto data = std::make_unique<DataSourceBackend>(kTable, kKey, QString());
    // The row every report's header reads: the lowest key.
    data->setFilter(kKey + QStringLiteral(" = (SELECT MIN(") + kKey + QStringLiteral(") FROM ") + kTable +
                        QLatin1Char(')'),
                    {}, QString());
    return data;
}

} // namespace

frmAnagraficaDitta::frmAnagraficaDitta(QWidget* parent)
    : frmAnagraficaDitta(TypedBackend(companyRow()), parent)
{
}

frmAnagraficaDitta::frmAnagraficaDitta(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(std::move(backend.owned),
                    {QStringLiteral("ANAGRAFICA DITTA"), kTable, kKey, QStringLiteral("preferenze.html")},
                    parent)
{
    setObjectName(QStringLiteral("frmAnagraficaDitta"));
    backend.typed->setWindow(this);
    // No key box, no key look-up, no grid.
    hideKey();
    grdMainTable->hide();
    picLista->hide();

    const QString standard = QStringLiteral("Standard"), digits = QStringLiteral("Integer"),
                  code = QStringLiteral("CodFisc");
    txtCognomeRS = addLineField(QStringLiteral("txtCognomeRS"), QStringLiteral("Cognome o Ragione Sociale"),
                                QStringLiteral("sCognomeRS"), standard);
    txtNome =
        addLineField(QStringLiteral("txtNome"), QStringLiteral("Nome"), QStringLiteral("sNome"), standard);
    for (QLineEdit* box : {txtCognomeRS, txtNome}) {
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
    }
    setDescriptionBox(txtCognomeRS);
    // The town must be typed whole, in any case.
    static_cast<CardFields::Address&>(*this) = addAddress(false);
    for (QLineEdit* box : {txtCap, txtProvincia, txtRegione, txtNazione})
        box->setAlignment(Qt::AlignCenter);
    static_cast<CardFields::Contacts&>(*this) = fields().addContacts();
    // The fiscal codes take the party register's labels.
    txtCodFisc = addLineField(QStringLiteral("txtCodFisc"), QStringLiteral("Codice Fiscale"),
                              QStringLiteral("sCodiceFiscale"), code);
    fields().setLabelEntry(txtCodFisc, Lng::Anagrafiche::CodiceFiscale);
    txtPartIVA = addLineField(QStringLiteral("txtPartIVA"), QStringLiteral("Partita IVA"),
                              QStringLiteral("sPartitaIVA"), code);
    fields().setLabelEntry(txtPartIVA, Lng::Anagrafiche::PartitaIVA);
    txtCCIAA =
        addLineField(QStringLiteral("txtCCIAA"), QStringLiteral("CCIAA"), QStringLiteral("sCCIAA"), digits);
    fields().setLabelEntry(txtCCIAA, Lng::Anagrafiche::CCIAA);
    txtRegistroIVA = addLineField(QStringLiteral("txtRegistroIVA"), QStringLiteral("Registro IVA"),
                                  QStringLiteral("sRegistroIVA"), digits);
    fields().setLabelEntry(txtRegistroIVA, Lng::Anagrafiche::RegistroIVA);
    for (QLineEdit* box : {txtCCIAA, txtRegistroIVA}) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(160);
    }
}

void frmAnagraficaDitta::fnInit()
{
    frmRecordForm::fnInit();
    // The caption is the window's own; the title band keeps the word of the parties' windows.
    lblFrmTitle->setText(QStringLiteral("Anagrafiche"));
}

bool frmAnagraficaDitta::checkMember()
{
    const CardFields& f = fields();
    return f.checkRequired(txtCognomeRS, QStringLiteral("Cognome o Ragione Sociale")) &&
           f.checkRequired(txtNome, QStringLiteral("Nome")) &&
           f.checkNumber(txtNazione, QStringLiteral("Nazione")) &&
           f.checkFullLength(txtCap, QStringLiteral("Cap"));
}

bool frmAnagraficaDitta::recordShown() const
{
    // The row as the archive comes with it has no name yet: it must still be editable.
    return backend().shownKey() != 0;
}

void frmAnagraficaDitta::showButtons(const ButtonStates& states)
{
    // New, delete, print, the first three moves and the key look-up never serve; the last row is the row.
    ButtonStates s = states;
    for (RecordButton b :
         {RecordButton::Nuovo, RecordButton::Elimina, RecordButton::Stampa, RecordButton::Primo,
          RecordButton::Precedente, RecordButton::Successivo, RecordButton::EXECodice})
        s[b] = false;
    s[RecordButton::Ultimo] = states[RecordButton::Modifica];
    frmRecordForm::showButtons(s);
}

void frmAnagraficaDitta::showStatus(int)
{
    imgStatus->clear(); // no status picture in any state
}
