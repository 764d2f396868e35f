#include "cKeyValidator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace {

enum class Convert { None, Upper, Lower, Currency, Time };

struct Rule
{
    Convert convert;
    QString accepted;
};

const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyzàâæçèéêìòôøù");
// The letters of names, in both cases: every letter the municipality table spells its towns with
// (Châtillon, Jovençan, Isole Fær Øer), so a town or a person's birth place can be typed as it is.
const QString kLetters = kUpper + QStringLiteral("ÀÂÆÇÈÉÊÌÒÔØÙ") + kLower;
const QString kDigits = QStringLiteral("0123456789");
const QString kLocked = QStringLiteral("Locked");

// The rules by tag; a tag that is not here lets everything through.
const QHash<QString, Rule>& rules()
{
    static const QHash<QString, Rule> table = {
        {QStringLiteral("CodFisc"), {Convert::Upper, kUpper + kDigits}},
        {QStringLiteral("Currency"), {Convert::Currency, kDigits + QStringLiteral(",")}},
        {QStringLiteral("Date"), {Convert::None, kDigits + QStringLiteral("/")}},
        {QStringLiteral("Dir"), {Convert::None, kLetters + kDigits + QStringLiteral("@_-+%/=^#\\ .:,;!?'")}},
        {QStringLiteral("Http"), {Convert::None, kLetters + kDigits + QStringLiteral("@_-+%/=^#.:,;!?'")}},
        {QStringLiteral("Integer"), {Convert::None, kDigits}},
        {QStringLiteral("LCase"), {Convert::Lower, kLower}},
        {kLocked, {Convert::None, QString()}},
        {QStringLiteral("Phone"), {Convert::None, kDigits + QStringLiteral("()/-+ ")}},
        {QStringLiteral("Serial"), {Convert::Upper, kUpper + kDigits + QStringLiteral("-")}},
        {QStringLiteral("Standard"),
         {Convert::None,
          kLetters + kDigits + QStringLiteral("@_-+%/=^# .:,;!?'!£$%&/()=?'^[]@#§.,;:+-*/_<>")}},
        {QStringLiteral("Time"), {Convert::Time, kDigits + QStringLiteral(":.")}},
        {QStringLiteral("UCase"), {Convert::Upper, kUpper}},
    };
    return table;
}

const Rule* ruleFor(const QString& tag)
{
    const auto it = rules().constFind(tag);
    return it == rules().constEnd() ? nullptr : &it.value();
}

// The boxes of names, addresses, descriptions, folders and web addresses: besides their own characters
// they take every letter and combining mark of every language, so that no letter of a name is dropped.
bool takesEveryLetter(const QString& tag)
{
    return tag == QLatin1String("Standard") || tag == QLatin1String("Dir") || tag == QLatin1String("Http");
}

// Whether the box with this tag and rule takes the character c (a code point, after conversion).
bool accepts(const QString& tag, const Rule& rule, char32_t c)
{
    if (c <= 0xFFFF && rule.accepted.contains(QChar(char16_t(c)))) return true;
    return takesEveryLetter(tag) && (QChar::isLetter(c) || QChar::isMark(c));
}

// The box whose rule applies to events arriving at o: a line edit, a text edit (or its viewport),
// or an editable combo box (or its line edit). Anything else is not filtered.
QWidget* boxOf(QObject* o)
{
    if (auto* combo = qobject_cast<QComboBox*>(o)) return combo->isEditable() ? combo : nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        if (auto* combo = qobject_cast<QComboBox*>(edit->parent()); combo && combo->lineEdit() == edit)
            return combo->isEditable() ? combo : nullptr;
        return edit;
    }
    if (qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o)) return static_cast<QWidget*>(o);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(o ? o->parent() : nullptr);
        area && area->viewport() == o &&
        (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)))
        return area;
    return nullptr;
}

QString tagOf(const QWidget* box)
{
    return box->property("Tag").toString();
}

QString textOf(const QWidget* box)
{
    if (auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
    if (auto* edit = qobject_cast<const QLineEdit*>(box)) return edit->text();
    if (auto* edit = qobject_cast<const QTextEdit*>(box)) return edit->toPlainText();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(box)) return edit->toPlainText();
    return {};
}

bool isMultiLine(const QWidget* box)
{
    return qobject_cast<const QTextEdit*>(box) || qobject_cast<const QPlainTextEdit*>(box);
}

// Keys that change a box without typing a character; only a locked box refuses them.
bool isErasingKey(const QKeyEvent* e)
{
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Delete,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::Undo,
        QKeySequence::Redo,
    };
    for (const auto k : keys)
        if (e->matches(k)) return true;
    return e->key() == Qt::Key_Delete;
}

// A key that types a character, as opposed to a shortcut (Ctrl held without Alt, which would be AltGr
// on some systems) or a navigation or control key.
bool typesText(const QKeyEvent* e)
{
    const auto mods = e->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
    if (mods & Qt::MetaModifier) return false;
    return !e->text().isEmpty() && e->text().at(0).isPrint();
}

