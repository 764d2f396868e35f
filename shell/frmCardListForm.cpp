#include "frmCardListForm.h"

#include "CardListQueries.h"
#include "DataSourceBackend.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Platform.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pages of cmbScheda, in the order of its items.
enum Page { pageCard, pageList };

} // namespace

frmCardListForm::frmCardListForm(std::unique_ptr<DataSourceBackend> backend, Identity identity,
                                 QString letterField, QList<SortOrder> sortOrders, QWidget* parent)
    : frmRecordForm(std::move(backend), std::move(identity), parent), m_letterField(std::move(letterField)),
      m_orders(std::move(sortOrders))
{
    m_data = static_cast<DataSourceBackend*>(&this->backend());
    m_data->setWindow(this); // record messages are titled with the window's caption
    usePages();

    cmbScheda = new QComboBox(this);
    cmbScheda->setObjectName(QStringLiteral("cmbScheda"));
    titleRow()->addWidget(cmbScheda);
    connect(cmbScheda, &QComboBox::currentIndexChanged, this, &frmCardListForm::showPage);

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
    fnFillAlphabet(cmbSelezione, true, true);
    cmbOrdinamento->clear();
    cmbOrdinamento->addItem(QString());
    for (const SortOrder& o : m_orders)
        cmbOrdinamento->addItem(lng(o.caption));
    cmbOrdinamento->setCurrentIndex(0);
    {
        const QSignalBlocker block(cmbScheda);
        cmbScheda->clear();
        cmbScheda->addItem(lng(Lng::Combo::Anagrafica), int(pageCard));
        cmbScheda->addItem(lng(Lng::Combo::Lista), int(pageList));
    }
    showCard();
    loadFiltered();
}

void frmCardListForm::showPage(int index)
{
    // The item's page decides, not its text: a language file may give both items one text.
    const QVariant page = cmbScheda->itemData(index);
    if (!page.isValid()) return;
    usePages()->setCurrentWidget(page.toInt() == pageList ? picLista : picAnagrafica);
}

void frmCardListForm::showCard()
{
    const int index = cmbScheda->findData(int(pageCard));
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
    const QString orderBy = order > 0 && order <= m_orders.size() ? m_orders[order - 1].orderBy : QString();
    if (letter.isEmpty()) {
        m_data->setFilter({}, {}, orderBy);
    } else {
        const SqlCondition c = fnInitialCondition(m_letterField, letter);
        m_data->setFilter(c.sql, c.values, orderBy);
    }
    m_data->loadData();
}

void frmCardListForm::setTownLookup(QLineEdit* town, QHash<QString, QLineEdit*> targets, QWidget* focusAfter,
                                    bool prefix)
{
    m_town = town;
    m_townTargets = std::move(targets);
    m_afterTown = focusAfter;
    m_townPrefix = prefix;
    imgEXECitta = new QToolButton(this);
    imgEXECitta->setObjectName(QStringLiteral("imgEXECitta"));
    m_townAction = fnPictureButton(imgEXECitta, IconRole::Lookup, runToolTip(QStringLiteral("Citta")));
    m_townAction->setEnabled(false);
    connect(m_townAction, &QAction::triggered, this, &frmCardListForm::lookupTown);
    // Shift+Enter in the town box runs it too.
    m_townAction->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
    m_townAction->setShortcutContext(Qt::WidgetShortcut);
    town->addAction(m_townAction);
    besideBox(town, imgEXECitta);
}

QToolButton* frmCardListForm::addLinkButton(QLineEdit* box, const QString& labelKey, const QString& prefix)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("imgEXE") + box->objectName().mid(3));
    QAction* action = fnPictureButton(b, IconRole::Lookup, runToolTip(labelKey));
    action->setEnabled(false);
    connect(action, &QAction::triggered, this,
            [this, box, prefix] { fnShellOpen(this, box->text(), prefix); });
    besideBox(box, b);
    m_linkActions << action;
    return b;
}

void frmCardListForm::lookupTown()
{
    if (!m_town || Operation() == opBrowse) return;
    DbError error = DbError::None;
    const auto row = fnLookupTown(Archive::archive(), m_town->text(), m_townPrefix, &error);
    if (error != DbError::None) return; // a failed look-up ends silently, the card as it was
    if (!row) {
        for (QLineEdit* box : std::as_const(m_townTargets))
            box->clear();
        return;
    }
    if (!row->sComune.isNull()) m_town->setText(row->sComune.toString());
    const QHash<QString, QVariant> values{{QStringLiteral("sCap"), row->sCap},
                                          {QStringLiteral("sProvincia"), row->sProvincia},
                                          {QStringLiteral("sRegione"), row->sRegione},
                                          {QStringLiteral("sNazione"), row->sNazione}};
    for (auto it = m_townTargets.cbegin(); it != m_townTargets.cend(); ++it) {
        const QVariant v = values.value(it.key());
        if (!v.isNull()) it.value()->setText(v.toString());
    }
    if (m_afterTown && !m_afterTown->hasFocus()) m_afterTown->setFocus();
}

void frmCardListForm::showButtons(const ButtonStates& states)
{
    frmRecordForm::showButtons(states);
    const bool editing = Operation() == opNew || Operation() == opEdit;
    if (m_townAction) m_townAction->setEnabled(editing);
    for (QAction* a : std::as_const(m_linkActions))
        a->setEnabled(editing || recordShown());
}

void frmCardListForm::lockControls(bool editing)
{
    frmRecordForm::lockControls(editing);
    cmbSelezione->setEnabled(!editing);
    cmbOrdinamento->setEnabled(!editing);
}

void frmCardListForm::beforeEditing()
{
    showCard();
}

QString frmCardListForm::runToolTip(const QString& labelKey) const
{
    return lng(Lng::Pulsanti::Esegui) + QStringLiteral(" [") + labelText(labelKey) + QLatin1Char(']');
}
