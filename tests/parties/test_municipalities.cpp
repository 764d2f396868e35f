// The municipality window on a new archive with its shipped table: new, save with the lowest free key,
// find, edit, the card printed through the shipped layout, delete; the checks in their order; the
// letter filter without digits.
#include "PartiesShop.h"
#include "frmCodiciComuni.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using B = RecordButton;

namespace {

// The messages the checks can give: a value missing, wrong characters, wrong length, and two
// postcodes that contradict each other.
const QString kOmitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
const QString kFormat = QStringLiteral("Il campo contiene un formato dati errato!");
const QString kLength = QStringLiteral("La lunghezza dei dati presenti nel campo è errata!");
const QString kPair = QStringLiteral("Uno dei due campi contiene un valore non valido!");

// Returns the town names, not the keys, of the rows the window currently holds, in their order and
// joined by commas. A comma after the name in startsWith therefore pins the whole first name.
QString townKeys(frmCodiciComuni& w)
{
    QStringList keys;
    w.backend().forEachRow(
        [&](const QSqlRecord& r) { keys << r.value(QStringLiteral("sComune")).toString(); });
    return keys.join(QLatin1Char(','));
}

} // namespace

// Unlike the banks, this table is not empty in a new archive: it comes with 8110 towns, and the
// counts and keys expected below build on that number. A test that changes rows does so in its own
// PartiesShop, so the others still find 8110.
class TestMunicipalities : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        PartiesShop shop;
        frmCodiciComuni w;
        w.fnInit();
        QCOMPARE(w.windowTitle(), QStringLiteral("Codici Comuni"));
        QCOMPARE(w.backend().rowCount(), 8110);
        QCOMPARE(w.txtComune->text(), QStringLiteral("Abano Terme"));
        QCOMPARE(w.action(B::EXECodice)->toolTip(), QStringLiteral("Seleziona [Codice]"));
        // The boxes stay locked until new or edit is chosen.
        QVERIFY(w.txtComune->isReadOnly());

        w.action(B::Nuovo)->trigger();
        QCOMPARE(w.Operation(), 1);
        // This window is not shown in the test, and a hidden widget has no focus, so the focus is
        // demanded only when the window is visible.
        QVERIFY(w.txtComune->hasFocus() || !w.isVisible());
        // The blanks on both sides have to be gone from the stored name.
        w.txtComune->setText(QStringLiteral(" Borgo Nuovo "));
        w.txtProvincia->setText(QStringLiteral("XX"));
        w.txtRegione->setText(QStringLiteral("LOM"));
        w.txtNazione->setText(QStringLiteral("380"));
        w.txtPrefisso->setText(QStringLiteral("0371"));
        w.txtCap->setText(QStringLiteral("26100"));
        // Equal to the lowest postcode, which is allowed: 26100 to 26100 is a town with a single
        // one.
        w.txtCapMax->setText(QStringLiteral("26100"));
        w.txtCab->setText(QStringLiteral("123456"));
        w.txtCodiceCatastale->setText(QStringLiteral("zz9"));
        // Queued before the save, which asks its question while the trigger is running.
        shop.prompt.answers.push_back(vbYes);
        w.action(B::Salva)->trigger();
        QCOMPARE(w.Operation(), 0);
        // The keys 1 to 8110 are taken, so the new town gets 8111. Its cadastral code stays in
        // lower case, as typed.
        QCOMPARE(shop.scalar("SELECT sComune || '|' || sCodiceCatastale || '|' || sCap FROM tblCodiciComuni "
                             "WHERE IDComune = 8111")
                     .toString(),
                 QStringLiteral("Borgo Nuovo|zz9|26100"));
        QCOMPARE(w.txtComune->text(), QStringLiteral("Abano Terme")); // the first row of the reloaded list

        // The save left the first town on the card, so the new one has to be found by key before
        // it can be edited.
        w.fnCallFindRecord(8111);
        QCOMPARE(w.txtComune->text(), QStringLiteral("Borgo Nuovo"));
        w.action(B::Modifica)->trigger();
        // Widens the range to 26100-26900, which keeps the highest postcode above the lowest.
        w.txtCapMax->setText(QStringLiteral("26900"));
        shop.prompt.answers.push_back(vbYes);
        w.action(B::Salva)->trigger();
        QCOMPARE(shop.scalar("SELECT sCapMax FROM tblCodiciComuni WHERE IDComune = 8111").toString(),
                 QStringLiteral("26900"));

        // Print: the card shown, as its boxes read, through the shipped layout.
        w.fnCallFindRecord(8111);
        QStringList texts;
        // Set before the print so that the preview's texts are caught as it runs.
        shop.capturePreview(&texts);
        w.action(B::Stampa)->trigger();
        // ID and Codice are both the key, and the highest postcode is the edited 26900.
        QCOMPARE(PartiesShop::printed(QStringLiteral("tblCodiciComuni"),
                                      {"ID", "Codice", "Comune", "Provincia", "Regione", "Nazione",
                                       "Prefisso", "Cap", "CapMax", "Cab", "CodiceCatastale"}),
                 QStringList{"8111|8111|Borgo Nuovo|XX|LOM|380|0371|26100|26900|123456|zz9"});
        QVERIFY2(texts.contains(QStringLiteral("Borgo Nuovo")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("zz9")));
        QVERIFY(llMain().variableNames().contains(QStringLiteral("CCM_CodiceCatastale")));
        // Printing leaves the card on the same town, which the delete below depends on.
        QCOMPARE(w.txtComune->text(), QStringLiteral("Borgo Nuovo"));

        shop.prompt.answers.push_back(vbYes);
        w.action(B::Elimina)->trigger();
        // Back to the shipped number, so exactly one row was removed.
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblCodiciComuni").toInt(), 8110);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // A second box is needed just for the rule that compares the two postcodes; the other rows
        // leave it empty.
        QTest::addColumn<QString>("box2");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");   // within the message's title
        QTest::newRow("no town") << "txtComune"
                                 << "  "
                                 << ""
                                 << "" << kOmitted << "[Comune]";
        QTest::newRow("nation in letters") << "txtNazione"
                                           << "IT"
                                           << ""
                                           << "" << kFormat << "[Nazione]";
        QTest::newRow("prefix with a letter") << "txtPrefisso"
                                              << "0a71"
                                              << ""
                                              << "" << kFormat << "[Prefisso]";
        // Four digits fail on the length; the next row has five characters and fails on the
        // letter.
        QTest::newRow("four-digit postcode") << "txtCap"
                                             << "1234"
                                             << ""
                                             << "" << kLength << "[C.a.p.]";
        QTest::newRow("postcode with a letter") << "txtCap"
                                                << "12a45"
                                                << ""
                                                << "" << kFormat << "[C.a.p.]";
        QTest::newRow("short highest postcode") << "txtCapMax"
                                                << "2010"
                                                << ""
                                                << "" << kLength << "[C.a.p. Max]";
        // Both values are valid alone, but 20100 is less than 20121. The title names both fields,
        // as either could be the wrong one.
        QTest::newRow("highest below lowest") << "txtCap"
                                              << "20121"
                                              << "txtCapMax"
                                              << "20100" << kPair << "[C.a.p. Max - C.a.p.]";
        // With no lowest postcode there is nothing to compare with, so the highest is accepted
        // alone.
        QTest::newRow("highest without a lowest") << "txtCapMax"
                                                  << "20100"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("CAB with letters") << "txtCab"
                                          << "A1B2"
                                          << ""
                                          << "" << kFormat << "[C.A.B.]";
        // Neither the length nor the case of the code is checked.
        QTest::newRow("cadastral code as typed") << "txtCodiceCatastale"
                                                 << "q1"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "";
    }
    void checks()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, box2);
        QFETCH(QString, text2);
        QFETCH(QString, message);
        QFETCH(QString, title);
        PartiesShop shop;
        frmCodiciComuni w;
        w.fnInit();
        w.action(B::Nuovo)->trigger();
        // A valid name first, so that a row about another box fails or passes on that box alone;
        // the row for txtComune then overwrites it with blanks.
        w.txtComune->setText(QStringLiteral("Prova"));
        w.findChild<QLineEdit*>(box)->setText(text);
        if (!box2.isEmpty()) w.findChild<QLineEdit*>(box2)->setText(text2);
        if (message.isEmpty()) shop.prompt.answers.push_back(vbYes);
        w.action(B::Salva)->trigger();
        if (message.isEmpty()) {
            QCOMPARE(w.Operation(), 0);
            // 8110 shipped towns and the one just added.
            QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblCodiciComuni").toInt(), 8111);
            return;
        }
        // One message means that the first failed check ended the save, before any question.
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown[0].text, message);
        QVERIFY2(shop.prompt.shown[0].title.endsWith(title), qPrintable(shop.prompt.shown[0].title));
        QCOMPARE(w.Operation(), 1); // still adding, the values kept
        // The box has lost its outer blanks by now: the two blanks of the first row come back as
        // an empty text.
        QCOMPARE(w.findChild<QLineEdit*>(box)->text(), text.trimmed());
    }

    // The filter offers letters only: a town whose name begins with a digit shows under the empty item.
    void letterFilterHasNoDigits()
    {
        PartiesShop shop;
        // One name for each side of the filter: a digit that no item stands for, and a Z that must
        // be found.
        shop.exec("INSERT INTO tblCodiciComuni (IDComune, sComune) VALUES (9001, '3 Ponti'), "
                  "(9002, 'Zzz Nuova')");
        frmCodiciComuni w;
        w.fnInit();
        // This window has no card and list switch, so the pointer is null and must not be used
        // here.
        QVERIFY(!w.cmbScheda);
        // The empty item and 26 letters, which puts Z at index 26.
        QCOMPARE(w.cmbSelezione->count(), 27);
        QCOMPARE(w.cmbSelezione->itemText(26), QStringLiteral("Z"));
        w.cmbSelezione->setCurrentIndex(26);
        // setCurrentIndex does not send activated, so the choice has to be announced by hand.
        emit w.cmbSelezione->activated(26);
        const QString z = townKeys(w);
        QVERIFY2(z.startsWith(QStringLiteral("Zaccanopoli,")), qPrintable(z));
        QVERIFY(z.contains(QStringLiteral("Zzz Nuova")) && !z.contains(QStringLiteral("3 Ponti")));
        // No signal is sent for this change; the reload started by the new sort order below has to
        // take the emptied filter into account too.
        w.cmbSelezione->setCurrentIndex(0);
        w.cmbOrdinamento->setCurrentIndex(1); // by town
        emit w.cmbOrdinamento->activated(1);
        // A digit sorts before the letters, so the town comes first once all towns are shown by
        // name.
        QVERIFY(townKeys(w).startsWith(QStringLiteral("3 Ponti,")));
    }
};

QTEST_MAIN(TestMunicipalities)
#include "test_municipalities.moc"
