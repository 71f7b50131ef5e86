// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/EntryId.h"
#include "model/HostsParser.h"
#include "model/TextArena.h"
#include "model/Utf8File.h"

namespace {
const QString couldNotRead = QStringLiteral("Could not read /etc/hosts");
}

HostsStore::HostsStore(HostsStoreEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    load();
}

HostsStore::~HostsStore() = default;

std::optional<QString> HostsStore::readHostsFile() const
{
    return readUtf8File(m_environment.hostsPath);
}

void HostsStore::load()
{
    std::optional<QString> text = readHostsFile();
    if (!text) {
        setLastError(couldNotRead);
        return;
    }

    setModelFrom(*text);
    QString baseline = serialized();
    // Most files already end in one line feed; sharing the read text then keeps one copy instead of two.
    setBaseline(baseline == *text ? *text : std::move(baseline));
    m_loadedDiskText = std::move(*text);
    setLastError(std::nullopt);
    emit documentChanged();
}

void HostsStore::reportNoTextEditor()
{
    setLastError(QStringLiteral("No program is set to open text files."));
}

void HostsStore::setModelFrom(const QString &text)
{
    QList<Line> lines;
    EntryTable entries;
    QList<QUuid> order;
    const QStringView all(text);
    const qsizetype lineCount = all.count(u'\n') + 1;
    lines.reserve(lineCount);
    // Room for every line to be a mapping; only what is used gets touched, and squeeze() gives back the rest.
    entries.reserve(lineCount);
    order.reserve(lineCount);
    TextArena strings;
    // Block lists repeat one address on every line; equal addresses share one string.
    QString previousIp;

    for (qsizetype start = 0;;) {
        const qsizetype feed = all.indexOf(u'\n', start);
        const QStringView piece = all.sliced(start, (feed < 0 ? all.size() : feed) - start);
        if (const std::optional<EntryFields> fields = HostsParser::splitEntry(piece)) {
            if (fields->ip != previousIp)
                previousIp = strings.add(fields->ip);
            const QString raw = strings.add(piece);
            // A field that ends the line, as the last hostname usually does, shares the line's storage.
            const auto stored = [&](QStringView field) {
                const qsizetype offset = field.data() - piece.data();
                return offset + field.size() == piece.size() ? TextArena::tail(raw, offset) : strings.add(field);
            };
            QStringList hostnames;
            hostnames.reserve(fields->hosts.size());
            for (QStringView host : fields->hosts)
                hostnames.append(stored(host));
            std::optional<QString> comment;
            if (fields->comment)
                comment = stored(*fields->comment);

            const QUuid id = makeEntryId();
            entries.append(HostEntry{id, previousIp, std::move(hostnames), std::move(comment), fields->enabled, raw,
                                     fields->enabled});
            lines.append(Line::entry(id));
            order.append(id);
        } else {
            lines.append(Line::raw(strings.add(piece)));
        }
        if (feed < 0)
            break;
        start = feed + 1;
    }

    entries.squeeze();
    entries.keepRanksOf(m_entries);
    order.squeeze();
    setLines(std::move(lines));
    setEntries(std::move(entries));
    setOrder(std::move(order));
}

void HostsStore::setLines(QList<Line> lines)
{
    m_lines = std::move(lines);
    emit linesChanged();
}

void HostsStore::setEntries(EntryTable entries)
{
    m_entries = std::move(entries);
    emit entriesChanged();
}

void HostsStore::setOrder(QList<QUuid> order)
{
    m_order = std::move(order);
    emit orderChanged();
}

void HostsStore::setBaseline(QString baseline)
{
    m_baseline = std::move(baseline);
    emit baselineChanged();
}

void HostsStore::setApplying(bool applying)
{
    m_isApplying = applying;
    emit isApplyingChanged();
}

void HostsStore::setLastError(std::optional<QString> message)
{
    m_lastError = std::move(message);
    emit lastErrorChanged();
}
