// The real prompt service driven as a user would: the pick list answers the position of the item chosen,
// also when two items read alike, and nothing when the list is cancelled; Enter on a question takes its
// default button.
#include "PromptService.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QtTest>

namespace {

// Once the modal list is up, chooses an item (or none) and closes it.
void answerPickList(int index)
{
    QTimer::singleShot(0, [index] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) return answerPickList(index); // not shown yet
        if (index < 0) return dlg->reject();
        dlg->findChild<QComboBox*>()->setCurrentIndex(index);
        dlg->accept();
    });
}

// Once the modal box is up, presses Enter in it.
void pressEnterOnTheModal()
{
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return pressEnterOnTheModal(); // not shown yet
        QTest::keyClick(box, Qt::Key_Return);
    });
}

} // namespace

class TestPromptService : public QObject
{
    Q_OBJECT

private slots:
    void pickList_data()
    {
        QTest::addColumn<int>("choose");
        QTest::addColumn<int>("answer"); // -1: nothing
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("the second of two alike") << 2 << 2;
        QTest::newRow("cancelled") << -1 << -1;
    }
    void pickList()
    {
        QFETCH(int, choose);
        QFETCH(int, answer);
        QtPromptService service;
        answerPickList(choose);
        const std::optional<int> got = service.pick(
            nullptr, QStringLiteral("Comune"), QString(),
            {QStringLiteral("Livo (CO)"), QStringLiteral("Livo (TN)"), QStringLiteral("Livo (TN)")});
        QCOMPARE(got.value_or(-1), answer);
    }

    // Enter on a question takes its default button: Yes, except where Yes throws work away.
    void enterTakesTheDefault_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("plain question") << int(MsgButtons::YesNo) << int(vbYes);
        QTest::newRow("dropping pending work") << int(MsgButtons::YesNoDefaultNo) << int(vbNo);
    }
    void enterTakesTheDefault()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QtPromptService service;
        pressEnterOnTheModal();
        QCOMPARE(service.message(MsgIcon::Exclamation, MsgButtons(buttons), QStringLiteral("Articoli"),
                                 QStringLiteral("Confermi l'annullamento delle operazioni in corso?")),
                 answer);
    }
};

QTEST_MAIN(TestPromptService)
#include "test_promptservice.moc"
