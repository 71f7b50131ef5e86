// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarIcon.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QTest>

#include <cmath>

namespace {

// A point given in the icon's own coordinates (points, origin bottom left) as a pixel of the image.
QPoint pixelAt(const QImage &image, QPointF point)
{
    // The y axis is flipped because image rows count from the top. At ratio 4 the point (6.5, 4.9)
    // becomes column 26 and row 52, from 13.1 * 4 = 52.4 cut down. A point with y = 0 would land
    // one row below the image, so points must lie above the bottom edge.
    const qreal ratio = image.devicePixelRatio();
    return QPoint(int(point.x() * ratio), int((18.0 - point.y()) * ratio));
}

int alphaAt(const QImage &image, QPointF point)
{
    return qAlpha(image.pixel(pixelAt(image, point)));
}

} // namespace

// Checks the tray glyph in its three forms: the image from render(), the QIcon from icon() and the
// SVG from symbolicSvg(). The first tests pin down render() itself by size and by sampled points;
// the last two then take its output as the reference for the icon and the SVG.
class TestMenuBarIcon : public QObject {
    Q_OBJECT
private slots:
    void imagesAreEighteenPointsSquare_data();
    void imagesAreEighteenPointsSquare();
    void imagesDifferOnlyInTheTopRightCorner_data();
    void imagesDifferOnlyInTheTopRightCorner();
    void nodesAreFilledAndLinksDotted_data();
    void nodesAreFilledAndLinksDotted();
    void iconDrawsTheGlyphSharpAtEverySize_data();
    void iconDrawsTheGlyphSharpAtEverySize();
    void symbolicIconHasThePaintedGeometry_data();
    void symbolicIconHasThePaintedGeometry();
};

void TestMenuBarIcon::imagesAreEighteenPointsSquare_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("pixels");
    QTest::newRow("ordinary screen") << 1.0 << 18;
    QTest::newRow("double density") << 2.0 << 36;
    QTest::newRow("fractional scale") << 1.5 << 27;
}

void TestMenuBarIcon::imagesAreEighteenPointsSquare()
{
    QFETCH(qreal, ratio);
    QFETCH(int, pixels);
    for (const bool dirty : {false, true}) {
        const QImage image = MenuBarIcon::render(dirty, ratio, Qt::black);
        QCOMPARE(image.size(), QSize(pixels, pixels));
        QCOMPARE(image.devicePixelRatio(), ratio);
        // Pixels divided by the ratio must come back to 18 points, as 27 / 1.5 does.
        QCOMPARE(image.deviceIndependentSize(), QSizeF(18, 18));
        QCOMPARE(image.hasAlphaChannel(), true);
    }
}

void TestMenuBarIcon::imagesDifferOnlyInTheTopRightCorner_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ordinary screen") << 1.0;
    QTest::newRow("double density") << 2.0;
}

void TestMenuBarIcon::imagesDifferOnlyInTheTopRightCorner()
{
    QFETCH(qreal, ratio);
    const QImage normal = MenuBarIcon::render(false, ratio, Qt::black);
    const QImage dirty = MenuBarIcon::render(true, ratio, Qt::black);
    // The dirty dot's bounding square, (14.6, 14.4) to (17.8, 17.6), in pixels from the top left, widened
    // by one pixel for antialiasing.
    const QRect corner(QPoint(int(14.6 * ratio) - 1, int((18 - 17.6) * ratio) - 1),
                       QPoint(int(17.8 * ratio) + 1, int((18 - 14.4) * ratio) + 1));
    // At ratio 1 the corner spans columns 13 to 18 and rows -1 to 4. Its overhang beyond the image
    // does no harm, since the loop visits existing pixels alone.
    int differing = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            if (normal.pixel(x, y) == dirty.pixel(x, y))
                continue;
            QVERIFY2(corner.contains(x, y),
                     qPrintable(QStringLiteral("pixel %1,%2 differs outside the corner").arg(x).arg(y)));
            ++differing;
        }
    }
    // Without this, two identical images would pass the loop above.
    QVERIFY2(differing > 0, "the dirty image must show its dot");
    // The centre of the dot's bounding square, pixel (16, 2) at ratio 1: opaque with the dot and
    // fully transparent without it.
    QCOMPARE(alphaAt(dirty, {16.2, 16.0}), 255);
    QCOMPARE(alphaAt(normal, {16.2, 16.0}), 0);
}

void TestMenuBarIcon::nodesAreFilledAndLinksDotted_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("painted");
    QTest::newRow("top node centre") << QPointF(9.0, 13.8) << true;
    QTest::newRow("bottom left node centre") << QPointF(3.4, 4.9) << true;
    QTest::newRow("bottom right node centre") << QPointF(14.6, 4.9) << true;
    // The bottom link starts 3.1 points right of the left centre with a dot every 1.85 points.
    QTest::newRow("first dot of the bottom link") << QPointF(6.5, 4.9) << true;
    // 3.4 + 3.1 = 6.5 is the first dot's centre, and 6.5 + 1.85 = 8.35 the second's.
    QTest::newRow("second dot of the bottom link") << QPointF(8.35, 4.9) << true;
    // The third dot would be centred at 10.2, so 9.25 lies about midway between it and the second.
    QTest::newRow("gap between two dots") << QPointF(9.25, 4.9) << false;
    QTest::newRow("inside the triangle") << QPointF(9.0, 8.0) << false;
    QTest::newRow("below the bottom link") << QPointF(9.0, 2.5) << false;
}

