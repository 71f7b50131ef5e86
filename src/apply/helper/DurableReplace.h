// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HostsTarget.h"
#include "Outcome.h"
#include "Request.h"

namespace Helper {

// Replaces the target file by the request's text, provided its bytes still equal the loaded ones, so that
// readers and a power cut see either the whole old or the whole new file:
//   lock the folder (one helper at a time), remove temporary files an earlier, killed run left;
//   compare the file with the loaded bytes;
//   create a new file beside it (exclusive, no links followed), write the text, mode 0644, owner root:root,
//   the old file's SELinux label where it has one, sync it;
//   compare again, rename it over the file, sync the folder.
// Any failure removes the new file and leaves the old one as it was.
Outcome replaceFile(const Target &target, const Request &request);

} // namespace Helper
