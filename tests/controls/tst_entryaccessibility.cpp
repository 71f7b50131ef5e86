// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsHarness.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Tests the accessible side of EntryRow against a real store. Before each test function, and each
// of its data rows, init() builds a harness with four known entries and a shown window; makeRow()
// then puts a row for one of them into that window, with its signals wired to the store. The tests
// read names, states and actions through QAccessibleInterface, trigger actions the same way and
// check the outcome in the store. The row is not bound to the store, so a change there reaches it
// only when a test passes it on.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)

// What assistive tools are told about an entry row, asked the way they ask: through the accessible
// interfaces of the row's switch and of its Remove button.
class TestEntryAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textsOfTheRow_data();
    void textsOfTheRow();
    void removeButton_data();
    void removeButton();
    void switchActions_data();
    void switchActions();
    void switchingReportsTheNewState();

private:
    QQuickItem *makeRow(const QString &name);
    static QAccessibleInterface *interfaceOf(QQuickItem *row, const char *objectName);

    std::unique_ptr<HostsHarness> m_harness;
    std::unique_ptr<QQuickView> m_view;
};

void TestEntryAccessibility::init()
{
    m_harness = std::make_unique<HostsHarness>();
    // One system entry, localhost, and three custom ones: api.test is on, off.test is off because
    // its line is commented out, and multi.test carries two hostnames.
    m_harness->useFile("127.0.0.1 localhost\n10.0.0.5 api.test\n# 10.0.0.6 off.test\n"
                       "10.0.0.7 multi.test second.test\n");
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    // The handlers written in makeRow() find the store through this name. The context does not own
    // the harness.
    m_view->engine()->rootContext()->setContextProperty(QStringLiteral("harness"), m_harness.get());
    // The root is an empty item given as a data URL, where %0A is the line break after the import.
    // It serves as the parent of the rows.
    m_view->setSource(QUrl(QStringLiteral("data:text/plain,import QtQuick%0AItem { width: 360; height: 60 }")));
    m_view->show();
    // When this fails, Qt Test skips the test function and does not run it in a window that never
    // appeared.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestEntryAccessibility::cleanup()
{
    // The view goes first, since its engine and rows still refer to the harness.
    m_view.reset();
    m_harness.reset();
}

// A row showing the entry whose first hostname is `name`, wired to the store as the list wires it.
QQuickItem *TestEntryAccessibility::makeRow(const QString &name)
{
    // Looks through the first ten indexes. Those past the end give entries without hostnames,
    // which match no name; if nothing matches, the row shows the last entry looked at, so callers
    // have to pass a name from init().
    QVariantMap fields;
    for (int i = 0; i < 10; ++i) {
        fields = name == QLatin1String("localhost") ? m_harness->systemEntry(i) : m_harness->customEntry(i);
        if (fields.value("hostnames").toStringList().value(0) == name)
            break;
    }
    QQmlComponent component(m_view->engine());
    component.setData("import Vandrell.Controls\nEntryRow { id: row; width: 344; "
                      "onToggleRequested: harness.store.toggle(row.entryId); "
                      "onRemoveRequested: harness.store.remove(row.entryId) }",
                      QUrl());
    // The fields are set while the row is being created, which also satisfies required properties.
    // Their keys come from rowFields() in the harness and have to be property names of EntryRow.
    auto *row = qobject_cast<QQuickItem *>(component.createWithInitialProperties(fields, m_view->rootContext()));
    if (!row) {
        qWarning() << component.errors();
        return nullptr;
    }
    // Two parents for two purposes: the QObject parent deletes the row together with the view, the
    // item parent places it in the window's scene. Without the second the row would not be shown.
    row->setParent(m_view->rootObject());
    row->setParentItem(m_view->rootObject());
    return row;
}

// Searches the row's whole object tree by objectName and returns null when there is no such item.
// Qt's accessibility cache keeps the interface, so callers must not delete it.
QAccessibleInterface *TestEntryAccessibility::interfaceOf(QQuickItem *row, const char *objectName)
{
    auto *item = row->findChild<QQuickItem *>(QLatin1String(objectName));
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

void TestEntryAccessibility::textsOfTheRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("switched-on mapping") << "api.test"
                                         << "api.test, 10.0.0.5" << true << "Toggles this entry on or off." << true;
    QTest::newRow("switched-off mapping") << "off.test"
                                          << "off.test, 10.0.0.6" << false << "Toggles this entry on or off." << true;
    QTest::newRow("several hostnames") << "multi.test"
                                       << "multi.test, second.test, 10.0.0.7" << true << "Toggles this entry on or off."
                                       << true;
    // A locked entry still reports its checked state, but has no hint and takes no focus.
    QTest::newRow("system entry") << "localhost"
                                  << "localhost, 127.0.0.1, system entry, locked" << true << "" << false;
}

void TestEntryAccessibility::textsOfTheRow()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(bool, on);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    QQuickItem *row = makeRow(name);
    QVERIFY(row);
    QAccessibleInterface *toggle = interfaceOf(row, "toggleButton");
    QVERIFY(toggle);
    QCOMPARE(toggle->role(), QAccessible::CheckBox);
    QCOMPARE(toggle->text(QAccessible::Name), label);
    QCOMPARE(toggle->text(QAccessible::Description), hint);
    QVERIFY(toggle->state().checkable);
    QCOMPARE(toggle->state().checked, on);
    QCOMPARE(toggle->state().focusable, enabled);
    // Holds for the locked row too: it offers the press action, and switchActions() checks that
    // pressing changes nothing there.
    QVERIFY(toggle->actionInterface());
    const QStringList actions = toggle->actionInterface()->actionNames();
    // Counted and not just looked up, so that an action listed twice fails as well.
    QVERIFY2(actions.count(QAccessibleActionInterface::pressAction()) == 1, qPrintable(actions.join(u',')));
    QVERIFY2(!actions.contains(QStringLiteral("Remove")), "Remove is a control of its own");
}