// Whether action runs slot of receiver; the line edit's own menu connects its entries by name.
bool runs(QAction* action, QObject* receiver, const char* slot)
{
    if (!QObject::disconnect(action, SIGNAL(triggered()), receiver, slot)) return false;
    QObject::connect(action, SIGNAL(triggered()), receiver, slot);
    return true;
}

// What an entry of a box's standard menu does: the text edits name their entries, the line edit
// is asked which of its slots an entry runs.
QString entryOf(QAction* action, QWidget* editor)
{
    if (!action->objectName().isEmpty() || !qobject_cast<QLineEdit*>(editor)) return action->objectName();
    if (runs(action, editor, SLOT(paste()))) return QStringLiteral("edit-paste");
    if (runs(action, editor, SLOT(copy()))) return QStringLiteral("edit-copy");
    if (runs(action, editor, SLOT(selectAll()))) return QStringLiteral("select-all");
    return {};
}

} // namespace

cKeyValidator::cKeyValidator(QObject* parent) : QObject(parent) {}

int cKeyValidator::fnValKey(const QString& sTag, const QString& sText, int iKey, const QString& sClipboard)
{
    const Rule* rule = ruleFor(sTag);
    if (!rule) return iKey;
    const bool locked = sTag == kLocked;
    switch (iKey) {
    case keyCopy:
    case keyEnter:
        return iKey;
    case keyBackspace:
    case keyCut:
        return locked ? 0 : iKey;
    case keyPaste:
        return fnValText(sTag, sClipboard) ? iKey : 0;
    default:
        break;
    }
    if (iKey <= 0 || iKey > 0x10FFFF) return 0;
    // Beyond the first plane no rule converts a character; only the boxes of names may take it.
    if (iKey > 0xFFFF) return accepts(sTag, *rule, char32_t(iKey)) ? iKey : 0;
    QChar c(static_cast<char16_t>(iKey));
    switch (rule->convert) {
    case Convert::Upper:
        c = c.toUpper();
        break;
    case Convert::Lower:
        c = c.toLower();
        break;
    case Convert::Time:
        if (c == QLatin1Char(':')) c = QLatin1Char('.');
        c = c.toUpper();
        break;
    case Convert::Currency:
        if (c == QLatin1Char('.')) c = QLatin1Char(',');
        if (c == QLatin1Char(',') && (sText.isEmpty() || sText.contains(QLatin1Char(',')))) return 0;
        break;
    case Convert::None:
        break;
    }
    return accepts(sTag, *rule, c.unicode()) ? c.unicode() : 0;
}

void cKeyValidator::fnLimitDecimals(QLineEdit* box, int decimals)
{
    if (!box) return;
    const QRegularExpression shape(QStringLiteral("[0-9]*(,[0-9]{0,%1})?").arg(std::max(decimals, 0)));
    box->setValidator(new QRegularExpressionValidator(shape, box));
}

int cKeyValidator::fnValKey(QWidget* frm, int iKey)
{
    QWidget* box = frm ? boxOf(frm->focusWidget()) : nullptr;
    if (!box) return iKey;
    return fnValKey(tagOf(box), textOf(box), iKey, QGuiApplication::clipboard()->text());
}

bool cKeyValidator::fnValText(const QString& sTag, const QString& sText)
{
    const Rule* rule = ruleFor(sTag);
    if (!rule) return true;
    for (const char32_t c : QStringView(sText).toUcs4())
        if (!accepts(sTag, *rule, c)) return false;
    return true;
}

QString cKeyValidator::fnFilterTyped(const QString& sTag, const QString& sText, const QString& sTyped)
{
    // Accented letters may come from an input method as a letter and a combining mark.
    const QString typed = sTyped.normalized(QString::NormalizationForm_C);
    QString current = sText;
    QString out;
    // Letters beyond the first 65 536 come as two halves: each character is judged whole.
    for (const char32_t c : QStringView(typed).toUcs4()) {
        const char32_t k = char32_t(fnValKey(sTag, current, int(c)));
        if (k == 0) continue;
        const QString piece = QString::fromUcs4(&k, 1);
        out += piece;
        current += piece;
    }
    return out;
}

