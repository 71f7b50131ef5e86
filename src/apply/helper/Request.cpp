// SPDX-License-Identifier: GPL-3.0-or-later
#include "Request.h"

#include <charconv>
#include <optional>

namespace Helper {

using HelperProtocol::Answer;

namespace {

// A decimal number of one to ten digits without a leading zero, "0" itself allowed.
std::optional<std::size_t> parseLength(std::string_view digits)
{
    // Refusing a leading zero leaves one spelling for each number: "0" passes, "07" does not.
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops without an error at the first character that is no digit, so "12x" is
    // caught only by comparing the end.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        char32_t min = 0;
        char32_t value = 0;
        // The lead byte gives the length and the top bits of the value, and min is the smallest
        // value that needs that length: E2 82 AC starts with 2 and ends as 0x20AC.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, value = lead & 0x07;
        } else {
            return false;
        }
        // Checked first, so that a sequence cut off at the end is not read past it.
        if (std::size_t(end - p) < length)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i] & 0x3F);
        }
        // C0 80 decodes to 0, below its min of 0x80, and ED A0 80 to the surrogate 0xD800; both
        // are refused here.
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

std::variant<Request, Answer> parseRequest(std::string_view input)
{
    const std::size_t feed = input.find('\n');
    // The limit counts the line feed too: 10 + 1 + 10 + 1 = 22.
    if (feed == std::string_view::npos || feed + 1 > HelperProtocol::maxHeaderBytes)
        return Answer::Malformed;
    const std::string_view header = input.substr(0, feed);
    const std::size_t space = header.find(' ');
    if (space == std::string_view::npos)
        return Answer::Malformed;
    const std::optional<std::size_t> loadedLength = parseLength(header.substr(0, space));
    const std::optional<std::size_t> textLength = parseLength(header.substr(space + 1));
    if (!loadedLength || !textLength)
        return Answer::Malformed;
    // The size is refused on the header alone, before the body is looked at.
    if (*textLength > HelperProtocol::maxTextBytes)
        return Answer::TooLarge;
    if (*loadedLength > HelperProtocol::maxLoadedBytes)
        return Answer::Malformed;

    const std::string_view body = input.substr(feed + 1);
    // Both lengths are bounded by now, so the sum cannot overflow; one byte too few or too many is
    // refused.
    if (body.size() != *loadedLength + *textLength)
        return Answer::Malformed;
    const std::string_view text = body.substr(*loadedLength);
    if (!isValidUtf8(text))
        return Answer::NotUtf8;
    // A NUL byte is valid UTF-8, so it needs its own check.
    if (text.find('\0') != std::string_view::npos)
        return Answer::HasNul;

    Request request{std::string(body.substr(0, *loadedLength)), std::string(text)};
    // Empty text becomes a single line feed, and text of the full 199,999 bytes may grow to
    // 200,000.
    if (request.text.empty() || request.text.back() != '\n')
        request.text += '\n';
    return request;
}

} // namespace Helper
