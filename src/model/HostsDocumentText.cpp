// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsDocument.h"

#include "model/HugePages.h"
#include "model/TextRules.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Compares the written text with `expected` while it is produced, without building it. The document,
// normalised, is its text with every final line feed cut and one added; so it equals `expected` exactly when
// the produced text is `expected` without its final line feed, followed by line feeds only.
class MatchesNormalised {
public:
    explicit MatchesNormalised(const QByteArray &expected)
        : m_body(QByteArrayView(expected).chopped(expected.endsWith('\n') ? 1 : 0))
        , m_matches(expected.endsWith('\n') && !m_body.endsWith('\n'))
    {}

    void operator()(QByteArrayView piece)
    {
        if (!m_matches)
            return;
        const qsizetype inBody = std::min(piece.size(), std::max<qsizetype>(m_body.size() - m_written, 0));
        if (inBody > 0 && piece.first(inBody) != m_body.sliced(m_written, inBody)) {
            m_matches = false;
            return;
        }
        for (char c : piece.sliced(inBody)) {
            if (c != '\n') {
                m_matches = false;
                return;
            }
        }
        m_written += piece.size();
    }

    bool matches() const { return m_matches && m_written >= m_body.size(); }

private:
    QByteArrayView m_body;
    bool m_matches;
    qsizetype m_written = 0;
};

} // namespace

// Hands the text of one changed or added entry's line to `write`, without a line feed.
template<typename Write> void HostsDocument::writeEntry(Slot slot, Write &write) const
{
    const EntryRecord &r = record(slot);
    const bool enabled = r.flags & Enabled;
    if (!(r.flags & Added)) {
        const QByteArrayView line(raw(slot)->data(), raw(slot)->size());
        if (enabled == bool(r.flags & OriginalEnabled)) {
            write(line);
        } else if (enabled) {
            // Switched on: drop the whitespace around the line, the one "#" and the whitespace after it.
            QByteArrayView t = trimmedView(line);
            if (t.startsWith('#'))
                t = trimmedView(t.sliced(1));
            write(t);
        } else {
            write("# ");
            write(line);
        }
        return;
    }

    const HostEntry &entry = m_added[r.lineStart];
    if (!enabled)
        write("# ");
    write(entry.ip.toUtf8());
    write("\t");
    for (qsizetype i = 0; i < entry.hostnames.size(); ++i) {
        if (i > 0)
            write(" ");
        write(entry.hostnames[i].toUtf8());
    }
    if (entry.comment && !entry.comment->isEmpty()) {
        write(" # ");
        write(entry.comment->toUtf8());
    }
}

// Hands every line to `write`, joined by line feeds, before the end is normalised. A removed entry's line
// writes nothing and leaves no empty line behind. Lines written as read that follow each other in the text
// go out as one piece of it, line feeds included: a file with a few edits is a few copies of large pieces.
template<typename Write> void HostsDocument::writeLines(Write &write) const
{
    const QByteArrayView text(m_text);
    qsizetype runStart = -1;
    qsizetype runEnd = -1;
    bool first = true;
    const auto flush = [&] {
        if (runStart >= 0)
            write(text.sliced(runStart, runEnd - runStart));
        runStart = -1;
    };
    const auto writeSpan = [&](qsizetype start, qsizetype length) {
        if (runStart >= 0 && start == runEnd + 1) {
            runEnd = start + length;
            return;
        }
        flush();
        if (!first)
            write("\n");
        runStart = start;
        runEnd = start + length;
    };

    for (const quint32 line : m_lines) {
        if (line & rawLineBit) {
            const RawLine &raw = m_rawLines[line & ~rawLineBit];
            writeSpan(raw.start, raw.length);
        } else {
            const EntryRecord &r = m_records[line];
            if (r.flags & Removed)
                continue;
            if (!(r.flags & Added) && bool(r.flags & Enabled) == bool(r.flags & OriginalEnabled)) {
                writeSpan(r.lineStart, r.lineLength);
            } else {
                flush();
                if (!first)
                    write("\n");
                writeEntry(line, write);
            }
        }
        first = false;
    }
    flush();
}

