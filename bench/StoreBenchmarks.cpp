// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreBenchmarks.h"

#include "BlockListFile.h"
#include "MemoryUsage.h"
#include "ParseFloor.h"

#include "model/HostsStore.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

bool loadedOrSkipped(benchmark::State &state, const HostsStore &store)
{
    if (store.lastError()) {
        state.SkipWithError("the hosts file could not be read");
        return false;
    }
    return true;
}

HostsStoreEnvironment environmentFor(const QString &path)
{
    HostsStoreEnvironment environment;
    environment.hostsPath = path;
    return environment;
}

// A custom mapping from the middle of the file, so that its line is neither first nor last.
QUuid customEntryNearMiddle(const HostsStore &store)
{
    const HostsDocument &document = store.document();
    for (auto slot = HostsDocument::Slot(document.slotCount() / 2); slot < document.slotCount(); ++slot) {
        if (document.isLive(slot) && !document.isSystem(slot))
            return document.id(slot);
    }
    return {};
}

// The least any load must do: read the file, decode it strictly and cut it into lines.
void readSplit(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the hosts file could not be opened");
            break;
        }
        const QByteArray bytes = file.readAll();
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            state.SkipWithError("the hosts file is not valid UTF-8");
            break;
        }
        const QStringList lines = text.split(u'\n');
        benchmark::DoNotOptimize(lines.size());
    }
}

// The minor page faults per iteration of the benchmark's loop, from the faults counted before it.
void countPageFaults(benchmark::State &state, long faultsBefore)
{
    state.counters["page_faults"] =
        benchmark::Counter(double(minorPageFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

// The floor of a load: a minimal C++ parse of the file into records with a hostname index (ParseFloor.h).
void parseFloorOf(benchmark::State &state, const QString &path)
{
    const QByteArray localPath = QFile::encodeName(path);
    std::size_t mappings = 0;
    const long faults = minorPageFaults();
    for (auto _ : state) {
        const std::optional<ParseFloorResult> parsed = parseFloor(localPath.constData());
        if (!parsed) {
            state.SkipWithError("the hosts file could not be read as UTF-8");
            return;
        }
        mappings = parsed->mappings;
    }
    countPageFaults(state, faults);
    state.counters["mappings"] = double(mappings);
}

// A store made on the file: the whole parse, nothing reused.
void load(benchmark::State &state, const QString &path)
{
    qsizetype mappings = 0;
    const long faults = minorPageFaults();
    for (auto _ : state) {
        const HostsStore store(environmentFor(path));
        if (!loadedOrSkipped(state, store))
            return;
        mappings = store.document().entryCount();
    }
    countPageFaults(state, faults);
    state.counters["mappings"] = double(mappings);
}

// load() of the file the store already holds, as opening the panel does while nothing is staged.
void reload(benchmark::State &state, const QString &path)
{
    HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    const long faults = minorPageFaults();
    for (auto _ : state) {
        store.load();
        benchmark::DoNotOptimize(store.document().lineCount());
    }
    countPageFaults(state, faults);
}

// The text to write with one mapping switched; unchanged, the document hands back the text it read.
void serialized(benchmark::State &state, const QString &path)
{
    HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    store.toggle(customEntryNearMiddle(store));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.serialized().size());
}

void unsavedTest(benchmark::State &state, const QString &path)
{
    const HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.hasUnsavedChanges());
    benchmark::DoNotOptimize(store.writeLimitMessage().size());
}

void customEntries(benchmark::State &state, const QString &path)
{
    const HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.customEntries().size());
}

// The first display order after a load: collation ranks of every first hostname, then the sort.
void displayOrder(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        state.PauseTiming();
        const HostsStore store(environmentFor(path));
        if (!loadedOrSkipped(state, store))
            return;
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.document().customOrder().size());
    }
}

