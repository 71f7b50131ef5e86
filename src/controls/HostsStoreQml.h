// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsStore.h"

#include <QtQml/qqml.h>

// Makes the core's store a QML type without the core knowing QML: views may hold and call it, never
// create it, since the program owns exactly one.
struct HostsStoreQml {
    Q_GADGET
    QML_FOREIGN(HostsStore)
    QML_NAMED_ELEMENT(HostsStore)
    QML_UNCREATABLE("The program owns the one store; views receive it.")
};