void TestEntryAccessibility::removeButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removable");
    QTest::newRow("ordinary mapping is removed") << "api.test" << true;
    QTest::newRow("system entry has no Remove button") << "localhost" << false;
}

void TestEntryAccessibility::removeButton()
{
    QFETCH(QString, name);
    QFETCH(bool, removable);
    QQuickItem *row = makeRow(name);
    QVERIFY(row);
    const QVariant id = row->property("entryId");
    auto *toggle = row->findChild<QQuickItem *>(QStringLiteral("toggleButton"));
    auto *trash = row->findChild<QQuickItem *>(QStringLiteral("trashButton"));
    QVERIFY(toggle && trash);
    // Has to come before the focus change below, which is what reveals the button.
    QVERIFY2(!trash->isVisible(), "the Remove button waits for the pointer or the keyboard");
    // Focus inside the row stands for the keyboard user. For a system entry the button stays
    // hidden even then.
    toggle->forceActiveFocus();
    QCOMPARE(trash->isVisible(), removable);
    if (!removable)
        return;
    QAccessibleInterface *remove = QAccessible::queryAccessibleInterface(trash);
    QVERIFY(remove);
    QCOMPARE(remove->role(), QAccessible::Button);
    QCOMPARE(remove->text(QAccessible::Name), QStringLiteral("Remove entry"));
    QVERIFY(remove->state().focusable);
    QVERIFY(!remove->state().invisible);
    QCOMPARE(remove->actionInterface()->actionNames().count(QAccessibleActionInterface::pressAction()), 1);
    // Runs the row's onRemoveRequested handler, which calls the store directly, so the result can
    // be checked on the next line.
    remove->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY2(!m_harness->contains(id), "pressing Remove removes the mapping");
}

void TestEntryAccessibility::switchActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("switches");
    // Every entry used here starts switched on, so an action that works leaves it off.
    QTest::newRow("press switches") << "api.test" << QAccessibleActionInterface::pressAction() << true;
    QTest::newRow("toggle switches") << "api.test" << QAccessibleActionInterface::toggleAction() << true;
    QTest::newRow("system entry stays") << "localhost" << QAccessibleActionInterface::pressAction() << false;
}

void TestEntryAccessibility::switchActions()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(bool, switches);
    QQuickItem *row = makeRow(name);
    QVERIFY(row);
    const QVariant id = row->property("entryId");
    interfaceOf(row, "toggleButton")->actionInterface()->doAction(action);
    // One flag gives both expectations: for api.test the entry ends up off with unsaved changes,
    // for localhost it stays on and the store has none.
    QCOMPARE(m_harness->isEnabled(id), !switches);
    QCOMPARE(m_harness->store()->hasUnsavedChanges(), switches);
}

void TestEntryAccessibility::switchingReportsTheNewState()
{
    QQuickItem *row = makeRow(QStringLiteral("api.test"));
    QVERIFY(row);
    QAccessibleInterface *toggle = interfaceOf(row, "toggleButton");
    QVERIFY(toggle->state().checked);
    // Changes the entry in the store only; the row learns of it from the property set below.
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The list gives the row the entry's new state, as the store now holds it.
    row->setProperty("isEnabled", m_harness->isEnabled(row->property("entryId")));
    // The interface fetched before the switch is asked again, so it has to report the live state
    // and not a copy from its creation.
    QVERIFY2(!toggle->state().checked, "the switched-off row reads as not checked");
}

QTEST_MAIN(TestEntryAccessibility)

#include "tst_entryaccessibility.moc"
