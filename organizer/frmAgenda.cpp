/*
 * Keeps a diary in which the chosen user and the calendar's day select the list, and the card
 * edits one of its items. While browsing, a change of user or day sets the filter and reloads at
 * once; during an edit, a click on another day moves the pending item there and the reload waits
 * for the save or cancel. Notice days and warning date both depend on the calendar's day, so a
 * change to one recalculates the other. Writes go through a backend that asks for a user before a
 * new item and refreshes the reminder window afterwards.
 */
#include "frmAgenda.h"

#include "AgendaCalendar.h"
#include "Clock.h"
#include "Config.h"
#include "DataSourceBackend.h"
#include "ItemTime.h"
#include "Language.h"
#include "ListHelpers.h"
#include "NoticeDays.h"
#include "Numbers.h"
#include "PrintDatabase.h"
#include "ProfileFile.h"
#include "ReportPrintJob.h"
#include "Session.h"
#include "TypingLimit.h"
#include "WindowManager.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("tblScadenze");
const QString kKey = QStringLiteral("IDScadenza");
const QString kSection = QStringLiteral("AGENDA");
// Holds the key of the user shown at the last close: unload() writes it and fnInit() reads it
// back.
const QString kLast = QStringLiteral("Ultima");

// The diary's rows: New waits for a chosen user, and every save or delete that did not stop before the
// archive tells the reminder window.
class AgendaBackend : public DataSourceBackend
{
public:
    AgendaBackend(std::function<bool()> beforeNew, std::function<void()> afterWrite)
        : DataSourceBackend(kTable, kKey, QStringLiteral("sOra, sDescrizione")),
          beforeNew(std::move(beforeNew)), afterWrite(std::move(afterWrite))
    {
    }

    // Either callback may be empty; recordOperation() tests them before the call.
    std::function<bool()> beforeNew;
    std::function<void()> afterWrite;

    int recordOperation(RecordOp op) override
    {
        // The question comes before the base class acts, so a New without a user returns
        // roInterrupted with the data source untouched.
        if (op == RecordOp::Nuovo && beforeNew && !beforeNew()) return roInterrupted;
        const int result = DataSourceBackend::recordOperation(op);
        if ((op == RecordOp::Salva || op == RecordOp::Elimina) && result != roInterrupted && afterWrite)
            afterWrite();
        return result;
    }
};

// The printed day: the user's name and the calendar's day head the list.
class AgendaPrintJob : public ReportPrintJob
{
public:
    AgendaPrintJob(PrintReportRequest request, QWidget* window, std::function<PrintHeaderParams()> header)
        : ReportPrintJob(std::move(request), window), m_header(std::move(header))
    {
    }
    void setHeader() override { fnPrintSetHeader(true, m_header(), 1); }

private:
    // Kept as a function and not as values, so the header shows the user and day of the moment it
    // is set, not those of the form's construction.
    std::function<PrintHeaderParams()> m_header;
};

QLabel* dayLabel(QWidget* parent, const char* name, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

// A box with its small buttons at its right.
QWidget* withButtons(QWidget* parent, QWidget* box, std::initializer_list<QWidget*> buttons)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(box);
    for (QWidget* b : buttons)
        h->addWidget(b);
    // The stretch takes the spare width, so the buttons stay next to the box when the card grows.
    h->addStretch(1);
    return row;
}

} // namespace

// The lambda captures this before the form is built, which works only because it is stored here
// and called later, on a New. Nothing may run it during construction. The reminder callback needs
// no object.
frmAgenda::frmAgenda(QWidget* parent)
    : frmAgenda(TypedBackend<DataSourceBackend>(std::make_unique<AgendaBackend>(
                    [this] { return userChosen(); }, &frmAgenda::refreshReminders)),
                parent)
{
}

