// SPDX-License-Identifier: GPL-3.0-or-later
// vandrell-hosts-helper: writes /etc/hosts for Vandrell, run as root through pkexec (or directly by root).
// It reads one request on standard input and takes nothing else from its caller: no arguments, no paths,
// no options; what it writes and where is fixed here. See HelperProtocol.h for the request and the answers.
#include "DurableReplace.h"
#include "FaultPoints.h"
#include "HostsTarget.h"
#include "Outcome.h"
#include "Request.h"
#include "ResolverFlush.h"
#include "WriteLock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <variant>

#include <sys/stat.h>
#include <unistd.h>

using HelperProtocol::Answer;

namespace {

// The only place that names the file the program writes.
constexpr const char *hostsFolder = "/etc";
constexpr const char *hostsName = "hosts";
// The lock every helper takes before it looks at the file: in a folder only root can write to, so that only
// root can make or open it. A write holds it for milliseconds; one held far longer is stuck, not busy.
constexpr const char *lockFolder = "/run";
constexpr const char *lockName = "vandrell-hosts-helper.lock";
constexpr std::chrono::milliseconds lockWaitLimit{10'000};

// Everything on standard input, at most `limit` bytes and one more to show that there was more.
std::string readInput(std::size_t limit)
{
    std::string input;
    char buffer[65536];
    while (input.size() <= limit) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        input.append(buffer, std::size_t(got));
    }
    return input;
}

Helper::Outcome handle(int argc)
{
    if (argc != 1)
        return {Answer::Malformed};
    const std::string input =
        readInput(HelperProtocol::maxHeaderBytes + HelperProtocol::maxLoadedBytes + HelperProtocol::maxTextBytes);
    const std::variant<Helper::Request, Answer> request = Helper::parseRequest(input);
    if (const Answer *refused = std::get_if<Answer>(&request))
        return {*refused};

    const std::variant<Helper::FileDescriptor, Helper::Outcome> lock =
        Helper::takeWriteLock(lockFolder, lockName, Helper::lockWait(lockWaitLimit));
    if (const Helper::Outcome *outcome = std::get_if<Helper::Outcome>(&lock))
        return *outcome;
    if (const int injected = Helper::injectedFailure(HelperProtocol::Step::Resolve))
        return Helper::failed(HelperProtocol::Step::Resolve, injected);
    const std::variant<Helper::Target, Helper::Outcome> target = Helper::resolveTarget(hostsFolder, hostsName);
    if (const Helper::Outcome *outcome = std::get_if<Helper::Outcome>(&target))
        return *outcome;
    return Helper::replaceFile(std::get<Helper::Target>(target), std::get<Helper::Request>(request));
}

void answer(const Helper::Outcome &outcome)
{
    const std::string line = Helper::answerLine(outcome) + '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        rest.remove_prefix(std::size_t(written));
    }
}

} // namespace

int main(int argc, char **)
{
    // A caller cannot signal a process running as root, but a terminal can: an interrupt or a hang-up, and
    // a closed pipe, must not end a write half way. (A write ended by force still leaves the whole old or
    // the whole new file; only the temporary file stays, and the next run removes it.)
    for (const int number : {SIGINT, SIGQUIT, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE})
        std::signal(number, SIG_IGN);
    umask(022);

    const Helper::Outcome outcome = handle(argc);
    if (outcome.answer == Answer::Written)
        Helper::flushResolverCaches();
    answer(outcome);
    return HelperProtocol::formOf(outcome.answer).status;
}
