// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriter.h"

#include <QUuid>

namespace PrivilegedWriter {

namespace {

// The lines that differ between the platforms: where the tools live, the group of /etc/hosts and how the
// resolver caches are flushed.
struct ScriptTools {
    QStringView makeTemp;
    QStringView changeOwner;
    QStringView firstFlush;
    QStringView secondFlush;
};

QString assembleScript(const ScriptTools &tools, const QString &text, const QString &delimiter)
{
    // The quoted delimiter makes the here-document literal: the shell expands nothing in the file's text.
    QString script;
    script.reserve(text.size() + 512);
    script += u"set -e\n";
    script += tools.makeTemp;
    script += u"\n/bin/cat > \"$T\" <<'";
    script += delimiter;
    script += u"'\n";
    script += text;
    script += delimiter;
    script += u"\n/bin/chmod 644 \"$T\"\n";
    script += tools.changeOwner;
    script += u"\n/bin/mv \"$T\" /etc/hosts\n";
    script += tools.firstFlush;
    script += u'\n';
    script += tools.secondFlush;
    return script;
}

} // namespace

std::optional<WriteError> refusal(const QString &text)
{
    if (text.toUtf8().size() > maxTextBytes)
        return WriteError{QStringLiteral("The hosts file is unexpectedly large. Refusing to write.")};
    // The shell drops NUL characters from a here-document without a word, so the file would differ.
    if (text.contains(QChar(u'\0')))
        return WriteError{QStringLiteral("The hosts file contains a NUL character. Refusing to write.")};
    return std::nullopt;
}

QString withFinalLineFeed(QString text)
{
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

QString newDelimiter()
{
    return QStringLiteral("VANDRELL_EOF_") + QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

QString macScript(const QString &text, const QString &delimiter)
{
    return assembleScript({u"T=$(/usr/bin/mktemp /etc/hosts.vandrell.XXXXXX)", u"/usr/sbin/chown root:wheel \"$T\"",
                           u"/usr/bin/dscacheutil -flushcache",
                           u"/usr/bin/killall -HUP mDNSResponder 2>/dev/null || /usr/bin/true"},
                          text, delimiter);
}

QString linuxScript(const QString &text, const QString &delimiter)
{
    // Most Linux systems read /etc/hosts on every lookup; the caches that exist are flushed where present.
    return assembleScript({u"T=$(/bin/mktemp /etc/hosts.vandrell.XXXXXX)", u"/bin/chown root:root \"$T\"",
                           u"/usr/bin/resolvectl flush-caches 2>/dev/null || /bin/true",
                           u"/usr/sbin/nscd -i hosts 2>/dev/null || /bin/true"},
                          text, delimiter);
}

QString appleScriptEscaped(const QString &script)
{
    // Backslashes first, so that the backslashes added next are not doubled.
    QString escaped = script;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    escaped.replace(u'\n', QStringLiteral("\\n"));
    return escaped;
}

QString appleScript(const QString &script)
{
    return QStringLiteral("do shell script \"") + appleScriptEscaped(script) +
           QStringLiteral("\" with administrator privileges with prompt \"Vandrell wants to update your hosts file.\"");
}

} // namespace PrivilegedWriter
