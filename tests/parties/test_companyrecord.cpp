// The company record on a new archive: the row the archive comes with, edited and saved, shows in the
// next report's header; only edit, cancel, save, last, help and close serve, shortcuts included; its
// checks; without the row only help and close.
#include "PartiesShop.h"
#include "frmAnagraficaDitta.h"
#include "frmCodiciComuni.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using B = RecordButton;

namespace {

// The result follows the numeric order of RecordButton, so the expected lists must be written in
// that order too.
QList<B> enabledButtons(frmRecordForm& w)
{
    QList<B> out;
    // Relies on the buttons being numbered from 0 to kRecordButtonCount - 1 without gaps.
    for (int i = 0; i < kRecordButtonCount; ++i)
        if (w.action(B(i))->isEnabled()) out << B(i);
    return out;
}

} // namespace

// The tests compare the whole set of enabled buttons, so one that is on by mistake fails as surely
// as one that is missing. Each test works on its own PartiesShop, whose new archive already holds
// one company row.
class TestCompanyRecord : public QObject
{
    Q_OBJECT

private slots:
    // The new archive's row has no name yet, and is the one to fill in.
    void theRowOfANewArchive()
    {
        PartiesShop shop;
        QWidget host;
        auto* w = new frmAnagraficaDitta;
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.show();
        // isVisible is false for everything in a window not yet shown, so without this wait the
        // next visibility checks would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(w->windowTitle(), QStringLiteral("Anagrafica Ditta"));
        QCOMPARE(w->lblFrmTitle->text(), QStringLiteral("Anagrafiche"));
        QVERIFY(!w->grdMainTable->isVisible() && !w->button(B::EXECodice)->isVisible());
        QCOMPARE(enabledButtons(*w), (QList<B>{B::Modifica, B::Ultimo, B::Aiuto, B::Chiudi}));
        // The mail button follows the row shown, while the town look-up waits for an edit.
        QVERIFY(w->imgEXEEMail->isEnabled() && !w->imgEXECitta->isEnabled());
        // The label is found by an object name made of lbl and its caption, the space included.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblCodice Fiscale"))->text(),
                 QStringLiteral("Codice Fiscale"));

        // New, delete and print do nothing, by their shortcuts either.
        w->txtCognomeRS->setFocus();
        // Ctrl+Shift with N, E and P would be new, delete and print.
        for (Qt::Key key : {Qt::Key_N, Qt::Key_E, Qt::Key_P})
            QTest::keyClick(w->txtCognomeRS, key, Qt::ControlModifier | Qt::ShiftModifier);
        // 0 means neither adding nor editing, and the empty prompt list below shows that the
        // delete did not even ask.
        QCOMPARE(w->Operation(), 0);
        QVERIFY(shop.prompt.shown.isEmpty());

        QTest::keyClick(w->txtCognomeRS, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->Operation(), 2);
        QVERIFY(w->imgStatus->pixmap().isNull()); // no status picture
        // While editing, last and close are off as well: the way out is to save or to cancel.
        QCOMPARE(enabledButtons(*w), (QList<B>{B::Annulla, B::Salva, B::Aiuto}));
        w->txtCognomeRS->setText(QStringLiteral("Ferramenta Bianchi"));
        w->txtNome->setText(QStringLiteral("di Luca Bianchi"));
        w->txtCitta->setText(QStringLiteral("Trento"));
        // The look-up fills postcode and nation, which the saved row is then checked for: 38121
        // and 380 for Trento.
        w->imgEXECitta->click();
        shop.prompt.answers.push_back(vbYes);
        QTest::keyClick(w->txtCognomeRS, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->Operation(), 0);
        QCOMPARE(shop.scalar("SELECT sCognomeRS || '|' || sCap || '|' || sNazione FROM tblAnagraficaDitta")
                     .toString(),
                 QStringLiteral("Ferramenta Bianchi|38121|380"));
        // Reads the row back into the card after the save.
        w->action(B::Ultimo)->trigger();
        QCOMPARE(w->txtCognomeRS->text(), QStringLiteral("Ferramenta Bianchi"));

