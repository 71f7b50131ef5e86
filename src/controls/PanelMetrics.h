// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The panel's sizes that both its window and its views need, in points, and the factor by which every
// text of the panel and every size built on the texts follow the user's font: 1 at the desktop's default
// font size, 1.5 for a font half as large again. The views read them through Theme; the window takes the
// panel's width from the panel itself.
class PanelMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int panelWidth READ panelWidth NOTIFY fontScaleChanged)
    Q_PROPERTY(int listMaximumHeight READ listMaximumHeight NOTIFY fontScaleChanged)
    Q_PROPERTY(qreal fontScale READ fontScale NOTIFY fontScaleChanged)
    Q_PROPERTY(qreal defaultFontPointSize READ defaultFontPointSize CONSTANT)
    // Whether the panel is laid out from right to left, as the application's language is written.
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY rightToLeftChanged)
public:
    explicit PanelMetrics(QObject *parent = nullptr);

    static constexpr int width = 360;
    static constexpr int listHeightLimit = 380;

    int panelWidth() const;
    int listMaximumHeight() const;
    qreal fontScale() const { return m_fontScale; }
    Q_SIGNAL void fontScaleChanged();
    bool rightToLeft() const;
    Q_SIGNAL void rightToLeftChanged();

    // The size of the desktop's own default font, in points.
    static qreal defaultFontPointSize();
    // The factor for `font` as the application's font.
    static qreal fontScaleFor(const QFont &font);

    // Follows the application's font from the font changes `window` is told of: Qt announces them to the
    // application object, where only a filter on every object's events would see them, and to each window.
    Q_INVOKABLE void followWindow(QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(const QFont &font);

    qreal m_fontScale = 1;
    QList<QPointer<QWindow>> m_windows;
};
