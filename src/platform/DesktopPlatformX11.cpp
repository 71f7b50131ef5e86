// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPlatform.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

template<typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply> ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

// The offscreen platform answers as an X11 application too, without a connection.
xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Asks the server once for each name: an atom stays the same for as long as the server runs. The program
// has one X connection, used from the GUI thread only.
xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    static QHash<QByteArray, xcb_atom_t> interned;
    if (const auto known = interned.constFind(name); known != interned.cend())
        return *known;
    const auto reply = owned(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    interned.insert(name, reply->atom);
    return reply->atom;
}

// The screen of the display's default root window (the number after the dot in DISPLAY).
int screenNumber()
{
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    return screen;
}

xcb_screen_t *rootScreen(xcb_connection_t *connection)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = screenNumber(); it.rem > 0 && i > 0; --i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data : nullptr;
}

QByteArray traySelectionName()
{
    return QByteArrayLiteral("_NET_SYSTEM_TRAY_S") + QByteArray::number(screenNumber());
}

xcb_atom_t traySelection(xcb_connection_t *connection)
{
    return internAtom(connection, traySelectionName());
}

// The tray's manager window: the owner of the tray selection (defined with the selections' watch below).
xcb_window_t trayManager(xcb_connection_t *connection);

// _NET_SYSTEM_TRAY_COLORS: twelve cardinals, the red, green and blue (16 bits each) of the normal
// foreground, then of the error, warning and success colours.
std::optional<QColor> askedForeground(xcb_connection_t *connection, xcb_window_t manager)
{
    const xcb_atom_t property = internAtom(connection, QByteArrayLiteral("_NET_SYSTEM_TRAY_COLORS"));
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, manager, property, XCB_ATOM_CARDINAL, 0, 12), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 3 * 4)
        return std::nullopt;
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QColor::fromRgba64(quint16(values[0]), quint16(values[1]), quint16(values[2]));
}

// The colour that covers most of a rectangle of the screen: around and behind an icon, the tray's
// background.
std::optional<QColor> mostCommonColour(xcb_connection_t *connection, const QRect &area)
{
    xcb_screen_t *screen = rootScreen(connection);
    if (!screen || screen->root_depth < 24 || area.isEmpty())
        return std::nullopt;
    const QRect clipped = area.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (clipped.isEmpty())
        return std::nullopt;
    const auto image = owned(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(clipped.x()), int16_t(clipped.y()),
                      uint16_t(clipped.width()), uint16_t(clipped.height()), ~0u),
        nullptr));
    const qsizetype pixels = qsizetype(clipped.width()) * clipped.height();
    if (!image || xcb_get_image_data_length(image.get()) < pixels * 4)
        return std::nullopt;
    // True colour at 24 or 32 bits a pixel, stored as blue, green, red and one unused byte.
    const uint8_t *data = xcb_get_image_data(image.get());
    std::vector<int> counts(4096, 0);
    int bestBucket = 0;
    for (qsizetype i = 0; i < pixels; ++i) {
        const uint8_t *pixel = data + 4 * i;
        const int bucket = (pixel[2] >> 4) << 8 | (pixel[1] >> 4) << 4 | pixel[0] >> 4;
        if (++counts[bucket] > counts[bestBucket])
            bestBucket = bucket;
    }
    return QColor((bestBucket >> 8) * 17, ((bestBucket >> 4) & 15) * 17, (bestBucket & 15) * 17);
}

// Selects the structure events of the root window (the tray announces itself with a MANAGER client message
// sent there) and the property changes of the tray, adding to the events the toolkit selected.
void addEventMask(xcb_connection_t *connection, xcb_window_t window, uint32_t mask)
{
    const auto attributes =
        owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return;
    const uint32_t value = attributes->your_event_mask | mask;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &value);
    xcb_flush(connection);
}

// Sees the X events Qt receives, for as long as it lives (its parent's lifetime). Only the event loop hands
// events on, so none reaches a subclass before it is constructed.
class XcbEventWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit XcbEventWatch(QObject *parent)
        : QObject(parent)
    {
        qApp->installNativeEventFilter(this);
    }
    ~XcbEventWatch() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "xcb_generic_event_t")
            handle(static_cast<const xcb_generic_event_t *>(message));
        return false;
    }

protected:
    virtual void handle(const xcb_generic_event_t *event) = 0;
};

