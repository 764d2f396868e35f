/*
 * Builds the part of a document window that holds the party, payment and transport fields, fills
 * their lists from the archive and hands their contents to the print. The controls are stored in
 * the caller's Controls, which the later methods reach through m_c, so that object must outlive
 * the page. A change of party, by the user or by selectParty(), runs through the combo box's
 * signal to showAddress(), which reads the address anew. The lists have to be filled before a
 * party can be selected by its key.
 */
#include "DocPartyPage.h"

#include "AddressBlock.h"
#include "Archive.h"
#include "BoxSize.h"
#include "CardFields.h"
#include "CodeTableKeys.h"
#include "DataSource.h"
#include "DocumentPrint.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "PromptService.h"
#include "frmAnagraficheModal.h"
#include "frmCalendar.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// The window becomes the QObject parent and so deletes the page. m_c is bound before the pointers
// in c are set, so no method that uses a control may run before its line here has made it.
DocPartyPage::DocPartyPage(QWidget* window, PartyDialogHost* host, CardFields& fields, Controls& c,
                           const std::function<QGridLayout*(int)>& block, std::function<bool()> editing)
    : QObject(window), m_window(window), m_host(host), m_c(c), m_editing(std::move(editing))
{
    QGridLayout* const left = block(0);
    c.cmbIntestatario = fields.addChoice(QStringLiteral("cmbIntestatario"), QStringLiteral("Intestatario"),
                                         QStringLiteral("IDIntestatario"));
    // The signal comes only when the index changes: choosing the party already shown does not read
    // its address again.
    connect(c.cmbIntestatario, &QComboBox::currentIndexChanged, this, &DocPartyPage::showAddress);
    c.imgBtnIntestatario = fields.addRunButton(c.cmbIntestatario, QStringLiteral("Intestatario"),
                                               QStringLiteral("imgBtnIntestatario"), Lng::Pulsanti::Nuovo);
    connect(c.imgBtnIntestatario, &QAction::triggered, this, &DocPartyPage::addParty);
    c.txtIndirizzo = new QPlainTextEdit(window);
    c.txtIndirizzo->setObjectName(QStringLiteral("txtIndirizzo"));
    // Read-only because the text is derived from the party by showAddress(); unlike the boxes made
    // through fields, it is given no field name.
    c.txtIndirizzo->setReadOnly(true);
    c.txtIndirizzo->setProperty("Tag", QStringLiteral("Standard"));
    fnShowLinesWhole(c.txtIndirizzo, 3); // street; postcode, town and province; VAT number and tax code
    fields.addRow(new QLabel(window), c.txtIndirizzo);
    c.cmbPagamento = fields.addChoice(QStringLiteral("cmbPagamento"), QStringLiteral("Pagamento"),
                                      QStringLiteral("IDPagamento"));
    c.cmbBanca =
        fields.addChoice(QStringLiteral("cmbBanca"), QStringLiteral("Banca"), QStringLiteral("IDBanca"));
    c.txtDestinazione = fields.addMemo(QStringLiteral("txtDestinazione"), QStringLiteral("Destinazione"),
                                       QStringLiteral("sDestinazione"), QStringLiteral("Standard"));
    c.txtNote =
        fields.addMemo(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());
    // rowCount() is the index just past the last row: with rows 0 to 6 filled, row 7 takes the
    // spare height and the fields stay together at the top. It must therefore come after the last
    // field of the column.
    left->setRowStretch(left->rowCount(), 1);

    QGridLayout* const right = block(1);
    c.cmbVettore = fields.addChoice(QStringLiteral("cmbVettore"), QStringLiteral("Vettore"),
                                    QStringLiteral("IDVettore"));
    c.txtDataTrasporto =
        fields.addLine(QStringLiteral("txtDataTrasporto"), QStringLiteral("Data Trasporto"),
                       QStringLiteral("dtDataTrasporto"), QStringLiteral("Date"), CardFields::Kind::Date, 10);
    c.imgEXEDataTrasporto =
        fields.addRunButton(c.txtDataTrasporto, QStringLiteral("Data Trasporto"),
                            QStringLiteral("imgEXEDataTrasporto"), Lng::Pulsanti::Seleziona);
    connect(c.imgEXEDataTrasporto, &QAction::triggered, this, [this] { pickDate(m_c.txtDataTrasporto); });
    c.txtOra = fields.addLine(QStringLiteral("txtOra"), QStringLiteral("Ora"), QStringLiteral("sOra"),
                              QStringLiteral("Time"), CardFields::Kind::Text, 5);
    c.txtOra->setMaximumWidth(110);
    c.txtColli = fields.addLine(QStringLiteral("txtColli"), QStringLiteral("Colli"), QStringLiteral("iColli"),
                                QStringLiteral("Integer"), CardFields::Kind::Number, 4);
    c.cmbAspetto = fields.addChoice(QStringLiteral("cmbAspetto"), QStringLiteral("Aspetto"),
                                    QStringLiteral("IDAspetto"));
    c.cmbPorto =
        fields.addChoice(QStringLiteral("cmbPorto"), QStringLiteral("Porto"), QStringLiteral("IDPorto"));
    right->setRowStretch(right->rowCount(), 1);
    // A combo box may ask for the width of its longest entry; the cap keeps a long name from
    // widening the column.
    for (QComboBox* cmb :
         {c.cmbIntestatario, c.cmbPagamento, c.cmbBanca, c.cmbVettore, c.cmbAspetto, c.cmbPorto})
        cmb->setMaximumWidth(360);
}

