// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

// A new random version 4 UUID: the id a document draws on each parse, from which it makes its entries' ids
// (see HostsDocument).
QUuid makeEntryId();
