// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResolverFlush.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Helper {

namespace {

// Runs the flush command of each cache tool that is found, one after the other.
// flushResolverCaches() picks the first executable place of a tool, run() starts it with its
// standard streams on /dev/null, and waitBriefly() holds the caller until it ends or its time is
// up. No exit status is passed back, so the caller cannot tell whether a flush worked.
struct CacheTool {
    std::initializer_list<const char *> places;
    // Starts with the program's name, as argv does, and may hold at most three entries, since
    // run() needs its fourth slot for the closing null.
    std::initializer_list<const char *> arguments;
};

const CacheTool cacheTools[] = {
    {{"/usr/bin/resolvectl", "/bin/resolvectl"}, {"resolvectl", "flush-caches"}},
    {{"/usr/sbin/nscd", "/sbin/nscd", "/usr/bin/nscd"}, {"nscd", "-i", "hosts"}},
};

// A hung cache daemon must not keep the helper, and so the program's apply, waiting.
constexpr int waitLimitMilliseconds = 5000;

void waitBriefly(pid_t child)
{
    for (int waited = 0; waited < waitLimitMilliseconds; waited += 10) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return;
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    // SIGKILL cannot be caught or ignored; the wait after it collects the child, which would
    // otherwise stay a zombie.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

void run(const char *program, const CacheTool &tool)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    // Standard input is the request, standard output the answer: the tool sees neither. Nor any other
    // descriptor the helper was started with, as when root starts it directly.
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The tool starts as from a clean start, not with the helper's ignored signals or its caller's mask.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return;
    }
    // Every signal, glibc's own two (32, 33) included: sigfillset leaves them out, and posix_spawn ignores
    // in the child whatever of them the set lacks, which would pass on through exec.
    sigset_t all;
    std::memset(&all, 0xff, sizeof all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char *arguments[4] = {};
    std::size_t i = 0;
    for (const char *argument : tool.arguments)
        arguments[i++] = const_cast<char *>(argument);
    char path[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    char locale[] = "LC_ALL=C";
    char *environment[] = {path, locale, nullptr};

    pid_t child = 0;
    if (posix_spawn(&child, program, &actions, &attributes, arguments, environment) == 0)
        waitBriefly(child);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

void flushResolverCaches()
{
    for (const CacheTool &tool : cacheTools) {
        for (const char *place : tool.places) {
            if (access(place, X_OK) == 0) {
                run(place, tool);
                // Stops at the first place, so a tool reachable under two paths is run once.
                break;
            }
        }
    }
}

} // namespace Helper
