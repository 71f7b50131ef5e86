// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPlacement.h"
#include "PanelWindow.h"
#include "TrayItem.h"
#include "VandrellApp.h"
#include "model/HostsStore.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Runs the tray item, the panel window and the application object that joins them against a real
// HostsStore, whose hosts file lies in a temporary folder. Each test starts from a fresh file and
// store made by init(), stages edits through the store or rewrites the file behind its back, then
// looks at the icon, the window's geometry or the QML items found by object name. The panel is
// built either directly or by VandrellApp on a later turn of the event loop, so tests of the
// latter have to wait for it. The QML modules are linked in statically and must be imported here
// before the view can load them.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void init();
    void trayFollowsUnsavedChanges();
    void trayIconShowsBeforeThePanelIsBuilt_data();
    void trayIconShowsBeforeThePanelIsBuilt();
    void panelLoadsTheViewWithTheStore();
    void menuOpensThePanelWhereTheMenuWasOpened_data();
    void menuOpensThePanelWhereTheMenuWasOpened();
    void panelOpensBesideTheIconOnScreen_data();
    void panelOpensBesideTheIconOnScreen();
    void panelOpensLaidOutAndKeepsItsTraySide_data();
    void panelOpensLaidOutAndKeepsItsTraySide();
    void escapeAndSecondClickClose();
    void escapeClosesAnOpenMenuBeforeThePanel();
    void escapeEmptiesTheSearchBeforeClosing();
    void showingReloadsOnlyWithNothingStaged();
    void withoutTrayThePanelIsAnOrdinaryWindow();

private:
    void writeFile(const QByteArray &content);

    // Declared before the store so that it is destroyed after it: the folder with the hosts file
    // outlives the store that points into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HostsStore> m_store;
};

// Qt Test calls this before every test function and again before each data row, so staged edits
// never carry over. The file is written before the store is made, so the store finds it at its
// path from the start.
void TestShell::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    writeFile("127.0.0.1 localhost\n10.0.0.1 alpha.test\n");
    m_store = std::make_unique<HostsStore>(HostsStoreEnvironment{.hostsPath = m_dir->filePath("hosts")});
}

// Replaces the whole file without telling the store, as another program editing it would. A store
// that already exists shows the new content only after a reload, which the tests bring about by
// showing a panel.
void TestShell::writeFile(const QByteArray &content)
{
    QFile file(m_dir->filePath("hosts"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

void TestShell::trayFollowsUnsavedChanges()
{
    TrayItem tray(m_store.get(), TrayItem::Host::XEmbed);
    // The dirty dot's centre, in pixels of a 36-pixel image (the glyph's 18 points at twice the size).
    const auto showsDot = [&tray] {
        // Asks for device pixel ratio 1.0 so that the image has exactly 36 pixels a side and the
        // fixed coordinates hold. Full opacity is required, so the soft edge of a neighbouring
        // shape would not count as the dot.
        return qAlpha(tray.icon().icon().pixmap(QSize(36, 36), 1.0).toImage().pixel(32, 4)) == 255;
    };
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("Vandrell"));
    QVERIFY(!showsDot());

    const QUuid alpha = m_store->customEntries().front().id;
    m_store->toggle(alpha);
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("Vandrell, unsaved changes"));
    QVERIFY(showsDot());

    // The second toggle brings the entry back to its saved state, so the icon and the tooltip must
    // return to clean. This fails if edits are merely counted or a flag is set once and kept.
    m_store->toggle(alpha);
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("Vandrell"));
    QVERIFY(!showsDot());
}

void TestShell::trayIconShowsBeforeThePanelIsBuilt_data()
{
    QTest::addColumn<bool>("activateEarly");
    QTest::addColumn<bool>("viaMenu");
    QTest::newRow("no activation: the panel is built, closed") << false << false;
    QTest::newRow("activation from a second start before the panel exists") << true << false;
    QTest::newRow("the menu's Open item before the panel exists") << true << true;
}

