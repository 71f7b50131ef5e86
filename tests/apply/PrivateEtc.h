// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>
#include <QTest>

// In a test function that writes /etc/hosts for real: skips it, saying why, unless it runs inside the
// private /etc that tests/apply/in-private-etc sets up, and refuses to go on in an /etc that is not the copy.
// A macro, since QSKIP and QVERIFY2 end the test function they stand in.
#define VANDRELL_REQUIRE_PRIVATE_ETC()                                                                                 \
    do {                                                                                                               \
        if (qEnvironmentVariable("VANDRELL_PRIVATE_ETC") != QLatin1String("1"))                                        \
            QSKIP(qPrintable(                                                                                          \
                QStringLiteral("not inside a private /etc: ") +                                                        \
                qEnvironmentVariable("VANDRELL_PRIVATE_ETC_SKIP", QStringLiteral("run through in-private-etc"))));     \
        QVERIFY2(QFile::exists(QStringLiteral("/etc/.vandrell-private-etc")),                                          \
                 "refusing to write an /etc that is not the copy");                                                    \
    } while (false)
