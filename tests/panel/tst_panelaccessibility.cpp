// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsHarness.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <memory>

// Loads the real panel into a window and asks Qt's accessibility interfaces what a screen reader
// would learn from it: roles, names, descriptions, states and actions. For each case init builds a
// harness with a small hosts file and a view bound to its store, and cleanup takes both down.
// Tests find items by objectName, query their interface, then press an action, emit a signal or
// change the store and look at the result. Results that may need a turn of the event loop are
// awaited with QTRY macros, the others are checked at once.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

// What assistive tools are told about the panel's own controls, asked through their accessible interfaces.
class TestPanelAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void systemHeaderTellsWhetherItIsExpanded();
    void errorBannerIsANotification();
    void menuItemsCanBePressed();
    void addFieldDescribesItsExample();
    void actionsButtonOpensItsMenu();
    void changesAreSpoken_data();
    void changesAreSpoken();

private:
    // Gives null both when no item has the name and when the item has no accessible interface, so
    // callers wait with QTRY_VERIFY before they use the result.
    QAccessibleInterface *interfaceOf(const char *objectName) const;

    std::unique_ptr<HostsHarness> m_harness;
    std::unique_ptr<QQuickView> m_view;
};

void TestPanelAccessibility::init()
{
    m_harness = std::make_unique<HostsHarness>();
    // The numbers in the expected texts come from this file: three system lines give "System
    // defaults, 3", and one custom line on and one off give "1 active · 1 off".
    m_harness->useFile("127.0.0.1 localhost\n255.255.255.255 broadcasthost\n::1 localhost\n"
                       "10.0.0.5 api.test\n# 10.0.0.6 off.test\n");
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    // Initial properties take effect only while the root object is being created, so they must be
    // set before setSource.
    m_view->setInitialProperties({{QStringLiteral("store"), QVariant::fromValue(m_harness->store())}});
    m_view->setSource(QUrl(QStringLiteral("qrc:/Vandrell/Panel/PanelView.qml")));
    // rootObject() is null when the QML fails to load, and the helpers below use it without a
    // check.
    QVERIFY2(m_view->rootObject(), "the panel loads");
    m_view->resize(360, 600);
    m_view->show();
    // Visibility and focus mean little before the window is on screen, so no test starts until it
    // is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// The view goes first, because its items are bound to the store that belongs to the harness.
void TestPanelAccessibility::cleanup()
{
    m_view.reset();
    m_harness.reset();
}

namespace {
// The item named `objectName` in the visual tree under `item`, also in the list's delegates.
QQuickItem *itemNamed(QQuickItem *item, QLatin1String objectName, const std::function<bool(QQuickItem *)> &test = {})
{
    // Searches depth first and returns the first match, starting with the item itself. An empty
    // `test` accepts any item of that name; a given one tells apart delegates that share a name.
    if (item->objectName() == objectName && (!test || test(item)))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = itemNamed(child, objectName, test))
            return found;
    }
    return nullptr;
}
} // namespace

