// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReduceMotion.h"

#include "SystemReduceMotion.h"

// Holds motion as not reduced until the desktop's first answer, then signals only real changes.
ReduceMotion::ReduceMotion(QObject *parent)
    : QObject(parent)
{
    auto *system = new SystemReduceMotion(this);
    connect(system, &SystemReduceMotion::reducesMotionChanged, this, &ReduceMotion::setEnabled);
    // Connected first: without a session bus, KDE's answer is emitted inside start() itself.
    system->start();
}

void ReduceMotion::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}
