// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReduceMotion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

namespace {

// KDE turns animations off with an animation speed factor of 0.
bool kdeReducesMotion()
{
    const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (path.isEmpty())
        return false;
    const QSettings settings(path, QSettings::IniFormat);
    bool ok = false;
    // A missing or non-numeric value leaves ok false and so counts as no request; "0" and "0.0"
    // both match, "0.5" does not.
    const double factor = settings.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
    return ok && factor == 0.0;
}

// GNOME and the desktops built on its settings switch animations off with enable-animations.
bool gnomeReducesMotion()
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return false;
    QProcess process;
    process.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                              QStringLiteral("enable-animations")});
    // The wait blocks the caller, so it is capped at one second; a failed start, timeout, crash or
    // non-zero exit all count as no request.
    if (!process.waitForFinished(1000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    // The output ends with a newline, which would defeat the comparison if left on.
    return process.readAllStandardOutput().trimmed() == "false";
}

} // namespace

bool systemReducesMotion()
{
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // The variable may be a colon-separated list, such as "ubuntu:GNOME", hence a substring test.
    // A KDE match settles the answer without running gsettings.
    if (desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return kdeReducesMotion();
    if (desktop.isEmpty())
        return false;
    return gnomeReducesMotion();
}
