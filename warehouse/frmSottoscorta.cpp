/*
 * Shows a modal list of articles with their stock situation and lets the user pick one. The owner
 * calls fnInit() for the texts and sizes, then fills the list with fnSelectRecord() for the whole
 * catalogue or fnShowRighe() for the rows of a document. Both clear the list and pass what
 * UnderStock returns to addRows(), and Sottoscorta() then tells whether there is anything to show.
 * Choosing a row stores its article in m_selected and accepts the dialog; closing rejects it.
 */
#include "frmSottoscorta.h"

#include "DialogFrame.h"
#include "Icons.h"
#include "ItemKeys.h"
#include "Language.h"
#include "Platform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Has to differ from kItemKeyRole, because both values are stored in column 0 of the same item.
constexpr int kArticleRole = Qt::UserRole + 1;
// Columns: Codice, two hidden ones, Descrizione, Situazione.
constexpr int kColDescrizione = 3;
constexpr int kColSituazione = 4;

} // namespace

frmSottoscorta::frmSottoscorta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSottoscorta"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    DialogFrame frame(this);
    QVBoxLayout* top = frame.body;
    imgIcona = frame.imgIcona;
    lblFrmTitle = frame.lblFrmTitle;

    lvwMain = new QTreeWidget(this);
    lvwMain->setObjectName(QStringLiteral("lvwMain"));
    lvwMain->setRootIsDecorated(false);
    lvwMain->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwMain->setColumnCount(5);
    lvwMain->setMinimumSize(560, 300);
    top->addWidget(lvwMain);

    pbrSelect = new QProgressBar(this);
    pbrSelect->setObjectName(QStringLiteral("pbrSelect"));
    pbrSelect->setRange(0, 100);
    pbrSelect->hide();
    frame.buttons->addWidget(pbrSelect, 1);
    frame.buttons->addStretch(1);
    // The first two buttons get their texts in fnInit(), from the language tables.
    cmdSeleziona = frame.addButton("cmdSeleziona", QString());
    cmdChiudi = frame.addButton("cmdChiudi", QString());
    cmdAiuto = frame.addButton("cmdAiuto", QStringLiteral("?"));

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmSottoscorta::fnSeleziona);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmSottoscorta::fnCallUnload);
    connect(cmdAiuto, &QPushButton::clicked, this,
            [this] { fnShowHelp(this, QStringLiteral("sottoscorta.html")); });
    // The signal's item and column are dropped: a double click also selects the row, and
    // fnSeleziona() reads the selection.
    connect(lvwMain, &QTreeWidget::itemDoubleClicked, this, [this] { fnSeleziona(); });
}

void frmSottoscorta::fnInit()
{
    const QString title = lng(Lng::ControlloScorte::Titolo);
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    imgIcona->setPixmap(t4Pixmap(IconRole::Sottoscorta, QSize(32, 32)));
    cmdSeleziona->setText(lng(Lng::Pulsanti::Seleziona));
    cmdChiudi->setText(lng(Lng::Pulsanti::Chiudi));
    lvwMain->setHeaderLabels({lng(Lng::Articoli::Codice), QString(), QString(),
                              lng(Lng::Articoli::Descrizione), lng(Lng::CaricoScarico::Situazione)});
    lvwMain->headerItem()->setTextAlignment(kColSituazione, Qt::AlignRight | Qt::AlignVCenter);
    lvwMain->setColumnWidth(0, 110);
    lvwMain->setColumnHidden(1, true);
    lvwMain->setColumnHidden(2, true);
    lvwMain->setColumnWidth(kColDescrizione, 320);
    fnSetFormIcons(this);
    // Comes last because the size hint depends on the texts and icons set above; fixed earlier,
    // the size could cut them off.
    setFixedSize(sizeHint());
}

void frmSottoscorta::fnSelectRecord()
{
    lvwMain->clear();
    std::vector<UnderStockRow> rows;
    UnderStock::catalogue(rows);
    addRows(rows);
}

void frmSottoscorta::fnShowRighe(const std::vector<DocRow>& righe)
{
    lvwMain->clear();
    // A document without rows leaves the list empty, so Sottoscorta() returns false.
    if (righe.empty()) return;
    std::vector<UnderStockRow> rows;
    UnderStock::documentRows(righe, rows);
    addRows(rows);
}

// Only appends, so the callers clear the list first.
void frmSottoscorta::addRows(const std::vector<UnderStockRow>& rows)
{
    pbrSelect->setValue(0);
    pbrSelect->show();
    const QIcon normal = t4Icon(IconRole::ListArticle), alarm = t4Icon(IconRole::ListArticleAlarm);
    ItemKeyMaker keys(lvwMain);
    for (size_t i = 0; i < rows.size(); ++i) {
        const UnderStockRow& r = rows[i];
        auto* item = new QTreeWidgetItem;
        // A row that brings its own key keeps it, and take() tells the key maker about it; a row
        // without one gets a key made from its article id.
        QString key = r.sItemKey;
        if (key.isEmpty())
            key = keys.make(QStringLiteral("ART"), QStringLiteral("01"), r.IDArticolo, r.IDArticolo);
        else
            keys.take(key);
        item->setData(0, kItemKeyRole, key);
        item->setData(0, kArticleRole, r.IDArticolo);
        item->setText(0, r.sCodice);
        item->setIcon(0, r.alarm ? alarm : normal);
        item->setText(kColDescrizione, r.sDescrizione);
        item->setText(kColSituazione, r.situation.toShortString());
        item->setTextAlignment(kColSituazione, Qt::AlignRight | Qt::AlignVCenter);
        lvwMain->addTopLevelItem(item);
        // Percentage of rows done, rounded down: three rows give 33, 66 and 100. With no rows the
        // loop is skipped, so there is no division by zero.
        pbrSelect->setValue(int((i + 1) * 100 / rows.size()));
    }
    pbrSelect->hide();
}

bool frmSottoscorta::Sottoscorta() const
{
    return lvwMain->topLevelItemCount() > 0;
}

void frmSottoscorta::fnSeleziona()
{
    const QList<QTreeWidgetItem*> selected = lvwMain->selectedItems();
    // Without a selection the dialog stays open and m_selected is left as it was.
    if (selected.isEmpty()) return;
    // The article id comes from the item's data, not from the code shown in the column.
    m_selected = selected.first()->data(0, kArticleRole).toLongLong();
    accept();
}

void frmSottoscorta::fnCallUnload()
{
    reject();
}