// The base form takes over the backend, and m_data is the typed access to it without ownership. It
// must therefore not be used after the base has let the backend go.
frmAgenda::frmAgenda(TypedBackend<DataSourceBackend> backend, QWidget* parent)
    : frmRecordForm(std::move(backend.owned), {kSection, kTable, kKey, QStringLiteral("agenda.html")},
                    parent),
      m_data(backend.typed)
{
    setObjectName(QStringLiteral("frmAgenda"));
    m_data->setWindow(this);
    controller().setRefreshVariant(true);
    hideKey();

    // The calendar with the day shown on the left, the card on the right.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("picAgenda"));
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    calAgenda = new AgendaCalendar(this);
    calAgenda->setObjectName(QStringLiteral("calAgenda"));
    lblDay = dayLabel(this, "lblDay", QStringLiteral("font-size: 30pt; font-weight: bold; color: #8b0000;"));
    lblMonth = dayLabel(this, "lblMonth", QStringLiteral("font-weight: bold;"));
    lblWeekDay = dayLabel(this, "lblWeekDay", QStringLiteral("font-weight: bold;"));
    left->addWidget(calAgenda);
    left->addWidget(lblDay);
    left->addWidget(lblMonth);
    left->addWidget(lblWeekDay);
    left->addStretch(1);
    columns->addLayout(left);
    auto* card = new QGridLayout;
    card->setColumnStretch(1, 1);
    columns->addLayout(card, 1);
    // The cast relies on picAnagrafica having a QVBoxLayout from the base form; another layout
    // type there would make this call undefined. Index 0 puts the calendar and card above what the
    // panel already holds.
    static_cast<QVBoxLayout*>(picAnagrafica->layout())->insertWidget(0, body);

    CardFields& f = fields();
    // Set before the first field is added, so that the rows below go into the grid beside the
    // calendar.
    f.useGrid(card);
    cmbUtente = new QComboBox(this);
    cmbUtente->setObjectName(QStringLiteral("cmbUtente"));
    // Added as a plain row without a field name: this box chooses the diary, and writeFields()
    // stores its key explicitly.
    f.addRow(QStringLiteral("Utente"), cmbUtente);
    cmbTipoScadenza = addChoiceField(QStringLiteral("cmbTipoScadenza"), QStringLiteral("Tipo Scadenza"),
                                     QStringLiteral("IDTipoScadenza"));
    for (QComboBox* list : {cmbUtente, cmbTipoScadenza})
        list->setMinimumWidth(220);

    txtDataAvviso = addLineField(QStringLiteral("txtDataAvviso"), QStringLiteral("Data Avviso"),
                                 QStringLiteral("dtDataAvviso"), QStringLiteral("Date"), FieldKind::Date, 10);
    imgEXEDataAvviso = editButton("imgEXEDataAvviso", IconRole::Lookup, Lng::Pulsanti::Seleziona,
                                  QStringLiteral("Data"), &frmAgenda::pickWarningDate);
    besideBox(txtDataAvviso, imgEXEDataAvviso);

    // Two digits can be typed; the buttons go up to 301 days.
    txtPreavviso = addLineField(QStringLiteral("txtPreavviso"), QStringLiteral("Preavviso"),
                                QStringLiteral("iPreavvisoGG"), QStringLiteral("Integer"), FieldKind::Number);
    new TypingLimit(txtPreavviso, 2);
    txtPreavviso->setMaximumWidth(60);
    imgADDPreavviso = editButton("imgADDPreavviso", IconRole::SpinUp, Lng::Pulsanti::Incrementa,
                                 QStringLiteral("Preavviso"), &frmAgenda::noticeUp);
    imgSUBPreavviso = editButton("imgSUBPreavviso", IconRole::SpinDown, Lng::Pulsanti::Decrementa,
                                 QStringLiteral("Preavviso"), &frmAgenda::noticeDown);
    besideBox(txtPreavviso, withButtons(this, imgADDPreavviso, {imgSUBPreavviso}));
    // textEdited comes from typing only, not from setText(), so the values written by
    // setNoticeDays() and pickWarningDate() do not trigger this handler again.
    connect(txtPreavviso, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (Operation() != opBrowse)
            txtDataAvviso->setText(NoticeDays::warningDate(calAgenda->selectedDate(), NoticeDays::read(text))
                                       .toString(QStringLiteral("dd/MM/yyyy")));
    });

    txtOra = addLineField(QStringLiteral("txtOra"), QStringLiteral("Ora"), QStringLiteral("sOra"),
                          QStringLiteral("Time"), FieldKind::Text, 5);
    txtOra->setAlignment(Qt::AlignCenter);
    txtOra->setMaximumWidth(60);
    imgADDOra = editButton("imgADDOra", IconRole::SpinUp, Lng::Pulsanti::Incrementa, QStringLiteral("Ora"),
                           &frmAgenda::timeUp);
    imgSUBOra = editButton("imgSUBOra", IconRole::SpinDown, Lng::Pulsanti::Decrementa, QStringLiteral("Ora"),
                           &frmAgenda::timeDown);
    besideBox(txtOra, withButtons(this, imgADDOra, {imgSUBOra}));

    chkFatto = f.addCheck(QStringLiteral("chkFatto"), QStringLiteral("Fatto"), QStringLiteral("bFatto"));
    f.addRow(static_cast<QWidget*>(nullptr), chkFatto);
    txtDescrizione = addLineField(QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione"),
                                  QStringLiteral("sDescrizione"), QStringLiteral("Standard"));
    setDescriptionBox(txtDescrizione);
    txtNote =
        addMemoField(QStringLiteral("txtNote"), QStringLiteral("Note"), QStringLiteral("sNote"), QString());

    // The base form's main grid under a second name, not another grid; both pointers lead to the
    // same widget.
    grdScadenze = grdMainTable;
    grdScadenze->setObjectName(QStringLiteral("grdScadenze"));
    setGridColumns(&m_data->source(), {{QStringLiteral("sOra"), QStringLiteral("Ora"), 70, Qt::AlignCenter},
                                       {QStringLiteral("sDescrizione"), QStringLiteral("Descrizione"), 400}});

    PrintReportRequest request;
    request.sReport = QStringLiteral("agenda.lst");
    request.sTable = kTable;
    request.sPrefix = QStringLiteral("AGE");
    // The form owns the job, and the lambda reads the form's own controls, so the job must not
    // outlive it.
    m_printJobOwner = std::make_unique<AgendaPrintJob>(request, this, [this] {
        PrintHeaderParams header;
        header.sStr[0] = cmbUtente->currentText();
        header.dtDate[0] = calAgenda->selectedDate();
        return header;
    });

    connect(calAgenda, &AgendaCalendar::clicked, this, &frmAgenda::dayClicked);
    // activated is emitted for a choice made by the user and not for setCurrentIndex(), so the
    // selection in fnInit() causes no early reload.
    connect(cmbUtente, &QComboBox::activated, this, [this] { userClicked(); });
}

