// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/TextRules.h"

namespace {

// Hands the text of one mapping's line to `write`, piece by piece, without a line feed.
template<typename Write> void writeLineText(const HostEntry &entry, Write &write)
{
    if (entry.raw) {
        const QString &raw = *entry.raw;
        if (entry.isEnabled == entry.originalEnabled) {
            write(raw);
        } else if (entry.isEnabled) {
            // Switched on: drop the whitespace around the line, the one "#" and the whitespace after it.
            QStringView t = trimmedView(raw);
            if (t.startsWith(u'#'))
                t = trimmedView(t.sliced(1));
            write(t);
        } else {
            write(u"# ");
            write(raw);
        }
        return;
    }

    if (!entry.isEnabled)
        write(u"# ");
    write(entry.ip);
    write(u"\t");
    for (qsizetype i = 0; i < entry.hostnames.size(); ++i) {
        if (i > 0)
            write(u" ");
        write(entry.hostnames[i]);
    }
    if (entry.comment && !entry.comment->isEmpty()) {
        write(u" # ");
        write(*entry.comment);
    }
}

// Hands every line of the document to `write`, joined by line feeds, before the end is normalised. A removed
// mapping's line writes nothing and leaves no empty line behind.
template<typename Write>
void writeDocument(const QList<HostsStore::Line> &lines, const HostsStore::EntryTable &entries, Write &write)
{
    EntryTable::Cursor cursor(entries);
    bool first = true;
    for (const HostsStore::Line &line : lines) {
        const HostEntry *entry = nullptr;
        if (line.isEntry()) {
            entry = cursor.find(line.entryId());
            if (!entry)
                continue;
        }
        if (!first)
            write(u"\n");
        first = false;
        if (entry)
            writeLineText(*entry, write);
        else
            write(line.text());
    }
}

// Compares the written text with `expected` while it is produced, without building it. The document,
// normalised, is its text with every final line feed cut and one added; so it equals `expected` exactly when
// the produced text is `expected` without its final line feed, followed by line feeds only.
class MatchesNormalised {
public:
    explicit MatchesNormalised(const QString &expected)
        : m_body(QStringView(expected).chopped(expected.endsWith(u'\n') ? 1 : 0))
        , m_matches(expected.endsWith(u'\n') && !m_body.endsWith(u'\n'))
    {}

    void operator()(QStringView piece)
    {
        if (!m_matches)
            return;
        const qsizetype inBody = std::min(piece.size(), std::max<qsizetype>(m_body.size() - m_written, 0));
        if (inBody > 0 && piece.first(inBody) != m_body.sliced(m_written, inBody)) {
            m_matches = false;
            return;
        }
        for (QChar c : piece.sliced(inBody)) {
            if (c != u'\n') {
                m_matches = false;
                return;
            }
        }
        m_written += piece.size();
    }

    bool matches() const { return m_matches && m_written >= m_body.size(); }

private:
    QStringView m_body;
    bool m_matches;
    qsizetype m_written = 0;
};

const QString emptyText;

} // namespace

const QString &HostsStore::Line::text() const
{
    return isEntry() ? emptyText : std::get<QString>(m_value);
}

QString HostsStore::serialized() const
{
    QString out;
    out.reserve(std::max(m_baseline.size(), m_loadedDiskText.size()) + 256);
    auto append = [&out](QStringView piece) { out += piece; };
    writeDocument(m_lines, m_entries, append);

    // The text ends in exactly one line feed.
    qsizetype end = out.size();
    while (end >= 2 && out[end - 1] == u'\n' && out[end - 2] == u'\n')
        --end;
    out.truncate(end);
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out;
}

bool HostsStore::hasUnsavedChanges() const
{
    MatchesNormalised match(m_baseline);
    writeDocument(m_lines, m_entries, match);
    return !match.matches();
}
