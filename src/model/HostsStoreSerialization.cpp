// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/TextRules.h"

void HostsStore::appendLineText(QString &out, const HostEntry &entry) const {
    if (entry.raw) {
        const QString &raw = *entry.raw;
        if (entry.isEnabled == entry.originalEnabled) {
            out += raw;
        } else if (entry.isEnabled) {
            // Switched on: drop the whitespace around the line, the one "#" and the whitespace after it.
            QStringView t = trimmedView(raw);
            if (t.startsWith(u'#'))
                t = trimmedView(t.sliced(1));
            out += t;
        } else {
            out += u"# ";
            out += raw;
        }
        return;
    }

    if (!entry.isEnabled)
        out += u"# ";
    out += entry.ip;
    out += u'\t';
    out += entry.hostnames.join(u' ');
    if (entry.comment && !entry.comment->isEmpty()) {
        out += u" # ";
        out += *entry.comment;
    }
}

QString HostsStore::serialized() const {
    QString out;
    out.reserve(m_baseline.size() + 64);
    bool first = true;
    for (const Line &line : m_lines) {
        if (line.isEntry()) {
            const auto found = m_entries.constFind(std::get<QUuid>(line.m_value));
            if (found == m_entries.cend())
                continue; // a removed mapping leaves no line behind
            if (!first)
                out += u'\n';
            appendLineText(out, *found);
        } else {
            if (!first)
                out += u'\n';
            out += std::get<QString>(line.m_value);
        }
        first = false;
    }

    // The text ends in exactly one line feed.
    qsizetype end = out.size();
    while (end >= 2 && out[end - 1] == u'\n' && out[end - 2] == u'\n')
        --end;
    out.truncate(end);
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out;
}
