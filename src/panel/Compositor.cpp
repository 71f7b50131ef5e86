// SPDX-License-Identifier: GPL-3.0-or-later
#include "Compositor.h"

#include "platform/DesktopPlatform.h"

// Forwards each question to DesktopPlatform and stores no answer. The callback registered here
// emits blursBehindChanged(), which makes QML bindings read blursBehind again.
Compositor::Compositor(QObject *parent)
    : QObject(parent)
{
    DesktopPlatform::watchBlurBehind(this, [this] { emit blursBehindChanged(); });
}

bool Compositor::isActive() const
{
    return DesktopPlatform::compositorActive();
}

bool Compositor::blursBehind() const
{
    return DesktopPlatform::compositorBlursBehind();
}

void Compositor::requestBlurBehind(QWindow *window) const
{
    DesktopPlatform::requestBlurBehind(window);
}
