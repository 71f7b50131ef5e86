// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartAtLogin.h"

#include "apply/AppIdentity.h"
#include "model/HostsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A value of the desktop entry's string type: the backslash is its escape character.
QString escaped(QString value)
{
    return value.replace(u'\\', QStringLiteral("\\\\"));
}

// One argument of an Exec line: quoted where it holds a character that the command line reserves, with the
// characters that stay special inside the quotes escaped; a per cent sign would start a field code.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    quoted.replace(u'%', QStringLiteral("%%"));
    if (std::none_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); }))
        return quoted;
    for (const QChar special : {u'\\', u'"', u'`', u'$'})
        quoted.replace(special, QStringLiteral("\\") + special);
    return escaped(u'"' + quoted + u'"');
}

// Whether the entry's text switches it off: desktops skip an entry with Hidden=true, and GNOME's session
// one with X-GNOME-Autostart-enabled=false.
bool switchedOff(const QByteArray &text)
{
    bool inMainGroup = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0)
            continue;
        const QByteArray key = line.first(equals).trimmed();
        const QByteArray value = line.sliced(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

} // namespace

StartAtLogin::StartAtLogin(QObject *parent)
    : QObject(parent)
{
    reread();
}

bool StartAtLogin::isAvailable()
{
#ifdef Q_OS_MACOS
    return false;
#else
    return true;
#endif
}

QString StartAtLogin::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           AppIdentity::applicationId + QStringLiteral(".desktop");
}

QByteArray StartAtLogin::entryText(const QString &program)
{
    // The delays are in seconds. LXQt's session waits for its tray itself, and Plasma's for its panel.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Vandrell\n"
                                        "Exec=%1\n"
                                        "TryExec=%2\n"
                                        "Icon=%3\n"
                                        "Terminal=false\n"
                                        "StartupNotify=false\n"
                                        "X-GNOME-Autostart-enabled=true\n"
                                        "X-GNOME-Autostart-Delay=3\n"
                                        "X-MATE-Autostart-Delay=3\n"
                                        "X-KDE-autostart-after=panel\n"
                                        "X-LXQt-Need-Tray=true\n")
                             .arg(execArgument(program), escaped(program), AppIdentity::iconName);
    return text.toUtf8();
}

void StartAtLogin::reread()
{
    QFile entry(entryPath());
    setFromFile(entry.open(QIODevice::ReadOnly) && !switchedOff(entry.readAll()));
}

void StartAtLogin::setActive(bool active, HostsStore *store)
{
    const QString path = entryPath();
    QString failure;
    if (active) {
        // The installed program, not the running file: a build tree's program moves or goes away, and the
        // entry outlives it. Where the program is not installed, TryExec makes the desktop skip the entry.
        // A folder that cannot be made shows in the file's own error.
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile entry(path);
        if (!entry.open(QIODevice::WriteOnly) ||
            entry.write(entryText(QStringLiteral(VANDRELL_INSTALLED_PROGRAM))) < 0 || !entry.commit())
            failure = entry.errorString();
    } else {
        QFile entry(path);
        if (entry.exists() && !entry.remove())
            failure = entry.errorString();
    }
    reread();
    if (!failure.isEmpty() && store)
        store->reportStartAtLoginFailure(path, failure);
}

void StartAtLogin::setFromFile(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}
