// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsParser.h"

#include "model/TextRules.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <arpa/inet.h>

#include <algorithm>
#include <type_traits>

namespace {

using Fields = QVarLengthArray<QStringView, 8>;

Fields splitFields(QStringView text)
{
    Fields fields;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isFieldSeparator(text[i])) {
            if (start >= 0)
                fields.append(text.sliced(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    if (start >= 0)
        fields.append(text.sliced(start));
    return fields;
}

bool allValidHostnames(const Fields &fields, qsizetype from)
{
    for (qsizetype i = from; i < fields.size(); ++i) {
        if (!HostsParser::isValidHostname(fields[i]))
            return false;
    }
    return true;
}

QStringList toStringList(const Fields &fields, qsizetype from)
{
    QStringList list;
    list.reserve(fields.size() - from);
    for (qsizetype i = from; i < fields.size(); ++i)
        list.append(fields[i].toString());
    return list;
}

// A typed address is written into the file as typed. Its zone is not checked by isValidIP, and there a mark
// would start a comment, a line feed a new line and a NUL could not be written at all, so such text is
// never taken as an address. A field of the file itself cannot hold a mark or a line feed.
bool isWritableAddress(QStringView field)
{
    for (QChar c : field) {
        if (c == u'#' || c == u'\n' || c == u'\0')
            return false;
    }
    return HostsParser::isValidIP(field);
}

bool inetPtonAccepts(const char *candidate)
{
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, candidate, address) == 1 || inet_pton(AF_INET6, candidate, address) == 1;
}

// The grammar below reads UTF-16 text (QStringView) and UTF-8 text (QByteArrayView) alike: every character it
// tells apart is ASCII, one unit in both, and no unit of a longer UTF-8 character is ASCII.
char16_t unitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}
char16_t unitAt(QByteArrayView text, qsizetype i)
{
    return static_cast<unsigned char>(text[i]);
}
qsizetype indexOfUnit(QStringView text, char16_t unit, qsizetype from = 0)
{
    return text.indexOf(QChar(unit), from);
}
qsizetype indexOfUnit(QByteArrayView text, char16_t unit, qsizetype from = 0)
{
    return text.indexOf(char(unit), from);
}
QByteArray nulTerminated(QStringView text)
{
    return text.toUtf8();
}
QByteArray nulTerminated(QByteArrayView text)
{
    return text.toByteArray();
}

template<typename View> bool isSeparatorAt(View text, qsizetype i)
{
    const char16_t u = unitAt(text, i);
    return u == u' ' || u == u'\t';
}

template<typename View> bool isHostname(View text)
{
    // Every character of the alphabet is a single unit, so the unit count is the character count for any
    // text that passes the alphabet check.
    if (text.isEmpty() || text.size() > 253)
        return false;
    if (unitAt(text, 0) == u'-' || unitAt(text, 0) == u'.')
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isHostnameCharacter(unitAt(text, i)))
            return false;
    }
    return true;
}

template<typename View> bool isAddress(View text)
{
    // The zone index of an address such as fe80::1%en0 is dropped before the check.
    View candidate = text;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype percent = indexOfUnit(text, u'%', start);
        const qsizetype end = percent < 0 ? text.size() : percent;
        if (end > start) {
            candidate = text.sliced(start, end - start);
            break;
        }
        start = end + 1;
    }

    // The last address inet_pton accepted on this thread. A block list maps one address on nearly every
    // line, and asking inet_pton again for each was a noticeable part of a large load; its answer depends on
    // the text alone.
    using Unit = std::conditional_t<std::is_same_v<View, QStringView>, char16_t, char>;
    constexpr qsizetype shortLength = 64;
    struct AcceptedAddress {
        Unit units[shortLength];
        qsizetype size = -1;
    };
    thread_local AcceptedAddress lastAccepted;
    const Unit *units = reinterpret_cast<const Unit *>(candidate.data());
    if (candidate.size() == lastAccepted.size && std::equal(units, units + candidate.size(), lastAccepted.units))
        return true;

    // inet_pton reads a C string: an embedded NUL would end the address early and let the rest through.
    if (indexOfUnit(candidate, u'\0') >= 0)
        return false;

    // Every address inet_pton accepts is short ASCII; the stack buffer covers those, longer text takes the
    // general path so that the answer stays inet_pton's own.
    if (candidate.size() < shortLength) {
        char buffer[shortLength];
        for (qsizetype i = 0; i < candidate.size(); ++i) {
            const char16_t c = unitAt(candidate, i);
            if (c >= 0x80)
                return false; // inet_pton accepts ASCII only
            buffer[i] = char(c);
        }
        buffer[candidate.size()] = '\0';
        if (!inetPtonAccepts(buffer))
            return false;
        std::copy(units, units + candidate.size(), lastAccepted.units);
        lastAccepted.size = candidate.size();
        return true;
    }
    return inetPtonAccepts(nulTerminated(candidate).constData());
}