void TestMenuBarIcon::nodesAreFilledAndLinksDotted()
{
    QFETCH(QPointF, point);
    QFETCH(bool, painted);
    const QColor colour(40, 50, 60);
    // Ratio 4 gives 72 by 72 pixels, so that a small dot and the gap beside it fall on separate
    // pixels.
    const QImage image = MenuBarIcon::render(false, 4.0, colour);
    const QRgb pixel = image.pixel(pixelAt(image, point));
    if (painted) {
        QVERIFY2(qAlpha(pixel) >= 200, "the point must be painted");
        // The colour is compared at full opacity only, as premultiplied alpha can round the
        // channels of a translucent pixel.
        if (qAlpha(pixel) == 255)
            QCOMPARE(QColor(pixel).rgb(), colour.rgb());
    } else {
        QCOMPARE(qAlpha(pixel), 0);
    }
}

void TestMenuBarIcon::iconDrawsTheGlyphSharpAtEverySize_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("XEmbed slot") << 22 << 1.0;
    QTest::newRow("XEmbed slot on a doubled screen") << 22 << 2.0;
    QTest::newRow("StatusNotifierItem pixmap") << 64 << 1.0;
    QTest::newRow("fractional scale") << 24 << 1.25;
}

void TestMenuBarIcon::iconDrawsTheGlyphSharpAtEverySize()
{
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    const QColor colour(200, 210, 220);
    for (const bool dirty : {false, true}) {
        const QIcon icon = MenuBarIcon::icon(dirty, colour, QStringLiteral("glyph-name"));
        QCOMPARE(icon.name(), QStringLiteral("glyph-name"));
        // The size is in device-independent units, so the pixmap should have side * ratio pixels
        // each way. The fixed format lets the image be compared with the expected one below.
        QImage drawn = icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
        // 24 at ratio 1.25 gives 30 pixels, for which the reference below is rendered at 30 / 18
        // pixels per point.
        const int pixels = int(std::lround(side * ratio));
        QCOMPARE(drawn.size(), QSize(pixels, pixels));
        QCOMPARE(drawn.devicePixelRatio(), ratio);
        // Drawn at the asked size, not a smaller image scaled up.
        QImage expected = MenuBarIcon::render(dirty, pixels / 18.0, colour).convertToFormat(QImage::Format_ARGB32);
        // QCOMPARE also compares the device pixel ratios of images, and these differ by design:
        // for 22 pixels at ratio 1 the icon's pixmap carries 1, while the reference carries 22 /
        // 18. Setting both to 1 leaves just the pixels to compare.
        drawn.setDevicePixelRatio(1);
        expected.setDevicePixelRatio(1);
        QCOMPARE(drawn, expected);
    }
}

void TestMenuBarIcon::symbolicIconHasThePaintedGeometry_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::newRow("clean") << false;
    QTest::newRow("with the dot") << true;
}

void TestMenuBarIcon::symbolicIconHasThePaintedGeometry()
{
    QFETCH(bool, dirty);
    // Eight pixels per point make both pictures 144 by 144, large enough for the rims to be a
    // small share of the area.
    constexpr qreal scale = 8.0;
    const QImage painted = MenuBarIcon::render(dirty, scale, Qt::black).convertToFormat(QImage::Format_ARGB32);
    QBuffer buffer;
    buffer.setData(MenuBarIcon::symbolicSvg(dirty));
    QImageReader reader(&buffer, "svg");
    // The SVG's own size, before scaling, must be the glyph's 18 points.
    QCOMPARE(reader.size(), QSize(18, 18));
    reader.setScaledSize(painted.size());
    const QImage svg = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(svg.size(), painted.size());
    // The same shapes in the same places: only the antialiased rims may differ.
    int differing = 0;
    for (int y = 0; y < svg.height(); ++y) {
        for (int x = 0; x < svg.width(); ++x) {
            // Alpha alone is compared, so this tests shape and not colour. A pixel counts when the
            // two coverages are more than about half the range apart, which lets ordinary
            // antialiasing differences through.
            if (std::abs(qAlpha(svg.pixel(x, y)) - qAlpha(painted.pixel(x, y))) > 128)
                ++differing;
        }
    }
    // At most one pixel in 200 may differ: 20736 / 200 gives 103 for the 144 by 144 picture.
    QVERIFY2(differing <= svg.width() * svg.height() / 200,
             qPrintable(QStringLiteral("%1 pixels differ between the SVG and the painted glyph").arg(differing)));
}

QTEST_MAIN(TestMenuBarIcon)

#include "tst_menubaricon.moc"
