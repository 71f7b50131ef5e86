// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreBenchmarks.h"

#include <QCoreApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

namespace {

constexpr const char hostsFileFlag[] = "--hosts-file=";

// Removes --hosts-file=PATH from the arguments, which Google Benchmark would otherwise reject.
std::optional<QString> takeHostsFileArgument(int &argc, char **argv)
{
    std::optional<QString> path;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], hostsFileFlag, std::strlen(hostsFileFlag)) == 0)
            path = QString::fromLocal8Bit(argv[i] + std::strlen(hostsFileFlag));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QString> hostsFile = takeHostsFileArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication application(argc, argv);

    // The display sort collates under the user's locale, which decides much of its cost.
    benchmark::AddCustomContext("collation_locale", QLocale().name().toStdString());
    registerBlockListBenchmarks();
    if (hostsFile) {
        benchmark::AddCustomContext("hosts_file", hostsFile->toStdString());
        registerHostsFileBenchmarks(*hostsFile);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
