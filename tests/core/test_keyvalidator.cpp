/*
 * Checks the typing rules of cKeyValidator at two levels. Tables of rows call its static functions
 * with a tag, a text and a key or clipboard, while the other tests send real key, mouse, drop,
 * menu and input method events to boxes that have the filter installed. The rule for a box comes
 * from its "Tag" property. Typed text is judged character by character and may be converted,
 * whereas pasted or dropped text is taken whole or refused. The widget tests build their own
 * Window, so what passes from one test to the next is the clipboard, which a pasting test must
 * fill before it pastes.
 */
#include "MunicipalityData.h"
#include "TestSupport.h"
#include "cKeyValidator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A data window with one box of each kind, each tagged, and the filter installed on it.
struct Window
{
    // Must stay the first member: the boxes below take its address as their parent while they are
    // being initialised. It owns and deletes them, so the raw pointers need no delete.
    QWidget window;
    QLineEdit* line = new QLineEdit(&window);
    QPlainTextEdit* note = new QPlainTextEdit(&window);
    QComboBox* editable = new QComboBox(&window);
    QComboBox* list = new QComboBox(&window);
    // Declared last and so destroyed first, while the window and the boxes it watches still exist.
    cKeyValidator filter;

    explicit Window(const QString& tag)
    {
        auto* layout = new QVBoxLayout(&window);
        // The casts give the braced list one element type; with three different pointer types the
        // compiler could not deduce it.
        for (QWidget* w : {static_cast<QWidget*>(line), static_cast<QWidget*>(note),
                           static_cast<QWidget*>(editable), static_cast<QWidget*>(list)}) {
            // The tag goes on the combo boxes themselves, not on the line edit inside the editable
            // one.
            w->setProperty("Tag", tag);
            layout->addWidget(w);
        }
        // This creates the combo's inner line edit, so it comes before install, which then finds
        // the window in its final shape.
        editable->setEditable(true);
        list->addItems({QStringLiteral("ab"), QStringLiteral("cd")});
        filter.install(&window);
        window.show();
    }
};

// The clipboard belongs to the whole application and keeps its text after a test ends, so a test
// must not count on finding it empty.
void setClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

// The test runner calls the private slots one by one and feeds a slot from the one with the same
// name plus "_data", once per row. A failed check leaves its slot at once, so later steps of that
// row do not run.
class TestKeyValidator : public QObject
{
    Q_OBJECT

private slots:
    // A row gives the tag, the text already in the box, the key code and the expected answer: 0
    // means the key is refused, another number is the code to enter in its place. For example
    // "Currency" with "12" and a point gives a comma.
    void typedKey_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // Takes the first UTF-16 unit, so it serves characters that fit in one unit: the euro sign
        // gives 0x20AC. A character that needs two units must be written as a number in its row.
        auto u = [](const char16_t* s) { return int(s[0]); };

