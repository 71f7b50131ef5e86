// SPDX-License-Identifier: GPL-3.0-or-later
#include "Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#endif

namespace {

#if QT_CONFIG(xcb)
xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
#endif

} // namespace

bool Compositor::isActive() const
{
#if QT_CONFIG(xcb)
    if (xcb_connection_t *connection = x11Connection()) {
        // A compositing manager owns the selection _NET_WM_CM_S<screen>.
        const xcb_atom_t selection = internAtom(connection, QByteArrayLiteral("_NET_WM_CM_S0"));
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }
#endif
    const QString platform = QGuiApplication::platformName();
    // Wayland, macOS and Windows always composite; offscreen and minimal never show anything behind.
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("cocoa") ||
           platform == QLatin1String("windows");
}

bool Compositor::blursBehind() const
{
#if QT_CONFIG(xcb)
    if (xcb_connection_t *connection = x11Connection(); connection && isActive()) {
        const xcb_atom_t blur = internAtom(connection, QByteArrayLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION"));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_list_properties_reply_t *reply =
            xcb_list_properties_reply(connection, xcb_list_properties(connection, root), nullptr);
        bool announced = false;
        if (reply) {
            const xcb_atom_t *atoms = xcb_list_properties_atoms(reply);
            announced = std::find(atoms, atoms + xcb_list_properties_atoms_length(reply), blur) !=
                        atoms + xcb_list_properties_atoms_length(reply);
        }
        std::free(reply);
        return announced;
    }
#endif
    // Elsewhere the program asks for no blur (Wayland offers no common way to ask for one).
    return false;
}

void Compositor::requestBlurBehind(QWindow *window) const
{
#if QT_CONFIG(xcb)
    if (!window || !x11Connection())
        return;
    // A window becoming visible reports it before its platform window exists: set the property once the
    // event loop comes back, by when it does.
    QMetaObject::invokeMethod(
        window,
        [window] {
            xcb_connection_t *connection = x11Connection();
            if (!connection || !window->handle())
                return;
            // An empty region asks KWin to blur behind the whole window; other compositors ignore it.
            const xcb_atom_t blur = internAtom(connection, QByteArrayLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION"));
            if (blur == XCB_ATOM_NONE)
                return;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), blur,
                                XCB_ATOM_CARDINAL, 32, 0, nullptr);
            xcb_flush(connection);
        },
        Qt::QueuedConnection);
#else
    Q_UNUSED(window);
#endif
}