frmAgenda::~frmAgenda() = default;

// Makes a small button whose caption joins the action word and the field's label as "word
// [label]", and ties it to a member function without arguments. The action is also entered in
// m_editActions, through which showButtons() switches all these buttons together.
QToolButton* frmAgenda::editButton(const char* name, IconRole role, const LngKey& word,
                                   const QString& labelKey, void (frmAgenda::*run)())
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    QAction* action = fnPictureButton(
        b, role, lng(word) + QStringLiteral(" [") + lng(kSection, labelKey) + QLatin1Char(']'));
    // Starts disabled, because the form opens in browsing; showButtons() enables it for a new or
    // edited item.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, run);
    m_editActions << action;
    return b;
}

// The order matters: the lists are filled before a user can be selected in them, the user and day
// are set before filterDay() reads them, and the filter is in place when the base class starts its
// own initialization.
void frmAgenda::fnInit()
{
    const QSqlDatabase db = Archive::archive();
    fnFillCombo(cmbUtente, db, QStringLiteral("SELECT IDUtente, sCognomeRS, sNome FROM tblUtenti"),
                QStringLiteral("IDUtente"), QStringLiteral("sCognomeRS&sNome"), {.addEmpty = true});
    fnSortItems(cmbUtente);
    fnFillCombo(cmbTipoScadenza, db, QStringLiteral("SELECT * FROM tblTipoScadenze"),
                QStringLiteral("IDTipoScadenza"), QStringLiteral("sDescrizione"), {.addEmpty = true});
    fnSortItems(cmbTipoScadenza);

    // A logged user keeps to the own diary; without a login the user of the last close comes back.
    if (const qint64 logged = session().lIDUtente; logged != 0) {
        cmbUtente->setCurrentIndex(fnFindItemIndex(cmbUtente, logged));
        // The box is locked only when the logged user was really found in the list. If it shows an
        // empty text, it stays open so that a user can be chosen.
        m_userFixed = !cmbUtente->currentText().isEmpty();
    } else {
        // A missing or non-numeric entry gives 0, which is also what the default stands for.
        const qint64 last = fnReadINI(kSection, kLast, QStringLiteral("0"), config().sIniFile).toLongLong();
        cmbUtente->setCurrentIndex(fnFindItemIndex(cmbUtente, last));
    }
    const QDate today = Clock::today();
    // setSelectedDate() emits no click, so the day labels and the filter have to be set here by
    // hand.
    calAgenda->setSelectedDate(today);
    showDayLabels(today);
    filterDay();
    frmRecordForm::fnInit();
}

void frmAgenda::fnCallUnload()
{
    frmRecordForm::unload();
}

void frmAgenda::unload()
{
    // Written before the base class unloads, while the box still has its selection. The key of a
    // logged user is stored too and so replaces the earlier one.
    fnWriteINI(kSection, kLast, QString::number(fnGetComboID(cmbUtente)), config().sIniFile);
    frmRecordForm::unload();
}

