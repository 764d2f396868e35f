/*
 * Keeps the user's checks apart from the visible list, in m_checked, so that the list can be
 * rebuilt at will. fnInit copies the host's keys into that set, fills the two filters and calls
 * fnLoadData, which runs again on each filter choice and draws the check boxes from the set;
 * itemChanged writes the user's clicks back to it. confirm first drops the keys of deleted
 * parties, then offers the rest to the host, and closes the dialog only when the host returns 0.
 * The host has to be set before fnInit runs, or the set starts empty.
 */
#include "frmSELSoggetti.h"

#include "Archive.h"
#include "CardListQueries.h"
#include "Icons.h"
#include "ItemKeys.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Platform.h"
#include "PromptService.h"
#include "SoggettiHost.h"
#include "SqlLike.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
namespace S = Lng::SelezioneSoggetti;
} // namespace

frmSELSoggetti::frmSELSoggetti(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSELSoggetti"));
    // CustomizeWindowHint turns off the default title bar hints, so only the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    auto* band = new QWidget(this);
    band->setStyleSheet(QStringLiteral("background: #6b6b6b;"));
    auto* bandRow = new QHBoxLayout(band);
    auto* imgIcona = new QLabel(band);
    imgIcona->setObjectName(QStringLiteral("imgIcona"));
    imgIcona->setPixmap(t4Pixmap(IconRole::Anagrafiche, QSize(32, 32)));
    lblFrmTitle = new QLabel(band);
    lblFrmTitle->setObjectName(QStringLiteral("lblFrmTitle"));
    lblFrmTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: white;"));
    bandRow->addWidget(imgIcona);
    bandRow->addWidget(lblFrmTitle, 1);
    top->addWidget(band);

    auto* grid = new QGridLayout;
    cmbSelezione = new QComboBox(this);
    cmbSelezione->setObjectName(QStringLiteral("cmbSelezione"));
    cmbCategoria = new QComboBox(this);
    cmbCategoria->setObjectName(QStringLiteral("cmbCategoria"));
    grid->addWidget(new QLabel(lng(S::Selezione), this), 0, 0);
    grid->addWidget(cmbSelezione, 0, 1);
    grid->addWidget(new QLabel(lng(S::Categoria), this), 0, 2);
    grid->addWidget(cmbCategoria, 0, 3);
    grid->setColumnStretch(3, 1);
    top->addLayout(grid);

    lvwSoggetti = new QTreeWidget(this);
    lvwSoggetti->setObjectName(QStringLiteral("lvwSoggetti"));
    lvwSoggetti->setHeaderHidden(true);
    lvwSoggetti->setRootIsDecorated(false);
    lvwSoggetti->setColumnCount(1);
    lvwSoggetti->setMinimumSize(360, 260);
    top->addWidget(lvwSoggetti, 1);

    pbrMain = new QProgressBar(this);
    pbrMain->setObjectName(QStringLiteral("pbrMain"));
    pbrMain->setRange(0, 100);
    // Its place stays while it is hidden: the dialog has a fixed size and never grows to show it.
    QSizePolicy keep = pbrMain->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    pbrMain->setSizePolicy(keep);
    pbrMain->hide();
    top->addWidget(pbrMain);

    auto* nameRow = new QHBoxLayout;
    txtNominativo = new QLineEdit(this);
    txtNominativo->setObjectName(QStringLiteral("txtNominativo"));
    txtNominativo->setReadOnly(true);
    // A read-only box still receives key presses, and eventFilter uses them for the search.
    txtNominativo->installEventFilter(this);
    nameRow->addWidget(new QLabel(lng(S::Nominativo), this));
    nameRow->addWidget(txtNominativo, 1);
    top->addLayout(nameRow);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default, so the focused one would take Enter; with
        // this off, Enter stays with cmdInserisci.
        b->setAutoDefault(false);
        return b;
    };
    // The caption stays empty until fnInit sets it, as for cmdChiudi.
    cmdInserisci = addButton(QStringLiteral("cmdInserisci"), QString());
    cmdInserisci->setDefault(true); // Enter
    cmdChiudi = addButton(QStringLiteral("cmdChiudi"), QString());
    cmdAiuto = addButton(QStringLiteral("cmdAiuto"), QStringLiteral("?"));
    buttons->addStretch(1);
    buttons->addWidget(cmdInserisci);
    buttons->addWidget(cmdChiudi);
    buttons->addWidget(cmdAiuto);
    top->addLayout(buttons);

    // activated is sent only for a choice by the user, so filling and presetting the boxes in
    // fnInit starts no query; fnInit calls fnLoadData itself.
    connect(cmbSelezione, &QComboBox::activated, this, &frmSELSoggetti::fnLoadData);
    connect(cmbCategoria, &QComboBox::activated, this, &frmSELSoggetti::fnLoadData);
    connect(lvwSoggetti, &QTreeWidget::itemChanged, this, &frmSELSoggetti::itemChanged);
    connect(lvwSoggetti, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { txtNominativo->setText(item->text(0)); });
    connect(cmdInserisci, &QPushButton::clicked, this, &frmSELSoggetti::confirm);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmSELSoggetti::reject); // Esc does the same
    connect(cmdAiuto, &QPushButton::clicked, this,
            [this] { fnShowHelp(this, QStringLiteral("emailer.html")); });
}

