/*
 * Checks the texts of the information box, first the built-in Italian ones and then those of a
 * language file, and the three ways to close it. The text tests build the box directly and call
 * fnInit, which fills the labels from the language loaded at that moment. The closing test goes
 * through the window manager instead, where a scripted handler takes the place of the modal loop.
 */
#include "Language.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"
#include "WindowManager.h"
#include "frmAboutBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so texts loaded from a language file do not reach
    // the next one.
    void init() { fnResetLanguage(); }

    void texts()
    {
        frmAboutBox box;
        box.fnInit();
        QCOMPARE(box.windowTitle(), QString("Informazioni su... Progetto Vendaro 4"));
        QCOMPARE(box.lblTitolo->text(), QString("Progetto Vendaro 4"));
        QVERIFY(box.lblTitolo->font().bold());
        QCOMPARE(box.lblVersione->text(), QString("Versione 4.3.517"));
        // The system and word size the program runs on.
        QCOMPARE(box.lblPerWindows->text(),
                 QStringLiteral("Per sistemi Linux a %1 bit").arg(QSysInfo::WordSize));
        QVERIFY(box.txtCopyright->isReadOnly());
        QVERIFY(box.txtCopyright->toPlainText().contains("Progetto Vendaro 4"));
        QCOMPARE(box.cmdOK->text(), QString("OK"));
        QVERIFY(!box.imgIcona->pixmap().isNull());
    }

    // The language file's texts; the version's numbers stay the program's.
    void textsFromTheLanguageFile()
    {
        // The folder must exist and the file be written before fnLoadLanguage, and the language be
        // loaded before fnInit.
        TestProgramFolder home;
        home.writeFile("Language.lng",
                       "[INFORMAZIONI]\r\nTitolo=About\r\nVersione=Version\r\nPer Windows=Per Linux\r\n");
        fnLoadLanguage();
        frmAboutBox box;
        box.fnInit();
        QCOMPARE(box.windowTitle(), QString("About Progetto Vendaro 4"));
        QCOMPARE(box.lblVersione->text(), QString("Version 4.3.517"));
        // This text has no place for the word size, so none appears.
        QCOMPARE(box.lblPerWindows->text(), QString("Per Linux"));
    }

    // OK, Enter and Esc each close the box.
    void closes_data()
    {
        // Key 0 stands for a click on the button instead of a key press.
        QTest::addColumn<int>("key");
        QTest::newRow("OK") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void closes()
    {
        QFETCH(int, key);
        ScriptedPrompt prompt;
        registerWindow("frmAboutBox", [] { return new frmAboutBox; });
        bool closed = false;
        prompt.dialogs.push_back([key, &closed](QDialog* d) {
            auto* box = static_cast<frmAboutBox*>(d);
            // open() shows the box without waiting, so the click or key can follow in the same
            // handler.
            box->open();
            if (key == 0)
                box->cmdOK->click();
            else
                QTest::keyClick(box, Qt::Key(key));
            // Noted inside the handler, because the box is no longer loaded once fnOpenForm has
            // returned.
            closed = !box->isVisible();
            return box->result();
        });
        QVERIFY(fnOpenForm("frmAboutBox", fmModal));
        QVERIFY(closed);
        QCOMPARE(prompt.dialogTitles, QStringList({"Informazioni su... Progetto Vendaro 4"}));
        QVERIFY(!fnIsFormLoaded("frmAboutBox"));
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