QAccessibleInterface *TestPanelAccessibility::interfaceOf(const char *objectName) const
{
    // findChild follows QObject parents, which suits the fixed controls. Rows made by a list are
    // looked for through the visual tree with itemNamed instead.
    auto *item = m_view->rootObject()->findChild<QQuickItem *>(QLatin1String(objectName));
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

void TestPanelAccessibility::controls_data()
{
    QTest::addColumn<QByteArray>("objectName");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");
    QTest::newRow("title") << QByteArray("title") << QAccessible::Heading << "Vandrell" << false;
    QTest::newRow("counts") << QByteArray("subtitle") << QAccessible::StaticText << "1 active \u00b7 1 off" << false;
    QTest::newRow("actions menu button") << QByteArray("moreActionsButton") << QAccessible::ButtonMenu << "More actions"
                                         << true;
    QTest::newRow("system header with its count")
        << QByteArray("systemHeader") << QAccessible::Button << "System defaults, 3" << true;
    QTest::newRow("add-entry field") << QByteArray("addEntryField") << QAccessible::EditableText << "Add mapping"
                                     << true;
}

void TestPanelAccessibility::controls()
{
    QFETCH(QByteArray, objectName);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QTRY_VERIFY(interfaceOf(objectName.constData()));
    QAccessibleInterface *face = interfaceOf(objectName.constData());
    QCOMPARE(face->role(), role);
    QCOMPARE(face->text(QAccessible::Name), name);
    // Checked in one direction only: false in the table means that nothing is claimed about focus,
    // not that the item must refuse it.
    if (focusable)
        QVERIFY2(face->state().focusable, "the keyboard reaches it");
    QVERIFY2(face->parent(), "it is part of the panel's tree");
}

void TestPanelAccessibility::systemHeaderTellsWhetherItIsExpanded()
{
    QTRY_VERIFY(interfaceOf("systemHeader"));
    QAccessibleInterface *header = interfaceOf("systemHeader");
    QVERIFY(header->state().expandable);
    QVERIFY2(header->state().collapsed && !header->state().expanded, "the section starts collapsed");
    // The link has to work both ways: the header names a parent, and that parent lists the header
    // among its children, so a reader can reach it from above as well.
    QVERIFY2(header->parent() && header->parent()->indexOfChild(header) >= 0, "it stands in the tree");
    QVERIFY(header->rect().isValid());
    // Pressed through the accessible action, as an assistive tool would do it, not by a mouse
    // click.
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY2(m_view->rootObject()->property("systemExpanded").toBool(), "pressing it expands the section");
    QVERIFY(header->state().expanded && !header->state().collapsed);
    // The name stays the same when the section opens; only the state flags tell the difference.
    QCOMPARE(header->text(QAccessible::Name), QStringLiteral("System defaults, 3"));
}

void TestPanelAccessibility::errorBannerIsANotification()
{
    // Loading without the file makes the store set lastError, which is the text the banner must
    // carry.
    m_harness->removeFile();
    m_harness->store()->load();
    auto *banner = m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("errorBanner"));
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(banner);
    // Screen readers read a notification out as it is shown.
    QCOMPARE(face->role(), QAccessible::Notification);
    QCOMPARE(face->text(QAccessible::Name), m_harness->store()->property("lastError").toString());
    // Without this, the comparison above would also pass if both the error and the name were
    // empty.
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
}

void TestPanelAccessibility::menuItemsCanBePressed()
{
    auto *menu = m_view->rootObject()->findChild<QObject *>(QStringLiteral("actionsMenu"));
    QVERIFY(menu);
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY(menu->property("opened").toBool());
    // The items of an open popup live in the window's overlay and not under the panel's root, so
    // the search starts from the window's content item.
    auto *refresh =
        m_view->rootObject()->window()->contentItem()->findChild<QQuickItem *>(QStringLiteral("refreshItem"));
    QVERIFY(refresh);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(refresh);
    QCOMPARE(face->role(), QAccessible::MenuItem);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Refresh"));
    QVERIFY(face->actionInterface());
    // Exactly one press action: a second one would be offered to the user twice.
    QCOMPARE(face->actionInterface()->actionNames().count(QAccessibleActionInterface::pressAction()), 1);

    // An unsaved change gives Refresh something to throw away, so the reload can be seen in the
    // store.
    m_harness->store()->toggle(m_harness->customEntry(0).value("entryId").toUuid());
    QVERIFY(m_harness->store()->hasUnsavedChanges());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY2(!m_harness->store()->hasUnsavedChanges(), "pressing Refresh reloads the file");
    // The store is reloaded within the press, but closing the menu may take some time, so only
    // this check waits.
    QTRY_VERIFY2(!menu->property("visible").toBool(), "and the menu closes");
}

void TestPanelAccessibility::addFieldDescribesItsExample()
{
    QTRY_VERIFY(interfaceOf("addEntryField"));
    // The example shows both forms of input: a name alone, and an address followed by a name.
    QCOMPARE(interfaceOf("addEntryField")->text(QAccessible::Description),
             QStringLiteral("myapp.test  or  10.0.0.5 myapp.test"));
}

