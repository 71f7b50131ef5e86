// SPDX-License-Identifier: GPL-3.0-or-later
// The tray glyph against light and dark bars: painted in the colour chosen for the tray, and as the
// symbolic icon a tray recolours, in both ways trays do it.
#include "MenuBarIcon.h"
#include "StoreFixture.h"
#include "TrayColour.h"
#include "TrayItem.h"
#include "model/HostsStore.h"
#include "platform/DesktopPlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>
#include <optional>

// Measures whether the tray glyph can be read on the bar behind it. The cases get a glyph by one
// of three ways: painted in the colour TrayColour picks, from the symbolic SVG recoloured as a
// tray would do it, or from a TrayItem under a given application palette. The image is then laid
// over a plain bar, and pixels at fixed points of the glyph are compared with the bar's colour.
// The cases with a TrayItem change the palette of the whole application and put it back.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

constexpr double enoughContrast = 4.5;
// Pixels to a point: the glyph is 18 points square, so the images here are 72 pixels square.
constexpr qreal scale = 4.0;

// Sets only the two roles these cases vary; the others keep their defaults. In the tests that
// fetch a column named palette, that variable hides this function.
QPalette palette(const QColor &window, const QColor &text)
{
    QPalette result;
    result.setColor(QPalette::Window, window);
    result.setColor(QPalette::WindowText, text);
    return result;
}
const QPalette lightPalette = palette(QColor(0xef, 0xef, 0xef), QColor(0x1e, 0x1e, 0x1e));
const QPalette darkPalette = palette(QColor(0x2a, 0x2e, 0x32), QColor(0xfc, 0xfc, 0xfc));

// A pixel given in the glyph's own coordinates (points, origin bottom left) of an image at `scale`.
QColor colourAt(const QImage &image, QPointF point)
{
    // Image rows count down from the top, so y is turned over before scaling. The top node at 9.0,
    // 13.8 becomes column 36 and row 16, from (18 - 13.8) * 4 = 16.8 cut to a whole number.
    return image.pixelColor(int(point.x() * scale), int((18.0 - point.y()) * scale));
}

// The glyph laid over a bar of the given colour, as the tray shows it.
QImage onBar(QImage glyph, const QColor &bar)
{
    // QPainter draws an image with a ratio of 4 at a quarter of its pixel size, which would leave
    // the sampled points on bare bar. The glyph is a copy, so the caller's image keeps its ratio.
    glyph.setDevicePixelRatio(1);
    QImage shown(glyph.size(), QImage::Format_ARGB32);
    shown.fill(bar);
    QPainter painter(&shown);
    painter.drawImage(QPoint(0, 0), glyph);
    return shown;
}

// The tray's icon as a host draws it, at `scale`.
QImage trayGlyph(const TrayItem &tray)
{
    // Asks for 72 pixels at a ratio of 1, so that colourAt() finds its points here as it does in a
    // glyph rendered at `scale`.
    return tray.icon().icon().pixmap(QSize(int(18 * scale), int(18 * scale)), 1.0).toImage();
}

const QPointF topNode(9.0, 13.8);
const QPointF firstBottomDot(6.5, 4.9);

} // namespace

class TestTrayIcon : public QObject {
    Q_OBJECT
private slots:
    void paintedGlyphStandsOutFromTheTray_data();
    void paintedGlyphStandsOutFromTheTray();
    void symbolicIconTakesTheTraysColour_data();
    void symbolicIconTakesTheTraysColour();
    void paletteChangeRedrawsTheIcon();
    void statusNotifierPixelsSuitADarkBar_data();
    void statusNotifierPixelsSuitADarkBar();
};

void TestTrayIcon::paintedGlyphStandsOutFromTheTray_data()
{
    QTest::addColumn<QColor>("bar");
    QTest::addColumn<std::optional<QColor>>("trayBackground");
    QTest::addColumn<std::optional<QColor>>("trayForeground");
    QTest::addColumn<QPalette>("palette");
    const QColor darkBar(0x2b, 0x2b, 0x2b);
    const QColor lightBar(0xf6, 0xf5, 0xf4);
    // An empty optional: the tray does not say what this colour is.
    const std::optional<QColor> unknown;
    // The palette's own text colour, 1e1e1e, would all but vanish on this bar, so the tray's
    // background has to count for more than the palette.
    QTest::newRow("dark tray under a light palette") << darkBar << std::optional(darkBar) << unknown << lightPalette;
    QTest::newRow("light tray under a dark palette") << lightBar << std::optional(lightBar) << unknown << darkPalette;
    QTest::newRow("dark tray under a dark palette") << darkBar << std::optional(darkBar) << unknown << darkPalette;
    QTest::newRow("light tray under a light palette") << lightBar << std::optional(lightBar) << unknown << lightPalette;
    // Both palette greys reach only about 1.25:1 on 808080 by the WCAG formula, and white stays
    // just under 4:1. Only a colour close to black gets past the limit.
    QTest::newRow("mid grey tray, where neither palette colour stands out")
        << QColor(0x80, 0x80, 0x80) << std::optional(QColor(0x80, 0x80, 0x80)) << unknown
        << palette(QColor(0x70, 0x70, 0x70), QColor(0x90, 0x90, 0x90));
    QTest::newRow("tray colour unknown: the bar follows the dark palette")
        << darkPalette.color(QPalette::Window) << unknown << unknown << darkPalette;
    QTest::newRow("tray names its foreground")
        << darkBar << std::optional(darkBar) << std::optional(QColor(0xee, 0xee, 0xec)) << lightPalette;
}