class TrayWatch : public XcbEventWatch {
public:
    TrayWatch(QObject *context, std::function<void()> changed)
        : XcbEventWatch(context)
        , m_changed(std::move(changed))
    {
        xcb_connection_t *connection = x11Connection();
        m_selection = traySelection(connection);
        m_manager = internAtom(connection, QByteArrayLiteral("MANAGER"));
        m_colours = internAtom(connection, QByteArrayLiteral("_NET_SYSTEM_TRAY_COLORS"));
        if (xcb_screen_t *screen = rootScreen(connection))
            addEventMask(connection, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        watchManager(connection);
    }

protected:
    void handle(const xcb_generic_event_t *event) override
    {
        switch (event->response_type & ~0x80) {
        case XCB_CLIENT_MESSAGE: {
            const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (client->type == m_manager && client->format == 32 && client->data.data32[1] == m_selection) {
                watchManager(x11Connection());
                notify();
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (property->window == m_watchedManager && property->atom == m_colours)
                notify();
            break;
        }
        default:
            break;
        }
    }

private:
    void watchManager(xcb_connection_t *connection)
    {
        m_watchedManager = trayManager(connection);
        if (m_watchedManager != XCB_WINDOW_NONE)
            addEventMask(connection, m_watchedManager, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }

    void notify()
    {
        QMetaObject::invokeMethod(
            this, [this] { m_changed(); }, Qt::QueuedConnection);
    }

    std::function<void()> m_changed;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_atom_t m_colours = XCB_ATOM_NONE;
    xcb_window_t m_watchedManager = XCB_WINDOW_NONE;
};

// KWin's blur: on the root window its announcement that the effect is loaded, on a window a request to blur
// what lies behind it.
const QByteArray blurProperty = QByteArrayLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION");

// The owner of a selection, read from the server once and then followed through XFixes, which reports each
// new owner, the owner's window destroyed and its connection closed, and calls `changed` on each change.
// Where the server lacks XFixes the owner is asked on each read. Lives as long as its parent.
class SelectionOwner : public XcbEventWatch {
public:
    SelectionOwner(QObject *parent, xcb_connection_t *connection, const QByteArray &selection,
                   std::function<void()> changed = {})
        : XcbEventWatch(parent)
        , m_connection(connection)
        , m_selection(internAtom(connection, selection))
        , m_changed(std::move(changed))
    {
        xcb_screen_t *screen = rootScreen(connection);
        // Qt has negotiated the extension's version on this connection already.
        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!screen || m_selection == XCB_ATOM_NONE || !xfixes || !xfixes->present)
            return;
        m_xfixesEvents = xfixes->first_event;
        xcb_xfixes_select_selection_input(connection, screen->root, m_selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // Read after the events are selected, so that no change falls between the reading and the events.
        m_owner = ask();
    }

    xcb_window_t owner() const { return m_xfixesEvents ? m_owner : ask(); }

protected:
    void handle(const xcb_generic_event_t *event) override
    {
        if (!m_xfixesEvents || (event->response_type & ~0x80) != m_xfixesEvents + XCB_XFIXES_SELECTION_NOTIFY)
            return;
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection != m_selection || notify->owner == m_owner)
            return;
        m_owner = notify->owner;
        if (m_changed)
            m_changed();
    }

private:
    xcb_window_t ask() const
    {
        if (m_selection == XCB_ATOM_NONE)
            return XCB_WINDOW_NONE;
        const auto reply = owned(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
        return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    }

    xcb_connection_t *m_connection;
    xcb_atom_t m_selection;
    std::function<void()> m_changed;
    uint8_t m_xfixesEvents = 0;
    xcb_window_t m_owner = XCB_WINDOW_NONE;
};

xcb_window_t trayManager(xcb_connection_t *connection)
{
    static QPointer<SelectionOwner> tray;
    if (!tray)
        tray = new SelectionOwner(qApp, connection, traySelectionName());
    return tray->owner();
}

// What the compositor offers, read from the server once and then kept up to date from its events: whether a
// compositing manager owns the selection _NET_WM_CM_S<screen>, and whether KWin announces its blur on the
// root window. Lives as long as the application.
class CompositorState : public XcbEventWatch {
public:
    static CompositorState *instance()
    {
        static QPointer<CompositorState> state;
        if (!state)
            state = new CompositorState(qApp);
        return state;
    }

    bool active() const { return m_manager && m_manager->owner() != XCB_WINDOW_NONE; }
    bool blurAnnounced() const { return m_blurAnnounced; }

    // Calls `changed` on `context`'s thread after each change, for as long as `context` lives.
    void follow(QObject *context, std::function<void()> changed)
    {
        m_followers.emplace_back(context, std::move(changed));
    }

protected:
    void handle(const xcb_generic_event_t *event) override
    {
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window == m_root && property->atom == m_blur)
            update(m_blurAnnounced, property->state == XCB_PROPERTY_NEW_VALUE);
    }

private:
    explicit CompositorState(QObject *parent)
        : XcbEventWatch(parent)
    {
        xcb_connection_t *connection = x11Connection();
        xcb_screen_t *screen = connection ? rootScreen(connection) : nullptr;
        if (!screen)
            return;
        m_root = screen->root;
        m_manager =
            new SelectionOwner(this, connection, QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screenNumber()),
                               [this] { update(m_active, active()); });
        m_active = active();
        m_blur = internAtom(connection, blurProperty);
        addEventMask(connection, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
        // Read after the events are selected, so that no change falls between the reading and the events.
        const auto properties =
            owned(xcb_list_properties_reply(connection, xcb_list_properties(connection, m_root), nullptr));
        if (properties) {
            const xcb_atom_t *atoms = xcb_list_properties_atoms(properties.get());
            const xcb_atom_t *end = atoms + xcb_list_properties_atoms_length(properties.get());
            m_blurAnnounced = std::find(atoms, end, m_blur) != end;
        }
    }

    void update(bool &field, bool value)
    {
        if (field == value)
            return;
        field = value;
        std::erase_if(m_followers, [](const auto &follower) { return follower.first.isNull(); });
        for (const auto &[context, changed] : m_followers)
            QMetaObject::invokeMethod(context, changed, Qt::QueuedConnection);
    }

    SelectionOwner *m_manager = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_blur = XCB_ATOM_NONE;
    bool m_active = false;
    bool m_blurAnnounced = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_followers;
};

// Follows the input focus of one window.
class FocusWatch : public XcbEventWatch {
public:
    FocusWatch(QWindow &window, std::function<void(bool)> changed)
        : XcbEventWatch(&window)
        , m_window(window)
        , m_changed(std::move(changed))
    {}

protected:
    void handle(const xcb_generic_event_t *event) override
    {
        const uint8_t type = event->response_type & ~0x80;
        if ((type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) || !m_window.handle())
            return;
        // As Qt does, leaving out the focus events sent only because the pointer is over the window.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (focus->event == xcb_window_t(m_window.winId()) && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
            m_changed(type == XCB_FOCUS_IN);
    }

private:
    QWindow &m_window;
    std::function<void(bool)> m_changed;
};

} // namespace

namespace DesktopPlatform {

bool compositorActive()
{
    if (x11Connection())
        return CompositorState::instance()->active();
    // Wayland always composites; offscreen and minimal never show anything behind.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool compositorBlursBehind()
{
    // Elsewhere the program asks for no blur (Wayland offers no common way to ask for one).
    if (!x11Connection())
        return false;
    const CompositorState *state = CompositorState::instance();
    return state->active() && state->blurAnnounced();
}

void requestBlurBehind(QWindow *window)
{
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
            const xcb_atom_t blur = internAtom(connection, blurProperty);
            if (blur == XCB_ATOM_NONE)
                return;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), blur,
                                XCB_ATOM_CARDINAL, 32, 0, nullptr);
            xcb_flush(connection);
        },
        Qt::QueuedConnection);
}

