#include "frmRecordForm.h"

#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "Platform.h"
#include "PromptService.h"
#include "RecordShortcuts.h"
#include "Schema.h"
#include "WindowManager.h"
#include "frmCerca.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each button with its control name and its picture, in tool-bar order, then the lookup button.
struct ButtonLook
{
    RecordButton button;
    const char* name;
    IconRole picture;
};

const ButtonLook kButtonLooks[] = {
    {RecordButton::Nuovo, "imgNuovo", IconRole::Nuovo},
    {RecordButton::Modifica, "imgModifica", IconRole::Modifica},
    {RecordButton::Annulla, "imgAnnulla", IconRole::Annulla},
    {RecordButton::Salva, "imgSalva", IconRole::Salva},
    {RecordButton::Elimina, "imgElimina", IconRole::Elimina},
    {RecordButton::Stampa, "imgStampa", IconRole::Stampa},
    {RecordButton::Primo, "imgPrimo", IconRole::Primo},
    {RecordButton::Precedente, "imgPrecedente", IconRole::Precedente},
    {RecordButton::Successivo, "imgSuccessivo", IconRole::Successivo},
    {RecordButton::Ultimo, "imgUltimo", IconRole::Ultimo},
    {RecordButton::Aiuto, "imgAiuto", IconRole::Aiuto},
    {RecordButton::Chiudi, "imgChiudi", IconRole::Chiudi},
    {RecordButton::EXECodice, "imgEXECodice", IconRole::Lookup},
};
static_assert(std::size(kButtonLooks) == kRecordButtonCount, "a look for every button");

// The print button keeps the keys held on the click that triggers it, and only for that click: Shift,
// Ctrl or Alt open the designer, while a click by program or by the accessibility tools prints.
class PrintButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    Qt::KeyboardModifiers clickModifiers() const { return m_modifiers; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_modifiers = event->modifiers();
        QToolButton::mouseReleaseEvent(event); // the click triggers the action
        m_modifiers = {};
    }

private:
    Qt::KeyboardModifiers m_modifiers;
};

} // namespace

// Numbers are shown in the Italian form, without grouping.
QString frmRecordForm::numberText(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    QLocale it(QLocale::Italian);
    it.setNumberOptions(QLocale::OmitGroupSeparator);
    return it.toString(v.toDouble(), 'g', 15);
}

frmRecordForm::frmRecordForm(std::unique_ptr<RecordBackend> backend, Identity identity, QWidget* parent)
    : QWidget(parent), m_backend(std::move(backend)), m_identity(std::move(identity)),
      m_controller(*m_backend, *this)
{
    setMinimumSize(562, 500);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    lblFrmTitle = new QLabel(this);
    lblFrmTitle->setObjectName(QStringLiteral("lblFrmTitle"));
    lblFrmTitle->setStyleSheet(QStringLiteral(
        "font-weight: bold; font-size: 14pt; color: white; background: #3a6ea5; padding: 4px 10px;"));
    imgStatus = new QLabel(this);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    imgStatus->setMinimumWidth(70);
    head->addWidget(lblFrmTitle);
    head->addWidget(imgStatus);
    head->addStretch(1);
    top->addLayout(head);
    m_titleRow = head;

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    buildToolBar(bar);
    top->addLayout(bar);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("linSeparator"));
    line->setFrameShape(QFrame::HLine);
    top->addWidget(line);

    // The card and the list; the card + list variant turns them into two pages.
    m_pages = new QStackedWidget(this);
    picAnagrafica = new QWidget(this);
    picAnagrafica->setObjectName(QStringLiteral("picAnagrafica"));
    auto* cardBox = new QVBoxLayout(picAnagrafica);
    cardBox->setContentsMargins(0, 0, 0, 0);
    m_card = new QGridLayout;
    m_card->setColumnStretch(1, 1);
    cardBox->addLayout(m_card);
    cardBox->addStretch(0);
    top->addWidget(picAnagrafica);

    // The key: always locked, with its lookup button.
    txtCodice = new QLineEdit(this);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    txtCodice->setReadOnly(true);
    txtCodice->setAlignment(Qt::AlignCenter);
    txtCodice->setMaximumWidth(110);
    txtCodice->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    auto* keyRow = new QWidget(this);
    auto* keyLayout = new QHBoxLayout(keyRow);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    keyLayout->addWidget(txtCodice);
    keyLayout->addWidget(button(RecordButton::EXECodice));
    keyLayout->addStretch(1);
    lblCodice = qobject_cast<QLabel*>(addRow(QStringLiteral("Codice"), keyRow));

    m_separator2 = new QFrame(this);
    m_separator2->setObjectName(QStringLiteral("linSeparator2"));
    m_separator2->setFrameShape(QFrame::HLine);
    top->addWidget(m_separator2);

    grdMainTable = new QTableView(this);
    grdMainTable->setObjectName(QStringLiteral("grdMainTable"));
    grdMainTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMainTable->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMainTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMainTable->horizontalHeader()->setStretchLastSection(true);
    grdMainTable->verticalHeader()->setDefaultSectionSize(22);
    picLista = new QWidget(this);
    picLista->setObjectName(QStringLiteral("picLista"));
    m_listLayout = new QVBoxLayout(picLista);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->addWidget(grdMainTable, 1);
    top->addWidget(picLista, 1);
    top->addWidget(m_pages, 1);
    m_pages->hide();
    m_top = top;

    m_backend->setRepositionHandler([this] {
        if (m_controller.operation() == opBrowse) showFields();
        m_controller.reposition();
    });
}

