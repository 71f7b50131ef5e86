// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeapRelease.h"

#include "model/HostsStore.h"

#include <QTimer>
#include <QWindow>

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseFreedMemoryAfterLoads(HostsStore *store)
{
#if defined(__GLIBC__)
    // The previous document is freed once the load has returned; a second later the panel's first frames
    // after the reload are drawn.
    constexpr int delayMs = 1000;
    QObject::connect(store, &HostsStore::documentReplaced, store,
                     [store] { QTimer::singleShot(delayMs, store, [] { malloc_trim(0); }); });
#else
    Q_UNUSED(store)
#endif
}

void releaseFreedMemoryAfterHiding(QWindow *window)
{
#if defined(__GLIBC__)
    constexpr int delayMs = 1000;
    QObject::connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            QTimer::singleShot(delayMs, window, [window] {
                if (!window->isVisible())
                    malloc_trim(0);
            });
    });
#else
    Q_UNUSED(window)
#endif
}