// Shows the error itself, so the backend that asks before a New has only to stop.
bool frmAgenda::userChosen()
{
    if (!cmbUtente->currentText().isEmpty()) return true;
    fnShowOwnError(errCampoOmesso, labelText(QStringLiteral("Utente")));
    return false;
}

// Sets the condition without loading anything. Browsing callers load right after it; during an
// edit the list keeps its rows until resync() or the save reloads it.
void frmAgenda::filterDay()
{
    m_data->setFilter(QStringLiteral("IDUtente = ? AND dtData = ?"),
                      {fnGetComboID(cmbUtente), fnSQLDate(calAgenda->selectedDate())}, {});
}

// Serves a choice in the user box and, through dayClicked(), a day click while browsing. The check
// keeps a reload from replacing the list under an item being edited.
void frmAgenda::userClicked()
{
    if (Operation() != opBrowse) return;
    filterDay();
    m_data->loadData();
}

void frmAgenda::showDayLabels(const QDate& day)
{
    const QLocale it(QLocale::Italian);
    lblDay->setText(QString::number(day.day()));
    // The names come from the Italian locale explicitly, so August shows as AGOSTO whatever the
    // system's language.
    lblMonth->setText(it.standaloneMonthName(day.month(), QLocale::LongFormat).toUpper());
    lblWeekDay->setText(it.standaloneDayName(day.dayOfWeek(), QLocale::LongFormat).toUpper());
}

// The labels follow the click in every state, while the rest depends on the operation: browsing
// reloads the list, an edit changes only the filter and the warning date.
void frmAgenda::dayClicked(const QDate& day)
{
    showDayLabels(day);
    if (Operation() == opBrowse) {
        userClicked();
        return;
    }
    // The pending item moves to the day: it is stored on the calendar's day, and the list that follows
    // the save or the cancel is that day's.
    filterDay();
    // The notice days stay as typed and the warning date is worked out again from the new day.
    txtDataAvviso->setText(NoticeDays::warningDate(day, NoticeDays::read(txtPreavviso->text()))
                               .toString(QStringLiteral("dd/MM/yyyy")));
}

// Writes both boxes together so that they cannot disagree; the date is counted from the calendar's
// day.
void frmAgenda::setNoticeDays(int days)
{
    txtPreavviso->setText(QString::number(days));
    txtDataAvviso->setText(
        NoticeDays::warningDate(calAgenda->selectedDate(), days).toString(QStringLiteral("dd/MM/yyyy")));
}

void frmAgenda::noticeUp()
{
    // An empty result means there is no further step, and both boxes then stay as they are.
    // noticeDown() works the same way.
    if (const auto days = NoticeDays::up(NoticeDays::read(txtPreavviso->text()))) setNoticeDays(*days);
}

void frmAgenda::noticeDown()
{
    if (const auto days = NoticeDays::down(NoticeDays::read(txtPreavviso->text()))) setNoticeDays(*days);
}

// Works in the opposite direction to setNoticeDays(): the date is chosen and the days follow from
// it.
void frmAgenda::pickWarningDate()
{
    // The calendar window receives the date box as its target. The call is modal, so the text read
    // on the next line is the one left after the window has closed.
    fnOpenForm(QStringLiteral("frmCalendar"), fmModal, QVariant::fromValue<QObject*>(txtDataAvviso));
    const QDate warning = CardFields::dateValue(txtDataAvviso->text()).toDate();
    // An empty or unreadable date leaves the notice days unchanged.
    if (warning.isValid())
        txtPreavviso->setText(QString::number(NoticeDays::between(warning, calAgenda->selectedDate())));
}

// timeUp() and timeDown() exist because editButton() accepts only member functions without
// arguments.
void frmAgenda::timeUp()
{
    stepTime(true);
}

void frmAgenda::timeDown()
{
    stepTime(false);
}

// Changes the time according to the cursor's place in the text, then restores a selection or
// cursor so that repeated clicks carry on from there.
void frmAgenda::stepTime(bool up)
{
    // The button may have been clicked while another box had the focus; without this the selection
    // set below would not be in the active box.
    if (!txtOra->hasFocus()) txtOra->setFocus();
    const ItemTime::Step step =
        ItemTime::step(txtOra->text(), txtOra->cursorPosition(), up, Clock::now().time());
    // setText() moves the cursor to the end, so the selection or cursor position must be set after
    // it.
    txtOra->setText(step.text);
    // setSelection() leaves the cursor at the end of the selected part, and the next click passes
    // that position to ItemTime::step().
    if (step.selectionLength > 0)
        txtOra->setSelection(step.selectionStart, step.selectionLength);
    else
        txtOra->setCursorPosition(step.selectionStart);
}

