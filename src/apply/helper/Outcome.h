// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HelperProtocol.h"

#include <string>

namespace Helper {

// How a request ended: the answer, and for a failed step which one and its errno.
struct Outcome {
    HelperProtocol::Answer answer = HelperProtocol::Answer::Written;
    HelperProtocol::Step step = HelperProtocol::Step::Lock;
    int error = 0;
};

inline Outcome failed(HelperProtocol::Step step, int error)
{
    return {HelperProtocol::Answer::Failed, step, error};
}

// The answer line, without its line feed.
inline std::string answerLine(const Outcome &outcome)
{
    std::string line(HelperProtocol::formOf(outcome.answer).code);
    if (outcome.answer == HelperProtocol::Answer::Failed)
        line += ' ' + std::string(HelperProtocol::nameOf(outcome.step)) + ' ' + std::to_string(outcome.error);
    return line;
}

} // namespace Helper
