/*
 * Builds the boxes of a record card on a grid and carries their values to and from a row. Two
 * lists drive it: m_bindings ties each bound box to a field and a Kind, and m_labels records which
 * language entry names which label or check box. The add functions fill them; show, write, lock
 * and trim then walk the bindings, so a bound box needs no code of its own. Labels stay without
 * text until applyLanguage runs, and run buttons stay disabled until enableButtons switches their
 * two lists. A save needs trim, then the checks, then write.
 */
#include "CardFields.h"

#include "Archive.h"
#include "BoxOptions.h"
#include "CalendarMonth.h"
#include "CardListQueries.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "Platform.h"
#include "PrintRow.h"
#include "RecordFormController.h"
#include "Schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>

// Numbers are shown in the Italian form, without grouping.
QString CardFields::numberText(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    QLocale it(QLocale::Italian);
    it.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits survive the trip through a double, so 0.1 shows as 0,1 without a
    // binary tail. An integer part longer than fifteen digits would come out with an exponent.
    return it.toString(v.toDouble(), 'g', 15);
}

CardFields::CardFields(QWidget* owner, QGridLayout* grid, QString table, QString section)
    : m_owner(owner), m_grid(grid), m_table(std::move(table)), m_section(std::move(section))
{
}

void CardFields::useGrid(QGridLayout* grid, int column)
{
    // besideBox and widen search the current grid only, so the buttons of a box have to be added
    // before the card moves on to another grid.
    m_grid = grid;
    m_column = column;
}

QVariant CardFields::dateValue(const QString& text)
{
    const QDate d = fnParseDayFirst(text);
    // A QVariant holding an invalid QDate still answers isValid() with true. An empty one is
    // returned instead, because write and checkDate recognise a bad date by that test.
    return d.isValid() ? QVariant(d) : QVariant();
}

QString CardFields::labelText(const QString& key) const
{
    return lng(m_section, key);
}

int CardFields::boxLength(const QString& field, int maxLength) const
{
    return maxLength > 0 ? maxLength : fieldWidth(m_table, field);
}

QLabel* CardFields::addRow(const QString& labelKey, QWidget* box)
{
    auto* label = new QLabel(m_owner);
    label->setObjectName(QStringLiteral("lbl") + labelKey);
    label->setBuddy(box);
    addRow(label, box);
    m_labels.append({label, box, m_section, labelKey});
    return label;
}

void CardFields::addRow(QWidget* label, QWidget* box)
{
    // The next free row of this pair of columns.
    int row = 0;
    // A row is free only when both cells of the pair are, and a box spanning several columns
    // occupies each cell it covers. With m_column 1 the cells tested are columns 2 and 3. The
    // search starts at row 0 every time, so a gap higher up is filled first.
    while (m_grid->itemAtPosition(row, 2 * m_column) || m_grid->itemAtPosition(row, 2 * m_column + 1))
        ++row;
    m_grid->setColumnStretch(2 * m_column + 1, 1);
    if (label) m_grid->addWidget(label, row, 2 * m_column, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->addWidget(box, row, 2 * m_column + 1);
}

void CardFields::bind(const QString& field, QWidget* box, Kind kind)
{
    m_bindings.append({field, box, kind});
}

QLineEdit* CardFields::addLine(const QString& name, const QString& labelKey, const QString& field,
                               const QString& tag, Kind kind, int maxLength)
{
    // Numbers and dates are short and centred.
    const bool figure = kind == Kind::Number || kind == Kind::Date;
    // A date box takes the ten characters of dd/MM/yyyy whatever maxLength says; the other kinds
    // go by boxLength. A maxWidth of 0 leaves the box free to grow.
    auto* box =
        makeBox<QLineEdit>(m_owner, {.name = name,
                                     .tag = tag,
                                     .maxLength = kind == Kind::Date ? 10 : boxLength(field, maxLength),
                                     .maxWidth = figure ? 110 : 0,
                                     .align = figure ? Qt::AlignCenter : Qt::Alignment()});
    addRow(labelKey, box);
    bind(field, box, kind);
    return box;
}

QPlainTextEdit* CardFields::addMemo(const QString& name, const QString& labelKey, const QString& field,
                                    const QString& tag, int maxLength)
{
    maxLength = boxLength(field, maxLength);
    auto* box = new QPlainTextEdit(m_owner);
    box->setObjectName(name);
    box->setProperty("Tag", tag);
    box->setProperty("MaxLength", maxLength);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setMaximumHeight(80);
    // Tab moves on to the next box, as in every other box; a note has no use for tab characters.
    box->setTabChangesFocus(true);
    if (maxLength > 0) {
        // QPlainTextEdit has no length limit of its own, so typed or pasted excess is cut
        // afterwards. setPlainText raises textChanged again, but the nested call finds the text
        // short enough and stops. It also puts the caret at the start, hence the move to the end.
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
            const QString t = box->toPlainText();
            if (t.size() > maxLength) {
                box->setPlainText(t.left(maxLength));
                box->moveCursor(QTextCursor::End);
            }
        });
    }
    addRow(labelKey, box);
    bind(field, box, Kind::Memo);
    return box;
}