void TestTrayIcon::paintedGlyphStandsOutFromTheTray()
{
    QFETCH(QColor, bar);
    QFETCH(std::optional<QColor>, trayBackground);
    QFETCH(std::optional<QColor>, trayForeground);
    QFETCH(QPalette, palette);
    // The tray's foreground comes first and its background second, the reverse of the order of the
    // columns.
    const QColor colour = TrayColour::glyphColour({trayForeground, trayBackground}, palette);
    // A foreground the tray names is taken unchanged, and it must still pass the contrast check
    // below.
    if (trayForeground)
        QCOMPARE(colour, *trayForeground);
    const QImage shown = onBar(MenuBarIcon::render(true, scale, colour), bar);
    for (const QPointF point : {topNode, firstBottomDot}) {
        const double contrast = TrayColour::contrast(colourAt(shown, point), bar);
        QVERIFY2(contrast >= enoughContrast,
                 qPrintable(QStringLiteral("contrast %1:1 of %2 on %3").arg(contrast).arg(colour.name(), bar.name())));
    }
}

void TestTrayIcon::symbolicIconTakesTheTraysColour_data()
{
    QTest::addColumn<bool>("fillsEveryShape");
    QTest::addColumn<QColor>("bar");
    QTest::addColumn<QColor>("foreground");
    const QColor darkBar(0x24, 0x24, 0x24);
    const QColor lightBar(0xf6, 0xf5, 0xf4);
    // Plasma rewrites the colour scheme's style sheet; GTK trays (Xfce, GNOME, waybar) fill every shape.
    QTest::newRow("colour scheme style sheet, dark bar") << false << darkBar << QColor(0xfc, 0xfc, 0xfc);
    QTest::newRow("colour scheme style sheet, light bar") << false << lightBar << QColor(0x23, 0x26, 0x29);
    QTest::newRow("every shape filled, dark bar") << true << darkBar << QColor(0xff, 0xff, 0xff);
    QTest::newRow("every shape filled, light bar") << true << lightBar << QColor(0x2e, 0x34, 0x36);
}

// Recolours the same SVG in one of two ways, then holds both results to the same checks: size,
// colour of every opaque pixel, amount drawn and contrast.
void TestTrayIcon::symbolicIconTakesTheTraysColour()
{
    QFETCH(bool, fillsEveryShape);
    QFETCH(QColor, bar);
    QFETCH(QColor, foreground);
    const int pixels = int(18 * scale);
    QImage glyph;
    if (fillsEveryShape) {
        // librsvg, which GTK trays draw icons with, given the style sheet GTK adds to a symbolic icon.
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        // Skips this row alone; the rows that rewrite the style sheet need no outside program.
        if (rsvg.isEmpty())
            QSKIP("rsvg-convert (librsvg2-bin) is not installed");
        QTemporaryDir dir;
        QFile svg(dir.filePath(QStringLiteral("icon.svg")));
        QFile css(dir.filePath(QStringLiteral("symbolic.css")));
        QVERIFY(svg.open(QIODevice::WriteOnly) && css.open(QIODevice::WriteOnly));
        svg.write(MenuBarIcon::symbolicSvg(true));
        // `!important` lets this rule win over the fills the icon sets for itself.
        css.write(QStringLiteral("rect,circle,path { fill: %1 !important; }").arg(foreground.name()).toUtf8());
        // Closing writes out what is still buffered, so rsvg-convert finds both files complete.
        svg.close();
        css.close();
        QProcess process;
        // With no output file named, rsvg-convert writes the PNG to its standard output, where it
        // is read below.
        process.start(rsvg, {QStringLiteral("-w"), QString::number(pixels), QStringLiteral("-h"),
                             QString::number(pixels), QStringLiteral("-s"), css.fileName(), svg.fileName()});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(glyph.loadFromData(process.readAllStandardOutput(), "png"));
    } else {
        QString text = QString::fromUtf8(MenuBarIcon::symbolicSvg(true));
        // The two groups keep the opening and closing tags, and [^<]* between them is the old
        // rules, which the replacement drops.
        const QRegularExpression scheme(QStringLiteral("(<style id=\"current-color-scheme\"[^>]*>)[^<]*(</style>)"));
        // A replace without a match changes nothing and reports nothing, so the match is checked
        // first.
        QVERIFY2(text.contains(scheme), "the icon must carry the colour scheme's style sheet");
        text.replace(scheme, QStringLiteral("\\1.ColorScheme-Text { color:%1; }\\2").arg(foreground.name()));
        QBuffer buffer;
        buffer.setData(text.toUtf8());
        QImageReader reader(&buffer, "svg");
        // Set before reading, so the SVG is drawn at 72 pixels and not enlarged from its own size
        // afterwards. The reader opens the buffer itself.
        reader.setScaledSize(QSize(pixels, pixels));
        glyph = reader.read();
    }
    // A picture that could not be read is a null image of size 0 by 0 and fails here.
    QCOMPARE(glyph.size(), QSize(pixels, pixels));
    glyph = glyph.convertToFormat(QImage::Format_ARGB32);

    // Every fully covered pixel takes the tray's colour: no shape keeps the icon's own grey.
    int covered = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const QColor pixel = glyph.pixelColor(x, y);
            // Pixels on a shape's edge are partly transparent, and their colour may be off by
            // rounding, so only opaque ones are compared.
            if (pixel.alpha() < 255)
                continue;
            ++covered;
            QVERIFY2(pixel.rgb() == foreground.rgb(),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel.name())));
        }
    }
    // An empty picture has no opaque pixel and would pass the loop. 72 * 72 / 20 is 259, so at
    // least 260 pixels must be covered.
    QVERIFY2(covered > pixels * pixels / 20, "the glyph must be drawn");
    const QImage shown = onBar(glyph, bar);
    for (const QPointF point : {topNode, firstBottomDot, QPointF(16.2, 16.0)})
        QVERIFY(TrayColour::contrast(colourAt(shown, point), bar) >= enoughContrast);
}

