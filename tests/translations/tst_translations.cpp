// SPDX-License-Identifier: GPL-3.0-or-later
// The real panel in the languages the program ships, switched while it is open: the catalogues built into
// the program are found for a locale, and the panel, the store's messages and the plural forms of the
// header's subtitle follow.
#include "StoreFixture.h"
#include "translations/Translations.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Opens the real panel in a QQuickView and compares the texts of its items with those expected for
// a locale. Translations::use() chooses the language, openPanel() builds the hosts file, the store
// and the view in that order, and text() reads an item by its object name. A panel that is already
// open needs the engine's retranslate() after a switch; one opened after use() does not. The two
// macros link in the panel's static QML plugins, which nothing else here refers to.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

using namespace Qt::StringLiterals;

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void panelFollowsTheLocale_data();
    void panelFollowsTheLocale();
    void subtitlePluralForms_data();
    void subtitlePluralForms();
    void cleanup();

private:
    // The panel on a store over `content`, in a window that is not shown.
    void openPanel(const QByteArray &content);
    QString text(const char *objectName, const char *property = "text") const;

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<HostsStore> m_store;
    // Uses the store, which in turn uses the fixture's file; declared last, so it is destroyed
    // first.
    std::unique_ptr<QQuickView> m_view;
};

void TestTranslations::openPanel(const QByteArray &content)
{
    // cleanup() has dropped the former view by now; replacing m_store under a live panel would
    // take the store away from that panel.
    m_fixture = std::make_unique<StoreFixture>(content);
    m_store = m_fixture->makeStore();
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(u"qrc:/"_s);
    // Has to come before setSource(), which creates the root object. The panel gets a plain
    // pointer, and m_store stays the owner.
    m_view->setInitialProperties({{u"store"_s, QVariant::fromValue(m_store.get())}});
    m_view->setSource(QUrl(u"qrc:/Vandrell/Panel/PanelView.qml"_s));
    QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(m_view->errors().value(0).toString()));
}

QString TestTranslations::text(const char *objectName, const char *property) const
{
    // Searches the whole tree below the root. A name that is not found ends the whole program,
    // whereas an unknown property only gives an empty string.
    const auto *item = m_view->rootObject()->findChild<QObject *>(QString::fromLatin1(objectName));
    if (!item)
        qFatal("the panel has no %s", objectName);
    return item->property(property).toString();
}

// QtTest runs this after each data row, also after a failed one, so no row starts in the language
// of the one before.
void TestTranslations::cleanup()
{
    m_view.reset();
    Translations::use(QLocale::c());
}

void TestTranslations::panelFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    // The result expected from Translations::use(): whether a catalogue was found for the locale.
    QTest::addColumn<bool>("catalogue");
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<QString>("openInEditor");
    QTest::addColumn<QString>("startAtLogin");
    QTest::addColumn<QString>("discard");
    QTest::addColumn<QString>("unreadable");

    QTest::newRow("Swedish") << u"sv_SE"_s << true << u"Uppdatera"_s << u"Öppna hosts-filen i textredigeraren"_s
                             << u"Starta vid inloggning"_s << u"Förkasta"_s << u"Det gick inte att läsa /etc/hosts"_s;
    QTest::newRow("German") << u"de_DE"_s << true << u"Aktualisieren"_s << u"Hosts-Datei im Editor öffnen"_s
                            << u"Beim Anmelden starten"_s << u"Verwerfen"_s
                            << u"/etc/hosts konnte nicht gelesen werden"_s;
    QTest::newRow("Swedish of Finland, by its language")
        << u"sv_FI"_s << true << u"Uppdatera"_s << u"Öppna hosts-filen i textredigeraren"_s
        << u"Starta vid inloggning"_s << u"Förkasta"_s << u"Det gick inte att läsa /etc/hosts"_s;
    QTest::newRow("English, the texts' own language")
        << u"en_GB"_s << false << u"Refresh"_s << u"Open hosts file in editor"_s << u"Start at Login"_s << u"Discard"_s
        << u"Could not read /etc/hosts"_s;
    // As the panel is opened in German first, this row also shows that the German texts are given
    // up for the source texts, not kept.
    QTest::newRow("a language without a catalogue")
        << u"fr_FR"_s << false << u"Refresh"_s << u"Open hosts file in editor"_s << u"Start at Login"_s << u"Discard"_s
        << u"Could not read /etc/hosts"_s;
}

