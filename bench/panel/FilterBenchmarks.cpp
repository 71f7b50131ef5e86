// SPDX-License-Identifier: GPL-3.0-or-later
// The search field's filter over the custom rows of a generated block list: one keystroke's refiltering.
#include "BlockListFile.h"

#include "model/HostsStore.h"
#include "panel/EntryFilterModel.h"
#include "panel/EntryListModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Sets the filter's text and waits until its rows are those of the text: on a long list, a key that finds
// the rows' text not gathered yet has it gathered in the background.
void type(EntryFilterModel &filter, const QString &text)
{
    filter.setFilterText(text);
    while (filter.isSearching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Which keys of an iteration are timed.
enum class Timed { EachKey, Typing, Backspace };

// Each iteration types one more character after `shorter` and takes it back, as typing and correcting do:
// the character of the next of `longer` in turn. The filter keeps the rows its latest few texts found, so
// that taking a key back is answered from them; a text typed after more than that many others is searched
// for anew, as a key typed for the first time is.
void keystrokes(benchmark::State &state, const QString &shorter, const QStringList &longer, Timed timed)
{
    HostsStore store(HostsStoreEnvironment{.hostsPath = blockListFile(int(state.range(0)))});
    EntryListModel rows;
    rows.setStore(&store);
    EntryFilterModel filter;
    filter.setSourceModel(&rows);
    type(filter, shorter);
    qsizetype next = 0;
    for (auto _ : state) {
        const QString &typed = longer.at(next++ % longer.size());
        for (const bool typing : {true, false}) {
            const bool timing = timed == Timed::EachKey || (timed == Timed::Typing) == typing;
            if (!timing)
                state.PauseTiming();
            type(filter, typing ? typed : shorter);
            benchmark::DoNotOptimize(filter.count());
            if (!timing)
                state.ResumeTiming();
        }
    }
    type(filter, longer.front());
    state.counters["shown"] = double(filter.count());
}

// `text` and each of the ten digits after it, more than the filter keeps.
QStringList digitsAfter(const QString &text)
{
    QStringList texts;
    for (char digit = '0'; digit <= '9'; ++digit)
        texts << text + QLatin1Char(digit);
    return texts;
}

// "host-1234" becomes "host-1234" and a digit (about 11 rows) and back: a narrowing that tests only the
// rows shown, and the key taken back.
void BM_FilterKeystroke(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("host-1234"), digitsAfter(QStringLiteral("host-1234")), Timed::EachKey);
}

// The first character typed into the empty field: from every row shown unfiltered to the rows holding it,
// which also gathers the rows' text that later keys search ("7": about 47 % of the rows, "h": all of them).
void BM_FilterFirstKeystroke(benchmark::State &state, const char *character)
{
    keystrokes(state, QString(), {QString::fromLatin1(character)}, Timed::Typing);
}

// From every row, "host-", to a ninth of them, "host-" and a digit, and the Backspace back to every row,
// timed apart: the slowest keys of typing a hostname.
void BM_FilterNarrowFromEveryRow(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("host-"), digitsAfter(QStringLiteral("host-")), Timed::Typing);
}

void BM_FilterBackToEveryRow(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("host-"), digitsAfter(QStringLiteral("host-")), Timed::Backspace);
}

// A text every row holds, after another one: each of ten searched for anew, every row tested and shown.
void BM_FilterEveryRowAnew(benchmark::State &state)
{
    const QStringList everyRowHolds{u"ex"_s, u"xa"_s, u"am"_s, u"mp"_s, u"pl"_s,
                                    u"le"_s, u".e"_s, u"-"_s,  u"st"_s, u"os"_s};
    keystrokes(state, QStringLiteral("e"), everyRowHolds, Timed::Typing);
}

// Text that no row holds: every row is tested and none shown.
void BM_FilterNoMatch(benchmark::State &state)
{
    keystrokes(state, QStringLiteral("zulu"), digitsAfter(QStringLiteral("zulu")), Timed::EachKey);
}

} // namespace

BENCHMARK(BM_FilterKeystroke)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstKeystroke, some, "7")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstKeystroke, every, "h")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNarrowFromEveryRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBackToEveryRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterEveryRowAnew)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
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
