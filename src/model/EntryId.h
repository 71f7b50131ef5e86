// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

// A random version 4 UUID from Qt's seeded generator: ids need uniqueness, not unpredictability, and
// QUuid::createUuid() reads the system's random source on every call.
QUuid makeEntryId();
