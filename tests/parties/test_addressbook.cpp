// The address book on a new archive: it opens on "A", the range tabs and every name under one tab, a
// print from the party shown to the last with the shown party current again, the modem dialling on a
// pseudo-terminal, the mail button, and an archive it never changes.
#include "DataSourceBackend.h"
#include "FakeModem.h"
#include "OtherUser.h"
#include "PartiesShop.h"
#include "RecordingUrlOpener.h"
#include "frmRubrica.h"

#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using B = RecordButton;

namespace {

// Keys count from 1 in the order of the list, and each town carries its party's key. With
// "Bonetti" fourth in the list, the row is key 4 in "Città 4", which the print tests compare
// literally.
void addParties(PartiesShop& shop, const QStringList& names)
{
    qint64 key = 0;
    for (const QString& n : names)
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sCitta) VALUES (?, ?, ?)",
                  {++key, n, QStringLiteral("Città %1").arg(key)});
}

// Reads the rows through the window's backend in their loaded order, not from the table, so it
// shows what the window holds even after the table has changed.
QStringList shownNames(frmRubrica& w)
{
    QStringList out;
    w.backend().forEachRow(
        [&](const QSqlRecord& r) { out << r.value(QStringLiteral("sCognomeRS")).toString(); });
    return out;
}

// Picks the tab by its caption. Selecting the tab already current emits no currentChanged signal
// from QTabBar, so this is no way to reload it; a real click is needed for that.
QStringList names(frmRubrica& w, const QString& tab)
{
    w.lblSel->setCurrentIndex(frmRubrica::tabCaptions().indexOf(tab));
    return shownNames(w);
}

// Walks the buttons by their RecordButton value, so an expected list must name them in that order
// too.
QList<B> enabledButtons(frmRubrica& w)
{
    QList<B> out;
    for (int i = 0; i < kRecordButtonCount; ++i)
        if (w.action(B(i))->isEnabled()) out << B(i);
    return out;
}

// Deliberately unsorted, with mixed case, accented initials, a digit, a quote and a leading blank:
// any order or grouping seen in a test comes from the window and not from the order of insertion.
const QStringList kParties{"Zeta",  "Bruni", "alfa",      "Ámbar",   "Verdi",  "Wolf",
                           "yacht", "Xeno",  "3M Italia", "'Ndrina", " Blank", "Hotel",
                           "kiwi",  "Jolly", "Ivo",       "Quarzo",  "pane",   "Ambra"};

} // namespace