void frmSELSoggetti::fnInit()
{
    const QString title = lng(S::Titolo);
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    cmdInserisci->setText(lng(Lng::Pulsanti::Inserisci));
    cmdChiudi->setText(lng(Lng::Pulsanti::Chiudi));
    fnSetFormIcons(this);

    // The caller's recipients start checked, whichever initial lists them.
    m_checked.clear();
    if (m_host)
        for (qint64 key : m_host->soggetti())
            m_checked.insert(key);

    fnFillAlphabet(cmbSelezione, true, false);
    fnSortItems(cmbSelezione); // the digits first
    fnFillCombo(cmbCategoria, Archive::archive(), QStringLiteral("SELECT * FROM tblCatAnagrafiche"),
                QStringLiteral("IDCatAnagrafica"), QStringLiteral("sDescrizione"), {.addEmpty = true});
    fnSortItems(cmbCategoria);
    // The presets come after the sorting, which moves entries, and before fnLoadData, which reads
    // both boxes.
    fnSelectString(cmbSelezione, QStringLiteral("A"));
    cmbCategoria->setCurrentIndex(0);
    fnLoadData();
}

// An argument that is not a SoggettiHost leaves the host given by setSourceForm in place. The host
// is stored first because fnInit() reads its keys.
void frmSELSoggetti::fnInit(const QVariant& arg)
{
    if (auto* host = dynamic_cast<SoggettiHost*>(arg.value<QObject*>())) m_host = host;
    fnInit();
}

// Leaves by way of reject, so the host's list is not touched: only confirm calls setSoggetti.
void frmSELSoggetti::fnCallUnload()
{
    reject();
}

// Rebuilds the list for the chosen initial and category. A failed query ends like one without
// matches: an empty list and a disabled insert button. m_checked is only read here.
void frmSELSoggetti::fnLoadData()
{
    // The initial and the category come from fixed lists; both go to the engine as values.
    QStringList where{QStringLiteral("sEMail <> ''")};
    QVariantList values;
    // With no initial chosen the condition is left out, and parties of every initial are listed.
    if (cmbSelezione->currentIndex() >= 0) {
        const SqlCondition c = fnInitialCondition(QStringLiteral("sCognomeRS"), cmbSelezione->currentText());
        where << c.sql;
        values << c.values;
    }
    // An ID of 0 means no category, so no condition is added. The values must be appended in the
    // order of their question marks: those of the initial first, then the category.
    if (const qint64 category = fnGetComboID(cmbCategoria); category != 0) {
        where << QStringLiteral("IDCategoria = ?");
        values << category;
    }
    // Both parts go in through a single arg call, so a percent sign inside the conditions is not
    // taken for a place marker.
    const QString sql =
        QStringLiteral("SELECT IDAnagrafica, sCognomeRS, sNome FROM tblAnagrafiche WHERE %1 ORDER BY %2")
            .arg(where.join(QStringLiteral(" AND ")),
                 sqlOrderBy(QStringLiteral("tblAnagrafiche"), QStringLiteral("sCognomeRS")));

    // While this is set, itemChanged ignores signals, so rebuilding the list cannot alter
    // m_checked.
    m_filling = true;
    lvwSoggetti->clear();
    pbrMain->setValue(0);
    pbrMain->show();
    DbError err = DbError::None;
    QSqlQuery q = sqlExec(Archive::archive(), sql, values, &err);
    // The rows are read in full before any item is made, because the progress needs their number.
    QList<QSqlRecord> rows;
    while (err == DbError::None && q.next())
        rows << q.record();
    // The items are made apart and handed to the list in one go: the list lays itself out once, not
    // once per item.
    ItemKeyMaker keys(lvwSoggetti);
    const QIcon icon = t4Icon(IconRole::ListParty);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        const qint64 key = r.value(0).toLongLong();
        QString text = r.value(1).toString();
        if (const QString name = r.value(2).toString(); !name.isEmpty()) text += QLatin1Char(' ') + name;
        auto* item = new QTreeWidgetItem(QStringList{text});
        // The key stored here is what ties the item to its party: itemChanged gets the ID back
        // with fnGetItemID.
        item->setData(0, kItemKeyRole, keys.make(QStringLiteral("01"), QStringLiteral("SOG"), key, 0));
        item->setIcon(0, icon);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // This is how a check survives a change of filter: the new item takes its state from the
        // set, not from the item that was cleared.
        item->setCheckState(0, m_checked.contains(key) ? Qt::Checked : Qt::Unchecked);
        items << item;
        // With three rows the bar shows 33, 66 and 100. The divisor cannot be 0, since the loop
        // runs only when there are rows.
        pbrMain->setValue(int((i + 1) * 100 / rows.size()));
    }
    lvwSoggetti->addTopLevelItems(items);
    pbrMain->hide();
    m_filling = false;
    cmdInserisci->setEnabled(lvwSoggetti->topLevelItemCount() > 0);
}

