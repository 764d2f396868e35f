// The keys every window has from its desktop: Enter on a focused button, Tab out of a grid, and the
// space and Tab in a list box.
#include "PlatformKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dialog as the windows make them: a box, a list box, a grid of three rows, a default button, two
// more push buttons (one kept off the default role) and a tool button.
struct Dialog
{
    QDialog d;
    QLineEdit* box = new QLineEdit(&d);
    QComboBox* list = new QComboBox(&d);
    QTableView* grid = new QTableView(&d);
    QStandardItemModel rows{3, 2};
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &d);
    QPushButton* other = new QPushButton(QStringLiteral("Altro"), &d);
    QPushButton* plain = new QPushButton(QStringLiteral("Semplice"), &d);
    QToolButton* tool = new QToolButton(&d);
    int pressedOk = 0, returned = 0;

    Dialog()
    {
        box->setObjectName(QStringLiteral("box"));
        list->setObjectName(QStringLiteral("list"));
        grid->setObjectName(QStringLiteral("grid"));
        other->setObjectName(QStringLiteral("other"));
        list->addItems({QString(), QStringLiteral("Fatturato"), QStringLiteral("Fattura Accompagnatoria"),
                        QStringLiteral("Fattura Differita"), QStringLiteral("Fattura Immediata"),
                        QStringLiteral("Preventivo")});
        grid->setModel(&rows);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        ok->setDefault(true);
        plain->setAutoDefault(false);
        auto* layout = new QVBoxLayout(&d);
        for (QWidget* w : std::initializer_list<QWidget*>{box, list, grid, ok, other, plain, tool})
            layout->addWidget(w);
        QObject::connect(ok, &QPushButton::clicked, &d, [this] { ++pressedOk; });
        QObject::connect(box, &QLineEdit::returnPressed, &d, [this] { ++returned; });
        fnPlatformKeys(&d);
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }
};

} // namespace

class TestPlatformKeys : public QObject
{
    Q_OBJECT

private slots:
    // Enter presses the focused button, whichever it is, and only that one; in a box Enter stays the
    // box's and the dialog's (the default button), as before.
    void enterPressesTheFocusedButton()
    {
        Dialog t;
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{t.other, t.plain, t.tool}) {
            QSignalSpy clicked(b, &QAbstractButton::clicked);
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
            QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(clicked.size(), 2);
        }
        QCOMPARE(t.pressedOk, 0);
        QVERIFY(t.d.isVisible());

        t.box->setFocus();
        QTest::keyClick(t.box, Qt::Key_Return);
        QCOMPARE(t.returned, 1);
        QCOMPARE(t.pressedOk, 1);

        // A disabled button takes no Enter, nor does Ctrl+Enter press a button.
        QSignalSpy clicked(t.plain, &QAbstractButton::clicked);
        t.plain->setFocus();
        QTest::keyClick(t.plain, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicked.size(), 0);
    }

    // Tab and Shift+Tab leave the grid for the controls beside it; the grid that takes the focus marks
    // its current row, the first when it had none, and keeps a row the user chose.
    void tabLeavesTheGrid()
    {
        Dialog t;
        QVERIFY(!t.grid->currentIndex().isValid());
        t.list->setFocus();
        QTest::keyClick(t.list, Qt::Key_Tab);
        QCOMPARE(t.d.focusWidget(), t.grid);
        QCOMPARE(t.grid->currentIndex().row(), 0);
        QVERIFY(t.grid->selectionModel()->isRowSelected(0, {}));

        QTest::keyClick(t.grid, Qt::Key_Down);
        QCOMPARE(t.grid->currentIndex().row(), 1);
        QTest::keyClick(t.grid, Qt::Key_Tab);
        QCOMPARE(t.d.focusWidget(), t.ok);
        t.grid->selectionModel()->clearSelection();
        QTest::keyClick(t.ok, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(t.d.focusWidget(), t.grid);
        QCOMPARE(t.grid->currentIndex().row(), 1);
        QVERIFY(t.grid->selectionModel()->isRowSelected(1, {}));
        QTest::keyClick(t.grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(t.d.focusWidget(), t.list);

        // An empty grid still lets Tab through.
        t.rows.setRowCount(0);
        t.grid->setFocus();
        QTest::keyClick(t.grid, Qt::Key_Tab);
        QCOMPARE(t.d.focusWidget(), t.ok);
    }

    // A space in a closed list box searches like a letter, going on from the letters before it; the
    // list stays closed and Tab leaves the box.
    void spaceSearchesInAListBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("space then a letter") << "Fattura I"
                                             << "Fattura Immediata";
        QTest::newRow("space after a word that goes on without it") << "Fattura "
                                                                    << "Fattura Accompagnatoria";
    }
    void spaceSearchesInAListBox()
    {
        QFETCH(QString, typed);
        Dialog t;
        QSignalSpy activated(t.list, &QComboBox::activated);
        t.list->setFocus();
        QTest::keyClicks(t.list, typed);
        QTEST(t.list->currentText(), "chosen");
        QVERIFY(!t.list->view()->isVisible());
        QVERIFY(!activated.isEmpty());
        QTest::keyClick(t.list, Qt::Key_Tab);
        QCOMPARE(t.d.focusWidget(), t.grid);
    }

    // Tab in an open list takes the highlighted item, closes the list and goes on, either way.
    void tabLeavesAnOpenList_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("next");
        QTest::newRow("Tab") << int(Qt::NoModifier) << "grid";
        QTest::newRow("Shift+Tab") << int(Qt::ShiftModifier) << "box";
    }
    void tabLeavesAnOpenList()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, next);
        Dialog t;
        t.list->setFocus();
        t.list->showPopup();
        QTRY_VERIFY(t.list->view()->isVisible());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(t.list->view(), Qt::Key_Down);
        QTest::keyClick(t.list->view(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!t.list->view()->isVisible());
        QCOMPARE(t.list->currentText(), QStringLiteral("Fattura Differita"));
        QTRY_COMPARE(t.d.focusWidget()->objectName(), next);
    }

    // A control added after the keys were installed has them too.
    void laterControlsToo()
    {
        Dialog t;
        auto* button = new QPushButton(QStringLiteral("Nuovo"), &t.d);
        t.d.layout()->addWidget(button);
        button->show();
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(t.pressedOk, 0);
    }
};

QTEST_MAIN(TestPlatformKeys)
#include "test_platformkeys.moc"
