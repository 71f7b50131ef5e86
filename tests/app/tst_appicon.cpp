// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppIcon.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QTest>

// Checks the application's icon by sampling single pixels of the drawn image and by comparing the
// whole image with the installed SVG. Each _data method supplies square sides, and Qt Test runs
// the method of the same name once per row. The SVG is read from the path the build passes in as
// VANDRELL_SCALABLE_ICON.
class TestAppIcon : public QObject {
    Q_OBJECT
private slots:
    void tileFillsTheSquare_data();
    void tileFillsTheSquare();
    void iconOffersTheHeaderSize();
    void scalableIconIsTheSameDrawing_data();
    void scalableIconIsTheSameDrawing();
};

void TestAppIcon::tileFillsTheSquare_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("tray menu size") << 16;
    QTest::newRow("header at twice the pixel ratio") << 60;
    QTest::newRow("installed size") << 256;
}

void TestAppIcon::tileFillsTheSquare()
{
    QFETCH(int, side);
    const QImage image = AppIcon::image(side);
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // Half way along the second row from the bottom: pixel (8, 14) for side 16.
    const QColor edge = image.pixelColor(side / 2, side - 2);
    QCOMPARE(edge.alpha(), 255);
    QVERIFY2(edge.green() > edge.red() + 60, "the tile must be green-teal near its edge");
    // The fractions make the sample follow the drawing's size: pixel (11, 6) for side 16, (181,
    // 110) for side 256.
    const QColor node = image.pixelColor(int(side * 0.71), int(side * 0.43));
    QVERIFY2(node.red() > 230 && node.green() > 230 && node.blue() > 230, "a white node must sit on the tile");
}

void TestAppIcon::iconOffersTheHeaderSize()
{
    const QIcon icon = AppIcon::icon();
    QVERIFY(!icon.isNull());
    // An icon may hand out a smaller pixmap than asked for, so equal sizes show that 30 is really
    // on offer.
    QCOMPARE(icon.pixmap(QSize(30, 30)).size(), QSize(30, 30));
}

void TestAppIcon::scalableIconIsTheSameDrawing_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("small") << 32;
    QTest::newRow("largest installed") << 256;
    QTest::newRow("larger than any PNG") << 512;
}

// The installed SVG is drawn by hand after AppIcon's code: both must give the same picture, so that a
// change to one without the other shows here.
void TestAppIcon::scalableIconIsTheSameDrawing()
{
    QFETCH(int, side);
    QImageReader reader(QStringLiteral(VANDRELL_SCALABLE_ICON));
    // Set before read(), so that the SVG is rendered at this size and not scaled as a finished
    // picture.
    reader.setScaledSize(QSize(side, side));
    // A failed read gives a null image, which stays null through the conversion and is caught by
    // the next check.
    const QImage scalable = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!scalable.isNull(), qPrintable(reader.errorString()));
    const QImage drawn = AppIcon::image(side).convertToFormat(QImage::Format_ARGB32);

    // Mean difference over every channel of every pixel, in per cent of the full range.
    qint64 difference = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb a = scalable.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) +
                          qAbs(qAlpha(a) - qAlpha(b));
        }
    }
    // Four channels of 255 steps per pixel are the full range: for side 32 that is 1044480, so a
    // summed difference of 1044 passes and 1045 fails.
    const double percent = 100.0 * double(difference) / (4.0 * 255.0 * side * side);
    QVERIFY2(percent < 0.1, qPrintable(QStringLiteral("the pictures differ by %1 %").arg(percent)));
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
