/*
 * Runs a record window whose rows are narrowed by an initial letter and sorted by a chosen order,
 * with an optional combo that switches between stacked pages. fnInit fills the combos through
 * fnFillControls, which shows the card and loads the rows, and then hands over to frmRecordForm.
 * Choosing a letter or an order calls loadFiltered, which sets the filter on m_data and reloads.
 * Page changes from the combo, a shortcut or showCard go through showPage, which reads the page
 * number stored with the item.
 */
#include "frmCardListForm.h"

#include "PageFocus.h"

#include "CardListQueries.h"
#include "DataSourceBackend.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Platform.h"
#include "RecordShortcuts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pages of cmbScheda, in the order of its items.
enum Page { pageCard, pageList };

} // namespace

frmCardListForm::frmCardListForm(std::unique_ptr<DataSourceBackend> backend, Identity identity,
                                 QString letterField, QList<SortOrder> sortOrders, QWidget* parent)
    : frmCardListForm(std::move(backend), std::move(identity), std::move(letterField), std::move(sortOrders),
                      Options{}, parent)
{
}

frmCardListForm::frmCardListForm(std::unique_ptr<DataSourceBackend> backend, Identity identity,
                                 QString letterField, QList<SortOrder> sortOrders, Options options,
                                 QWidget* parent)
    : frmCardListForm(TypedBackend(std::move(backend)), std::move(identity), std::move(letterField),
                      std::move(sortOrders), options, parent)
{
}

// The base class takes over backend.owned; m_data is only a plain pointer for calls made here and
// must not be deleted.
frmCardListForm::frmCardListForm(TypedBackend<DataSourceBackend> backend, Identity identity,
                                 QString letterField, QList<SortOrder> sortOrders, Options options,
                                 QWidget* parent)
    : frmRecordForm(std::move(backend.owned), std::move(identity), parent), m_data(backend.typed),
      m_letterField(std::move(letterField)), m_orders(std::move(sortOrders)), m_options(options)
{
    m_data->setWindow(this); // record messages are titled with the window's caption
    if (m_options.pages) {
        usePages();
        cmbScheda = new QComboBox(this);
        cmbScheda->setObjectName(QStringLiteral("cmbScheda"));
        titleRow()->addWidget(cmbScheda);
        connect(cmbScheda, &QComboBox::currentIndexChanged, this, &frmCardListForm::showPage);
        // activated fires only for the user's own choice, so filling the combo or calling showCard
        // does not move the focus.
        connect(cmbScheda, &QComboBox::activated, this, [this] { fnFocusPage(usePages()->currentWidget()); });
    }

    auto* filters = new QHBoxLayout;
    cmbSelezione = new QComboBox(this);
    cmbSelezione->setObjectName(QStringLiteral("cmbSelezione"));
    cmbOrdinamento = new QComboBox(this);
    cmbOrdinamento->setObjectName(QStringLiteral("cmbOrdinamento"));
    filters->addWidget(new QLabel(lng(Lng::Combo::Selezione), this));
    filters->addWidget(cmbSelezione);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(lng(Lng::Combo::Ordinamento), this));
    filters->addWidget(cmbOrdinamento, 1);
    listLayout()->insertLayout(0, filters);
    // activated stays silent while fnFillControls fills the combos, so the rows load once at its
    // end rather than at each added item.
    connect(cmbSelezione, &QComboBox::activated, this, &frmCardListForm::loadFiltered);
    connect(cmbOrdinamento, &QComboBox::activated, this, &frmCardListForm::loadFiltered);
}

void frmCardListForm::fnInit()
{
    fnFillControls();
    frmRecordForm::fnInit();
}

void frmCardListForm::fnFillControls()
{
    fnFillAlphabet(cmbSelezione, m_options.digits, true);
    cmbOrdinamento->clear();
    cmbOrdinamento->addItem(QString());
    for (const SortOrder& o : m_orders)
        cmbOrdinamento->addItem(lng(o.caption));
    cmbOrdinamento->setCurrentIndex(0);
    if (cmbScheda) {
        // clear and the first addItem change the current index; with signals blocked they do not
        // call showPage on a half-filled combo.
        const QSignalBlocker block(cmbScheda);
        cmbScheda->clear();
        cmbScheda->addItem(lng(Lng::Combo::Anagrafica), int(pageCard));
        cmbScheda->addItem(lng(m_listCaption), int(pageList));
        // The window's own pages stand after the list in the stack, in the order they were added.
        for (int i = 0; i < m_extraPages.size(); ++i)
            cmbScheda->addItem(lng(m_extraPages.at(i).first), int(pageList) + 1 + i);
    }
    showCard();
    loadFiltered();
}

