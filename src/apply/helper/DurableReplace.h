// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HostsTarget.h"
#include "Outcome.h"
#include "Request.h"

namespace Helper {

// Replaces the target file by the request's text, provided its bytes still equal the loaded ones, so that
// readers and a power cut see either the whole old or the whole new file. Run under the write lock:
//   remove temporary files an earlier, killed run left;
//   open the file that was found (only a regular file gets here) and compare it with the loaded bytes;
//   create a new file beside it (exclusive, no links followed), write the text, give it the old file's
//   owner, group and mode and all its extended attributes (its ACL, labels, trusted.* and user.*), sync it;
//   exchange it with the file, check that the displaced file is the compared one with the loaded bytes still
//   (otherwise exchange back: a conflict), remove the old file, sync the folder.
// Any failure before the exchange removes the new file and leaves the old one as it was. Another name of the
// old file (a hard link) keeps the old text, as with every replacement by rename.
Outcome replaceFile(const Target &target, const Request &request);

} // namespace Helper
