// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/HelperAnswer.h"

#include "apply/ApplyMessages.h"
#include "model/ConflictMessage.h"

#include <QCoreApplication>
#include <QList>

namespace HelperAnswer {

using HelperProtocol::Step;

namespace {

// Gives the clause that message() sets between a colon and the system's error text, hence no
// capital and no full stop. The switch has no default, so that a compiler with that warning on
// points out a step added without a text.
QString stepFailure(Step step)
{
    switch (step) {
    case Step::Lock:
        return QCoreApplication::translate("HelperAnswer", "the folder of the hosts file could not be opened");
    case Step::Resolve:
        return QCoreApplication::translate("HelperAnswer", "the link /etc/hosts could not be followed");
    case Step::Read:
        return QCoreApplication::translate("HelperAnswer", "the current hosts file could not be read");
    case Step::Create:
        return QCoreApplication::translate("HelperAnswer", "the new file could not be created beside it");
    case Step::Write:
        return QCoreApplication::translate("HelperAnswer", "the new file could not be written");
    case Step::Mode:
        return QCoreApplication::translate("HelperAnswer", "the new file's mode and owner could not be set");
    case Step::Label:
        return QCoreApplication::translate("HelperAnswer", "the file's security label could not be copied");
    case Step::Sync:
        return QCoreApplication::translate("HelperAnswer", "the new file could not be saved to disk");
    case Step::Rename:
        return QCoreApplication::translate("HelperAnswer", "the new file could not be put in place");
    case Step::SyncFolder:
        // Unlike the failures above, this one comes after the replacement, so the text must say
        // that the new file is already there.
        return QCoreApplication::translate("HelperAnswer",
                                           "the new file is in place, but its folder could not be saved to disk");
    }
    return {};
}

// The view points into `bytes` and copies nothing, so the array must outlive it.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

QByteArray buildRequest(const QString &loaded, const QString &text)
{
    const QByteArray loadedBytes = loaded.toUtf8();
    const QByteArray textBytes = text.toUtf8();
    // The sizes count UTF-8 bytes, not characters, and nothing separates the two contents, so the
    // sizes alone tell where the first ends. With "é\n" loaded and "ab" to write, the request is
    // "3 2\n" followed by five bytes.
    return QByteArray::number(loadedBytes.size()) + ' ' + QByteArray::number(textBytes.size()) + '\n' + loadedBytes +
           textBytes;
}

std::optional<Reply> parse(const QByteArray &output, int status)
{
    // The line feed at the end shows that the line was not cut short, and the count rules out a
    // second line, so stray output around an answer makes it no answer.
    if (!output.endsWith('\n') || output.count('\n') != 1)
        return std::nullopt;
    // split() gives at least one word, even for a lone line feed, so first() has something to
    // return; that empty word then has to match a code.
    const QList<QByteArray> words = output.chopped(1).split(' ');
    const std::optional<HelperProtocol::Answer> answer = HelperProtocol::answerWithCode(view(words.first()));
    // The code and the exit status must agree. A known code with another status is treated like no
    // answer at all.
    if (!answer || HelperProtocol::formOf(*answer).status != status)
        return std::nullopt;
    // Only Failed carries details. The other answers must be the code alone, and their Reply keeps
    // the default step and error, which then mean nothing.
    if (*answer != HelperProtocol::Answer::Failed)
        return words.size() == 1 ? std::optional(Reply{*answer}) : std::nullopt;

    // A failure is the code, the step's name and the system's error number, parted by single
    // spaces; a doubled space adds an empty word and is refused.
    if (words.size() != 3)
        return std::nullopt;
    const std::optional<Step> step = HelperProtocol::stepWithName(view(words[1]));
    bool isNumber = false;
    const int error = words[2].toInt(&isNumber);
    // Zero is refused as well, since as an error number it stands for success and would give
    // message() no reason to show.
    if (!step || !isNumber || error <= 0)
        return std::nullopt;
    return Reply{*answer, *step, error};
}

std::optional<QString> message(const Reply &reply)
{
    using HelperProtocol::Answer;
    switch (reply.answer) {
    case Answer::Written:
        // Nothing here means success, while nothing from parse() means no valid answer. A caller
        // must keep the two apart.
        return std::nullopt;
    case Answer::Malformed:
        return QCoreApplication::translate("HelperAnswer",
                                           "Writing the hosts file failed: the helper did not accept the request.");
    case Answer::TooLarge:
        return QCoreApplication::translate("HelperAnswer", "The hosts file is unexpectedly large. Refusing to write.");
    case Answer::NotUtf8:
        return QCoreApplication::translate("HelperAnswer",
                                           "The hosts file is not valid UTF-8 text. Refusing to write.");
    case Answer::HasNul:
        return QCoreApplication::translate("HelperAnswer",
                                           "The hosts file contains a NUL character. Refusing to write.");
    case Answer::Conflict:
        return conflictMessage();
    case Answer::LinkOutsideEtc:
        return QCoreApplication::translate("HelperAnswer",
                                           "/etc/hosts is a link to a file outside /etc. Refusing to write.");
    case Answer::MountPoint:
        return QCoreApplication::translate("HelperAnswer", "/etc/hosts is a mount point and cannot be replaced");
    case Answer::UnsafePath:
        return QCoreApplication::translate("HelperAnswer",
                                           "/etc/hosts leads through a link or folder that a user other than root "
                                           "can change. Refusing to write.");
    case Answer::NotAFile:
        return QCoreApplication::translate("HelperAnswer", "/etc/hosts is not a regular file. Refusing to write.");
    case Answer::Busy:
        return QCoreApplication::translate("HelperAnswer",
                                           "Another write of the hosts file is still running. Try again later.");
    case Answer::Failed:
        // Both texts go in with one arg() call, so a "%1" inside either is not replaced in turn.
        // On Linux, step Write with error 28 reads "the new file could not be written (No space
        // left on device)".
        return QCoreApplication::translate("HelperAnswer", "Writing the hosts file failed: %1 (%2).")
            .arg(stepFailure(reply.step), qt_error_string(reply.error));
    }
    // Reached only by a value outside the enumeration, since each case above returns; even then
    // the user is told of a failure, not of success.
    return ApplyMessages::writeFailed();
}

} // namespace HelperAnswer
