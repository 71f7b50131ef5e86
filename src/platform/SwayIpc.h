// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

// sway's IPC, the i3 IPC protocol on the socket sway names in SWAYSOCK: each message is "i3-ipc", the length of
// its payload and its type as 32-bit numbers in the machine's byte order, then the payload (JSON in replies and
// events, a command list or JSON in requests). Events carry the type's highest bit.
namespace SwayIpc {

enum class Request : quint32 { RunCommand = 0, GetWorkspaces = 1, Subscribe = 2 };
inline constexpr quint32 eventBit = 0x80000000;
inline constexpr quint32 windowEvent = eventBit | 3;

struct Message {
    quint32 type = 0;
    QByteArray payload;
};

QByteArray encoded(Request type, const QByteArray &payload);

enum class Framing { Complete, Incomplete, Corrupt };
// Takes the first message off the front of `buffer` into `message` where the buffer holds all of it; Corrupt where
// the buffer does not start with a message (the stream cannot be read on from there).
Framing takeMessage(QByteArray &buffer, Message &message);

// Whether a reply to RUN_COMMAND tells that every command succeeded (a criterion that matches no window is a
// failure), or one to SUBSCRIBE that the subscription did.
bool succeeded(const QByteArray &reply);
// The areas of the shown workspaces from a GET_WORKSPACES reply: each output without the room its bars keep for
// themselves (layer-shell exclusive zones), in the layout's coordinates.
QList<QRect> shownWorkspaceAreas(const QByteArray &reply);
// The container id of the window a window event tells of, where it is a new window of process `pid` with the
// application id `appId`.
std::optional<qint64> newWindowOf(const QByteArray &event, qint64 pid, const QString &appId);
// The command that floats the container `id` and moves its top left to `topLeft` in the layout's coordinates.
QByteArray moveCommand(qint64 id, QPoint topLeft);

// A connection to sway's IPC socket. Requests are answered in the order they were sent.
class Connection : public QObject {
    Q_OBJECT
public:
    // Connects to `socketPath`, waiting up to `timeoutMs`; isConnected() tells whether it did.
    Connection(const QString &socketPath, int timeoutMs);
    bool isConnected() const { return m_socket.state() == QLocalSocket::ConnectedState; }

    // Sends a request and waits up to `timeoutMs` for its reply; none on timeout or a broken connection.
    std::optional<QByteArray> request(Request type, const QByteArray &payload, int timeoutMs);
    // Sends a request; `answered` gets the reply once it comes (never where the connection breaks first).
    void send(Request type, const QByteArray &payload, std::function<void(const QByteArray &)> answered);

    // An event sway sent on this connection after a SUBSCRIBE.
    Q_SIGNAL void eventReceived(quint32 type, const QByteArray &payload);

private:
    void readMessages();
    void dispatch(const Message &message);

    QLocalSocket m_socket;
    QByteArray m_buffer;
    // The callbacks of the requests sent and not yet answered, oldest first; an empty one for a waited request.
    std::deque<std::function<void(const QByteArray &)>> m_waiting;
    std::optional<QByteArray> m_waitedReply;
};

} // namespace SwayIpc