void DocPartyPage::fillLists()
{
    fnFillLookup(m_c.cmbAspetto, CodeTable::Aspetti);
    fnFillLookup(m_c.cmbBanca, QStringLiteral("tblBanche"), QStringLiteral("IDBanca"),
                 QStringLiteral("sDenominazione"));
    fnFillLookup(m_c.cmbIntestatario, QStringLiteral("tblAnagrafiche"), QStringLiteral("IDAnagrafica"),
                 QStringLiteral("sCognomeRS&sNome"));
    fnFillLookup(m_c.cmbPagamento, CodeTable::Pagamenti);
    fnFillLookup(m_c.cmbPorto, QStringLiteral("tblTipiPorto"), QStringLiteral("IDPorto"),
                 QStringLiteral("sDescrizione"));
    // Carriers come from the same table as the parties, narrowed to the rows whose IDCategoria is
    // 5, with an empty entry added.
    fnFillCombo(m_c.cmbVettore, Archive::archive(), QStringLiteral("SELECT * FROM tblAnagrafiche"),
                QStringLiteral("IDAnagrafica"), QStringLiteral("sCognomeRS&sNome"),
                {.filterField = QStringLiteral("IDCategoria"), .filterValue = 5, .addEmpty = true});
    // The SELECT has no ORDER BY, so the entries are sorted once they are all in.
    fnSortItems(m_c.cmbVettore);
}

void DocPartyPage::showAddress()
{
    DbError err = DbError::None;
    QSqlQuery q =
        sqlExec(Archive::archive(),
                QStringLiteral("SELECT sIndirizzo, sCap, sCitta, sProvincia, sPartitaIVA, sCodiceFiscale "
                               "FROM tblAnagrafiche WHERE IDAnagrafica = ?"),
                {fnGetComboID(m_c.cmbIntestatario)}, &err);
    // A failed query and a party with no row end alike: the box is emptied, so the address of the
    // previous party never stays under the new one.
    if (err != DbError::None || !q.next()) {
        m_c.txtIndirizzo->clear();
        return;
    }
    // The values fill PartyAddress by position, so the SELECT must keep the order of its members;
    // as all are texts, a swap would still compile. A NULL column becomes an empty text, which
    // addressBlock() skips.
    m_c.txtIndirizzo->setPlainText(
        addressBlock({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}));
}

// A final document wins over editing: lock(true, true) leaves the party disabled. Only the party
// is locked here.
void DocPartyPage::lock(bool editing, bool final)
{
    m_c.cmbIntestatario->setEnabled(editing && !final);
}

void DocPartyPage::selectParty(const QVariant& key)
{
    // Sorting comes first because it moves the entries: an index found before it could point to
    // another party afterwards.
    fnSortItems(m_c.cmbIntestatario);
    // A null key is looked up as 0.
    m_c.cmbIntestatario->setCurrentIndex(fnFindItemIndex(m_c.cmbIntestatario, key.toLongLong()));
}

void DocPartyPage::pickDate(QLineEdit* box)
{
    // Asked at each click, since the button may be triggered while the document is not being
    // edited.
    if (!m_editing()) return;
    frmCalendar picker(m_window);
    picker.fnInit(box);
    prompt().execDialog(&picker);
}

void DocPartyPage::addParty()
{
    if (!m_editing()) return;
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    DataSource parties;
    fnSetRecordSource(parties, QStringLiteral("SELECT * FROM tblAnagrafiche"),
                      QStringLiteral("IDAnagrafica"));
    frmAnagraficheModal dlg(m_window);
    dlg.setPrForm(m_host);
    dlg.setPrData(&parties);
    dlg.setPrCombo(m_c.cmbIntestatario);
    dlg.setExtOperation(1);
    dlg.fnInit();
    prompt().execDialog(&dlg);
}

// Takes what the controls show, not what the archive holds, so changes not yet saved are printed
// too. The address is the block showAddress() last wrote.
void DocPartyPage::fillPrint(DocumentPrintValues& v) const
{
    v.intestatario = m_c.cmbIntestatario->currentText();
    v.indirizzo = m_c.txtIndirizzo->toPlainText();
    v.pagamento = m_c.cmbPagamento->currentText();
    v.banca = m_c.cmbBanca->currentText();
    v.vettore = m_c.cmbVettore->currentText();
    v.dataTrasporto = m_c.txtDataTrasporto->text();
    v.ora = m_c.txtOra->text();
    // The only value passed as a number; the conversion drops any fraction.
    v.colli = qint64(fnNumVal(m_c.txtColli->text()));
    v.aspetto = m_c.cmbAspetto->currentText();
    v.porto = m_c.cmbPorto->currentText();
    v.destinazione = m_c.txtDestinazione->toPlainText();
    v.note = m_c.txtNote->toPlainText();
}