void frmCardListForm::showPage(int index)
{
    if (!cmbScheda) return;
    // The item's page decides, not its text: a language file may give both items one text.
    const QVariant page = cmbScheda->itemData(index);
    if (!page.isValid()) return;
    QStackedWidget* pages = usePages();
    if (QWidget* shown = pages->widget(page.toInt())) pages->setCurrentWidget(shown);
}

void frmCardListForm::selectPage(int position)
{
    if (position < 0 || position >= cmbScheda->count()) return;
    // The change signal runs showPage at once, so the next line already finds the new page. If the
    // position is already current, no signal comes and only the focus moves.
    cmbScheda->setCurrentIndex(position);
    fnFocusPage(usePages()->currentWidget());
}

void frmCardListForm::addPage(const LngKey& caption, QWidget* page)
{
    // The stack and m_extraPages must grow in step, because fnFillControls works out the stack
    // position from the list index: the first added page gets 1 + 1 + 0 = 2.
    usePages()->addWidget(page);
    m_extraPages.append({caption, page});
}

void frmCardListForm::usePageShortcuts()
{
    m_pageShortcuts = true;
    // Counts the card, the list and the pages added so far, so addPage has to come first: one
    // added page gives Ctrl+Shift+1 to 3. The loop stops at 9, the last single digit.
    const int pages = 2 + int(m_extraPages.size());
    for (int n = 1; n <= pages && n <= 9; ++n) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("actPagina%1").arg(n));
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | (Qt::Key_0 + n)));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, n] { selectPage(n - 1); });
        addAction(action);
        // A keypad digit is no page's key.
        new QShortcut(
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | (Qt::Key_0 + n)), this, [] {},
            Qt::WidgetWithChildrenShortcut);
    }
}

void frmCardListForm::keyPressEvent(QKeyEvent* event)
{
    // A key that matched no shortcut: the physical top-row digit still names the page.
    const int digit = m_pageShortcuts ? fnShortcutDigit(*event) : -1;
    // With the shortcuts off the digit is -1 and the key goes on to the base class; so does a 4
    // when the combo has three pages.
    if (digit >= 1 && digit <= cmbScheda->count()) {
        selectPage(digit - 1);
        event->accept();
        return;
    }
    frmRecordForm::keyPressEvent(event);
}

void frmCardListForm::showCard()
{
    if (!cmbScheda) return;
    const int index = cmbScheda->findData(int(pageCard));
    // Setting the index the combo already has emits no signal, so the page is shown directly. This
    // is the case after fnFillControls, which fills the combo with signals blocked.
    if (cmbScheda->currentIndex() == index)
        showPage(index);
    else
        cmbScheda->setCurrentIndex(index); // shows it
}

void frmCardListForm::loadFiltered()
{
    // The letter comes from the fixed list, never from typing.
    const QString letter = cmbSelezione->currentIndex() > 0 ? cmbSelezione->currentText() : QString();
    const int order = cmbOrdinamento->currentIndex();
    // The combo starts with an empty item, so item 2 reads m_orders[1]; 0 (the empty item) and -1
    // (no item) leave the order empty.
    const QString orderBy = order > 0 && order <= m_orders.size() ? m_orders[order - 1].orderBy : QString();
    if (letter.isEmpty()) {
        m_data->setFilter({}, {}, orderBy);
    } else {
        const SqlCondition c = fnInitialCondition(m_letterField, letter);
        m_data->setFilter(c.sql, c.values, orderBy);
    }
    m_data->loadData();
}

void frmCardListForm::lockControls(bool editing)
{
    frmRecordForm::lockControls(editing);
    // A new letter or order would reload the rows in the middle of an edit, so both combos stay
    // disabled until it ends.
    cmbSelezione->setEnabled(!editing);
    cmbOrdinamento->setEnabled(!editing);
}

void frmCardListForm::beforeEditing()
{
    showCard();
}
