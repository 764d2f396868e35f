/*
 * Builds the price page and the warehouse page of an article's stock card and moves values between
 * their boxes and a DataSource. addBox enters each box in m_boxes with its field and kind, and
 * show, write, lock and check work through that list. check has to pass before write, which would
 * store an unreadable number as 0. What the user types in a price box goes through typed to
 * PriceCascade, whose answers are put into the other price boxes. Captions are held as functions,
 * and the labels stay empty until applyLanguage has run.
 */
#include "StockCardPages.h"

#include "BoxOptions.h"
#include "BoxSize.h"
#include "DataSource.h"
#include "Decimal.h"
#include "Icons.h"
#include "Language.h"
#include "Numbers.h"
#include "PrintButton.h"
#include "PrintRow.h"
#include "Schema.h"
#include "TypingLimit.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace {

const QString kCard = QStringLiteral("tblMagazzino");

// Boxes, card fields and print columns follow the same pattern: the stem "curPrzIVAEsclusa" with 2
// and "E" gives "curPrzIVAEsclusa2E".
QString numbered(const char* stem, int n, const char* suffix = "")
{
    return QLatin1String(stem) + QString::number(n) + QLatin1String(suffix);
}

// A caption of the language table, read when the language is applied.
std::function<QString()> caption(const LngKey& key, int n = 0)
{
    // The number 0 means a caption without a number. The key is captured by value, so the function
    // can be kept after this call has ended.
    return [key, n] { return n ? lng(key) + QLatin1Char(' ') + QString::number(n) : lng(key); };
}

// "Listino 2 - Ricarico %": the list and the column of a price box.
std::function<QString()> listCaption(int n, const LngKey& column)
{
    // Both parts are looked up at each call, so the text follows a change of language.
    return [n, column] { return caption(Lng::Articoli::Listino, n)() + QStringLiteral(" - ") + lng(column); };
}

// A number of a REAL field as the boxes show it: Italian form, no grouping, no trailing zeros.
QString realText(const QVariant& v)
{
    // A missing value gives an empty text and not "0".
    if (v.isNull() || !v.isValid()) return {};
    QLocale it(QLocale::Italian);
    it.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide the rounding remainder of a double: 0.1 + 0.2 shows as
    // "0,3", and 12.50 as "12,5".
    return it.toString(v.toDouble(), 'g', 15);
}

} // namespace

