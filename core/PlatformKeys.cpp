/*
 * One event filter object per top window serves the window and the widgets below it. It hooks the
 * controls present at the start, then picks up later ones as they are polished and the drop-down
 * list of a combo box when that box takes the focus. Each key press passes through three handlers
 * in turn, and the first that acts on it swallows it. Two of them send substitute key events,
 * which come back through this same filter and must not match the handler that sent them.
 */
#include "PlatformKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// Dynamic property set on a widget once it is filtered, so that no second filter handles its keys
// again.
constexpr char kWatched[] = "t4PlatformKeys";

class PlatformKeys : public QObject
{
public:
    explicit PlatformKeys(QWidget* window) : QObject(window) { watchAll(window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAll(QWidget* top)
    {
        watch(top);
        for (QWidget* w : top->findChildren<QWidget*>())
            watch(w);
    }
    void watch(QWidget* widget)
    {
        if (widget->property(kWatched).toBool()) return;
        widget->setProperty(kWatched, true);
        widget->installEventFilter(this);
        // With its own Tab navigation off, the grid leaves the key to the normal focus chain.
        if (auto* grid = qobject_cast<QTableView*>(widget)) grid->setTabKeyNavigation(false);
    }

    static bool pressesButton(QObject* watched, const QKeyEvent* key);
    static bool searchesWithSpace(QObject* watched, const QKeyEvent* key);
    static bool leavesOpenList(QObject* watched, const QKeyEvent* key);
    static void markCurrentRow(QTableView* grid);
};

// Enter on the numeric pad carries the keypad modifier, so that one is masked out; Ctrl+Enter or
// Shift+Enter does not count.
bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Shift+Tab arrives as Backtab with Shift still set, hence the mask; Ctrl+Tab is left alone.
bool isTab(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
}

// The list box whose drop-down list view is.
QComboBox* comboOfList(QObject* view)
{
    // The search stops at the nearest combo box above the view, and only its own list counts.
    for (QObject* o = view ? view->parent() : nullptr; o; o = o->parent())
        if (auto* cmb = qobject_cast<QComboBox*>(o)) return cmb->view() == view ? cmb : nullptr;
    return nullptr;
}

bool PlatformKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildPolished:
        // Polishing comes after construction, so the casts see the child's real class; its whole
        // subtree is walked because it may have been filled beforehand.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watchAll(child);
        break;
    case QEvent::FocusIn:
        if (auto* grid = qobject_cast<QTableView*>(watched)) markCurrentRow(grid);
        // The drop-down list is made when first needed; a box that has the focus may open it.
        if (auto* cmb = qobject_cast<QComboBox*>(watched)) watchAll(cmb->view());
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return pressesButton(watched, key) || searchesWithSpace(watched, key) || leavesOpenList(watched, key);
    }
    default:
        break;
    }
    return false;
}

bool PlatformKeys::pressesButton(QObject* watched, const QKeyEvent* key)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // A disabled button must not swallow Enter, since its click would do nothing.
    if (!isEnter(key) || !button || !button->hasFocus() || !button->isEnabled()) return false;
    // Check boxes and radio buttons are left out, so Enter on them goes on to the window.
    if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button)) return false;
    button->click();
    return true;
}

bool PlatformKeys::searchesWithSpace(QObject* watched, const QKeyEvent* key)
{
    auto* cmb = qobject_cast<QComboBox*>(watched);
    if (!cmb || cmb->isEditable() || key->key() != Qt::Key_Space ||
        (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    // A key without a meaning of its own that carries the blank: the box searches with it as with a
    // letter, continuing the letters typed just before.
    QKeyEvent search(QEvent::KeyPress, Qt::Key_unknown, key->modifiers(), QStringLiteral(" "),
                     key->isAutoRepeat());
    // This comes back through the filter, but its key is no longer Key_Space, so it reaches the
    // box instead of looping.
    QCoreApplication::sendEvent(cmb, &search);
    return true;
}

bool PlatformKeys::leavesOpenList(QObject* watched, const QKeyEvent* key)
{
    if (!isTab(key)) return false;
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    QComboBox* cmb = comboOfList(view);
    if (!cmb || !view->isVisible()) return false;
    // Enter in the list takes the highlighted item and closes it; then the Tab goes to the box.
    QKeyEvent take(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &take);
    QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(cmb, &tab);
    return true;
}

void PlatformKeys::markCurrentRow(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    QItemSelectionModel* selection = grid->selectionModel();
    if (!model || !selection || model->rowCount(grid->rootIndex()) == 0) return;
    QModelIndex current = grid->currentIndex();
    if (!current.isValid()) current = model->index(0, 0, grid->rootIndex());
    // A current row that is already selected is left as it is, so a selection of rows 3 and 4
    // survives a change of focus.
    if (grid->currentIndex() == current && selection->isRowSelected(current.row(), grid->rootIndex())) return;
    selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

void fnPlatformKeys(QWidget* window)
{
    // A window under one that has the keys already (a dialog of the main window) has them too.
    if (!window || window->property(kWatched).toBool()) return;
    new PlatformKeys(window);
}
