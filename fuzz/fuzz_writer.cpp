// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary text through the macOS writer's builders: the shell reads back exactly the text from the script's
// here-document, the rest of the script does not depend on the text, and undoing the AppleScript escaping
// gives back exactly the script.
#include "FuzzCheck.h"

#include "apply/PrivilegedWriter.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

namespace {

const QString nulCharacterMessage = QStringLiteral("The hosts file contains a NUL character. Refusing to write.");

using ScriptBuilder = QString (*)(const QString &text, const QString &delimiter);

struct HereDocument {
    QString before; // up to and including the line that opens the here-document
    QString body;
    QString after; // from the line after the one that closes it
};

// Reads the script the way the shell does: the here-document opened by <<'delimiter' ends at the first
// line that is exactly the delimiter.
std::optional<HereDocument> readHereDocument(const QString &script, const QString &delimiter)
{
    const QString opener = QStringLiteral("<<'") + delimiter + QStringLiteral("'\n");
    const qsizetype opened = script.indexOf(opener);
    if (opened < 0)
        return std::nullopt;
    const qsizetype bodyStart = opened + opener.size();
    for (qsizetype lineStart = bodyStart; lineStart <= script.size();) {
        qsizetype lineEnd = script.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = script.size();
        if (QStringView(script).sliced(lineStart, lineEnd - lineStart) == delimiter) {
            return HereDocument{script.first(bodyStart), script.sliced(bodyStart, lineStart - bodyStart),
                                script.sliced(std::min(lineEnd + 1, script.size()))};
        }
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

void checkScript(ScriptBuilder build, const QString &text, const QString &delimiter)
{
    const QString script = build(text, delimiter);
    const std::optional<HereDocument> read = readHereDocument(script, delimiter);
    require(read.has_value(), "the script holds a closed here-document");
    require(read->body == text, "the here-document holds exactly the text");

    const std::optional<HereDocument> plain = readHereDocument(build(QStringLiteral("\n"), delimiter), delimiter);
    require(plain && read->before == plain->before && read->after == plain->after,
            "the script around the here-document does not depend on the text");

    const QString quotedPrefix = QStringLiteral("do shell script \"");
    const QString quotedSuffix =
        QStringLiteral("\" with administrator privileges with prompt \"Vandrell wants to update your hosts file.\"");
    const QString statement = PrivilegedWriter::appleScript(script);
    require(statement.startsWith(quotedPrefix), "the AppleScript statement runs a shell script");

    // Undo the escaping until the literal's closing quote.
    QString unescaped;
    qsizetype i = quotedPrefix.size();
    for (; i < statement.size() && statement[i] != u'"'; ++i) {
        if (statement[i] != u'\\') {
            unescaped += statement[i];
            continue;
        }
        require(++i < statement.size(), "no backslash ends the literal");
        require(statement[i] == u'\\' || statement[i] == u'"' || statement[i] == u'n',
                "a backslash escapes only a backslash, a double quote or a line feed");
        unescaped += statement[i] == u'n' ? QChar(u'\n') : statement[i];
    }
    require(unescaped == script, "the AppleScript literal holds exactly the script");
    require(QStringView(statement).sliced(i) == quotedSuffix, "the statement ends with the privileges and prompt");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<PrivilegedWriter::WriteError> refusal = PrivilegedWriter::refusal(text);
    if (text.contains(QChar(u'\0'))) {
        require(refusal && refusal->message == nulCharacterMessage, "a text with a NUL character is refused");
        return 0;
    }
    require(!refusal, "a small text without NUL characters may be written");

    const QString ended = PrivilegedWriter::withFinalLineFeed(text);
    require(ended == (text.endsWith(u'\n') ? text : text + u'\n'), "the text gains a line feed only when it lacks one");

    const QString delimiter = PrivilegedWriter::newDelimiter();
    checkScript(&PrivilegedWriter::macScript, ended, delimiter);
    return 0;
}
