// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The panel's sizes that both its window and its views need, in points. The views read them through
// Theme; the window takes the width from here.
class PanelMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int panelWidth READ panelWidth CONSTANT)
    Q_PROPERTY(int listMaximumHeight READ listMaximumHeight CONSTANT)
public:
    using QObject::QObject;

    static constexpr int width = 360;
    static constexpr int listHeightLimit = 380;

    int panelWidth() const { return width; }
    int listMaximumHeight() const { return listHeightLimit; }
};
