// The reminder window on a real archive with the clock fixed: which items it lists, the due test at each
// tick, the four actions and what they may touch, the reload at a change of date, no second show while
// it is visible, the diary's saves, and the main window's log-off, login and tool.
#include "OrganizerShop.h"
#include "OrganizerWindows.h"
#include "frmAgenda.h"
#include "frmPromemoria.h"
#include "mdiMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using Azione = frmPromemoria::Azione;

namespace {

QList<qint64> dueIds(const frmPromemoria& w)
{
    QList<qint64> ids;
    for (const DueItem& item : w.dueItems())
        ids << item.id;
    return ids;
}

QStringList listTexts(const frmPromemoria& w)
{
    QStringList out;
    for (int i = 0; i < w.lstScadenze->count(); ++i)
        out << w.lstScadenze->item(i)->text();
    return out;
}

// A reminder window as the main window loads it.
struct Reminders
{
    frmPromemoria w;
    Reminders()
    {
        w.fnInit();
        w.fnRefresh();
    }
};

// Closes the shown window with an action, after recording what it showed.
std::function<int(QDialog*)> closeWith(Azione action, QStringList* seen = nullptr)
{
    return [action, seen](QDialog* d) {
        auto* w = qobject_cast<frmPromemoria*>(d);
        if (seen) *seen << w->txtPromemoria->text() << w->txtScadenza->toPlainText();
        w->cmbAzione->setCurrentIndex(w->cmbAzione->findData(int(action)));
        w->cmdChiudi->click();
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestPromemoria : public QObject
{
    Q_OBJECT

private slots:
    // Warning date today or earlier, not done, the logged user's, in time order; shown with "." always.
    void whichItemsAreListed()
    {
        OrganizerShop shop;
        OrganizerShop::item(1, 2, "2025-03-09", "18:00", "2025-03-09", "Ieri sera");
        OrganizerShop::item(2, 2, "2025-03-12", "08.15", "2025-03-10", "Fra due giorni");
        OrganizerShop::item(3, 2, "2025-03-10", "07.00", "", "Senza avviso");
        OrganizerShop::item(4, 2, "2025-03-10", "07.30", "2025-03-10", "Fatto", 1);
        OrganizerShop::item(5, 3, "2025-03-10", "07.45", "2025-03-10", "Di Bianchi");
        OrganizerShop::item(6, 2, "2025-03-11", "06.00", "2025-03-11", "Domani");
        Reminders r;
        QCOMPARE(dueIds(r.w), (QList<qint64>{2, 1}));
        QCOMPARE(listTexts(r.w), (QStringList{"[ 08.15 ] - Fra due giorni", "[ 18.00 ] - Ieri sera"}));
        QCOMPARE(r.w.currentItem(), 0);
        QCOMPARE(r.w.txtPromemoria->text(), QStringLiteral("[ 08.15 - 12/03/2025 ]"));
        QCOMPARE(r.w.txtScadenza->toPlainText(), QStringLiteral("FRA DUE GIORNI\nnote di Fra due giorni"));
        QVERIFY(r.w.tmrMain->isActive());
        QCOMPARE(r.w.tmrMain->interval(), 60000);
        QVERIFY(!r.w.isVisible());
    }

    // Only the current item is tested, against the clock's hour and minute.
    void dueAtTheTick()
    {
        OrganizerShop shop;
        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(9, 40)));
        OrganizerShop::item(1, 2, "2025-03-10", "09.45", "2025-03-10", "Chiamare il fornitore");
        Reminders r;
        r.w.fnTimerTick();
        QVERIFY(shop.prompt.dialogTitles.isEmpty());

        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(10, 10)));
        QStringList seen;
        shop.prompt.dialogs.push_back(closeWith(Azione::PosticipaUno, &seen));
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QCOMPARE(seen, (QStringList{"[ 09.45 - 10/03/2025 ]",
                                    "CHIAMARE IL FORNITORE\nnote di Chiamare il fornitore"}));
        QCOMPARE(OrganizerShop::field(1, "sOra").toString(), QStringLiteral("10.15"));
        QVERIFY(r.w.tmrMain->isActive());
        QVERIFY(!r.w.isVisible());
        // Put off to 10.15: not due at 10.10 any more.
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
    }

    // An item of yesterday never closed is due today once the clock reaches its time.
    void yesterdaysItemToday()
    {
        OrganizerShop shop;
        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(17, 59)));
        OrganizerShop::item(1, 2, "2025-03-09", "18.00", "2025-03-09", "Ieri");
        Reminders r;
        QCOMPARE(dueIds(r.w), QList<qint64>{1});
        r.w.fnTimerTick();
        QVERIFY(shop.prompt.dialogTitles.isEmpty());
        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(18, 0)));
        shop.prompt.dialogs.push_back(closeWith(Azione::FattoUno));
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QCOMPARE(OrganizerShop::field(1, "bFatto").toInt(), 1);
        QVERIFY(r.w.dueItems().isEmpty());
        QCOMPARE(r.w.txtPromemoria->text(), QString());
    }

    // Each action on the items of the list, never on a later day's item or another user's; the times
    // always stored as "hh.mm".
    void actions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("after"); // key:time:done of items 1 to 5
        QTest::newRow("done, this one")
            << int(Azione::FattoUno)
            << QStringList{"1:09.45:1", "2:10:20:0", "3:23.40:0", "4:06.00:0", "5:08.00:0"};
        QTest::newRow("done, all listed")
            << int(Azione::FattoTutti)
            << QStringList{"1:09.45:1", "2:10:20:1", "3:23.40:1", "4:06.00:0", "5:08.00:0"};
        QTest::newRow("later, this one")
            << int(Azione::PosticipaUno)
            << QStringList{"1:10.15:0", "2:10:20:0", "3:23.40:0", "4:06.00:0", "5:08.00:0"};
        QTest::newRow("later, all listed")
            << int(Azione::PosticipaTutti)
            << QStringList{"1:10.15:0", "2:10.50:0", "3:23.40:0", "4:06.00:0", "5:08.00:0"};
    }
    void actions()
    {
        QFETCH(int, action);
        QFETCH(QStringList, after);
        OrganizerShop shop;
        OrganizerShop::item(1, 2, "2025-03-10", "09.45", "2025-03-10", "Primo");
        OrganizerShop::item(2, 2, "2025-03-08", "10:20", "2025-03-08", "Secondo");
        OrganizerShop::item(3, 2, "2025-03-10", "23.40", "2025-03-09", "Terzo");
        OrganizerShop::item(4, 2, "2025-03-20", "06.00", "2025-03-18", "Di un altro giorno");
        OrganizerShop::item(5, 3, "2025-03-10", "08.00", "2025-03-10", "Di Bianchi");
        Reminders r;
        QCOMPARE(dueIds(r.w), (QList<qint64>{1, 2, 3}));
        shop.prompt.dialogs.push_back(closeWith(Azione(action)));
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QStringList rows;
        QSqlQuery q =
            sqlExec(Archive::archive(), "SELECT IDScadenza, sOra, bFatto FROM tblScadenze ORDER BY 1");
        while (q.next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        QCOMPARE(rows, after);
        // The list is read again after the action.
        QCOMPARE(r.w.dueItems().size(), after.filter(QRegularExpression("^[123]:.*:0$")).size());
    }

    // An item that passed to another user since the list was read is not changed.
    void anotherUsersItemIsNotChanged()
    {
        OrganizerShop shop;
        OrganizerShop::item(1, 2, "2025-03-10", "09.45", "2025-03-10", "Passato a Bianchi");
        Reminders r;
        OrganizerShop::run("UPDATE tblScadenze SET IDUtente = 3 WHERE IDScadenza = 1");
        for (Azione action : {Azione::FattoUno, Azione::PosticipaUno}) {
            QCOMPARE(r.w.currentItem(), 0);
            shop.prompt.dialogs.push_back(closeWith(action));
            r.w.fnTimerTick();
            QCOMPARE(OrganizerShop::field(1, "bFatto").toInt(), 0);
            QCOMPARE(OrganizerShop::field(1, "sOra").toString(), QStringLiteral("09.45"));
            OrganizerShop::run("UPDATE tblScadenze SET IDUtente = 2 WHERE IDScadenza = 1");
            r.w.fnRefresh();
            OrganizerShop::run("UPDATE tblScadenze SET IDUtente = 3 WHERE IDScadenza = 1");
        }
    }

    // A program left running past midnight lists the new day's items at the first tick of that day.
    void aChangeOfDateReloads()
    {
        OrganizerShop shop;
        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(23, 59)));
        OrganizerShop::item(1, 2, "2025-03-11", "00.00", "2025-03-11", "Appena dopo mezzanotte");
        Reminders r;
        QVERIFY(r.w.dueItems().isEmpty());
        r.w.fnTimerTick();
        QVERIFY(shop.prompt.dialogTitles.isEmpty());
        shop.clock.set(QDateTime(OrganizerShop::kToday.addDays(1), QTime(0, 0, 30)));
        shop.prompt.dialogs.push_back(closeWith(Azione::FattoUno));
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QCOMPARE(OrganizerShop::field(1, "bFatto").toInt(), 1);
    }

    // While shown, a tick does not show it again; Esc closes it with the chosen action, and the list
    // keeps the last choice.
    void noSecondShowAndEsc()
    {
        OrganizerShop shop;
        OrganizerShop::item(1, 2, "2025-03-10", "09.45", "2025-03-10", "Uno");
        OrganizerShop::item(2, 2, "2025-03-10", "09.50", "2025-03-10", "Due");
        Reminders r;
        r.w.cmbAzione->setCurrentIndex(int(Azione::FattoUno));
        bool visibleInside = false;
        shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&](QDialog* d) {
            auto* w = qobject_cast<frmPromemoria*>(d);
            visibleInside = w->isVisible();
            w->fnTimerTick();
            QTest::keyClick(w, Qt::Key_Escape);
        }));
        r.w.fnTimerTick();
        QVERIFY(visibleInside);
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QVERIFY(!r.w.isVisible());
        QCOMPARE(OrganizerShop::field(1, "bFatto").toInt(), 1);
        QCOMPARE(OrganizerShop::field(2, "bFatto").toInt(), 0);
        QCOMPARE(r.w.cmbAzione->currentIndex(), int(Azione::FattoUno));
        QCOMPARE(dueIds(r.w), QList<qint64>{2});
    }

    // Shown from the tool, an item whose warning date and time have not come yet (date and time
    // together; the clock says 10.10 of 10 March) is only looked at when the user closes with the
    // action the list showed (it keeps the choice of an earlier showing); an action chosen in this
    // showing acts. One whose time has come takes the action either way.
    void lookedAtFromTheTool_data()
    {
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("shown");     // the list's choice as the window opens
        QTest::addColumn<int>("chosen");    // chosen in this showing; -1: left as shown
        QTest::addColumn<QString>("after"); // time:done
        const int left = -1;
        QTest::newRow("later today, done as shown") << "2025-03-10"
                                                    << "11.00" << int(Azione::FattoUno) << left << "11.00:0";
        QTest::newRow("later today, all done kept from before")
            << "2025-03-10"
            << "10.11" << int(Azione::FattoTutti) << left << "10.11:0";
        QTest::newRow("later today, put off kept from before")
            << "2025-03-10"
            << "11.00" << int(Azione::PosticipaUno) << left << "11.00:0";
        QTest::newRow("later today, all done chosen now")
            << "2025-03-10"
            << "11.00" << int(Azione::FattoUno) << int(Azione::FattoTutti) << "11.00:1";
        QTest::newRow("later today, done chosen now")
            << "2025-03-10"
            << "11.00" << int(Azione::PosticipaTutti) << int(Azione::FattoUno) << "11.00:1";
        QTest::newRow("later today, put off chosen now")
            << "2025-03-10"
            << "11.00" << int(Azione::FattoUno) << int(Azione::PosticipaUno) << "11.30:0";
        QTest::newRow("time come today, as shown") << "2025-03-10"
                                                   << "10.10" << int(Azione::FattoUno) << left << "10.10:1";
        QTest::newRow("warned yesterday, later hour, as shown")
            << "2025-03-09"
            << "11.00" << int(Azione::FattoUno) << left << "11.00:1";
        QTest::newRow("time come today, put off chosen now")
            << "2025-03-10"
            << "10.10" << int(Azione::FattoUno) << int(Azione::PosticipaUno) << "10.40:0";
    }
    void lookedAtFromTheTool()
    {
        QFETCH(QString, warning);
        QFETCH(QString, time);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(QString, after);
        OrganizerShop shop;
        OrganizerShop::item(1, 2, "2025-03-17", time, warning, "Consegna");
        Reminders r;
        r.w.cmbAzione->setCurrentIndex(r.w.cmbAzione->findData(shown));
        QString seen;
        shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&](QDialog* d) {
            auto* w = qobject_cast<frmPromemoria*>(d);
            seen = w->txtPromemoria->text();
            if (chosen >= 0) w->cmbAzione->setCurrentIndex(w->cmbAzione->findData(chosen));
            w->cmdChiudi->click();
        }));
        prompt().execDialog(&r.w); // as the main window's tool shows it
        QCOMPARE(seen, "[ " + time + " - 17/03/2025 ]");
        QVERIFY(!r.w.isVisible());
        QCOMPARE(OrganizerShop::field(1, "sOra").toString() + ":" +
                     OrganizerShop::field(1, "bFatto").toString(),
                 after);
        QVERIFY(r.w.tmrMain->isActive());
    }

    // Thirty minutes more from 23.30 on leave the time as it is: the item is held back until the next
    // day instead of coming back at every tick, and the next item is watched meanwhile.
    void putOffAtTheLastHalfHourWaitsForTheNextDay()
    {
        OrganizerShop shop;
        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(23, 45)));
        OrganizerShop::item(1, 2, "2025-03-10", "23.40", "2025-03-10", "Chiusura cassa");
        OrganizerShop::item(2, 2, "2025-03-10", "23.50", "2025-03-10", "Backup");
        Reminders r;
        shop.prompt.dialogs.push_back(closeWith(Azione::PosticipaUno));
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QCOMPARE(OrganizerShop::field(1, "sOra").toString(), QStringLiteral("23.40"));
        QCOMPARE(dueIds(r.w), (QList<qint64>{1, 2}));
        QCOMPARE(r.w.currentItem(), 1);
        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(23, 46)));
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        // The next item in its time; put off as well, it is held back too.
        QStringList seen;
        shop.clock.set(QDateTime(OrganizerShop::kToday, QTime(23, 50)));
        shop.prompt.dialogs.push_back(closeWith(Azione::PosticipaTutti, &seen));
        r.w.fnTimerTick();
        QCOMPARE(seen.value(0), QStringLiteral("[ 23.50 - 10/03/2025 ]"));
        QCOMPARE(r.w.currentItem(), -1);
        r.w.fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 2);
        // The next day at their time they are shown again.
        shop.clock.set(QDateTime(OrganizerShop::kToday.addDays(1), QTime(23, 39)));
        r.w.fnTimerTick();
        QCOMPARE(r.w.currentItem(), 0);
        QCOMPARE(shop.prompt.dialogTitles.size(), 2);
        shop.clock.set(QDateTime(OrganizerShop::kToday.addDays(1), QTime(23, 40)));
        shop.prompt.dialogs.push_back(closeWith(Azione::FattoUno, &seen));
        r.w.fnTimerTick();
        QCOMPARE(seen.value(2), QStringLiteral("[ 23.40 - 10/03/2025 ]"));
        QCOMPARE(OrganizerShop::field(1, "bFatto").toInt(), 1);
    }

    // With nothing due the close button only hides the window.
    void closeWithNothingDue()
    {
        OrganizerShop shop;
        OrganizerShop::item(1, 3, "2025-03-10", "09.45", "2025-03-10", "Di Bianchi");
        Reminders r;
        r.w.cmbAzione->setCurrentIndex(int(Azione::FattoTutti));
        r.w.show();
        r.w.cmdChiudi->click();
        QVERIFY(!r.w.isVisible());
        QCOMPARE(OrganizerShop::field(1, "bFatto").toInt(), 0);
        QCOMPARE(r.w.txtPromemoria->text(), QString());
    }

    // A failed reload leaves the list as it was, with no box, and the next reload reads again.
    void aFailedReloadKeepsTheList()
    {
        OrganizerShop shop;
        OrganizerShop::item(1, 2, "2025-03-10", "11.00", "2025-03-10", "Resta");
        Reminders r;
        OrganizerShop::run("ALTER TABLE tblScadenze RENAME TO tblScadenzeAltrove");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Reminders: the due items could not be read"));
        r.w.fnRefresh();
        QVERIFY(shop.prompt.shown.isEmpty());
        QCOMPARE(dueIds(r.w), QList<qint64>{1});
        QCOMPARE(listTexts(r.w), QStringList{"[ 11.00 ] - Resta"});
        QVERIFY(r.w.tmrMain->isActive());
        OrganizerShop::run("ALTER TABLE tblScadenzeAltrove RENAME TO tblScadenze");
        OrganizerShop::run("UPDATE tblScadenze SET sDescrizione = 'Letta di nuovo'");
        r.w.fnRefresh();
        QCOMPARE(listTexts(r.w), QStringList{"[ 11.00 ] - Letta di nuovo"});
    }

    // A diary save reloads the reminders, so its item is due at the next tick; the reminder's action
    // shows the diary's item as stored.
    void aDiarySaveIsWatchedAtOnce()
    {
        OrganizerShop shop;
        registerOrganizerWindows();
        QWidget* loaded = fnLoadForm(QStringLiteral("frmPromemoria"));
        auto* reminders = qobject_cast<frmPromemoria*>(loaded);
        QVERIFY(reminders);
        reminders->fnInit();
        QMetaObject::invokeMethod(reminders, "fnRefresh");
        QVERIFY(reminders->dueItems().isEmpty());

        QVERIFY(fnOpenForm(QStringLiteral("frmAgenda")));
        auto* diary = qobject_cast<frmAgenda*>(frmCurrentChild());
        diary->action(RecordButton::Nuovo)->trigger();
        diary->cmbTipoScadenza->setCurrentIndex(1);
        diary->txtDescrizione->setText(QStringLiteral("Subito"));
        diary->txtOra->setText(QStringLiteral("10.05"));
        diary->txtDataAvviso->setText(QStringLiteral("10/03/2025"));
        shop.prompt.answers.push_back(vbYes);
        diary->action(RecordButton::Salva)->trigger();
        QCOMPARE(dueIds(*reminders), QList<qint64>{1});

        shop.prompt.dialogs.push_back(closeWith(Azione::PosticipaUno));
        reminders->fnTimerTick();
        QCOMPARE(shop.prompt.dialogTitles.size(), 1);
        QCOMPARE(diary->txtOra->text(), QStringLiteral("10.35"));

        // A delete tells the reminders too.
        shop.prompt.answers.push_back(vbYes);
        diary->action(RecordButton::Elimina)->trigger();
        QVERIFY(reminders->dueItems().isEmpty());
    }

    // The main window loads the reminders of the user who logs in after a log-off, and its tool shows
    // them.
    void logOffAndLogin()
    {
        OrganizerShop shop;
        registerOrganizerWindows();
        OrganizerShop::item(1, 2, "2025-03-10", "11.00", "2025-03-10", "Di Rossi");
        OrganizerShop::item(2, 3, "2025-03-10", "10.00", "2025-03-10", "Di Bianchi");
        mdiMain main;
        main.fnInit();
        main.fnLoadReminders();
        auto* first = qobject_cast<frmPromemoria*>(fnFindForm(QStringLiteral("frmPromemoria")));
        QVERIFY(first);
        QCOMPARE(dueIds(*first), QList<qint64>{1});

        main.setLoginProcedure([] {
            OrganizerShop::logIn(3);
            return -1;
        });
        shop.prompt.answers.push_back(vbYes); // "Confermi l'operazione?"
        main.fnLogOff(QString());
        auto* second = qobject_cast<frmPromemoria*>(fnFindForm(QStringLiteral("frmPromemoria")));
        QVERIFY(second);
        QCOMPARE(dueIds(*second), QList<qint64>{2});

        QStringList seen;
        shop.prompt.dialogs.push_back(closeWith(Azione::FattoUno, &seen));
        main.menuAction(QStringLiteral("mnuTLPromemoria"))->trigger();
        QCOMPARE(seen.value(0), QStringLiteral("[ 10.00 - 10/03/2025 ]"));
        QCOMPARE(OrganizerShop::field(2, "bFatto").toInt(), 1);
        QCOMPARE(OrganizerShop::field(1, "bFatto").toInt(), 0);
    }
};

QTEST_MAIN(TestPromemoria)
#include "test_promemoria.moc"
