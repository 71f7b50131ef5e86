// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelMetrics.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <cmath>

namespace {
// Qt's own font size where it reads no setting of the desktop's.
constexpr qreal qtFallbackPointSize = 9;
// Points in a pixel at the 96 dots per inch that device-independent pixels stand for.
constexpr qreal pointsPerPixel = 72.0 / 96.0;
} // namespace

PanelMetrics::PanelMetrics(QObject *parent)
    : QObject(parent)
{
    follow(QGuiApplication::font());
    connect(qGuiApp, &QGuiApplication::layoutDirectionChanged, this, &PanelMetrics::rightToLeftChanged);
}

void PanelMetrics::followWindow(QWindow *window)
{
    if (window && !m_windows.contains(window)) {
        m_windows.append(window);
        window->installEventFilter(this);
    }
    // The font may have changed while no window was followed.
    follow(QGuiApplication::font());
}

bool PanelMetrics::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationFontChange)
        follow(QGuiApplication::font());
    return QObject::eventFilter(watched, event);
}

int PanelMetrics::panelWidth() const
{
    return int(std::lround(width * m_fontScale));
}

int PanelMetrics::listMaximumHeight() const
{
    return int(std::lround(listHeightLimit * m_fontScale));
}

bool PanelMetrics::rightToLeft() const
{
    return QGuiApplication::isRightToLeft();
}

qreal PanelMetrics::defaultFontPointSize()
{
#ifdef Q_OS_MACOS
    return 13;
#else
    // The sizes the desktops ship with: Plasma's Noto Sans 10, GNOME's Cantarell 11.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    if (desktop.contains("KDE"))
        return 10;
    if (desktop.contains("GNOME"))
        return 11;
    return qtFallbackPointSize;
#endif
}

qreal PanelMetrics::fontScaleFor(const QFont &font)
{
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * pointsPerPixel;
    if (points <= 0 || qFuzzyCompare(points, qtFallbackPointSize))
        return 1;
    // Steps of a twentieth, so that a font a fraction of a point off gives the same sizes.
    return std::round(points / defaultFontPointSize() * 20) / 20;
}

void PanelMetrics::follow(const QFont &font)
{
    const qreal scale = fontScaleFor(font);
    if (qFuzzyCompare(scale, m_fontScale))
        return;
    m_fontScale = scale;
    emit fontScaleChanged();
}
