/*
 * Tests the report designer at three depths: the LayoutEditor alone, the designer window driven by
 * mouse, keys and actions, and the print routines that open it. Edits go through the editor, whose
 * layout, selection and undo stack are then compared with expected values in millimetres; saved
 * projects are loaded again from disk. An item is addressed as {band index, item index}, and the
 * numbers expected here come from the positions in sample(). Messages and dialogs are answered by
 * a ScriptedPrompt, so answers must be queued before the call that asks. The language table, the
 * default locale, the print right and the registered designer are shared by the process, so the
 * tests set or restore them as they need.
 */
#include "DesignerCanvas.h"
#include "Language.h"
#include "ListLabelDriver.h"
#include "PrintFixture.h"
#include "ProgramFolder.h"
#include "ReportDesigner.h"
#include "ScopedHook.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>

namespace {
// Sets only text and place. The kind, font and the rest keep the defaults of ReportItem, so the
// result is a text item only as long as that is the default kind.
ReportItem textItem(const QString& text, QRectF rect)
{
    ReportItem it;
    it.text = text;
    it.rect = rect;
    return it;
}

// A list with a header title, two row fields and a footer.
ReportLayout sample()
{
    ReportLayout l;
    l.title = QStringLiteral("Prova");
    ReportItem code;
    code.kind = ItemKind::Field;
    code.name = QStringLiteral("ALQ_Codice");
    code.rect = QRectF(0, 0.5, 20, 5);
    // Starts as a copy of the code field, so kind stays Field and only what differs is set below.
    ReportItem rate = code;
    rate.name = QStringLiteral("ALQ_Aliquota");
    rate.format = ValueFormat::Number;
    rate.rect = QRectF(100, 1, 30, 4);
    // The order fixes the indexes the tests use: band 0 is the page header with the title, band 1
    // the rows with code as item 0 and rate as item 1, band 2 the empty footer. Inserting a band
    // or an item shifts these references.
    l.bands = {{BandKind::PageHeader, 20, {textItem("Titolo", QRectF(10, 2, 80, 8))}},
               {BandKind::Row, 6, {code, rate}},
               {BandKind::PageFooter, 8, {}}};
    return l;
}

// Sends one mouse event straight to the widget and returns after it has been handled. The position
// is in the widget's own pixels; buttons is the state of the buttons after the event.
void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = {})
{
    // Qt expects a move to name no button as its cause, even while one is held; that one shows in
    // buttons only. Press and release name the left button.
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, mods);
    QApplication::sendEvent(w, &e);
}

// Presses, moves in two steps and releases, as a user's drag would. Both points are in canvas
// millimetres, the unit of canvasRect().
void drag(DesignerCanvas* c, QPointF fromMm, QPointF toMm)
{
    // Both ends are turned into pixels before the press, so nothing that happens during the drag
    // can move the target.
    const QPointF a = c->toPixels(fromMm), b = c->toPixels(toMm);
    mouse(c, QEvent::MouseButtonPress, a, Qt::LeftButton);
    mouse(c, QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
    mouse(c, QEvent::MouseMove, b, Qt::LeftButton);
    // The left button is already up when the release arrives, hence no button in the state.
    mouse(c, QEvent::MouseButtonRelease, b, Qt::NoButton);
}

// The sample list saved as a project, in a fresh program folder, with scripted answers.
struct SampleProject
{
    // The order of the members matters: path is built from home, so home must be declared first.
    // Members are destroyed in reverse, so the folder outlives the prompt and the engine.
    TestProgramFolder home;
    ScriptedPrompt prompt;
    ReportEngine ll;
    const QString path = home.file("prova.lst");
    SampleProject() { QVERIFY(sample().save(path)); }
};

// A file that cannot be opened reads as empty, so a missing file shows up as a difference when it
// is compared with real content.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Defines one variable and two fields, the way a print routine would before it opens the designer.
// It returns the engine it was given, so that the call can stand inside a constructor's argument
// list. The values are texts; the type constant tells how to read them.
ReportEngine& definedEngine(ReportEngine& ll)
{
    ll.defineVariableExt("INT_CognomeRS", "Ferramenta Rossi", LL_TEXT);
    ll.defineFieldExt("ALQ_Codice", "4", LL_NUMERIC);
    ll.defineFieldExt("ALQ_Aliquota", "22", LL_NUMERIC);
    return ll;
}
} // namespace

