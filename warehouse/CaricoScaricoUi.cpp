/*
 * Creates the widgets of the stock dialog and lays them out, then gives them their texts in the
 * current language. setupUi makes everything without captions, and applyLanguage fills them in, so
 * it has to run second. The two halves are tied by object names: setupUi derives a label's name
 * from its field's, and applyLanguage looks the label up by that name. The look-up buttons also
 * need a default action, set between the two calls, because their tooltips are written to it.
 */
#include "CaricoScaricoUi.h"

#include "BoxOptions.h"
#include "DialogFrame.h"
#include "Language.h"
#include "cKeyValidator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace {

// The button gets a name but neither icon nor action. Its default action must be set before
// applyLanguage, which uses it without a test for null.
QToolButton* lookupButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Fills the members with widgets that have the dialog or one of its pages as parent, so Qt deletes
// them with it. Creation order matters as well as layout: Qt's Tab order follows it unless it is
// set otherwise.
void CaricoScaricoUi::setupUi(QDialog* dialog)
{
    // The frame object is local to this method; what is needed later, the icon and the title
    // label, is copied into members from it.
    DialogFrame frame(dialog);
    QVBoxLayout* top = frame.body;
    imgIcona = frame.imgIcona;
    lblFrmTitle = frame.lblFrmTitle;
    lblUpdated = new QLabel(dialog);
    lblUpdated->setObjectName(QStringLiteral("lblUpdated"));
    lblUpdated->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Hidden and without text at the start: whoever has something to announce sets the text and
    // shows it.
    lblUpdated->hide();
    frame.band->addWidget(lblUpdated);

    // The article: key, internal code, bar code and description, each with its look-up.
    auto* head = new QGridLayout;
    txtCodice = makeBox<QLineEdit>(
        dialog,
        {.name = QStringLiteral("txtCodice"), .maxLength = 10, .align = Qt::AlignHCenter | Qt::AlignVCenter});
    imgEXECodice = lookupButton(dialog, "imgEXECodice");
    txtCodInterno = makeBox<QLineEdit>(dialog, {.name = QStringLiteral("txtCodInterno"),
                                                .tag = QStringLiteral("Serial"),
                                                .maxLength = 10,
                                                .align = Qt::AlignHCenter | Qt::AlignVCenter});
    imgEXECodInterno = lookupButton(dialog, "imgEXECodInterno");
    txtBarCode = makeBox<QLineEdit>(dialog, {.name = QStringLiteral("txtBarCode"),
                                             .tag = QStringLiteral("Integer"),
                                             .maxLength = 13,
                                             .align = Qt::AlignHCenter | Qt::AlignVCenter});
    imgEXEBarCode = lookupButton(dialog, "imgEXEBarCode");
    txtDescrizione = makeBox<QLineEdit>(dialog, {.name = QStringLiteral("txtDescrizione"),
                                                 .tag = QStringLiteral("Standard"),
                                                 .maxLength = 80,
                                                 .align = Qt::AlignLeft | Qt::AlignVCenter});
    // This bold copy of the description's font is used again below for the total, so both stand
    // out alike.
    QFont bold = txtDescrizione->font();
    bold.setBold(true);
    txtDescrizione->setFont(bold);
    imgEXEDescrizione = lookupButton(dialog, "imgEXEDescrizione");
    cmbScheda = makeBox<QComboBox>(dialog, {.name = QStringLiteral("cmbScheda")});
    const std::array<std::pair<QLineEdit*, QToolButton*>, 3> codes{
        {{txtCodice, imgEXECodice}, {txtCodInterno, imgEXECodInterno}, {txtBarCode, imgEXEBarCode}}};
    // Each code takes two grid columns, the box and its button, with the label across both. For i
    // = 1, lblCodInterno spans columns 2 and 3 of row 0, the box sits in column 2 of row 1 and the
    // button in column 3. The three pairs fill columns 0 to 5, which leaves column 6 to cmbScheda.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(dialog);
        // Drops the three-letter prefix of the field's name: txtBarCode gives lblBarCode.
        // applyLanguage finds the label by this name, so renaming a field without changing the
        // caption table leaves its label empty.
        label->setObjectName(QStringLiteral("lbl") + codes[i].first->objectName().mid(3));
        head->addWidget(label, 0, i * 2, 1, 2);
        head->addWidget(codes[i].first, 1, i * 2);
        head->addWidget(codes[i].second, 1, i * 2 + 1);
    }
    head->addWidget(cmbScheda, 1, 6);
    auto* lblDescrizione = new QLabel(dialog);
    lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    // The description runs under the three codes: its label covers columns 0 to 5, the box 0 to 4,
    // and the button takes column 5, in line with the last button above.
    head->addWidget(lblDescrizione, 2, 0, 1, 6);
    head->addWidget(txtDescrizione, 3, 0, 1, 5);
    head->addWidget(imgEXEDescrizione, 3, 5);
    top->addLayout(head);

    // The two pages: the fields and the article list. The fields are made, and so visited by Tab, in
    // the order of the page: the operation on top, which a document row cannot change, so that from the
    // quantity Tab goes to the unit and then to Esegui whether the dialog posts stock or writes a row.
    pages = new QStackedWidget(dialog);
    picCampi = new QWidget(pages);
    picCampi->setObjectName(QStringLiteral("picCampi"));
    auto* grid = new QGridLayout(picCampi);
    cmbOperazione = makeBox<QComboBox>(picCampi, {.name = QStringLiteral("cmbOperazione")});
    chkAggPrezzi = new QCheckBox(picCampi);
    chkAggPrezzi->setObjectName(QStringLiteral("chkAggPrezzi"));
    cmbMagazzino = makeBox<QComboBox>(picCampi, {.name = QStringLiteral("cmbMagazzino")});
    // This box and the others marked readOnly and noFocus show values and take no typing. They are
    // left out of the Tab path, which is how Tab can go from the quantity to the unit and on to
    // Esegui past the total.
    txtQtaDisp = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtQtaDisp"),
                                               .tag = QStringLiteral("Integer"),
                                               .align = Qt::AlignRight | Qt::AlignVCenter,
                                               .readOnly = true,
                                               .noFocus = true});
    txtQtaImp = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtQtaImp"),
                                              .tag = QStringLiteral("Integer"),
                                              .align = Qt::AlignRight | Qt::AlignVCenter,
                                              .readOnly = true,
                                              .noFocus = true});
    txtQtaOrd = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtQtaOrd"),
                                              .tag = QStringLiteral("Integer"),
                                              .align = Qt::AlignRight | Qt::AlignVCenter,
                                              .readOnly = true,
                                              .noFocus = true});
    txtSitMag = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtSitMag"),
                                              .tag = QStringLiteral("Standard"),
                                              .align = Qt::AlignHCenter | Qt::AlignVCenter,
                                              .readOnly = true,
                                              .noFocus = true});
    cmbListino = makeBox<QComboBox>(picCampi, {.name = QStringLiteral("cmbListino")});
    txtPrzIVAEsclusaE = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtPrzIVAEsclusaE"),
                                                      .tag = QStringLiteral("Currency"),
                                                      .maxLength = 9,
                                                      .align = Qt::AlignRight | Qt::AlignVCenter});
    cmbSconto = makeBox<QComboBox>(picCampi, {.name = QStringLiteral("cmbSconto")});
    txtPrzUnitarioE = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtPrzUnitarioE"),
                                                    .tag = QStringLiteral("Currency"),
                                                    .maxLength = 10,
                                                    .align = Qt::AlignRight | Qt::AlignVCenter,
                                                    .readOnly = true,
                                                    .noFocus = true});
    cmbAliquotaIVA = makeBox<QComboBox>(picCampi, {.name = QStringLiteral("cmbAliquotaIVA")});
    txtPrzIVAInclusaE = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtPrzIVAInclusaE"),
                                                      .tag = QStringLiteral("Currency"),
                                                      .maxLength = 10,
                                                      .align = Qt::AlignRight | Qt::AlignVCenter,
                                                      .readOnly = true,
                                                      .noFocus = true});
    // The 6 characters include the separator: with three decimals there is room for two digits
    // before it, as in 12,345, while a whole number may have six digits.
    txtQta = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtQta"),
                                           .tag = QStringLiteral("Currency"),
                                           .maxLength = 6,
                                           .align = Qt::AlignHCenter | Qt::AlignVCenter});
    // A row stores its quantity with 3 decimals.
    cKeyValidator::fnLimitDecimals(txtQta, 3);
    cmbUnitaDiMisura = makeBox<QComboBox>(picCampi, {.name = QStringLiteral("cmbUnitaDiMisura")});
    txtTotEuro = makeBox<QLineEdit>(picCampi, {.name = QStringLiteral("txtTotEuro"),
                                               .tag = QStringLiteral("Currency"),
                                               .maxLength = 13,
                                               .align = Qt::AlignRight | Qt::AlignVCenter,
                                               .readOnly = true,
                                               .noFocus = true});
    txtTotEuro->setFont(bold);
    // The operation has its label and box placed by hand in rows 0 and 1, with the price check box
    // beside it over columns 1 to 4. The loop below therefore starts at row 2.
    auto* lblOperazione = new QLabel(picCampi);
    lblOperazione->setObjectName(QStringLiteral("lblOperazione"));
    grid->addWidget(lblOperazione, 0, 0);
    grid->addWidget(cmbOperazione, 1, 0);
    grid->addWidget(chkAggPrezzi, 1, 1, 1, 4);
    // The order of this list sets the place of each field in the grid, and the order of creation
    // above sets the Tab order. The two agree now; a field added or moved has to change in both,
    // or Tab will jump about the page.
    const QList<QWidget*> fields{cmbMagazzino,     txtQtaDisp,     txtQtaImp,         txtQtaOrd,
                                 txtSitMag,        cmbListino,     txtPrzIVAEsclusaE, cmbSconto,
                                 txtPrzUnitarioE,  cmbAliquotaIVA, txtPrzIVAInclusaE, txtQta,
                                 cmbUnitaDiMisura, txtTotEuro};
    for (int i = 0; i < fields.size(); ++i) {
        auto* label = new QLabel(picCampi);
        label->setObjectName(QStringLiteral("lbl") + fields[i]->objectName().mid(3));
        // Five fields to a line, each line taking two grid rows, labels above boxes. For txtQta, i
        // = 11: 11 / 5 is 2, so its label is in row 6, its box in row 7, and 11 % 5 puts it in
        // column 1.
        const int row = 2 + (i / 5) * 2, col = i % 5;
        grid->addWidget(label, row, col);
        grid->addWidget(fields[i], row + 1, col);
    }
    // The fields are added first, so they are page 0 and the page shown at the start; the article
    // list is page 1. Swapping the two calls would change both.
    pages->addWidget(picCampi);
    grdMain = new QTableView(pages);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    // The list is for picking one article: a click selects the whole row, one row at a time, and
    // no cell can be edited in place.
    grdMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMain->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages->addWidget(grdMain);
    top->addWidget(pages);

    pbrSave = new QProgressBar(dialog);
    pbrSave->setObjectName(QStringLiteral("pbrSave"));
    // The bar counts in percent and stays hidden until a save needs it. It shares the button row
    // with a stretch of the same weight, which keeps the buttons at the right while the bar is
    // hidden.
    pbrSave->setRange(0, 100);
    pbrSave->hide();
    frame.buttons->addWidget(pbrSave, 1);
    frame.buttons->addStretch(1);
    // Esegui and Chiudi are made without text and get it from applyLanguage. The question mark is
    // the same in every language, so applyLanguage leaves that button alone.
    cmdEsegui = frame.addButton("cmdEsegui", QString());
    cmdChiudi = frame.addButton("cmdChiudi", QString());
    cmdAiuto = frame.addButton("cmdAiuto", QStringLiteral("?"));
    // Tab ends on Esegui: Chiudi, which drops the row being entered, is Esc's (and the mouse's).
    cmdChiudi->setFocusPolicy(Qt::ClickFocus);
    cmdAiuto->setFocusPolicy(Qt::ClickFocus);
}