// Stops at the first failed check, so the user sees one message at a time, in the order user,
// type, description, warning date, time.
bool frmAgenda::checkMember()
{
    const CardFields& f = fields();
    if (cmbUtente->currentText().isEmpty()) return fail(errCampoOmesso, QStringLiteral("Utente"));
    if (cmbTipoScadenza->currentText().isEmpty())
        return fail(errCampoOmesso, QStringLiteral("Tipo Scadenza"));
    if (!f.checkRequired(txtDescrizione, QStringLiteral("Descrizione"))) return false;
    // The warning date is put to the date check but not to the required check, since writeFields()
    // provides for an empty one.
    if (!f.checkDate(txtDataAvviso, QStringLiteral("Data Avviso"))) return false;
    if (!f.checkRequired(txtOra, QStringLiteral("Ora"))) return false;
    // Tested after the required check, so an empty time is reported as missing and not as badly
    // formed.
    if (!fnIsValidTime(txtOra->text())) return fail(errFormatoDati, QStringLiteral("Ora"));
    return true;
}

void frmAgenda::writeFields()
{
    // An empty warning date is left out: a new item goes without one, a stored item keeps its own.
    const QVariant warning = backend().value(QStringLiteral("dtDataAvviso"));
    frmRecordForm::writeFields();
    // Only a stored item has an earlier date to put back; a new one has nothing to keep.
    if (txtDataAvviso->text().isEmpty() && !backend().isAddingNew())
        backend().setValue(QStringLiteral("dtDataAvviso"), warning);
    // The item belongs to the diary shown, on the calendar's day; its time is always "hh.mm".
    backend().setValue(QStringLiteral("IDUtente"), fnGetComboID(cmbUtente));
    backend().setValue(QStringLiteral("dtData"), calAgenda->selectedDate());
    // Replaces the typed text that the base class has just written. If it cannot be read as a
    // time, that text stays.
    if (const auto time = ItemTime::read(txtOra->text()))
        backend().setValue(QStringLiteral("sOra"), time->text());
}

void frmAgenda::showButtons(const ButtonStates& states)
{
    frmRecordForm::showButtons(states);
    // The buttons follow the operation and not the states passed in. The functions behind them do
    // not test the operation themselves, so this is what keeps them from changing the boxes while
    // browsing.
    const bool editing = Operation() == opNew || Operation() == opEdit;
    for (QAction* a : std::as_const(m_editActions))
        a->setEnabled(editing);
}

void frmAgenda::lockControls(bool editing)
{
    frmRecordForm::lockControls(editing);
    // Opposite to the card's fields, the user box is open while browsing and closed during an
    // edit: writeFields() stores its current key, so a change midway would move the item to
    // another diary. A logged user's box stays closed in both states.
    cmbUtente->setEnabled(!editing && !m_userFixed);
}

// Reloading is enough here, because dayClicked() has already set the filter to the new day.
void frmAgenda::resync()
{
    // A cancel may follow a click on another day: the list is that of the day shown.
    m_data->loadData();
}

// The type is stored as a key and printed as the text of its entry in cmbTipoScadenza, so no join
// is needed, but the list must have been filled by fnInit() before a print.
void frmAgenda::printRow(const QSqlRecord& row, PrintRow& print)
{
    print.set(QStringLiteral("ID"), row.value(kKey))
        .set(QStringLiteral("TipoScadenza"),
             fnGetComboText(cmbTipoScadenza, row.value(QStringLiteral("IDTipoScadenza")).toLongLong()))
        .set(QStringLiteral("Data"), row.value(QStringLiteral("dtData")))
        .set(QStringLiteral("Ora"), row.value(QStringLiteral("sOra")))
        .set(QStringLiteral("Descrizione"), row.value(QStringLiteral("sDescrizione")))
        .set(QStringLiteral("Note"), row.value(QStringLiteral("sNote")));
}

RecordPrintJob* frmAgenda::printJob()
{
    // The form keeps ownership: the caller must not delete the job or hold it longer than the
    // form.
    return m_printJobOwner.get();
}

// Does nothing when the reminder window is not open. The method is called by name, so this code
// needs no knowledge of the window's class, but fnRefresh must remain a slot or invokable there: a
// renamed method would still compile here and fail only at run time.
void frmAgenda::refreshReminders()
{
    if (QWidget* reminders = fnFindForm(QStringLiteral("frmPromemoria")))
        QMetaObject::invokeMethod(reminders, "fnRefresh");
}
