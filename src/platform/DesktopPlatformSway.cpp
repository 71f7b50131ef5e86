// SPDX-License-Identifier: GPL-3.0-or-later
// The window placement of sway, through its IPC: sway maps a floating window in the middle of its output and
// moves it only when asked after that, by the container id its window event tells. The window shows nothing
// until sway has confirmed the move (see whenPlaced), so that no frame of it is seen in the middle.
#include "WaylandPlacement.h"

#include "SwayIpc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

// sway answers within milliseconds; one too busy for that leaves the window where it put it.
constexpr int answerTimeoutMs = 300;
// How long a window waits for sway to map and move it before it shows where sway put it.
constexpr int placementWaitMs = 1000;
// A panel opening beside the icon asks again for each new height while it grows: one answer serves them all.
constexpr qint64 answerKeptMs = 2000;

QString swaySocket()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    return qEnvironmentVariable("SWAYSOCK");
}

// A connection of the session's sway, made again where the last one broke; none without sway. It belongs to the
// application, so that it ends before the application does.
SwayIpc::Connection *connection(QPointer<SwayIpc::Connection> &kept, bool subscribed)
{
    if (kept && kept->isConnected())
        return kept;
    if (kept)
        kept->deleteLater();
    const QString socket = swaySocket();
    if (socket.isEmpty())
        return nullptr;
    auto *made = new SwayIpc::Connection(socket, answerTimeoutMs);
    made->setParent(qGuiApp);
    if (subscribed) {
        const std::optional<QByteArray> reply =
            made->request(SwayIpc::Request::Subscribe, QByteArrayLiteral(R"(["window"])"), answerTimeoutMs);
        if (!reply || !SwayIpc::succeeded(*reply)) {
            delete made;
            return nullptr;
        }
    }
    if (!made->isConnected()) {
        delete made;
        return nullptr;
    }
    kept = made;
    return made;
}

// Requests answered while the caller waits.
SwayIpc::Connection *queries()
{
    static QPointer<SwayIpc::Connection> kept;
    return connection(kept, false);
}

// The window events, and the moves.
SwayIpc::Connection *windowEvents()
{
    static QPointer<SwayIpc::Connection> kept;
    return connection(kept, true);
}

// The placement of one shown window: sway makes a new container each time the window is shown.
class SwayWindowPlacement : public QObject {
    Q_OBJECT
public:
    SwayWindowPlacement(QWindow *window, SwayIpc::Connection *ipc)
        : QObject(window)
        , m_ipc(ipc)
    {
        connect(ipc, &SwayIpc::Connection::eventReceived, this, &SwayWindowPlacement::followEvent);
        m_wait.setSingleShot(true);
        m_wait.setInterval(placementWaitMs);
        connect(&m_wait, &QTimer::timeout, this, &SwayWindowPlacement::placed);
    }

    void moveTo(QPoint topLeft)
    {
        m_target = topLeft;
        if (m_container)
            askMove();
    }

    void whenPlaced(std::function<void()> callback)
    {
        if (m_placed) {
            callback();
            return;
        }
        m_waiting.push_back(std::move(callback));
        m_wait.start();
    }

private:
    void followEvent(quint32 type, const QByteArray &payload)
    {
        if (type != SwayIpc::windowEvent || m_container)
            return;
        m_container =
            SwayIpc::newWindowOf(payload, QCoreApplication::applicationPid(), QGuiApplication::desktopFileName());
        if (m_container)
            askMove();
    }

    void askMove()
    {
        // A connection that broke (sway restarted) has gone; the window stays where sway put it.
        if (!m_ipc)
            return;
        QPointer<SwayWindowPlacement> self(this);
        m_ipc->send(SwayIpc::Request::RunCommand, SwayIpc::moveCommand(*m_container, m_target),
                    [self](const QByteArray &reply) {
                        if (!self)
                            return;
                        if (SwayIpc::succeeded(reply))
                            self->placed();
                        else
                            qWarning("sway did not move the panel beside the tray: %s", reply.constData());
                    });
    }

    void placed()
    {
        m_placed = true;
        m_wait.stop();
        for (const std::function<void()> &callback : std::exchange(m_waiting, {}))
            callback();
    }

    QPointer<SwayIpc::Connection> m_ipc;
    QPoint m_target;
    std::optional<qint64> m_container;
    bool m_placed = false;
    std::vector<std::function<void()>> m_waiting;
    QTimer m_wait;
};

SwayWindowPlacement *placementOf(QWindow &window)
{
    return window.findChild<SwayWindowPlacement *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

namespace SwayPlacement {

bool place(QWindow &window, QPoint topLeft)
{
    // A hidden window has no container to move; the one it gets when shown is placed then.
    if (!window.isVisible())
        return false;
    SwayWindowPlacement *placement = placementOf(window);
    if (!placement) {
        SwayIpc::Connection *ipc = windowEvents();
        if (!ipc)
            return false;
        placement = new SwayWindowPlacement(&window, ipc);
    }
    placement->moveTo(topLeft);
    return true;
}

void release(QWindow &window)
{
    delete placementOf(window);
}

void whenPlaced(QWindow &window, std::function<void()> placed)
{
    if (SwayWindowPlacement *placement = placementOf(window))
        placement->whenPlaced(std::move(placed));
    else
        placed();
}

std::optional<QRect> availableGeometry(const QScreen &screen)
{
    static QElapsedTimer since;
    static QList<QRect> areas;
    if (swaySocket().isEmpty())
        return std::nullopt;
    if (!since.isValid() || since.elapsed() > answerKeptMs) {
        SwayIpc::Connection *ipc = queries();
        const std::optional<QByteArray> reply =
            ipc ? ipc->request(SwayIpc::Request::GetWorkspaces, {}, answerTimeoutMs) : std::nullopt;
        areas = reply ? SwayIpc::shownWorkspaceAreas(*reply) : QList<QRect>();
        since.start();
    }
    for (const QRect &area : std::as_const(areas)) {
        if (screen.geometry().contains(area))
            return area;
    }
    return std::nullopt;
}

} // namespace SwayPlacement

#include "DesktopPlatformSway.moc"