QComboBox* CardFields::addChoice(const QString& name, const QString& labelKey, const QString& field,
                                 Kind kind)
{
    auto* box = makeBox<QComboBox>(m_owner, {.name = name});
    addRow(labelKey, box);
    bind(field, box, kind);
    return box;
}

QCheckBox* CardFields::addCheck(const QString& name, const QString& captionKey, const QString& field)
{
    auto* box = new QCheckBox(m_owner);
    box->setObjectName(name);
    bind(field, box, Kind::YesNo);
    // The null label tells applyLanguage to write the caption on the check box itself.
    m_labels.append({nullptr, box, m_section, captionKey});
    return box;
}

void CardFields::besideBox(QWidget* box, QWidget* button)
{
    const int index = m_grid->indexOf(box);
    // Works once for each box: the first button moves the box out of the grid into the pair, and
    // from then on indexOf no longer finds it. For the same reason widen has no effect on a box
    // that already has a button.
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    m_grid->getItemPosition(index, &row, &column, &rows, &columns);
    auto* pair = new QWidget(m_owner);
    auto* h = new QHBoxLayout(pair);
    h->setContentsMargins(0, 0, 0, 0);
    m_grid->removeWidget(box);
    // A box of a width of its own keeps the button at its side.
    const bool narrow = box->maximumWidth() < QWIDGETSIZE_MAX;
    h->addWidget(box, narrow ? 0 : 1);
    h->addWidget(button);
    if (narrow) h->addStretch(1);
    m_grid->addWidget(pair, row, column, rows, columns);
}

void CardFields::widen(QWidget* box)
{
    const int index = m_grid->indexOf(box);
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    m_grid->getItemPosition(index, &row, &column, &rows, &columns);
    m_grid->removeWidget(box);
    // The span reaches the last column the grid has at this moment, so columns added later are not
    // covered. In a grid of four columns, a box in column 1 gets a span of 3.
    m_grid->addWidget(box, row, column, rows, qMax(1, m_grid->columnCount() - column));
}

void CardFields::setLabelEntry(QWidget* box, const LngKey& entry)
{
    for (Label& l : m_labels) {
        if (l.box != box) continue;
        // Only the stored entry changes; the text on screen follows at the next applyLanguage.
        l.section = entry.section.toString();
        l.key = entry.key.toString();
    }
}

QAction* CardFields::addButton(QWidget* box, const QString& labelKey, const QString& name, bool alsoShown,
                               const LngKey& word)
{
    auto* b = new QToolButton(m_owner);
    b->setObjectName(name);
    QAction* action = fnPictureButton(
        b, IconRole::Lookup, lng(word) + QStringLiteral(" [") + labelText(labelKey) + QLatin1Char(']'));
    // The first three letters of the button's name are replaced: imgEXECitta gives actEXECitta.
    action->setObjectName(QStringLiteral("act") + name.mid(3));
    action->setEnabled(false);
    besideBox(box, b);
    (alsoShown ? m_showActions : m_editActions) << action;
    return action;
}

QAction* CardFields::addRunButton(QWidget* box, const QString& labelKey, const QString& name,
                                  const LngKey& word)
{
    return addButton(box, labelKey, name, false, word);
}

QAction* CardFields::addShowButton(QWidget* box, const QString& labelKey, const QString& name)
{
    return addButton(box, labelKey, name, true, Lng::Pulsanti::Esegui);
}

QToolButton* CardFields::addLinkButton(QLineEdit* box, const QString& labelKey, const QString& prefix)
{
    // The box's name loses its first three letters, so txtEMail gives imgEXEEMail. addShowButton
    // returns only the action, and the button is found again by this name, which must therefore be
    // unique within the owner.
    const QString name = QStringLiteral("imgEXE") + box->objectName().mid(3);
    QAction* action = addShowButton(box, labelKey, name);
    QWidget* owner = m_owner;
    QObject::connect(action, &QAction::triggered, owner,
                     [owner, box, prefix] { fnShellOpen(owner, box->text(), prefix); });
    return m_owner->findChild<QToolButton*>(name);
}

