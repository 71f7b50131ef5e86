// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HelperProtocol.h"

#include <string>
#include <string_view>
#include <variant>

namespace Helper {

struct Request {
    std::string loaded;
    // The text to write, ending in a line feed.
    std::string text;
};

// The request in `input` (everything read from standard input), or the refusal to answer with.
std::variant<Request, HelperProtocol::Answer> parseRequest(std::string_view input);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

} // namespace Helper
