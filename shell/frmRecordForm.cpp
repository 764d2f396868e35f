/*
 * Builds the common part of a record window and passes its work on: the tool bar's actions go to
 * m_controller, which is given the backend and this window to work with, and m_fields makes,
 * locks, shows, trims and writes the boxes of the card. A derived window adds its fields, grid
 * columns and report after the base constructor; fnInit then sets the texts and starts the
 * controller. Clicks, shortcuts and the keys caught by keyPressEvent all end in the same action,
 * whose enabled state decides whether it runs. Card and list stand one above the other until
 * usePages makes them pages.
 */
#include "frmRecordForm.h"

#include "BoxOptions.h"
#include "CalendarMonth.h"
#include "Icons.h"
#include "Language.h"
#include "ListHelpers.h"
#include "Numbers.h"
#include "Platform.h"
#include "PlatformKeys.h"
#include "PrintButton.h"
#include "PromptService.h"
#include "RecordShortcuts.h"
#include "ReportPrintJob.h"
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

// The order here is the order in the tool bar; m_buttons and m_actions are indexed by the enum
// value and do not depend on it.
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

} // namespace

QString frmRecordForm::numberText(const QVariant& v)
{
    return CardFields::numberText(v);
}

// Members are built in the order of their declaration, so m_backend has to stay declared before
// m_controller and m_identity before m_fields, which use them here. The parameters have been moved
// from by then, so the body works with the members.
frmRecordForm::frmRecordForm(std::unique_ptr<RecordBackend> backend, Identity identity, QWidget* parent)
    : QWidget(parent), m_backend(std::move(backend)), m_identity(std::move(identity)),
      m_controller(*m_backend, *this), m_fields(this, nullptr, m_identity.table, m_identity.section)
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
    // Has to come before the key row below, which takes the lookup button made here.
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
    m_fields.useGrid(m_card);
    cardBox->addLayout(m_card);
    cardBox->addStretch(0);
    top->addWidget(picAnagrafica);

    // The key: always locked, with its lookup button.
    txtCodice = makeBox<QLineEdit>(this, {.name = QStringLiteral("txtCodice"),
                                          .maxWidth = 110,
                                          .align = Qt::AlignCenter,
                                          .readOnly = true,
                                          .grey = true});
    auto* keyRow = new QWidget(this);
    auto* keyLayout = new QHBoxLayout(keyRow);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    keyLayout->addWidget(txtCodice);
    keyLayout->addWidget(button(RecordButton::EXECodice));
    keyLayout->addStretch(1);
    lblCodice = m_fields.addRow(QStringLiteral("Codice"), keyRow);
    m_keyRow = keyRow;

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
    fnPlatformKeys(this);

    // While a record is added or edited the boxes hold what the user typed, and filling them from
    // the backend would overwrite it; so they are refreshed only in browse. The controller hears
    // of the move in either case.
    m_backend->setRepositionHandler([this] {
        if (m_controller.operation() == opBrowse) showFields();
        m_controller.reposition();
    });
}

// The handler captures this window, so it is taken away before the members go: a move reported
// during their destruction would otherwise call into a window that is half gone.
frmRecordForm::~frmRecordForm()
{
    m_backend->setRepositionHandler({});
}

