/*
 * Builds the boxes of a party in two panels, head and body, and ties them to the fields of
 * tblAnagrafiche through one CardFields object, which then carries showing, writing, locking and
 * checking. What that object does not cover is done here: the key box, the three lists, the birth
 * town and the tax code. The birth-town look-up and the tax code share m_birth, so a town chosen
 * among namesakes in the first is not asked for again in the second. Showing another row drops
 * that choice. The window calls fillLists for the lists, and check before write.
 */
#include "PartyCard.h"

#include "Archive.h"
#include "BoxOptions.h"
#include "CodFisc.h"
#include "CodeTableKeys.h"
#include "Language.h"
#include "ListHelpers.h"
#include "PrintRow.h"
#include "PromptService.h"
#include "RecordFormController.h"
#include "Schema.h"
#include "SqlLike.h"
#include "frmCalendar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QString kSection = QStringLiteral("ANAGRAFICHE");
const QString kStandard = QStringLiteral("Standard");
const QString kDigits = QStringLiteral("Integer");
const QString kCode = QStringLiteral("CodFisc");

QGridLayout* gridOf(QWidget* w)
{
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// The box's font is copied, changed and set back, so family and size stay as they were.
void makeBold(QLineEdit* box)
{
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
}

} // namespace

// The boxes are made as the window's, while head and body only arrange them; no layout takes the
// two panels here, so the window has to place them. The grid chosen by the last useGrid receives
// the rows that follow, which makes the order of these calls the order on screen.
PartyCard::PartyCard(QWidget* window, bool townPrefix)
    : QObject(window), m_window(window),
      m_fields(window, nullptr, QStringLiteral("tblAnagrafiche"), kSection),
      m_birth(window, lng(Lng::Anagrafiche::NascitaEstero))
{
    head = new QWidget(window);
    head->setObjectName(QStringLiteral("picTesta"));
    body = new QWidget(window);
    body->setObjectName(QStringLiteral("picScheda"));
    QGridLayout* headGrid = gridOf(head);
    QGridLayout* bodyGrid = gridOf(body);
    CardFields& f = m_fields;

    // Above: the key with its look-up, title and surname on the left; internal code, category, name.
    f.useGrid(headGrid, 0);
    // This box is not bound to a field: show fills it by hand, and the key is not written back
    // from it.
    txtCodice = makeBox<QLineEdit>(window, {.name = QStringLiteral("txtCodice"),
                                            .maxWidth = 110,
                                            .align = Qt::AlignCenter,
                                            .readOnly = true,
                                            .grey = true});
    imgEXECodice = new QToolButton(window);
    imgEXECodice->setObjectName(QStringLiteral("imgEXECodice"));
    imgEXECodice->setAutoRaise(true);
    imgEXECodice->setCursor(Qt::PointingHandCursor);
    // Clicking the button leaves the focus where it was, and Tab passes over it.
    imgEXECodice->setFocusPolicy(Qt::NoFocus);
    auto* keyRow = new QWidget(window);
    auto* keyLayout = new QHBoxLayout(keyRow);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    keyLayout->addWidget(txtCodice);
    keyLayout->addWidget(imgEXECodice);
    keyLayout->addStretch(1);
    f.addRow(QStringLiteral("Codice"), keyRow);
    cmbTitolo = f.addChoice(QStringLiteral("cmbTitolo"), QStringLiteral("Titolo Anagrafica"),
                            QStringLiteral("IDTitolo"));
    txtCognomeRS = f.addLine(QStringLiteral("txtCognomeRS"), QStringLiteral("Cognome o Ragione Sociale"),
                             QStringLiteral("sCognomeRS"), kStandard);
    makeBold(txtCognomeRS);
    f.useGrid(headGrid, 1);
    txtCodInterno = f.addLine(QStringLiteral("txtCodInterno"), QStringLiteral("Codice Interno"),
                              QStringLiteral("sCodInterno"), QStringLiteral("Serial"));
    cmbCategoria = f.addChoice(QStringLiteral("cmbCategoria"), QStringLiteral("Categoria"),
                               QStringLiteral("IDCategoria"));
    txtNome =
        f.addLine(QStringLiteral("txtNome"), QStringLiteral("Nome"), QStringLiteral("sNome"), kStandard);
    makeBold(txtNome);
    // The head is made column by column; Tab reads it row by row, as it stands on screen.
    QWidget* const inRows[] = {txtCodice, txtCodInterno, cmbTitolo, cmbCategoria, txtCognomeRS, txtNome};
    // Each step links a box to the one before it, hence the start at 1: six boxes, five links.
    for (size_t i = 1; i < std::size(inRows); ++i)
        QWidget::setTabOrder(inRows[i - 1], inRows[i]);

    // The card: address and contacts on the left, birth and fiscal data on the right, notes below.
    f.useGrid(bodyGrid, 0);
    // The two casts assign only the inherited part of the card: the returned pointers land in
    // members such as txtCap and txtNazione, which check uses later.
    static_cast<CardFields::Address&>(*this) = f.addAddress(townPrefix);
    static_cast<CardFields::Contacts&>(*this) = f.addContacts();
    f.useGrid(bodyGrid, 1);
    cmbSesso = f.addChoice(QStringLiteral("cmbSesso"), QStringLiteral("Sesso"), QStringLiteral("sSesso"),
                           CardFields::Kind::TextChoice);
    txtDataNascita = f.addLine(QStringLiteral("txtDataNascita"), QStringLiteral("Data di nascita"),
                               QStringLiteral("dtNascita"), QStringLiteral("Date"), CardFields::Kind::Date);
    // The foreign-birth box stands as the birth place's label.
    chkNascitaEstero = f.addCheck(QStringLiteral("chkNascitaEstero"), QStringLiteral("Nascita Estero"),
                                  QStringLiteral("bNascitaEstero"));
    // The other line boxes take a text as their label; here the label is the check box itself, so
    // box, row and binding are made one by one. Without the bind the birth place would be neither
    // shown nor saved with the other fields.
    txtLuogoNascita = makeBox<QLineEdit>(
        window, {.name = QStringLiteral("txtLuogoNascita"),
                 .tag = kStandard,
                 .maxLength = fieldWidth(QStringLiteral("tblAnagrafiche"), QStringLiteral("sLuogoNascita"))});
    f.addRow(chkNascitaEstero, txtLuogoNascita);
    f.bind(QStringLiteral("sLuogoNascita"), txtLuogoNascita, CardFields::Kind::Text);
    txtCodFisc = f.addLine(QStringLiteral("txtCodFisc"), QStringLiteral("Codice Fiscale"),
                           QStringLiteral("sCodiceFiscale"), kCode);
    txtPartIVA = f.addLine(QStringLiteral("txtPartIVA"), QStringLiteral("Partita IVA"),
                           QStringLiteral("sPartitaIVA"), kCode);
    txtCCIAA =
        f.addLine(QStringLiteral("txtCCIAA"), QStringLiteral("CCIAA"), QStringLiteral("sCCIAA"), kDigits);
    txtRegistroIVA = f.addLine(QStringLiteral("txtRegistroIVA"), QStringLiteral("Registro IVA"),
                               QStringLiteral("sRegistroIVA"), kDigits);
    // The notes below both columns.
    f.useGrid(bodyGrid, 0);
    txtNote =
        f.addMemo(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());
    f.widen(txtNote);

    actDataNascita = f.addRunButton(txtDataNascita, QStringLiteral("Data di nascita"),
                                    QStringLiteral("imgEXEDataNascita"), Lng::Pulsanti::Seleziona);
    connect(actDataNascita, &QAction::triggered, this, &PartyCard::pickBirthDate);
    actComuneNascita = f.addRunButton(txtLuogoNascita, QStringLiteral("Nascita Estero"),
                                      QStringLiteral("imgEXEComuneNascita"));
    connect(actComuneNascita, &QAction::triggered, this, &PartyCard::lookupBirthTown);
    CardFields::runOnShiftEnter(txtLuogoNascita, actComuneNascita);
    actCodFisc =
        f.addRunButton(txtCodFisc, QStringLiteral("Codice Fiscale"), QStringLiteral("imgEXECodFisc"));
    connect(actCodFisc, &QAction::triggered, this, &PartyCard::computeTaxCode);
    CardFields::runOnShiftEnter(txtCodFisc, actCodFisc);
}

