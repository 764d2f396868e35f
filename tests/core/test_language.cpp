/*
 * Checks the language lookup and the message boxes built on it. Texts come from lng(), which
 * answers with built-in Italian defaults until fnLoadLanguage() has read a Language.lng written
 * into a temporary program folder. fnShowMessage() and fnShowOwnError() turn those texts into
 * boxes, and a ScriptedPrompt supplies the answers and records each box for comparison. The loaded
 * texts outlive a single test, so they are reset before each one, and a test with its own language
 * file has to write it before loading.
 */
#include "Language.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QTest>

namespace {
const QString kErr = QStringLiteral("MESSAGGI DI ERRORE");
// The spelling is part of the lookup key. Changed here alone, the confirmation rows below would
// ask lng() for a different section.
const QString kConf = QStringLiteral("MESSAGGI DI CONFEMA");
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so texts
    // loaded from one test's file cannot reach the next. The Italian wording expected further down
    // depends on that.
    void init() { fnResetLanguage(); }

    void defaultsWithoutLanguageFile()
    {
        // The folder is left without a Language.lng, so the load that follows has nothing to
        // override the defaults with.
        TestProgramFolder home;
        fnLoadLanguage();
        // These keys were picked because the default differs from the key: "Titolo" gives "&File",
        // "Lire" gives "Lira". Falling back to the key name would not pass.
        QCOMPARE(lng("MENU FILE", "Titolo"), QStringLiteral("&File"));
        QCOMPARE(lng("PULSANTI", "Proprieta"), QStringLiteral("Proprietà"));
        QCOMPARE(lng("CARICO SCARICO", "Lire"), QStringLiteral("Lira"));
        // The key ends in a space and has to be asked for that way, while the text that comes back
        // has none.
        QCOMPARE(lng("CALENDARIO", "Stop "), QStringLiteral("Stop"));
        QCOMPARE(lng("AGGIORNA RECORD", "Elimina"), QStringLiteral("Eliminazione"));
        QCOMPARE(lng(kErr, "Risoluzione Video"),
                 QStringLiteral("Attenzione! Questo programma necessita di una risoluzione video minima pari "
                                "a 800 x 600 pixel!"));
        // The key read twice keeps two defaults without a file.
        QCOMPARE(lng("CALENDARIO", "Titolo", 1), QStringLiteral("Web Browser"));
        // The third argument picks which of the two defaults of this one key is returned.
        QCOMPARE(lng("CALENDARIO", "Titolo", 2), QStringLiteral("Calendario"));
    }

    void languageFileOverridesAndCuts()
    {
        TestProgramFolder home;
        // The file must be written before fnLoadLanguage() runs. The 300-character Note stands
        // ahead of [LOGIN], so a section that follows an overlong value still has to be found.
        home.writeFile("Language.lng", "[PULSANTI]\nNuovo=New\n[CALENDARIO]\nTitolo=Calendar\n[NOTE]\nNote=" +
                                           QByteArray(300, 'n') +
                                           "\n[LOGIN]\nTitolo=" + QByteArray(300, 'x') + "\n");
        fnLoadLanguage();
        QCOMPARE(lng("PULSANTI", "Nuovo"), QStringLiteral("New"));
        // [PULSANTI] is in the file but has no Modifica line: the fallback works key by key, not
        // for a whole section.
        QCOMPARE(lng("PULSANTI", "Modifica"), QStringLiteral("Modifica"));
        QCOMPARE(lng("CALENDARIO", "Titolo", 1), QStringLiteral("Calendar"));
        // A single Titolo line in the file replaces both defaults, so the occurrence number no
        // longer makes a difference.
        QCOMPARE(lng("CALENDARIO", "Titolo", 2), QStringLiteral("Calendar"));
        // Values are cut to 254 characters; the last 46 of the 300 written are dropped.
        QCOMPARE(lng("LOGIN", "Titolo").size(), 254);
    }

    // One row per kind of box. The values in a row must follow the column order: what is passed in
    // first, then what the recorded box must show.
    void messagePolicy_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownTextEnd");

