// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDescriptor.h"
#include "Outcome.h"

#include <string>
#include <variant>

#include <sys/stat.h>

namespace Helper {

// The file a write replaces, held by descriptors from here on so that nothing renamed or re-linked later
// can turn the write elsewhere: the folder it is in (open for reading, so that it can be synced), its name
// there, and the file as it was found (a descriptor that reaches it without opening it) with its status.
struct Target {
    FileDescriptor folder;
    std::string name;
    FileDescriptor file;
    struct stat status {};
};

// `name` in the folder `root` (an absolute path), followed through symbolic links to the regular file it
// leads to, which must lie beneath `root`. Every folder from "/" on and every link on the way must belong to
// root and be writable by no group or other user, so that no one else can change where the way leads
// ("unsafe-path"); a link that leaves `root` is refused ("link-outside-etc"), as is anything at the end that
// is not a regular file ("not-a-file"). A missing file, or a link that leads nowhere, is a conflict, since the
// program loaded a file from there.
std::variant<Target, Outcome> resolveTarget(const std::string &root, const std::string &name);

} // namespace Helper
