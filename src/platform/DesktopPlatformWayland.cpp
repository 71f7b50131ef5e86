// SPDX-License-Identifier: GPL-3.0-or-later
// The window placement of KWin's Wayland session, through its Plasma shell protocol: a client of our own, generated
// from the protocol's XML, bound on Qt's connection to the compositor with an event queue of its own. It needs the
// wl_surface Qt made for the window, which only Qt's platform interface hands out; where that interface does not
// answer (another Qt platform plugin), the window stays where the compositor puts it.
#include "WaylandPlacement.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <plasma-shell-client-protocol.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace {

// set_skip_switcher came with version 5; the rest of what is used here is older.
constexpr uint32_t highestVersionUsed = 6;
constexpr uint32_t skipSwitcherSince = 5;

struct PlasmaShell {
    wl_display *display = nullptr;
    // The queue the shell was bound on, kept with it.
    wl_event_queue *queue = nullptr;
    org_kde_plasma_shell *shell = nullptr;
    uint32_t version = 0;
};

void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *plasma = static_cast<PlasmaShell *>(data);
    if (std::strcmp(interface, org_kde_plasma_shell_interface.name) != 0 || plasma->shell)
        return;
    plasma->version = std::min(version, highestVersionUsed);
    plasma->shell = static_cast<org_kde_plasma_shell *>(
        wl_registry_bind(registry, name, &org_kde_plasma_shell_interface, plasma->version));
}

void withdrawn(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {announced, withdrawn};

QPlatformNativeInterface *waylandNativeInterface()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    return QGuiApplication::platformNativeInterface();
}

// The compositor's Plasma shell, looked for once; none where it offers none (only KWin does).
const PlasmaShell *plasmaShell()
{
    static const PlasmaShell found = [] {
        PlasmaShell plasma;
        QPlatformNativeInterface *native = waylandNativeInterface();
        auto *display =
            native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
        if (!display)
            return plasma;
        // Qt reads and dispatches the display's default queue on threads of its own: the registry and what is
        // bound from it get a queue of their own, which only this round trip reads. The shell sends no events.
        wl_event_queue *queue = wl_display_create_queue(display);
        auto *wrapper = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper), queue);
        wl_registry *registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry, &registryListener, &plasma);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
        if (!plasma.shell) {
            wl_event_queue_destroy(queue);
            return plasma;
        }
        plasma.display = display;
        plasma.queue = queue;
        return plasma;
    }();
    return found.shell ? &found : nullptr;
}

// The Plasma shell surface of one shown window: Qt makes a new wl_surface each time the window is shown.
class PlasmaSurface : public QObject {
    Q_OBJECT
public:
    PlasmaSurface(QWindow *window, wl_surface *surface, org_kde_plasma_surface *plasma)
        : QObject(window)
        , m_surface(surface)
        , m_plasma(plasma)
    {}
    ~PlasmaSurface() override { org_kde_plasma_surface_destroy(m_plasma); }

    wl_surface *surface() const { return m_surface; }
    org_kde_plasma_surface *plasma() const { return m_plasma; }

private:
    wl_surface *m_surface;
    org_kde_plasma_surface *m_plasma;
};

PlasmaSurface *placementOf(QWindow &window)
{
    return window.findChild<PlasmaSurface *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

namespace PlasmaPlacement {

bool place(QWindow &window, QPoint topLeft)
{
    const PlasmaShell *plasma = plasmaShell();
    if (!plasma)
        return false;
    auto *surface = static_cast<wl_surface *>(waylandNativeInterface()->nativeResourceForWindow("surface", &window));
    if (!surface)
        return false;
    PlasmaSurface *placement = placementOf(window);
    if (placement && placement->surface() != surface) {
        delete placement;
        placement = nullptr;
    }
    if (!placement) {
        placement = new PlasmaSurface(&window, surface, org_kde_plasma_shell_get_surface(plasma->shell, surface));
        org_kde_plasma_surface_set_skip_taskbar(placement->plasma(), 1);
        if (plasma->version >= skipSwitcherSince)
            org_kde_plasma_surface_set_skip_switcher(placement->plasma(), 1);
    }
    org_kde_plasma_surface_set_position(placement->plasma(), topLeft.x(), topLeft.y());
    wl_display_flush(plasma->display);
    return true;
}

void release(QWindow &window)
{
    if (PlasmaSurface *placement = placementOf(window)) {
        delete placement;
        wl_display_flush(plasmaShell()->display);
    }
}

} // namespace PlasmaPlacement

#include "DesktopPlatformWayland.moc"
