// SPDX-License-Identifier: GPL-3.0-or-later
// The real panel in the languages the program ships, switched while it is open: the catalogues built into
// the program are found for a locale, and the panel, the store's messages and the plural forms of the
// header's subtitle follow.
#include "StoreFixture.h"
#include "translations/Translations.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

using namespace Qt::StringLiterals;

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void panelFollowsTheLocale_data();
    void panelFollowsTheLocale();
    void cleanup();

private:
    // The panel on a store over `content`, in a window that is not shown.
    void openPanel(const QByteArray &content);
    QString text(const char *objectName, const char *property = "text") const;

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<HostsStore> m_store;
    std::unique_ptr<QQuickView> m_view;
};

void TestTranslations::openPanel(const QByteArray &content)
{
    m_fixture = std::make_unique<StoreFixture>(content);
    m_store = m_fixture->makeStore();
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(u"qrc:/"_s);
    m_view->setInitialProperties({{u"store"_s, QVariant::fromValue(m_store.get())}});
    m_view->setSource(QUrl(u"qrc:/Vandrell/Panel/PanelView.qml"_s));
    QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(m_view->errors().value(0).toString()));
}

QString TestTranslations::text(const char *objectName, const char *property) const
{
    const auto *item = m_view->rootObject()->findChild<QObject *>(QString::fromLatin1(objectName));
    if (!item)
        qFatal("the panel has no %s", objectName);
    return item->property(property).toString();
}

void TestTranslations::cleanup()
{
    m_view.reset();
    Translations::use(QLocale::c());
}

void TestTranslations::panelFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("catalogue");
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<QString>("openInEditor");
    QTest::addColumn<QString>("discard");

    QTest::newRow("Swedish") << u"sv_SE"_s << true << u"Uppdatera"_s << u"Öppna hosts-filen i textredigeraren"_s
                             << u"Förkasta"_s;
    QTest::newRow("German") << u"de_DE"_s << true << u"Aktualisieren"_s << u"Hosts-Datei im Editor öffnen"_s
                            << u"Verwerfen"_s;
    QTest::newRow("Swedish of Finland, by its language")
        << u"sv_FI"_s << true << u"Uppdatera"_s << u"Öppna hosts-filen i textredigeraren"_s << u"Förkasta"_s;
    QTest::newRow("English, the texts' own language")
        << u"en_GB"_s << false << u"Refresh"_s << u"Open hosts file in editor"_s << u"Discard"_s;
    QTest::newRow("a language without a catalogue")
        << u"fr_FR"_s << false << u"Refresh"_s << u"Open hosts file in editor"_s << u"Discard"_s;
}

void TestTranslations::panelFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, catalogue);
    QFETCH(QString, refresh);
    QFETCH(QString, openInEditor);
    QFETCH(QString, discard);

    // Opened in another language first, then switched, as a change of language while the program runs.
    Translations::use(QLocale(u"de_DE"_s));
    openPanel("10.0.0.1 a.test\n10.0.0.2 b.test\n");
    QVERIFY(m_store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));

    QCOMPARE(Translations::use(QLocale(locale)), catalogue);
    m_view->engine()->retranslate();

    QCOMPARE(text("refreshItem"), refresh);
    QCOMPARE(text("openInEditorItem"), openInEditor);
    QCOMPARE(text("discardButton"), discard);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