void CardFields::runOnShiftEnter(QWidget* box, QAction* action)
{
    // Qt tells the main Return key from the Enter key of the keypad, so both are listed. The
    // widget context limits the shortcut to the widget that has the focus, which lets several
    // boxes of a window use the same keys for different actions.
    action->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
    action->setShortcutContext(Qt::WidgetShortcut);
    box->addAction(action);
}

QAction* CardFields::addTownLookup(QLineEdit* town, const QHash<QString, QLineEdit*>& targets,
                                   QWidget* focusAfter, bool prefix)
{
    // These members hold the settings of a single look-up: a second call would replace them for
    // the first button as well.
    m_town = town;
    m_townTargets = targets;
    m_afterTown = focusAfter;
    m_townPrefix = prefix;
    QAction* action = addRunButton(town, QStringLiteral("Citta"), QStringLiteral("imgEXECitta"));
    // The connection lasts as long as m_owner and the action, not as long as this object, so the
    // CardFields must outlive any use of the button.
    QObject::connect(action, &QAction::triggered, m_owner, [this] { lookupTown(); });
    runOnShiftEnter(town, action);
    return action;
}

CardFields::Address CardFields::addAddress(bool townPrefix)
{
    const QString standard = QStringLiteral("Standard"), digits = QStringLiteral("Integer"),
                  upper = QStringLiteral("UCase");
    Address a{};
    a.txtIndirizzo = addLine(QStringLiteral("txtIndirizzo"), QStringLiteral("Indirizzo"),
                             QStringLiteral("sIndirizzo"), standard);
    a.txtCitta =
        addLine(QStringLiteral("txtCitta"), QStringLiteral("Citta"), QStringLiteral("sCitta"), standard);
    a.txtCap = addLine(QStringLiteral("txtCap"), QStringLiteral("Cap"), QStringLiteral("sCap"), digits);
    a.txtProvincia = addLine(QStringLiteral("txtProvincia"), QStringLiteral("Provincia"),
                             QStringLiteral("sProvincia"), upper);
    a.txtRegione =
        addLine(QStringLiteral("txtRegione"), QStringLiteral("Regione"), QStringLiteral("sRegione"), upper);
    a.txtNazione =
        addLine(QStringLiteral("txtNazione"), QStringLiteral("Nazione"), QStringLiteral("sNazione"), digits);
    // addLine narrows only numbers and dates. These four are bound as text, which lets a postcode
    // such as 00184 keep its leading zeros, so their width is set here.
    for (QLineEdit* box : {a.txtCap, a.txtProvincia, a.txtRegione, a.txtNazione})
        box->setMaximumWidth(110);
    // The focus target is still null here. addContacts later puts the telephone box in
    // m_afterTown, so it has to be called after addAddress, which would otherwise reset it.
    a.actCitta = addTownLookup(a.txtCitta,
                               {{QStringLiteral("sCap"), a.txtCap},
                                {QStringLiteral("sProvincia"), a.txtProvincia},
                                {QStringLiteral("sRegione"), a.txtRegione},
                                {QStringLiteral("sNazione"), a.txtNazione}},
                               nullptr, townPrefix);
    return a;
}

CardFields::Contacts CardFields::addContacts(const ContactsLayout& layout)
{
    const QString phone = QStringLiteral("Phone");
    Contacts c{};
    c.txtTelefono = addLine(QStringLiteral("txtTelefono"), QStringLiteral("Telefono"),
                            QStringLiteral("sTelefono"), phone);
    c.txtTelefax =
        addLine(QStringLiteral("txtTelefax"), QStringLiteral("Telefax"), QStringLiteral("sTelefax"), phone);
    if (layout.mobile)
        c.txtCellulare = addLine(QStringLiteral("txtCellulare"), QStringLiteral("Cellulare"),
                                 QStringLiteral("sCellulare"), phone);
    // addRow takes the next free row, so the place of this call among the others decides where the
    // card's own rows appear.
    if (layout.beforeLinks) layout.beforeLinks();
    c.txtEMail = addLine(QStringLiteral("txtEMail"), QStringLiteral("EMail"), QStringLiteral("sEMail"),
                         QStringLiteral("EMail"));
    c.txtSitoWeb = addLine(QStringLiteral("txtSitoWeb"), QStringLiteral("Sito Web"),
                           QStringLiteral("sSitoWeb"), QStringLiteral("Http"));
    m_afterTown = c.txtTelefono;
    if (layout.dial) {
        const auto dial = [this](QLineEdit* box, const QString& labelKey) {
            const QString name = QStringLiteral("imgEXE") + box->objectName().mid(3);
            // The inner lambda keeps only the box and reads its text on each click, so the number
            // dialled is the one shown then, unsaved changes included.
            QObject::connect(addShowButton(box, labelKey, name), &QAction::triggered, m_owner,
                             [box] { fnDialNumber(box->text()); });
            return m_owner->findChild<QToolButton*>(name);
        };
        c.imgEXETelefono = dial(c.txtTelefono, QStringLiteral("Telefono"));
        c.imgEXETelefax = dial(c.txtTelefax, QStringLiteral("Telefax"));
        if (c.txtCellulare) c.imgEXECellulare = dial(c.txtCellulare, QStringLiteral("Cellulare"));
    }
    c.imgEXEEMail = addLinkButton(c.txtEMail, QStringLiteral("EMail"), QStringLiteral("mailto:"));
    c.imgEXESitoWeb = addLinkButton(c.txtSitoWeb, QStringLiteral("Sito Web"), QStringLiteral("http://"));
    return c;
}

