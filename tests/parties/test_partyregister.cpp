// The party register on a new archive with its municipalities: the tax code worked out from the card (names
// from beyond Italy typed key by key too), the birth-town look-up with the names several towns share, the
// town look-up by beginning, the checks in their order, the birth date emptied, a party saved and printed
// from its boxes, a typed name and telephone numbers stored as typed, deletes refused while other rows
// name the party.
#include "KeyboardPaths.h"
#include "LegacyTexts.h"
#include "PartiesShop.h"
#include "PartyCard.h"
#include "frmAnagrafiche.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using B = RecordButton;

namespace {

const QString kOmitted = QStringLiteral("Uno o più campi obbligatori sono stati omessi!");
const QString kFormat = QStringLiteral("Il campo contiene un formato dati errato!");
const QString kLength = QStringLiteral("La lunghezza dei dati presenti nel campo è errata!");
const QString kNotDone = QStringLiteral("L'operazione richiesta non è stata effettuata!");

// The register shown in a work area like the main window's, as the user finds it, adding a party.
struct Register
{
    QWidget host;
    frmAnagrafiche* w = new frmAnagrafiche;
    PartyCard& c = *w->card;

    explicit Register(bool adding = true)
    {
        (new QVBoxLayout(&host))->addWidget(w);
        w->fnInit();
        host.resize(1000, 800);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host)) qWarning("the register was never shown");
        if (adding) w->action(B::Nuovo)->trigger();
    }
    // Text typed into a box key by key, as a keyboard with these letters sends it.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    // Shift+Enter in a box, as the user types it.
    static void shiftEnter(QLineEdit* box)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    }
};

} // namespace

class TestPartyRegister : public QObject
{
    Q_OBJECT

private slots:
    // Tab reads the card as it stands: the head row by row (the surname goes on to the name), then the
    // address and contacts, the birth and fiscal data, the notes.
    void tabFollowsTheCardOnScreen()
    {
        PartiesShop shop;
        Register r;
        QStringList chain = tabChain(r.c.txtCodice);
        chain = chain.mid(0, chain.indexOf("txtNote") + 1);
        QCOMPARE(chain, (QStringList{"txtCodInterno", "cmbTitolo",      "cmbCategoria",     "txtCognomeRS",
                                     "txtNome",       "txtIndirizzo",   "txtCitta",         "txtCap",
                                     "txtProvincia",  "txtRegione",     "txtNazione",       "txtTelefono",
                                     "txtTelefax",    "txtCellulare",   "txtEMail",         "txtSitoWeb",
                                     "cmbSesso",      "txtDataNascita", "chkNascitaEstero", "txtLuogoNascita",
                                     "txtCodFisc",    "txtPartIVA",     "txtCCIAA",         "txtRegistroIVA",
                                     "txtNote"}));
    }