// Everything the panel reads after a change of the document: the display lists its models follow, the
// entries of the rows in view, the counts of the header, the unsaved-changes test of the apply bar and
// the tray icon, and the write limit's message of the notice and the apply bar.
void readPanelValues(const HostsStore &store)
{
    constexpr size_t rowsInView = 20;
    const HostsDocument &document = store.document();
    const std::vector<HostsDocument::Slot> &custom = document.customOrder();
    for (size_t row = 0; row < std::min(rowsInView, custom.size()); ++row)
        benchmark::DoNotOptimize(document.entry(custom[row]).hostnames.size());
    for (HostsDocument::Slot slot : document.systemSlots())
        benchmark::DoNotOptimize(document.entry(slot).hostnames.size());
    benchmark::DoNotOptimize(store.activeCustomCount());
    benchmark::DoNotOptimize(store.customCount());
    benchmark::DoNotOptimize(store.systemCount());
    benchmark::DoNotOptimize(store.hasUnsavedChanges());
    benchmark::DoNotOptimize(store.writeLimitMessage().size());
}

// Opening the panel: the reload, then the first reading of everything it shows.
void loadAndRead(benchmark::State &state, const QString &path)
{
    HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    for (auto _ : state) {
        store.load();
        readPanelValues(store);
    }
}

// One switch and everything the panel reads again after it.
void toggle(benchmark::State &state, const QString &path)
{
    HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    const QUuid id = customEntryNearMiddle(store);
    if (id.isNull()) {
        state.SkipWithError("the hosts file has no custom mapping to switch");
        return;
    }
    readPanelValues(store);
    for (auto _ : state) {
        store.toggle(id);
        readPanelValues(store);
    }
}

// Each removal is timed on a freshly loaded store whose panel values have been read once, then everything
// the panel reads; the reload outside the timed part brings the mapping back.
void remove(benchmark::State &state, const QString &path)
{
    HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    readPanelValues(store);
    QUuid id = customEntryNearMiddle(store);
    for (auto _ : state) {
        store.remove(id);
        readPanelValues(store);
        state.PauseTiming();
        if (id.isNull() || store.entries().contains(id)) {
            state.SkipWithError("no custom mapping was removed");
            break;
        }
        store.load();
        readPanelValues(store);
        id = customEntryNearMiddle(store);
        state.ResumeTiming();
    }
}

// Each add is timed on a freshly loaded store whose panel values have been read once, as the first add
// after opening the panel is; the reload outside the timed part keeps the store from growing.
template<bool readsAfterwards> void add(benchmark::State &state, const QString &path)
{
    HostsStore store(environmentFor(path));
    if (!loadedOrSkipped(state, store))
        return;
    readPanelValues(store);
    const QString ip = QStringLiteral("127.0.0.1");
    const QStringList hostnames{QStringLiteral("vandrell-bench-added.test")};
    for (auto _ : state) {
        const bool added = store.add(ip, hostnames);
        if constexpr (readsAfterwards)
            readPanelValues(store);
        benchmark::DoNotOptimize(added);
        state.PauseTiming();
        if (!added) {
            state.SkipWithError("the hostname to add is already mapped");
            break;
        }
        store.load();
        readPanelValues(store);
        state.ResumeTiming();
    }
}

// Another program's change carried under three staged edits (a switch, a removal and an addition): each
// iteration reads a copy of the file that gained or lost a line at its top, keeps the edits, and reads
// everything the panel reads again; a plain load of the same change for comparison.
template<bool keepsEdits> void reloadChanged(benchmark::State &state, const QString &path)
{
    QFile source(path);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("hosts"));
    if (!source.open(QIODevice::ReadOnly) || !QFile::copy(path, copy)) {
        state.SkipWithError("the hosts file could not be copied");
        return;
    }
    const QByteArray original = source.readAll();
    HostsStore store(environmentFor(copy));
    if (!loadedOrSkipped(state, store))
        return;
    const QUuid switched = customEntryNearMiddle(store);
    store.toggle(switched);
    store.remove(customEntryNearMiddle(store) == switched ? QUuid() : customEntryNearMiddle(store));
    store.add(QStringLiteral("127.0.0.1"), {QStringLiteral("vandrell-bench-added.test")});
    readPanelValues(store);
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        changed = !changed;
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write((changed ? QByteArray("# changed by another program\n") : QByteArray()) + original) < 0) {
            state.SkipWithError("the copy could not be written");
            break;
        }
        file.close();
        state.ResumeTiming();
        if constexpr (keepsEdits)
            store.reloadKeepingEdits();
        else
            store.load();
        readPanelValues(store);
        if (store.lastError()) {
            state.SkipWithError("an edit was not kept");
            break;
        }
    }
}

