// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPlacement.h"

#include <QTest>

// Checks the geometry behind the panel's position as plain rectangle arithmetic, with no screen or
// window involved. Each test takes its rows from the matching _data() function, fetches the
// columns by name and compares one PanelPlacement result with a rectangle worked out by hand. The
// cases follow the order of the problem: which side the tray is on and where the panel goes,
// whether that side holds while the height changes, how bars reduce a monitor's area, and how a
// menu is moved into that area. The expected panel positions assume a gap of 4 pixels, so a change
// to that gap changes nearly every placement row.
class TestPanelPlacement : public QObject {
    Q_OBJECT
private slots:
    void placesBesideTheTray_data();
    void placesBesideTheTray();
    void keepsTheTraySideAsTheHeightChanges_data();
    void keepsTheTraySideAsTheHeightChanges();
    void leavesOutTheBarsOfItsMonitor_data();
    void leavesOutTheBarsOfItsMonitor();
    void keepsTheMenuOffTheBar_data();
    void keepsTheMenuOffTheBar();
};

namespace {
// Stands for the whole screen, and also for the available area in rows where no bar reserves a
// strip.
const QRect laptop(0, 0, 1280, 800);
const QSize panel(360, 416);
} // namespace

// Along a top or bottom tray the panel is centred on the anchor and then kept 4 pixels inside the
// available area. In the first row centring would start near x = 1088 and run off the screen, so x
// becomes 1280 - 4 - 360 = 916, and y is 24 + 4 = 28.
void TestPanelPlacement::placesBesideTheTray_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("top right icon, tray without a reserved strip: below it, pulled in from the right")
        << laptop << laptop << QRect(1256, 0, 24, 24) << panel << QRect(916, 28, 360, 416);
    QTest::newRow("icon in the middle of a top tray: centred under it")
        << laptop << QRect(0, 24, 1280, 776) << QRect(620, 0, 24, 24) << panel << QRect(452, 28, 360, 416);
    QTest::newRow("bottom right icon: above it, its bottom a gap above the icon")
        << laptop << QRect(0, 0, 1280, 776) << QRect(1256, 776, 24, 24) << panel << QRect(916, 356, 360, 416);
    // The icon touches the left and the bottom edge alike and no strip settles it, so the bottom
    // has to win the tie: y = 776 - 4 - 416 = 356.
    QTest::newRow("icon in the bottom left corner of a bare screen: a bottom tray, not a left one")
        << laptop << laptop << QRect(0, 776, 24, 24) << panel << QRect(4, 356, 360, 416);
    QTest::newRow("left tray without a strip, icon midway: right of the icon")
        << laptop << laptop << QRect(4, 200, 24, 24) << panel << QRect(32, 200, 360, 416);
    // Hanging down from 700 the panel would end at 1116, below the screen. It is aligned with the
    // icon's bottom instead: 724 - 416 = 308.
    QTest::newRow("left tray, icon low down: right of the reserved strip, standing up from the icon")
        << laptop << QRect(48, 0, 1232, 800) << QRect(12, 700, 24, 24) << panel << QRect(52, 308, 360, 416);
    QTest::newRow("right tray, icon high up: left of the strip, hanging down from the icon")
        << laptop << QRect(0, 0, 1232, 800) << QRect(1244, 10, 24, 24) << panel << QRect(868, 10, 360, 416);
    // The icon is 0 pixels from the top and 4 from the left, so distance alone would give a top
    // tray. The available area starting at x = 48 is what makes it a left one.
    QTest::newRow("icon in the corner of a left tray: the strip decides, not the nearer top")
        << laptop << QRect(48, 0, 1232, 800) << QRect(4, 0, 24, 24) << panel << QRect(52, 4, 360, 416);
    QTest::newRow("icon in the top left corner of a bare screen: a top tray")
        << laptop << laptop << QRect(0, 0, 24, 24) << panel << QRect(4, 28, 360, 416);
    // The gap counts from the strip's end at 28, not from the pointer, hence y = 32. QRect's
    // integer centre lies 179 pixels from the left of a 360 pixel width, hence x = 600 - 179 =
    // 421.
    QTest::newRow("pointer on a top tray that reserves its strip: below the strip, not over the tray")
        << laptop << QRect(0, 28, 1280, 772) << QRect(600, 10, 1, 1) << panel << QRect(421, 32, 360, 416);
    QTest::newRow("pointer on a bottom tray: above the strip")
        << laptop << QRect(0, 0, 1280, 772) << QRect(600, 790, 1, 1) << panel << QRect(421, 352, 360, 416);
    QTest::newRow("second screen to the right, bottom tray: on that screen, inside its area")
        << QRect(1280, 0, 1920, 1080) << QRect(1280, 0, 1920, 1056) << QRect(3176, 1056, 24, 24) << panel
        << QRect(2836, 636, 360, 416);
    QTest::newRow("screen above the first, at negative coordinates: top tray")
        << QRect(0, -1080, 1920, 1080) << QRect(0, -1056, 1920, 1056) << QRect(100, -1080, 24, 24) << panel
        << QRect(4, -1052, 360, 416);
    // 416 pixels cannot fit into 400, so both ends cannot be kept inside. The top limit wins with
    // y = 4, and the bottom runs past the screen.
    QTest::newRow("panel taller than the screen: its top stays on screen")
        << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400) << QRect(600, 0, 24, 24) << panel << QRect(276, 4, 360, 416);
}