        QTest::newRow("CodFisc small letter to capital") << "CodFisc"
                                                         << "" << u(u"a") << u(u"A");
        QTest::newRow("CodFisc drops a blank") << "CodFisc"
                                               << "RSS" << u(u" ") << 0;
        QTest::newRow("Currency point becomes comma") << "Currency"
                                                      << "12" << u(u".") << u(u",");
        // The current text matters here: a decimal comma needs something before it and may occur
        // once. The four rows from here try comma and point alike, since a point is judged as the
        // comma it would become.
        QTest::newRow("Currency comma in empty box") << "Currency"
                                                     << "" << u(u",") << 0;
        QTest::newRow("Currency point in empty box") << "Currency"
                                                     << "" << u(u".") << 0;
        QTest::newRow("Currency second comma") << "Currency"
                                               << "12,5" << u(u",") << 0;
        QTest::newRow("Currency second point") << "Currency"
                                               << "12,5" << u(u".") << 0;
        QTest::newRow("Currency letter") << "Currency"
                                         << "12" << u(u"a") << 0;
        QTest::newRow("Date slash") << "Date"
                                    << "12" << u(u"/") << u(u"/");
        QTest::newRow("Date point") << "Date"
                                    << "12" << u(u".") << 0;
        QTest::newRow("Dir backslash") << "Dir"
                                       << "C:" << u(u"\\") << u(u"\\");
        QTest::newRow("Dir blank") << "Dir"
                                   << "a" << u(u" ") << u(u" ");
        QTest::newRow("Http blank") << "Http"
                                    << "www" << u(u" ") << 0;
        QTest::newRow("Http accented e") << "Http"
                                         << "" << u(u"è") << u(u"è");
        QTest::newRow("Integer comma") << "Integer"
                                       << "1" << u(u",") << 0;
        QTest::newRow("LCase capital to small") << "LCase"
                                                << "" << u(u"Q") << u(u"q");
        QTest::newRow("LCase capital accented to small") << "LCase"
                                                         << "" << u(u"À") << u(u"à");
        // Locked refuses even Backspace, which would change the text, but returns Enter unchanged
        // because Enter alters nothing and may still have to reach the window.
        QTest::newRow("Locked letter") << "Locked"
                                       << "x" << u(u"a") << 0;
        QTest::newRow("Locked Backspace") << "Locked"
                                          << "x" << int(cKeyValidator::keyBackspace) << 0;
        QTest::newRow("Locked Enter") << "Locked"
                                      << "x" << int(cKeyValidator::keyEnter) << int(cKeyValidator::keyEnter);
        QTest::newRow("Phone parenthesis") << "Phone"
                                           << "" << u(u"(") << u(u"(");
        QTest::newRow("Phone plus") << "Phone"
                                    << "" << u(u"+") << u(u"+");
        QTest::newRow("Phone blank") << "Phone"
                                     << "(0165)" << u(u" ") << u(u" ");
        QTest::newRow("Phone point") << "Phone"
                                     << "0165" << u(u".") << 0;
        QTest::newRow("Phone letter") << "Phone"
                                      << "0165" << u(u"a") << 0;
        QTest::newRow("Serial small to capital") << "Serial"
                                                 << "" << u(u"a") << u(u"A");
        QTest::newRow("Serial underscore") << "Serial"
                                           << "AB" << u(u"_") << 0;
        // Standard accepts some signs and refuses others, as the euro and backslash rows further
        // down show, so a new sign needs its own row.
        QTest::newRow("Standard pound") << "Standard"
                                        << "" << u(u"£") << u(u"£");
        QTest::newRow("Standard section") << "Standard"
                                          << "" << u(u"§") << u(u"§");
        // Names take every letter and combining mark of every language; other signs stay out.
        QTest::newRow("Standard u with diaeresis") << "Standard"
                                                   << "M" << u(u"ü") << u(u"ü");
        QTest::newRow("Standard L with a stroke") << "Standard"
                                                  << "" << u(u"Ł") << u(u"Ł");
        QTest::newRow("Standard Greek") << "Standard"
                                        << "" << u(u"Ω") << u(u"Ω");
        // The mark is expected back as it came, although an S stands before it: this function
        // answers for one key and does not join it to the letter.
        QTest::newRow("Standard combining caron") << "Standard"
                                                  << "S" << 0x030C << 0x030C;
        // 0x1D400 is above 0xFFFF and would be the two units 0xD835 and 0xDC00 in a QString. The
        // key is an int so that it can carry the whole code point.
        QTest::newRow("Standard letter past the first plane") << "Standard"
                                                              << "" << 0x1D400 << 0x1D400;
        // The wide choice of scripts covers letters and marks, not digits.
        QTest::newRow("Standard Arabic digit") << "Standard"
                                               << "" << 0x0663 << 0;
        QTest::newRow("Dir sharp s") << "Dir"
                                     << "C:/" << u(u"ß") << u(u"ß");
        QTest::newRow("Http n with tilde") << "Http"
                                           << "www." << u(u"ñ") << u(u"ñ");
        QTest::newRow("UCase foreign letter stays out") << "UCase"
                                                        << "" << u(u"ü") << 0;
        QTest::newRow("Standard euro") << "Standard"
                                       << "" << u(u"€") << 0;
        QTest::newRow("Standard backslash") << "Standard"
                                            << "" << u(u"\\") << 0;
        // As with the money comma, the separator is exchanged and not refused, so the box ends up
        // with one form, such as 12.30.
        QTest::newRow("Time colon becomes point") << "Time"
                                                  << "12" << u(u":") << u(u".");
        QTest::newRow("Time letter") << "Time"
                                     << "12" << u(u"h") << 0;
        // UCase turns a plain small letter into its capital but drops an accented one, unlike
        // LCase, which turns a capital with an accent into the small one.
        QTest::newRow("UCase accented small is no capital") << "UCase"
                                                            << "" << u(u"è") << 0;
        QTest::newRow("UCase Backspace")
            << "UCase"
            << "AB" << int(cKeyValidator::keyBackspace) << int(cKeyValidator::keyBackspace);
        // With EMail, an empty tag or a tag that is not known, the key comes back unchanged.
        QTest::newRow("EMail anything") << "EMail"
                                        << "" << u(u"€") << u(u"€");
        QTest::newRow("no tag anything") << ""
                                         << "" << u(u"~") << u(u"~");
        // The tag differs from "Integer" in its first letter, so no rule applies and the letter
        // passes. A misspelt tag therefore leaves a box unfiltered without any message.
        QTest::newRow("tag compared exactly") << "integer"
                                              << "" << u(u"x") << u(u"x");
    }

    void typedKey()
    {
        QFETCH(QString, tag);
        QFETCH(QString, current);
        QFETCH(int, key);
        QFETCH(int, result);
        // This overload works from plain values, so these rows need no widget and no focus.
        QCOMPARE(cKeyValidator::fnValKey(tag, current, key), result);
    }

    // Characters that typing would convert make a paste fail: a typed point becomes a comma in a
    // Currency box, yet "12.5" is refused whole, and so is "ab-12" in a Serial box.
    void pasteIsAllOrNothingAndNotConverted_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("passes");
        QTest::newRow("Serial capitals") << "Serial"
                                         << "AB-12" << true;
        QTest::newRow("Serial small letters") << "Serial"
                                              << "ab-12" << false;
        QTest::newRow("Integer with one letter") << "Integer"
                                                 << "12a4" << false;
        QTest::newRow("Currency point is not converted") << "Currency"
                                                         << "12.5" << false;
        QTest::newRow("Standard with a new line") << "Standard"
                                                  << "a\nb" << false;
        // The last character takes two UTF-16 units, so the text has to be read by code point;
        // judged by halves it would not count as a letter.
        QTest::newRow("Standard foreign names")
            << "Standard" << QStringLiteral("Šimić, Øster-Straße 3, 𝐀") << true;
        QTest::newRow("Standard name with a euro") << "Standard" << QStringLiteral("Müller €") << false;
        QTest::newRow("Phone international") << "Phone"
                                             << "+39 0165 123456" << true;
        QTest::newRow("Locked") << "Locked"
                                << "x" << false;
        QTest::newRow("EMail") << "EMail"
                               << "a b€" << true;
    }

    void pasteIsAllOrNothingAndNotConverted()
    {
        QFETCH(QString, tag);
        QFETCH(QString, clipboard);
        QFETCH(bool, passes);
        // keyPaste stands in for a key code and the clipboard text is the fourth argument. The
        // check asks whether the answer is zero or not, so it does not fix which number stands for
        // a pass.
        QCOMPARE(cKeyValidator::fnValKey(tag, QString(), cKeyValidator::keyPaste, clipboard) != 0, passes);
    }

    // Every town the program ships can be typed into a name box and pasted there, in small letters and
    // in capitals too; the boxes of folders and web addresses take the same letters.
    void everyShippedTownCanBeTyped()
    {
        // Needs the town list on disk at this path; the test fails, and is not skipped, when the
        // file cannot be opened.
        QFile csv(kMunicipalityFile);
        QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines =
            QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Guards the loops below: with an empty or badly split file they would run over nothing
        // and still pass.
        QVERIFY(lines.size() > 8000);
        QSet<QChar> letters;
        // The first line is skipped, and the name is the text up to the first comma of a line.
        for (const QString& line : lines.mid(1)) {
            const QString town = line.section(QLatin1Char(','), 0, 0);
            for (const QString& spelling : {town, town.toUpper(), town.toLower()})
                QVERIFY2(cKeyValidator::fnValText(QStringLiteral("Standard"), spelling),
                         qPrintable(spelling));
            // The set keeps one copy of a letter however many towns use it, so the loop below
            // stays short. Both cases are added because a town may show a letter in one case
            // alone.
            for (const QChar c : town)
                if (c.isLetter()) letters << c.toLower() << c.toUpper();
        }
        // Comparing with the same code, and not just with nonzero, proves that the letter is taken
        // without being converted. as_const keeps the loop from detaching the shared set.
        for (const QChar c : std::as_const(letters))
            for (const char* tag : {"Standard", "Dir", "Http"})
                QVERIFY2(cKeyValidator::fnValKey(QString::fromLatin1(tag), {}, c.unicode()) == c.unicode(),
                         qPrintable(QString::fromLatin1(tag) + QLatin1Char(' ') + c));

        // Typed key by key, as a keyboard with these letters sends them.
        Window w(QStringLiteral("Standard"));
        // Mixes accents, capitals, hyphens, blanks and a comma, so that whole names are covered
        // and not just letters.
        const QString typed = QStringLiteral("Rhêmes-Notre-Dame, Jovençan, ISOLE FÆR ØER");
        // Qt's key codes for letters are those of the capitals, hence toUpper for the code, while
        // the text argument carries the character in its real case.
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, w.line, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        QCOMPARE(w.line->text(), typed);
    }

    void typingIntoBoxesConverts()
    {
        Window w(QStringLiteral("Currency"));
        // The first comma is refused in the empty box, 1 and 2 go in, the point becomes a comma
        // and 5 follows. The second point, the comma and the x are then refused, which leaves
        // "12,5".
        QTest::keyClicks(w.line, QStringLiteral(",12.5.,x"));
        QCOMPARE(w.line->text(), QStringLiteral("12,5"));
        QTest::keyClicks(w.note, QStringLiteral("3.1"));
        QCOMPARE(w.note->toPlainText(), QStringLiteral("3,1"));
        // The keys are sent to the combo box and not to the line edit inside it, so the rule must
        // also hold on that way in.
        QTest::keyClicks(w.editable, QStringLiteral("7.2a"));
        QCOMPARE(w.editable->currentText(), QStringLiteral("7,2"));

        Window t(QStringLiteral("Time"));
        QTest::keyClicks(t.line, QStringLiteral("12:30"));
        QCOMPARE(t.line->text(), QStringLiteral("12.30"));
    }

    // A number or money box takes the focus with its text selected, by a click as by Tab, so that what
    // is typed replaces the value; other boxes keep the caret where the click put it.
    void numberBoxesSelectTheirTextOnFocus_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<QString>("result");
        QTest::newRow("money, click") << "Currency" << true << "4,50";
        QTest::newRow("money, Tab") << "Currency" << false << "4,50";
        QTest::newRow("number, click") << "Integer" << true << "450";
        // The text box keeps its "2,2" and the typed "4,50" lands behind it. A money box that
        // failed to select would show "2,2450" instead, because its second comma would be refused.
        QTest::newRow("text, click") << "Standard" << true << "2,24,50";
    }
    void numberBoxesSelectTheirTextOnFocus()
    {
        QFETCH(QString, tag);
        QFETCH(bool, byMouse);
        Window w(tag);
        // Focus events reach a box when its window is the active one, so this comes before the
        // focus changes below.
        QApplication::setActiveWindow(&w.window);
        w.line->setText(tag == "Integer" ? QStringLiteral("22") : QStringLiteral("2,2"));
        // Moves the focus away from the line first; otherwise the click or Backtab would not bring
        // it a new focus event.
        w.note->setFocus();
        // The mouse is the harder case: the press also places the caret, which would drop a
        // selection made when the focus arrived.
        if (byMouse) {
            // A click after the text, as into a box of the window.
            QTest::mouseClick(w.line, Qt::LeftButton, {}, QPoint(w.line->width() - 4, w.line->height() / 2));
        } else {
            // Three Backtabs walk back through the boxes in reverse order of creation: list,
            // editable combo, note, line. No mouse press takes part, so this tests the keyboard
            // path alone.
            w.list->setFocus();
            QTest::keyClick(w.list, Qt::Key_Backtab);
            QTest::keyClick(w.editable, Qt::Key_Backtab);
            QTest::keyClick(w.note, Qt::Key_Backtab);
        }
        // Asks the window and not the application, so the answer is the box that holds the focus
        // within this window.
        QCOMPARE(w.window.focusWidget(), w.line);
        QTest::keyClicks(w.line, tag == "Integer" ? QStringLiteral("450") : QStringLiteral("4,50"));
        // QTEST reads the expected value from the "result" column itself, which is why it is not
        // fetched above.
        QTEST(w.line->text(), "result");
    }

    void controlAndNavigationKeysPass()
    {
        Window w(QStringLiteral("Integer"));
        w.line->setText(QStringLiteral("1234"));
        w.line->setCursorPosition(4);
        QTest::keyClick(w.line, Qt::Key_Backspace);
        QCOMPARE(w.line->text(), QStringLiteral("123"));
        // Home and Right put the caret behind the 1, so Delete removes the 2 and "123" becomes
        // "13". Were one of these keys swallowed, the text would differ.
        QTest::keyClick(w.line, Qt::Key_Home);
        QTest::keyClick(w.line, Qt::Key_Right);
        QTest::keyClick(w.line, Qt::Key_Delete);
        QCOMPARE(w.line->text(), QStringLiteral("13"));
        QTest::keyClick(w.line, Qt::Key_End);
        QTest::keyClicks(w.line, QStringLiteral("9"));
        QCOMPARE(w.line->text(), QStringLiteral("139"));
        // The signal proves that Return reached the line edit; the text alone could not show it.
        QSignalSpy enter(w.line, &QLineEdit::returnPressed);
        QTest::keyClick(w.line, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
    }

    void lockedBoxCannotBeChangedFromTheKeyboard()
    {
        Window w(QStringLiteral("Locked"));
        w.line->setText(QStringLiteral("fisso")); // the program may still set it
        // The caret stands behind the last letter so that Backspace has something to remove; Home
        // below does the same for Delete. Without these moves the unchanged text would prove
        // nothing.
        w.line->setCursorPosition(5);
        setClipboard(QStringLiteral("altro"));
        QTest::keyClicks(w.line, QStringLiteral("abc"));
        QTest::keyClick(w.line, Qt::Key_Backspace);
        QTest::keyClick(w.line, Qt::Key_Home);
        QTest::keyClick(w.line, Qt::Key_Delete);
        QTest::keyClick(w.line, Qt::Key_V, Qt::ControlModifier);
        // A cut without a selection does nothing anyway, so the text is selected to make Ctrl+X a
        // real attempt.
        w.line->selectAll();
        QTest::keyClick(w.line, Qt::Key_X, Qt::ControlModifier);
        // One comparison after the whole series suffices, since a single change that got through
        // would show here.
        QCOMPARE(w.line->text(), QStringLiteral("fisso"));
        QSignalSpy enter(w.line, &QLineEdit::returnPressed);
        QTest::keyClick(w.line, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
    }

    void keyboardPasteFollowsTheRule()
    {
        Window w(QStringLiteral("Serial"));
        setClipboard(QStringLiteral("ab-12"));
        QTest::keyClick(w.line, Qt::Key_V, Qt::ControlModifier);
        // Shift+Insert is a second paste shortcut, and a filter that knew Ctrl+V alone would let
        // this one through.
        QTest::keyClick(w.line, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(w.note, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.line->text(), QString());
        QCOMPARE(w.note->toPlainText(), QString());
        setClipboard(QStringLiteral("AB-12"));
        // The same shortcut now has to work, which shows that the empty boxes above come from the
        // rule and not from a paste that does nothing here.
        QTest::keyClick(w.line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.line->text(), QStringLiteral("AB-12"));
    }

    // A quantity box keeps 3 decimals and an amount box 2: a further decimal is refused whether typed
    // (also as a point), pasted or dropped in, while digits before the comma still go in.
    void numberBoxesTakeTheirDecimals_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("pasted"); // into an empty box
        QTest::addColumn<bool>("pasteTaken");
        // The 5 would be a fourth decimal, so typing stops at "2,000". The paste of "0,0004" also
        // has four and is refused whole, not cut to three.
        QTest::newRow("quantity") << 3 << "2,0005"
                                  << "2,000"
                                  << "0,0004" << false;
        // Here the point first becomes a comma, then 1, 2 and 5 fill the three places and the 9 is
        // refused.
        QTest::newRow("quantity with a point") << 3 << "1.1259"
                                               << "1,125"
                                               << "1,125" << true;
        QTest::newRow("transport") << 2 << "10,999"
                                   << "10,99"
                                   << "3,333" << false;
        // No comma is typed, so the limit does not bite on "150"; the pasted "12,5" uses one of
        // its two places.
        QTest::newRow("deposit whole") << 2 << "150"
                                       << "150"
                                       << "12,5" << true;
    }
    void numberBoxesTakeTheirDecimals()
    {
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(bool, pasteTaken);
        QFETCH(QString, shown);
        Window w(QStringLiteral("Currency"));
        // The limit is set for this one line edit, on top of the Currency rule that its tag
        // already gives.
        cKeyValidator::fnLimitDecimals(w.line, decimals);
        QTest::keyClicks(w.line, typed);
        QCOMPARE(w.line->text(), shown);
        // A digit before the comma still goes in.
        w.line->setCursorPosition(0);
        // With "2,000" shown this makes "72,000": the limit counts the digits behind the comma,
        // not the length of the text.
        QTest::keyClicks(w.line, QStringLiteral("7"));
        QCOMPARE(w.line->text(), QStringLiteral("7") + shown);
        w.line->clear();
        setClipboard(pasted);
        QTest::keyClick(w.line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.line->text(), pasteTaken ? pasted : QString());
        w.line->clear();
        // insert sends no key, paste or drop event for the filter to catch, so the decimal limit
        // has to hold in the line edit itself.
        w.line->insert(pasted); // a drop inserts the same way
        QCOMPARE(w.line->text(), pasteTaken ? pasted : QString());
    }

    void contextMenuPasteFollowsTheRule()
    {
        Window w(QStringLiteral("Integer"));
        // The refused text comes first, while the box is empty, so the final "125" also proves
        // that nothing of "12a" got in.
        for (const auto& [clip, enabled] :
             {std::pair{QStringLiteral("12a"), false}, std::pair{QStringLiteral("125"), true}}) {
            setClipboard(clip);
            // The menu is opened anew for each clipboard text, because the state of its Paste
            // entry is expected to match the clipboard at that moment.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    w.line->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(w.line, &event);
            // The menu is still open when sendEvent returns, so it can be fetched as the active
            // popup.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* paste = nullptr;
            // Matches the start of the label because Qt may add the shortcut behind it. The label
            // is the English one, so the test relies on Qt's own texts being untranslated.
            for (QAction* a : menu->actions())
                if (a->text().startsWith(QLatin1String("&Paste"))) paste = a;
            QVERIFY(paste);
            QCOMPARE(paste->isEnabled(), enabled);
            if (enabled) paste->trigger();
            // Closed before the next round, or the search for the active popup could find the old
            // menu.
            menu->close();
        }
        QCOMPARE(w.line->text(), QStringLiteral("125"));
    }

    void dropFollowsTheRule()
    {
        Window w(QStringLiteral("Phone"));
        // A note receives drops on its viewport, the inner widget of a scroll area, while the line
        // edit receives them itself.
        for (QWidget* target : {static_cast<QWidget*>(w.line), w.note->viewport()}) {
            // The point makes the first text fail the Phone rule; the second, with its slash,
            // passes. Both boxes must end with the second alone.
            for (const QString& text : {QStringLiteral("+39 06.1"), QStringLiteral("06/123")}) {
                QMimeData mime;
                mime.setText(text);
                QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(target, &enter);
                // The drop is sent whether or not the box accepted the drag, so a refusal at the
                // enter event alone would not be enough. The mime data lives on the stack, which
                // works because sendEvent returns after handling.
                QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(target, &drop);
            }
        }
        QCOMPARE(w.line->text(), QStringLiteral("06/123"));
        QCOMPARE(w.note->toPlainText(), QStringLiteral("06/123"));
    }

    void middleClickPasteFollowsTheRule()
    {
        // The middle button pastes the selection, a store apart from the clipboard that exists on
        // some platforms, such as X11.
        if (!QGuiApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection to paste with the middle button");
        Window w(QStringLiteral("Integer"));
        QGuiApplication::clipboard()->setText(QStringLiteral("1x"), QClipboard::Selection);
        QTest::mouseClick(w.line, Qt::MiddleButton);
        QCOMPARE(w.line->text(), QString());
    }

    void inputMethodTextIsFiltered()
    {
        Window w(QStringLiteral("UCase"));
        QInputMethodEvent composed;
        // Unlike a paste, a committed text is filtered character by character: a and b become
        // capitals, the accented e is dropped, and "AB" remains.
        composed.setCommitString(QStringLiteral("aèb")); // a dead key and letters, committed at once
        QApplication::sendEvent(w.line, &composed);
        QCOMPARE(w.line->text(), QStringLiteral("AB"));

        // A letter past the first plane comes as two halves and goes in whole.
        Window s(QStringLiteral("Standard"));
        QInputMethodEvent wide;
        // The euro sign is dropped from the middle while both halves of the wide letter before it
        // stay together.
        wide.setCommitString(QStringLiteral("a𝐀€b"));
        QApplication::sendEvent(s.line, &wide);
        QCOMPARE(s.line->text(), QStringLiteral("a𝐀b"));

        Window l(QStringLiteral("LCase"));
        QInputMethodEvent accent;
        // Two characters go in and one small accented letter is expected, so the accent must be
        // joined to its letter as well as the case changed.
        accent.setCommitString(QStringLiteral("E\u0300")); // E and a combining grave accent
        QApplication::sendEvent(l.line, &accent);
        QCOMPARE(l.line->text(), QStringLiteral("è"));
    }

    void onlyTextBoxesAndEditableCombosAreFiltered()
    {
        Window w(QStringLiteral("Integer"));
        w.editable->setFocus();
        // The overload called below depends on which box of the window has the focus, so the
        // window is made active first and the focus set once more after that.
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.editable->setFocus();
        QCOMPARE(cKeyValidator::fnValKey(&w.window, 'a'), 0);
        w.list->setFocus();
        // A combo box that is not editable takes no text, so the letter comes back unchanged in
        // spite of the Integer tag on it.
        QCOMPARE(cKeyValidator::fnValKey(&w.window, 'a'), int('a'));
        // Without a window there is no box to take a rule from, and the key passes.
        QCOMPARE(cKeyValidator::fnValKey(nullptr, 'a'), int('a'));
    }

    void boxesAddedLaterAreFiltered()
    {
        Window w(QStringLiteral("Integer"));
        auto* later = new QLineEdit(&w.window);
        // The box already has its parent, and so has joined the window, before it gets its tag. A
        // rule looked up at the moment of joining would find no tag and let the x through.
        later->setProperty("Tag", QStringLiteral("Integer"));
        // A child added to a window that is already shown stays hidden until it is shown itself.
        later->show();
        QTest::keyClicks(later, QStringLiteral("4x2"));
        QCOMPARE(later->text(), QStringLiteral("42"));
    }
};

// Supplies main with the application object that widgets and clipboard need. The moc include below
// is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestKeyValidator)
#include "test_keyvalidator.moc"
