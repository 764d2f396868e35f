// The key filter of the data windows: each text box says by its "Tag" property which characters it
// takes, and typed keys, input-method text, pastes and drops are checked against that rule. Number and
// money boxes ("Integer", "Currency") select their whole text when they take the focus.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

class cKeyValidator : public QObject
{
    Q_OBJECT

public:
    // Key codes with a meaning of their own besides the characters.
    enum ControlKey { keyCopy = 3, keyBackspace = 8, keyEnter = 13, keyPaste = 22, keyCut = 24 };

    explicit cKeyValidator(QObject* parent = nullptr);

    // The key to pass on for iKey (a Unicode code point or a ControlKey) typed into a box with the
    // tag sTag that holds sText, possibly converted, or 0 to drop it. A paste is judged on sClipboard.
    static int fnValKey(const QString& sTag, const QString& sText, int iKey, const QString& sClipboard = {});
    // The same for the box of frm that has the focus; iKey unchanged when that is no filtered box.
    static int fnValKey(QWidget* frm, int iKey);
    // Whether a text pasted or dropped into a box with the tag sTag goes in: all of it or nothing,
    // and without conversion.
    static bool fnValText(const QString& sTag, const QString& sText);
    // Typed text as it reaches a box holding sText: each character converted or dropped in turn.
    static QString fnFilterTyped(const QString& sTag, const QString& sText, const QString& sTyped);
    // A "Currency" box that takes at most `decimals` digits after its comma, typed, pasted or dropped:
    // an edit that would make more is refused whole (a quantity keeps 3, an amount 2).
    static void fnLimitDecimals(QLineEdit* box, int decimals);

    // Filters every text box and editable combo box under window, now and for the rest of its life
    // (boxes created later are picked up when they first show). Calling it again is harmless.
    void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);
    void selectNumberOnFocus(QObject* watched, Qt::FocusReason reason);
    bool filterKey(QWidget* box, QObject* target, class QKeyEvent* event);
    bool filterInputMethod(QWidget* box, QObject* target, class QInputMethodEvent* event);
    bool filterContextMenu(QWidget* box, class QContextMenuEvent* event);

    bool m_resending = false;          // an event we send ourselves must not be filtered again
    QPointer<QLineEdit> m_clickedInto; // a number box that a click is giving the focus
};
