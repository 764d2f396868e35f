// The real prompt service's pick list, driven as a user would: the answer is the position of the
// item chosen, also when two items read alike, and nothing when the list is cancelled.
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
};

QTEST_MAIN(TestPromptService)
#include "test_promptservice.moc"
