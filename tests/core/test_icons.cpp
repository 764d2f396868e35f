/*
 * Checks the program's pictures as they are really rendered, not just that their files are named.
 * Roles lead to paths, icons and pixmaps, and the tests look at the pixels or file bytes that come
 * out. The last test covers the button built on such a picture, whose state and clicks go through
 * its action.
 */
#include "Icons.h"
#include "Language.h"
#include "TestSupport.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QToolButton>

namespace {
// How many pixels of the picture are not fully transparent.
int drawnPixels(const QPixmap& pixmap)
{
    // A fixed format with an alpha channel lets the same test serve pictures of whatever format
    // the pixmap has.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++n;
    return n;
}
} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyRoleHasItsOwnDrawnPicture()
    {
        QSet<QString> paths;
        // Roles are walked by number, so Count must stay last and the values contiguous from 0.
        for (int i = 0; i < int(IconRole::Count); ++i) {
            const auto role = IconRole(i);
            const QString path = t4IconPath(role);
            QVERIFY2(!paths.contains(path), qPrintable(path));
            paths.insert(path);
            const QIcon icon = t4Icon(role);
            QVERIFY2(!icon.isNull(), qPrintable(path));
            const QPixmap small = icon.pixmap(QSize(24, 24));
            QVERIFY2(!small.isNull(), qPrintable(path));
            // A pixmap can be non-null and still blank, so some visible pixels are required too.
            QVERIFY2(drawnPixels(small) > 20, qPrintable(path));
        }
    }

    void splashHasItsSize()
    {
        const QPixmap splash = t4Pixmap(IconRole::Splash);
        QCOMPARE(splash.size(), QSize(400, 263));
        // Every pixel must show something: a transparent one would lower the count.
        QCOMPARE(drawnPixels(splash), 400 * 263);
        QCOMPARE(t4Pixmap(IconRole::Salva, QSize(32, 32)).size(), QSize(32, 32));
    }

    void lockRetryFramesAreTenDifferentPictures()
    {
        QSet<QByteArray> frames;
        for (int f = 1; f <= 10; ++f) {
            QFile file(t4IconPath(lockRetryFrame(f)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The set holds file contents, so two frames with identical bytes under different
            // paths would leave fewer than ten.
            frames.insert(file.readAll());
        }
        QCOMPARE(frames.size(), 10);
        QCOMPARE(lockRetryFrame(1), IconRole::LockRetry1);
        QCOMPARE(lockRetryFrame(10), IconRole::LockRetry10);
    }

    void lookupButtonRestsInItsOwnLook()
    {
        const QIcon lookup = t4Icon(IconRole::Lookup);
        const QImage resting = lookup.pixmap(QSize(24, 24), QIcon::Normal).toImage();
        const QImage hovered = lookup.pixmap(QSize(24, 24), QIcon::Active).toImage();
        QCOMPARE(resting, t4Icon(IconRole::LookupResting).pixmap(QSize(24, 24)).toImage());
        // Without this, the comparison above would also pass if the icon had one picture for both
        // modes.
        QVERIFY(resting != hovered);
    }

    void pictureButtonHasHandCursorAndToolTip()
    {
        QToolButton button;
        QAction* action = fnPictureButton(&button, IconRole::Nuovo, QStringLiteral("Nuovo"));
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button.toolTip(), QStringLiteral("Nuovo"));
        QVERIFY(button.autoRaise());
        QVERIFY(!button.icon().isNull());
        // A click triggers the button's action; the action enables the button.
        QCOMPARE(button.defaultAction(), action);
        int triggered = 0;
        QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        button.click();
        QCOMPARE(triggered, 1);
        action->setEnabled(false);
        QVERIFY(!button.isEnabled());
        // A click on a disabled button does nothing, so the count stays at 1.
        button.click();
        QCOMPARE(triggered, 1);
    }
};

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
