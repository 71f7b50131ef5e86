// SPDX-License-Identifier: GPL-3.0-or-later
// The test variant's fault points: VANDRELL_HELPER_KILL_AFTER=create|write|sync|rename ends the helper with
// SIGKILL right after that step, VANDRELL_HELPER_FAIL=<step> makes that step fail with EIO (any step a
// "failed" answer names: lock, resolve, read, create, write, mode, label, sync, rename, sync-folder), and
// VANDRELL_HELPER_LOCK_WAIT_MS=<n> shortens the wait for the lock to n milliseconds. This variant is
// built beside the tests and never installed. Even so, the variables count only for a process that got no
// rights from a set-user-id bit (the kernel's secure-execution flag) and was not started by pkexec, which
// clears the environment anyway: a caller can never steer a helper that runs with more rights than its own.
#include "FaultPoints.h"

#include <charconv>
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

std::chrono::milliseconds lockWait(std::chrono::milliseconds normal)
{
    const std::string_view value = variable("VANDRELL_HELPER_LOCK_WAIT_MS");
    long long milliseconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), milliseconds);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || milliseconds < 0)
        return normal;
    return std::min(normal, std::chrono::milliseconds(milliseconds));
}

} // namespace Helper