CardFields::Contacts CardFields::addContacts()
{
    return addContacts(ContactsLayout{});
}

void CardFields::Address::printAddress(PrintRow& print) const
{
    print.set(QStringLiteral("Indirizzo"), txtIndirizzo->text())
        .set(QStringLiteral("Citta"), txtCitta->text())
        .set(QStringLiteral("Cap"), txtCap->text())
        .set(QStringLiteral("Provincia"), txtProvincia->text())
        .set(QStringLiteral("Regione"), txtRegione->text());
}

void CardFields::Contacts::printContacts(PrintRow& print) const
{
    print.set(QStringLiteral("Telefono"), txtTelefono->text())
        .set(QStringLiteral("Telefax"), txtTelefax->text());
    if (txtCellulare) print.set(QStringLiteral("Cellulare"), txtCellulare->text());
    print.set(QStringLiteral("Email"), txtEMail->text()).set(QStringLiteral("SitoWeb"), txtSitoWeb->text());
}

void CardFields::lookupTown()
{
    if (!m_town) return;
    // The blanks the save takes off would otherwise make every town unknown.
    m_town->setText(m_town->text().trimmed());
    DbError error = DbError::None;
    const auto row = fnLookupTown(Archive::archive(), m_town->text(), m_townPrefix, &error);
    if (error != DbError::None) return; // a failed look-up ends silently, the card as it was
    // An unknown town empties the target boxes, so that no postcode or province of an earlier town
    // stays beside it. The town's own text and the focus are left alone for a correction.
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
        // A Null in the table leaves the box with the text it had. A target key other than the
        // four above yields an invalid QVariant, which also counts as null, so its box is not
        // touched.
        if (!v.isNull()) it.value()->setText(v.toString());
    }
    if (m_afterTown && !m_afterTown->hasFocus()) m_afterTown->setFocus();
}

void CardFields::applyLanguage()
{
    for (const Label& l : std::as_const(m_labels)) {
        const QString text = lng(l.section, l.key);
        if (l.label) l.label->setText(text);
        if (auto* check = qobject_cast<QCheckBox*>(l.box); check && !l.label) check->setText(text);
    }
}

void CardFields::show(const RecordBackend& backend)
{
    for (const Binding& b : std::as_const(m_bindings)) {
        const QVariant v = backend.value(b.field);
        switch (b.kind) {
        case Kind::Text:
        case Kind::Number:
        case Kind::Date:
            // A widget of another class bound with one of these three kinds is passed over. The
            // static casts further down have no such test: bind must have been given the widget
            // class that belongs to the Kind.
            if (auto* line = qobject_cast<QLineEdit*>(b.box)) {
                if (b.kind == Kind::Number)
                    line->setText(numberText(v));
                else if (b.kind == Kind::Date)
                    line->setText(v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                       : QString());
                else
                    line->setText(v.toString());
            }
            break;
        case Kind::Memo:
            static_cast<QPlainTextEdit*>(b.box)->setPlainText(v.toString());
            break;
        case Kind::Choice: {
            auto* choice = static_cast<QComboBox*>(b.box);
            choice->setCurrentIndex(fnFindItemIndex(choice, v.toLongLong()));
            break;
        }
        case Kind::TextChoice: {
            auto* choice = static_cast<QComboBox*>(b.box);
            // findText gives -1 for a value the list does not hold. The list then shows no choice,
            // and write skips the field instead of overwriting the stored value.
            choice->setCurrentIndex(choice->findText(v.toString()));
            break;
        }
        case Kind::YesNo:
            static_cast<QCheckBox*>(b.box)->setChecked(v.toBool());
            break;
        }
    }
}

