// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPlatform.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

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

// The offscreen platform answers as an X11 application too, without a connection. Without a GUI application
// (a QCoreApplication) there is none either: qGuiApp would cast the core application to one.
xcb_connection_t *x11Connection()
{
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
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

// Counts the colours of true-colour images (24 or 32 bits a pixel, stored as blue, green, red and a byte
// of alpha or nothing) in 4,096 buckets of 4 bits a channel: the most common bucket is the colour that
// covers the most, unmoved by the shades of anti-aliased edges and text, and its pixels' mean is that
// colour.
class ColourCount {
public:
    // Pixels of a window with an alpha channel are premultiplied; transparent ones are not counted.
    void add(const uint8_t *data, qsizetype pixels, bool hasAlpha)
    {
        for (qsizetype i = 0; i < pixels; ++i) {
            const uint8_t *pixel = data + 4 * i;
            int red = pixel[2];
            int green = pixel[1];
            int blue = pixel[0];
            if (hasAlpha) {
                const int alpha = pixel[3];
                if (alpha == 0)
                    continue;
                red = std::min(255, red * 255 / alpha);
                green = std::min(255, green * 255 / alpha);
                blue = std::min(255, blue * 255 / alpha);
            }
            Bucket &bucket = m_buckets[std::size_t((red >> 4) << 8 | (green >> 4) << 4 | blue >> 4)];
            ++bucket.count;
            bucket.red += red;
            bucket.green += green;
            bucket.blue += blue;
            if (!m_best || bucket.count > m_best->count)
                m_best = &bucket;
        }
    }

    std::optional<QColor> mostCommon() const
    {
        if (!m_best)
            return std::nullopt;
        const qint64 count = m_best->count;
        return QColor(int(m_best->red / count), int(m_best->green / count), int(m_best->blue / count));
    }

private:
    struct Bucket {
        qint64 count = 0;
        qint64 red = 0;
        qint64 green = 0;
        qint64 blue = 0;
    };
    std::vector<Bucket> m_buckets = std::vector<Bucket>(4096);
    const Bucket *m_best = nullptr;
};

// Adds the pixels of a rectangle of a drawable (in its own coordinates) to `count`.
void countColours(xcb_connection_t *connection, xcb_drawable_t drawable, const QRect &area, bool hasAlpha,
                  ColourCount &count)
{
    const auto image = owned(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr));
    const qsizetype pixels = qsizetype(area.width()) * area.height();
    if (image && xcb_get_image_data_length(image.get()) >= pixels * 4)
        count.add(xcb_get_image_data(image.get()), pixels, hasAlpha);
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
    ColourCount count;
    countColours(connection, screen->root, clipped, false, count);
    return count.mostCommon();
}