void TestPanelPlacement::placesBesideTheTray()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    // The anchor comes first here although it is the third column. Three parameters are QRects, so
    // a swapped order would still compile.
    QCOMPARE(PanelPlacement::place(anchor, screen, available, size), expected);
}

void TestPanelPlacement::keepsTheTraySideAsTheHeightChanges_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<PanelPlacement::Edge>("traySide");

    QTest::newRow("top tray: the top stays")
        << QRect(0, 24, 1280, 776) << QRect(1256, 0, 24, 24) << PanelPlacement::Edge::Top;
    QTest::newRow("bottom tray: the bottom stays")
        << QRect(0, 0, 1280, 776) << QRect(1256, 776, 24, 24) << PanelPlacement::Edge::Bottom;
    QTest::newRow("left tray: the left side stays")
        << QRect(48, 0, 1232, 800) << QRect(12, 700, 24, 24) << PanelPlacement::Edge::Left;
    QTest::newRow("right tray: the right side stays")
        << QRect(0, 0, 1232, 800) << QRect(1244, 10, 24, 24) << PanelPlacement::Edge::Right;
}

void TestPanelPlacement::keepsTheTraySideAsTheHeightChanges()
{
    QFETCH(QRect, available);
    QFETCH(QRect, anchor);
    QFETCH(PanelPlacement::Edge, traySide);
    // Settles the edge first, since the comparisons below look only at the side that this edge
    // names.
    QCOMPARE(PanelPlacement::trayEdge(anchor, laptop, available), traySide);

    const auto side = [traySide](const QRect &rect) {
        switch (traySide) {
        case PanelPlacement::Edge::Top:
            return rect.top();
        case PanelPlacement::Edge::Bottom:
            return rect.bottom();
        case PanelPlacement::Edge::Left:
            return rect.left();
        case PanelPlacement::Edge::Right:
            return rect.right();
        }
        // Reached only by a value outside the four cases above.
        return 0;
    };
    // Before the first layout, once laid out, with the apply bar, with more rows.
    const QRect first = PanelPlacement::place(anchor, laptop, available, QSize(360, 120));
    // The tallest height still fits the lowest area: 620 plus two gaps of 4 is 628, below 776. A
    // taller value could fail the containment check without the tray side having moved.
    for (const int height : {416, 470, 620}) {
        const QRect later = PanelPlacement::place(anchor, laptop, available, QSize(360, height));
        QCOMPARE(later.height(), height);
        QCOMPARE(side(later), side(first));
        QVERIFY2(available.contains(later), "the panel must stay inside the available area");
    }
}

using Strips = QList<DesktopPlatform::ReservedStrip>;

