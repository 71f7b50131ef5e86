// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReduceMotion.h"

#import <AppKit/AppKit.h>

bool systemReducesMotion()
{
    return [[NSWorkspace sharedWorkspace] accessibilityDisplayShouldReduceMotion];
}