// The edit is staged before the application object exists, so the very first icon has to show it.
// A request to open that arrives before there is a panel must be remembered and served once the
// panel is built, whether it comes from openPanel() or from the menu's default action.
void TestShell::trayIconShowsBeforeThePanelIsBuilt()
{
    QFETCH(bool, activateEarly);
    QFETCH(bool, viaMenu);
    m_store->toggle(m_store->customEntries().front().id);
    VandrellApp app(m_store.get());
    app.showTray(TrayItem::Host::XEmbed);
    QVERIFY(app.tray());
    QVERIFY(app.tray()->icon().isVisible());
    QCOMPARE(app.tray()->icon().toolTip(), QStringLiteral("Vandrell, unsaved changes"));
    // Valid only because nothing since showTray() has run the event loop; any wait placed before
    // this line could let the panel be built.
    QVERIFY2(!app.panel(), "the icon shows before the panel is built");

    if (activateEarly) {
        if (viaMenu)
            app.tray()->menu().defaultAction()->trigger();
        else
            app.openPanel();
    }
    QTRY_VERIFY2(app.panel(), "the panel is built on a later turn of the event loop");
    QCOMPARE(app.panel()->status(), QQuickView::Ready);
    QCOMPARE(app.panel()->isVisible(), activateEarly);
    if (activateEarly) {
        QTRY_VERIFY(app.panel()->isExposed());
        QVERIFY2(m_store->hasUnsavedChanges(), "opening with an edit staged keeps it");
    }
    // Gives delayed work time to run, then looks again: a panel built closed must not open by
    // itself, and one that opened must not close by itself.
    QTest::qWait(50);
    QCOMPARE(app.panel()->isVisible(), activateEarly);
}

// Needs no show(): the view loads in the constructor, so its status, its width and the flags can
// be read at once. The store is compared by pointer, since a view bound to some other store would
// still load without errors.
void TestShell::panelLoadsTheViewWithTheStore()
{
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    QCOMPARE(panel.status(), QQuickView::Ready);
    QVERIFY2(panel.errors().isEmpty(), "the panel's QML must load without errors");
    QCOMPARE(panel.rootObject()->property("store").value<HostsStore *>(), m_store.get());
    QCOMPARE(panel.width(), 360);
    QVERIFY(panel.height() > 100);
    QVERIFY(panel.flags().testFlag(Qt::Tool));
    QVERIFY(panel.flags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(panel.color(), QColor(Qt::transparent));
}

void TestShell::menuOpensThePanelWhereTheMenuWasOpened_data()
{
    QTest::addColumn<bool>("panelBuilt");
    QTest::newRow("the panel is built") << true;
    QTest::newRow("the item is chosen before the panel is built") << false;
}

// A StatusNotifierItem host does not say where the icon is, and opens the menu at a click on it: the panel
// opens below the icon, not below the item the pointer went on to choose.
void TestShell::menuOpensThePanelWhereTheMenuWasOpened()
{
    QFETCH(bool, panelBuilt);
    VandrellApp app(m_store.get());
    app.showTray(TrayItem::Host::StatusNotifierItem);
    QVERIFY2(!app.tray()->icon().geometry().isValid(), "the icon's place must be unknown here");
    if (panelBuilt)
        QTRY_VERIFY(app.panel());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint icon(area.right() - 40, area.top() + 10);
    // The pointer has to be on the icon before popup(), because with no icon geometry its position
    // at that moment is the only hint of where the icon is.
    QCursor::setPos(icon);
    // The tray hands out its menu as a const reference, while popup() and hide() change it.
    auto &menu = const_cast<QMenu &>(app.tray()->menu());
    menu.popup(icon);
    // Moves the pointer to where a menu item would be. On a screen whose area starts at y 0 the
    // icon is at 10, so the panel's top must be 11 plus the gap; taken from the pointer's later
    // place it would be 91 plus the gap.
    QCursor::setPos(icon + QPoint(-60, 80));
    menu.hide();
    menu.defaultAction()->trigger();

    QTRY_VERIFY(app.panel() && app.panel()->isVisible());
    QCOMPARE(app.panel()->geometry().top(), icon.y() + 1 + PanelPlacement::gap);
    // Only asks that the panel spans the icon's x, not that it is centred: with 40 pixels to the
    // right of the icon and half a panel being 180, it has to be pulled in.
    QVERIFY(app.panel()->geometry().contains(icon.x(), app.panel()->geometry().center().y()));
}

void TestShell::panelOpensBesideTheIconOnScreen_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<bool>("below");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTest::newRow("icon at the top right: below it, inside the screen")
        << QRect(screen.right() - 20, screen.top(), 20, 20) << true;
    QTest::newRow("icon at the bottom left: above it, inside the screen")
        << QRect(screen.left(), screen.bottom() - 24, 24, 24) << false;
    QTest::newRow("icon in the middle of the top edge: centred under it")
        << QRect(screen.center().x() - 10, screen.top(), 20, 20) << true;
}

