#include "ctrProgress.h"

#include <QImage>
#include <QTest>

namespace {

QImage grab(ctrProgress& bar)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    bar.render(&image);
    return image;
}

bool isFill(QRgb pixel, QRgb fill)
{
    // The hatch paints some pixels of the bar light grey; the others keep the fill.
    return pixel == fill || pixel == qRgb(0xE0, 0xE0, 0xE0);
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void barGeometry_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("bar");

        QTest::newRow("below 0 is 0") << QSize(250, 20) << 0 << -5 << QRect(0, 0, 0, 20);
        QTest::newRow("above 100 is 100") << QSize(250, 20) << 0 << 250 << QRect(0, 0, 250, 20);
        QTest::newRow("2.5 to even 2") << QSize(250, 20) << 0 << 1 << QRect(0, 0, 2, 20);
        QTest::newRow("7.5 to even 8") << QSize(250, 20) << 0 << 3 << QRect(0, 0, 8, 20);
        QTest::newRow("full") << QSize(250, 20) << 0 << 100 << QRect(0, 0, 250, 20);
        QTest::newRow("60.5 exact, not 61") << QSize(110, 20) << 0 << 55 << QRect(0, 0, 60, 20);
        QTest::newRow("vertical from the bottom") << QSize(40, 100) << 1 << 30 << QRect(0, 70, 40, 30);
        QTest::newRow("vertical empty") << QSize(40, 100) << 1 << 0 << QRect(0, 100, 40, 0);
        QTest::newRow("vertical 0.5 to even 0") << QSize(40, 50) << 1 << 1 << QRect(0, 50, 40, 0);
        QTest::newRow("unknown orientation lays out nothing") << QSize(250, 20) << 2 << 50 << QRect();
    }

    void barGeometry()
    {
        QFETCH(QSize, size);
        QFETCH(int, orientation);
        QFETCH(int, value);
        QFETCH(QRect, bar);
        QCOMPARE(ctrProgress::barRect(size, orientation, value), bar);
    }

    void newControlAndItsProperties()
    {
        ctrProgress bar;
        QCOMPARE(bar.BackColor(), 0x8000000Fu);
        QCOMPARE(bar.FillColor(), 10841402u);
        QCOMPARE(bar.Orientation(), 0);
        QVERIFY(bar.Show3D());
        QCOMPARE(bar.Value(), 100);

        bar.setValue(-5);
        QCOMPARE(bar.Value(), 0);
        bar.setValue(250);
        QCOMPARE(bar.Value(), 100);
        bar.setOrientation(7);
        QCOMPARE(bar.Orientation(), 7);
        QVERIFY(bar.bar().isEmpty());
        // The same properties reach Qt's property system.
        QVERIFY(bar.setProperty("Value", 40));
        QCOMPARE(bar.property("Value").toInt(), 40);
    }

    void resizeKeepsThePercentage()
    {
        ctrProgress bar;
        bar.resize(250, 20);
        bar.setValue(3);
        QCOMPARE(bar.bar(), QRect(0, 0, 8, 20));
        bar.resize(110, 20);
        bar.setValue(55);
        QCOMPARE(bar.bar(), QRect(0, 0, 60, 20));
        bar.resize(220, 20);
        QCOMPARE(bar.bar(), QRect(0, 0, 121, 20));
    }

    void colours()
    {
        QPalette palette;
        palette.setColor(QPalette::Button, QColor(1, 2, 3));
        QCOMPARE(ctrProgress::toColor(0x8000000F, palette), QColor(1, 2, 3));
        // Red in the lowest byte.
        QCOMPARE(ctrProgress::toColor(0xA56D3A, palette), QColor(0x3A, 0x6D, 0xA5));
    }

    void drawing()
    {
        ctrProgress bar;
        bar.resize(100, 20);
        bar.setBackColor(0x00FF00); // green background, to tell it from the bar
        bar.setValue(50);
        const QRgb fill = qRgb(0x3A, 0x6D, 0xA5);
        QImage image = grab(bar);

        // Sunken border: dark top and left, white bottom and right.
        QCOMPARE(image.pixel(10, 0), qRgb(0x80, 0x80, 0x80));
        QCOMPARE(image.pixel(0, 10), qRgb(0x80, 0x80, 0x80));
        QCOMPARE(image.pixel(10, 19), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(image.pixel(99, 10), qRgb(0xFF, 0xFF, 0xFF));
        // The bar covers the left half, the background shows on the right.
        QCOMPARE(image.pixel(75, 10), qRgb(0, 0xFF, 0));
        QVERIFY(isFill(image.pixel(25, 10), fill));
        // Vertical hatch lines: down one column the colour never changes, along a row it does.
        bool hatchSeen = false;
        for (int x = 1; x < 49; ++x) {
            const QRgb top = image.pixel(x, 2);
            for (int y = 3; y < 18; ++y)
                QCOMPARE(image.pixel(x, y), top);
            hatchSeen = hatchSeen || top == qRgb(0xE0, 0xE0, 0xE0);
            QVERIFY(isFill(top, fill));
        }
        QVERIFY(hatchSeen);

        // Without the border the bar keeps its size and the edges show bar and background.
        bar.setShow3D(false);
        image = grab(bar);
        QVERIFY(isFill(image.pixel(10, 0), fill));
        QCOMPARE(image.pixel(99, 10), qRgb(0, 0xFF, 0));
        QCOMPARE(bar.bar(), QRect(0, 0, 50, 20));

        // Vertical: horizontal hatch lines, the bar at the bottom.
        bar.resize(20, 100);
        bar.setOrientation(1);
        bar.setValue(30);
        image = grab(bar);
        QCOMPARE(image.pixel(10, 60), qRgb(0, 0xFF, 0));
        bool rowHatch = false;
        for (int y = 71; y < 99; ++y) {
            const QRgb left = image.pixel(1, y);
            for (int x = 2; x < 19; ++x)
                QCOMPARE(image.pixel(x, y), left);
            rowHatch = rowHatch || left == qRgb(0xE0, 0xE0, 0xE0);
        }
        QVERIFY(rowHatch);
    }
};

QTEST_MAIN(TestProgress)
#include "test_progress.moc"
