// SPDX-License-Identifier: GPL-3.0-or-later
// The round-trip and edit properties on a file of 1,000,000 mappings, generated here: the file is written
// back byte for byte, and switching, removing and adding change exactly the lines they concern.
#include "StoreFixture.h"

#include "model/HostsParser.h"
#include "model/TextRules.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int mappings = 1'000'000;

// Comments, blank lines and lines that are not mappings between them; mappings switched off, with inline
// comments, tabs, leading spaces, several hostnames, repeated names, and one line ending in a carriage
// return (which makes it no mapping).
QByteArray millionLineFile()
{
    QByteArray text;
    text.reserve(36 << 20);
    text += "# generated\n127.0.0.1 localhost\n::1 localhost\n";
    for (int i = 0; i < mappings - 2; ++i) {
        if (i % 97 == 0)
            text += "\n# group " + QByteArray::number(i / 97) + '\n';
        if (i % 500 == 3)
            text += "not a mapping " + QByteArray::number(i) + "\r\n";
        if (i % 7 == 0)
            text += "# ";
        else if (i % 11 == 0)
            text += "  ";
        text += "10." + QByteArray::number(i >> 16) + '.' + QByteArray::number((i >> 8) & 255) + '.' +
                QByteArray::number(i & 255) + (i % 13 == 0 ? "\t" : " ") + "host-" + QByteArray::number(i % 400'000) +
                ".test";
        if (i % 17 == 0)
            text += " alias-" + QByteArray::number(i) + ".test";
        if (i % 19 == 0)
            text += " # note " + QByteArray::number(i);
        text += '\n';
    }
    return text;
}

QString switchedLine(QStringView raw, bool nowEnabled)
{
    if (!nowEnabled)
        return u"# "_s + raw.toString();
    QStringView t = trimmedView(raw);
    if (t.startsWith(u'#'))
        t = trimmedView(t.sliced(1));
    return t.toString();
}

} // namespace

class TestMillionMappings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_bytes = millionLineFile();
        m_fixture = std::make_unique<StoreFixture>(m_bytes);
        m_store = m_fixture->makeStore();
        QVERIFY(!m_store->lastError());
        QCOMPARE(m_store->document().entryCount(), qsizetype(mappings));
        m_lines = QString::fromUtf8(m_bytes).split(u'\n');
        const HostsDocument &document = m_store->document();
        for (qsizetype line = 0; line < document.lineCount(); ++line) {
            if (document.isEntryLine(line))
                m_lineOfEntry.push_back(line);
        }
    }

    void writesTheFileBack()
    {
        QCOMPARE(m_store->serialized().toUtf8(), withOneFinalLineFeed(m_bytes));
        QCOMPARE(m_store->baseline(), m_store->serialized());
        QVERIFY(!m_store->hasUnsavedChanges());
    }

    // Every 1,009th mapping in display order, the first and the last: each reads back from its own line,
    // and switched, only its line changes, by the smallest edit; switched back, the file is as read.
    void switchingChangesOnlyTheSwitchedLines()
    {
        const HostsDocument &document = m_store->document();
        const std::vector<HostsDocument::Slot> order = document.customOrder();
        std::vector<HostsDocument::Slot> sample{order.front(), order.back()};
        for (size_t i = 1; i < order.size() - 1; i += 1009)
            sample.push_back(order[i]);

        QStringList expected = m_lines;
        for (HostsDocument::Slot slot : sample) {
            const HostEntry entry = document.entry(slot);
            const std::optional<ParsedEntry> read = HostsParser::parseEntry(*entry.raw);
            QVERIFY(read);
            QCOMPARE(*read, (ParsedEntry{entry.ip, entry.hostnames, entry.comment, entry.originalEnabled}));
            QCOMPARE(*entry.raw, m_lines[m_lineOfEntry[slot]]);
            m_store->toggle(entry.id);
            expected[m_lineOfEntry[slot]] = switchedLine(*entry.raw, !entry.isEnabled);
        }
        QVERIFY(m_store->hasUnsavedChanges());
        QCOMPARE(m_store->serialized().toUtf8(), withOneFinalLineFeed(expected.join(u'\n').toUtf8()));

        for (HostsDocument::Slot slot : sample)
            m_store->toggle(document.id(slot));
        QVERIFY(!m_store->hasUnsavedChanges());
        QCOMPARE(m_store->serialized().toUtf8(), withOneFinalLineFeed(m_bytes));
    }

    // Removed mappings take exactly their lines with them, an added one follows the last line, and a
    // reload of the unchanged file drops every edit.
    void removingAndAddingChangeOnlyTheirLines()
    {
        const HostsDocument &document = m_store->document();
        std::vector<qsizetype> removedLines;
        for (HostsDocument::Slot slot = 0; slot < HostsDocument::Slot(mappings); slot += 1013) {
            if (document.isSystem(slot))
                continue;
            m_store->remove(document.id(slot));
            removedLines.push_back(m_lineOfEntry[slot]);
        }
        const HostsDocument::Slot last = HostsDocument::Slot(mappings - 1);
        m_store->remove(document.id(last));
        removedLines.push_back(m_lineOfEntry[last]);
        QVERIFY(m_store->add(u"10.255.255.255"_s, {u"added.test"_s, u"HOST-1.TEST"_s}));
        QCOMPARE(m_store->document().entryCount(), qsizetype(mappings) - qsizetype(removedLines.size()) + 1);

        QStringList expected;
        size_t next = 0;
        std::sort(removedLines.begin(), removedLines.end());
        for (qsizetype line = 0; line < m_lines.size(); ++line) {
            if (next < removedLines.size() && removedLines[next] == line)
                ++next;
            else
                expected << m_lines[line];
        }
        expected << u"10.255.255.255\tadded.test"_s;
        QCOMPARE(m_store->serialized().toUtf8(), withOneFinalLineFeed(expected.join(u'\n').toUtf8()));
        QVERIFY(m_store->hasUnsavedChanges());

        m_store->load();
        QVERIFY(!m_store->hasUnsavedChanges());
        QCOMPARE(m_store->document().entryCount(), qsizetype(mappings));
        QCOMPARE(m_store->serialized().toUtf8(), withOneFinalLineFeed(m_bytes));
    }

private:
    QByteArray m_bytes;
    QStringList m_lines;
    std::vector<qsizetype> m_lineOfEntry;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<HostsStore> m_store;
};

QTEST_GUILESS_MAIN(TestMillionMappings)
#include "tst_millionmappings.moc"
