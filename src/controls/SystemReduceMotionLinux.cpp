// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReduceMotion.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <optional>
#include <utility>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

// Where each desktop keeps the setting, named as the settings portal names it: KDE's portal serves the
// groups of kdeglobals as namespaces of their own.
struct DesktopSetting {
    QString group;
    QString key;
    bool isKde;
};

DesktopSetting settingOfThisDesktop()
{
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return {QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"), true};
    return {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false};
}

// The portal hands the value inside a variant, and its older versions inside one more.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// KDE turns animations off with an animation speed factor of 0; GNOME and the desktops built on its
// settings with enable-animations false.
std::optional<bool> reducesMotion(const DesktopSetting &setting, const QVariant &value)
{
    if (setting.isKde) {
        bool ok = false;
        const double factor = value.toString().toDouble(&ok);
        return ok ? std::optional(factor == 0.0) : std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<bool>())
        return !value.toBool();
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("false");
    return std::nullopt;
}

// Hands on the portal's change signal for one setting; the bus calls a slot by name, so this small
// receiver has one.
class PortalSettingChange : public QObject {
    Q_OBJECT
public:
    PortalSettingChange(DesktopSetting setting, std::function<void(const QVariant &)> answer, QObject *parent)
        : QObject(parent)
        , m_setting(std::move(setting))
        , m_answer(std::move(answer))
    {}

public slots:
    void follow(const QString &group, const QString &key, const QDBusVariant &value)
    {
        if (group == m_setting.group && key == m_setting.key)
            m_answer(value.variant());
    }

private:
    DesktopSetting m_setting;
    std::function<void(const QVariant &)> m_answer;
};

} // namespace

SystemReduceMotion::SystemReduceMotion(QObject *parent)
    : QObject(parent)
{}

void SystemReduceMotion::start()
{
    if (qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP"))
        return;
    const DesktopSetting setting = settingOfThisDesktop();
    const auto answer = [this, setting](const QVariant &value) {
        if (const std::optional<bool> reduces = reducesMotion(setting, unwrapped(value)))
            emit reducesMotionChanged(*reduces);
    };

    // Without the portal: KDE's file is read at once; GNOME's database through gsettings, which is awaited
    // by its finished signal rather than blocking.
    const auto readWithoutPortal = [this, setting, answer] {
        if (setting.isKde) {
            const QString path =
                QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
            if (!path.isEmpty())
                answer(QSettings(path, QSettings::IniFormat).value(QStringLiteral("KDE/") + setting.key));
            return;
        }
        const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        if (gsettings.isEmpty())
            return;
        auto *process = new QProcess(this);
        connect(process, &QProcess::finished, this, [process, answer](int code, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && code == 0)
                answer(QString::fromUtf8(process->readAllStandardOutput()));
            process->deleteLater();
        });
        connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
        process->start(gsettings, {QStringLiteral("get"), setting.group, setting.key});
    };

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        readWithoutPortal();
        return;
    }
    bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"),
                new PortalSettingChange(setting, answer, this), SLOT(follow(QString, QString, QDBusVariant)));
    const QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, portalSettings, QStringLiteral("Read"))
        << setting.group << setting.key;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answer, readWithoutPortal] {
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError())
            readWithoutPortal();
        else
            answer(reply.value().variant());
        watcher->deleteLater();
    });
}

#include "SystemReduceMotionLinux.moc"