frmRecordForm::~frmRecordForm()
{
    m_backend->setRepositionHandler({});
}

void frmRecordForm::buildToolBar(QHBoxLayout* bar)
{
    m_toolBar = bar;
    for (const ButtonLook& look : kButtonLooks) {
        const RecordButton b = look.button;
        auto* tb = b == RecordButton::Stampa ? new PrintButton(this) : new QToolButton(this);
        tb->setObjectName(QLatin1String(look.name));
        QAction* action = fnPictureButton(tb, look.picture, QString());
        action->setObjectName(QStringLiteral("act") + tb->objectName().mid(3));
        action->setEnabled(m_controller.currentButtons()[b]);
        connect(action, &QAction::triggered, this, [this, b] { triggered(b); });
        if (const QKeySequence key = fnShortcutKey(b); !key.isEmpty()) {
            // The shortcut belongs to this window: it runs while the focus is inside it.
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        if (b != RecordButton::EXECodice) {
            tb->setIconSize(QSize(28, 28));
            tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            bar->addWidget(tb);
        }
        m_buttons[static_cast<int>(b)] = tb;
        m_actions[static_cast<int>(b)] = action;
    }
    bar->addStretch(1);

    // The digits are those of the top row: Ctrl+Shift with a keypad digit, which the shortcuts above
    // would take for want of a keypad shortcut, does nothing.
    for (Qt::Key digit : {Qt::Key_0, Qt::Key_7, Qt::Key_8, Qt::Key_9})
        new QShortcut(
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::KeypadModifier | digit), this, [] {},
            Qt::WidgetWithChildrenShortcut);
}

void frmRecordForm::triggered(RecordButton b)
{
    // Only a click on print reads the keys held: Shift, Ctrl or Alt open the designer.
    const bool designer =
        b == RecordButton::Stampa && (static_cast<PrintButton*>(button(b))->clickModifiers() &
                                      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    m_controller.press(b, designer);
}

void frmRecordForm::fitToolBar()
{
    // The width the bar takes with its captions, as the buttons themselves measure it.
    const int spacing = m_toolBar && m_toolBar->spacing() >= 0 ? m_toolBar->spacing() : 6;
    int needed = spacing * (kRecordButtonCount - 2);
    for (int i = 0; i < kRecordButtonCount; ++i) {
        if (RecordButton(i) == RecordButton::EXECodice) continue;
        const Qt::ToolButtonStyle was = m_buttons[i]->toolButtonStyle();
        m_buttons[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        needed += m_buttons[i]->sizeHint().width();
        m_buttons[i]->setToolButtonStyle(was);
    }
    const int room = m_toolBar && m_toolBar->geometry().width() > 0 ? m_toolBar->geometry().width() : width();
    const Qt::ToolButtonStyle style = room >= needed ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (int i = 0; i < kRecordButtonCount; ++i) {
        if (RecordButton(i) == RecordButton::EXECodice) continue;
        if (m_buttons[i]->toolButtonStyle() != style) m_buttons[i]->setToolButtonStyle(style);
    }
}

void frmRecordForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToolBar();
}

QString frmRecordForm::labelText(const QString& key) const
{
    return lng(m_identity.section, key);
}

QWidget* frmRecordForm::addRow(const QString& labelKey, QWidget* box)
{
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("lbl") + labelKey);
    label->setBuddy(box);
    const int row = m_card->rowCount();
    m_card->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    m_card->addWidget(box, row, 1);
    m_labels.append({label, labelKey});
    return label;
}