template<typename To, typename View> To viewAs(View text)
{
    return To(text.data(), text.size());
}

// A mapping line: an optional mark, an address and hostnames, an optional comment. Each field is checked as
// it is cut out, in one pass over the line.
template<typename Result, typename View> std::optional<Result> splitLine(View line)
{
    using Text = decltype(Result::ip);
    using Name = typename decltype(Result::hosts)::value_type;
    View t = trimmedView(line);
    if (t.isEmpty())
        return std::nullopt;

    Result result;
    if (unitAt(t, 0) == u'#') {
        result.enabled = false;
        t = trimmedView(t.sliced(1));
        // A line that starts with two marks is always a comment.
        if (t.isEmpty() || unitAt(t, 0) == u'#')
            return std::nullopt;
    }

    View body = t;
    if (const qsizetype hash = indexOfUnit(t, u'#'); hash >= 0) {
        result.comment = viewAs<Text>(trimmedView(t.sliced(hash + 1)));
        body = trimmedView(t.first(hash));
    }

    // The body is trimmed: it starts with the address, ended by a separator or the body's end.
    qsizetype i = 0;
    while (i < body.size() && !isSeparatorAt(body, i))
        ++i;
    const View ip = body.first(i);
    while (i < body.size()) {
        if (isSeparatorAt(body, i)) {
            ++i;
            continue;
        }
        // A hostname is all of a field, up to the next separator, in the alphabet (isHostname).
        const qsizetype start = i;
        while (i < body.size() && isHostnameCharacter(unitAt(body, i)))
            ++i;
        if ((i < body.size() && !isSeparatorAt(body, i)) || i - start > 253 || unitAt(body, start) == u'-' ||
            unitAt(body, start) == u'.')
            return std::nullopt;
        result.hosts.append(viewAs<Name>(body.sliced(start, i - start)));
    }
    if (result.hosts.isEmpty() || !isAddress(ip))
        return std::nullopt;
    result.ip = viewAs<Text>(ip);
    return result;
}

template<typename View> View fieldsTextOf(View line)
{
    View t = trimmedView(line);
    if (!t.isEmpty() && unitAt(t, 0) == u'#')
        t = trimmedView(t.sliced(1));
    if (const qsizetype hash = indexOfUnit(t, u'#'); hash >= 0)
        t = trimmedView(t.first(hash));
    return t;
}

QByteArrayView bytesOf(QUtf8StringView text)
{
    return QByteArrayView(text.data(), text.size());
}

} // namespace

namespace HostsParser {

std::optional<EntryFields> splitEntry(QStringView line)
{
    return splitLine<EntryFields>(line);
}

std::optional<Utf8EntryFields> splitEntry(QUtf8StringView line)
{
    return splitLine<Utf8EntryFields>(bytesOf(line));
}

QStringView fieldsText(QStringView line)
{
    return fieldsTextOf(line);
}

QUtf8StringView fieldsText(QUtf8StringView line)
{
    return viewAs<QUtf8StringView>(fieldsTextOf(bytesOf(line)));
}

std::optional<ParsedEntry> parseEntry(QStringView line)
{
    const std::optional<EntryFields> fields = splitEntry(line);
    if (!fields)
        return std::nullopt;
    QStringList hosts;
    hosts.reserve(fields->hosts.size());
    for (QStringView host : fields->hosts)
        hosts.append(host.toString());
    std::optional<QString> comment;
    if (fields->comment)
        comment = fields->comment->toString();
    return ParsedEntry{fields->ip.toString(), std::move(hosts), std::move(comment), fields->enabled};
}

bool isValidIP(QStringView text)
{
    return isAddress(text);
}

bool isValidIP(QUtf8StringView text)
{
    return isAddress(bytesOf(text));
}

bool isValidHostname(QStringView text)
{
    return isHostname(text);
}

std::optional<ParsedInput> parseInput(QStringView text)
{
    const Fields fields = splitFields(text);
    if (fields.isEmpty())
        return std::nullopt;

    if (isWritableAddress(fields[0])) {
        if (fields.size() < 2 || !allValidHostnames(fields, 1))
            return std::nullopt;
        return ParsedInput{fields[0].toString(), toStringList(fields, 1)};
    }

    if (!allValidHostnames(fields, 0))
        return std::nullopt;
    return ParsedInput{defaultAddress.toString(), toStringList(fields, 0)};
}

} // namespace HostsParser