// Makes a button and an action for each entry, with the captions left empty for applyLanguage.
// Enabling, shortcut and the call to triggered belong to the action, so later code switches the
// action and not the button.
void frmRecordForm::buildToolBar(QHBoxLayout* bar)
{
    m_toolBar = bar;
    for (const ButtonLook& look : kButtonLooks) {
        const RecordButton b = look.button;
        // Print and New read the keys held on their click (the designer; Shift+New duplicates).
        auto* tb = b == RecordButton::Stampa || b == RecordButton::Nuovo ? new PrintButton(this)
                                                                         : new QToolButton(this);
        tb->setObjectName(QLatin1String(look.name));
        QAction* action = fnPictureButton(tb, look.picture, QString());
        action->setObjectName(QStringLiteral("act") + tb->objectName().mid(3));
        action->setEnabled(m_controller.currentButtons()[b]);
        connect(action, &QAction::triggered, this, [this, b] { triggered(b); });
        if (const QKeySequence key = fnShortcutKey(b); !key.isEmpty()) {
            // The shortcut belongs to this window: it runs while the focus is inside it.
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut bound to a widget works only if the action belongs to that widget; left
            // on the tool button alone it would need the focus there.
            addAction(action);
        }
        // The lookup button stays out of the bar; the constructor puts it beside the key box.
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

// The cast holds because buildToolBar makes a PrintButton for Stampa; the test before it keeps the
// other buttons away from it.
void frmRecordForm::triggered(RecordButton b)
{
    // Only a click on print reads the keys held: Shift, Ctrl or Alt open the designer.
    const bool designer = b == RecordButton::Stampa && static_cast<PrintButton*>(button(b))->designerClick();
    m_controller.press(b, designer);
}

// Gives the held keys only for the buttons made as PrintButton, Stampa and Nuovo; for the rest the
// cast gives null and the answer is no modifier.
Qt::KeyboardModifiers frmRecordForm::clickModifiers(RecordButton b) const
{
    const auto* keyed = dynamic_cast<const PrintButton*>(button(b));
    return keyed ? keyed->clickModifiers() : Qt::KeyboardModifiers();
}

// Shows captions under the pictures if all of them fit and pictures alone if not. It runs after a
// resize, which alters the room, and after the texts are set, which alters the need. If the
// captions need 700 pixels, a bar of 700 still has them and one of 699 does not.
void frmRecordForm::fitToolBar()
{
    // The width the bar takes with its captions, as the buttons themselves measure it.
    const int spacing = m_toolBar && m_toolBar->spacing() >= 0 ? m_toolBar->spacing() : 6;
    // Gaps lie between the buttons in the bar: of the 13 buttons the lookup is not there, and 12
    // leave 11 gaps, hence the count less 2. With a spacing of 2 that is 22 pixels.
    int needed = spacing * (kRecordButtonCount - 2);
    for (int i = 0; i < kRecordButtonCount; ++i) {
        if (RecordButton(i) == RecordButton::EXECodice) continue;
        const Qt::ToolButtonStyle was = m_buttons[i]->toolButtonStyle();
        // The size hint depends on the style in force, so each button is measured with its caption
        // and then put back. Measured as a bare picture it would seem to fit, and the bar could
        // switch back and forth on successive calls.
        m_buttons[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        needed += m_buttons[i]->sizeHint().width();
        m_buttons[i]->setToolButtonStyle(was);
    }
    // Before the first layout the bar has no width yet, and the window's own width is used for it.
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
    return m_fields.labelText(key);
}

QLineEdit* frmRecordForm::addLineField(const QString& name, const QString& labelKey, const QString& field,
                                       const QString& tag, FieldKind kind, int maxLength)
{
    return m_fields.addLine(name, labelKey, field, tag, kind, maxLength);
}

QPlainTextEdit* frmRecordForm::addMemoField(const QString& name, const QString& labelKey,
                                            const QString& field, const QString& tag, int maxLength)
{
    return m_fields.addMemo(name, labelKey, field, tag, maxLength);
}

void frmRecordForm::besideBox(QWidget* box, QWidget* button)
{
    m_fields.besideBox(box, button);
}

void frmRecordForm::setTownLookup(QLineEdit* town, QHash<QString, QLineEdit*> targets, QWidget* focusAfter,
                                  bool prefix)
{
    m_fields.addTownLookup(town, targets, focusAfter, prefix);
    imgEXECitta = findChild<QToolButton*>(QStringLiteral("imgEXECitta"));
}

CardFields::Address frmRecordForm::addAddress(bool townPrefix)
{
    const CardFields::Address address = m_fields.addAddress(townPrefix);
    imgEXECitta = findChild<QToolButton*>(QStringLiteral("imgEXECitta"));
    return address;
}

QToolButton* frmRecordForm::addLinkButton(QLineEdit* box, const QString& labelKey, const QString& prefix)
{
    return m_fields.addLinkButton(box, labelKey, prefix);
}

void frmRecordForm::lookupTown()
{
    if (Operation() == opBrowse) return;
    m_fields.lookupTown();
}

void frmRecordForm::hideKey()
{
    m_keyRow->hide();
    lblCodice->hide();
}

// Makes the given box show the key: showFields writes to txtCodice, which now points there, so box
// must not be null. The first key box stays in the hidden row.
void frmRecordForm::useKeyBox(QLineEdit* box)
{
    hideKey();
    txtCodice = box;
}

// Chooses the grid that receives the fields added next. The first call with true makes a grid
// above the pages and moves the key into it; a later false sends new fields back to the card and
// leaves the key where it is.
void frmRecordForm::fieldsAbovePages(bool above)
{
    if (above && !m_headGrid) {
        auto* head = new QWidget(this);
        head->setObjectName(QStringLiteral("picTesta"));
        m_headGrid = new QGridLayout(head);
        m_headGrid->setContentsMargins(0, 0, 0, 0);
        addAbovePages(head);
        // The key goes with the fields that every page shows.
        m_card->removeWidget(lblCodice);
        m_card->removeWidget(m_keyRow);
        m_fields.useGrid(m_headGrid);
        m_fields.addRow(lblCodice, m_keyRow);
    }
    m_fields.useGrid(above ? m_headGrid : m_card);
}

void frmRecordForm::fieldsInCardColumn(int column)
{
    m_fields.useGrid(m_card, column);
}

void frmRecordForm::setKeyLabel(const LngKey& entry)
{
    m_fields.setLabelEntry(m_keyRow, entry);
}

void frmRecordForm::addAbovePages(QWidget* widget)
{
    // Above the card and the list, or above the pages that hold them.
    const int at = m_top->indexOf(m_pages->count() > 0 ? static_cast<QWidget*>(m_pages) : picAnagrafica);
    // Once usePages has run, the card is no longer in this layout and its index would be -1, which
    // would put the widget at the bottom; hence the choice above. Several widgets keep the order
    // of their calls.
    m_top->insertWidget(at, widget);
}

// Turns the card and the list into two pages, the card at index 0 and the list at 1. The move is
// done once; later calls find the pages filled and just return them.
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

DataSourceModel* frmRecordForm::setGridColumns(DataSource* source,
                                               std::vector<DataSourceModel::Column> columns)
{
    // A view does not own its model, so the window is made the parent and deletes it.
    auto* model = new DataSourceModel(source, std::move(columns), this);
    setGridModel(model);
    model->attach(grdMainTable);
    return model;
}

void frmRecordForm::setReport(const QString& project, const QString& table, const QString& prefix,
                              bool asVariables)
{
    PrintReportRequest request;
    request.sReport = project;
    request.sTable = table;
    request.sPrefix = prefix;
    request.bAsVariables = asVariables;
    m_printJob = std::make_unique<ReportPrintJob>(request, this);
}

QComboBox* frmRecordForm::addChoiceField(const QString& name, const QString& labelKey, const QString& field,
                                         FieldKind kind)
{
    return m_fields.addChoice(name, labelKey, field, kind);
}

void frmRecordForm::applyLanguage()
{
    const QString title = labelText(QStringLiteral("Titolo"));
    setWindowTitle(title);
    lblFrmTitle->setText(title);
    // Comes before the loop, since the tip of the lookup button quotes the text of lblCodice, one
    // of the labels made by m_fields.
    m_fields.applyLanguage();
    for (int i = 0; i < kRecordButtonCount; ++i) {
        const auto b = RecordButton(i);
        const QString text = lng(recordButtonEntry(b));
        m_actions[i]->setText(text);
        if (b == RecordButton::EXECodice)
            m_actions[i]->setToolTip(text + QStringLiteral(" [") + lblCodice->text() + QLatin1Char(']'));
        else
            m_actions[i]->setToolTip(text);
    }
    // New captions change the widths, so the style is chosen again last.
    fitToolBar();
}

// Has to follow the construction of the whole window: called from this constructor, it could not
// reach overrides such as showFields in a derived class.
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

// Trims first, so that checkMember judges the text without the spaces around it.
bool frmRecordForm::checkData()
{
    m_fields.trim();
    return checkMember();
}

bool frmRecordForm::fail(int ownError, const QString& labelKey)
{
    return m_fields.fail(ownError, labelKey);
}

// Judges by the description box: without such a box, or with an empty one, the answer is no
// record, even if the backend stands on one.
bool frmRecordForm::recordShown() const
{
    return m_description && !m_description->text().isEmpty();
}

void frmRecordForm::showButtons(const ButtonStates& states)
{
    for (int i = 0; i < kRecordButtonCount; ++i)
        m_actions[i]->setEnabled(states.enabled[i]);
    const bool editing = Operation() == opNew || Operation() == opEdit;
    m_fields.enableButtons(editing, recordShown());
}

void frmRecordForm::lockControls(bool editing)
{
    m_fields.lock(editing);
    // The list is shut while editing, so that choosing another row cannot move away from the
    // record being changed.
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
    // A null number would turn into the text 0, so a record without a key gets an empty box
    // instead.
    txtCodice->setText(key.isNull() ? QString() : key.toString());
    m_fields.show(*m_backend);
}

void frmRecordForm::writeFields()
{
    m_fields.write(*m_backend, m_backend->isAddingNew());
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
    // Without a matching button the base class leaves the event ignored, so it goes on to the
    // parent widget.
    if (!b) {
        QWidget::keyPressEvent(event);
        return;
    }
    action(*b)->trigger(); // nothing when disabled
    // Accepted even if the action was disabled, so the key does not travel on to a parent.
    event->accept();
}
