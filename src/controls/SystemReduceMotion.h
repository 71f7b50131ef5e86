// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Follows the desktop's setting that asks applications to reduce motion, without ever waiting on the
// thread it lives in: the answer arrives by signal once it is known, and again whenever the desktop
// changes it. A desktop that does not say gives no answer, and motion stays on.
class SystemReduceMotion : public QObject {
    Q_OBJECT
public:
    explicit SystemReduceMotion(QObject *parent = nullptr);

    // Starts reading; connect to reducesMotionChanged first.
    void start();
    Q_SIGNAL void reducesMotionChanged(bool reduces);
};
