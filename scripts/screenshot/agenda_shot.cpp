// Draws the diary inside the main window, browsing a day and then editing one of its items, and the
// reminder window over it, into three PNG files.
// Usage: t4agendashot <browsing.png> <editing.png> <reminder.png>; run off screen with TAVENDO4_HOME on
// a scratch folder.
#include "AgendaCalendar.h"
#include "Archive.h"
#include "Clock.h"
#include "Config.h"
#include "Language.h"
#include "OrganizerWindows.h"
#include "Schema.h"
#include "ShellWindows.h"
#include "ShotSupport.h"
#include "frmAgenda.h"
#include "frmPromemoria.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <cstdio>

// Fills a fresh archive with four diary items, opens the diary inside the main window and saves
// three pictures of it. Preferences and language are loaded before the archive is created, and the
// window registrations come before the forms are opened by name. The browsing picture is taken
// first, then the reminder picture over the same view, and the editing picture last, because it
// switches the diary to edit mode. The exit code is 2 when an argument is missing and 1 when a
// step or a picture fails.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: t4agendashot <browsing.png> <editing.png> <reminder.png>\n");
        return 2;
    }
    fnLoadPreferences();
    fnLoadLanguage();
    QString error;
    if (!fnCreateArchive(config().sDatabase, QStringLiteral("admin"), QStringLiteral("admin"), &error)) {
        std::fprintf(stderr, "t4agendashot: %s\n", qPrintable(error));
        return 1;
    }
    // Kept as a local so that it lives until main returns. The date is that of all four items, and
    // 10:05 falls after the 09.00 and 10.00 ones and before the other two.
    const Clock::Fixed clock(QDate(2025, 3, 10), QTime(10, 5));
    // Each row holds key, date, time, notice date, description, note, type and days of notice. The
    // notice date is the date less the days: 10 March less 3 gives 7 March in the second row. The
    // first row has no eighth text, so its slot is a null pointer, which reads as 0 days.
    const char* const items[][8] = {
        {"1", "2025-03-10", "09.00", "2025-03-10", "Telefonare al commercialista", "Chiedere del modello F24",
         "2"},
        {"2", "2025-03-10", "10.00", "2025-03-07", "Consegna ordine Ferramenta Verdi",
         "Tre colli, bolla n. 112", "5", "3"},
        {"3", "2025-03-10", "15.30", "2025-03-09", "Appuntamento con il rappresentante", "", "1", "1"},
        {"4", "2025-03-10", "18.00", "2025-03-10", "Versare l'incasso in banca", "", "3", "0"},
    };
    // An empty note goes in as NULL rather than as an empty text.
    for (const auto& it : items)
        sqlExec(Archive::archive(),
                QStringLiteral("INSERT INTO tblScadenze (IDScadenza, IDUtente, dtData, sOra, dtDataAvviso, "
                               "sDescrizione, sNote, IDTipoScadenza, iPreavvisoGG, bFatto) VALUES "
                               "(?, 1, ?, ?, ?, ?, ?, ?, ?, 0)"),
                {QString::fromUtf8(it[0]).toInt(), QString::fromUtf8(it[1]), QString::fromUtf8(it[2]),
                 QString::fromUtf8(it[3]), QString::fromUtf8(it[4]),
                 *it[5] ? QVariant(QString::fromUtf8(it[5])) : QVariant(), QString::fromUtf8(it[6]).toInt(),
                 QString::fromUtf8(it[7]).toInt()});

    registerShellWindows();
    registerOrganizerWindows();
    const auto window = showMainWindowForAdministrator(QSize(1100, 760));
    // The items above belong to user 1, and the shared helper does not set this field, so it is
    // set here before the diary opens.
    session().lIDUtente = 1;
    fnOpenForm(QStringLiteral("frmAgenda"));
    QApplication::processEvents();
    auto* diary = qobject_cast<frmAgenda*>(fnFindForm(QStringLiteral("frmAgenda")));
    if (!diary) return 1;
    diary->fnCallFindRecord(2);
    QApplication::processEvents();
    bool ok = window->grab().save(QString::fromLocal8Bit(argv[1]));

    // The reminder window as the tick shows it, drawn over the main window.
    window->fnLoadReminders();
    auto* reminders = qobject_cast<frmPromemoria*>(fnFindForm(QStringLiteral("frmPromemoria")));
    if (!reminders) return 1;
    reminders->show();
    QApplication::processEvents();
    // The two windows are grabbed separately and joined here. Half the difference in size centres
    // the reminder: 1100 less 500 would leave 300 on either side.
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap((picture.width() - reminders->width()) / 2,
                       (picture.height() - reminders->height()) / 2, reminders->grab());
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    // The save stands before the && so that it runs even when an earlier picture failed.
    ok = picture.save(QString::fromLocal8Bit(argv[3])) && ok;
    reminders->hide();

    diary->action(RecordButton::Modifica)->trigger();
    // The two fields are kept in step by hand: 4 days before 10 March is 6 March.
    diary->txtPreavviso->setText(QStringLiteral("4"));
    diary->txtDataAvviso->setText(QStringLiteral("06/03/2025"));
    diary->txtOra->setText(QStringLiteral("10.30"));
    QApplication::processEvents();
    ok = window->grab().save(QString::fromLocal8Bit(argv[2])) && ok;

    if (!ok) std::fprintf(stderr, "t4agendashot: cannot write the pictures\n");
    return ok ? 0 : 1;
}
