// The five windows of the parties come alive by their names from the main window's tools, and each
// help button (the quick-add dialog's "?" too) opens its shipped page.
#include "PartiesShop.h"
#include "PartiesWindows.h"
#include "RecordingUrlOpener.h"
#include "WindowManager.h"
#include "frmAnagraficheModal.h"
#include "frmRecordForm.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

// Runs one data-driven check over five window names and one separate check on the quick-add
// dialog. Each window is registered, opened through fnOpenForm and fetched back as the current
// child; its help action is then triggered and the address it asked for is read from the
// RecordingUrlOpener. The shop and the opener are built before any window, and each run has its
// own, so one click must leave exactly one recorded address.
class TestPartiesWindows : public QObject
{
    Q_OBJECT

private slots:
    void openedByNameWithTheirHelp_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("help");
        QTest::newRow("municipalities") << "frmCodiciComuni"
                                        << "Codici Comuni"
                                        << "codici_comuni.html";
        QTest::newRow("banks") << "frmBanche"
                               << "Banche"
                               << "banche.html";
        QTest::newRow("parties") << "frmAnagrafiche"
                                 << "Anagrafiche"
                                 << "anagrafiche.html";
        // The one row whose page is not named after its caption, so the page cannot be worked out
        // from the window.
        QTest::newRow("company") << "frmAnagraficaDitta"
                                 << "Anagrafica Ditta"
                                 << "preferenze.html";
        QTest::newRow("address book") << "frmRubrica"
                                      << "Rubrica"
                                      << "rubrica.html";
    }
    void openedByNameWithTheirHelp()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, help);
        PartiesShop shop;
        RecordingUrlOpener opener;
        // Comes before fnOpenForm, which is given nothing but the window's name.
        registerPartiesWindows();
        QVERIFY(fnOpenForm(window));
        auto* w = qobject_cast<frmRecordForm*>(frmCurrentChild());
        QVERIFY(w);
        QCOMPARE(w->objectName(), window);
        QCOMPARE(w->windowTitle(), caption); // fnInit ran
        w->action(RecordButton::Aiuto)->trigger();
        QCOMPARE(opener.opened.size(), 1);
        const QString page = opener.opened.first().toLocalFile();
        QCOMPARE(QFileInfo(page).fileName(), help);
        QFile f(page);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(page));
        // The page's heading must match the caption exactly: banche.html has to contain
        // <h1>Banche</h1>.
        QVERIFY(QString::fromUtf8(f.readAll())
                    .contains(QStringLiteral("<h1>") + caption + QStringLiteral("</h1>")));
        // Closes the window while the shop and the opener still exist, and leaves none open for
        // the next row.
        fnCloseAllForms();
    }

    void dialogHelp()
    {
        PartiesShop shop;
        RecordingUrlOpener opener;
        frmAnagraficheModal dlg;
        // The dialog is built directly, not through fnOpenForm, so the test calls fnInit itself.
        dlg.fnInit();
        dlg.cmdAiuto->click();
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(QFileInfo(opener.opened.first().toLocalFile()).fileName(),
                 QStringLiteral("anagrafiche.html"));
    }
};

QTEST_MAIN(TestPartiesWindows)
#include "test_partieswindows.moc"
