/*
 * Watches one user's due items and pops up a reminder when the time of the watched one comes.
 * fnRefresh loads the items, picks the first not held back for today and starts the minute timer;
 * fnTimerTick compares that item's time with the clock and runs the window as a dialog. Closing
 * passes through closeWithAction, which writes the chosen action and reloads, so the next item
 * takes its turn. m_current indexes m_items and is -1 when nothing is watched. fnInit fills the
 * texts and actions but leaves the timer stopped until fnRefresh.
 */
#include "frmPromemoria.h"

#include "Clock.h"
#include "ItemTime.h"
#include "Language.h"
#include "Platform.h"
#include "PromptService.h"
#include "RecordFinder.h"
#include "Session.h"
#include "Startup.h"
#include "WindowHost.h"
#include "WindowManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 60000;

// The time as the reminders show it: every ":" of an older row as ".".
QString shownTime(const DueItem& item)
{
    // Works on a copy, because replace changes the string in place: 15:30 shows as 15.30 and the
    // item keeps its own text.
    return QString(item.time).replace(QLatin1Char(':'), QLatin1Char('.'));
}

} // namespace

frmPromemoria::frmPromemoria(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPromemoria"));
    setWindowTitle(lng(Lng::Promemoria::Titolo));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);
    const QString plain = QStringLiteral("background: transparent; border: none;");

    auto* top = new QVBoxLayout(this);
    txtPromemoria = new QLineEdit(this);
    txtPromemoria->setObjectName(QStringLiteral("txtPromemoria"));
    txtPromemoria->setReadOnly(true);
    txtPromemoria->setFrame(false);
    txtPromemoria->setStyleSheet(plain + QStringLiteral(" font-weight: bold;"));
    txtPromemoria->setFocusPolicy(Qt::NoFocus);
    txtScadenza = new QPlainTextEdit(this);
    txtScadenza->setObjectName(QStringLiteral("txtScadenza"));
    txtScadenza->setReadOnly(true);
    txtScadenza->setFrameShape(QFrame::NoFrame);
    txtScadenza->setStyleSheet(plain);
    txtScadenza->setFocusPolicy(Qt::NoFocus);
    top->addWidget(txtPromemoria);
    top->addWidget(txtScadenza, 1);

    auto* row = new QHBoxLayout;
    cmbAzione = new QComboBox(this);
    cmbAzione->setObjectName(QStringLiteral("cmbAzione"));
    cmdChiudi = new QPushButton(this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setDefault(true);
    row->addWidget(cmbAzione, 1);
    row->addWidget(cmdChiudi);
    top->addLayout(row);

    lstScadenze = new QListWidget(this);
    lstScadenze->setObjectName(QStringLiteral("lstScadenze"));
    top->addWidget(lstScadenze, 1);
    setFixedSize(440, 300);

    tmrMain = new QTimer(this);
    tmrMain->setObjectName(QStringLiteral("tmrMain"));
    // The timer is only set up here; fnRefresh starts it.
    tmrMain->setInterval(kTickMs);
    connect(tmrMain, &QTimer::timeout, this, &frmPromemoria::fnTimerTick);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmPromemoria::closeWithAction);
}