void TestShell::panelOpensBesideTheIconOnScreen()
{
    QFETCH(QRect, icon);
    QFETCH(bool, below);
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    panel.toggleBeside(icon);
    QVERIFY(panel.isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(panel.position(), panel.size());
    QVERIFY2(area.contains(placed), "the panel must stay on screen");
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge
    // itself. The 4 is the gap between the icon and the panel.
    if (below)
        QCOMPARE(placed.top(), icon.bottom() + 1 + 4);
    else
        QCOMPARE(placed.bottom() + 1, icon.top() - 4);
    // Centring is only due where half the panel's width, 180, and the gap fit on both sides; the
    // corner rows fail this and are covered by the check that the area contains the panel. QRectF
    // keeps half pixels, which QRect::center() would round away.
    if (icon.center().x() - 180 >= area.left() + 4 && icon.center().x() + 180 <= area.right() - 4)
        QCOMPARE(QRectF(placed).center().x(), QRectF(icon).center().x());
}

void TestShell::panelOpensLaidOutAndKeepsItsTraySide_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<bool>("topTray");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTest::newRow("top tray: the top stays below the icon") << QRect(screen.right() - 20, screen.top(), 20, 20) << true;
    QTest::newRow("bottom tray: the bottom stays above the icon")
        << QRect(screen.right() - 24, screen.bottom() - 24, 24, 24) << false;
}

void TestShell::panelOpensLaidOutAndKeepsItsTraySide()
{
    QFETCH(QRect, icon);
    QFETCH(bool, topTray);
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    const auto traySide = [&] { return topTray ? panel.geometry().top() : panel.geometry().bottom(); };
    // Starts from -1, which no height equals, so it waits at least once. It returns when two
    // readings 150 ms apart agree; a single reading could catch the spring halfway.
    const auto settled = [&] {
        // The apply bar moves in with a spring: the height is final once it stops changing.
        for (int last = -1; last != panel.height();) {
            last = panel.height();
            QTest::qWait(150);
        }
        return panel.height();
    };

    panel.toggleBeside(icon);
    // Read straight after opening, before the event loop turns. Comparing it with the settled
    // height shows that the layout was done before the window was shown and not corrected
    // afterwards in view of the user.
    const int openedAt = panel.height();
    const int side = traySide();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(settled(), openedAt);
    QVERIFY2(openedAt > 150, "the panel must open with its rows laid out, not at its height before layout");
    QCOMPARE(traySide(), side);

    m_store->toggle(m_store->customEntries().front().id);
    const int withApplyBar = settled();
    QVERIFY2(withApplyBar > openedAt, "the apply bar makes the panel taller");
    QCOMPARE(traySide(), side);
    QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(panel.geometry()),
             "the panel must stay on screen");
    // Minimum and maximum equal the size, so the user cannot resize the panel. Both limits must
    // have followed the growth, as a stale maximum would hold the panel at its old height.
    QCOMPARE(panel.minimumSize(), panel.size());
    QCOMPARE(panel.maximumSize(), panel.size());
}

