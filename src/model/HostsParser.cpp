// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsParser.h"

#include "model/TextRules.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <arpa/inet.h>

#include <algorithm>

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

} // namespace

namespace HostsParser {

std::optional<EntryFields> splitEntry(QStringView line)
{
    QStringView t = trimmedView(line);
    if (t.isEmpty())
        return std::nullopt;

    EntryFields result;
    if (t.front() == u'#') {
        result.enabled = false;
        t = trimmedView(t.sliced(1));
        // A line that starts with two marks is always a comment.
        if (t.isEmpty() || t.front() == u'#')
            return std::nullopt;
    }

    QStringView body = t;
    if (const qsizetype hash = t.indexOf(u'#'); hash >= 0) {
        result.comment = trimmedView(t.sliced(hash + 1));
        body = trimmedView(t.first(hash));
    }

    const Fields fields = splitFields(body);
    if (fields.size() < 2 || !isValidIP(fields[0]) || !allValidHostnames(fields, 1))
        return std::nullopt;

    result.ip = fields[0];
    result.hosts.append(fields.constData() + 1, fields.size() - 1);
    return result;
}

QStringView fieldsText(QStringView line)
{
    QStringView t = trimmedView(line);
    if (t.startsWith(u'#'))
        t = trimmedView(t.sliced(1));
    if (const qsizetype hash = t.indexOf(u'#'); hash >= 0)
        t = trimmedView(t.first(hash));
    return t;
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
    // The zone index of an address such as fe80::1%en0 is dropped before the check.
    QStringView candidate = text;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype percent = text.indexOf(u'%', start);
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
    constexpr qsizetype shortLength = 64;
    struct AcceptedAddress {
        char16_t units[shortLength];
        qsizetype size = -1;
    };
    thread_local AcceptedAddress lastAccepted;
    if (candidate.size() == lastAccepted.size &&
        std::equal(candidate.utf16(), candidate.utf16() + candidate.size(), lastAccepted.units))
        return true;

    // inet_pton reads a C string: an embedded NUL would end the address early and let the rest through.
    if (candidate.contains(QChar(u'\0')))
        return false;

    // Every address inet_pton accepts is short ASCII; the stack buffer covers those, longer text takes the
    // general path so that the answer stays inet_pton's own.
    if (candidate.size() < shortLength) {
        char buffer[shortLength];
        for (qsizetype i = 0; i < candidate.size(); ++i) {
            const char16_t c = candidate[i].unicode();
            if (c >= 0x80)
                return false; // inet_pton accepts ASCII only
            buffer[i] = char(c);
        }
        buffer[candidate.size()] = '\0';
        if (!inetPtonAccepts(buffer))
            return false;
        std::copy(candidate.utf16(), candidate.utf16() + candidate.size(), lastAccepted.units);
        lastAccepted.size = candidate.size();
        return true;
    }
    return inetPtonAccepts(candidate.toUtf8().constData());
}

bool isValidHostname(QStringView text)
{
    // Every character of the alphabet is a single UTF-16 unit, so the unit count is the character count
    // for any text that passes the alphabet check.
    if (text.isEmpty() || text.size() > 253)
        return false;
    if (text.front() == u'-' || text.front() == u'.')
        return false;
    for (QChar c : text) {
        if (!isHostnameCharacter(c))
            return false;
    }
    return true;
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
