// SPDX-License-Identifier: GPL-3.0-or-later
#include "Compositor.h"

#include "platform/DesktopPlatform.h"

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