// Each test builds its own shop and declares it before the window, so the window is destroyed
// first and the archive set-up outlives it.
class TestAddressBook : public QObject
{
    Q_OBJECT

private slots:
    void opensOnA()
    {
        PartiesShop shop;
        addParties(shop, kParties);
        frmRubrica w;
        w.fnInit();
        QCOMPARE(w.windowTitle(), QStringLiteral("Rubrica"));
        QCOMPARE(w.lblSel->count(), 21);
        QCOMPARE(w.lblSel->currentIndex(), 1);
        // By name without regard to case; an accented initial still comes after the plain letters.
        QCOMPARE(shownNames(w), (QStringList{"alfa", "Ambra", "Ámbar"}));
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("alfa"));
        QVERIFY(w.txtCognomeRS->isReadOnly());
        // The first party is shown, yet the buttons for first and previous are on: the moves
        // depend on there being rows, not on the position among them.
        QCOMPARE(enabledButtons(w), (QList<B>{B::Stampa, B::Primo, B::Precedente, B::Successivo, B::Ultimo,
                                              B::Aiuto, B::Chiudi}));
        // The window has not been shown here, so isVisible() would be false for every button and
        // prove nothing; isVisibleTo() tells whether the button itself is hidden.
        QVERIFY(!w.button(B::Nuovo)->isVisibleTo(&w) && !w.button(B::Salva)->isVisibleTo(&w));
        // These parties have neither telephone nor mail address, so the buttons are on because a
        // party is shown, not because there is something to dial.
        QVERIFY(w.imgEXETelefono->isEnabled() && w.imgEXEEMail->isEnabled());
    }

    void nobodyUnderA()
    {
        PartiesShop shop;
        addParties(shop, {"Bruni"});
        frmRubrica w;
        w.fnInit();
        // The archive does hold a party, but under "B": the window stays on the empty "A" instead
        // of looking for a tab with rows.
        QCOMPARE(enabledButtons(w), (QList<B>{B::Aiuto, B::Chiudi}));
        QVERIFY(!w.imgEXETelefono->isEnabled() && !w.imgEXESitoWeb->isEnabled());
    }

    void tabs_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("W-Y") << "W-Y" << QStringList{"Wolf", "Xeno", "yacht"};
        QTest::newRow("0-9") << "0-9" << QStringList{"3M Italia"};
        QTest::newRow("H-K") << "H-K" << QStringList{"Hotel", "Ivo", "Jolly", "kiwi"};
        QTest::newRow("P-Q") << "P-Q" << QStringList{"pane", "Quarzo"};
        QTest::newRow("Z") << "Z" << QStringList{"Zeta"};
    }
    void tabs()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, names);
        PartiesShop shop;
        addParties(shop, kParties);
        frmRubrica w;
        w.fnInit();
        // The fetched list hides the helper of the same name, hence the leading "::".
        QCOMPARE(::names(w, tab), names);
        QCOMPARE(w.txtCognomeRS->text(), names.value(0));
    }

    // Every party is under one tab; a name that begins with a quote or a blank under its first letter.
    void everyNameUnderOneTab()
    {
        PartiesShop shop;
        addParties(shop, kParties);
        frmRubrica w;
        w.fnInit();
        QStringList listed;
        for (const QString& tab : frmRubrica::tabCaptions())
            listed += names(w, tab);
        // Both sizes are needed. If one name were listed twice and another not at all, the total
        // would still be 18, but the set would hold only 17.
        QCOMPARE(listed.size(), kParties.size());
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), kParties.size());
        QCOMPARE(names(w, QStringLiteral("N")), QStringList{"'Ndrina"});
        QCOMPARE(names(w, QStringLiteral("B")), (QStringList{" Blank", "Bruni"}));
    }

    // A click on a tab loads it, also on the tab shown: a party another user added appears.
    void clickOnATabLoadsIt()
    {
        PartiesShop shop;
        addParties(shop, {"Bruni", "Ambra"});
        frmRubrica w;
        w.fnInit();
        w.show();
        // The clicks below aim at the centre of a tab's rectangle, so the window must be on screen
        // and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto click = [&w](const QString& tab) {
            const int index = frmRubrica::tabCaptions().indexOf(tab);
            QTest::mouseClick(w.lblSel, Qt::LeftButton, {}, w.lblSel->tabRect(index).center());
        };
        // Keys 1 and 2 are taken by the parties added above. The window still lists only "Ambra"
        // afterwards, until a click loads the tab again.
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (3, 'Abete'), (4, 'Bassi')");
        QCOMPARE(shownNames(w), QStringList{"Ambra"});
        click(QStringLiteral("A"));
        QCOMPARE(shownNames(w), (QStringList{"Abete", "Ambra"}));
        click(QStringLiteral("B"));
        QCOMPARE(w.lblSel->currentIndex(), 2);
        QCOMPARE(shownNames(w), (QStringList{"Bassi", "Bruni"}));
    }

    void printFromTheThirdOn()
    {
        PartiesShop shop;
        addParties(shop, {"Bruni", "Bassi", "Bellini", "Bonetti", "Rossi"});
        frmRubrica w;
        w.fnInit();
        names(w, QStringLiteral("B")); // Bassi, Bellini, Bonetti, Bruni
        w.action(B::Successivo)->trigger();
        w.action(B::Successivo)->trigger();
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Bonetti"));
        const QString shownKey = w.txtCodice->text();
        QStringList texts;
        // The answer is queued before the print is triggered, because the preview asks the prompt
        // while the trigger is still running.
        shop.capturePreview(&texts);
        w.action(B::Stampa)->trigger();
        // Bassi and Bellini come before the party shown and Rossi is under another tab, which
        // leaves keys 4 and 1. Each row ends in "|" because the title, the last column, is empty.
        QCOMPARE(
            PartiesShop::printed(QStringLiteral("tblAnagrafiche"), {"ID", "CognomeRS", "Citta", "Titolo"}),
            (QStringList{"4|Bonetti|Città 4|", "1|Bruni|Città 1|"}));
        QVERIFY2(texts.contains(QStringLiteral("Bonetti")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!texts.contains(QStringLiteral("Bassi")));
        QVERIFY(llMain().fieldNames().contains(QStringLiteral("ANA_CognomeRS")));
        QCOMPARE(w.txtCodice->text(), shownKey);
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Bonetti"));
    }

    void printAfterAnotherUserChangedTheShownParty_data()
    {
        QTest::addColumn<bool>("keyset");
        QTest::addColumn<bool>("deleted"); // else renamed so that it sorts last
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("shownAfter");
        // Both ways of holding the rows must give the same result, so each change runs once with a
        // key list and once with a keyset.
        for (bool keyset : {false, true}) {
            const char* by = keyset ? "keyset" : "key list";
            QTest::addRow("%s, deleted", by)
                << keyset << true << QStringList{"4|Bonetti|Città 4|", "1|Bruni|Città 1|"} << "Bonetti";
            QTest::addRow("%s, renamed", by)
                << keyset << false
                << QStringList{"3|Buzzi|Città 3|", "4|Bonetti|Città 4|", "1|Bruni|Città 1|"} << "Buzzi";
        }
    }

    // Another user deletes the party shown, or renames it to sort last, before a print from it: each
    // party is printed once, and the card shows the party that followed it (or itself, renamed), with
    // the move buttons on.
    void printAfterAnotherUserChangedTheShownParty()
    {
        QFETCH(bool, keyset);
        QFETCH(bool, deleted);
        QFETCH(QStringList, printed);
        QFETCH(QString, shownAfter);
        PartiesShop shop;
        addParties(shop, {"Bruni", "Bassi", "Bellini", "Bonetti", "Rossi"});
        // A threshold of 0 makes even these four rows load as a keyset, while 5000 keeps them a
        // key list. It must be set before the window loads.
        DataSource::setKeysetThreshold(keyset ? 0 : 5000);
        frmRubrica w;
        w.fnInit();
        names(w, QStringLiteral("B")); // Bassi, Bellini, Bonetti, Bruni
        // Put back before the first check: the setting is static, and a failed check leaves the
        // function at once, which would carry the 0 into later tests.
        DataSource::setKeysetThreshold(5000);
        QCOMPARE(dynamic_cast<DataSourceBackend&>(w.backend()).source().isKeyset(), keyset);
        w.action(B::Successivo)->trigger();
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Bellini"));
        OtherUser other;
        QVERIFY(deleted
                    ? other.exec("DELETE FROM tblAnagrafiche WHERE IDAnagrafica = 3")
                    : other.exec("UPDATE tblAnagrafiche SET sCognomeRS = 'Buzzi' WHERE IDAnagrafica = 3"));
        QStringList texts;
        shop.capturePreview(&texts);
        w.action(B::Stampa)->trigger();
        // The renamed party, key 3, is printed first as Buzzi because the print starts from it,
        // and is not repeated after Bruni, where its new name would sort.
        QCOMPARE(
            PartiesShop::printed(QStringLiteral("tblAnagrafiche"), {"ID", "CognomeRS", "Citta", "Titolo"}),
            printed);
        // Lets work posted to the event loop run before the card is read.
        QCoreApplication::processEvents();
        QCOMPARE(w.txtCognomeRS->text(), shownAfter);
        for (B b : {B::Primo, B::Precedente, B::Successivo, B::Ultimo, B::Stampa})
            QVERIFY(enabledButtons(w).contains(b));
        // Bassi precedes in both cases: the card stands where Bellini was, even when it shows
        // Buzzi, whose name now sorts last.
        w.action(B::Precedente)->trigger();
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Bassi"));
    }

    void dialAndMail()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sTelefono, sEMail) VALUES "
                  "(1, 'Arno', '02/123-45.67', 'arno@esempio.it')");
        FakeModem modem;
        QVERIFY(!modem.port().isEmpty());
        config().sSerialPort = modem.port();
        RecordingUrlOpener opener;
        frmRubrica w;
        w.fnInit();
        w.imgEXETelefono->click();
        // Only the digits of the stored number are sent: "02/123-45.67" becomes 021234567, between
        // the tone dialling command and a carriage return.
        QCOMPARE(modem.readAll(), QByteArray("ATDT021234567\r"));
        w.imgEXETelefax->click(); // no number: nothing is dialled
        // The read above has already emptied the port, so any byte found here would come from the
        // telefax button.
        QCOMPARE(modem.readAll(), QByteArray());
        w.imgEXEEMail->click();
        QCOMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:arno@esempio.it"))});
    }

    // Its shortcuts are print, the moves and close; none changes the archive.
    void neverChangesTheArchive()
    {
        PartiesShop shop;
        addParties(shop, {"Abete", "Acero"});
        // The layout makes the host the window's parent, so the host deletes it; showing the host
        // lets the key presses reach the shortcuts.
        QWidget host;
        auto* w = new frmRubrica;
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        w->txtCognomeRS->setFocus();
        for (Qt::Key key : {Qt::Key_N, Qt::Key_M, Qt::Key_E, Qt::Key_S, Qt::Key_A})
            QTest::keyClick(w->txtCognomeRS, key, Qt::ControlModifier | Qt::ShiftModifier);
        // Moves from Abete to Acero, the last party, which shows that shortcuts do arrive and that
        // the letters before it were not simply lost.
        QTest::keyClick(w->txtCognomeRS, Qt::Key_9, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->txtCognomeRS->text(), QStringLiteral("Acero"));
        QCOMPARE(w->Operation(), 0);
        QVERIFY(shop.prompt.shown.isEmpty());
        QCOMPARE(shop.scalar("SELECT group_concat(sCognomeRS) FROM tblAnagrafiche").toString(),
                 QStringLiteral("Abete,Acero"));
    }
};

QTEST_MAIN(TestAddressBook)
#include "test_addressbook.moc"
