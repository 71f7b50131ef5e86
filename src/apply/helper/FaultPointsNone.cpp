// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultPoints.h"

namespace Helper {

// Lets a write run undisturbed: no stop, no forced error, the full lock wait.
void reached(FaultPoint) {}

int injectedFailure(HelperProtocol::Step)
{
    return 0;
}

std::chrono::milliseconds lockWait(std::chrono::milliseconds normal)
{
    return normal;
}

} // namespace Helper
