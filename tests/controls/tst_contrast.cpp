// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>

// Measures how well the theme's texts and marks stand out under light and dark platform palettes.
// Each row makes its palette the application's, then starts a new QML engine in which the theme
// computes its colours. Two tests do arithmetic: they read those colours, flatten translucent ones
// onto their ground and compare contrast ratios. The third draws sample texts in a window and
// takes the ratios from its pixels. The application's palette is shared state, so it has to be set
// before an engine loads the theme.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)

namespace {

// Relative luminance and contrast as the web content accessibility guidelines define them.
double channel(double v)
{
    // Undoes the sRGB transfer curve for one component in 0..1: a straight line near black, a
    // power curve above. For example 0.5 gives (0.555 / 1.055)^2.4, about 0.214.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(const QColor &c)
{
    // The weights add up to 1, so white gives 1 and black 0. Alpha is not looked at: a translucent
    // colour has to go through over() first.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Putting the larger luminance on top makes the order of the arguments irrelevant. The result
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` drawn at its own opacity times `opacity` over the opaque `bottom`.
QColor over(const QColor &top, const QColor &bottom, double opacity = 1)
{
    // Both opacities multiply, and the result is opaque. Black at 0.08 over #efefef leaves 239 *
    // 0.92, about 220, in each component.
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

QPalette paletteOf(const char *window, const char *text, const char *highlight, const char *highlightedText)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(window));
    palette.setColor(QPalette::WindowText, QColor(text));
    palette.setColor(QPalette::Highlight, QColor(highlight));
    palette.setColor(QPalette::HighlightedText, QColor(highlightedText));
    return palette;
}

const QList<std::pair<const char *, QPalette>> &platformPalettes()
{
    // Built once, at the first call. renderedTextReads_data picks entries 0 and 3 by position, so
    // a new palette goes at the end, or those indices move with it.
    static const QList<std::pair<const char *, QPalette>> palettes{
        {"Fusion light", paletteOf("#efefef", "#000000", "#308cc6", "#ffffff")},
        {"Adwaita light", paletteOf("#f6f5f4", "#2e3436", "#3584e4", "#ffffff")},
        {"Breeze light", paletteOf("#eff0f1", "#232629", "#3daee9", "#ffffff")},
        {"Fusion dark", paletteOf("#353535", "#ffffff", "#2a82da", "#ffffff")},
        {"Adwaita dark", paletteOf("#353535", "#eeeeec", "#15539e", "#ffffff")},
        {"Breeze dark", paletteOf("#31363b", "#eff0f1", "#3daee9", "#ffffff")},
    };
    return palettes;
}

// The theme's colours for `palette`, by name, and the grounds the panel draws them on.
struct ThemeColours {
    // Declared before holder and so destroyed after it: the object in holder was created by this
    // engine and must not outlive it.
    QQmlEngine engine;
    std::unique_ptr<QObject> holder;
    // Borrowed, not owned. It stays null when the component could not be created, and colour() and
    // grounds() dereference it, so the tests check it first.
    QObject *theme = nullptr;

    // Looks the property up at run time. A name the theme lacks yields an invalid QColor rather
    // than an error, so the names in the tables have to match exactly.
    QColor colour(const QString &name) const { return theme->property(qPrintable(name)).value<QColor>(); }
    QMap<QString, QColor> grounds() const
    {
        // Tints are flattened onto the panel here, because contrast() ignores alpha. Four of these
        // opacities appear again as QML expressions in renderedTextReads; change both together.
        const QColor panel = colour(QStringLiteral("panelBackground"));
        const QColor primary = colour(QStringLiteral("primaryLabel"));
        return {
            {QStringLiteral("panel"), panel},
            {QStringLiteral("apply bar"), over(colour(QStringLiteral("orange")), panel, 0.08)},
            {QStringLiteral("error banner"), over(colour(QStringLiteral("red")), panel, 0.08)},
            {QStringLiteral("count badge"), over(primary, panel, 0.08)},
            {QStringLiteral("hovered row"), over(primary, panel, 0.06)},
            {QStringLiteral("field"), over(primary, panel, 0.05)},
            {QStringLiteral("teal chip"), over(colour(QStringLiteral("teal")), panel, 0.15)},
            {QStringLiteral("green chip"), over(colour(QStringLiteral("green")), panel, 0.15)},
            {QStringLiteral("red chip"), over(colour(QStringLiteral("red")), panel, 0.15)},
            {QStringLiteral("menu"), colour(QStringLiteral("menuBackground"))},
            {QStringLiteral("Apply start"), colour(QStringLiteral("applyStart"))},
            {QStringLiteral("Apply end"), colour(QStringLiteral("applyEnd"))},
        };
    }
};

// Sets the palette before the engine exists, so that nothing in QML is evaluated under the
// previous row's colours. The result lives on the heap because the engine inside it can be neither
// copied nor moved.
std::unique_ptr<ThemeColours> themeFor(const QPalette &palette)
{
    QGuiApplication::setPalette(palette);
    auto colours = std::make_unique<ThemeColours>();
    colours->engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&colours->engine);
    // Theme is a name inside QML, so a small wrapper object hands it to C++ as a property.
    component.setData("import QtQuick\nimport Vandrell.Controls\nQtObject {\n"
                      "    readonly property var theme: Theme\n}",
                      QUrl());
    colours->holder.reset(component.create());
    if (!colours->holder)
        qWarning("%s", qPrintable(component.errorString()));
    else
        colours->theme = colours->holder->property("theme").value<QObject *>();
    return colours;
}

} // namespace

// Every text of the panel against what it stands on, with the colours the theme computes from the
// platform's palette, light and dark: at least 4.5:1.
class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyTextReads_data();
    void everyTextReads();
    void everyMarkStandsOut_data();
    void everyMarkStandsOut();
    void renderedTextReads_data();
    void renderedTextReads();
};

void TestContrast::initTestCase()
{
    // Pixels read back the same way on every machine: Qt Quick's own rasteriser.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void TestContrast::everyTextReads_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ground");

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
    for (const auto &[name, palette] : platformPalettes()) {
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
    const auto theme = themeFor(palette);
    QVERIFY(theme->theme);
    const auto colour = [&](const char *name) { return theme->colour(QString::fromLatin1(name)); };
    const QMap<QString, QColor> grounds = theme->grounds();
    // QMap::value would return a default colour for an unknown name and the test would measure
    // that, so a misspelt ground stops here.
    QVERIFY(grounds.contains(ground));
    const QColor back = grounds.value(ground);
    // White is fixed and not looked up in the theme. Other texts may be translucent, so they are
    // flattened onto the very ground they are measured against.
    const QColor front = text == QLatin1String("white") ? QColor(Qt::white) : over(colour(qPrintable(text)), back);
    const double ratio = contrast(front, back);
    QVERIFY2(ratio >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3:1").arg(front.name(), back.name()).arg(ratio, 0, 'f', 2)));
    qInfo("%s on %s: %.2f:1", qPrintable(front.name()), qPrintable(back.name()), ratio);
}

// The marks that are not text against what they stand on: the state dot on and off, the warning sign, the
// focus marks. At least 3:1.
void TestContrast::everyMarkStandsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("ground");
    // Eleven pairs with six palettes make 66 rows. The grounds must be keys of
    // ThemeColours::grounds(), the marks properties of the theme.
    const QList<std::pair<const char *, const char *>> pairs{
        {"tealMark", "panel"},           {"greenMark", "panel"},       {"tealMark", "hovered row"},
        {"greenMark", "hovered row"},    {"offMark", "panel"},         {"offMark", "hovered row"},
        {"warningMark", "error banner"}, {"focusMark", "panel"},       {"focusMark", "apply bar"},
        {"focusMark", "field"},          {"focusMark", "hovered row"},
    };
    for (const auto &[name, palette] : platformPalettes()) {
        for (const auto &[mark, ground] : pairs)
            QTest::addRow("%s: %s on %s", name, mark, ground)
                << palette << QString::fromLatin1(mark) << QString::fromLatin1(ground);
    }
}

void TestContrast::everyMarkStandsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, mark);
    QFETCH(QString, ground);
    const auto theme = themeFor(palette);
    QVERIFY(theme->theme);
    const QColor back = theme->grounds().value(ground);
    const QColor front = over(theme->colour(mark), back);
    const double ratio = contrast(front, back);
    QVERIFY2(ratio >= 3,
             qPrintable(QStringLiteral("%1 on %2: %3:1").arg(front.name(), back.name()).arg(ratio, 0, 'f', 2)));
    qInfo("%s on %s: %.2f:1", qPrintable(front.name()), qPrintable(back.name()), ratio);
}

// The texts as they are drawn, at their sizes and weights, on their grounds: the strongest pixel of the
// drawn glyphs against the ground at least 4.5:1. Small antialiased text never reaches its colour in full,
// so a colour that reads at 4.5:1 on paper can fall short on the screen.
void TestContrast::renderedTextReads_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("sample");

    // Fusion light and Fusion dark. With eight samples each that makes 16 rows, and each row opens
    // a window.
    const QList<std::pair<const char *, QPalette>> palettes{platformPalettes().at(0), platformPalettes().at(3)};
    // Each sample: the text, the theme colour it is drawn in, its size, weight and face, and its ground.
    const QStringList samples{
        QStringLiteral("subtitle|3 active · 1 off|secondaryLabel|captionSize|normal|sans|panel"),
        QStringLiteral("address|10.0.0.5|secondaryLabel|captionSize|normal|mono|panel"),
        QStringLiteral("banner message|Could not read /etc/hosts|secondaryLabel|captionSize|normal|sans|error banner"),
        QStringLiteral("Unsaved changes|Unsaved changes|secondaryLabel|captionSize|medium|sans|apply bar"),
        QStringLiteral("Discard|Discard|secondaryLabel|captionSize|medium|sans|apply bar"),
        QStringLiteral("system count|System defaults 2|tertiaryLabel|captionSize|medium|sans|panel"),
        QStringLiteral("hostname|shop.test|primaryLabel|calloutSize|medium|sans|hovered row"),
        QStringLiteral("placeholder|myapp.test  or  10.0.0.5|tertiaryLabel|calloutSize|normal|mono|field"),
    };
    for (const auto &[name, palette] : palettes) {
        for (const QString &sample : samples)
            QTest::addRow("%s: %s", name, qPrintable(sample.section(u'|', 0, 0))) << palette << sample;
    }
}

void TestContrast::renderedTextReads()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, sample);
    // Seven fields, the first used for the row's tag alone. The text goes into a QML string
    // literal unescaped, so a sample must not contain a bar, a double quote or a backslash.
    const QStringList fields = sample.split(u'|');
    const QString text = fields.at(1), colour = fields.at(2), size = fields.at(3), weight = fields.at(4),
                  face = fields.at(5), ground = fields.at(6);
    QGuiApplication::setPalette(palette);
    // Here the grounds are QML expressions that a second rectangle draws over the panel's colour,
    // so the renderer does the blending that over() does in the other tests.
    const QMap<QString, QString> grounds{
        {QStringLiteral("panel"), QStringLiteral("Theme.panelBackground")},
        {QStringLiteral("apply bar"), QStringLiteral("Theme.withAlpha(Theme.orange, 0.08)")},
        {QStringLiteral("error banner"), QStringLiteral("Theme.withAlpha(Theme.red, 0.08)")},
        {QStringLiteral("hovered row"), QStringLiteral("Theme.primaryLabelAt(0.06)")},
        {QStringLiteral("field"), QStringLiteral("Theme.primaryLabelAt(0.05)")},
    };
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    // One arg call with all six values replaces the markers in a single pass, so a percent sign in
    // a text is not taken for a marker.
    const QString qml =
        QStringLiteral("import QtQuick\nimport Vandrell.Controls\n"
                       "Rectangle {\n width: 240; height: 40; color: Theme.panelBackground\n"
                       " Rectangle { anchors.fill: parent; color: %1 }\n"
                       " Text { x: 8; y: 8; text: \"%2\"; color: Theme.%3; font.pixelSize: Theme.%4;\n"
                       "  font.weight: %5; font.family: %6 }\n}\n")
            .arg(grounds.value(ground), text, colour, size,
                 weight == QLatin1String("medium") ? QStringLiteral("Font.Medium") : QStringLiteral("Font.Normal"),
                 face == QLatin1String("mono") ? QStringLiteral("Theme.monospaceFamily")
                                               : QStringLiteral("Qt.application.font.family"));
    // Declared after the view, so it is destroyed before the view and the engine it uses.
    QQmlComponent component(view.engine());
    component.setData(qml.toUtf8(), QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    view.setContent(QUrl(), &component, root);
    view.resize(240, 40);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // RGB32 has no alpha, so pixelColor gives opaque colours, as contrast() needs. The loops take
    // the image's own size, since a scaled display gives more than 240 by 40 pixels.
    const QImage image = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    // The ground is the colour of the corner, away from the text.
    const QColor back = image.pixelColor(image.width() - 1, image.height() - 1);
    // The ratio of a colour to itself, the lowest there is: a blank image stays at 1 and fails.
    double strongest = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), back));
    }
    QVERIFY2(strongest >= 4.5, qPrintable(QStringLiteral("\"%1\" drawn on %2: its strongest pixel at %3:1")
                                              .arg(text, back.name())
                                              .arg(strongest, 0, 'f', 2)));
    qInfo("%s on %s: %.2f:1", qPrintable(text), qPrintable(back.name()), strongest);
}

// The tests set the application's palette and open windows, so they need a GUI application.
QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
