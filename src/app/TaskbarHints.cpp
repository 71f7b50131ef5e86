// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskbarHints.h"

#include <QGuiApplication>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#endif

namespace TaskbarHints {

// Adds the two skip states to the window's _NET_WM_STATE property: it reads the current list,
// appends what is missing and writes the whole list back over Qt's own X connection. Without such
// a connection it does nothing.
void leaveOutOfTaskbars(QWindow &window)
{
#if QT_CONFIG(xcb)
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers as an X11 application too, without a connection.
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Each lookup waits for the server's answer; the 0 has it create a name it does not know yet.
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    };
    const xcb_atom_t netWmState = atom("_NET_WM_STATE");
    // winId() creates the native window if there is none yet.
    const xcb_window_t id = xcb_window_t(window.winId());

    // Keeps whatever states the window already carries (Qt merges its own into the same property).
    std::vector<xcb_atom_t> states;
    // The length counts 32-bit units, so up to 1024 atoms are read.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes: 8 bytes divided by 4 give two atoms.
        states.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    std::free(reply);
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t state = atom(name);
        // Keeps repeated calls from listing a state twice.
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    // Replacing drops whatever is not in the list, which is why the old states were read first.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
    // xcb buffers requests; the flush sends this one now.
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace TaskbarHints
