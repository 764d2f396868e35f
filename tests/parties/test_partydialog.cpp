// The quick-add party dialog with a fake host on a new archive: a party saved with its surname alone
// is in the host's refilled list before the host receives its key, the key it was stored under when
// another user took the one drawn; a save interrupted by another user,
// Annulla, Esc and the close box leave the host untouched; the whole-name town look-up.
#include "DataSource.h"
#include "ListHelpers.h"
#include "OtherUser.h"
#include "PartiesShop.h"
#include "PartyCard.h"
#include "PartyDialogHost.h"
#include "frmAnagraficheModal.h"
#include "mdlDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kCancelQuestion = QStringLiteral("Confermi l'annullamento delle operazioni in corso?");

// The document window as the dialog sees it: its parties' data source and list, and the call back,
// which notes what the host held when it came.
struct FakeHost : PartyDialogHost
{
    DataSource parties;
    QComboBox list;
    QStringList calls;

    FakeHost()
    {
        parties.setTable(QStringLiteral("tblAnagrafiche"), QStringLiteral("IDAnagrafica"));
        fnSetRecordSource(parties, QStringLiteral("SELECT * FROM tblAnagrafiche"),
                          QStringLiteral("IDAnagrafica"));
        fnFillCombo(&list, Archive::archive(), QStringLiteral("SELECT * FROM tblAnagrafiche"),
                    QStringLiteral("IDAnagrafica"), QStringLiteral("sCognomeRS&sNome"), {.addEmpty = true});
        list.setCurrentIndex(1);
    }
    void fnFindAnagrafica(const QString& sField, const QVariant& vVal) override
    {
        calls << QStringLiteral("%1=%2 rows:%3 items:%4 selected:%5")
                     .arg(sField, vVal.toString())
                     .arg(parties.count())
                     .arg(items().join(QLatin1Char(',')))
                     .arg(list.currentIndex());
        list.setCurrentIndex(fnFindItemIndex(&list, vVal.toLongLong()));
    }
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.itemText(i) + QLatin1Char('#') + list.itemData(i).toString();
        return out;
    }
};

// The dialog as the document window opens it: host, data source, list, a new party; shown.
struct Opened
{
    FakeHost& host;
    frmAnagraficheModal dlg;

    explicit Opened(FakeHost& h, short extOperation = 1) : host(h)
    {
        dlg.setPrForm(&host);
        dlg.setPrData(&host.parties);
        dlg.setPrCombo(&host.list);
        dlg.setExtOperation(extOperation);
        dlg.fnInit();
        dlg.show();
    }
};

} // namespace

class TestPartyDialog : public QObject
{
    Q_OBJECT

private slots:
    void savedWithItsSurnameAlone()
    {
        PartiesShop shop;
        shop.exec(
            "INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome) VALUES (1, 'Rossi', 'Mario'), "
            "(3, 'Bianchi', NULL)");
        FakeHost host;
        Opened o(host);
        QCOMPARE(o.dlg.Operation(), 1);
        QCOMPARE(o.dlg.windowTitle(), QStringLiteral("Anagrafiche"));
        QVERIFY(!o.dlg.actCodice->isEnabled());
        QVERIFY(o.dlg.card->actCodFisc->isEnabled());
        o.dlg.card->txtCognomeRS->setText(QStringLiteral("Verdi"));
        shop.prompt.answers.push_back(vbYes);
        o.dlg.cmdSalva->click();
        QCOMPARE(shop.scalar("SELECT sCognomeRS || '|' || IDTitolo || '|' || IDCategoria FROM tblAnagrafiche "
                             "WHERE IDAnagrafica = 2")
                     .toString(),
                 QStringLiteral("Verdi|0|0"));
        // Refilled before the call: every party by key, an empty first item, nothing selected.
        QCOMPARE(host.calls,
                 QStringList{"IDAnagrafica=2 rows:3 items:#0,Rossi Mario#1,Verdi #2,Bianchi #3 selected:-1"});
        QCOMPARE(host.list.currentData().toInt(), 2); // the host selected the new party
        QVERIFY(!o.dlg.isVisible());
        QCOMPARE(o.dlg.result(), int(QDialog::Accepted));
    }