void TestTrayIcon::paletteChangeRedrawsTheIcon()
{
    if (DesktopPlatform::trayColoursIcons())
        QSKIP("the menu bar colours the icon itself here");
    const StoreFixture hosts("127.0.0.1 localhost\n");
    const std::unique_ptr<HostsStore> store = hosts.makeStore();
    const QPalette original = QApplication::palette();
    // Set before the TrayItem is made, so that its first icon already comes from the light
    // palette.
    QApplication::setPalette(lightPalette);
    TrayItem tray(store.get(), TrayItem::Host::XEmbed);

    // No tray says what it looks like here, so the glyph stands out from the palette's window colour.
    const auto shownOn = [&tray](const QColor &bar) {
        const QImage glyph = trayGlyph(tray);
        return TrayColour::contrast(colourAt(onBar(glyph, bar), topNode), bar);
    };
    QVERIFY(shownOn(lightPalette.color(QPalette::Window)) >= enoughContrast);

    // Qt hands the new palette on to the windows on the event loop's next turn.
    QApplication::setPalette(darkPalette);
    QTRY_VERIFY2(shownOn(darkPalette.color(QPalette::Window)) >= enoughContrast,
                 "after the switch to a dark palette the glyph must be redrawn light");
    QApplication::setPalette(original);
}

// Both palettes are held to the same dark bar: the light one, whose text is dark, shows whether
// the pixels wrongly follow the palette.
void TestTrayIcon::statusNotifierPixelsSuitADarkBar_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light palette") << lightPalette;
    QTest::newRow("dark palette") << darkPalette;
}

// The desktops' StatusNotifierItem bars are dark by default (Xfce, GNOME, Plasma, waybar): the pixels a
// host shows when it cannot find the symbolic icon must read there whatever the program's palette.
void TestTrayIcon::statusNotifierPixelsSuitADarkBar()
{
    QFETCH(QPalette, palette);
    if (DesktopPlatform::trayColoursIcons())
        QSKIP("the menu bar colours the icon itself here");
    const StoreFixture hosts("127.0.0.1 localhost\n");
    const std::unique_ptr<HostsStore> store = hosts.makeStore();
    const QPalette original = QApplication::palette();
    QApplication::setPalette(palette);
    TrayItem tray(store.get(), TrayItem::Host::StatusNotifierItem);
    const QColor xfceBar(0x2b, 0x2b, 0x2b);
    const QImage glyph = trayGlyph(tray);
    const double contrast = TrayColour::contrast(colourAt(onBar(glyph, xfceBar), topNode), xfceBar);
    // Put back before the check, because a failing QVERIFY2 returns at once and the next case
    // would start with this row's palette.
    QApplication::setPalette(original);
    QVERIFY2(contrast >= enoughContrast, qPrintable(QStringLiteral("contrast %1:1").arg(contrast)));
}

QTEST_MAIN(TestTrayIcon)

#include "tst_trayicon.moc"
