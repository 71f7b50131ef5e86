// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParseFloor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// What the least any parse of a hosts file into records with a hostname index does, written plainly in C++
// without Qt: read the bytes, check that they are UTF-8, cut them into lines and each line into an optional
// mark, an address and hostnames, check those (the address through inet_pton, asked again only when it
// differs from the last one), keep a 16-byte record per mapping and put each lower-cased hostname's hash
// into an open-addressing table, inserted with prefetching once the lines are read. It trims ASCII whitespace only and
// keeps no raw lines, ids or system names.
namespace {

struct Record {
    std::uint32_t lineStart;
    std::uint32_t lineLength;
    std::uint32_t hostHash;
    std::uint32_t flags;
};
static_assert(sizeof(Record) == 16);

struct Cell {
    std::uint32_t key;
    std::uint32_t slot;
};
constexpr std::uint32_t emptySlot = 0xFFFFFFFFu;

bool isValidUtf8(const unsigned char *bytes, std::size_t size)
{
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t lowest;
        std::uint32_t point;
        if ((c & 0xE0) == 0xC0) {
            length = 2, lowest = 0x80, point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, lowest = 0x800, point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, lowest = 0x10000, point = c & 0x07;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isHostnameByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

std::uint32_t hashLowered(const char *name, std::size_t size)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name + i, std::min<std::size_t>(8, size - i));
        h = (h ^ (word | 0x2020202020202020ull)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return std::uint32_t(h);
}

class Parser {
public:
    Parser(const char *text, std::size_t size)
        : m_text(text)
    {
        const std::size_t lines = std::size_t(std::count(text, text + size, '\n')) + 1;
        m_records.reserve(lines);
        m_pending.reserve(lines);
        const std::size_t cells = std::bit_ceil(std::max<std::size_t>(lines, 8) * 2);
        m_cells.assign(cells, Cell{0, emptySlot});
        m_mask = cells - 1;
    }

    void parseLine(std::size_t start, std::size_t length)
    {
        const char *p = m_text + start;
        const char *end = p + length;
        while (p < end && isBlank(*p))
            ++p;
        while (end > p && isBlank(end[-1]))
            --end;
        bool enabled = true;
        if (p < end && *p == '#') {
            enabled = false;
            ++p;
            while (p < end && isBlank(*p))
                ++p;
            if (p == end || *p == '#')
                return;
        }
        if (const void *mark = std::memchr(p, '#', std::size_t(end - p)))
            end = static_cast<const char *>(mark);

        const char *ip = p;
        while (p < end && !isBlank(*p))
            ++p;
        const std::size_t ipLength = std::size_t(p - ip);
        if (ipLength == 0 || !isValidAddress(ip, ipLength))
            return;

        // The names are checked before any is indexed, since a bad one makes the line no mapping.
        m_hashes.clear();
        for (;;) {
            while (p < end && isBlank(*p))
                ++p;
            if (p == end)
                break;
            const char *name = p;
            while (p < end && isHostnameByte(static_cast<unsigned char>(*p)))
                ++p;
            const std::size_t nameLength = std::size_t(p - name);
            if ((p < end && !isBlank(*p)) || nameLength > 253 || *name == '-' || *name == '.')
                return;
            m_hashes.push_back(hashLowered(name, nameLength));
        }
        if (m_hashes.empty())
            return;
        const std::uint32_t slot = std::uint32_t(m_records.size());
        for (const std::uint32_t hash : m_hashes)
            m_pending.push_back(Cell{hash, slot});
        m_records.push_back(Record{std::uint32_t(start), std::uint32_t(length), m_hashes.front(), enabled ? 1u : 0u});
    }

    // The index is filled once every line is read, each cell asked for a few insertions ahead so that the
    // waits for memory of a table far larger than the caches overlap.
    void buildIndex()
    {
        constexpr std::size_t ahead = 16;
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            if (i + ahead < m_pending.size())
                __builtin_prefetch(&m_cells[m_pending[i + ahead].key & m_mask], 1);
            insert(m_pending[i].key, m_pending[i].slot);
        }
    }

    std::size_t records() const { return m_records.size(); }
    std::size_t indexed() const { return m_cellsUsed; }

private:
    bool isValidAddress(const char *ip, std::size_t length)
    {
        if (length == m_lastAddressLength && std::memcmp(ip, m_lastAddress, length) == 0)
            return true;
        if (length >= sizeof m_lastAddress)
            return false;
        char buffer[sizeof m_lastAddress];
        std::memcpy(buffer, ip, length);
        buffer[length] = '\0';
        unsigned char address[sizeof(in6_addr)];
        if (inet_pton(AF_INET, buffer, address) != 1 && inet_pton(AF_INET6, buffer, address) != 1)
            return false;
        std::memcpy(m_lastAddress, ip, length);
        m_lastAddressLength = length;
        return true;
    }

    void insert(std::uint32_t key, std::uint32_t slot)
    {
        std::size_t i = key & m_mask;
        while (m_cells[i].slot != emptySlot && m_cells[i].key != key)
            i = (i + 1) & m_mask;
        if (m_cells[i].slot == emptySlot)
            m_cells[i] = Cell{key, slot};
        ++m_cellsUsed;
    }

    const char *m_text;
    std::vector<Record> m_records;
    std::vector<Cell> m_cells;
    std::vector<Cell> m_pending;
    std::size_t m_mask = 0;
    std::size_t m_cellsUsed = 0;
    std::vector<std::uint32_t> m_hashes;
    char m_lastAddress[64] = {};
    std::size_t m_lastAddressLength = 0;
};

} // namespace

std::optional<ParseFloorResult> parseFloor(const char *path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        return std::nullopt;
    }
    const std::size_t size = std::size_t(info.st_size);
    const std::unique_ptr<char[]> text(new char[size + 1]);
    std::size_t read = 0;
    while (read < size) {
        const ssize_t got = ::read(fd, text.get() + read, size - read);
        if (got <= 0)
            break;
        read += std::size_t(got);
    }
    close(fd);
    if (read != size || !isValidUtf8(reinterpret_cast<const unsigned char *>(text.get()), size))
        return std::nullopt;

    Parser parser(text.get(), size);
    for (std::size_t start = 0;;) {
        const void *feed = std::memchr(text.get() + start, '\n', size - start);
        const std::size_t end = feed ? std::size_t(static_cast<const char *>(feed) - text.get()) : size;
        parser.parseLine(start, end - start);
        if (!feed)
            break;
        start = end + 1;
    }
    parser.buildIndex();
    return ParseFloorResult{parser.records(), parser.indexed()};
}