void cKeyValidator::install(QWidget* window)
{
    if (!window) return;
    watch(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        watch(w);
}

void cKeyValidator::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool cKeyValidator::eventFilter(QObject* watched, QEvent* event)
{
    if (m_resending) return false;
    if (event->type() == QEvent::ChildPolished) {
        // A box added after install(): watch it and whatever it holds.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) install(child);
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        selectNumberOnFocus(watched, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == m_clickedInto) {
        // The click that gave the focus has placed its caret: the whole number is selected now, unless
        // the user dragged over a part of it.
        if (!m_clickedInto->hasSelectedText()) m_clickedInto->selectAll();
        m_clickedInto = nullptr;
    }
    QWidget* box = nullptr;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
        box = boxOf(watched);
        break;
    default:
        return false;
    }
    if (!box || !ruleFor(tagOf(box))) return false;
    const QString tag = tagOf(box);

    switch (event->type()) {
    case QEvent::KeyPress:
        return filterKey(box, watched, static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return filterInputMethod(box, watched, static_cast<QInputMethodEvent*>(event));
    case QEvent::ContextMenu:
        return filterContextMenu(qobject_cast<QWidget*>(watched), static_cast<QContextMenuEvent*>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (fnValText(tag, drop->mimeData() ? drop->mimeData()->text() : QString())) return false;
        drop->ignore();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Middle click pastes the selection on systems that have one.
        auto* mouse = static_cast<QMouseEvent*>(event);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection()) return false;
        return !fnValText(tag, clipboard->text(QClipboard::Selection));
    }
    default:
        return false;
    }
}

void cKeyValidator::selectNumberOnFocus(QObject* watched, Qt::FocusReason reason)
{
    m_clickedInto = nullptr;
    // Coming back to the window or from a menu keeps the caret where it was.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (!line || boxOf(line) != line) return;
    const QString tag = tagOf(line);
    if (tag != QLatin1String("Currency") && tag != QLatin1String("Integer")) return;
    // A number typed into a number box replaces it: a caret left inside by a click would splice the
    // digits into the old value ("2,2" and 4,50 gave 4502,2).
    if (reason == Qt::MouseFocusReason)
        m_clickedInto = line; // selected when the button comes up, after the click placed the caret
    else
        line->selectAll();
}

bool cKeyValidator::filterKey(QWidget* box, QObject* target, QKeyEvent* e)
{
    const QString tag = tagOf(box);
    const QString text = textOf(box);
    const bool locked = tag == kLocked;
    if (e->matches(QKeySequence::Paste))
        return fnValKey(tag, text, keyPaste, QGuiApplication::clipboard()->text()) == 0;
    if (e->matches(QKeySequence::Cut)) return fnValKey(tag, text, keyCut) == 0;
    if (e->key() == Qt::Key_Backspace) return fnValKey(tag, text, keyBackspace) == 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return locked && isMultiLine(box); // a locked note takes no new lines; Enter still reaches the window
    if (!typesText(e)) return locked && isErasingKey(e);

    const QString typed = fnFilterTyped(tag, text, e->text());
    if (typed == e->text()) return false;
    if (typed.isEmpty()) return true;
    // Converted: the box receives the same key carrying the converted text.
    const int key = typed.size() == 1 ? typed.at(0).toUpper().unicode() : e->key();
    QKeyEvent converted(e->type(), key, e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                        e->nativeModifiers(), typed, e->isAutoRepeat(), e->count());
    m_resending = true;
    QCoreApplication::sendEvent(target, &converted);
    m_resending = false;
    return true;
}

bool cKeyValidator::filterInputMethod(QWidget* box, QObject* target, QInputMethodEvent* e)
{
    if (e->commitString().isEmpty()) return false;
    const QString typed = fnFilterTyped(tagOf(box), textOf(box), e->commitString());
    if (typed == e->commitString()) return false;
    QInputMethodEvent converted(e->preeditString(), e->attributes());
    converted.setCommitString(typed, e->replacementStart(), e->replacementLength());
    m_resending = true;
    QCoreApplication::sendEvent(target, &converted);
    m_resending = false;
    return true;
}

bool cKeyValidator::filterContextMenu(QWidget* editor, QContextMenuEvent* e)
{
    // The box's own menu, with paste (and, on a locked box, every editing entry) disabled when it
    // would break the rule.
    QWidget* box = boxOf(editor);
    QWidget* owner = editor;
    QMenu* menu = nullptr;
    QPoint at = e->pos();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        menu = edit->createStandardContextMenu();
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) {
        if (editor != area->viewport()) at = area->viewport()->mapFrom(editor, at);
        owner = area;
        if (auto* edit = qobject_cast<QTextEdit*>(area))
            menu = edit->createStandardContextMenu(at);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(area))
            menu = plain->createStandardContextMenu(at);
    }
    if (!menu) return false;
    const QString tag = tagOf(box);
    const bool pasteOk = fnValText(tag, QGuiApplication::clipboard()->text());
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const QString entry = entryOf(a, qobject_cast<QWidget*>(owner));
        if (entry == QLatin1String("edit-paste") && !pasteOk) a->setEnabled(false);
        // A locked box keeps only the entries that leave it as it is.
        if (tag == kLocked && entry != QLatin1String("edit-copy") && entry != QLatin1String("select-all"))
            a->setEnabled(false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setParent(owner, menu->windowFlags());
    menu->popup(e->globalPos());
    return true;
}