// Brings m_checked in line with the item's present state. The signal also comes for changes other
// than the check, but inserting or removing the same key twice makes no difference.
void frmSELSoggetti::itemChanged(QTreeWidgetItem* item)
{
    if (m_filling) return;
    const qint64 key = fnGetItemID(item);
    if (item->checkState(0) == Qt::Checked)
        m_checked.insert(key);
    else
        m_checked.remove(key);
}

// A QSet has no fixed order, so the keys are sorted: the same checks give the host the same list.
QList<qint64> frmSELSoggetti::checkedKeys() const
{
    QList<qint64> keys(m_checked.begin(), m_checked.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Collects the checked keys still found in the table and removes the others from m_checked.
// Nothing is removed until every slice has been read, so a query that fails halfway leaves the set
// whole.
int frmSELSoggetti::dropVanished()
{
    // Asked in slices, so that a long list stays within the engine's number of values.
    const QList<qint64> keys = checkedKeys();
    QSet<qint64> present;
    constexpr int kSlice = 500;
    // 1200 keys make three queries, of 500, 500 and 200 values; with no keys there is no query and
    // the result is 0.
    for (int from = 0; from < keys.size(); from += kSlice) {
        const QList<qint64> slice = keys.mid(from, kSlice);
        QVariantList values;
        for (qint64 key : slice)
            values << key;
        DbError err = DbError::None;
        QSqlQuery q =
            sqlExec(Archive::archive(),
                    QStringLiteral("SELECT IDAnagrafica FROM tblAnagrafiche WHERE IDAnagrafica IN (%1)")
                        .arg(QStringList(slice.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                    values, &err);
        if (err != DbError::None) return 0; // unknown: the host's own check decides
        while (q.next())
            present.insert(q.value(0).toLongLong());
    }
    int dropped = 0;
    // The loop runs over the sorted copy, so removing from m_checked does not disturb it.
    for (qint64 key : keys)
        if (!present.contains(key)) {
            m_checked.remove(key);
            ++dropped;
        }
    return dropped;
}

// Hands over the whole set, including checks under initials not listed now. The dialog closes only
// on a result of 0; after any other, the checks stay as they are for another try.
void frmSELSoggetti::confirm()
{
    if (!cmdInserisci->isEnabled() || lvwSoggetti->topLevelItemCount() == 0) return;
    if (!m_host) return;
    // A checked party that another user deleted can be neither listed nor unchecked: it leaves the
    // set, and the user reads how many went, instead of a confirmation that never goes through.
    if (const int dropped = dropVanished(); dropped > 0)
        prompt().message(MsgIcon::Exclamation, MsgButtons::Ok, windowTitle(),
                         lng(S::SoggettiEliminati) + QLatin1Char(' ') + QString::number(dropped));
    // The keys are read again here, after dropVanished has removed the deleted ones. The list may
    // be empty if the user unchecked everyone.
    const int error = m_host->setSoggetti(checkedKeys());
    if (error == errDuplicato) {
        fnShowMessage(Msg::RecordDuplicato, windowTitle());
        return;
    }
    if (error != 0) return; // the caller kept its list; the dialog stays open
    accept();
}

// Watches txtNominativo, where a click on a party puts its text.
bool frmSELSoggetti::eventFilter(QObject* watched, QEvent* event)
{
    // Shift+Enter in the name box finds the first party whose text contains it.
    if (watched == txtNominativo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ShiftModifier)) {
            // An empty box starts no search, but the key is still consumed, so neither the box nor
            // the dialog acts on it.
            if (!txtNominativo->text().isEmpty()) fnFindListItem(lvwSoggetti, txtNominativo->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