// What a loaded store keeps allocated, measured around its construction.
void storeMemory(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        releaseFreeHeap();
        const std::size_t heapBefore = heapBytesInUse();
        const std::size_t residentBefore = residentBytes();
        const HostsStore store(environmentFor(path));
        const std::size_t heapAfter = heapBytesInUse();
        const std::size_t residentAfter = residentBytes();
        if (!loadedOrSkipped(state, store))
            break;
        constexpr double megabyte = 1e6;
        state.counters["heap_MB"] = double(heapAfter - heapBefore) / megabyte;
        state.counters["rss_MB"] = (double(residentAfter) - double(residentBefore)) / megabyte;
    }
}

struct StoreBenchmark {
    const char *name;
    void (*run)(benchmark::State &, const QString &);
    // For benchmarks that reload the file between iterations, outside the timing: a fixed count, since
    // Google Benchmark would otherwise run thousands of short iterations and as many reloads.
    int iterations = 0;
};

constexpr StoreBenchmark timedBenchmarks[] = {
    {"BM_ReadSplit", readSplit},
    {"BM_ParseFloor", parseFloorOf},
    {"BM_Load", load},
    {"BM_Reload", reload},
    {"BM_Serialized", serialized},
    {"BM_UnsavedTest", unsavedTest},
    {"BM_CustomEntries", customEntries},
    {"BM_DisplayOrder", displayOrder},
    {"BM_Toggle", toggle},
    {"BM_Remove", remove, 200},
    {"BM_Add", add<false>, 200},
    {"BM_LoadAndRead", loadAndRead},
    {"BM_AddAndRead", add<true>, 200},
    {"BM_ReloadChanged", reloadChanged<false>, 20},
    {"BM_ReloadKeepingEdits", reloadChanged<true>, 20},
};
constexpr StoreBenchmark memoryBenchmark{"BM_StoreMemory", storeMemory};

benchmark::internal::Benchmark *registerOnBlockLists(const StoreBenchmark &benchmark)
{
    return benchmark::RegisterBenchmark(
               benchmark.name,
               [run = benchmark.run](benchmark::State &state) { run(state, blockListFile(int(state.range(0)))); })
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Arg(1000000);
}

benchmark::internal::Benchmark *registerOnFile(const StoreBenchmark &benchmark, const QString &path)
{
    const std::string name = std::string(benchmark.name) + "/file";
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [run = benchmark.run, path](benchmark::State &state) { run(state, path); });
}

// Milliseconds, and the benchmark's fixed count of iterations where it has one.
void setTiming(benchmark::internal::Benchmark *registered, const StoreBenchmark &benchmark)
{
    registered->Unit(benchmark::kMillisecond);
    if (benchmark.iterations > 0)
        registered->Iterations(benchmark.iterations);
}

} // namespace

void registerBlockListBenchmarks()
{
    for (const StoreBenchmark &benchmark : timedBenchmarks)
        setTiming(registerOnBlockLists(benchmark), benchmark);
    registerOnBlockLists(memoryBenchmark)->Iterations(1)->Unit(benchmark::kMillisecond);

    // Beside BM_Load: the same files with one hostname on every line of the block list.
    benchmark::RegisterBenchmark(
        "BM_LoadOneName", [](benchmark::State &state) { load(state, oneNameBlockListFile(int(state.range(0)))); })
        ->Arg(100000)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond);
}

void registerHostsFileBenchmarks(const QString &path)
{
    for (const StoreBenchmark &benchmark : timedBenchmarks)
        setTiming(registerOnFile(benchmark, path), benchmark);
    registerOnFile(memoryBenchmark, path)->Iterations(1)->Unit(benchmark::kMillisecond);
}
