/*
 * Builds the summary grid and keeps its worked-out boxes in step with the rows and the typed
 * values. A change of transport, rate, discount or deposit during editing leads to recompute(),
 * where currentTotals() gathers rows and boxes, computeTotals() does the arithmetic and
 * showTotals() writes the results. Outside editing, recompute() first asks whether the stored
 * totals apply. The typed values have no copy in a member: the boxes hold them and are parsed
 * again on each pass.
 */
#include "DocTotalsPage.h"

#include "Archive.h"
#include "BoxOptions.h"
#include "CardFields.h"
#include "CodeTableKeys.h"
#include "DocRowModel.h"
#include "DocumentStore.h"
#include "FinalTotals.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "RecordFormController.h"
#include "cKeyValidator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

namespace D = Lng::DocumentiFiscali;

// A number of a box for the totals: Italian form, 2 decimals.
QString moneyText(Decimal d)
{
    return d.toString(2);
}

// The number a combo shows (a VAT rate, a discount), 0 for the empty item.
Decimal comboNumber(const QComboBox* cmb)
{
    // Reads the text of the item, not its key: an item showing 10 counts as 10 whatever its ID in
    // the table.
    return fnNumDec(cmb->currentText());
}

} // namespace

DocTotalsPage::DocTotalsPage(QWidget* window, CardFields& fields, Controls& c, const DocRowModel* rows,
                             std::function<bool()> editing, std::function<DocumentHeader()> stored)
    : QObject(window), m_c(c), m_rows(rows), m_editing(std::move(editing)), m_stored(std::move(stored))
{
    c.picRiepilogo = new QWidget(window);
    c.picRiepilogo->setObjectName(QStringLiteral("picRiepilogo"));
    auto* box = new QVBoxLayout(c.picRiepilogo);
    auto* titles = new QHBoxLayout;
    auto* title = new QLabel(lng(D::TitRiepilogo), c.picRiepilogo);
    title->setObjectName(QStringLiteral("lblTitRiepilogo"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* euro = new QLabel(lng(D::Euro), c.picRiepilogo);
    euro->setObjectName(QStringLiteral("lblTitEuro"));
    titles->addWidget(title);
    titles->addStretch(1);
    titles->addWidget(euro);
    box->addLayout(titles);
    auto* grid = new QGridLayout;
    // The third column takes the spare width, so the columns before it stay as narrow as their
    // contents.
    grid->setColumnStretch(2, 1);
    box->addLayout(grid);
    box->addStretch(1);
    // Must come before the first field is added, since the card places its fields in the grid it
    // was last given.
    fields.useGrid(grid);
    // Sets up an amount box in one place: bound to its field as a currency number, right-aligned
    // and at most 140 pixels wide.
    const auto money = [&fields](const char* name, const char* label, const char* field) {
        QLineEdit* e = fields.addLine(QLatin1String(name), QLatin1String(label), QLatin1String(field),
                                      QStringLiteral("Currency"), CardFields::Kind::Number);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaximumWidth(140);
        return e;
    };
    c.txtTotRigheE = money("txtTotRigheE", "Totale Righe", "curTotRigheE");
    c.txtIVARigheE = money("txtIVARigheE", "IVA Righe", "curIVARigheE");
    c.txtPrzTraspE = money("txtPrzTraspE", "Trasporto", "curPrzTraspE");
    // The limit counts characters, the decimal separator included: 999,99 just fits, 1000,00 does
    // not.
    c.txtPrzTraspE->setMaxLength(6);
    cKeyValidator::fnLimitDecimals(c.txtPrzTraspE, 2);
    c.cmbAlqTrasp = fields.addChoice(QStringLiteral("cmbAlqTrasp"), QStringLiteral("Aliquota IVA"),
                                     QStringLiteral("IDAlqTrasp"));
    c.txtIVATraspE = money("txtIVATraspE", "IVA Trasporto", "curIVATraspE");
    c.txtTotIVAE = money("txtTotIVAE", "Totale IVA", "curTotIVAE");
    c.txtTotNettoE = money("txtTotNettoE", "Totale Netto", "curTotNettoE");
    c.cmbSconto =
        fields.addChoice(QStringLiteral("cmbSconto"), QStringLiteral("Sconto"), QStringLiteral("IDSconto"));
    c.txtTotScontoE = money("txtTotScontoE", "Totale Sconto", "curTotScontoE");
    // The field is curAccontoE, without the "Tot" of the box's name; writeAmounts() stores the
    // amount under the same field name.
    c.txtTotAccontoE = money("txtTotAccontoE", "Acconto", "curAccontoE");
    c.txtTotAccontoE->setMaxLength(6);
    cKeyValidator::fnLimitDecimals(c.txtTotAccontoE, 2);
    c.txtImpDovutoE = money("txtImpDovutoE", "Importo Dovuto", "curImpDovutoE");
    c.txtImpDovutoE->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: grey;"));
    for (QComboBox* cmb : {c.cmbAlqTrasp, c.cmbSconto})
        cmb->setMaximumWidth(140);
    // The labels of the two lists, whose captions are fixed.
    const auto labelOf = [grid](QComboBox* cmb) {
        // Looks up the grid row of the combo and takes the widget in column 0 of that row. This
        // relies on the card putting a label there; if the widget is of another type the result is
        // null, which fixCaptions() allows for.
        int row = 0, col = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(cmb), &row, &col, &rs, &cs);
        return qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
    };
    m_rateLabel = labelOf(c.cmbAlqTrasp);
    m_discountLabel = labelOf(c.cmbSconto);
    // activated is sent for a choice by the user, not when code sets the index, so filling the
    // lists or showing a document does not start a calculation here.
    connect(c.cmbAlqTrasp, &QComboBox::activated, this, [this] {
        if (m_editing()) recompute();
    });
    connect(c.cmbSconto, &QComboBox::activated, this, [this] {
        if (m_editing()) recompute();
    });
    // These are the two amounts the user types. textEdited stays silent when code calls setText,
    // so showing or reformatting an amount does not come back here as an edit.
    for (QLineEdit* e : {c.txtPrzTraspE, c.txtTotAccontoE})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (m_editing() && e->hasFocus()) recompute();
        });
    c.cmbUnitaDiMisura = makeBox<QComboBox>(window, {.name = QStringLiteral("cmbUnitaDiMisura")});
    c.cmbUnitaDiMisura->hide();
}