// Each private slot is a test, and one whose name ends in _data supplies the rows for its
// namesake. There is no init() here: the tests that need files make their own folder and prompt,
// declared before the engine and the designer so that they are destroyed after them.
class TestDesigner : public QObject
{
    Q_OBJECT

private slots:
    // Makes a chain of edits, undoes them all and compares the whole layout with the one at the
    // start, so an edit that leaves any trace behind fails here.
    void editsAreUndoneAndRedone()
    {
        LayoutEditor e(sample());
        const ReportLayout before = e.layout();
        // Both row fields: code spans 0 to 20 mm with its top at 0.5, rate spans 100 to 130 mm
        // with its top at 1.
        e.setSelection({{1, 0}, {1, 1}});
        // Aligning takes the outermost edge of the selection: the smaller top, 0.5, and below it
        // the larger right edge, 130.
        e.alignSelection(AlignEdge::Top);
        QCOMPARE(e.layout().bands[1].items[1].rect.top(), 0.5);
        e.alignSelection(AlignEdge::Right);
        QCOMPARE(e.layout().bands[1].items[0].rect.right(), 130.0);
        e.setBandHeight(BandKind::Row, 9);
        e.setBandHeight(BandKind::TableFooter, 12); // a missing band is added
        QCOMPARE(e.layout().band(BandKind::TableFooter)->height, 12.0);
        // Deleting empties the selection too, since its references would point at items that are
        // gone.
        e.deleteSelection();
        QVERIFY(e.layout().bands[1].items.empty());
        QVERIFY(e.selection().isEmpty());
        QVERIFY(e.isModified());
        while (e.undoStack()->canUndo())
            e.undoStack()->undo();
        // Undo brings back the selection as well as the items, though the deletion had cleared it.
        QCOMPARE(e.layout(), before);
        QCOMPARE(e.selection(), QList<ItemRef>({{1, 0}, {1, 1}}));
        // The first step redone is the first edit made, the alignment of the tops, which puts rate
        // back at 0.5.
        e.undoStack()->redo();
        QCOMPARE(e.layout().bands[1].items[1].rect.top(), 0.5);
    }

    // A vertical move is measured on the canvas, while an item's rect is relative to its band.
    // Crossing into another band therefore changes both the list that holds the item and the
    // origin of its y.
    void movingAcrossABandChangesTheItemsBand()
    {
        LayoutEditor e(sample());
        e.setSelection({{0, 0}});
        // From the page header (title at y 2) down into the rows, 1 mm below the row band's top.
        const double down = e.sectionRect(1).top() + 1 - e.canvasRect({0, 0}).top();
        // The title starts at x 10, so 5 mm to the right gives 15; its y becomes 1, counted from
        // the top of the rows.
        e.moveSelection({5, down});
        QVERIFY(e.layout().bands[0].items.empty());
        // The moved item is appended after the two fields, so it becomes item 2 of band 1 and the
        // selection follows it there.
        QCOMPARE(e.layout().bands[1].items.size(), std::size_t(3));
        QCOMPARE(e.layout().bands[1].items[2].text, QStringLiteral("Titolo"));
        QCOMPARE(e.layout().bands[1].items[2].rect.topLeft(), QPointF(15, 1));
        QCOMPARE(e.selection(), QList<ItemRef>({{1, 2}}));
        // Nothing goes past the left or top edge of its band.
        e.moveSelection({-100, 0});
        // 15 - 100 would be -85; the move stops at 0 instead.
        QCOMPARE(e.layout().bands[1].items[2].rect.left(), 0.0);
    }

    // Margins that leave no width for content are refused: 110 + 110 = 220 mm is more than the 210
    // mm of an upright A4 page. A refused page leaves the layout unmodified.
    void refusesAPageWithoutRoom()
    {
        LayoutEditor e(sample());
        PageSetup p = e.layout().page;
        p.margins = QMarginsF(110, 15, 110, 15);
        e.setPage(p);
        QVERIFY(!e.isModified());
        // Read again from the layout, so that the refused margins are not carried into the next
        // edit.
        p = e.layout().page;
        p.landscape = true;
        e.setPage(p);
        // The long side of A4 less the default side margins: 297 - 15 - 15 = 267 mm.
        QCOMPARE(e.layout().page.contentRect().width(), 267.0);
    }

