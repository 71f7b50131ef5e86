// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryId.h"

// Draws a fresh random id from Qt on each call, keeping no state.
QUuid makeEntryId()
{
    return QUuid::createUuid();
}