void watchBlurBehind(QObject *context, std::function<void()> changed)
{
    if (x11Connection())
        CompositorState::instance()->follow(context, std::move(changed));
}

// X11 window managers need the window states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER (a
// tool window alone shows in openbox's and others' taskbars); they read them as they map the window.
// Wayland has no such request.
void leaveOutOfTaskbars(QWindow &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t netWmState = internAtom(connection, QByteArrayLiteral("_NET_WM_STATE"));
    const xcb_window_t id = xcb_window_t(window.winId());

    // Keeps whatever states the window already carries (Qt merges its own into the same property).
    std::vector<xcb_atom_t> states;
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        states.assign(values, values + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
    }
    for (const QByteArray &name :
         {QByteArrayLiteral("_NET_WM_STATE_SKIP_TASKBAR"), QByteArrayLiteral("_NET_WM_STATE_SKIP_PAGER")}) {
        const xcb_atom_t state = internAtom(connection, name);
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
    xcb_flush(connection);
}

void watchInputFocus(QWindow &window, std::function<void(bool)> changed)
{
    if (x11Connection())
        new FocusWatch(window, std::move(changed));
}

bool openInTextEditor(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString commandKeyPrefix()
{
    // Qt's own name of the key, which its catalogues translate ("Strg" in German).
    return QCoreApplication::translate("QShortcut", "Ctrl") + u'+';
}

bool fileManagerIsFinder()
{
    return false;
}

bool trayColoursIcons()
{
    return false;
}

bool xembedTrayPresent()
{
    xcb_connection_t *connection = x11Connection();
    return connection && trayManager(connection) != XCB_WINDOW_NONE;
}

TrayColours xembedTrayColours(const QRect &iconGeometry)
{
    xcb_connection_t *connection = x11Connection();
    const xcb_window_t manager = connection ? trayManager(connection) : xcb_window_t(XCB_WINDOW_NONE);
    if (manager == XCB_WINDOW_NONE)
        return {};
    return {askedForeground(connection, manager), mostCommonColour(connection, iconGeometry)};
}

void watchXEmbedTray(QObject *context, std::function<void()> changed)
{
    if (x11Connection())
        new TrayWatch(context, std::move(changed));
}

} // namespace DesktopPlatform