void CardFields::write(RecordBackend& backend, bool adding) const
{
    for (const Binding& b : std::as_const(m_bindings)) {
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(b.box)) text = line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(b.box)) text = memo->toPlainText();
        // v starts out empty, and a case that assigns nothing stores it as such: that is how an
        // emptied text or a blank list entry clears its field. A case that uses continue leaves
        // the field as it was.
        QVariant v;
        switch (b.kind) {
        case Kind::Choice: {
            auto* choice = static_cast<QComboBox*>(b.box);
            // A key the list does not hold (added elsewhere after the list was filled) is kept.
            if (choice->currentIndex() < 0) continue;
            v = fnGetComboID(choice);
            break;
        }
        case Kind::TextChoice: {
            auto* choice = static_cast<QComboBox*>(b.box);
            if (choice->currentIndex() < 0) continue;
            if (!choice->currentText().isEmpty()) v = choice->currentText();
            break;
        }
        case Kind::YesNo:
            v = static_cast<QCheckBox*>(b.box)->isChecked();
            break;
        case Kind::Number:
            v = fnNumVal(text);
            break;
        case Kind::Date:
            // Never an empty text in a date field: a new row goes without the date, a stored row
            // loses it.
            if (text.isEmpty() && adding) continue;
            v = dateValue(text);
            // 31/02/2004 ends here and the stored date stays, while an empty text on a stored row
            // goes on with an empty value and clears it. A box of blanks is not empty, so without
            // trim beforehand it would count as unreadable and keep the old date.
            if (!text.isEmpty() && !v.isValid()) continue;
            break;
        case Kind::Text:
        case Kind::Memo:
            if (!text.isEmpty()) v = text;
            break;
        }
        backend.setValue(b.field, v);
    }
}

void CardFields::lock(bool editing)
{
    for (const Binding& b : std::as_const(m_bindings)) {
        // Read-only rather than disabled, so that the text can still be selected and copied while
        // browsing. Lists and check boxes have no such state and are disabled.
        if (auto* line = qobject_cast<QLineEdit*>(b.box)) line->setReadOnly(!editing);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(b.box)) memo->setReadOnly(!editing);
        if (auto* choice = qobject_cast<QComboBox*>(b.box)) choice->setEnabled(editing);
        if (auto* check = qobject_cast<QCheckBox*>(b.box)) check->setEnabled(editing);
    }
}

void CardFields::enableButtons(bool editing, bool shown)
{
    for (QAction* a : std::as_const(m_editActions))
        a->setEnabled(editing);
    for (QAction* a : std::as_const(m_showActions))
        a->setEnabled(editing || shown);
}

void CardFields::trim()
{
    for (const Binding& b : std::as_const(m_bindings)) {
        if (auto* line = qobject_cast<QLineEdit*>(b.box)) line->setText(line->text().trimmed());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(b.box)) {
            const QString t = memo->toPlainText();
            // Setting the text moves the caret, drops the undo history and raises textChanged, so
            // a memo is rewritten only when trimming alters it.
            if (t.trimmed() != t) memo->setPlainText(t.trimmed());
        }
    }
}

bool CardFields::fail(int ownError, const QString& labelKey) const
{
    fnShowOwnError(ownError, labelText(labelKey));
    // The constant false lets a check end in "|| fail(...)", which shows the message only when the
    // tests before it did not pass.
    return false;
}

bool CardFields::checkRequired(const QLineEdit* box, const QString& labelKey) const
{
    return !box->text().isEmpty() || fail(errCampoOmesso, labelKey);
}

bool CardFields::checkNumber(const QLineEdit* box, const QString& labelKey) const
{
    return box->text().isEmpty() || fnIsNumeric(box->text()) || fail(errFormatoDati, labelKey);
}

bool CardFields::checkFullLength(const QLineEdit* box, const QString& labelKey) const
{
    // checkNumber has already shown its message, so no second one follows.
    if (!checkNumber(box, labelKey)) return false;
    // The length asked for is the box's own limit: with a maximum of 5, 00184 passes and 184
    // fails. An empty box passes, so a compulsory field needs checkRequired as well.
    return box->text().isEmpty() || box->text().size() == box->maxLength() ||
           fail(errLunghezzaDati, labelKey);
}

bool CardFields::checkDate(const QLineEdit* box, const QString& labelKey) const
{
    // 31/04/2004 has the right form but is refused, since April has 30 days. write would skip such
    // a date without a message, so this check has to come before it.
    return box->text().isEmpty() || dateValue(box->text()).isValid() || fail(errFormatoDati, labelKey);
}
