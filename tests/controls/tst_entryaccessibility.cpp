// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsHarness.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)

// What assistive tools are told about an entry row, asked the way they ask: through the row's accessible
// interface.
class TestEntryAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textsOfTheRow_data();
    void textsOfTheRow();
    void removeAction_data();
    void removeAction();
    void pressActionSwitches_data();
    void pressActionSwitches();

private:
    QAccessibleInterface *rowInterface(const QString &name);

    std::unique_ptr<HostsHarness> m_harness;
    std::unique_ptr<QQuickView> m_view;
};

void TestEntryAccessibility::init()
{
    m_harness = std::make_unique<HostsHarness>();
    m_harness->useFile("127.0.0.1 localhost\n10.0.0.5 api.test\n# 10.0.0.6 off.test\n"
                       "10.0.0.7 multi.test second.test\n");
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    m_view->setSource(QUrl(QStringLiteral("data:text/plain,import QtQuick%0AItem { width: 360; height: 60 }")));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestEntryAccessibility::cleanup()
{
    m_view.reset();
    m_harness.reset();
}

// The accessible interface of the row showing the entry whose first hostname is `name`.
QAccessibleInterface *TestEntryAccessibility::rowInterface(const QString &name)
{
    QVariantMap fields;
    for (int i = 0; i < 10; ++i) {
        fields = name == QLatin1String("localhost") ? m_harness->systemEntry(i) : m_harness->customEntry(i);
        if (fields.value("hostnames").toStringList().value(0) == name)
            break;
    }
    fields.insert(QStringLiteral("store"), QVariant::fromValue(m_harness->store()));
    QQmlComponent component(m_view->engine());
    component.setData("import Vandrell.Controls\nEntryRow { width: 344 }", QUrl());
    auto *row = qobject_cast<QQuickItem *>(component.createWithInitialProperties(fields));
    if (!row)
        qWarning() << component.errors();
    if (!row)
        return nullptr;
    row->setParent(m_view->rootObject());
    row->setParentItem(m_view->rootObject());
    auto *button = row->findChild<QQuickItem *>(QStringLiteral("toggleButton"));
    return button ? QAccessible::queryAccessibleInterface(button) : nullptr;
}

void TestEntryAccessibility::textsOfTheRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("switched-on mapping") << "api.test"
                                         << "api.test, 10.0.0.5"
                                         << "on"
                                         << "Toggles this entry on or off." << true;
    QTest::newRow("switched-off mapping") << "off.test"
                                          << "off.test, 10.0.0.6"
                                          << "off"
                                          << "Toggles this entry on or off." << true;
    QTest::newRow("several hostnames") << "multi.test"
                                       << "multi.test, second.test, 10.0.0.7"
                                       << "on"
                                       << "Toggles this entry on or off." << true;
    QTest::newRow("system entry") << "localhost"
                                  << "localhost, 127.0.0.1, system entry, locked"
                                  << "on"
                                  << "" << false;
}

void TestEntryAccessibility::textsOfTheRow()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    QAccessibleInterface *row = rowInterface(name);
    QVERIFY(row);
    QCOMPARE(row->role(), QAccessible::Button);
    QCOMPARE(row->text(QAccessible::Name), label);
    QCOMPARE(row->text(QAccessible::Value), value);
    QCOMPARE(row->text(QAccessible::Description), hint);
    QCOMPARE(row->state().checked, value == QLatin1String("on"));
    QCOMPARE(row->state().disabled, !enabled);
    QVERIFY(row->actionInterface());
    QVERIFY(row->actionInterface()->actionNames().contains(QStringLiteral("Remove")));
}

void TestEntryAccessibility::removeAction_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("ordinary mapping is removed") << "api.test" << true;
    QTest::newRow("system entry stays") << "localhost" << false;
}

void TestEntryAccessibility::removeAction()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QAccessibleInterface *row = rowInterface(name);
    QVERIFY(row);
    const QVariant id = row->object()->parent()->property("entryId");
    QVERIFY(m_harness->contains(id));
    row->actionInterface()->doAction(QStringLiteral("Remove"));
    QCOMPARE(m_harness->contains(id), !removed);
    QCOMPARE(m_harness->store()->hasUnsavedChanges(), removed);
}

void TestEntryAccessibility::pressActionSwitches_data()
{
    removeAction_data();
}

void TestEntryAccessibility::pressActionSwitches()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    const bool switches = removed;
    QAccessibleInterface *row = rowInterface(name);
    QVERIFY(row);
    const QVariant id = row->object()->parent()->property("entryId");
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_harness->isEnabled(id), !switches);
}

QTEST_MAIN(TestEntryAccessibility)

#include "tst_entryaccessibility.moc"