void TestPanelPlacement::leavesOutTheBarsOfItsMonitor_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<Strips>("strips");
    QTest::addColumn<QRect>("expected");

    // Two monitors of 1280 x 800 side by side make an X screen of 2560 x 800.
    const QRect left(0, 0, 1280, 800);
    const QRect right(1280, 0, 1280, 800);
    const Strips topBarOnTheRight{{Qt::TopEdge, QRect(1280, 0, 1280, 25)}};
    QTest::newRow("two monitors, a top bar on the right one: the right one loses its top")
        << right << topBarOnTheRight << QRect(1280, 25, 1280, 775);
    QTest::newRow("two monitors, a top bar on the right one: the left one keeps all of it")
        << left << topBarOnTheRight << left;
    // A bottom strip is measured from the bottom of the X screen: on a shorter monitor beside a taller one
    // it is the bar plus the height the monitors differ by.
    QTest::newRow("bottom bar on a shorter monitor right of a taller one")
        << QRect(1920, 0, 1280, 800) << Strips{{Qt::BottomEdge, QRect(1920, 776, 1280, 304)}}
        << QRect(1920, 0, 1280, 776);
    QTest::newRow("bars on both monitors, each cuts only its own")
        << left << Strips{{Qt::BottomEdge, QRect(0, 768, 1280, 32)}, {Qt::TopEdge, QRect(1280, 0, 1280, 25)}}
        << QRect(0, 0, 1280, 768);
    // The right strip covers only y = 100 to 299, yet it takes its 48 pixels off the full height,
    // so the result stays one rectangle: 1280 - 48 - 48 = 1184 wide.
    QTest::newRow("left and right bars on one monitor")
        << left << Strips{{Qt::LeftEdge, QRect(0, 0, 48, 800)}, {Qt::RightEdge, QRect(1232, 100, 48, 200)}}
        << QRect(48, 0, 1184, 800);
    // The strip covers x = 0 to 1280 and the right monitor begins at 1280, so they share one
    // column of pixels. A plain intersection test would wrongly cut the right monitor.
    QTest::newRow("a strip that reaches one pixel past the monitor's end (i3bar's) cuts only that monitor")
        << right << Strips{{Qt::BottomEdge, QRect(0, 777, 1281, 23)}} << right;
    QTest::newRow("no bars") << left << Strips{} << left;
}

void TestPanelPlacement::leavesOutTheBarsOfItsMonitor()
{
    QFETCH(QRect, monitor);
    QFETCH(Strips, strips);
    QFETCH(QRect, expected);
    QCOMPARE(PanelPlacement::freeArea(monitor, strips), expected);
}

// Unlike the panel, a menu is moved just far enough to fit, with no gap. On the bottom bar it
// would end at 788, so y becomes 777 - 46 = 731, while x stays because 1132 + 148 is exactly 1280.
void TestPanelPlacement::keepsTheMenuOffTheBar_data()
{
    QTest::addColumn<QRect>("menu");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("menu opened down from a click on a top bar: below the bar")
        << QRect(1132, 12, 148, 46) << QRect(0, 24, 1280, 776) << QRect(1132, 24, 148, 46);
    QTest::newRow("menu opened on a bottom bar: above the bar")
        << QRect(1132, 742, 148, 46) << QRect(0, 0, 1280, 777) << QRect(1132, 731, 148, 46);
    QTest::newRow("menu inside the area stays") << QRect(600, 300, 148, 46) << laptop << QRect(600, 300, 148, 46);
    // The limit is the area's own right end, 1280 + 1280 = 2560, and not its width, so x = 2560 -
    // 148 = 2412.
    QTest::newRow("menu past the right edge of the second monitor")
        << QRect(2500, 30, 148, 46) << QRect(1280, 25, 1280, 775) << QRect(2412, 30, 148, 46);
}

void TestPanelPlacement::keepsTheMenuOffTheBar()
{
    QFETCH(QRect, menu);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    QCOMPARE(PanelPlacement::keptInside(menu, area), expected);
}

// Creates no application object, which is enough because the functions called here get their
// rectangles as arguments. A test that needs a QScreen would need another main.
QTEST_APPLESS_MAIN(TestPanelPlacement)

#include "tst_panelplacement.moc"
