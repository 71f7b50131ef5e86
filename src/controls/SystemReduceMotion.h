// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the desktop asks applications to reduce motion; false when the desktop does not say.
bool systemReducesMotion();