// Changes texts and nothing else, so it can be called again after a change of language. It must
// follow setupUi, whose labels and buttons it uses.
void CaricoScaricoUi::applyLanguage(QDialog* dialog)
{
    using namespace Lng::CaricoScarico;
    const QString title = lng(Titolo);
    dialog->setWindowTitle(title);
    lblFrmTitle->setText(title);
    // Pairs the name of each label made by setupUi with its text: the three codes, the
    // description, the operation and the fourteen fields of the loop make 19. The size is written
    // out, so a new field needs its row here and a higher number.
    const std::array<std::pair<const char*, LngKey>, 19> captions{{
        {"lblCodice", Codice},
        {"lblCodInterno", CodiceInterno},
        {"lblBarCode", BarCode},
        {"lblDescrizione", Descrizione},
        {"lblMagazzino", Magazzino},
        {"lblQtaDisp", QtaDisponibile},
        {"lblQtaImp", QtaImpegnata},
        {"lblQtaOrd", QtaOrdinata},
        {"lblSitMag", Situazione},
        {"lblListino", Listino},
        {"lblPrzIVAEsclusaE", PrzIVAEsclusa},
        {"lblSconto", Sconto},
        {"lblPrzUnitarioE", PrzUnitario},
        {"lblAliquotaIVA", AliquotaIVA},
        {"lblPrzIVAInclusaE", PrzIVAInclusa},
        {"lblQta", Quantita},
        {"lblUnitaDiMisura", Lng::Articoli::UnitaDiMisura},
        {"lblOperazione", Operazione},
        {"lblTotEuro", Totale},
    }};
    // A name that matches no label is passed over in silence, so a misspelt entry shows up as a
    // missing caption and not as an error.
    for (const auto& [name, key] : captions)
        if (auto* l = dialog->findChild<QLabel*>(QLatin1String(name))) l->setText(lng(key));
    // Replaces the plain caption that the loop has just set, adding the currency in capitals: with
    // the texts "Totale" and "Euro" the label reads "Totale EURO". It has to stay after the loop.
    // The label is used without a test, so setupUi must go on making one of this name.
    dialog->findChild<QLabel*>(QStringLiteral("lblTotEuro"))
        ->setText(lng(Totale) + QLatin1Char(' ') + lng(Euro).toUpper());
    chkAggPrezzi->setText(lng(AggiornaPrezzi));
    cmdEsegui->setText(lng(Lng::Pulsanti::Esegui));
    cmdChiudi->setText(lng(Lng::Pulsanti::Chiudi));
    const std::array<std::pair<QToolButton*, QString>, 4> tips{{{imgEXECodice, lng(Codice)},
                                                                {imgEXECodInterno, lng(CodiceInterno)},
                                                                {imgEXEBarCode, lng(BarCode)},
                                                                {imgEXEDescrizione, lng(Descrizione)}}};
    // The tooltip is set on the default action because the button takes its own from there. It
    // joins the verb and the field's caption, for example "Seleziona [Codice]".
    for (const auto& [button, caption] : tips)
        button->defaultAction()->setToolTip(lng(Lng::Pulsanti::Seleziona) + QStringLiteral(" [") + caption +
                                            QLatin1Char(']'));
}
