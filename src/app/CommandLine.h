// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The program's command line, read before the GUI application exists, so that --help, --version and a
// mistyped option are answered without a display. Qt's own options (-platform, and -session, with which a
// session manager starts the program again) are left for the GUI application to take.
namespace CommandLine {

struct Request {
    // Set when the command line has been answered: the program ends at once with this status (0 after the
    // help or the version, on standard output; 2 after a mistake, with the usage on standard error).
    std::optional<int> exitStatus = std::nullopt;
    // The packagers' diagnostic (ModuleCheck) instead of the program.
    bool checkModules = false;
};

// Needs no application object, and leaves none behind.
Request read(int argc, char *argv[]);

} // namespace CommandLine
