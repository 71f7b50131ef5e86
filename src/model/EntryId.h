// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

// A random version 4 UUID from Qt's seeded generator. QUuid::createUuid() reads the system's random source
// on every call, which costs more than the rest of a large file's load; entry ids need uniqueness, not
// unpredictability.
QUuid makeEntryId();