    // Another user holds the archive and the retry is cancelled: the dialog stays with the party.
    void interruptedSaveLeavesTheHostAlone()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (1, 'Neri')");
        FakeHost host;
        const QStringList before = host.items();
        Opened o(host);
        o.dlg.card->txtCognomeRS->setText(QStringLiteral("Verdi"));
        OtherUser other;
        QVERIFY(other.hold());
        shop.prompt.answers.push_back(vbYes);
        shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([](QDialog* retry) {
            QTimer::singleShot(300, retry,
                               [retry] { retry->findChild<QPushButton*>("cmdAnnulla")->click(); });
        }));
        o.dlg.cmdSalva->click();
        QVERIFY(other.commit());
        QCOMPARE(shop.prompt.shown.last().text, QStringLiteral("Operazione interrotta dall'utente!"));
        QVERIFY(o.dlg.isVisible());
        QCOMPARE(o.dlg.Operation(), 1);
        QCOMPARE(o.dlg.card->txtCognomeRS->text(), QStringLiteral("Verdi"));
        QVERIFY(host.calls.isEmpty());
        QCOMPARE(host.items(), before);
        QCOMPARE(host.list.currentIndex(), 1);
    }

    // Another user stores a party under the key drawn for ours while our save waits for the archive:
    // ours takes the next free key, and that is the party the host receives and selects.
    void hostReceivesTheKeyTheSaveStored()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (1, 'Neri')");
        FakeHost host;
        Opened o(host);
        o.dlg.card->txtCognomeRS->setText(QStringLiteral("Verdi"));
        OtherUser other;
        QVERIFY(other.hold());
        QVERIFY(other.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (2, 'Altrui')"));
        shop.prompt.answers.push_back(vbYes);
        shop.prompt.dialogs.push_back(ScriptedPrompt::runUntilClosed([&other](QDialog* retry) {
            QTimer::singleShot(300, retry, [&other] { QVERIFY(other.commit()); });
        }));
        o.dlg.cmdSalva->click();
        QCOMPARE(shop.scalar("SELECT group_concat(IDAnagrafica || ':' || sCognomeRS, ',') FROM "
                             "(SELECT * FROM tblAnagrafiche ORDER BY IDAnagrafica)")
                     .toString(),
                 QStringLiteral("1:Neri,2:Altrui,3:Verdi"));
        QCOMPARE(host.calls.size(), 1);
        QVERIFY2(host.calls.first().startsWith(QLatin1String("IDAnagrafica=3 ")),
                 qPrintable(host.calls.first()));
        QCOMPARE(host.list.currentText(), QStringLiteral("Verdi "));
        QCOMPARE(o.dlg.result(), int(QDialog::Accepted));
    }

    void cancelLeavesTheHostAlone_data()
    {
        QTest::addColumn<int>("how"); // 0 Annulla, 1 Esc, 2 the close box
        QTest::newRow("Annulla") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelLeavesTheHostAlone()
    {
        QFETCH(int, how);
        PartiesShop shop;
        FakeHost host;
        Opened o(host);
        o.dlg.card->txtCognomeRS->setText(QStringLiteral("Verdi"));
        const auto leave = [&] {
            if (how == 0)
                o.dlg.cmdAnnulla->click();
            else if (how == 1)
                QTest::keyClick(&o.dlg, Qt::Key_Escape);
            else
                o.dlg.close();
        };
        // No keeps the dialog and the party.
        shop.prompt.answers.push_back(vbNo);
        leave();
        QVERIFY(o.dlg.isVisible());
        QCOMPARE(o.dlg.Operation(), 1);
        shop.prompt.answers.push_back(vbYes);
        leave();
        QVERIFY(!o.dlg.isVisible());
        QCOMPARE(shop.prompt.shown.size(), 2);
        QCOMPARE(shop.prompt.shown[1].text, kCancelQuestion);
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblAnagrafiche").toInt(), 0);
        QVERIFY(host.calls.isEmpty());
        QCOMPARE(host.list.count(), 1);
    }

    // Opened on the first party, the dialog offers no way to add one; Salva has nothing to store.
    void browsingTheFirstParty()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (4, 'Neri'), (2, 'Gialli')");
        FakeHost host;
        Opened o(host, 0);
        QCOMPARE(o.dlg.Operation(), 0);
        QCOMPARE(o.dlg.card->txtCognomeRS->text(), QStringLiteral("Gialli"));
        QVERIFY(o.dlg.card->txtCognomeRS->isReadOnly());
        QVERIFY(o.dlg.actCodice->isEnabled() && !o.dlg.card->actCitta->isEnabled());
        o.dlg.close(); // nothing pending: no question
        QVERIFY(!o.dlg.isVisible());
        Opened again(host, 0);
        again.dlg.cmdSalva->click();
        QVERIFY(!again.dlg.isVisible());
        QVERIFY(host.calls.isEmpty());
    }

    // Without the write right the new party is refused: the first party shows, locked.
    void newRefused()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (1, 'Neri')");
        session().bScrittura = false;
        FakeHost host;
        Opened o(host);
        QCOMPARE(shop.prompt.shown.last().text,
                 QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!"));
        QCOMPARE(o.dlg.Operation(), 0);
        QCOMPARE(o.dlg.card->txtCognomeRS->text(), QStringLiteral("Neri"));
        shop.prompt.answers.push_back(vbYes);
        o.dlg.cmdAnnulla->click();
        QVERIFY(!o.dlg.isVisible());
    }

    void townByItsWholeName()
    {
        PartiesShop shop;
        FakeHost host;
        Opened o(host);
        PartyCard& c = *o.dlg.card;
        c.txtCitta->setText(QStringLiteral("Mila"));
        c.txtCap->setText(QStringLiteral("11111"));
        c.actCitta->trigger();
        QCOMPARE(c.txtCitta->text() + c.txtCap->text(), QStringLiteral("Mila"));
        c.txtCitta->setText(QStringLiteral("milano"));
        c.actCitta->trigger();
        QCOMPARE(c.txtCitta->text() + c.txtCap->text() + c.txtNazione->text(),
                 QStringLiteral("Milano20121380"));
    }
};

QTEST_MAIN(TestPartyDialog)
#include "test_partydialog.moc"
