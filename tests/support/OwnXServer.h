// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

// Runs the QtTest class Test on an X server of its own (Xvfb) with a screen of `screenSize` ("640x480"),
// drawing without OpenGL; the test skips where Xvfb is not installed.
template<typename Test> int runOnOwnXServer(int argc, char *argv[], const char *testName, const QString &screenSize)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("SKIP   : %s: Xvfb is not installed\n", testName);
        return 0;
    }
    QProcess server;
    // -noreset: without it the server resets whenever its last client leaves, refusing whoever connects
    // meanwhile.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                        QStringLiteral("-screen"), QStringLiteral("0"), screenSize + QStringLiteral("x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", ":" + server.readAllStandardOutput().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    int status = 0;
    {
        QGuiApplication app(argc, argv);
        Test test;
        status = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished();
    return status;
}