        // The next report of any window carries it in its header.
        frmCodiciComuni towns;
        // A window unrelated to the company, to show that the header comes from the stored row.
        towns.fnInit();
        QStringList texts;
        shop.capturePreview(&texts);
        towns.action(B::Stampa)->trigger();
        // contains matches a whole entry, so the company name has to be printed as a text of its
        // own.
        QVERIFY2(texts.contains(QStringLiteral("Ferramenta Bianchi")),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The report header reads the row of the lowest key, and so does the window.
    void theLowestRow()
    {
        PartiesShop shop;
        // The shipped row gets the higher key and the lower one is inserted after it, so insertion
        // order and key order disagree.
        shop.exec("UPDATE tblAnagraficaDitta SET IDAnagraficaDitta = 5, sCognomeRS = 'Seconda'");
        shop.exec("INSERT INTO tblAnagraficaDitta (IDAnagraficaDitta, sCognomeRS) VALUES (3, 'Prima')");
        frmAnagraficaDitta w;
        w.fnInit();
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Prima"));
        // Ultimo would reach key 5 if it walked the table; it must stay on key 3, the row the
        // report header uses.
        w.action(B::Ultimo)->trigger();
        QCOMPARE(w.txtCognomeRS->text(), QStringLiteral("Prima"));
    }

    void withoutTheRow()
    {
        PartiesShop shop;
        // Without a row there is nothing to edit, and since new is not offered the window cannot
        // create one either.
        shop.exec("DELETE FROM tblAnagraficaDitta");
        frmAnagraficaDitta w;
        w.fnInit();
        QCOMPARE(enabledButtons(w), (QList<B>{B::Aiuto, B::Chiudi}));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("label");
        // A single blank counts as an omitted name.
        QTest::newRow("no name") << "txtNome"
                                 << " "
                                 << "Uno o più campi obbligatori sono stati omessi!"
                                 << "Nome";
        QTest::newRow("four-digit postcode") << "txtCap"
                                             << "1234"
                                             << "La lunghezza dei dati presenti nel campo è errata!"
                                             << "C.a.p.";
        QTest::newRow("postcode with a letter") << "txtCap"
                                                << "12a45"
                                                << "Il campo contiene un formato dati errato!"
                                                << "C.a.p.";
        QTest::newRow("nation in letters") << "txtNazione"
                                           << "IT"
                                           << "Il campo contiene un formato dati errato!"
                                           << "Nazione";
        // Digits are all that is asked for, so the leading zero is no obstacle.
        QTest::newRow("nation in digits") << "txtNazione"
                                          << "086"
                                          << ""
                                          << "";
        QTest::newRow("empty postcode") << "txtCap"
                                        << ""
                                        << ""
                                        << "";
    }
    void checks()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, label);
        PartiesShop shop;
        frmAnagraficaDitta w;
        w.fnInit();
        w.action(B::Modifica)->trigger();
        w.txtCognomeRS->setText(QStringLiteral("Negozio"));
        w.txtNome->setText(QStringLiteral("Bianchi"));
        // Set after the two valid names, so that the row for txtNome can overwrite one of them.
        // The text box is found by its object name, which must match exactly.
        w.findChild<QLineEdit*>(box)->setText(text);
        // Confirmation is asked for after the checks pass, so a failing row needs no answer.
        if (message.isEmpty()) shop.prompt.answers.push_back(vbYes);
        w.action(B::Salva)->trigger();
        if (message.isEmpty()) {
            QCOMPARE(w.Operation(), 0);
            return;
        }
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown[0].text, message);
        QVERIFY(shop.prompt.shown[0].title.endsWith(QLatin1Char('[') + label + QLatin1Char(']')));
        // Still 2, editing: the refused save keeps the card open.
        QCOMPARE(w.Operation(), 2);
    }
};

QTEST_MAIN(TestCompanyRecord)
#include "test_companyrecord.moc"
