// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwayIpc.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace SwayIpc {

namespace {

// Speaks sway's IPC over a local socket: it frames and parses messages, reads the JSON replies and
// events, and matches replies to requests. Incoming bytes gather in one buffer, from which
// complete messages are cut and dispatched as events or replies. Replies are paired with requests
// purely by order, so a queue entry has to be added for each message written. A broken stream or a
// timed-out wait ends the connection, and nothing here reconnects it.
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr qsizetype headerSize = sizeof(magic) + 2 * sizeof(quint32);
// sway's largest replies (a tree of many windows) stay far below this; a longer length is a corrupt stream.
constexpr quint32 longestPayload = 64 * 1024 * 1024;

quint32 numberAt(const QByteArray &buffer, qsizetype offset)
{
    // The numbers sit at offsets 6 and 10, which are not aligned for a quint32, so they are copied
    // out rather than read through a cast pointer.
    quint32 number = 0;
    std::memcpy(&number, buffer.constData() + offset, sizeof(number));
    return number;
}

void appendNumber(QByteArray &buffer, quint32 number)
{
    buffer.append(reinterpret_cast<const char *>(&number), sizeof(number));
}

} // namespace

QByteArray encoded(Request type, const QByteArray &payload)
{
    QByteArray message(magic, sizeof(magic));
    appendNumber(message, quint32(payload.size()));
    appendNumber(message, quint32(type));
    return message + payload;
}

Framing takeMessage(QByteArray &buffer, Message &message)
{
    // Only the bytes that have arrived are compared: "i3-" is still Incomplete, while "i3x" is
    // Corrupt at once. An empty buffer compares zero bytes and ends as Incomplete.
    const qsizetype known = std::min(buffer.size(), qsizetype(sizeof(magic)));
    if (std::memcmp(buffer.constData(), magic, size_t(known)) != 0)
        return Framing::Corrupt;
    if (buffer.size() < headerSize)
        return Framing::Incomplete;
    const quint32 length = numberAt(buffer, sizeof(magic));
    if (length > longestPayload)
        return Framing::Corrupt;
    if (buffer.size() < headerSize + qsizetype(length))
        return Framing::Incomplete;
    message.type = numberAt(buffer, sizeof(magic) + sizeof(quint32));
    message.payload = buffer.mid(headerSize, length);
    // Type and payload are taken before this shifts the buffer. With a payload of 2 bytes, 14 + 2
    // = 16 bytes go, and the next message starts at offset 0.
    buffer.remove(0, headerSize + length);
    return Framing::Complete;
}

bool succeeded(const QByteArray &reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    // SUBSCRIBE answers with one result, RUN_COMMAND with one for each command.
    const QJsonArray results = document.isObject() ? QJsonArray{document.object()} : document.array();
    // A reply that is not valid JSON also ends up as an empty array, and so counts as failure.
    if (results.isEmpty())
        return false;
    for (const QJsonValue &result : results) {
        if (!result.toObject().value(QLatin1String("success")).toBool())
            return false;
    }
    return true;
}

QList<QRect> shownWorkspaceAreas(const QByteArray &reply)
{
    QList<QRect> areas;
    for (const QJsonValue &value : QJsonDocument::fromJson(reply).array()) {
        const QJsonObject workspace = value.toObject();
        if (!workspace.value(QLatin1String("visible")).toBool())
            continue;
        const QJsonObject rect = workspace.value(QLatin1String("rect")).toObject();
        const QRect area(rect.value(QLatin1String("x")).toInt(), rect.value(QLatin1String("y")).toInt(),
                         rect.value(QLatin1String("width")).toInt(), rect.value(QLatin1String("height")).toInt());
        // Missing numbers read as 0, and a rectangle without width or height is not valid, so an
        // incomplete entry is dropped.
        if (area.isValid())
            areas.append(area);
    }
    return areas;
}

std::optional<qint64> newWindowOf(const QByteArray &event, qint64 pid, const QString &appId)
{
    const QJsonObject object = QJsonDocument::fromJson(event).object();
    if (object.value(QLatin1String("change")).toString() != QLatin1String("new"))
        return std::nullopt;
    const QJsonObject container = object.value(QLatin1String("container")).toObject();
    const QJsonValue id = container.value(QLatin1String("id"));
    // A missing pid reads as -1, which matches no real process.
    if (!id.isDouble() || container.value(QLatin1String("pid")).toInteger(-1) != pid ||
        container.value(QLatin1String("app_id")).toString() != appId)
        return std::nullopt;
    return id.toInteger();
}

QByteArray moveCommand(qint64 id, QPoint topLeft)
{
    // The comma keeps the criterion for the second command; after a semicolon, the move would no
    // longer be bound to this container.
    return QStringLiteral("[con_id=%1] floating enable, move absolute position %2 px %3 px")
        .arg(id)
        .arg(topLeft.x())
        .arg(topLeft.y())
        .toUtf8();
}

Connection::Connection(const QString &socketPath, int timeoutMs)
{
    connect(&m_socket, &QLocalSocket::readyRead, this, &Connection::readMessages);
    m_socket.connectToServer(socketPath);
    m_socket.waitForConnected(timeoutMs);
}

std::optional<QByteArray> Connection::request(Request type, const QByteArray &payload, int timeoutMs)
{
    if (!isConnected())
        return std::nullopt;
    m_waitedReply.reset();
    // The empty callback tells dispatch() to store the reply in m_waitedReply. Replies to earlier
    // send() calls come first and run their callbacks inside this wait.
    m_waiting.emplace_back();
    m_socket.write(encoded(type, payload));
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_waitedReply && isConnected() && !deadline.hasExpired()) {
        // Pending output goes out before waiting for input, and both waits draw on the same
        // deadline.
        if (m_socket.bytesToWrite() > 0)
            m_socket.waitForBytesWritten(int(deadline.remainingTime()));
        else if (m_socket.waitForReadyRead(int(deadline.remainingTime())))
            readMessages();
    }
    if (!m_waitedReply) {
        // A reply that comes after all would be taken for the next request's: the connection is given up.
        m_socket.abort();
        m_waiting.clear();
    }
    return std::exchange(m_waitedReply, std::nullopt);
}

void Connection::send(Request type, const QByteArray &payload, std::function<void(const QByteArray &)> answered)
{
    if (!isConnected())
        return;
    // An empty callback would mark a waited request, so a caller who wants no answer gets one that
    // does nothing.
    m_waiting.push_back(answered ? std::move(answered) : [](const QByteArray &) {});
    m_socket.write(encoded(type, payload));
    m_socket.flush();
}

void Connection::readMessages()
{
    m_buffer += m_socket.readAll();
    Message message;
    for (;;) {
        const Framing framing = takeMessage(m_buffer, message);
        if (framing == Framing::Incomplete)
            return;
        if (framing == Framing::Corrupt) {
            m_socket.abort();
            m_waiting.clear();
            m_buffer.clear();
            return;
        }
        dispatch(message);
    }
}

void Connection::dispatch(const Message &message)
{
    if (message.type & eventBit) {
        emit eventReceived(message.type, message.payload);
        return;
    }
    if (m_waiting.empty())
        return;
    // The callback leaves the queue before it runs, so it can send further requests without
    // disturbing the order.
    const std::function<void(const QByteArray &)> answered = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (answered)
        answered(message.payload);
    else
        m_waitedReply = message.payload;
}

} // namespace SwayIpc
