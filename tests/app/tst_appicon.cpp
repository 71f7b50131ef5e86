// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppIcon.h"

#include <QGuiApplication>
#include <QTest>

class TestAppIcon : public QObject {
    Q_OBJECT
private slots:
    void tileFillsTheSquare_data();
    void tileFillsTheSquare();
    void iconOffersTheHeaderSize();
};

void TestAppIcon::tileFillsTheSquare_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("tray menu size") << 16;
    QTest::newRow("header at twice the pixel ratio") << 60;
    QTest::newRow("installed size") << 256;
}

void TestAppIcon::tileFillsTheSquare()
{
    QFETCH(int, side);
    const QImage image = AppIcon::image(side);
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    const QColor edge = image.pixelColor(side / 2, side - 2);
    QCOMPARE(edge.alpha(), 255);
    QVERIFY2(edge.green() > edge.red() + 60, "the tile must be green-teal near its edge");
    const QColor node = image.pixelColor(int(side * 0.71), int(side * 0.43));
    QVERIFY2(node.red() > 230 && node.green() > 230 && node.blue() > 230, "a white node must sit on the tile");
}

void TestAppIcon::iconOffersTheHeaderSize()
{
    const QIcon icon = AppIcon::icon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(QSize(30, 30)).size(), QSize(30, 30));
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
