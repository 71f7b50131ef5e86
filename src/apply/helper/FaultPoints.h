// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HelperProtocol.h"

#include <chrono>

// Points in a write where the tests' variant of the helper can be stopped dead or made to fail. The
// installed helper is linked with FaultPointsNone.cpp, where these do nothing; only the test variant, built
// beside the tests and never installed, reads its faults from the environment.
namespace Helper {

enum class FaultPoint { AfterCreate, AfterWrite, AfterSync, AfterRename };

// Called when the write has reached `point`.
void reached(FaultPoint point);
// The errno `step` is made to fail with, or 0.
int injectedFailure(HelperProtocol::Step step);
// How long the helper waits for the lock: `normal`, or a shorter time in the tests' variant.
std::chrono::milliseconds lockWait(std::chrono::milliseconds normal);

} // namespace Helper
