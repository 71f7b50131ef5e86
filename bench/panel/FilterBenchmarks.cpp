// SPDX-License-Identifier: GPL-3.0-or-later
// The search field's filter over the custom rows of a generated block list: one keystroke's refiltering.
#include "BlockListFile.h"

#include "model/HostsStore.h"
#include "panel/EntryFilterModel.h"
#include "panel/EntryListModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Sets the filter's text and waits until its rows are those of the text: on a long list, a key that finds
// the rows' text not gathered yet has it gathered in the background.
void type(EntryFilterModel &filter, const QString &text)
{
    filter.setFilterText(text);
    while (filter.isSearching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Each iteration types one more character of `longer` after `shorter`, or takes it back, in turn, as
// typing and correcting do; with `typingOnly`, taking it back is not timed.
void keystroke(benchmark::State &state, const QString &shorter, const QString &longer, bool typingOnly = false)
{
    HostsStore store(HostsStoreEnvironment{.hostsPath = blockListFile(int(state.range(0)))});
    EntryListModel rows;
    rows.setStore(&store);
    EntryFilterModel filter;
    filter.setSourceModel(&rows);
    type(filter, shorter);
    bool typed = false;
    for (auto _ : state) {
        if (typingOnly) {
            state.PauseTiming();
            type(filter, shorter);
            state.ResumeTiming();
        }
        typed = typingOnly || !typed;
        type(filter, typed ? longer : shorter);
        benchmark::DoNotOptimize(filter.count());
    }
    type(filter, longer);
    state.counters["shown"] = double(filter.count());
}

void BM_FilterKeystroke(benchmark::State &state)
{
    keystroke(state, QStringLiteral("host-1234"), QStringLiteral("host-12345"));
}

// The first character typed into the empty field: from every row shown unfiltered to the rows holding it,
// which also gathers the rows' text that later keys search ("7": about 47 % of the rows, "h": all of them).
void BM_FilterFirstKeystroke(benchmark::State &state, const char *character)
{
    keystroke(state, QString(), QString::fromLatin1(character), true);
}

// Text that no row holds: every row is tested and none shown.
void BM_FilterNoMatch(benchmark::State &state)
{
    keystroke(state, QStringLiteral("zulu"), QStringLiteral("zulu."));
}

} // namespace

BENCHMARK(BM_FilterKeystroke)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstKeystroke, some, "7")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstKeystroke, every, "h")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNoMatch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
