#include "Config.h"
#include "FakeModem.h"
#include "Platform.h"
#include "RecordingUrlOpener.h"
#include "ScopedHook.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"
#include "clsCommonDialog.h"

#include <QDir>
#include <QPrinterInfo>
#include <QSocketNotifier>
#include <QTest>
#include <QUrl>

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A failed QCOMPARE or QVERIFY returns
// from the slot at once, so later lines may rely on earlier checks, but cleanup placed after a
// check can be skipped.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void shellOpenTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("opened"); // empty: nothing opens
        QTest::newRow("web address gets the prefix") << "www.negozio.it"
                                                     << "http://"
                                                     << "http://www.negozio.it";
        QTest::newRow("http kept") << "http://x.it/a"
                                   << "http://"
                                   << "http://x.it/a";
        QTest::newRow("https not prefixed again") << "https://x.it"
                                                  << "http://"
                                                  << "https://x.it";
        // The colon alone must not count as a scheme: read as a plain URL, "x.it:8080" would have
        // the scheme "x.it". This row gets the prefix, while "javascript:alert(1)" below opens
        // nothing instead of being prefixed.
        QTest::newRow("host and port is no scheme") << "x.it:8080"
                                                    << "http://"
                                                    << "http://x.it:8080";
        QTest::newRow("mail address") << "mario@x.it"
                                      << "mailto:"
                                      << "mailto:mario@x.it";
        QTest::newRow("mailto kept") << "mailto:mario@x.it"
                                     << "mailto:"
                                     << "mailto:mario@x.it";
        QTest::newRow("blanks around") << "  www.x.it "
                                       << "http://"
                                       << "http://www.x.it";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "http://"
                                    << "";
        QTest::newRow("file URL outside help") << "file:///etc/passwd"
                                               << "http://"
                                               << "";
        QTest::newRow("other scheme") << "ftp://x.it"
                                      << "http://"
                                      << "";
        // With an empty prefix the target is taken as a local path, and one outside the program's
        // HELP folder is refused.
        QTest::newRow("local file outside help") << "/etc/passwd"
                                                 << ""
                                                 << "";
        // The path starts in HELP but its ".." leads back out to the ini file, so the check must
        // look at the resolved path and not at how the text begins.
        QTest::newRow("escape from help") << "HELP/../Tavendo4.ini"
                                          << ""
                                          << "";
        QTest::newRow("empty") << ""
                               << "http://"
                               << "";
        // The blanks are trimmed before the emptiness test; otherwise a bare "mailto:" would be
        // opened.
        QTest::newRow("only blanks") << "   "
                                     << "mailto:"
                                     << "";
    }

    void shellOpenTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, prefix);
        QFETCH(QString, opened);
        TestProgramFolder home;
        // The ini file exists so that the refusal of "HELP/../Tavendo4.ini" cannot be put down to
        // a missing file.
        home.writeFile("Tavendo4.ini", "[AVVIO]\n");
        RecordingUrlOpener opener;
        // The return value and the recorded list must agree: true with exactly one URL, or false
        // with none. The size is compared before constFirst(), which needs a list that is not
        // empty.
        QCOMPARE(fnShellOpen(nullptr, target, prefix), !opened.isEmpty());
        QCOMPARE(opener.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty()) QCOMPARE(opener.opened.constFirst(), QUrl(opened));
    }

    void shellOpensHelpPages()
    {
        TestProgramFolder home;
        home.writeFile("HELP/index.html", "<html></html>");
        home.writeFile("HELP/aliquote_iva.html", "<html></html>");
        RecordingUrlOpener opener;
        QVERIFY(fnShellOpen(nullptr, home.file("HELP/aliquote_iva.html")));
        QVERIFY(fnShellOpen(nullptr, home.path() + "/HELP/INDEX.HTML")); // the menu names it in capitals
        QVERIFY(!fnShellOpen(nullptr, home.file("HELP/missing.html")));
        // The page asked for as INDEX.HTML is recorded as index.html, the name on disk, so the
        // lookup ignores case and passes on the real name. The missing page leaves no entry.
        QCOMPARE(opener.opened, (QList<QUrl>{QUrl::fromLocalFile(home.file("HELP/aliquote_iva.html")),
                                             QUrl::fromLocalFile(home.file("HELP/index.html"))}));
    }

    void helpPageThatCannotOpenSaysSo()
    {
        TestProgramFolder home;
        home.writeFile("HELP/sconti.html", "<html></html>");
        RecordingUrlOpener opener;
        ScriptedPrompt prompt;
        QWidget window;
        window.setWindowTitle(QStringLiteral("Sconti"));
        QVERIFY(fnShowHelp(&window, QStringLiteral("sconti.html")));
        QVERIFY(prompt.shown.isEmpty());
        // A page that does not exist fails before the desktop is asked: the opener still holds one
        // URL at the end, the one from sconti.html. The message takes its title from the asking
        // window.
        QVERIFY(!fnShowHelp(&window, QStringLiteral("mancante.html")));
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].text, QStringLiteral("L'operazione richiesta non è stata effettuata!"));
        QCOMPARE(prompt.shown[0].title, QStringLiteral("Sconti"));
        QCOMPARE(opener.opened.size(), 1);
    }

    // When the desktop opens nothing, at once or a moment later, the page goes to the program's own help
    // window over the asking window; only when the program has none either does the message say so.
    void helpFallsBackToTheProgramsWindow_data()
    {
        // The enum value travels through the table as an int and is cast back when the test sets
        // the opener's answer.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ownWindow");
        QTest::addColumn<bool>("shownInProgram");
        using A = RecordingUrlOpener::Answer;
        QTest::newRow("desktop opens it") << int(A::Opens) << true << false;
        QTest::newRow("desktop refuses") << int(A::Refuses) << true << true;
        QTest::newRow("desktop opens nothing") << int(A::OpensNothing) << true << true;
        QTest::newRow("refused, no own browser") << int(A::Refuses) << false << false;
        QTest::newRow("nothing opened, no own browser") << int(A::OpensNothing) << false << false;
    }
    void helpFallsBackToTheProgramsWindow()
    {
        QFETCH(int, answer);
        QFETCH(bool, ownWindow);
        QFETCH(bool, shownInProgram);
        TestProgramFolder home;
        home.writeFile("HELP/sconti.html", "<html></html>");
        RecordingUrlOpener opener;
        opener.answer = RecordingUrlOpener::Answer(answer);
        ScriptedPrompt prompt;
        QList<std::pair<QWidget*, QUrl>> shown;
        // Stands for the program's own help window; returning false means that it could not show
        // the page. The lambda keeps references to shown and ownWindow, so both are declared
        // before the hook and outlive it.
        const ScopedHook help(&setHelpWindow, HelpWindow([&](QWidget* owner, const QUrl& page) {
            shown.append({owner, page});
            return ownWindow;
        }));
        QWidget window;
        window.setWindowTitle(QStringLiteral("Sconti"));
        const QUrl page = QUrl::fromLocalFile(home.file("HELP/sconti.html"));

        fnShowHelp(&window, QStringLiteral("sconti.html"));
        // A failure reported a moment later arrives through the event loop, after fnShowHelp has
        // returned, so pending events must run before anything is compared.
        QCoreApplication::processEvents();
        QCOMPARE(opener.opened, QList<QUrl>{page});
        // The expected results follow from two facts. For "refused, no own browser" the own window
        // is asked once and shows nothing, so one message appears; for "desktop refuses" it is
        // also asked once but shows the page, so there is no message.
        const bool askedOwnWindow = opener.answer != RecordingUrlOpener::Answer::Opens;
        QCOMPARE(shown.size(), askedOwnWindow ? 1 : 0);
        if (askedOwnWindow) QCOMPARE(shown.first(), std::make_pair(&window, page));
        const bool notDone = askedOwnWindow && !shownInProgram;
        QCOMPARE(prompt.shown.size(), notDone ? 1 : 0);
        if (notDone) {
            QCOMPARE(prompt.shown[0].text, QStringLiteral("L'operazione richiesta non è stata effettuata!"));
            QCOMPARE(prompt.shown[0].title, QStringLiteral("Sconti"));
        }
    }

    // The desktop's opener tells by its exit code whether it found a browser; a failure soon after the
    // hand-over is reported, a success is not.
    void desktopOpenerReportsABrowserMissing_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no browser") << 3;
        QTest::newRow("opened") << 0;
    }
    void desktopOpenerReportsABrowserMissing()
    {
        QFETCH(int, exitCode);
        TestProgramFolder home;
        home.writeFile("bin/xdg-open", QStringLiteral("#!/bin/sh\necho \"$1\" > \"%1\"\nexit %2\n")
                                           .arg(home.file("asked"))
                                           .arg(exitCode)
                                           .toUtf8());
        // The script needs the read right as well as the execute right, because the shell has to
        // read it.
        QFile::setPermissions(home.file("bin/xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the script's folder, so no installed opener can be found. The script
        // still runs, as it names /bin/sh by its full path and echo is built into the shell.
        qputenv("PATH", QFile::encodeName(home.file("bin")));
        bool failed = false;
        const QUrl page = QUrl::fromLocalFile(home.file("HELP/pagina.html"));
        const bool handed = urlOpener().openUrl(page, [&] { failed = true; });
        // PATH is restored before the first check, since a failing check would return and leave
        // the changed value to the tests that follow.
        qputenv("PATH", path);
        QVERIFY(handed);
        // The script runs as a separate process, so its file is waited for rather than expected at
        // once.
        QTRY_VERIFY(QFile::exists(home.file("asked")));
        QFile asked(home.file("asked"));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(asked.readAll().trimmed(), page.toEncoded());
        if (exitCode != 0) {
            QTRY_VERIFY(failed);
        } else {
            // Success sends no signal to wait for, so the test allows 200 ms in which a wrong
            // failure report would show up.
            QTest::qWait(200);
            QVERIFY(!failed);
        }
    }

    void dialWritesTheCommandToTheModem_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("separators removed") << "1/2-3.4" << QByteArray("ATDT1234\r");
        QTest::newRow("phone box text") << "(06) 555 12.34" << QByteArray("ATDT065551234\r");
        // The carriage return, the letters and the semicolon are dropped while digits and plus
        // signs stay, so the modem receives one command with a single "\r" at its end.
        QTest::newRow("no commands smuggled") << "12\r+++ATH;X" << QByteArray("ATDT12+++\r");
    }

    void dialWritesTheCommandToTheModem()
    {
        QFETCH(QString, number);
        QFETCH(QByteArray, sent);
        TestProgramFolder home;
        FakeModem modem;
        QVERIFY(!modem.port().isEmpty());
        config().sSerialPort = modem.port();
        QVERIFY(fnDialNumber(number));
        QCOMPARE(modem.readAll(), sent);
    }

    void dialFailuresAreSilent()
    {
        TestProgramFolder home;
        // The port set by the previous test must not carry over into this one.
        QCOMPARE(config().sSerialPort, QStringLiteral("/dev/ttyS1"));
        config().sSerialPort = home.file("no-such-port");
        QVERIFY(!fnDialNumber(QStringLiteral("0612345")));
        QVERIFY(!fnDialNumber(QString()));
        // Only separators: once they are removed no digit is left, so this fails like the empty
        // number.
        QVERIFY(!fnDialNumber(QStringLiteral("/-.")));
    }

    void browseFolderEndsWithOneSeparator_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<QString>("result");
        QTest::newRow("folder") << "/srv/dati" << true << "/srv/dati/";
        QTest::newRow("folder with separator") << "/srv/dati/" << true << "/srv/dati/";
        // The root already ends with its separator and must not become "//".
        QTest::newRow("root") << "/" << true << "/";
        QTest::newRow("without separator") << "/srv/dati/" << false << "/srv/dati";
        // A cancelled dialog gives an empty string, which must stay empty; adding the separator
        // would turn it into the root folder.
        QTest::newRow("cancelled") << "" << true << "";
    }

    void browseFolderEndsWithOneSeparator()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, trailing);
        QFETCH(QString, result);
        ScriptedPrompt p;
        p.files.push_back(chosen);
        QCOMPARE(fnBrowseFolder(nullptr, QStringLiteral("Seleziona\nLa cartella"), trailing), result);
    }

    void openFileDialogRequestsAnExistingFile()
    {
        TestProgramFolder home;
        // Keeps a copy of the request and then lets the base class answer, so the scripted files
        // still apply.
        struct Recording : ScriptedPrompt
        {
            FileDialogRequest last;
            QString openFileName(const FileDialogRequest& r) override
            {
                last = r;
                return ScriptedPrompt::openFileName(r);
            }
        } p;
        // Answers are used in order: the first call gets a file, the second an empty name, which
        // means cancelled.
        p.files = {home.file("a.txt"), QString()};
        QCOMPARE(fnOpenFileDialog(nullptr, QStringLiteral("Allegati |*.*")),
                 QDir::toNativeSeparators(home.file("a.txt")));
        QVERIFY(p.last.mustExist);
        QCOMPARE(p.last.directory, home.path());
        // The blank before the bar is trimmed, and "*.*" becomes "*" because Qt would otherwise
        // match only names that contain a dot.
        QCOMPARE(p.last.filter, QStringLiteral("Allegati (*)"));
        QCOMPARE(fnOpenFileDialog(nullptr, QStringLiteral("Allegati |*.*")), QString());
    }

    void commonDialogFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one pair") << "File JPEG (*.jpg)|*.jpg"
                                  << "File JPEG (*.jpg)";
        QTest::newRow("every file, also without a dot") << "Tutti (*.*)|*.*"
                                                        << "Tutti (*)";
        // Bars separate labels from patterns and one pair from the next; Qt wants ";;" between
        // filters and spaces between the patterns of one filter.
        QTest::newRow("several patterns and pairs") << "Immagini|*.jpg;*.png|Testo|*.txt"
                                                    << "Immagini (*.jpg *.png);;Testo (*.txt)";
    }

    void commonDialogFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(clsCommonDialog::qtFilter(filter), qt);
    }

    void commonDialogCancelAndNames()
    {
        ScriptedPrompt p;
        // Three calls use these up: a cancelled open, a cancelled save that raises, and a save
        // that succeeds. CancelError stays true for the last one, which does not raise because a
        // name was chosen.
        p.files = {QString(), QString(), QStringLiteral("/tmp/pagina")};
        clsCommonDialog cdl;
        QVERIFY(!cdl.ShowOpen());
        cdl.CancelError = true;
        try {
            cdl.ShowSave();
            QFAIL("a cancelled dialog with CancelError set must raise");
        } catch (const CommonDialogError& e) {
            QCOMPARE(e.number, 32755);
            QCOMPARE(e.source, QStringLiteral("FileSaveDialog"));
            QCOMPARE(e.description, QStringLiteral("Cancel."));
        }
        // The chosen name has no extension, so "/tmp/pagina" gains ".txt"; FileTitle is the same
        // name without its folder.
        cdl.DefaultExt = QStringLiteral("txt");
        QVERIFY(cdl.ShowSave());
        QCOMPARE(cdl.FileName, QStringLiteral("/tmp/pagina.txt"));
        QCOMPARE(cdl.FileTitle, QStringLiteral("pagina.txt"));
    }

    void commonDialogPageLimits()
    {
        clsCommonDialog cdl;
        cdl.setCopies(-3);
        QCOMPARE(cdl.Copies(), 0);
        // Each step builds on the values left by the one before. A last page of 9 pushes the
        // maximum from 5 to 9, a first page of 12 pushes it to 12, and lowering the maximum to 4
        // pulls the last page down from 9 to 4.
        cdl.setMax(5);
        cdl.setToPage(9);
        QCOMPARE(cdl.Max(), 9);
        cdl.setFromPage(12);
        QCOMPARE(cdl.Max(), 12);
        cdl.setMin(-1);
        QCOMPARE(cdl.Min(), 0);
        cdl.setMax(4);
        QCOMPARE(cdl.ToPage(), 4);
        QCOMPARE(cdl.FromPage(), 12); // only the last page follows a lowered maximum
    }

    void printerSetupWithoutPrinterSaysSo()
    {
        // The outcome depends on the machine. Where a printer exists, the setup dialog is answered
        // with a cancel; the emptied answer queue proves that it was shown, and no message may
        // follow.
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
            ScriptedPrompt p;
            p.printerAnswers.push_back(false);
            fnPrinterSetup(nullptr);
            QVERIFY(p.shown.isEmpty());
            QVERIFY(p.printerAnswers.empty());
            return;
        }
        ScriptedPrompt p;
        fnPrinterSetup(nullptr);
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown.constFirst().icon, MsgIcon::Critical);
        QCOMPARE(p.shown.constFirst().title, QStringLiteral("Progetto Vendaro 4"));
        QCOMPARE(p.shown.constFirst().text, noPrinterText());
        QCOMPARE(p.unexpected, 0);
    }
};

// The tests create widgets, so they need the application object that this macro sets up. The moc
// file is included after it because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