// rate and editing are kept as functions and asked at each keystroke, so the cascade works with
// the rate and the mode of that moment. The window is the parent of this object and of both pages,
// and so deletes them.
StockCardPages::StockCardPages(QWidget* window, std::function<QString()> rate, std::function<bool()> editing)
    : QObject(window), m_window(window), m_rate(std::move(rate)), m_editing(std::move(editing))
{
    using K = Kind;

    // Listini: the purchase price, then for each list its markup and its prices without and with VAT.
    listini = new QWidget(window);
    listini->setObjectName(QStringLiteral("picListini"));
    auto* prices = new QGridLayout;
    // Puts a label without text into the heading row; its caption function waits in m_labels for
    // applyLanguage.
    const auto head = [&](int column, std::function<QString()> text) {
        auto* label = new QLabel(listini);
        label->setAlignment(Qt::AlignCenter);
        prices->addWidget(label, 0, column);
        m_labels.append({label, std::move(text)});
    };
    head(1, caption(Lng::Articoli::TitRicarico));
    head(2, caption(Lng::Articoli::PrzIVAEsclusa));
    head(3, caption(Lng::Articoli::PrzIVAInclusa));
    const auto rowLabel = [&](int row, std::function<QString()> text) {
        auto* label = new QLabel(listini);
        prices->addWidget(label, row, 0);
        m_labels.append({label, std::move(text)});
    };
    rowLabel(1, caption(Lng::Articoli::PrzAcquisto));
    txtPrzAcquistoE = addBox(listini, QStringLiteral("txtPrzAcquistoE"), QStringLiteral("curPrzAcquistoE"),
                             K::Money, 9, QStringLiteral("Currency"), caption(Lng::Articoli::PrzAcquisto));
    // The purchase price stands in column 2, under the heading for prices without VAT, and has no
    // box in the other two columns.
    prices->addWidget(txtPrzAcquistoE, 1, 2);
    // Lists count from 1 in names, fields and captions, but from 0 in the arrays. List n sits at
    // index n - 1 and in grid row n + 1, so list 1 is in row 2, below the purchase price.
    for (int n = 1; n <= 3; ++n) {
        rowLabel(n + 1, caption(Lng::Articoli::Listino, n));
        txtRicListino[n - 1] =
            addBox(listini, numbered("txtRicListino", n), numbered("dRicListino", n), K::Percent, 3,
                   QStringLiteral("Integer"), listCaption(n, Lng::Articoli::TitRicarico));
        txtRicListino[n - 1]->setAlignment(Qt::AlignCenter);
        txtRicListino[n - 1]->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
        txtPrzIVAEsclusaE[n - 1] =
            addBox(listini, numbered("txtPrzIVAEsclusa", n, "E"), numbered("curPrzIVAEsclusa", n, "E"),
                   K::Money, 9, QStringLiteral("Currency"), listCaption(n, Lng::Articoli::PrzIVAEsclusa));
        txtPrzIVAInclusaE[n - 1] =
            addBox(listini, numbered("txtPrzIVAInclusa", n, "E"), numbered("curPrzIVAInclusa", n, "E"),
                   K::Money, 9, QStringLiteral("Currency"), listCaption(n, Lng::Articoli::PrzIVAInclusa));
        prices->addWidget(txtRicListino[n - 1], n + 1, 1);
        prices->addWidget(txtPrzIVAEsclusaE[n - 1], n + 1, 2);
        prices->addWidget(txtPrzIVAInclusaE[n - 1], n + 1, 3);
    }
    // Column 0 gets no stretch, so the row labels keep their own width and the three value columns
    // share the rest.
    for (int c = 1; c <= 3; ++c)
        prices->setColumnStretch(c, 1);
    auto* listiniLayout = new QVBoxLayout(listini);
    listiniLayout->addLayout(prices);
    listiniLayout->addStretch(1);

    // The cascade follows what the user types, never what it writes itself.
    connect(txtPrzAcquistoE, &QLineEdit::textEdited, this, [this] { typed(PriceCascade::Box::Purchase, 0); });
    for (int n = 1; n <= 3; ++n) {
        // n is captured by value, because the loop variable is gone by the time the signal
        // arrives.
        connect(txtRicListino[n - 1], &QLineEdit::textEdited, this,
                [this, n] { typed(PriceCascade::Box::Markup, n); });
        connect(txtPrzIVAEsclusaE[n - 1], &QLineEdit::textEdited, this,
                [this, n] { typed(PriceCascade::Box::Net, n); });
        connect(txtPrzIVAInclusaE[n - 1], &QLineEdit::textEdited, this,
                [this, n] { typed(PriceCascade::Box::Gross, n); });
    }

    // Magazzino: bar code, thresholds, and for each warehouse its position and quantities.
    magazzino = new QWidget(window);
    magazzino->setObjectName(QStringLiteral("picMagazzino"));
    auto* stock = new QGridLayout;
    // Takes two neighbouring grid columns, the label in the given one and the box in the next. The
    // buddy lets a shortcut in the label's text move the focus to the box.
    const auto labelled = [&](int row, int column, std::function<QString()> text, QWidget* box) {
        auto* label = new QLabel(magazzino);
        label->setBuddy(box);
        stock->addWidget(label, row, column);
        stock->addWidget(box, row, column + 1);
        m_labels.append({label, std::move(text)});
    };
    // The length 0 has no effect here: for a text box addBox takes the width of the field in the
    // schema.
    txtBarCode = addBox(magazzino, QStringLiteral("txtBarCode"), QStringLiteral("sBarCode"), K::Text, 0,
                        QStringLiteral("Integer"), caption(Lng::Articoli::BarCode));
    txtBarCode->setAlignment(Qt::AlignCenter);
    // This has to come after addBox, which sets the limit that is read back here.
    fnShowDigitsWhole(txtBarCode, txtBarCode->maxLength());
    imgEXEBarCode = new QToolButton(magazzino);
    imgEXEBarCode->setObjectName(QStringLiteral("imgEXEBarCode"));
    findBarCode = fnPictureButton(imgEXEBarCode, IconRole::Lookup, QString());
    // The box and its lookup button have to share one grid cell, so a plain widget holds them
    // both; the box takes the spare width.
    auto* barCodeRow = new QWidget(magazzino);
    auto* barCodeLayout = new QHBoxLayout(barCodeRow);
    barCodeLayout->setContentsMargins(0, 0, 0, 0);
    barCodeLayout->addWidget(txtBarCode, 1);
    barCodeLayout->addWidget(imgEXEBarCode);
    labelled(0, 0, caption(Lng::Articoli::BarCode), barCodeRow);
    imgEXEStampaEtichette = new PrintButton(magazzino);
    imgEXEStampaEtichette->setObjectName(QStringLiteral("imgEXEStampaEtichette"));
    stock->addWidget(imgEXEStampaEtichette, 0, 3, Qt::AlignLeft);
    txtScortaMinima =
        addBox(magazzino, QStringLiteral("txtScortaMinima"), QStringLiteral("iScortaMinima"), K::Quantity, 8,
               QStringLiteral("Currency"), caption(Lng::Articoli::ScortaMinima));
    txtScortaAllarme =
        addBox(magazzino, QStringLiteral("txtScortaAllarme"), QStringLiteral("iScortaAllarme"), K::Quantity,
               8, QStringLiteral("Currency"), caption(Lng::Articoli::ScortaAllarme));
    labelled(1, 0, caption(Lng::Articoli::ScortaMinima), txtScortaMinima);
    labelled(1, 2, caption(Lng::Articoli::ScortaAllarme), txtScortaAllarme);
    for (int n = 1; n <= 3; ++n) {
        // Each warehouse needs a column for labels and one for boxes: the first takes columns 0
        // and 1, the second 2 and 3, the third 4 and 5.
        const int column = (n - 1) * 2;
        txtPosizione[n - 1] =
            addBox(magazzino, numbered("txtPosizione", n), numbered("sPosizione", n), K::Text, 0,
                   QStringLiteral("Standard"), caption(Lng::Articoli::Posizione, n));
        txtQtaDisp[n - 1] = addBox(magazzino, numbered("txtQtaDisp", n), numbered("iQtaDisp", n), K::Quantity,
                                   8, QStringLiteral("Currency"), caption(Lng::Articoli::QtaDisponibile, n));
        txtQtaImp[n - 1] = addBox(magazzino, numbered("txtQtaImp", n), numbered("iQtaImp", n), K::Quantity, 8,
                                  QStringLiteral("Currency"), caption(Lng::Articoli::QtaImpegnata, n));
        txtQtaOrd[n - 1] = addBox(magazzino, numbered("txtQtaOrd", n), numbered("iQtaOrd", n), K::Quantity, 8,
                                  QStringLiteral("Currency"), caption(Lng::Articoli::QtaOrdinata, n));
        labelled(3, column, caption(Lng::Articoli::Posizione, n), txtPosizione[n - 1]);
        labelled(4, column, caption(Lng::Articoli::QtaDisponibile, n), txtQtaDisp[n - 1]);
        labelled(5, column, caption(Lng::Articoli::QtaImpegnata, n), txtQtaImp[n - 1]);
        labelled(6, column, caption(Lng::Articoli::QtaOrdinata, n), txtQtaOrd[n - 1]);
    }
    // Row 2 holds nothing and serves as a gap between the thresholds in row 1 and the warehouses
    // in rows 3 to 6.
    stock->setRowMinimumHeight(2, 12);
    auto* magazzinoLayout = new QVBoxLayout(magazzino);
    magazzinoLayout->addLayout(stock);
    magazzinoLayout->addStretch(1);
}

