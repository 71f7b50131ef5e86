// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/PrivilegedWriter.h"

#include "model/WriteLimit.h"

#include <QCoreApplication>
#include <QUuid>

namespace PrivilegedWriter {

std::optional<WriteError> refusal(const QString &text)
{
    if (WriteLimit::exceeds(text))
        return WriteError{QCoreApplication::translate("PrivilegedWriter",
                                                      "The hosts file is unexpectedly large. Refusing to write.")};
    // The macOS script's here-document would drop it without a word, and resolvers read a line only up to it.
    if (text.contains(QChar(u'\0')))
        return WriteError{QCoreApplication::translate("PrivilegedWriter",
                                                      "The hosts file contains a NUL character. Refusing to write.")};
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
    // The quoted delimiter makes the here-document literal: the shell expands nothing in the file's text.
    QString script;
    script.reserve(text.size() + 512);
    script += u"set -e\nT=$(/usr/bin/mktemp /etc/hosts.vandrell.XXXXXX)\n/bin/cat > \"$T\" <<'";
    script += delimiter;
    script += u"'\n";
    script += text;
    script += delimiter;
    script += u"\n/bin/chmod 644 \"$T\"\n/usr/sbin/chown root:wheel \"$T\"\n/bin/mv \"$T\" /etc/hosts\n"
              u"/usr/bin/dscacheutil -flushcache\n/usr/bin/killall -HUP mDNSResponder 2>/dev/null || /usr/bin/true";
    return script;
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