void TestShell::escapeAndSecondClickClose()
{
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    // An empty rectangle means no icon is known; the panel must open all the same. Here only the
    // toggling matters, not the place.
    panel.toggleBeside({});
    QVERIFY(panel.isVisible());
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY(!panel.isVisible());

    panel.toggleBeside({});
    QVERIFY(panel.isVisible());
    panel.toggleBeside({});
    QVERIFY2(!panel.isVisible(), "a click on the icon of an open panel closes it");
}

void TestShell::escapeClosesAnOpenMenuBeforeThePanel()
{
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    panel.toggleBeside({});
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *button = panel.rootObject()->findChild<QQuickItem *>(QStringLiteral("moreActionsButton"));
    // Looked up as a QObject because a Qt Quick Controls menu is a popup and not an item, so a
    // search for QQuickItem would miss it.
    auto *menu = panel.rootObject()->findChild<QObject *>(QStringLiteral("actionsMenu"));
    QVERIFY(button && menu);
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, centre.toPoint());
    // Waits until the menu is fully open before Escape is sent. Closing may be animated too, which
    // is why the menu's visibility is polled below while the panel's is checked at once.
    QTRY_VERIFY(menu->property("opened").toBool());

    QTest::keyClick(&panel, Qt::Key_Escape);
    QTRY_VERIFY2(!menu->property("visible").toBool(), "Escape closes the open menu");
    QVERIFY2(panel.isVisible(), "the panel stays while a menu took the Escape");
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY2(!panel.isVisible(), "with no menu open, Escape closes the panel");
}

void TestShell::escapeEmptiesTheSearchBeforeClosing()
{
    QByteArray content = "127.0.0.1 localhost\n";
    for (int i = 0; i < 40; ++i)
        content += "10.0.0." + QByteArray::number(i + 1) + " service-" + QByteArray::number(i) + ".test\n";
    writeFile(content);
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    panel.toggleBeside({});
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *search = panel.rootObject()->findChild<QQuickItem *>(QStringLiteral("searchField"));
    QVERIFY(search);
    QTRY_VERIFY(search->isVisible());

    // Key events sent to the window go to the item with active focus, so without this the typed
    // text and the first Escape would miss the field.
    search->forceActiveFocus();
    for (const char key : QByteArray("service-3"))
        QTest::keyClick(&panel, key);
    QCOMPARE(search->property("text").toString(), QStringLiteral("service-3"));
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY2(panel.isVisible(), "the first Escape empties the search field");
    QCOMPARE(search->property("text").toString(), QString());
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY2(!panel.isVisible(), "Escape in the empty search field closes the panel");
}

// Opening is the moment when outside changes are picked up, but a reload would throw away staged
// edits. The first half expects the added entry to arrive, the second expects both entries and the
// edit to survive a file that has lost them.
void TestShell::showingReloadsOnlyWithNothingStaged()
{
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    writeFile("127.0.0.1 localhost\n10.0.0.1 alpha.test\n10.0.0.2 bravo.test\n");
    panel.toggleBeside({});
    QTRY_COMPARE(m_store->customCount(), 2);
    panel.hide();

    m_store->toggle(m_store->customEntries().front().id);
    writeFile("127.0.0.1 localhost\n");
    panel.toggleBeside({});
    // Nothing is expected to change, so there is no condition to poll for; the wait gives a wrong
    // reload the time to show itself.
    QTest::qWait(50);
    QCOMPARE(m_store->customCount(), 2);
    QVERIFY(m_store->hasUnsavedChanges());
}

// The counterpart of the panel beside the tray: with no icon to bring it back, the window keeps
// its frame and ignores Escape, which would otherwise leave the user with no way in.
void TestShell::withoutTrayThePanelIsAnOrdinaryWindow()
{
    PanelWindow panel(m_store.get(), PanelWindow::Mode::OrdinaryWindow);
    QVERIFY(!panel.flags().testFlag(Qt::Tool));
    QVERIFY(!panel.flags().testFlag(Qt::FramelessWindowHint));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.width(), 360);
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY2(panel.isVisible(), "Escape does not close the program's only window");
}

QTEST_MAIN(TestShell)

#include "tst_shell.moc"