void TestTranslations::panelFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, catalogue);
    QFETCH(QString, refresh);
    QFETCH(QString, openInEditor);
    QFETCH(QString, startAtLogin);
    QFETCH(QString, discard);
    QFETCH(QString, unreadable);

    // Opened in another language first, then switched, as a change of language while the program runs.
    Translations::use(QLocale(u"de_DE"_s));
    openPanel("10.0.0.1 a.test\n10.0.0.2 b.test\n");
    QVERIFY(m_store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));

    QCOMPARE(Translations::use(QLocale(locale)), catalogue);
    // use() changes the catalogue; this re-evaluates the bindings of the open panel, which would
    // otherwise keep their German texts.
    m_view->engine()->retranslate();

    QCOMPARE(text("refreshItem"), refresh);
    QCOMPARE(text("openInEditorItem"), openInEditor);
    QCOMPARE(text("startAtLoginItem"), startAtLogin);
    QCOMPARE(text("discardButton"), discard);

    // The store's messages are made in the language in use when they arise.
    QVERIFY(QFile::remove(m_fixture->path()));
    // With its file gone the store fails to load. The message names /etc/hosts although the path
    // is the fixture's.
    m_store->load();
    QCOMPARE(m_store->lastErrorValue().toString(), unreadable);
    QCOMPARE(text("errorBanner", "message"), unreadable);
}

void TestTranslations::subtitlePluralForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("off");
    QTest::addColumn<QString>("subtitle");

    QTest::newRow("English, none") << u"en_GB"_s << 0 << 0 << u"No custom entries"_s;
    QTest::newRow("English, 1 on") << u"en_GB"_s << 1 << 0 << u"1 active"_s;
    QTest::newRow("English, 2 on") << u"en_GB"_s << 2 << 0 << u"2 active"_s;
    QTest::newRow("English, 5 on") << u"en_GB"_s << 5 << 0 << u"5 active"_s;
    // A count of 0 on is shown as soon as something is off; a count of 0 off is left out, as in
    // the rows above.
    QTest::newRow("English, 0 on and 2 off") << u"en_GB"_s << 0 << 2 << u"0 active · 2 off"_s;
    QTest::newRow("English, 2 on and 1 off") << u"en_GB"_s << 2 << 1 << u"2 active · 1 off"_s;
    QTest::newRow("English, 1 on and 5 off") << u"en_GB"_s << 1 << 5 << u"1 active · 5 off"_s;
    QTest::newRow("Swedish, none") << u"sv_SE"_s << 0 << 0 << u"Inga egna poster"_s;
    QTest::newRow("Swedish, 1 on") << u"sv_SE"_s << 1 << 0 << u"1 aktiv"_s;
    QTest::newRow("Swedish, 2 on") << u"sv_SE"_s << 2 << 0 << u"2 aktiva"_s;
    QTest::newRow("Swedish, 5 on") << u"sv_SE"_s << 5 << 0 << u"5 aktiva"_s;
    QTest::newRow("Swedish, 0 on and 1 off") << u"sv_SE"_s << 0 << 1 << u"0 aktiva · 1 avstängd"_s;
    // Each number picks its own form: 1 takes the singular "aktiv", 2 the plural "avstängda".
    QTest::newRow("Swedish, 1 on and 2 off") << u"sv_SE"_s << 1 << 2 << u"1 aktiv · 2 avstängda"_s;
    QTest::newRow("Swedish, 2 on and 5 off") << u"sv_SE"_s << 2 << 5 << u"2 aktiva · 5 avstängda"_s;
    QTest::newRow("German, 1 on and 2 off") << u"de_DE"_s << 1 << 2 << u"1 aktiv · 2 aus"_s;
    QTest::newRow("German, 5 on and 1 off") << u"de_DE"_s << 5 << 1 << u"5 aktiv · 1 aus"_s;
}

// Built-in mappings never count; the custom ones are numbered in file order, the first `on` switched on.
void TestTranslations::subtitlePluralForms()
{
    QFETCH(QString, locale);
    QFETCH(int, on);
    QFETCH(int, off);
    QFETCH(QString, subtitle);

    QByteArray hosts = "127.0.0.1 localhost\n";
    for (int i = 0; i < on + off; ++i)
        hosts += (i < on ? "" : "# ") + QByteArray("10.0.0.") + QByteArray::number(i + 1) + " host" +
                 QByteArray::number(i) + ".test\n";
    Translations::use(QLocale(locale));
    openPanel(hosts);
    QCOMPARE(text("subtitle"), subtitle);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
