// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one request vandrell-hosts-helper reads and the answers it gives, shared by the helper and the program
// that runs it. Plain C++: the helper runs as root and links nothing beyond the standard library and POSIX.
//
// Request, on standard input: a header line "<loaded bytes> <text bytes>\n" (two decimal numbers without
// leading zeros, one space), then exactly that many bytes of the file as the program loaded it, then exactly
// that many bytes of the new text, then the end of input.
//
// Answer: one line on standard output, "<code>\n", and the exit status that goes with the code. A failed
// step answers "failed <step> <errno>\n". The statuses stay clear of 126 and 127, which pkexec uses for
// its own outcomes.

#include <cstddef>
#include <optional>
#include <string_view>

namespace HelperProtocol {

// The new text may hold at most this many bytes, counted before a final line feed is added.
inline constexpr std::size_t maxTextBytes = 199'999;
// The loaded file is only compared, never written; this bounds what the helper reads into memory.
inline constexpr std::size_t maxLoadedBytes = 64 * 1024 * 1024;
// "<loaded> <text>\n" with numbers of at most ten digits.
inline constexpr std::size_t maxHeaderBytes = 22;

enum class Answer {
    Written,
    Malformed,
    TooLarge,
    NotUtf8,
    HasNul,
    Conflict,
    LinkOutsideEtc,
    MountPoint,
    // A link or folder on the way to the file is not root's alone: its owner could lead the write elsewhere.
    UnsafePath,
    // What is there is not a regular file (a folder, a device, a FIFO, a socket).
    NotAFile,
    // Another write held the lock for longer than the helper waits for it.
    Busy,
    Failed,
};

struct AnswerForm {
    Answer answer;
    std::string_view code;
    int status;
};

inline constexpr AnswerForm answerForms[] = {
    {Answer::Written, "written", 0},
    {Answer::Malformed, "malformed", 2},
    {Answer::TooLarge, "too-large", 3},
    {Answer::NotUtf8, "not-utf8", 4},
    {Answer::HasNul, "nul", 5},
    {Answer::Conflict, "conflict", 6},
    {Answer::LinkOutsideEtc, "link-outside-etc", 7},
    {Answer::MountPoint, "mount-point", 8},
    {Answer::UnsafePath, "unsafe-path", 10},
    {Answer::NotAFile, "not-a-file", 11},
    {Answer::Busy, "busy", 12},
    {Answer::Failed, "failed", 9},
};

constexpr const AnswerForm &formOf(Answer answer)
{
    for (const AnswerForm &form : answerForms) {
        if (form.answer == answer)
            return form;
    }
    return answerForms[std::size(answerForms) - 1];
}

constexpr std::optional<Answer> answerWithCode(std::string_view code)
{
    for (const AnswerForm &form : answerForms) {
        if (form.code == code)
            return form.answer;
    }
    return std::nullopt;
}

// The steps a "failed" answer names, in the order a write takes them.
enum class Step { Lock, Resolve, Read, Create, Write, Mode, Label, Sync, Rename, SyncFolder };

inline constexpr std::string_view stepNames[] = {"lock", "resolve", "read", "create", "write",
                                                 "mode", "label",   "sync", "rename", "sync-folder"};

constexpr std::string_view nameOf(Step step)
{
    return stepNames[static_cast<std::size_t>(step)];
}

constexpr std::optional<Step> stepWithName(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(stepNames); ++i) {
        if (stepNames[i] == name)
            return static_cast<Step>(i);
    }
    return std::nullopt;
}

} // namespace HelperProtocol
