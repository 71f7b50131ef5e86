// SPDX-License-Identifier: GPL-3.0-or-later
#include "WriteLock.h"

#include "FaultPoints.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace Helper {

using HelperProtocol::Answer;
using HelperProtocol::Step;

// Opens or creates the lock file in a folder only root may change, checks both through their
// descriptors, then polls for an exclusive flock until the limit passes. The caller must keep the
// returned descriptor: closing it gives up the lock.
std::variant<FileDescriptor, Outcome> takeWriteLock(const std::string &folder, const std::string &name,
                                                    std::chrono::milliseconds limit)
{
    if (const int injected = injectedFailure(Step::Lock))
        return failed(Step::Lock, injected);
    const FileDescriptor place(open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!place || fstat(place.get(), &info) != 0)
        return failed(Step::Lock, errno);
    // Mode 0755 passes; 0775 or 1777 gives EPERM, since others could put their own file there.
    if (info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return failed(Step::Lock, EPERM);
    // Read-only is enough for flock.
    FileDescriptor lock(
        openat(place.get(), name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!lock || fstat(lock.get(), &info) != 0)
        return failed(Step::Lock, errno);
    // O_CREAT leaves an existing file's mode alone, so 0644 is refused here: whoever can open the
    // file can hold the lock.
    if (!S_ISREG(info.st_mode) || info.st_uid != 0 || (info.st_mode & 077) != 0)
        return failed(Step::Lock, EPERM);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return failed(Step::Lock, errno);
        // Checked only after a failed try, so a limit of 0 still tries once.
        if (std::chrono::steady_clock::now() >= deadline)
            return Outcome{Answer::Busy};
        const timespec pause{0, 5'000'000};
        nanosleep(&pause, nullptr);
    }
    return lock;
}

} // namespace Helper
