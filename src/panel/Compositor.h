// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Whether the desktop blends translucent windows with what lies behind them, kept up to date as a compositor
// starts or stops while the program runs; reading it waits for nothing.
class Compositor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Whether the compositor blurs what lies behind a window that asks for it: on X11, KWin announces its
    // blur on the root window while the effect is loaded. Notified when the announcement comes or goes, and
    // when the compositor starts or stops.
    Q_PROPERTY(bool blursBehind READ blursBehind NOTIFY blursBehindChanged)
public:
    explicit Compositor(QObject *parent = nullptr);

    Q_INVOKABLE bool isActive() const;
    bool blursBehind() const;
    Q_SIGNAL void blursBehindChanged();
    // Asks the compositor to blur what lies behind the window, where it offers that (KWin on X11).
    Q_INVOKABLE void requestBlurBehind(QWindow *window) const;
};