QLineEdit* StockCardPages::addBox(QWidget* page, const QString& name, const QString& field, Kind kind,
                                  int maxLength, const QString& tag, std::function<QString()> label)
{
    const bool text = kind == Kind::Text;
    // QLineEdit's own maxLength would also cut a longer text given by setText, so number boxes
    // pass 0 here and get a TypingLimit below.
    auto* box =
        makeBox<QLineEdit>(page, {.name = name,
                                  .tag = tag,
                                  .maxLength = text ? fieldWidth(kCard, field) : 0,
                                  .maxWidth = text ? 0 : 140,
                                  .align = text ? Qt::Alignment() : Qt::AlignRight | Qt::AlignVCenter});
    // Numbers limit typing only: a computed value shows whole. A quantity is stored with 3 decimals, as
    // a document row's.
    if (!text) new TypingLimit(box, maxLength, kind == Kind::Quantity ? 3 : -1);
    // The order of creation becomes the order in which check goes through the boxes, and so
    // decides which faulty box is reported first.
    m_boxes.append({field, box, kind, std::move(label)});
    return box;
}

void StockCardPages::applyLanguage()
{
    // Each caption function is called anew, so this can run again after every change of language.
    for (const auto& [label, text] : std::as_const(m_labels))
        label->setText(text());
    findBarCode->setToolTip(lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") +
                            lng(Lng::Articoli::BarCode) + QLatin1Char(']'));
}

void StockCardPages::show(const DataSource& card)
{
    // A card being added may have no current row and still has values to show, hence the second
    // test. When neither holds, every box is emptied, so nothing of the article shown before
    // remains.
    const bool shown = card.hasCurrent() || card.editMode() != DataSource::EditMode::None;
    for (const Box& b : std::as_const(m_boxes)) {
        const QVariant v = shown ? card.value(b.field) : QVariant();
        switch (b.kind) {
        case Kind::Text:
            b.box->setText(v.toString());
            break;
        case Kind::Money:
            // A missing amount leaves the box empty, so it can be told from a price of zero.
            b.box->setText(v.isNull() || !v.isValid() ? QString() : fnNumDec(v).toShortString());
            break;
        case Kind::Quantity:
        case Kind::Percent:
            b.box->setText(realText(v));
            break;
        }
    }
}

