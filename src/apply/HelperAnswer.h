// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/helper/HelperProtocol.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The program's side of the helper's protocol (apply/helper/HelperProtocol.h).
namespace HelperAnswer {

struct Reply {
    HelperProtocol::Answer answer;
    HelperProtocol::Step step = HelperProtocol::Step::Lock;
    int error = 0;
};

// Builds the request for writing `text` over a file that held `loaded`.
QByteArray buildRequest(const QString &loaded, const QString &text);

// The helper's answer: one line on standard output, with the exit status that goes with its code. Nothing
// when the output is anything else, as when the helper never ran.
std::optional<Reply> parse(const QByteArray &output, int status);

// What the user is told; nothing for a written file.
std::optional<QString> message(const Reply &reply);

} // namespace HelperAnswer