void DocTotalsPage::fillLists()
{
    fnFillLookup(m_c.cmbAlqTrasp, CodeTable::AliquoteIVA);
    fnFillLookup(m_c.cmbSconto, CodeTable::Sconti);
    // In the table's order: the list only looks abbreviations up.
    const CodeTableKeys& units = codeTableKeys(CodeTable::UnitaDiMisura);
    // Key and caption columns come from the table's description, so the query and the combo follow
    // any change made there.
    fnFillCombo(m_c.cmbUnitaDiMisura, Archive::archive(), QStringLiteral("SELECT * FROM ") + units.table,
                units.keyField, units.listField(), {.addEmpty = true});
}

void DocTotalsPage::fixCaptions()
{
    if (m_rateLabel) m_rateLabel->setText(QStringLiteral("Aliquota I.V.A."));
    if (m_discountLabel) m_discountLabel->setText(QStringLiteral("Sconto"));
}

DocumentTotals DocTotalsPage::currentTotals(TotalsInput* inputOut) const
{
    DocumentHeader h;
    // A scratch header that carries just the two typed amounts; totalsInput() combines them with
    // the rows. The document's stored header plays no part here.
    h.curPrzTraspE = fnNumDec(m_c.txtPrzTraspE->text());
    h.curAccontoE = fnNumDec(m_c.txtTotAccontoE->text());
    DbError err = DbError::None;
    TotalsInput input = DocumentStore::totalsInput(Archive::archive(), h, m_rows->rows(), &err);
    // Transport rate and discount as the combos show them.
    input.transportRate = comboNumber(m_c.cmbAlqTrasp);
    // Both numbers are set after totalsInput(), because the scratch header was given no rate or
    // discount; set earlier, they would be lost when input is assigned.
    input.discount = comboNumber(m_c.cmbSconto);
    // Copied once the combos' numbers are in, so the caller gets exactly the input the totals were
    // computed from. A null pointer means the caller wants the totals alone.
    if (inputOut) *inputOut = input;
    return computeTotals(input);
}

// Writes the worked-out boxes and leaves transport and deposit alone. recompute() runs at each
// keystroke in those two, and rewriting them would reformat a half-typed number and move the
// cursor.
void DocTotalsPage::showTotals(const DocumentTotals& t)
{
    m_c.txtTotRigheE->setText(moneyText(t.totRighe));
    m_c.txtIVARigheE->setText(moneyText(t.ivaRighe));
    m_c.txtIVATraspE->setText(moneyText(t.ivaTrasp));
    m_c.txtTotIVAE->setText(moneyText(t.totIva));
    m_c.txtTotNettoE->setText(moneyText(t.totNetto));
    m_c.txtTotScontoE->setText(moneyText(t.totSconto));
    m_c.txtImpDovutoE->setText(moneyText(t.impDovuto));
}

void DocTotalsPage::recompute()
{
    // A final document keeps the totals it was issued with, whatever the tables say now; a draft's are
    // worked out from its rows and the tables of today.
    if (!m_editing()) {
        // The stored header is fetched only outside editing. When FinalTotals::apply() declines
        // it, control falls through to the calculation below, the same one used during editing.
        const DocumentHeader stored = m_stored();
        if (FinalTotals::apply(stored)) {
            showTotals(FinalTotals::stored(stored));
            return;
        }
    }
    showTotals(currentTotals());
}

void DocTotalsPage::lock()
{
    // The same seven boxes that showTotals() writes; a new worked-out box belongs in both places.
    // Transport and deposit are left out because the user types them.
    for (QLineEdit* e : {m_c.txtTotRigheE, m_c.txtIVARigheE, m_c.txtIVATraspE, m_c.txtTotIVAE,
                         m_c.txtTotNettoE, m_c.txtTotScontoE, m_c.txtImpDovutoE})
        e->setReadOnly(true);
}

void DocTotalsPage::showAmounts()
{
    // Here the two typed amounts are included as well. Each text is parsed and written back with
    // two decimals, so 12,5 becomes 12,50; an empty box stays empty and does not turn into a zero
    // amount.
    for (QLineEdit* e :
         {m_c.txtTotRigheE, m_c.txtIVARigheE, m_c.txtPrzTraspE, m_c.txtIVATraspE, m_c.txtTotIVAE,
          m_c.txtTotNettoE, m_c.txtTotScontoE, m_c.txtTotAccontoE, m_c.txtImpDovutoE})
        if (!e->text().isEmpty()) e->setText(moneyText(fnNumDec(e->text())));
}

// Covers the two typed amounts, each parsed from its box and handed over as a Decimal inside the
// QVariant. An empty box is stored as 0. The field names must match those the constructor bound to
// the boxes.
void DocTotalsPage::writeAmounts(RecordBackend& backend) const
{
    // Money goes in exactly, not through a double.
    for (const auto& [box, field] :
         {std::pair{m_c.txtPrzTraspE, "curPrzTraspE"}, std::pair{m_c.txtTotAccontoE, "curAccontoE"}})
        backend.setValue(QLatin1String(field), QVariant::fromValue(fnNumDec(box->text())));
}