    // Follows one project through the real window, from mouse edits to the file on disk. Each step
    // builds on the one before, so the expected numbers add up from the title's first rect of 10,
    // 2, 80 × 8 mm.
    void dragMoveResizeSaveAndReload()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        const QString path = home.file("prova.lst");
        QVERIFY(sample().save(path));
        ReportEngine ll;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, path, definedEngine(ll));
        QVERIFY(d.isValid());
        d.show();
        DesignerCanvas* c = d.canvas();
        LayoutEditor* e = d.editor();
        // The centre is far from the resize handles, so a drag from here moves the item.
        const QPointF title = e->canvasRect({0, 0}).center();
        drag(c, title, title + QPointF(12, 3));
        QCOMPARE(e->selection(), QList<ItemRef>({{0, 0}}));
        // 10 + 12 = 22 and 2 + 3 = 5. The press has also selected the title, with no separate
        // click.
        QCOMPARE(e->layout().bands[0].items[0].rect.topLeft(), QPointF(22, 5));
        // The handle at the bottom right corner resizes.
        const QPointF corner = e->canvasRect({0, 0}).bottomRight();
        drag(c, corner, corner + QPointF(-20, 2));
        // Pulling the corner by -20 and 2 turns 80 × 8 into 60 × 10, while the top left corner
        // stays where it was.
        QCOMPARE(e->layout().bands[0].items[0].rect.size(), QSizeF(60, 10));
        // Ctrl adds to the selection; Delete removes both.
        mouse(c, QEvent::MouseButtonPress, c->toPixels(e->canvasRect({1, 0}).center()), Qt::LeftButton);
        // A plain click replaces the selection, so the title is no longer in it and the Ctrl click
        // that follows brings the count to 2.
        mouse(c, QEvent::MouseButtonRelease, c->toPixels(e->canvasRect({1, 0}).center()), Qt::NoButton);
        mouse(c, QEvent::MouseButtonPress, c->toPixels(e->canvasRect({1, 1}).center()), Qt::LeftButton,
              Qt::ControlModifier);
        mouse(c, QEvent::MouseButtonRelease, c->toPixels(e->canvasRect({1, 1}).center()), Qt::NoButton);
        QCOMPARE(e->selection().size(), 2);
        QVERIFY(d.findChild<QAction*>("actAlignLeft")->isEnabled());
        QTest::keyClick(c, Qt::Key_Delete);
        QVERIFY(e->layout().bands[1].items.empty());
        // One undo brings back both fields: deleting a selection is a single step, whatever number
        // of items it holds.
        d.findChild<QAction*>("actUndo")->trigger();
        QCOMPARE(e->layout().bands[1].items.size(), std::size_t(2));
        d.findChild<QAction*>("actSave")->trigger();
        // Saving marks the present state as unmodified, and the file then loads back equal to the
        // layout in memory.
        QVERIFY(!e->isModified());
        QCOMPARE(*ReportLayout::load(path), e->layout());
        QCOMPARE(ReportLayout::load(path)->bands[0].items[0].rect, QRectF(22, 5, 60, 10));
        // Saving a project that already exists must ask nothing.
        QCOMPARE(prompt.shown.size(), 0);
    }

    // The designer opens no larger than the screen, so that its tools and the properties at its right
    // can be reached.
    void fitsTheScreen()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, home.file("nuovo.lst"), definedEngine(ll));
        QVERIFY(d.isValid());
        // The check needs a shown window, since the frame around it is known only from then on.
        d.show();
        // The available geometry leaves out task bars and the like, so this is stricter than the
        // full screen size.
        const QSize screen = d.screen()->availableGeometry().size();
        QVERIFY2(d.frameGeometry().width() <= screen.width() && d.frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                                .arg(d.frameGeometry().width())
                                .arg(d.frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
    }

    // The designer's buttons that the language table names take their captions from it.
    void buttonsFollowTheLanguageTable()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        home.writeFile("Language.lng", "[PULSANTI]\nSalva=Registra\nElimina=Togli\nChiudi=Esci\n");
        // The table has to be loaded before the designer is built, because the captions are taken
        // at construction.
        fnLoadLanguage();
        ReportEngine ll;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, home.file("nuovo.lst"), ll);
        // The table is reset before the captions are read, which shows that the designer holds
        // them itself, and keeps these words from reaching the tests that follow.
        fnResetLanguage();
        QCOMPARE(d.findChild<QAction*>("actSave")->text(), QStringLiteral("Registra"));
        QCOMPARE(d.findChild<QAction*>("actDelete")->text(), QStringLiteral("Togli"));
        QCOMPARE(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->text(),
                 QStringLiteral("Esci"));
    }

    // Sets properties through the inspector's boxes and checks them on the item in the editor. Its
    // last step renders the result with the values of definedEngine().
    void inspectorOffersTheDefinedNames()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, home.file("nuovo.lst"), definedEngine(ll));
        QVERIFY(d.isValid()); // a missing project starts a new one
        d.addItem(ItemKind::Field);
        // addItem selects what it has added. The reference stays good through the edits below,
        // since none of them adds, removes or moves an item.
        const ItemRef ref = d.editor()->selection().constFirst();
        QCOMPARE(d.editor()->layout().bands[std::size_t(ref.band)].kind, BandKind::Row);
        // A new field takes the first defined field name and lands in the rows, where field values
        // are printed.
        QCOMPARE(d.editor()->item(ref)->name, QStringLiteral("ALQ_Codice"));
        auto* names = d.findChild<QComboBox*>("cboNome");
        // The two ALQ_ fields only; the variable INT_CognomeRS is not offered for a field.
        QCOMPARE(names->count(), 2);
        names->setCurrentIndex(1);
        // Qt emits activated() only when a user picks an entry, not on setCurrentIndex(), so the
        // test has to emit it for the choice to reach the item.
        emit names->activated(1);
        auto* format = d.findChild<QComboBox*>("cboFormato");
        format->setCurrentIndex(format->findData(int(ValueFormat::Euro)));
        emit format->activated(format->currentIndex());
        // A check box needs no such help: setChecked() itself emits toggled().
        d.findChild<QCheckBox*>("chkGrassetto")->setChecked(true);
        auto* align = d.findChild<QComboBox*>("cboAllineamento");
        align->setCurrentIndex(align->findData(int(Qt::AlignRight)));
        emit align->activated(align->currentIndex());
        const ReportItem* it = d.editor()->item(ref);
        QCOMPARE(it->name, QStringLiteral("ALQ_Aliquota"));
        QCOMPARE(it->format, ValueFormat::Euro);
        QVERIFY(it->font.bold);
        // The alignment also holds a vertical part, so only the horizontal bits are compared.
        QCOMPARE(it->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // The preview lays the layout out with the data the print routine defined.
        const auto model = d.renderPreview();
        // The field defined as "22" now has the Euro format, so it reads "€ 22,00" on the first
        // page.
        QVERIFY(model);
        QVERIFY(model->pages.front().texts().contains("€ 22,00"));
    }

    // Enter in a property box takes its value and nothing more: it neither asks to save nor closes,
    // not even the second time.
    void enterInABoxOnlyCommitsTheValue_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        // Typed with the Italian comma but expected with a point, because the test turns the
        // stored numbers into text with QString::number(), which ignores the locale.
        QTest::addColumn<QString>("shown"); // what the layout then holds, as text
        QTest::newRow("text") << "txtTesto"
                              << "Intestazione"
                              << "Intestazione";
        QTest::newRow("left edge, mm") << "spnX"
                                       << "12,5"
                                       << "12.5";
        QTest::newRow("font size, pt") << "spnDimensione"
                                       << "14,5"
                                       << "14.5";
        QTest::newRow("page width, mm") << "spnLarghezzaPagina"
                                        << "200"
                                        << "200";
    }

    void enterInABoxOnlyCommitsTheValue()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SampleProject project;
        ScriptedPrompt& prompt = project.prompt;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, project.path, project.ll);
        d.show();
        d.addItem(ItemKind::Text);
        const ItemRef ref = d.editor()->selection().constFirst();
        auto* w = d.findChild<QWidget*>(box);
        QVERIFY(w);
        // The page width sits on the second tab, and a widget on a hidden tab cannot take the
        // focus.
        if (box == "spnLarghezzaPagina") d.findChild<QTabWidget*>()->setCurrentIndex(1);
        w->setFocus();
        // The old value is selected so that the typing replaces it instead of being inserted into
        // it.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) spin->selectAll();
        if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
        QTest::keyClicks(w, typed);
        QTest::keyClick(w, Qt::Key_Return);
        // Return and the keypad's Enter are different keys in Qt. The second press comes when the
        // value is already taken, the moment at which a dialog could treat the key as its default
        // button.
        QTest::keyClick(w, Qt::Key_Enter);
        QCOMPARE(prompt.shown.size(), 0);
        QVERIFY(d.isVisible());
        // The value is read from the layout rather than from the box, so text that was typed but
        // never committed does not pass.
        const ReportItem* it = d.editor()->item(ref);
        const QString now = box == "txtTesto" ? it->text
                            : box == "spnX"   ? QString::number(it->rect.x())
                            : box == "spnDimensione"
                                ? QString::number(it->font.pointSize)
                                : QString::number(d.editor()->layout().page.size.width());
        QCOMPARE(now, shown);
        QVERIFY(d.editor()->isModified());
    }

    // Edits make the undo text long; Salva and Anteprima stay on the tool bar of a designer as wide as
    // on a 1366-pixel screen.
    void saveAndPreviewStayOnTheToolBar()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, home.file("nuovo.lst"), ll);
        d.resize(1366 - 32, 700);
        d.show();
        auto* bar = d.findChild<QToolBar*>();
        // Tells whether an action's button can be clicked directly. A tool bar that is too narrow
        // hides the buttons that do not fit behind its extension arrow, so visibility is the test.
        const auto inReach = [bar](const char* name) {
            QWidget* button = bar->widgetForAction(bar->findChild<QAction*>(name));
            return button && button->isVisible();
        };
        QVERIFY(inReach("actSave"));
        // Three undoable edits; the last one gives undo its long description, "Righe per pagina".
        d.addItem(ItemKind::Text);
        d.editor()->setBandHeight(BandKind::TableFooter, 12);
        d.editor()->setRowsPerPage(3);
        // The tool bar arranges its buttons in posted events, which have to run before their
        // visibility is checked.
        QApplication::processEvents();
        // The caption stays short and the description goes to the tool tip; a caption that grew
        // would push other buttons off the bar.
        QCOMPARE(d.findChild<QAction*>("actUndo")->text(), QStringLiteral("Annulla"));
        QVERIFY(d.findChild<QAction*>("actUndo")->toolTip().contains("Righe per pagina"));
        QVERIFY(inReach("actSave"));
        QVERIFY(inReach("actPreview"));
        d.findChild<QAction*>("actUndo")->trigger();
        // Only the last edit is undone: the rows per page go from 3 back to the initial 0.
        QCOMPARE(d.editor()->layout().rowsPerPage, 0);
        QVERIFY(d.findChild<QAction*>("actRedo")->isEnabled());
    }

    // The first save of a session keeps the project as it was beside it; later saves of the session
    // keep that one, and the next session keeps what the last one left.
    void saveKeepsThePreviousProjectBeside()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        const QString path = home.file("prova.lst");
        QVERIFY(sample().save(path));
        // The raw bytes are kept, so that the backup is compared as a file and not merely as an
        // equal layout.
        const QByteArray shipped = contents(path);
        ReportEngine ll;
        QByteArray afterFirstSession;
        {
            // A session is the life of one ReportDesigner, so the braces mark where each ends. The
            // row height goes from 6 to 8 and 9 here, and the backup still holds the file with 6.
            ReportDesigner d(nullptr, "Designer", ProjectType::List, path, ll);
            d.editor()->setBandHeight(BandKind::Row, 8);
            QVERIFY(d.save());
            d.editor()->setBandHeight(BandKind::Row, 9);
            QVERIFY(d.save());
            QCOMPARE(contents(path + ".bak"), shipped);
            afterFirstSession = contents(path);
        }
        {
            ReportDesigner d(nullptr, "Designer", ProjectType::List, path, ll);
            d.editor()->setBandHeight(BandKind::Row, 10);
            QVERIFY(d.save());
            QCOMPARE(contents(path + ".bak"), afterFirstSession);
            // The second session saved 10, and the backup holds the 9 that the first one ended
            // with, not its intermediate 8.
            QCOMPARE(ReportLayout::load(path + ".bak")->band(BandKind::Row)->height, 9.0);
        }
        // A new project has nothing to keep.
        ReportDesigner d(nullptr, "Designer", ProjectType::List, home.file("nuovo.lst"), ll);
        QVERIFY(d.save());
        QVERIFY(!QFileInfo::exists(home.file("nuovo.lst.bak")));
        QCOMPARE(prompt.shown.size(), 0);
    }

    // Points and millimetres alike show the Italian decimal comma, whatever the system's language.
    void lengthsShowTheDecimalComma()
    {
        // A default-constructed QLocale is a copy of the current default, kept here to be put
        // back.
        const QLocale before;
        // Under a locale with a decimal point, a comma in the boxes can come only from the
        // designer itself.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestProgramFolder home;
        ScriptedPrompt prompt;
        ReportEngine ll;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, home.file("nuovo.lst"), ll);
        // Put back as soon as the designer is built, before any check can leave the test early.
        QLocale::setDefault(before);
        d.addItem(ItemKind::Text);
        const QList<QDoubleSpinBox*> boxes = d.findChildren<QDoubleSpinBox*>();
        // Guards the loop below, which would pass without checking anything if no box were found.
        QVERIFY(boxes.size() > 10);
        for (QDoubleSpinBox* box : boxes) {
            QVERIFY2(box->text().contains(',') && !box->text().contains('.'),
                     qPrintable(box->objectName() + ": " + box->text()));
        }
        QCOMPARE(d.findChild<QDoubleSpinBox*>("spnDimensione")->text(), QStringLiteral("9,0 pt"));
    }

    void closingAsksToSaveChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes saves") << int(vbYes) << true << true;
        QTest::newRow("no discards") << int(vbNo) << true << false;
        QTest::newRow("cancel stays") << int(vbCancel) << false << false;
    }

    // Changes the row height from 6 to 12 mm and closes through reject(). The outcome is judged by
    // the window and by the file on disk, not by the editor's own state.
    void closingAsksToSaveChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        SampleProject project;
        ScriptedPrompt& prompt = project.prompt;
        const QString& path = project.path;
        ReportDesigner d(nullptr, "Designer", ProjectType::List, path, project.ll);
        d.show();
        d.editor()->setBandHeight(BandKind::Row, 12);
        // Queued before reject(), which asks the question and acts on the answer within the same
        // call.
        prompt.answers.push_back(answer);
        d.reject();
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(!d.isVisible(), closed);
        QCOMPARE(ReportLayout::load(path)->band(BandKind::Row)->height, saved ? 12.0 : 6.0);
    }

    // Goes through the entry points the program uses, first without the print right and then with
    // it. The prompt's lists grow through the whole test, so the counts are running totals.
    void printButtonOpensTheDesignerWithTheRight()
    {
        TestProgramFolder home;
        ScriptedPrompt prompt;
        makeCompanyArchive();
        home.installResources();
        // The program's own designer, for this test only: none again when it ends.
        const ScopedHook designer(&ReportEngine::setDesigner, ReportEngine::Designer{});
        registerReportDesigner();
        ReportEngine ll;
        grantPrintRight(false);
        fnLLDesignLayout(ll, nullptr, programPath("REPORTS/aliquote_iva.lst"), LL_PROJECT_LIST);
        // Without the right no dialog has opened; the user has seen the refusal and nothing else.
        QCOMPARE(prompt.dialogTitles, QStringList());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.front().text,
                 QStringLiteral("L'Utente non è abilitato al tipo di operazione richiesta!"));

        grantPrintRight(true);
        QStringList names;
        // Runs in place of the user while the designer is open: it notes the names the layout
        // uses, then closes the dialog. names must outlive the call, as it is captured by
        // reference.
        prompt.dialogs.push_back([&names](QDialog* dialog) {
            auto* d = qobject_cast<ReportDesigner*>(dialog);
            names = d->editor()->layout().referencedNames();
            return int(QDialog::Rejected);
        });
        PrintReportRequest request{"aliquote_iva.lst", "tblAliquoteIVA", "ALQ", false, {}, {}, {}, false};
        // The last argument opens the designer instead of the preview.
        fnLLRunReport(ll, nullptr, request, true);
        QCOMPARE(prompt.dialogTitles, QStringList({"Designer"}));
        QVERIFY(names.contains("ALQ_Aliquota"));

        // A project of the other type is refused with a message, and the designer does not open.
        fnLLDesignLayout(ll, nullptr, programPath("REPORTS/aliquote_iva.lst"), LL_PROJECT_LABEL);
        // Still the one dialog from before, while the messages have gone from one to two.
        QCOMPARE(prompt.dialogTitles.size(), 1);
        QCOMPARE(prompt.shown.size(), 2);
    }

    // What the user reads about a damaged project, from the print button and from the designer, is
    // Italian: no phrase of the file reader or of the JSON parser comes through in English.
    void aDamagedProjectIsReportedInItalian_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short") << QByteArray(R"({"format":"tavendo4-report","version":1,"ty)")
                                   << "il file è danneggiato";
        QTest::newRow("garbage at the end")
            << QByteArray(R"({"format":"tavendo4-report","version":1,"type":"list"} x)")
            << "il file è danneggiato";
        QTest::newRow("foreign") << QByteArray(R"({"type":"list"})") << "il file non è un progetto di stampa";
        QTest::newRow("band twice") << QByteArray(R"({"format":"tavendo4-report","version":1,"type":"list",)"
                                                  R"("bands":[{"kind":"row"},{"kind":"row"}]})")
                                    << "la banda \"Righe\" compare due volte";
    }

    // Opens the same damaged file by both routes, printing and designing, and expects one message
    // from each with the same reason inside.
    void aDamagedProjectIsReportedInItalian()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TestProgramFolder home;
        ScriptedPrompt prompt;
        grantPrintRight(true);
        registerReportDesigner();
        home.writeFile("rotto.lst", content);
        const QString path = home.file("rotto.lst");
        ReportEngine ll;
        PrintRecordset rsVars({{"CognomeRS", PrintType::Text}}, {{QStringLiteral("Ferramenta Rossi")}});
        PrintRecordset rsFields({{"Codice", PrintType::Text}}, {{QStringLiteral("4")}});
        fnLLPrintList(LL_PRINT_PREVIEW, rsVars, "INT", rsFields, "ALQ", ll, path, nullptr, false);
        fnLLDesignLayout(ll, nullptr, path, LL_PROJECT_LIST);
        // Taken out again right after its use: a failing check below returns from the test at once
        // and would leave the designer registered for the next one.
        ReportEngine::setDesigner({});

        // The words of the reader's former English texts and of Qt's JSON parser messages.
        static const QStringList english{
            "not",      "report",       "project", "cannot",      "open",    "unknown",   "kind",
            "band",     "given",        "twice",   "newer",       "version", "page",      "size",
            "margins",  "out",          "range",   "write",       "type",    "item",      "error",
            "occurred", "unterminated", "object",  "missing",     "name",    "separator", "array",
            "value",    "illegal",      "invalid", "termination", "number",  "escape",    "sequence",
            "string",   "after",        "comma",   "too",         "deeply",  "nested",    "document",
            "large",    "garbage",      "at",      "the",         "end",     "of",        "format"};
        for (const ScriptedPrompt::Shown& s : prompt.shown) {
            // The path is removed first, since its folder names could contain one of the English
            // words. The rest is split at whatever is not a letter, so whole words are compared
            // and a word that merely contains "at" does not count.
            const QStringList words = QString(s.text).remove(path).toLower().split(
                QRegularExpression("[^\\p{L}]+"), Qt::SkipEmptyParts);
            for (const QString& w : words)
                QVERIFY2(!english.contains(w), qPrintable(s.text));
        }
        QCOMPARE(prompt.dialogTitles, QStringList()); // neither the preview nor the designer opened
        QCOMPARE(prompt.shown.size(), 2);
        // The print routine adds its error code after the reason; the designer's message has the
        // same reason without a code.
        QCOMPARE(prompt.shown[0].text, QStringLiteral("Impossibile aprire il progetto di stampa %1: %2. - %3")
                                           .arg(path, reason)
                                           .arg(LL_ERR_BAD_PROJECT));
        QCOMPARE(prompt.shown[1].text,
                 QStringLiteral("Impossibile aprire il progetto %1: %2.").arg(path, reason));
    }
};

// The test class is declared in this source file, so its moc output has to be included here for
// the program to link.
QTEST_MAIN(TestDesigner)
#include "test_designer.moc"
