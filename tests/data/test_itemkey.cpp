// The item key read piece by piece: the ids a document row's key carries, the group level of a tree's
// keys, and what a short or foreign key gives.
#include "ItemKey.h"

#include <QTest>

class TestItemKey : public QObject
{
    Q_OBJECT

private slots:
    void pieces_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kindAndLevel");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("group");

        // The pieces have fixed widths: five characters for kind and level, eight digits for each
        // id, four for the counter. 12, 4711 and 3 go in padded with zeros and come back as plain
        // numbers.
        QTest::newRow("stored document row") << ItemKey::build("ART", "01", 12, 4711, 3) << "ART01"
                                             << qint64(12) << qint64(4711) << 3 << false;
        QTest::newRow("row not saved yet")
            << ItemKey::build("ART", "01", 7, 0, 1) << "ART01" << qint64(7) << qint64(0) << 1 << false;
        // 99999999 and 9999 fill their eight and four digits with no padding left, so a piece read
        // one character too far or too short would show.
        QTest::newRow("widest ids") << ItemKey::build("ART", "01", 99999999, 12345678, 9999) << "ART01"
                                    << qint64(99999999) << qint64(12345678) << 9999 << false;
        // The character 'M' goes in as its code, 77, so a group's letter travels in the digits of
        // the first id.
        QTest::newRow("group node") << ItemKey::build("ART", "00", 'M', 0, 1) << "ART00" << qint64('M')
                                    << qint64(0) << 1 << true;
        QTest::newRow("two-letter kind")
            << ItemKey::build("01", "SOG", 5, 0, 1) << "01SOG" << qint64(5) << qint64(0) << 1 << false;
        QTest::newRow("empty") << QString() << QString() << qint64(0) << qint64(0) << 0 << false;
        // Thirteen characters end right after the first id: 12 is still read, and the missing
        // second id and counter come out as 0.
        QTest::newRow("cut short") << QStringLiteral("ART0100000012") << "ART01" << qint64(12) << qint64(0)
                                   << 0 << false;
    }
    void pieces()
    {
        QFETCH(QString, key);
        const ItemKey k(key);
        QCOMPARE(k.text(), key);
        QTEST(k.kindAndLevel(), "kindAndLevel");
        QTEST(k.firstId(), "first");
        QTEST(k.secondId(), "second");
        QTEST(k.counter(), "counter");
        QTEST(k.isGroup(), "group");
    }

    void buildsTwentyFiveCharacters()
    {
        // The spelled-out key pins the widths, which a build and a read that changed together
        // would not reveal.
        const QString key = ItemKey::build("ART", "01", 12, 4711, 3);
        QCOMPARE(key, QStringLiteral("ART0100000012000047110003"));
        QCOMPARE(key.size(), 25);
    }
};

QTEST_GUILESS_MAIN(TestItemKey)
#include "test_itemkey.moc"