QByteArray HostsDocument::serializedUtf8() const
{
    // Unchanged, a text that already ends in exactly one line feed is its own serialisation.
    if (differenceFromParsedText() == Difference::None && m_text.endsWith('\n') && !m_text.endsWith("\n\n"))
        return m_text;

    QByteArray out;
    out.reserve(m_text.size() + 256);
    adviseHugePages(out.data(), std::size_t(out.capacity()));
    auto append = [&out](QByteArrayView piece) { out.append(piece); };
    writeLines(append);

    // The text ends in exactly one line feed.
    qsizetype end = out.size();
    while (end >= 2 && out[end - 1] == '\n' && out[end - 2] == '\n')
        --end;
    out.truncate(end);
    if (!out.endsWith('\n'))
        out.append('\n');
    return out;
}

QString HostsDocument::serialized() const
{
    // The pieces are decoded straight into the string, which is sized for the text written before its end
    // is normalised (a UTF-8 byte never makes more than one UTF-16 unit), so that no UTF-8 copy is made.
    QString out(std::max<qsizetype>(m_text.size() + m_editedUtf8Size, 0) + 1, Qt::Uninitialized);
    adviseHugePages(out.constData(), std::size_t(out.size()) * sizeof(QChar));
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    qsizetype written = 0;
    auto append = [&](QByteArrayView piece) {
        if (written + piece.size() > out.size())
            out.resize(std::max(out.size() * 2, written + piece.size()));
        written = decoder.appendToBuffer(out.data() + written, piece) - out.constData();
    };
    writeLines(append);

    // The text ends in exactly one line feed.
    while (written >= 2 && out[written - 1] == u'\n' && out[written - 2] == u'\n')
        --written;
    out.truncate(written);
    if (!out.endsWith(u'\n'))
        out += u'\n';
    return out;
}

bool HostsDocument::writes(const QByteArray &utf8) const
{
    MatchesNormalised match(utf8);
    writeLines(match);
    return match.matches();
}

QByteArray HostsDocument::lineUtf8(Slot slot) const
{
    QByteArray line;
    auto append = [&line](QByteArrayView piece) { line.append(piece); };
    writeEntry(slot, append);
    return line;
}

qsizetype HostsDocument::writtenUtf8Size(Slot slot) const
{
    return lineUtf8(slot).size();
}

qsizetype HostsDocument::serializedUtf8Size() const
{
    // serialized() ends in exactly one line feed: the empty lines at the end, each a line feed, are one.
    qsizetype emptyAtEnd = 0;
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
        if (*line & rawLineBit) {
            if (m_rawLines[*line & ~rawLineBit].length > 0)
                return m_text.size() + m_editedUtf8Size - emptyAtEnd + 1;
            ++emptyAtEnd;
        } else if (!(m_records[*line].flags & Removed)) {
            return m_text.size() + m_editedUtf8Size - emptyAtEnd + 1;
        }
    }
    // Nothing but empty lines, or nothing at all, is written as one line feed.
    return 1;
}

// Each kind of edit alone makes the written text differ from the parsed one: a switched line reads
// differently where it stands, a removed line takes a non-empty line out, an added one puts one in, and the
// end normalisation only ever cuts empty lines. Only removals together with additions can give the parsed
// text back (remove the last line, add the same mapping in the generated form).
HostsDocument::Difference HostsDocument::differenceFromParsedText() const
{
    if (m_lines.empty())
        return Difference::Unknown; // not parsed from any text
    if (m_switchedParsed == 0 && m_removedParsed == 0 && m_liveAdded == 0)
        return Difference::None;
    if (m_removedParsed > 0 && m_liveAdded > 0)
        return Difference::Unknown;
    return Difference::Some;
}
