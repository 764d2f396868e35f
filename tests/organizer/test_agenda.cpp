// The diary on a real archive: the checks in their order, the notice days and the warning date, the
// time buttons, what a save stores (the day, the user, "hh.mm", an empty warning date), moving an item to
// another day, the logged user's own diary, the user kept by the close button, and the printed day
// through the real report engine.
#include "AgendaCalendar.h"
#include "OrganizerShop.h"
#include "OrganizerWindows.h"
#include "PrintDatabase.h"
#include "ProfileFile.h"
#include "ReportEngine.h"
#include "ShellWindows.h"
#include "frmAgenda.h"
#include "frmCalendar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using B = RecordButton;

namespace {

// Drives the window as a clerk would, through the action behind the button. The call returns once
// the action has run, prompts included, so an answer the action will ask for must be queued in
// shop.prompt before this is called.
void press(frmAgenda& w, RecordButton b)
{
    // Triggering a disabled action does nothing and reports nothing, so the check comes first and
    // names the button. QVERIFY2 returns from this helper alone: after a failure here the calling
    // test still runs its next lines.
    QVERIFY2(w.action(b)->isEnabled(), qPrintable(recordButtonKey(b)));
    w.action(b)->trigger();
}

// Sends a real mouse click instead of calling a slot, so the button's own enabled state counts. As
// in press, a failed check leaves the helper and not the test.
void click(QToolButton* button)
{
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// A new item with its type and description filled, ready for the checks.
void startItem(frmAgenda& w, const QString& description = QStringLiteral("Telefonare"))
{
    press(w, B::Nuovo);
    // The type is found by its text, so the test does not depend on its key. If the archive had no
    // such type, findText would give -1 and the item would be left without one.
    w.cmbTipoScadenza->setCurrentIndex(w.cmbTipoScadenza->findText(QStringLiteral("Telefonata")));
    w.txtDescrizione->setText(description);
}

QString ultima(const OrganizerShop&)
{
    // Reads the ini file again at each call, so a test sees what closing the window wrote and not
    // a value still held by the window.
    return fnReadINI(QStringLiteral("AGENDA"), QStringLiteral("Ultima"), QStringLiteral("-"),
                     config().sIniFile);
}

// Joins the first two columns of each row, time and description, as in "09.30 Chiamare". Rows come
// in the model's order, so comparing the list checks the sorting as well as the contents.
QStringList gridTexts(const frmAgenda& w)
{
    QStringList out;
    const QAbstractItemModel* m = w.grdScadenze->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + QLatin1Char(' ') + m->index(r, 1).data().toString();
    return out;
}

} // namespace

// Every test builds its shop before its window. Locals are destroyed in reverse order, so a window
// on the stack goes while the archive and the fixed clock still exist; windows opened by name are
// closed by the shop's destructor.
class TestAgenda : public QObject
{
    Q_OBJECT

private slots:
    // Some rows carry several faults at once, and the title expected tells which check spoke
    // first. A row with a single fault could not show the order, so keep the later faults when
    // changing one.
    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");
        const QString omitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
        const QString format = QStringLiteral("Il campo contiene un formato dati errato!");
        // All four fields are wrong here: no type, no description, "x" as a date and no time. One
        // message about the type is expected, so the checks stop at the first fault.
        QTest::newRow("type first") << ""
                                    << ""
                                    << "x"
                                    << "" << omitted << "Errore! [Tipo Scadenza]";
        // Two blanks count as an omitted description, and the bad date "x" behind it must not be
        // reported yet.
        QTest::newRow("description") << "Telefonata"
                                     << "  "
                                     << "x"
                                     << "" << omitted << "Errore! [Descrizione]";
        // 31 February has the right shape but is no real date, so the check must go beyond the
        // pattern. The empty time would give the other message, which proves that the date is
        // looked at before it.
        QTest::newRow("warning date before the time") << "Telefonata"
                                                      << "Chiamare"
                                                      << "31/02/2025"
                                                      << "" << format << "Errore! [Data Avviso]";
        // A single blank is reported as omitted, not as a wrong format. The empty warning date
        // passes, since that field is optional.
        QTest::newRow("time empty") << "Telefonata"
                                    << "Chiamare"
                                    << ""
                                    << " " << omitted << "Errore! [Ora]";
        // "24.00" has the right length and point, and is refused for its value: the last hour is
        // 23.
        QTest::newRow("hour 24") << "Telefonata"
                                 << "Chiamare"
                                 << ""
                                 << "24.00" << format << "Errore! [Ora]";
        // The hour needs its leading zero: "9.30" is refused where "09.30" in the next row is
        // saved.
        QTest::newRow("four characters") << "Telefonata"
                                         << "Chiamare"
                                         << ""
                                         << "9.30" << format << "Errore! [Ora]";
        QTest::newRow("saved") << "Telefonata"
                               << "Chiamare"
                               << "07/03/2025"
                               << "09.30"
                               << ""
                               << "";
    }
    void checksInTheirOrder()
    {
        QFETCH(QString, type);
        QFETCH(QString, description);
        QFETCH(QString, warning);
        QFETCH(QString, time);
        QFETCH(QString, message);
        QFETCH(QString, title);
        OrganizerShop shop;
        frmAgenda w;
        w.fnInit();
        press(w, B::Nuovo);
        // An empty type matches a blank entry or nothing at all (-1); either way no type is
        // chosen.
        w.cmbTipoScadenza->setCurrentIndex(w.cmbTipoScadenza->findText(type));
        w.txtDescrizione->setText(description);
        w.txtDataAvviso->setText(warning);
        w.txtOra->setText(time);
        // The save asks for confirmation, and the answer must be waiting before the button is
        // pressed. Refused rows queue none, because their checks fail before the question: the
        // error is the one prompt shown.
        if (message.isEmpty()) shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        if (!message.isEmpty()) {
            QCOMPARE(shop.prompt.shown.size(), 1);
            QCOMPARE(shop.prompt.shown.first().text, message);
            QCOMPARE(shop.prompt.shown.first().title, title);
            // A refused save leaves the new item pending, which Operation() reports as 1, and
            // writes no row. After a save it is back to 0, and during an edit it is 2.
            QCOMPARE(w.Operation(), 1);
            QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblScadenze").toInt(), 0);
            return;
        }
        QCOMPARE(w.Operation(), 0);
        // The box holds "07/03/2025" and the archive the ISO form. No key is needed in the query,
        // as this is the table's single row.
        QCOMPARE(shop.scalar("SELECT dtDataAvviso FROM tblScadenze").toString(),
                 QStringLiteral("2025-03-07"));
        QCOMPARE(gridTexts(w), QStringList{"09.30 Chiamare"});
    }