int frmRecordForm::boxLength(const QString& field, int maxLength) const
{
    return maxLength > 0 ? maxLength : fieldWidth(m_identity.table, field);
}

QLineEdit* frmRecordForm::addLineField(const QString& name, const QString& labelKey, const QString& field,
                                       const QString& tag, FieldKind kind, int maxLength)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    maxLength = boxLength(field, maxLength);
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setProperty("Tag", tag);
    if (kind == FieldKind::Number) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(110);
    }
    addRow(labelKey, box);
    m_bindings.append({field, box, kind});
    return box;
}

QPlainTextEdit* frmRecordForm::addMemoField(const QString& name, const QString& labelKey,
                                            const QString& field, const QString& tag, int maxLength)
{
    maxLength = boxLength(field, maxLength);
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setProperty("Tag", tag);
    box->setProperty("MaxLength", maxLength);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setMaximumHeight(80);
    if (maxLength > 0) {
        connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
            const QString t = box->toPlainText();
            if (t.size() > maxLength) {
                box->setPlainText(t.left(maxLength));
                box->moveCursor(QTextCursor::End);
            }
        });
    }
    addRow(labelKey, box);
    m_bindings.append({field, box, FieldKind::Memo});
    return box;
}

void frmRecordForm::besideBox(QWidget* box, QWidget* button)
{
    const int index = m_card->indexOf(box);
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    m_card->getItemPosition(index, &row, &column, &rows, &columns);
    auto* pair = new QWidget(this);
    auto* h = new QHBoxLayout(pair);
    h->setContentsMargins(0, 0, 0, 0);
    m_card->removeWidget(box);
    h->addWidget(box, 1);
    h->addWidget(button);
    m_card->addWidget(pair, row, column, rows, columns);
}

QStackedWidget* frmRecordForm::usePages()
{
    if (m_pages->count() == 0) {
        m_top->removeWidget(picAnagrafica);
        m_top->removeWidget(picLista);
        m_separator2->hide();
        m_pages->addWidget(picAnagrafica);
        m_pages->addWidget(picLista);
        m_pages->show();
    }
    return m_pages;
}

void frmRecordForm::setGridModel(QAbstractItemModel* model)
{
    grdMainTable->setModel(model);
}

QComboBox* frmRecordForm::addChoiceField(const QString& name, const QString& labelKey, const QString& field)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    addRow(labelKey, box);
    m_bindings.append({field, box, FieldKind::Choice});
    return box;
}

void frmRecordForm::applyLanguage()
{
    const QString title = labelText(QStringLiteral("Titolo"));
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    for (const auto& [label, key] : m_labels)
        label->setText(labelText(key));
    for (int i = 0; i < kRecordButtonCount; ++i) {
        const auto b = RecordButton(i);
        const QString text = lng(recordButtonEntry(b));
        m_actions[i]->setText(text);
        if (b == RecordButton::EXECodice)
            m_actions[i]->setToolTip(text + QStringLiteral(" [") + labelText(QStringLiteral("Codice")) +
                                     QLatin1Char(']'));
        else
            m_actions[i]->setToolTip(text);
    }
    fitToolBar();
}