// The values of a CARDINAL or ATOM property of 32 bits, as many as there are up to `length`; empty where
// the window does not carry it.
std::vector<uint32_t> property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type, uint32_t length)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The shown windows at the top of the X screen's stack: the root window's children and, for window
// managers that put each client into a frame of their own (i3, IceWM), those frames' children. Bars are
// found among them by the properties clients set on their own windows.
std::vector<xcb_window_t> shownTopLevelWindows(xcb_connection_t *connection, xcb_window_t root)
{
    const auto childrenOf = [connection](xcb_window_t parent) {
        const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
        if (!tree)
            return std::vector<xcb_window_t>();
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
    };
    const auto shown = [connection](const std::vector<xcb_window_t> &windows) {
        std::vector<xcb_get_window_attributes_cookie_t> cookies;
        for (const xcb_window_t window : windows)
            cookies.push_back(xcb_get_window_attributes(connection, window));
        std::vector<xcb_window_t> result;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const auto attributes = owned(xcb_get_window_attributes_reply(connection, cookies[i], nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                result.push_back(windows[i]);
        }
        return result;
    };
    std::vector<xcb_window_t> result;
    for (const xcb_window_t window : shown(childrenOf(root))) {
        result.push_back(window);
        for (const xcb_window_t child : shown(childrenOf(window)))
            result.push_back(child);
    }
    return result;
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
        return eventType == "xcb_generic_event_t" && handle(static_cast<const xcb_generic_event_t *>(message));
    }

protected:
    // True where the event stops here, unseen by Qt.
    virtual bool handle(const xcb_generic_event_t *event) = 0;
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
    bool handle(const xcb_generic_event_t *event) override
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
        return false;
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
    bool handle(const xcb_generic_event_t *event) override
    {
        if (!m_xfixesEvents || (event->response_type & ~0x80) != m_xfixesEvents + XCB_XFIXES_SELECTION_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection != m_selection || notify->owner == m_owner)
            return false;
        m_owner = notify->owner;
        if (m_changed)
            m_changed();
        return false;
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

// The desktop's settings daemon (mate-settings-daemon, xfsettingsd, GNOME's xsettings, xsettingsd) owns the
// selection _XSETTINGS_S<screen> and publishes the toolkit settings, the theme's name among them, in the
// property _XSETTINGS_SETTINGS of the owner's window; toolkits take up a new theme when it changes. Calls
// `changed` on `context`'s thread at each change of the property and at each new owner, for as long as
// `context` lives.
class DesktopSettingsWatch : public XcbEventWatch {
public:
    DesktopSettingsWatch(QObject *context, std::function<void()> changed)
        : XcbEventWatch(context)
        , m_changed(std::move(changed))
    {
        xcb_connection_t *connection = x11Connection();
        m_settings = internAtom(connection, QByteArrayLiteral("_XSETTINGS_SETTINGS"));
        m_owner = new SelectionOwner(this, connection,
                                     QByteArrayLiteral("_XSETTINGS_S") + QByteArray::number(screenNumber()), [this] {
                                         watchOwner();
                                         notify();
                                     });
        watchOwner();
    }

protected:
    bool handle(const xcb_generic_event_t *event) override
    {
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window == m_watchedOwner && property->atom == m_settings)
            notify();
        return false;
    }

private:
    void watchOwner()
    {
        m_watchedOwner = m_owner->owner();
        if (m_watchedOwner != XCB_WINDOW_NONE)
            addEventMask(x11Connection(), m_watchedOwner, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }

    void notify()
    {
        QMetaObject::invokeMethod(
            this, [this] { m_changed(); }, Qt::QueuedConnection);
    }

    std::function<void()> m_changed;
    SelectionOwner *m_owner = nullptr;
    xcb_atom_t m_settings = XCB_ATOM_NONE;
    xcb_window_t m_watchedOwner = XCB_WINDOW_NONE;
};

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
    bool handle(const xcb_generic_event_t *event) override
    {
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window == m_root && property->atom == m_blur)
            update(m_blurAnnounced, property->state == XCB_PROPERTY_NEW_VALUE);
        return false;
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
    bool handle(const xcb_generic_event_t *event) override
    {
        const uint8_t type = event->response_type & ~0x80;
        if ((type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) || !m_window.handle())
            return false;
        // As Qt does, leaving out the focus events sent only because the pointer is over the window.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (focus->event == xcb_window_t(m_window.winId()) && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
            m_changed(type == XCB_FOCUS_IN);
        return false;
    }

private:
    QWindow &m_window;
    std::function<void(bool)> m_changed;
};

// Sees every press of a pointer button on the X screen, wherever it lands, through the raw events of the X
// input extension (any client may select them on the root window, and they take nothing from the window
// that gets the press), and reports those outside a window while it is shown.
class ClickWatch : public XcbEventWatch {
public:
    ClickWatch(QWindow &window, std::function<void()> outside)
        : XcbEventWatch(&window)
        , m_window(window)
        , m_outside(std::move(outside))
    {
        xcb_connection_t *connection = x11Connection();
        const xcb_query_extension_reply_t *input = xcb_get_extension_data(connection, &xcb_input_id);
        xcb_screen_t *screen = rootScreen(connection);
        if (!input || !input->present || !screen)
            return;
        m_inputOpcode = input->major_opcode;
        const struct {
            xcb_input_event_mask_t head;
            uint32_t mask;
        } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
        xcb_input_xi_select_events(connection, screen->root, 1, &selection.head);
        xcb_flush(connection);
    }

protected:
    bool handle(const xcb_generic_event_t *event) override
    {
        if ((event->response_type & ~0x80) != XCB_GE_GENERIC || m_inputOpcode == 0)
            return false;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != m_inputOpcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            return false;
        // The left, middle and right buttons; the wheel's steps come as the buttons after them.
        const auto *press = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event);
        if (press->detail >= 1 && press->detail <= 3 && m_window.isVisible() &&
            !m_window.frameGeometry().contains(QCursor::pos(m_window.screen())))
            QMetaObject::invokeMethod(
                this, [this] { m_outside(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWindow &m_window;
    std::function<void()> m_outside;
    uint8_t m_inputOpcode = 0;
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

void watchClicksOutside(QWindow &window, std::function<void()> outside)
{
    if (x11Connection())
        new ClickWatch(window, std::move(outside));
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

QScreen *serverScreen(QWindow &window)
{
    xcb_connection_t *connection = x11Connection();
    xcb_screen_t *screen = connection ? rootScreen(connection) : nullptr;
    if (!screen || !window.handle())
        return nullptr;
    const auto reply = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(window.winId()), screen->root, 0, 0), nullptr));
    if (!reply)
        return nullptr;
    // Qt keeps a screen's top left corner in device pixels and divides its size by its scale.
    const QPoint at(reply->dst_x, reply->dst_y);
    for (QScreen *candidate : QGuiApplication::screens()) {
        const QRect logical = candidate->geometry();
        const QSize size = (QSizeF(logical.size()) * candidate->devicePixelRatio()).toSize();
        if (QRect(logical.topLeft(), size).contains(at))
            return candidate;
    }
    return nullptr;
}

void watchXEmbedTray(QObject *context, std::function<void()> changed)
{
    if (x11Connection())
        new TrayWatch(context, std::move(changed));
}

void watchDesktopSettings(QObject *context, std::function<void()> changed)
{
    if (x11Connection())
        new DesktopSettingsWatch(context, std::move(changed));
}

std::optional<QColor> barColour()
{
    xcb_connection_t *connection = x11Connection();
    xcb_screen_t *screen = connection ? rootScreen(connection) : nullptr;
    if (!screen)
        return std::nullopt;
    const xcb_atom_t type = internAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE"));
    const xcb_atom_t dock = internAtom(connection, QByteArrayLiteral("_NET_WM_WINDOW_TYPE_DOCK"));
    ColourCount count;
    for (const xcb_window_t window : shownTopLevelWindows(connection, screen->root)) {
        const std::vector<uint32_t> types = property32(connection, window, type, XCB_ATOM_ATOM, 16);
        if (std::find(types.begin(), types.end(), dock) == types.end())
            continue;
        // The bar's own pixels, which a compositor leaves in the window even where it draws the screen
        // itself.
        const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        if (geometry && geometry->depth >= 24)
            countColours(connection, window, QRect(0, 0, geometry->width, geometry->height), geometry->depth == 32,
                         count);
    }
    return count.mostCommon();
}

std::optional<QList<ReservedStrip>> reservedStrips()
{
    xcb_connection_t *connection = x11Connection();
    xcb_screen_t *screen = connection ? rootScreen(connection) : nullptr;
    if (!screen)
        return std::nullopt;
    const xcb_atom_t partial = internAtom(connection, QByteArrayLiteral("_NET_WM_STRUT_PARTIAL"));
    const xcb_atom_t whole = internAtom(connection, QByteArrayLiteral("_NET_WM_STRUT"));
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    QList<ReservedStrip> strips;
    for (const xcb_window_t window : shownTopLevelWindows(connection, screen->root)) {
        // left, right, top, bottom; then the start and end along the left, right, top and bottom edges.
        std::vector<uint32_t> strut = property32(connection, window, partial, XCB_ATOM_CARDINAL, 12);
        if (strut.size() < 12) {
            strut = property32(connection, window, whole, XCB_ATOM_CARDINAL, 4);
            if (strut.size() < 4)
                continue;
            strut.resize(4);
            strut.insert(strut.end(), {0, uint32_t(height - 1), 0, uint32_t(height - 1), 0, uint32_t(width - 1), 0,
                                       uint32_t(width - 1)});
        }
        const auto span = [](uint32_t start, uint32_t end) { return int(end) - int(start) + 1; };
        const int left = int(strut[0]);
        const int right = int(strut[1]);
        const int top = int(strut[2]);
        const int bottom = int(strut[3]);
        if (left > 0)
            strips.append({Qt::LeftEdge, QRect(0, int(strut[4]), left, span(strut[4], strut[5]))});
        if (right > 0)
            strips.append({Qt::RightEdge, QRect(width - right, int(strut[6]), right, span(strut[6], strut[7]))});
        if (top > 0)
            strips.append({Qt::TopEdge, QRect(int(strut[8]), 0, span(strut[8], strut[9]), top)});
        if (bottom > 0)
            strips.append({Qt::BottomEdge, QRect(int(strut[10]), height - bottom, span(strut[10], strut[11]), bottom)});
    }
    return strips;
}

} // namespace DesktopPlatform