// Moving to the new owner passes windowFlags along, because setParent without flags would turn the
// window into a child widget drawn inside the owner.
void frmPromemoria::fnInit()
{
    hide();
    // Shown over the main window, which owns it.
    if (auto* owner = dynamic_cast<QWidget*>(windowHost()); owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    txtPromemoria->clear();
    txtScadenza->clear();
    cmbAzione->clear();
    namespace P = Lng::Promemoria;
    // Each entry carries its action as item data, which closeWithAction reads back, so neither the
    // wording nor the position decides what is run.
    cmbAzione->addItem(lng(P::FattoUno), int(Azione::FattoUno));
    cmbAzione->addItem(lng(P::FattoTutti), int(Azione::FattoTutti));
    cmbAzione->addItem(lng(P::PosticipaUno), int(Azione::PosticipaUno));
    cmbAzione->addItem(lng(P::PosticipaTutti), int(Azione::PosticipaTutti));
    cmbAzione->setCurrentIndex(0);
    m_shownAction = 0;
    cmdChiudi->setText(lng(Lng::Pulsanti::Chiudi));
    fnSetFormIcons(this);
}

void frmPromemoria::fnRefresh()
{
    tmrMain->stop();
    const QDate today = Clock::today();
    DbError error = DbError::None;
    const std::optional<QList<DueItem>> items = ReminderStore::due(session().lIDUtente, today, &error);
    if (items) {
        m_items = *items;
        // Set only after a successful read: when the first reload after midnight fails, the old
        // date stays and the next tick tries again.
        m_loadedOn = today;
        // A hold counts for its own day only, so entries of other days are dropped.
        m_heldBackOn.removeIf([&today](const auto& held) { return held.value() != today; });
        lstScadenze->clear();
        // Lines are added in the order of m_items, since showItem selects the row by m_current.
        for (const DueItem& item : std::as_const(m_items)) {
            auto* line = new QListWidgetItem(QStringLiteral("[ ") + shownTime(item) +
                                             QStringLiteral(" ] - ") + item.description);
            line->setData(Qt::UserRole, item.id);
            lstScadenze->addItem(line);
        }
        m_current = firstWatched();
        showItem();
    } else {
        // No box from a timer: what is shown stays, and the next reload tries again.
        qWarning("Reminders: the due items could not be read (error %d)", int(error));
    }
    // Started after a failed read too, otherwise one error would end the watch.
    tmrMain->start();
}

void frmPromemoria::showItem()
{
    if (m_current < 0 || m_current >= m_items.size()) {
        txtPromemoria->clear();
        txtScadenza->clear();
        return;
    }
    const DueItem& item = m_items.at(m_current);
    txtPromemoria->setText(QStringLiteral("[ ") + shownTime(item) + QStringLiteral(" - ") +
                           item.day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ]"));
    txtScadenza->setPlainText(item.description.toUpper() + QLatin1Char('\n') + item.notes);
    lstScadenze->setCurrentRow(m_current);
}

void frmPromemoria::fnTimerTick()
{
    // Shown already (from the tool, or by an earlier tick): never a second time.
    if (isVisible()) return;
    // A program left running past midnight watches the new day's items.
    if (Clock::today() > m_loadedOn) fnRefresh();
    if (m_current < 0) {
        showItem();
        return;
    }
    // Only the watched item is tested; the others wait until a reload makes one of them current.
    if (!ItemTime::readOrMidnight(m_items.at(m_current).time).isDueAt(Clock::now().time())) return;
    tmrMain->stop();
    showItem();
    raise();
    // execDialog runs its own event loop, in which the window may be destroyed; the pointer then
    // turns null and no member is touched afterwards.
    QPointer<frmPromemoria> self(this);
    // Tells closeWithAction that the item came up by itself, so its action runs without a further
    // choice.
    m_shownByTick = true;
    prompt().execDialog(this);
    if (!self) return;
    m_shownByTick = false;
    // Closed some other way than its button: the watch goes on all the same.
    if (!tmrMain->isActive()) tmrMain->start();
}

// Needs a valid m_current, which closeWithAction checks first. The date counts before the time: an
// item with yesterday's warning date at 15.30 has come by 09.00 today.
bool frmPromemoria::currentHasCome() const
{
    const DueItem& item = m_items.at(m_current);
    const ItemTime time = ItemTime::readOrMidnight(item.time);
    return QDateTime(item.warningDate, QTime(time.hour(), time.minute())) <= Clock::now();
}

// Where half an hour later gives the same time again, postponing cannot move the item on, and it
// would come up again straight away; it is left out of the watch for today. The items passed still
// hold the times loaded before the postponement.
void frmPromemoria::holdBackUnmoved(const QList<DueItem>& postponed)
{
    for (const DueItem& item : postponed) {
        const ItemTime time = ItemTime::readOrMidnight(item.time);
        if (time.thirtyMinutesLater() == time) m_heldBackOn.insert(item.id, Clock::today());
    }
}

int frmPromemoria::firstWatched() const
{
    const QDate today = Clock::today();
    // An item without a hold yields a null date, which differs from today, so it is watched. With
    // two items and the first held today, the result is 1.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_heldBackOn.value(m_items.at(i).id) != today) return i;
    return -1;
}

// Escape arrives here, so it runs the action just as the button does.
void frmPromemoria::reject()
{
    closeWithAction();
}

void frmPromemoria::closeWithAction()
{
    // Looked at from the tool before its time has come, the item is only looked at, unless the user
    // chose an action in this showing: the list keeps the last choice, so the action it showed was
    // chosen for another item at another time.
    const bool onlyLooked =
        m_current >= 0 && !m_shownByTick && !currentHasCome() && cmbAzione->currentIndex() == m_shownAction;
    // Example: opened by hand at 14.00 for an item due today at 15.30 with entry 0 showing,
    // closing writes nothing; after a change to entry 2 the action runs.
    if (m_current >= 0 && !onlyLooked) {
        tmrMain->stop();
        // No action chosen: nothing is written.
        const DbError error = cmbAzione->currentIndex() < 0
                                  ? DbError::None
                                  : runAction(Azione(cmbAzione->currentData().toInt()));
        if (error != DbError::None)
            qWarning("Reminders: the action on the due items failed (error %d)", int(error));
        // Reloads even when the action failed, so the window shows what is stored.
        fnRefresh();
        if (auto* diary = dynamic_cast<RecordFinder*>(fnFindForm(QStringLiteral("frmAgenda"))))
            diary->fnCallFindRecord(0);
        tmrMain->start();
    }
    // Calls done directly, because reject is overridden to come back to this method.
    QDialog::done(QDialog::Accepted);
}

// Needs a valid m_current. The two actions for all items cover the whole of m_items, including
// those held back or not yet due.
DbError frmPromemoria::runAction(Azione action)
{
    const qint64 user = session().lIDUtente;
    const DueItem& current = m_items.at(m_current);
    switch (action) {
    case Azione::FattoUno:
        return ReminderStore::markDone({current.id}, user);
    case Azione::FattoTutti: {
        QList<qint64> ids;
        for (const DueItem& item : std::as_const(m_items))
            ids << item.id;
        return ReminderStore::markDone(ids, user);
    }
    case Azione::PosticipaUno: {
        const DbError err = ReminderStore::postpone({current}, user);
        // Held back only once the postponement is stored; after an error the item stays in the
        // watch.
        if (err == DbError::None) holdBackUnmoved({current});
        return err;
    }
    case Azione::PosticipaTutti: {
        const DbError err = ReminderStore::postpone(m_items, user);
        if (err == DbError::None) holdBackUnmoved(m_items);
        return err;
    }
    }
    return DbError::None;
}

void frmPromemoria::fnCallUnload()
{
    fnUnloadForm(this);
}

QString frmPromemoria::caption() const
{
    return windowTitle();
}

void frmPromemoria::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Remembers the action on display at the start of a showing, for closeWithAction to compare.
    // Spontaneous events come from the window system, such as a restore, and must not overwrite it
    // midway.
    if (!event->spontaneous()) m_shownAction = cmbAzione->currentIndex();
    // Centred on its owner, or on the screen without one.
    if (QWidget* owner = parentWidget())
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    else
        fnCenterForm(this);
}
