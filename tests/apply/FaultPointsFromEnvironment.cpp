// SPDX-License-Identifier: GPL-3.0-or-later
// The test variant's fault points: VANDRELL_HELPER_KILL_AFTER=create|write|sync|rename ends the helper with
// SIGKILL right after that step, VANDRELL_HELPER_FAIL=<step> makes that step fail with EIO. This variant is
// built beside the tests and never installed. Even so, the variables count only for a process that got no
// rights from a set-user-id bit (the kernel's secure-execution flag) and was not started by pkexec, which
// clears the environment anyway: a caller can never steer a helper that runs with more rights than its own.
#include "FaultPoints.h"

#include <csignal>
#include <cstdlib>
#include <string_view>

#include <cerrno>
#include <sys/auxv.h>
#include <unistd.h>

namespace Helper {

namespace {

bool faultsHonoured()
{
    return getauxval(AT_SECURE) == 0 && getuid() == geteuid() && getgid() == getegid() && !std::getenv("PKEXEC_UID");
}

std::string_view variable(const char *name)
{
    const char *value = faultsHonoured() ? std::getenv(name) : nullptr;
    return value ? value : "";
}

std::string_view nameOf(FaultPoint point)
{
    switch (point) {
    case FaultPoint::AfterCreate:
        return "create";
    case FaultPoint::AfterWrite:
        return "write";
    case FaultPoint::AfterSync:
        return "sync";
    case FaultPoint::AfterRename:
        return "rename";
    }
    return {};
}

} // namespace

void reached(FaultPoint point)
{
    if (variable("VANDRELL_HELPER_KILL_AFTER") == nameOf(point))
        raise(SIGKILL);
}

int injectedFailure(HelperProtocol::Step step)
{
    return variable("VANDRELL_HELPER_FAIL") == HelperProtocol::nameOf(step) ? EIO : 0;
}

} // namespace Helper