        // The enum values travel as int because the columns are int; messagePolicy() casts the
        // recorded ones the same way before comparing.
        const int excl = int(MsgIcon::Exclamation), crit = int(MsgIcon::Critical),
                  info = int(MsgIcon::Information);
        const int yn = int(MsgButtons::YesNo), ok = int(MsgButtons::Ok);
        // Dropping pending work is the one question whose Enter answers No.
        const int keep = int(MsgButtons::YesNoDefaultNo);
        // With no title given, the caption falls back to the program's own name.
        QTest::newRow("cancel question, empty title") << kConf << "Annulla"
                                                      << ""
                                                      << "" << excl << keep << "Progetto Vendaro"
                                                      << "in corso?";
        // Both ampersands go, including the one inside the word: "&Aliquote I.&V.A." becomes
        // "Aliquote I.V.A.".
        QTest::newRow("confirm, ampersand title") << kConf << "Elimina"
                                                  << "&Aliquote I.&V.A."
                                                  << "" << excl << yn << "Aliquote I.V.A."
                                                  << "corrente?";
        // The expected ending spans two sentences, the message itself and the confirmation
        // question added after it.
        QTest::newRow("final document appends confirm") << kConf << "Documento Definitivo"
                                                        << "Documenti Fiscali"
                                                        << "" << excl << yn << "Documenti Fiscali"
                                                        << "associati! Confermi l'operazione?";
        QTest::newRow("information") << "MESSAGGI INFORMATIVI"
                                     << "Riuscita"
                                     << "Utenti"
                                     << "" << info << ok << "Utenti"
                                     << "successo.";
        // For a field error the title argument is a field label. It loses its ampersand and is put
        // in brackets after "Errore!".
        QTest::newRow("field error") << kErr << "Campo Omesso"
                                     << "&Descrizione"
                                     << "" << crit << ok << "Errore! [Descrizione]"
                                     << "omessi!";
        QTest::newRow("field error, empty title") << kErr << "Formato Dati"
                                                  << ""
                                                  << "" << crit << ok << "Errore! [Progetto Vendaro]"
                                                  << "errato!";
        // Here the extra argument is a second field name, joined to the first inside the brackets
        // with " - ".
        QTest::newRow("pair") << kErr << "Confronto"
                              << "Data &dal"
                              << "Data al" << crit << ok << "Errore! [Data dal - Data al]"
                              << "non valido!";
        QTest::newRow("caption alone") << kErr << "Non Trovato"
                                       << "Banche"
                                       << "" << crit << ok << "Banche"
                                       << "archivio!";
        // The same extra argument plays another part here: it is added to the text after a blank
        // line, and the title stays as passed.
        QTest::newRow("details after the text") << kErr << "Non Riuscita"
                                                << "Articoli"
                                                << "disk I/O error" << crit << ok << "Articoli"
                                                << "effettuata!\n\ndisk I/O error";
        QTest::newRow("file path as title") << kErr << "File non trovato"
                                            << "/srv/dati/dbTavendo4.db"
                                            << "" << crit << ok << "/srv/dati/dbTavendo4.db"
                                            << "specificata!";
        // "Utenti" is passed but must not appear: this message shows the bare error title.
        QTest::newRow("password: error title alone") << kErr << "Pwd Errata"
                                                     << "Utenti"
                                                     << "" << crit << ok << "Errore!"
                                                     << "errata!";
    }

    void messagePolicy()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, extra);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(QString, shownTitle);
        QFETCH(QString, shownTextEnd);
        ScriptedPrompt p;
        // The scripted answer must come back unchanged as the result, even in the rows whose box
        // has only an OK button.
        p.answers.push_back(vbYes);
        // Only the text is handed over, so the icon, buttons and title have to be worked out from
        // the wording.
        const int r = fnShowMessage(lng(section, key), title, extra);
        QCOMPARE(r, vbYes);
        // QCOMPARE leaves the function when it fails, so this check also protects the p.shown[0]
        // accesses below.
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(int(p.shown[0].icon), icon);
        QCOMPARE(int(p.shown[0].buttons), buttons);
        QCOMPARE(p.shown[0].title, shownTitle);
        // Only the ending is compared, which is where added questions and details land. On failure
        // the whole text is printed.
        QVERIFY2(p.shown[0].text.endsWith(shownTextEnd), qPrintable(p.shown[0].text));
    }

    void otherTextShowsNothing()
    {
        ScriptedPrompt p;
        QCOMPARE(fnShowMessage(QStringLiteral("Qualcosa"), QStringLiteral("x")), 0);
        // A button caption is a valid language text but not a message, so it is treated like the
        // unknown string above: result 0 and no box.
        QCOMPARE(fnShowMessage(lng("PULSANTI", "Nuovo")), 0);
        QVERIFY(p.shown.isEmpty());
    }

    void sameTextForTwoMessagesTakesTheFirst()
    {
        TestProgramFolder home;
        // "Non Trovato" (caption alone) and "Campo Omesso" (field error) given the same text:
        // "Campo Omesso" comes first in the policy order, so the box is a field error.
        home.writeFile("Language.lng",
                       "[MESSAGGI DI ERRORE]\nCampo Omesso=Errore generico\nNon Trovato=Errore generico\n");
        fnLoadLanguage();
        ScriptedPrompt p;
        // The key is used only for the lookup. What reaches fnShowMessage() is "Errore generico",
        // which no longer tells the two messages apart.
        fnShowMessage(lng(kErr, "Non Trovato"), QStringLiteral("Banche"));
        QCOMPARE(p.shown.size(), 1);
        // The brackets are the evidence: as a caption-alone message the title would be just
        // "Banche".
        QCOMPARE(p.shown[0].title, QStringLiteral("Errore! [Banche]"));
    }

    // The program names the message it shows: a language file that gives two messages one text does
    // not turn one into the other, while the text form takes the first, as above.
    void messageByNameKeepsItsOwnBox()
    {
        TestProgramFolder home;
        home.writeFile("Language.lng",
                       "[MESSAGGI DI ERRORE]\nCampo Omesso=Errore generico\nNon Trovato=Errore generico\n");
        fnLoadLanguage();
        ScriptedPrompt p;
        p.answers = {vbOK};
        fnShowMessage(Msg::NonTrovato, QStringLiteral("Banche"));
        QCOMPARE(p.shown.size(), 1);
        // No brackets, so the box kept the caption-alone form although its text equals that of the
        // field error.
        QCOMPARE(p.shown[0].title, QStringLiteral("Banche"));
        QCOMPARE(p.shown[0].text, QStringLiteral("Errore generico"));
    }

    // With the built-in texts both forms show every message the same way.
    void messageByNameAndByTextAgree()
    {
        ScriptedPrompt p;
        // Each message is paired by hand with the key of its text. A message added to Msg is
        // compared only once it is listed here.
        const QList<QPair<Msg, LngKey>> messages{
            {Msg::Annulla, Lng::MessaggiDiConfema::Annulla},
            {Msg::Confermi, Lng::MessaggiDiConfema::Confermi},
            {Msg::Elimina, Lng::MessaggiDiConfema::Elimina},
            {Msg::Esci, Lng::MessaggiDiConfema::Esci},
            {Msg::Salva, Lng::MessaggiDiConfema::Salva},
            {Msg::DocumentoDefinitivo, Lng::MessaggiDiConfema::DocumentoDefinitivo},
            {Msg::Sottoscorta, Lng::MessaggiDiConfema::Sottoscorta},
            {Msg::Riavviare, Lng::MessaggiInformativi::Riavviare},
            {Msg::Riuscita, Lng::MessaggiInformativi::Riuscita},
            {Msg::CampoOmesso, Lng::MessaggiDiErrore::CampoOmesso},
            {Msg::Confronto, Lng::MessaggiDiErrore::Confronto},
            {Msg::DocumentoDuplicato, Lng::MessaggiDiErrore::DocumentoDuplicato},
            {Msg::FileNonTrovato, Lng::MessaggiDiErrore::FileNonTrovato},
            {Msg::FormatoDati, Lng::MessaggiDiErrore::FormatoDati},
            {Msg::Interrotta, Lng::MessaggiDiErrore::Interrotta},
            {Msg::LunghezzaDati, Lng::MessaggiDiErrore::LunghezzaDati},
            {Msg::NonRiuscita, Lng::MessaggiDiErrore::NonRiuscita},
            {Msg::NonTrovato, Lng::MessaggiDiErrore::NonTrovato},
            {Msg::PwdDiverse, Lng::MessaggiDiErrore::PwdDiverse},
            {Msg::PwdErrata, Lng::MessaggiDiErrore::PwdErrata},
            {Msg::RecordDuplicato, Lng::MessaggiDiErrore::RecordDuplicato},
            {Msg::RisoluzioneVideo, Lng::MessaggiDiErrore::RisoluzioneVideo},
            {Msg::UsrInesistente, Lng::MessaggiDiErrore::UsrInesistente},
            {Msg::UsrNonAbilitato, Lng::MessaggiDiErrore::UsrNonAbilitato},
        };
        for (const auto& [message, entry] : messages) {
            // Two calls follow, so two answers are queued. Together with the clearing, this makes
            // shown[0] the box by name and shown[1] the box by text in every round.
            p.answers = {vbYes, vbYes};
            p.shown.clear();
            // An ampersand title and a second value are passed to every message, so titles in
            // brackets, joined pairs and appended details are all compared.
            fnShowMessage(message, QStringLiteral("&Data dal"), QStringLiteral("Data al"));
            fnShowMessage(lng(entry), QStringLiteral("&Data dal"), QStringLiteral("Data al"));
            QCOMPARE(p.shown.size(), 2);
            // A prefix check, because a message may add a question or details after its own text.
            // The failing key is printed to identify the round.
            QVERIFY2(p.shown[0].text.startsWith(lng(entry)), qPrintable(entry.key.toString()));
            QCOMPARE(p.shown[0].text, p.shown[1].text);
            QCOMPARE(p.shown[0].title, p.shown[1].title);
            QCOMPARE(int(p.shown[0].icon), int(p.shown[1].icon));
            QCOMPARE(int(p.shown[0].buttons), int(p.shown[1].buttons));
        }
    }

    // Rows are named after the error number. 10113 appears twice because recordDuplicate decides
    // which of two messages it stands for.
    void ownErrors_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("recordDuplicate");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("10101") << int(errCampoOmesso) << false << "Errore! [Codice]"
                               << "Uno o più campi obbligatori sono stati omessi!";
        QTest::newRow("10102") << int(errConfronto) << false << "Errore! [Codice - Nome]"
                               << "Uno dei due campi contiene un valore non valido!";
        QTest::newRow("10104") << int(errFileNonTrovato) << false << "Codice"
                               << "File non trovato nella posizione specificata!";
        // With the flag false, 10113 reports a duplicate document and names both fields; with it
        // true, the next row expects the record text and "Codice" alone.
        QTest::newRow("10113 document")
            << int(errDuplicato) << false << "Errore! [Codice - Nome]"
            << "Numero e anno di competenza del documento già presenti in archivio!";
        QTest::newRow("10113 record") << int(errDuplicato) << true << "Errore! [Codice]"
                                      << "Record già presente nell'archivio specificato!";
        QTest::newRow("10114") << int(errUsrInesistente) << false << "Errore! [Codice]"
                               << "Utente non trovato in archivio!";
        QTest::newRow("10115") << int(errUsrNonAbilitato) << false << "Errore! [Codice]"
                               << "L'Utente non è abilitato al tipo di operazione richiesta!";
    }

    void ownErrors()
    {
        QFETCH(int, number);
        QFETCH(bool, recordDuplicate);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScriptedPrompt p;
        // Every row passes the same two field names, so the expected title shows which of them the
        // error uses: 10101 ignores "Nome", 10102 shows "Codice - Nome".
        fnShowOwnError(number, QStringLiteral("Codice"), QStringLiteral("Nome"), recordDuplicate);
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].title, title);
        QCOMPARE(p.shown[0].text, text);
    }

    void error10110ShowsNothing()
    {
        ScriptedPrompt p;
        // This number is accepted but produces no box, and the result is 0, as for a text that is
        // not a message.
        QCOMPARE(fnShowOwnError(errSoggettoNonTrovato, QStringLiteral("x")), 0);
        QVERIFY(p.shown.isEmpty());
    }
};

// QTEST_MAIN supplies main() and runs the private slots. The .moc include has to stay below the
// class, since the generated code needs its full definition, and a Q_OBJECT class defined in a
// .cpp does not link without it.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"