// Takes over every box, changed or not, and leaves storing the card to the caller. A number box
// left empty comes back as a zero the next time the card is shown.
void StockCardPages::write(DataSource& card) const
{
    for (const Box& b : std::as_const(m_boxes)) {
        const QString text = b.box->text();
        if (b.kind == Kind::Text) {
            // An empty text goes into the field as null and not as an empty string.
            card.setValue(b.field, text.isEmpty() ? QVariant() : QVariant(text));
            continue;
        }
        // Checked before: a number box holds a number or nothing, which counts as 0.
        card.setValue(b.field, QVariant::fromValue(Decimal::parse(text).value_or(Decimal())));
    }
}

void StockCardPages::lock(bool editing)
{
    // Read-only and not disabled, so the user can still select and copy a value while the card is
    // not being edited.
    for (const Box& b : std::as_const(m_boxes))
        b.box->setReadOnly(!editing);
}

bool StockCardPages::check()
{
    for (const Box& b : std::as_const(m_boxes)) {
        // The trimmed text is put back into the box, text boxes included, so write later stores it
        // without the outer blanks.
        b.box->setText(b.box->text().trimmed());
        // Text has no format to check, and an empty number box is accepted because write turns it
        // into 0.
        if (b.kind == Kind::Text || b.box->text().isEmpty()) continue;
        if (!Decimal::parse(b.box->text())) {
            // The caption is fetched only now, so the message names the box in the current
            // language. The check ends at the first faulty box.
            fnShowOwnError(errFormatoDati, b.label());
            return false;
        }
    }
    return true;
}

void StockCardPages::fillPrint(PrintRow& row) const
{
    // The values come from the boxes and not from the card, so the print row holds what stands on
    // the pages, stored or not.
    const auto num = [](const QLineEdit* box) { return fnNumVal(box->text()); };
    const auto money = [](const QLineEdit* box) { return QVariant::fromValue(fnNumDec(box->text())); };
    row.set(QStringLiteral("BarCode"), txtBarCode->text())
        .set(QStringLiteral("ScortaMinima"), num(txtScortaMinima))
        .set(QStringLiteral("ScortaAllarme"), num(txtScortaAllarme));
    for (int n = 1; n <= 3; ++n) {
        row.set(numbered("Posizione", n), txtPosizione[n - 1]->text())
            .set(numbered("QuantitaDisponibile", n), num(txtQtaDisp[n - 1]))
            .set(numbered("QuantitaImpegnata", n), num(txtQtaImp[n - 1]))
            .set(numbered("QuantitaOrdinata", n), num(txtQtaOrd[n - 1]))
            .set(numbered("RicaricoListino", n), num(txtRicListino[n - 1]))
            .set(numbered("PrezzoIVAEsclusa", n, "E"), money(txtPrzIVAEsclusaE[n - 1]))
            .set(numbered("PrezzoIVAInclusa", n, "E"), money(txtPrzIVAInclusaE[n - 1]));
    }
    row.set(QStringLiteral("PrezzoAcquistoE"), money(txtPrzAcquistoE));
}

QLineEdit* StockCardPages::priceBox(PriceCascade::Box box, int list) const
{
    // list has to be 1 to 3 for a box of a price list, as it is used less 1 as the index; for the
    // purchase price it is not looked at. Gross leaves the switch and is answered by the last
    // return, so every path gives a box.
    switch (box) {
    case PriceCascade::Box::Purchase:
        return txtPrzAcquistoE;
    case PriceCascade::Box::Markup:
        return txtRicListino[list - 1];
    case PriceCascade::Box::Net:
        return txtPrzIVAEsclusaE[list - 1];
    case PriceCascade::Box::Gross:
        break;
    }
    return txtPrzIVAInclusaE[list - 1];
}

PriceCascade::Texts StockCardPages::prices() const
{
    // The texts are passed on as typed, without conversion, so a half-typed number reaches
    // PriceCascade as it stands.
    PriceCascade::Texts t;
    t.purchase = txtPrzAcquistoE->text();
    for (int n = 1; n <= 3; ++n) {
        t.markup[n - 1] = txtRicListino[n - 1]->text();
        t.net[n - 1] = txtPrzIVAEsclusaE[n - 1]->text();
        t.gross[n - 1] = txtPrzIVAInclusaE[n - 1]->text();
    }
    return t;
}

void StockCardPages::typed(PriceCascade::Box box, int list)
{
    // Outside an edit the boxes only show stored values, and nothing may be worked out over them.
    if (!m_editing()) return;
    // The texts are collected once, before the first box is written, so all changes rest on the
    // same state. A change for Net of list 2 goes to txtPrzIVAEsclusaE[1]. As setText sends no
    // textEdited, one keystroke runs the cascade once.
    for (const PriceCascade::Change& c : PriceCascade::typed(prices(), m_rate(), box, list))
        priceBox(c.box, c.list)->setText(c.text);
}
