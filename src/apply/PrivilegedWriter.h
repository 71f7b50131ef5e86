// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QObject;

// Writes a new hosts file as the superuser once the user has authenticated. On Linux the program's own
// helper, vandrell-hosts-helper, run through pkexec (directly when already root), checks that the file
// still holds what was loaded and replaces it durably; on macOS a short shell script run through osascript
// writes a temporary file next to /etc/hosts, fixes its mode and owner, renames it over /etc/hosts and
// flushes the DNS caches. Keeps no state: every write runs one process.
namespace PrivilegedWriter {

// The write failed; the message is shown to the user.
struct WriteError {
    QString message;
};

// The user dismissed the authentication dialog: nothing was written, and there is nothing to tell.
struct Dismissed {};

// The process that runs the script could not be started; the message is the system's description.
struct LaunchError {
    QString message;
};

using Failure = std::variant<WriteError, LaunchError, Dismissed>;
// The message to show for `failure`; empty for a dismissed dialog.
QString message(const Failure &failure);

// Called exactly once when a write has ended: with nothing on success.
using Completion = std::function<void(std::optional<Failure>)>;

// How long a write may take before the program gives up on it with a message saying so. Where the privilege
// step can be seen to have started the writer (on Linux, pkexec running the helper), the two are counted
// apart; elsewhere the whole run has both together.
struct TimeLimits {
    // While the user is asked to authenticate: as long as sudo waits for a password.
    std::chrono::milliseconds authentication = std::chrono::minutes(5);
    // From then until the writer's answer. The helper waits for its lock, writes and syncs at most 200 KB
    // and waits up to 5 s for each cache tool; this leaves room for a slow disk many times over.
    std::chrono::milliseconds write = std::chrono::minutes(2);
};

// Starts writing `text` as the new /etc/hosts and returns at once; `loaded` is the file's text as the
// program loaded it, which the Linux helper compares with the file before replacing it. `done` is called
// on the thread of `context`, never synchronously and never after `context` is destroyed. `privilegeStep`
// is the program and leading arguments that run the writer as the superuser; empty for the platform's own.
void writeHostsFile(const QString &loaded, const QString &text, QObject *context, Completion done,
                    const QStringList &privilegeStep = {}, const TimeLimits &limits = {});

// The steps of a write, built and checked on every platform.

// Why `text` must not be written, measured before the final line feed is added; nothing when it may be. Over
// WriteLimit::maxBytes it is too large.
std::optional<WriteError> refusal(const QString &text);
// `text` ending in a line feed: the same suffix test as the store's serialisation.
QString withFinalLineFeed(QString text);
// "VANDRELL_EOF_" and the 32 upper-case hex digits of a new random UUID.
QString newDelimiter();

// The nine-line macOS script; `text` must end in a line feed.
QString macScript(const QString &text, const QString &delimiter);

// `script` as the body of an AppleScript string literal.
QString appleScriptEscaped(const QString &script);
// The one-line AppleScript statement that runs `script` with administrator privileges.
QString appleScript(const QString &script);

} // namespace PrivilegedWriter
