// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the helper's standard input: parsing never fails outright, an accepted request holds
// exactly what its header announced, its text is strict UTF-8 without NUL within the size limit and ends in
// a line feed, and the helper's UTF-8 check agrees with Qt's strict decoder.
#include "FuzzCheck.h"

#include "Request.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(decoder.decode(QByteArrayView(input.data(), qsizetype(input.size()))));
    require(Helper::isValidUtf8(input) == !decoder.hasError(), "the helper's UTF-8 check agrees with Qt's");

    const auto parsed = Helper::parseRequest(input);
    const auto *request = std::get_if<Helper::Request>(&parsed);
    if (!request)
        return 0;
    const std::size_t feed = input.find('\n');
    require(feed != std::string_view::npos, "an accepted request has a header line");
    const std::string_view body = input.substr(feed + 1);
    require(body.substr(0, request->loaded.size()) == request->loaded, "the loaded bytes come first, unchanged");
    const std::string_view text = body.substr(request->loaded.size());
    require(text.size() <= HelperProtocol::maxTextBytes, "the text is within the size limit");
    require(request->text == text || request->text == std::string(text) + '\n',
            "the text is kept, a line feed added at most");
    require(!request->text.empty() && request->text.back() == '\n', "the text ends in a line feed");
    require(Helper::isValidUtf8(request->text) && request->text.find('\0') == std::string::npos,
            "the text is UTF-8 without NUL");
    require(input.substr(0, feed) == std::to_string(request->loaded.size()) + ' ' + std::to_string(text.size()),
            "the header announced exactly these lengths");
    return 0;
}