// The title table and its fields come from the code table's description, those of the category are
// written out. The queries run on the archive, so it must be open by now.
void PartyCard::fillLists()
{
    const QSqlDatabase db = Archive::archive();
    // Both lists by their descriptions, as the register's lists sort.
    const auto byDescription = [](const QString& key, const QString& table) {
        return QStringLiteral("SELECT %1, sDescrizione FROM %2 ORDER BY %3")
            .arg(key, table, sqlOrderBy(table, QStringLiteral("sDescrizione")));
    };
    const CodeTableKeys& titles = codeTableKeys(CodeTable::TitoliAnagrafici);
    fnFillCombo(cmbTitolo, db, byDescription(titles.keyField, titles.table), titles.keyField,
                titles.listField(), {.addEmpty = true});
    fnFillCombo(cmbCategoria, db,
                byDescription(QStringLiteral("IDCatAnagrafica"), QStringLiteral("tblCatAnagrafiche")),
                QStringLiteral("IDCatAnagrafica"), QStringLiteral("sDescrizione"), {.addEmpty = true});
    // As the field table says, sorted: the empty item, "F", "M".
    cmbSesso->clear();
    cmbSesso->addItems({QString(), QStringLiteral("F"), QStringLiteral("M")});
    cmbSesso->setCurrentIndex(0);
}

void PartyCard::applyLanguage()
{
    m_fields.applyLanguage();
}

// A row still without a key shows an empty key box instead of a 0. The remembered town goes
// because it belongs to the party shown before: the next one may be born in the other Livo, and
// the tax code would silently take the wrong cadastral code.
void PartyCard::show(const RecordBackend& backend)
{
    const QVariant key = backend.value(QStringLiteral("IDAnagrafica"));
    txtCodice->setText(key.isNull() ? QString() : key.toString());
    m_fields.show(backend);
    m_birth.forget();
}

