// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>

// Checks that text stays readable in the colours the QML Theme derives from the application
// palette. The data function crosses six palettes with fifteen pairs of text and ground; for each
// row the test sets the palette, creates a new QML engine and reads the colours from its Theme.
// Translucent colours are first flattened onto what lies below them, because the contrast formula
// works on opaque ones. The plugin import links in the module that the QML snippet imports.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)

namespace {

// Relative luminance and contrast as the web content accessibility guidelines define them.
double channel(double v)
{
    // Turns one sRGB component from 0 to 1 into linear light: 0.5 becomes about 0.214. Very dark
    // values take the straight part of the curve.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(const QColor &c)
{
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The order of the arguments does not matter, and the 0.05 keeps the divisor above zero: black
    // and white give 1.05 / 0.05 = 21. Alpha is ignored, so translucent colours have to go through
    // over() first.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` drawn at its own opacity times `opacity` over the opaque `bottom`.
QColor over(const QColor &top, const QColor &bottom, double opacity = 1)
{
    const double a = top.alphaF() * opacity;
    // The result is opaque. Black at 0.08 over a channel of 239 gives 239 * 0.92, about 220.
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Sets the four roles for all colour groups, active, inactive and disabled alike. The other roles
// keep the defaults of QPalette, so the test's palettes differ in these four alone.
QPalette paletteOf(const char *window, const char *text, const char *highlight, const char *highlightedText)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(window));
    palette.setColor(QPalette::WindowText, QColor(text));
    palette.setColor(QPalette::Highlight, QColor(highlight));
    palette.setColor(QPalette::HighlightedText, QColor(highlightedText));
    return palette;
}

} // namespace

// Every text of the panel against what it stands on, with the colours the theme computes from the
// platform's palette, light and dark: at least 4.5:1.
class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void everyTextReads_data();
    void everyTextReads();
};

void TestContrast::everyTextReads_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ground");

    const QList<std::pair<const char *, QPalette>> palettes{
        {"Fusion light", paletteOf("#efefef", "#000000", "#308cc6", "#ffffff")},
        {"Adwaita light", paletteOf("#f6f5f4", "#2e3436", "#3584e4", "#ffffff")},
        {"Breeze light", paletteOf("#eff0f1", "#232629", "#3daee9", "#ffffff")},
        {"Fusion dark", paletteOf("#353535", "#ffffff", "#2a82da", "#ffffff")},
        {"Adwaita dark", paletteOf("#353535", "#eeeeec", "#15539e", "#ffffff")},
        {"Breeze dark", paletteOf("#31363b", "#eff0f1", "#3daee9", "#ffffff")},
    };
    // Each text by the theme colour it is drawn in, and the ground it stands on.
    const QList<std::pair<const char *, const char *>> pairs{
        {"primaryLabel", "panel"},
        {"secondaryLabel", "panel"},
        {"secondaryLabel", "apply bar"},
        {"secondaryLabel", "error banner"},
        {"secondaryLabel", "count badge"},
        {"secondaryLabel", "hovered row"},
        {"tertiaryLabel", "panel"},
        {"tertiaryLabel", "field"},
        {"tealText", "teal chip"},
        {"greenText", "green chip"},
        {"redText", "red chip"},
        {"redText", "menu"},
        {"text", "menu"},
        {"white", "Apply start"},
        {"white", "Apply end"},
    };
    // Makes 6 * 15 = 90 rows, named like "Fusion light: primaryLabel on panel", so a failure tells
    // palette and pair at once.
    for (const auto &[name, palette] : palettes) {
        for (const auto &[text, ground] : pairs)
            QTest::addRow("%s: %s on %s", name, text, ground)
                << palette << QString::fromLatin1(text) << QString::fromLatin1(ground);
    }
}

void TestContrast::everyTextReads()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, text);
    QFETCH(QString, ground);
    // The palette has to be in place before the engine creates its Theme. QML singletons belong to
    // their engine, so the engine made below starts without colours from the row before.
    QGuiApplication::setPalette(palette);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // A property of a small wrapper object brings the singleton within reach of C++.
    component.setData("import QtQuick\nimport Vandrell.Controls\nQtObject {\n"
                      "    readonly property var theme: Theme\n}",
                      QUrl());
    // Declared after the engine, the holder is destroyed before it.
    std::unique_ptr<QObject> holder(component.create());
    QVERIFY2(holder, qPrintable(component.errorString()));
    auto *theme = holder->property("theme").value<QObject *>();
    QVERIFY(theme);
    // The names are looked up at run time, so those in the table and below have to match the
    // Theme's properties exactly.
    const auto colour = [&](const char *name) { return theme->property(name).value<QColor>(); };

    const QColor panel = colour("panelBackground");
    const QColor primary = colour("primaryLabel");
    // Keyed by the ground names of the data table. The opacities are literals of this test and do
    // not follow a change made in a control.
    const QMap<QString, QColor> grounds{
        {QStringLiteral("panel"), panel},
        {QStringLiteral("apply bar"), over(colour("orange"), panel, 0.08)},
        {QStringLiteral("error banner"), over(colour("red"), panel, 0.08)},
        {QStringLiteral("count badge"), over(primary, panel, 0.08)},
        {QStringLiteral("hovered row"), over(primary, panel, 0.06)},
        {QStringLiteral("field"), over(primary, panel, 0.05)},
        {QStringLiteral("teal chip"), over(colour("teal"), panel, 0.15)},
        {QStringLiteral("green chip"), over(colour("green"), panel, 0.15)},
        {QStringLiteral("red chip"), over(colour("red"), panel, 0.15)},
        {QStringLiteral("menu"), colour("menuBackground")},
        {QStringLiteral("Apply start"), colour("applyStart")},
        {QStringLiteral("Apply end"), colour("applyEnd")},
    };
    // Catches a ground in the data table that has no colour here; value() would quietly return an
    // invalid one.
    QVERIFY(grounds.contains(ground));
    const QColor back = grounds.value(ground);
    // "white" is no property of the Theme but plain white. Any other text colour is blended onto
    // its own ground, since a translucent label looks different on each.
    const QColor front = text == QLatin1String("white") ? QColor(Qt::white) : over(colour(qPrintable(text)), back);
    const double ratio = contrast(front, back);
    QVERIFY2(ratio >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3:1").arg(front.name(), back.name()).arg(ratio, 0, 'f', 2)));
    // Reached only by rows that pass, so the log also shows how close these come to the limit.
    qInfo("%s on %s: %.2f:1", qPrintable(front.name()), qPrintable(back.name()), ratio);
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
