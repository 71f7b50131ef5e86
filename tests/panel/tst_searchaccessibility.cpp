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

// Checks what the panel reports through QAccessible while its mappings are being searched. The
// search field must give its role, name and state, and the match count has to appear both as the
// field's description and as the subtitle's name. The test sets the field's text directly and
// reads both counts at once, so they must follow the text without delay.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

using namespace Qt::StringLiterals;

// What assistive tools are told about the search field and the count of matches, asked through the
// accessible interfaces of the real panel.
class TestSearchAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_harness = std::make_unique<HostsHarness>();
        QString text = u"127.0.0.1 localhost\n"_s;
        for (int i = 0; i < 40; ++i)
            text += u"10.0.0.%1 host-%2.test\n"_s.arg(i + 1).arg(i);
        m_harness->useFile(text);
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(u"qrc:/"_s);
        m_view->setInitialProperties({{u"store"_s, QVariant::fromValue(m_harness->store())}});
        m_view->setSource(u"qrc:/Vandrell/Panel/PanelView.qml"_s);
        QVERIFY2(m_view->rootObject(), qPrintable(m_view->errors().value(0).toString()));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_field = m_view->rootObject()->findChild<QQuickItem *>(u"searchField"_s);
        m_subtitle = m_view->rootObject()->findChild<QQuickItem *>(u"subtitle"_s);
        QVERIFY(m_field && m_subtitle);
        QTRY_VERIFY(m_field->isVisible());
    }

    void cleanup()
    {
        // The view's QML uses the harness's store, so the view has to go first.
        m_view.reset();
        m_harness.reset();
    }

    void fieldIsNamedAndReadsTheCount()
    {
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(m_field);
        QVERIFY(field);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), u"Search mappings"_s);
        QVERIFY(field->state().focusable);
        QVERIFY(field->state().searchEdit);

        // The text matches host-1 and host-10 to host-19, which makes 11. The total is 40 because
        // the localhost line is not counted.
        m_field->setProperty("text", u"host-1"_s);
        QCOMPARE(field->text(QAccessible::Description), u"11 of 40"_s);
        QAccessibleInterface *subtitle = QAccessible::queryAccessibleInterface(m_subtitle);
        QVERIFY(subtitle);
        QCOMPARE(subtitle->role(), QAccessible::StaticText);
        QCOMPARE(subtitle->text(QAccessible::Name), u"11 of 40"_s);
    }

private:
    std::unique_ptr<HostsHarness> m_harness;
    std::unique_ptr<QQuickView> m_view;
    // Both items belong to the view: the pointers are stale once cleanup has run, until init looks
    // them up again.
    QQuickItem *m_field = nullptr;
    QQuickItem *m_subtitle = nullptr;
};

QTEST_MAIN(TestSearchAccessibility)
#include "tst_searchaccessibility.moc"