    // No one logged in and no user kept: New asks for the user and adds nothing.
    void newWithoutUser()
    {
        OrganizerShop shop(0);
        frmAgenda w;
        w.fnInit();
        // With nobody logged in the diary is not tied to a user, so the box is open for a choice
        // and starts blank.
        QVERIFY(w.cmbUtente->isEnabled());
        QCOMPARE(w.cmbUtente->currentText(), QString());
        press(w, B::Nuovo);
        QCOMPARE(w.Operation(), 0);
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown.first().text,
                 QStringLiteral("Uno o più campi obbligatori sono stati omessi!"));
        QCOMPARE(shop.prompt.shown.first().title, QStringLiteral("Errore! [Utente]"));
        // The refusal must not lock the window: New stays available for another try once a user is
        // chosen.
        QVERIFY(w.action(B::Nuovo)->isEnabled());
    }

    // The day shown is the clock's; the labels name it; the buttons beside the boxes only work on a
    // pending item, with their tool tips.
    void dayLabelsAndButtons()
    {
        OrganizerShop shop;
        frmAgenda w;
        w.fnInit();
        // The date comes from the shop's fixed clock, so the labels below hold on whatever day the
        // test runs: 10 March 2025 is a Monday.
        QCOMPARE(w.calAgenda->selectedDate(), OrganizerShop::kToday);
        QCOMPARE(w.lblDay->text(), QStringLiteral("10"));
        QCOMPARE(w.lblMonth->text(), QStringLiteral("MARZO"));
        QCOMPARE(w.lblWeekDay->text(), QStringLiteral("LUNEDÌ"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Agenda"));
        QCOMPARE(w.imgEXEDataAvviso->toolTip(), QStringLiteral("Seleziona [Data]"));
        QCOMPARE(w.imgADDPreavviso->toolTip(), QStringLiteral("Incrementa [Preavviso]"));
        QCOMPARE(w.imgSUBOra->toolTip(), QStringLiteral("Decrementa [Ora]"));
        // An empty day: New, help and close only.
        for (B b : {B::Modifica, B::Elimina, B::Stampa, B::Primo, B::Salva, B::Annulla})
            QVERIFY(!w.action(b)->isEnabled());
        for (B b : {B::Nuovo, B::Aiuto, B::Chiudi})
            QVERIFY(w.action(b)->isEnabled());
        for (QToolButton* b :
             {w.imgEXEDataAvviso, w.imgADDPreavviso, w.imgSUBPreavviso, w.imgADDOra, w.imgSUBOra})
            QVERIFY(!b->isEnabled());
        QVERIFY(!w.chkFatto->isEnabled());
        press(w, B::Nuovo);
        QVERIFY(w.imgStatus->pixmap().isNull());
        for (QToolButton* b :
             {w.imgEXEDataAvviso, w.imgADDPreavviso, w.imgSUBPreavviso, w.imgADDOra, w.imgSUBOra})
            QVERIFY(b->isEnabled());
        QVERIFY(w.chkFatto->isEnabled());
        // The list is locked so that another row cannot be selected over the pending item. The
        // calendar stays open because a click on it moves that item to another day.
        QVERIFY(!w.grdScadenze->isEnabled());
        QVERIFY(w.calAgenda->isEnabled());
    }

    // The notice buttons, the typing and the picker keep the warning date at the day less the days.
    void noticeDaysAndWarningDate()
    {
        OrganizerShop shop;
        // This is the one test here that opens the date picker, and the one that registers the
        // shell windows.
        registerShellWindows();
        frmAgenda w;
        w.fnInit();
        press(w, B::Nuovo);
        // Text set by code is not held to the two digits allowed to typing, which lets the test
        // start just below the button's upper limit.
        w.txtPreavviso->setText(QStringLiteral("300"));
        click(w.imgADDPreavviso);
        QCOMPARE(w.txtPreavviso->text(), QStringLiteral("301"));
        // 301 days before 10 March 2025 is 13 May 2024, so the count must cross the year's end
        // correctly.
        QCOMPARE(w.txtDataAvviso->text(), QDate(2025, 3, 10).addDays(-301).toString("dd/MM/yyyy"));
        // 301 is the ceiling: a further click changes nothing.
        click(w.imgADDPreavviso);
        QCOMPARE(w.txtPreavviso->text(), QStringLiteral("301"));
        w.txtPreavviso->setText(QStringLiteral("0"));
        // The date is emptied so that the click at zero can be seen to do nothing: it neither goes
        // below 0 nor fills the date in again.
        w.txtDataAvviso->clear();
        click(w.imgSUBPreavviso);
        QCOMPARE(w.txtPreavviso->text(), QStringLiteral("0"));
        QCOMPARE(w.txtDataAvviso->text(), QString());
        w.txtPreavviso->setText(QStringLiteral("4"));
        // 4 becomes 3, and 10 March less 3 days is 7 March.
        click(w.imgSUBPreavviso);
        QCOMPARE(w.txtPreavviso->text(), QStringLiteral("3"));
        QCOMPARE(w.txtDataAvviso->text(), QStringLiteral("07/03/2025"));

        // Typing recomputes it; two digits at most.
        w.txtPreavviso->clear();
        // Real key strokes are needed, since the two-digit limit applies to typing. The 5 is
        // dropped, and 10 March less 12 days is 26 February, as February 2025 has 28 days.
        QTest::keyClicks(w.txtPreavviso, QStringLiteral("125"));
        QCOMPARE(w.txtPreavviso->text(), QStringLiteral("12"));
        QCOMPARE(w.txtDataAvviso->text(), QStringLiteral("26/02/2025"));

        // The picker starts on February's 26th; on to March and 12 March, two days after the item's day.
        shop.prompt.dialogs.push_back([](QDialog* d) {
            // This function plays the user in the picker. It is queued before the click further
            // down, which opens the dialog and does not return until the dialog is answered.
            auto* calendar = qobject_cast<frmCalendar*>(d);
            calendar->imgRight->click();
            // The month is drawn as six weeks of seven days, 42 cells, with days of the
            // neighbouring months in it. Comparing whole dates finds the right cell wherever the
            // month begins.
            for (int i = 0; i < 42; ++i)
                if (calendar->month().cells()[i].date == QDate(2025, 3, 12)) calendar->dayCell(i)->click();
            calendar->accept();
            // The value returned stands for the dialog's result, so it has to agree with the
            // accept() above.
            return int(QDialog::Accepted);
        });
        click(w.imgEXEDataAvviso);
        QCOMPARE(w.txtDataAvviso->text(), QStringLiteral("12/03/2025"));
        // A warning after the item's day gives negative days: 10 March less 12 March is -2. The
        // picker allows this although the minus button stops at 0.
        QCOMPARE(w.txtPreavviso->text(), QStringLiteral("-2"));
    }

    // The cursor decides what the buttons change: position 4 lies in the minutes, position 1 in
    // the hour. Each part turns over by itself.
    void timeButtons()
    {
        OrganizerShop shop;
        frmAgenda w;
        w.fnInit();
        press(w, B::Nuovo);
        w.txtOra->setText(QStringLiteral("23.59"));
        w.txtOra->setCursorPosition(4);
        click(w.imgADDOra);
        // Minute 59 goes to 00 and the hour stays 23, with no carry. The changed part is left
        // selected, so repeated clicks go on with it.
        QCOMPARE(w.txtOra->text(), QStringLiteral("23.00"));
        QCOMPARE(w.txtOra->selectedText(), QStringLiteral("00"));
        click(w.imgADDOra); // the minute again, as it is selected
        QCOMPARE(w.txtOra->text(), QStringLiteral("23.01"));
        // Moving the cursor drops the selection and chooses the hour: 23 becomes 22 and the minute
        // 01 is kept.
        w.txtOra->setCursorPosition(1);
        click(w.imgSUBOra);
        QCOMPARE(w.txtOra->text(), QStringLiteral("22.01"));
        // An empty box has no time to step from, so the first click, even on minus, fills in the
        // current time unchanged.
        w.txtOra->clear();
        click(w.imgSUBOra);
        QCOMPARE(w.txtOra->text(), QStringLiteral("10.10")); // the clock
    }

    // The item goes to the diary's user on the calendar's day, its time as "hh.mm" even when pasted
    // with a colon, the type and the done box as chosen.
    void whatASaveStores()
    {
        OrganizerShop shop;
        frmAgenda w;
        w.fnInit();
        startItem(w);
        w.txtOra->setText(QStringLiteral("10:30"));
        w.chkFatto->setChecked(true);
        // The blanks around the note are there to be trimmed by the save.
        w.txtNote->setPlainText(QStringLiteral("  numero in rubrica "));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(w.Operation(), 0);
        QSqlQuery q =
            sqlExec(Archive::archive(), "SELECT IDScadenza, IDUtente, dtData, sOra, IDTipoScadenza, "
                                        "bFatto, sNote, dtDataAvviso FROM tblScadenze");
        QVERIFY(q.next());
        // The table was empty, so the first item gets key 1. The user is 2, the one the shop logs
        // in by default.
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 2);
        QCOMPARE(q.value(2).toString(), QStringLiteral("2025-03-10"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("10.30"));
        QCOMPARE(q.value(4).toInt(),
                 shop.scalar("SELECT IDTipoScadenza FROM tblTipoScadenze WHERE sDescrizione = 'Telefonata'")
                     .toInt());
        QCOMPARE(q.value(5).toInt(), 1);
        QCOMPARE(q.value(6).toString(), QStringLiteral("numero in rubrica"));
        QVERIFY(q.value(7).isNull()); // a new item without warning date stores none
        // The box shows the stored form after the save, no longer the colon that was put in.
        QCOMPARE(w.txtOra->text(), QStringLiteral("10.30"));
    }

    // An edited item whose warning date box was emptied keeps its warning date.
    void emptyWarningDateKeepsTheStoredOne()
    {
        OrganizerShop shop;
        OrganizerShop::item(4, 2, "2025-03-10", "08.00", "2025-03-08", "Pagare");
        frmAgenda w;
        w.fnInit();
        // Opening the window shows the day's first item, so the Edit pressed next works on item 4
        // without selecting it.
        QCOMPARE(w.txtDataAvviso->text(), QStringLiteral("08/03/2025"));
        press(w, B::Modifica);
        w.txtDataAvviso->clear();
        w.txtDescrizione->setText(QStringLiteral("Pagare F24"));
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        // The new description proves that the save took place; otherwise the unchanged date below
        // would prove nothing.
        QCOMPARE(OrganizerShop::field(4, "sDescrizione").toString(), QStringLiteral("Pagare F24"));
        QCOMPARE(OrganizerShop::field(4, "dtDataAvviso").toString(), QStringLiteral("2025-03-08"));
    }

    // A day clicked while editing moves the item there, with its warning date recomputed; a day clicked
    // while browsing shows that day's items.
    void editAndClickAnotherDay()
    {
        OrganizerShop shop;
        OrganizerShop::item(4, 2, "2025-03-10", "08.00", "2025-03-08", "Pagare");
        // item() stores 0 notice days, so they are set to 2 to agree with the dates, the 10th and
        // the 8th. The update has no condition and must run before item 5 goes in, which keeps its
        // 0.
        OrganizerShop::run("UPDATE tblScadenze SET iPreavvisoGG = 2");
        OrganizerShop::item(5, 2, "2025-03-15", "07.00", "", "Consegnare");
        frmAgenda w;
        w.fnInit();
        press(w, B::Modifica);
        QVERIFY(w.calAgenda->clickDate(QDate(2025, 3, 15)));
        QCOMPARE(w.lblDay->text(), QStringLiteral("15"));
        // The notice days stay and the date follows the day: 15 March less 2 is 13 March. The item
        // is still being edited, and the row changes with the save.
        QCOMPARE(w.txtDataAvviso->text(), QStringLiteral("13/03/2025"));
        QCOMPARE(w.Operation(), 2);
        shop.prompt.answers.push_back(vbYes);
        press(w, B::Salva);
        QCOMPARE(OrganizerShop::field(4, "dtData").toString(), QStringLiteral("2025-03-15"));
        QCOMPARE(OrganizerShop::field(4, "dtDataAvviso").toString(), QStringLiteral("2025-03-13"));
        // After the save the list is that of the new day, in time order: item 5 at 07.00 stands
        // before item 4 at 08.00.
        QCOMPARE(gridTexts(w), (QStringList{"07.00 Consegnare", "08.00 Pagare"}));

        // Nothing is pending now, so the same click only changes the day shown. The 10th is empty,
        // as its one item has moved, and the boxes are cleared.
        QVERIFY(w.calAgenda->clickDate(QDate(2025, 3, 10)));
        QCOMPARE(gridTexts(w), QStringList());
        QCOMPARE(w.txtDescrizione->text(), QString());
    }

    // A logged user sees the own items only and cannot choose another diary.
    void onlyTheLoggedUsersItems()
    {
        OrganizerShop shop;
        // The four rows separate the conditions: item 1 has another user, item 6 another day, and
        // items 2 and 3 are entered against their time order, so sorting by key would fail.
        OrganizerShop::item(1, 3, "2025-03-10", "09.00", "", "Di Bianchi");
        OrganizerShop::item(2, 2, "2025-03-10", "11.00", "", "Di Rossi, tardi");
        OrganizerShop::item(3, 2, "2025-03-10", "08.30", "", "Di Rossi, presto");
        OrganizerShop::item(6, 2, "2025-03-11", "08.00", "", "Di Rossi, domani");
        frmAgenda w;
        w.fnInit();
        QCOMPARE(w.cmbUtente->currentText(), QStringLiteral("Rossi Mario"));
        QVERIFY(!w.cmbUtente->isEnabled());
        QCOMPARE(gridTexts(w), (QStringList{"08.30 Di Rossi, presto", "11.00 Di Rossi, tardi"}));
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Di Rossi, presto"));
        QStringList users;
        for (int i = 0; i < w.cmbUtente->count(); ++i)
            users << w.cmbUtente->itemText(i);
        // The box is disabled but still lists every user, after a blank entry. The comparison is
        // exact, including the blank that ends the administrator's text.
        QCOMPARE(users, (QStringList{"", "Amministratore ", "Bianchi Anna", "Rossi Mario"}));
    }

    // The close button keeps the user chosen for the next opening; the main window's close does not.
    void lastUserKeptByTheCloseButton()
    {
        OrganizerShop shop(0);
        registerOrganizerWindows();
        OrganizerShop::item(1, 3, "2025-03-10", "09.00", "", "Di Bianchi");
        QVERIFY(fnOpenForm(QStringLiteral("frmAgenda")));
        auto* w = qobject_cast<frmAgenda*>(frmCurrentChild());
        QVERIFY(w);
        QVERIFY(w->cmbUtente->isEnabled());
        w->cmbUtente->setCurrentIndex(w->cmbUtente->findText(QStringLiteral("Bianchi Anna")));
        // Qt emits activated when a user picks an entry and not when code sets the index, so the
        // test emits it by hand for the window to load the chosen diary.
        emit w->cmbUtente->activated(w->cmbUtente->currentIndex());
        QCOMPARE(gridTexts(*w), QStringList{"09.00 Di Bianchi"});
        press(*w, B::Chiudi);
        QVERIFY(!fnIsFormLoaded(QStringLiteral("frmAgenda")));
        QCOMPARE(ultima(shop), QStringLiteral("3"));

        QVERIFY(fnOpenForm(QStringLiteral("frmAgenda")));
        // The earlier window was unloaded by its close button, so the old pointer must not be used
        // and is fetched anew.
        w = qobject_cast<frmAgenda*>(frmCurrentChild());
        QCOMPARE(w->cmbUtente->currentText(), QStringLiteral("Bianchi Anna"));
        QCOMPARE(w->txtDescrizione->text(), QStringLiteral("Di Bianchi"));
        w->cmbUtente->setCurrentIndex(w->cmbUtente->findText(QStringLiteral("Rossi Mario")));
        emit w->cmbUtente->activated(w->cmbUtente->currentIndex());
        QVERIFY(fnCloseAllForms()); // the main window's close, through fnCallUnload
        // User 2 was on show at this close. The file still says 3, so this way of closing did not
        // write the choice.
        QCOMPARE(ultima(shop), QStringLiteral("3"));
    }

    // The day's items in time order, each with its type's text (empty for a type not in the list),
    // under the user's name and the day, through the real report engine.
    void printedDay()
    {
        OrganizerShop shop;
        OrganizerShop::item(1, 2, "2025-03-10", "11.00", "", "Riunione", 0, 1);
        // Type 99 is not in the list of types. The item must still be printed, with an empty type,
        // and not be lost.
        OrganizerShop::item(2, 2, "2025-03-10", "09.30", "", "Banca", 0, 99);
        OrganizerShop::item(3, 3, "2025-03-10", "08.00", "", "Di Bianchi", 0, 1);
        frmAgenda w;
        w.fnInit();
        // Moves from the 09.30 item to the one at 11.00, so the later check can tell a return to
        // the item shown before printing from a jump to the first.
        press(w, B::Successivo);
        shop.prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Accepted); }); // the preview
        press(w, B::Stampa);
        // Reads the rows that printing copied to the print database. Sorting by rowid gives the
        // order of insertion, so the comparison shows that they were written by time.
        QSqlQuery p =
            sqlExec(fnOpenPrintDatabase(),
                    "SELECT ID, TipoScadenza, Data, Ora, Descrizione, Note FROM tblScadenze ORDER BY rowid");
        QStringList printed;
        while (p.next()) {
            QStringList values;
            for (int c = 0; c < 6; ++c)
                values << p.value(c).toString();
            printed << values.join('|');
        }
        const QString appointment =
            shop.scalar("SELECT sDescrizione FROM tblTipoScadenze WHERE IDTipoScadenza = 1").toString();
        QCOMPARE(printed, (QStringList{"2||2025-03-10|09.30|Banca|note di Banca",
                                       "1|" + appointment + "|2025-03-10|11.00|Riunione|note di Riunione"}));
        QCOMPARE(sqlScalar(fnOpenPrintDatabase(), "SELECT strField1 FROM tblAnagraficaDitta").toString(),
                 QStringLiteral("Rossi Mario"));
        QCOMPARE(w.txtDescrizione->text(), QStringLiteral("Riunione")); // shown again
        // Taking the front of an empty list is undefined, so the test must stop here if no page
        // was made.
        QVERIFY(!llMain().pages().pages.empty());
        const QStringList page = llMain().pages().pages.front().texts();
        for (const QString& e :
             {QStringLiteral("Agenda"), QStringLiteral("Rossi Mario"), QStringLiteral("10/03/2025"),
              QStringLiteral("Banca"), QStringLiteral("Riunione"), appointment})
            QVERIFY2(page.contains(e), qPrintable(e));
        QVERIFY(!page.contains(QStringLiteral("Di Bianchi")));
    }

    void openedByNameWithItsHelpPage()
    {
        OrganizerShop shop;
        registerOrganizerWindows();
        QVERIFY(fnOpenForm(QStringLiteral("frmAgenda")));
        QVERIFY(qobject_cast<frmAgenda*>(frmCurrentChild()));
        // The page is read from the shop's program folder, where the help pages are put, and the
        // index there must name it too.
        QFile page(shop.folder.file(QStringLiteral("HELP/agenda.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("<h1>Agenda</h1>")));
        QFile index(shop.folder.file(QStringLiteral("HELP/INDEX.HTML")));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(index.readAll()).contains(QStringLiteral("agenda.html")));
    }
};

// Supplies main() with the application object that the windows need and runs the private slots as
// tests. The moc file is included after it because a Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(TestAgenda)
#include "test_agenda.moc"