void frmRecordForm::fnInit()
{
    applyLanguage();
    fnSetFormIcons(this);
    m_keyFilter.install(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_controller.init();
    QApplication::restoreOverrideCursor();
}

void frmRecordForm::fnCallFindRecord(qint64 lID)
{
    m_controller.fnCallFindRecord(lID);
}

void frmRecordForm::fnCancelUpdate()
{
    m_controller.fnCancelUpdate();
}

void frmRecordForm::fnCallUnload()
{
    unload();
}

QString frmRecordForm::caption() const
{
    return windowTitle();
}

bool frmRecordForm::checkData()
{
    for (const Binding& b : m_bindings) {
        if (auto* line = qobject_cast<QLineEdit*>(b.box)) line->setText(line->text().trimmed());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(b.box)) {
            const QString t = memo->toPlainText();
            if (t.trimmed() != t) memo->setPlainText(t.trimmed());
        }
    }
    return checkMember();
}

bool frmRecordForm::fail(int ownError, const QString& labelKey)
{
    fnShowOwnError(ownError, labelText(labelKey));
    return false;
}

bool frmRecordForm::recordShown() const
{
    return m_description && !m_description->text().isEmpty();
}

void frmRecordForm::showButtons(const ButtonStates& states)
{
    for (int i = 0; i < kRecordButtonCount; ++i)
        m_actions[i]->setEnabled(states.enabled[i]);
}

void frmRecordForm::lockControls(bool editing)
{
    for (const Binding& b : m_bindings) {
        if (auto* line = qobject_cast<QLineEdit*>(b.box)) line->setReadOnly(!editing);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(b.box)) memo->setReadOnly(!editing);
        if (auto* choice = qobject_cast<QComboBox*>(b.box)) choice->setEnabled(editing);
    }
    grdMainTable->setEnabled(!editing);
}

void frmRecordForm::showStatus(int operation)
{
    if (operation == opNew)
        imgStatus->setPixmap(t4Pixmap(IconRole::StatusNew, QSize(32, 32)));
    else if (operation == opEdit)
        imgStatus->setPixmap(t4Pixmap(IconRole::StatusEdit, QSize(32, 32)));
    else
        imgStatus->clear();
    imgStatus->setProperty("status", operation);
}

void frmRecordForm::showFields()
{
    const QVariant key = m_backend->value(m_identity.keyField);
    txtCodice->setText(key.isNull() ? QString() : key.toString());
    for (const Binding& b : m_bindings) {
        const QVariant v = m_backend->value(b.field);
        if (auto* line = qobject_cast<QLineEdit*>(b.box))
            line->setText(b.kind == FieldKind::Number ? numberText(v) : v.toString());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(b.box)) memo->setPlainText(v.toString());
        if (auto* choice = qobject_cast<QComboBox*>(b.box))
            choice->setCurrentIndex(fnFindItemIndex(choice, v.toLongLong()));
    }
}

void frmRecordForm::writeFields()
{
    for (const Binding& b : m_bindings) {
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(b.box)) text = line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(b.box)) text = memo->toPlainText();
        QVariant v;
        if (auto* choice = qobject_cast<QComboBox*>(b.box)) {
            // A key the list does not hold (added elsewhere after the list was filled) is kept.
            if (choice->currentIndex() < 0) continue;
            v = fnGetComboID(choice);
        } else if (b.kind == FieldKind::Number) {
            v = fnNumVal(text);
        } else if (!text.isEmpty()) {
            v = text;
        }
        m_backend->setValue(b.field, v);
    }
}

void frmRecordForm::focusFirstField()
{
    if (m_description && !m_description->hasFocus()) m_description->setFocus();
}

void frmRecordForm::openHelp()
{
    fnShowHelp(this, m_identity.helpPage);
}

void frmRecordForm::unload()
{
    fnUnloadForm(this);
}

void frmRecordForm::openFinder()
{
    frmCerca dlg(this);
    dlg.setSourceForm(this);
    dlg.setMainField(m_identity.keyField);
    dlg.setSearchField(m_identity.keyField);
    dlg.setSearchTable(m_identity.table);
    dlg.setValType(vtLong);
    dlg.fnInit();
    prompt().execDialog(&dlg);
}

void frmRecordForm::keyPressEvent(QKeyEvent* event)
{
    // A key that matched no shortcut: on a layout where Shift makes another character of a top-row
    // digit, the platform may report that character; the physical key still names the digit.
    const auto b = fnShortcutButton(*event);
    if (!b) {
        QWidget::keyPressEvent(event);
        return;
    }
    action(*b)->trigger(); // nothing when disabled
    event->accept();
}