void PartyCard::write(RecordBackend& backend, bool adding) const
{
    m_fields.write(backend, adding);
}

void PartyCard::lock(bool editing)
{
    m_fields.lock(editing);
}

void PartyCard::enableButtons(bool editing, bool shown)
{
    m_fields.enableButtons(editing, shown);
}

// Trimming comes first, so a surname made only of blanks counts as missing; the boxes stay trimmed
// even when a check fails. The chain stops at the first false, so the user gets one message at a
// time.
bool PartyCard::check()
{
    m_fields.trim();
    const CardFields& f = m_fields;
    return f.checkRequired(txtCognomeRS, QStringLiteral("Cognome o Ragione Sociale")) &&
           f.checkNumber(txtNazione, QStringLiteral("Nazione")) &&
           f.checkFullLength(txtCap, QStringLiteral("Cap")) &&
           f.checkDate(txtDataNascita, QStringLiteral("Data di nascita"));
}

// The lists print the text they show, not their keys, and unsaved changes in the boxes are printed
// too. An empty key box gives 0 as the number.
void PartyCard::printRow(PrintRow& print) const
{
    const qint64 key = txtCodice->text().toLongLong();
    print.set(QStringLiteral("ID"), key)
        .set(QStringLiteral("Codice"), key)
        .set(QStringLiteral("CodiceInterno"), txtCodInterno->text())
        .set(QStringLiteral("Titolo"), cmbTitolo->currentText())
        .set(QStringLiteral("Categoria"), cmbCategoria->currentText())
        .set(QStringLiteral("CognomeRS"), txtCognomeRS->text())
        .set(QStringLiteral("Nome"), txtNome->text())
        .set(QStringLiteral("Sesso"), cmbSesso->currentText())
        .set(QStringLiteral("DataNascita"), CardFields::dateValue(txtDataNascita->text()))
        .set(QStringLiteral("LuogoNascita"), txtLuogoNascita->text())
        .set(QStringLiteral("CodiceFiscale"), txtCodFisc->text())
        .set(QStringLiteral("PartitaIVA"), txtPartIVA->text())
        .set(QStringLiteral("CCIAA"), txtCCIAA->text())
        .set(QStringLiteral("RegistroIVA"), txtRegistroIVA->text())
        .set(QStringLiteral("Note"), txtNote->toPlainText());
    printAddress(print);
    printContacts(print);
}

// Putting the table's spelling back in the box is what lets the tax code find the remembered town.
// Typing "livo" and picking one of the two rows leaves "Livo" in the box; computeTaxCode then
// compares "Livo" with the remembered name, finds them equal and takes that row without asking.
// Typing anything else afterwards breaks the match and the name is resolved again.
void PartyCard::lookupBirthTown()
{
    // The blanks the save takes off would otherwise make every town unknown.
    txtLuogoNascita->setText(txtLuogoNascita->text().trimmed());
    const BirthTown::Result r = m_birth.lookup(txtLuogoNascita->text());
    switch (r.outcome) {
    case BirthTown::Outcome::Found:
        txtLuogoNascita->setText(r.town.sComune.toString());
        chkNascitaEstero->setChecked(r.foreign());
        if (!txtCodFisc->hasFocus()) txtCodFisc->setFocus();
        break;
    case BirthTown::Outcome::NotFound:
        txtLuogoNascita->clear();
        chkNascitaEstero->setChecked(false);
        break;
    case BirthTown::Outcome::Cancelled:
    case BirthTown::Outcome::Failed:
        break; // nothing changes
    }
}

// The town is settled before the date is looked at, so an unknown town empties the code even when
// the date is missing too. Giving up the pick, or a failed read, leaves the code as it was. The
// foreign-birth box plays no part here: only the town's row counts.
void PartyCard::computeTaxCode()
{
    // A blank left at either end would make the name differ from the remembered one.
    txtLuogoNascita->setText(txtLuogoNascita->text().trimmed());
    const BirthTown::Result r = m_birth.forTaxCode(txtLuogoNascita->text());
    if (r.outcome == BirthTown::Outcome::NotFound) {
        txtCodFisc->clear();
        return;
    }
    if (r.outcome != BirthTown::Outcome::Found) return;
    const QVariant born = CardFields::dateValue(txtDataNascita->text());
    if (!born.isValid()) return; // no date, no code: the box keeps what it had
    txtCodFisc->setText(fnCalcCodFisc(txtCognomeRS->text(), txtNome->text(), born.toDate(),
                                      cmbSesso->currentText(), r.town.sCodiceCatastale.toString()));
    if (!txtPartIVA->hasFocus()) txtPartIVA->setFocus();
}

void PartyCard::pickBirthDate()
{
    // The picker lives on the stack and is gone when this method returns, so execDialog has to
    // last until the user has finished. It is given the date box first, as that is where it works.
    frmCalendar picker(m_window);
    picker.fnInit(txtDataNascita);
    prompt().execDialog(&picker);
}
