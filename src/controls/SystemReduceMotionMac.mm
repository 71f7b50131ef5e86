// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReduceMotion.h"

#import <AppKit/AppKit.h>

SystemReduceMotion::SystemReduceMotion(QObject *parent)
    : QObject(parent)
{}

// AppKit answers from the process's own copy of the setting, without waiting.
void SystemReduceMotion::start()
{
    emit reducesMotionChanged([[NSWorkspace sharedWorkspace] accessibilityDisplayShouldReduceMotion]);
}
