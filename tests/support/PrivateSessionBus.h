// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

// A D-Bus session bus of the test's own, which the process's later connections use: a dbus-daemon started
// before the application and stopped when this goes.
class PrivateSessionBus {
public:
    enum class Status { Running, NotInstalled, Failed };

    PrivateSessionBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            m_status = Status::NotInstalled;
            return;
        }
        m_daemon.start(daemon,
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000)) {
            m_status = Status::Failed;
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_daemon.readLine().trimmed());
        m_status = Status::Running;
    }
    ~PrivateSessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Whether the bus runs; where it does not, says why on behalf of `test` and gives the exit status the test
    // ends with: a skip where no dbus-daemon is installed, a failure where it did not start.
    bool running(const char *test, int &exitStatus) const
    {
        switch (m_status) {
        case Status::Running:
            return true;
        case Status::NotInstalled:
            std::printf("SKIP   : %s: dbus-daemon is not installed\n", test);
            exitStatus = 0;
            return false;
        case Status::Failed:
            std::fprintf(stderr, "dbus-daemon did not start\n");
            exitStatus = 1;
            return false;
        }
        return false;
    }
    qint64 processId() const { return m_daemon.processId(); }

private:
    QProcess m_daemon;
    Status m_status = Status::Failed;
};