void TestPanelAccessibility::actionsButtonOpensItsMenu()
{
    QTRY_VERIFY(interfaceOf("moreActionsButton"));
    QAccessibleInterface *face = interfaceOf("moreActionsButton");
    QCOMPARE(face->role(), QAccessible::ButtonMenu);
    QVERIFY2(face->state().hasPopup, "it says that it opens a menu");
    QAccessibleActionInterface *actions = face->actionInterface();
    QVERIFY(actions);
    // Comparing the whole list shows that press is the only action offered, with no duplicate.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    auto *menu = m_view->rootObject()->findChild<QObject *>(QStringLiteral("actionsMenu"));
    QVERIFY(menu);
    QTRY_VERIFY2(menu->property("opened").toBool(), "Press opens the actions menu");
}

// What the panel tells the screen reader of a change the focus does not show: a notification, shown with
// the text and out of the tree before.
void TestPanelAccessibility::changesAreSpoken_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("Discard") << "discard"
                             << "Changes discarded";
    QTest::newRow("a removal") << "remove"
                               << "api.test removed";
    // "1 of 2" counts custom entries: api.test matches the search and off.test does not.
    QTest::newRow("a search, once the typing pauses") << "search"
                                                      << "1 of 2";
    QTest::newRow("a search that finds nothing") << "search nothing"
                                                 << "No matching entries";
}

void TestPanelAccessibility::changesAreSpoken()
{
    QFETCH(QString, change);
    QFETCH(QString, spoken);
    QQuickItem *root = m_view->rootObject();
    auto *announcement = root->findChild<QQuickItem *>(QStringLiteral("announcement"));
    QVERIFY(announcement);
    // Either sign of being hidden will do: the invisible state in the accessible interface or an
    // item that is not shown.
    QVERIFY2(QAccessible::queryAccessibleInterface(announcement)->state().invisible || !announcement->isVisible(),
             "nothing is announced before the change");
    if (change == QLatin1String("discard")) {
        m_harness->store()->toggle(m_harness->customEntry(0).value(QStringLiteral("entryId")).toUuid());
        // The button is found first and then awaited, since it becomes visible only after the
        // toggle has left something to discard.
        QQuickItem *discard = itemNamed(root, QLatin1String("discardButton"));
        QVERIFY(discard);
        QTRY_VERIFY(discard->isVisible());
        // Emits the button's signal directly, so the case does not depend on where the button
        // stands.
        QMetaObject::invokeMethod(discard, "clicked");
    } else if (change == QLatin1String("apply")) {
        m_harness->store()->toggle(m_harness->customEntry(0).value(QStringLiteral("entryId")).toUuid());
        QMetaObject::invokeMethod(m_harness->store(), "apply");
        QTRY_VERIFY(m_harness->authenticationStarts() == 1);
        m_harness->finishAuthentication(0);
        QTRY_VERIFY(!m_harness->store()->property("isApplying").toBool());
    } else if (change == QLatin1String("remove")) {
        // The rows share the objectName entryRow, so the right one is picked by its first host
        // name.
        const auto isApi = [](QQuickItem *row) {
            return row->property("hostnames").toStringList().value(0) == QLatin1String("api.test");
        };
        // Delegates are created by the list in its own time, so the row is awaited before its
        // signal is emitted.
        QTRY_VERIFY(itemNamed(root, QLatin1String("entryRow"), isApi));
        QMetaObject::invokeMethod(itemNamed(root, QLatin1String("entryRow"), isApi), "removeRequested");
    } else {
        // "zzz" matches neither host name, and "api" matches one of them.
        root->setProperty("searchText", change.endsWith(QLatin1String("nothing")) ? "zzz" : "api");
    }
    // The wait also covers the pause after typing, before which a search is not announced.
    QTRY_VERIFY(announcement->isVisible());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(announcement);
    QCOMPARE(face->role(), QAccessible::Notification);
    QCOMPARE(face->text(QAccessible::Name), spoken);
    QVERIFY2(face->parent() && face->parent()->indexOfChild(face) >= 0, "it is in the tree while shown");
}

// The tests open a window and so need a GUI application, which this macro creates.
QTEST_MAIN(TestPanelAccessibility)
#include "tst_panelaccessibility.moc"
