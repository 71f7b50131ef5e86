// SPDX-License-Identifier: GPL-3.0-or-later
// GNOME Shell's Activities overview, followed through the shell's OverviewActive property on the session bus. On
// GNOME's Wayland session the overview takes the keyboard without taking the X input focus from the windows of
// XWayland, so they learn of it only here.
#include "DesktopPlatform.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace {

class OverviewWatch : public QObject {
    Q_OBJECT
public:
    OverviewWatch(QObject *context, std::function<void()> opened)
        : QObject(context)
        , m_opened(std::move(opened))
    {
        QDBusConnection::sessionBus().connect(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                              QStringLiteral("PropertiesChanged"), this,
                                              SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }

private:
    Q_SLOT void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (interface == u"org.gnome.Shell" && changed.value(QStringLiteral("OverviewActive")).toBool())
            m_opened();
    }

    std::function<void()> m_opened;
};

} // namespace

namespace DesktopPlatform {

void watchShellOverview(QObject *context, std::function<void()> opened)
{
    new OverviewWatch(context, std::move(opened));
}

} // namespace DesktopPlatform

#include "DesktopPlatformShellOverview.moc"