    void taxCodeFromTheCard_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("born");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("code"); // the box held "XYZ" before
        QTest::newRow("Rossi Mario, Roma") << "Rossi"
                                           << "Mario"
                                           << "01/01/1980"
                                           << "M"
                                           << "Roma"
                                           << "RSSMRA80A01H501U";
        QTest::newRow("a woman born on the 5th") << "Bianchi"
                                                 << "Anna"
                                                 << "5/3/1985"
                                                 << "F"
                                                 << "milano"
                                                 << "BNCNNA85C45F205Q";
        QTest::newRow("born in Châtillon, typed without the accent") << "Rossi"
                                                                     << "Mario"
                                                                     << "01/01/1980"
                                                                     << "M"
                                                                     << "chatillon"
                                                                     << "RSSMRA80A01C294Z";
        QTest::newRow("born in Châtillon, typed with it") << "Rossi"
                                                          << "Mario"
                                                          << "01/01/1980"
                                                          << "M"
                                                          << "Châtillon"
                                                          << "RSSMRA80A01C294Z";
        QTest::newRow("birth town with a blank after it") << "Rossi"
                                                          << "Mario"
                                                          << "01/01/1980"
                                                          << "M"
                                                          << "Aosta "
                                                          << "RSSMRA80A01A326Y";
        QTest::newRow("unknown birth town: emptied") << "Rossi"
                                                     << "Mario"
                                                     << "01/01/1980"
                                                     << "M"
                                                     << "Roma Nord"
                                                     << "";
        QTest::newRow("empty date: kept") << "Rossi"
                                          << "Mario"
                                          << ""
                                          << "M"
                                          << "Roma"
                                          << "XYZ";
        QTest::newRow("not a date: kept") << "Rossi"
                                          << "Mario"
                                          << "31/02/1980"
                                          << "M"
                                          << "Roma"
                                          << "XYZ";
        // Names from beyond Italy keep every letter, and the code writes them with the 26 capitals.
        // Each code is worked out by hand: MÜLLER gives MLL; JÜRGEN has four consonants (J R G N) and
        // takes the 1st, 3rd and 4th; ÅSA gives S, then A A; ÆGIR is AEGIR (G R, then A); STRAßE is
        // STRASSE (S T R); ŁUKASZ is LUKASZ (L K S Z: L S Z); the check letters by the two tables.
        const auto row = [](const QString& surname, const QString& name, const char* born, const char* sex,
                            const char* place, const char* code) {
            QTest::newRow(qPrintable(surname + QLatin1Char(' ') + name))
                << surname << name << QString::fromLatin1(born) << QString::fromLatin1(sex)
                << QString::fromLatin1(place) << QString::fromLatin1(code);
        };
        row(QStringLiteral("Müller"), QStringLiteral("Jürgen"), "14/02/1971", "M", "Germania",
            "MLLJGN71B14Z112Z");
        row(QStringLiteral("Núñez"), QStringLiteral("José"), "23/07/1985", "M", "Spagna", "NNZJSO85L23Z131A");
        row(QStringLiteral("Øster"), QStringLiteral("Åsa"), "05/11/1990", "F", "Norvegia",
            "STRSAA90S45Z125S");
        row(QStringLiteral("Šimić"), QStringLiteral("Ægir"), "30/04/1968", "M", "Croazia",
            "SMCGRA68D30Z149X");
        row(QStringLiteral("Straße"), QStringLiteral("Łukasz"), "12/09/2001", "M", "Polonia",
            "STRLSZ01P12Z127M");
    }
    void taxCodeFromTheCard()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QString, born);
        QFETCH(QString, sex);
        QFETCH(QString, place);
        QFETCH(QString, code);
        PartiesShop shop;
        Register r;
        // Typed key by key, through the boxes' key filter.
        Register::type(r.c.txtCognomeRS, surname);
        Register::type(r.c.txtNome, name);
        QCOMPARE(r.c.txtCognomeRS->text(), surname);
        QCOMPARE(r.c.txtNome->text(), name);
        r.c.txtDataNascita->setText(born);
        r.c.cmbSesso->setCurrentIndex(r.c.cmbSesso->findText(sex));
        r.c.txtLuogoNascita->setText(place);
        r.c.txtCodFisc->setText(QStringLiteral("XYZ"));
        Register::shiftEnter(r.c.txtCodFisc);
        QCOMPARE(r.c.txtCodFisc->text(), code);
        QCOMPARE(shop.prompt.shown.size(), 0); // silently
    }

    // A name from beyond Italy and telephone numbers with "+" and blanks, typed into the card, are
    // stored as typed.
    void typedNameAndNumbersAreStoredAsTyped()
    {
        PartiesShop shop;
        Register r;
        Register::type(r.c.txtCognomeRS, QStringLiteral("Šimić"));
        Register::type(r.c.txtNome, QStringLiteral("Ægir"));
        Register::type(r.c.txtTelefono, QStringLiteral("+39 0165 123456"));
        Register::type(r.c.txtCellulare, QStringLiteral("(0165) 123456"));
        QCOMPARE(r.c.txtTelefono->text(), QStringLiteral("+39 0165 123456"));
        QCOMPARE(r.c.txtCellulare->text(), QStringLiteral("(0165) 123456"));
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        QCOMPARE(shop.scalar("SELECT sCognomeRS || '|' || sNome || '|' || sTelefono || '|' || sCellulare "
                             "FROM tblAnagrafiche")
                     .toString(),
                 QStringLiteral("Šimić|Ægir|+39 0165 123456|(0165) 123456"));
    }

    // Livo, Palau and the other names that several rows share: the user picks by the province.
    void sameNameTowns()
    {
        PartiesShop shop;
        Register r;
        r.c.txtCognomeRS->setText(QStringLiteral("Verdi"));
        r.c.txtNome->setText(QStringLiteral("Luca"));
        r.c.txtDataNascita->setText(QStringLiteral("12/07/1970"));
        r.c.cmbSesso->setCurrentIndex(r.c.cmbSesso->findText(QStringLiteral("M")));

        // Answered TN: the code carries Livo (TN)'s E624; the button after the look-up does not ask again.
        r.c.txtLuogoNascita->setText(QStringLiteral("LIVO"));
        shop.prompt.picks = {1};
        r.c.actComuneNascita->trigger();
        QCOMPARE(shop.prompt.pickLists, (QList<QStringList>{{"Livo (CO)", "Livo (TN)"}}));
        QCOMPARE(r.c.txtLuogoNascita->text(), QStringLiteral("Livo"));
        QVERIFY(!r.c.chkNascitaEstero->isChecked());
        r.c.actCodFisc->trigger();
        QCOMPARE(r.c.txtCodFisc->text(), QStringLiteral("VRDLCU70L12E624X"));
        QCOMPARE(shop.prompt.pickLists.size(), 1);

        // A cancelled pick changes nothing.
        r.c.txtLuogoNascita->setText(QStringLiteral("castro"));
        r.c.chkNascitaEstero->setChecked(true);
        shop.prompt.picks = {-1, -1};
        r.c.actComuneNascita->trigger();
        r.c.actCodFisc->trigger();
        QCOMPARE(r.c.txtLuogoNascita->text(), QStringLiteral("castro"));
        QVERIFY(r.c.chkNascitaEstero->isChecked());
        QCOMPARE(r.c.txtCodFisc->text(), QStringLiteral("VRDLCU70L12E624X"));

        // Palau answered with the foreign state ticks the box.
        r.c.txtLuogoNascita->setText(QStringLiteral("palau"));
        r.c.chkNascitaEstero->setChecked(false);
        shop.prompt.picks = {1};
        Register::shiftEnter(r.c.txtLuogoNascita);
        QCOMPARE(shop.prompt.pickLists.last(), (QStringList{"Palau (OT)", "Palau (EE)"}));
        QVERIFY(r.c.chkNascitaEstero->isChecked());
        QVERIFY(r.c.txtCodFisc->hasFocus());
    }

    void birthTownLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("the table's spelling") << "FORLÌ"
                                              << "Forlì" << false;
        QTest::newRow("without its accent") << "JOVENCAN"
                                            << "Jovençan" << false;
        QTest::newRow("a foreign state") << "stati uniti d'america"
                                         << "Stati Uniti d'America" << true;
        QTest::newRow("not in the table: emptied") << "Forlimpopolo"
                                                   << "" << false;
        QTest::newRow("a beginning is not enough") << "Forl"
                                                   << "" << false;
        QTest::newRow("blanks around it") << " Aosta  "
                                          << "Aosta" << false;
    }
    void birthTownLookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, place);
        QFETCH(bool, foreign);
        PartiesShop shop;
        Register r;
        r.c.chkNascitaEstero->setChecked(true);
        r.c.txtLuogoNascita->setText(typed);
        Register::shiftEnter(r.c.txtLuogoNascita);
        QCOMPARE(r.c.txtLuogoNascita->text(), place);
        QCOMPARE(r.c.chkNascitaEstero->isChecked(), foreign);
    }

    // The register's town look-up takes the first town that begins with the text; while browsing
    // neither it nor the birth-town and tax-code keys do anything.
    void townLookupByBeginning()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sLuogoNascita, sCitta) VALUES "
                  "(1, 'Neri', 'Roma', 'roma')");
        Register r(false);
        Register::shiftEnter(r.c.txtCitta);
        Register::shiftEnter(r.c.txtCodFisc);
        QCOMPARE(r.c.txtCitta->text(), QStringLiteral("roma"));
        QVERIFY(r.c.txtCodFisc->text().isEmpty());
        QVERIFY(!r.c.actCitta->isEnabled() && !r.c.actCodFisc->isEnabled() &&
                !r.c.actDataNascita->isEnabled());
        QVERIFY(r.c.imgEXEEMail->isEnabled()); // the mail button serves the party shown
        r.w->action(B::Modifica)->trigger();
        r.c.txtCitta->setText(QStringLiteral("romagnano"));
        r.w->imgEXECitta->click();
        QCOMPARE(r.c.txtCitta->text(), QStringLiteral("Romagnano al Monte"));
        QCOMPARE(r.c.txtCap->text() + r.c.txtProvincia->text() + r.c.txtNazione->text(),
                 QStringLiteral("84020SA380"));
        QVERIFY(r.c.txtTelefono->hasFocus());

        // The blanks the save takes off do not hide the town.
        r.c.txtCap->clear();
        r.c.txtCitta->setText(QStringLiteral("Aosta "));
        r.w->imgEXECitta->click();
        QCOMPARE(r.c.txtCitta->text(), QStringLiteral("Aosta"));
        QCOMPARE(r.c.txtCap->text() + r.c.txtProvincia->text(), QStringLiteral("11100AO"));

        // An empty town is no town: the address is emptied, not filled with the table's first town.
        r.c.txtCitta->clear();
        r.w->imgEXECitta->click();
        QVERIFY(r.c.txtCitta->text().isEmpty());
        QCOMPARE(r.c.txtCap->text() + r.c.txtProvincia->text() + r.c.txtRegione->text() +
                     r.c.txtNazione->text(),
                 QString());
    }

    void checks_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("nation");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("born");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("label");
        QTest::newRow("no surname, before everything") << ""
                                                       << "IT"
                                                       << "1"
                                                       << "x" << kOmitted << "Cognome o Ragione Sociale";
        QTest::newRow("nation in letters, before the postcode") << "Rossi"
                                                                << "IT"
                                                                << "1"
                                                                << "x" << kFormat << "Nazione";
        QTest::newRow("four-digit postcode") << "Rossi"
                                             << "380"
                                             << "1234"
                                             << "" << kLength << "C.a.p.";
        QTest::newRow("letters before the length") << "Rossi"
                                                   << "380"
                                                   << "12a4"
                                                   << "" << kFormat << "C.a.p.";
        QTest::newRow("not a date") << "Rossi"
                                    << "380"
                                    << "00118"
                                    << "31/02/1980" << kFormat << "Data di nascita";
        QTest::newRow("a date the other way round") << "Rossi"
                                                    << ""
                                                    << ""
                                                    << "1980-01-31" << kFormat << "Data di nascita";
        QTest::newRow("only the surname") << "Rossi"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "";
    }
    void checks()
    {
        QFETCH(QString, surname);
        QFETCH(QString, nation);
        QFETCH(QString, cap);
        QFETCH(QString, born);
        QFETCH(QString, message);
        QFETCH(QString, label);
        PartiesShop shop;
        Register r;
        r.c.txtCognomeRS->setText(surname);
        r.c.txtNazione->setText(nation);
        r.c.txtCap->setText(cap);
        r.c.txtDataNascita->setText(born);
        r.c.txtCodFisc->setText(QStringLiteral("not a code")); // stored as typed
        if (message.isEmpty()) shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        if (message.isEmpty()) {
            QCOMPARE(r.w->Operation(), 0);
            QCOMPARE(shop.scalar("SELECT sCodiceFiscale FROM tblAnagrafiche").toString(),
                     QStringLiteral("not a code"));
            return;
        }
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown[0].text, message);
        QVERIFY2(shop.prompt.shown[0].title.endsWith(QLatin1Char('[') + label + QLatin1Char(']')),
                 qPrintable(shop.prompt.shown[0].title));
        QCOMPARE(r.w->Operation(), 1);
    }

    // An emptied birth date never reaches the field as an empty text: a new party has none, a stored
    // party loses the one it had.
    void emptiedBirthDate()
    {
        PartiesShop shop;
        Register r;
        r.c.txtCognomeRS->setText(QStringLiteral("Rossi"));
        r.c.txtDataNascita->setText(QStringLiteral("  "));
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        QVERIFY(shop.scalar("SELECT dtNascita IS NULL FROM tblAnagrafiche WHERE IDAnagrafica = 1").toBool());

        r.w->action(B::Modifica)->trigger();
        r.c.txtDataNascita->setText(QStringLiteral("5/4/2004"));
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        QCOMPARE(shop.scalar("SELECT dtNascita FROM tblAnagrafiche").toString(),
                 QStringLiteral("2004-04-05"));
        QCOMPARE(r.c.txtDataNascita->text(), QStringLiteral("05/04/2004"));

        r.w->action(B::Modifica)->trigger();
        r.c.txtDataNascita->clear();
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        QVERIFY(shop.scalar("SELECT dtNascita IS NULL FROM tblAnagrafiche").toBool());
    }

    // A party saved with its lists and the foreign-birth box, then printed from its boxes.
    void savedAndPrinted()
    {
        PartiesShop shop;
        shop.exec(
            "INSERT INTO tblTitoliAnagrafici (IDTitolo, sDescrizione) VALUES (1, 'Sig.'), (2, 'Dott.')");
        Register r(false);
        QCOMPARE(r.c.cmbTitolo->itemText(1), QStringLiteral("Dott.")); // sorted, after the empty item
        QCOMPARE(r.c.cmbSesso->count(), 3);
        QCOMPARE(r.c.cmbSesso->itemText(1), QStringLiteral("F"));
        r.w->action(B::Nuovo)->trigger();
        QCOMPARE(r.c.cmbTitolo->currentIndex(), 0);
        QCOMPARE(r.c.cmbCategoria->currentIndex(), 0);
        r.c.txtCognomeRS->setText(QStringLiteral("Smith"));
        r.c.txtNome->setText(QStringLiteral("John"));
        r.c.cmbTitolo->setCurrentIndex(r.c.cmbTitolo->findText(QStringLiteral("Sig.")));
        r.c.cmbCategoria->setCurrentIndex(r.c.cmbCategoria->findText(QStringLiteral("Vettori")));
        r.c.cmbSesso->setCurrentIndex(r.c.cmbSesso->findText(QStringLiteral("M")));
        r.c.txtDataNascita->setText(QStringLiteral("02/03/1960"));
        r.c.txtLuogoNascita->setText(QStringLiteral("Stati Uniti d'America"));
        r.c.actComuneNascita->trigger();
        r.c.txtNote->setPlainText(QStringLiteral("cliente estero"));
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        QCOMPARE(
            shop.scalar("SELECT IDTitolo || '|' || IDCategoria || '|' || sSesso || '|' || dtNascita || '|' "
                        "|| bNascitaEstero FROM tblAnagrafiche WHERE IDAnagrafica = 1")
                .toString(),
            QStringLiteral("1|5|M|1960-03-02|1"));
        QVERIFY(r.c.chkNascitaEstero->isChecked() && !r.c.chkNascitaEstero->isEnabled());

        QStringList texts;
        shop.capturePreview(&texts);
        r.w->action(B::Stampa)->trigger();
        QCOMPARE(
            PartiesShop::printed(QStringLiteral("tblAnagrafiche"),
                                 {"ID", "Codice", "Titolo", "Categoria", "CognomeRS", "Nome", "Sesso",
                                  "DataNascita", "LuogoNascita", "Note", "UserName"}),
            QStringList{"1|1|Sig.|Vettori|Smith|John|M|1960-03-02|Stati Uniti d'America|cliente estero|"});
        QVERIFY2(texts.contains(QStringLiteral("Smith")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("02/03/1960")));
    }

    // Each look-up button names its action and its field.
    void toolTips()
    {
        PartiesShop shop;
        Register r(false);
        QCOMPARE(r.c.imgEXECodice->toolTip(), QStringLiteral("Seleziona [Codice]"));
        QCOMPARE(r.c.actDataNascita->toolTip(), QStringLiteral("Seleziona [Data di nascita]"));
        QCOMPARE(r.c.actCitta->toolTip(), QStringLiteral("Esegui [Città]"));
        QCOMPARE(r.c.actComuneNascita->toolTip(),
                 QStringLiteral("Esegui [Comune o Stato estero di nascita]"));
        QCOMPARE(r.c.actCodFisc->toolTip(), QStringLiteral("Esegui [Codice Fiscale]"));
        QCOMPARE(r.c.imgEXESitoWeb->toolTip(), QStringLiteral("Esegui [Sito Web]"));
    }

    // A new party keeps title 0 and category 0 when none is chosen.
    void newPartyWithoutLists()
    {
        PartiesShop shop;
        Register r;
        r.c.txtCognomeRS->setText(QStringLiteral("Solo"));
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        QCOMPARE(shop.scalar("SELECT IDTitolo || '|' || IDCategoria || '|' || IFNULL(sSesso, 'null') FROM "
                             "tblAnagrafiche")
                     .toString(),
                 QStringLiteral("0|0|null"));
    }

    void deleteRefusedWhileNamed_data()
    {
        QTest::addColumn<QString>("naming");
        QTest::addColumn<QString>("archive"); // named in the message
        QTest::newRow("a document's customer")
            << "INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDIntestatario) "
               "VALUES (1, 1)"
            << "Documenti Fiscali";
        QTest::newRow("a document's carrier") << "INSERT INTO tblDocumentiFiscali (IDDocFiscale, IDVettore) "
                                                 "VALUES (1, 1)"
                                              << "Documenti Fiscali";
        QTest::newRow("a till row") << "INSERT INTO tblMovCassa (IDMovCassa, IDAnagrafica) VALUES (1, 1)"
                                    << "Movimenti di Cassa";
        QTest::newRow("a recipient")
            << "INSERT INTO tblDestinatari (IDDestinatario, IDAnagrafica) VALUES (1, 1)"
            << "Destinatari E-Mail";
    }
    void deleteRefusedWhileNamed()
    {
        QFETCH(QString, naming);
        QFETCH(QString, archive);
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS) VALUES (1, 'Rossi')");
        shop.exec(naming);
        Register r(false);
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Elimina)->trigger();
        QCOMPARE(shop.prompt.shown.last().text,
                 kNotDone + QStringLiteral("\n\nIl record è utilizzato in: ") + archive);
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblAnagrafiche").toInt(), 1);
        QCOMPARE(r.c.txtCognomeRS->text(), QStringLiteral("Rossi"));
    }

    // Names another tool stored in Latin-1 or Windows-1252, not valid UTF-8: each shown as meant, saved in
    // UTF-8, deleted, and another user's change to it refused; read by keyset, as a large register is (the
    // banks' test reads them both ways).
    void textsStoredByOtherTools()
    {
        PartiesShop shop;
        checkLegacyTexts(QStringLiteral("tblAnagrafiche"), QStringLiteral("IDAnagrafica"),
                         QStringLiteral("sCognomeRS"), QStringLiteral("sNote"), true);
    }

    // The register over such a party: shown as meant, saved with its boxes as shown (in UTF-8), deleted.
    void registerOverTextsStoredByOtherTools()
    {
        PartiesShop shop;
        shop.exec("INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome) VALUES (1, CAST(? AS TEXT), "
                  "CAST(? AS TEXT))",
                  {QByteArray("D\x92"
                              "Angelo"),
                   QByteArray("Nicol\xf2")});
        Register r(false);
        QCOMPARE(r.c.txtCognomeRS->text(), QStringLiteral("D’Angelo"));
        QCOMPARE(r.c.txtNome->text(), QStringLiteral("Nicolò"));
        r.w->action(B::Modifica)->trigger();
        r.c.txtNote->setPlainText(QStringLiteral("cliente"));
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Salva)->trigger();
        QCOMPARE(r.w->Operation(), 0);
        QCOMPARE(storedBytes("tblAnagrafiche", "IDAnagrafica", "sCognomeRS", 1),
                 QStringLiteral("D’Angelo").toUtf8());
        QCOMPARE(storedBytes("tblAnagrafiche", "IDAnagrafica", "sNome", 1),
                 QStringLiteral("Nicolò").toUtf8());
        QCOMPARE(shop.scalar("SELECT sNote FROM tblAnagrafiche WHERE IDAnagrafica = 1").toString(),
                 QStringLiteral("cliente"));
        shop.exec("UPDATE tblAnagrafiche SET sCognomeRS = CAST(? AS TEXT) WHERE IDAnagrafica = 1",
                  {QByteArray("Citt\xe0")});
        r.w->fnCancelUpdate(); // reads the rows again
        r.w->fnCallFindRecord(1);
        QCOMPARE(r.c.txtCognomeRS->text(), QStringLiteral("Città"));
        shop.prompt.answers.push_back(vbYes);
        r.w->action(B::Elimina)->trigger();
        QCOMPARE(shop.scalar("SELECT COUNT(*) FROM tblAnagrafiche").toInt(), 0);
    }
};

QTEST_MAIN(TestPartyRegister)
#include "test_partyregister.moc"
