// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SystemNames.h"

#include "model/HostnameKey.h"

#include <QSysInfo>

namespace {

constexpr SystemNames::Profile platformProfile =
#ifdef Q_OS_MACOS
    SystemNames::Profile::MacOS;
#else
    SystemNames::Profile::Linux;
#endif

} // namespace

SystemNames SystemNames::ofThisMachine(const QString &hostName)
{
    return SystemNames(platformProfile, hostName.isEmpty() ? QSysInfo::machineHostName() : hostName);
}

SystemNames::SystemNames(Profile profile, const QString &hostName)
    : m_profile(profile)
{
    if (profile == Profile::Linux) {
        m_hostName = hostName.toLower();
        m_shortName = m_hostName.section(u'.', 0, 0);
        // A name ending in a dot, or a label alone, has no domain to speak of.
        if (m_shortName.isEmpty())
            m_hostName.clear();
    }
    for (const QString &name : builtInNames(profile))
        m_builtInLengths |= quint64(1) << name.size();
}

const QSet<QString> &SystemNames::builtInNames(Profile profile)
{
    static const QSet<QString> mac{QStringLiteral("localhost"), QStringLiteral("broadcasthost")};
    static const QSet<QString> linux{QStringLiteral("localhost"),
                                     QStringLiteral("broadcasthost"),
                                     QStringLiteral("localhost.localdomain"),
                                     QStringLiteral("localhost4"),
                                     QStringLiteral("localhost4.localdomain4"),
                                     QStringLiteral("localhost6"),
                                     QStringLiteral("localhost6.localdomain6"),
                                     QStringLiteral("ip6-localhost"),
                                     QStringLiteral("ip6-loopback"),
                                     QStringLiteral("ip6-localnet"),
                                     QStringLiteral("ip6-mcastprefix"),
                                     QStringLiteral("ip6-allnodes"),
                                     QStringLiteral("ip6-allrouters"),
                                     QStringLiteral("ip6-allhosts")};
    return profile == Profile::MacOS ? mac : linux;
}

template<typename Name> SystemNames::Kind SystemNames::kind(Name name) const
{
    if (isBuiltIn(name))
        return Kind::BuiltIn;
    if (m_hostName.isEmpty())
        return Kind::Other;
    // Lengths first: the comparison reads the whole name to see whether it is ASCII.
    if ((name.size() == m_hostName.size() && HostnameKey::equalsLowered(name, m_hostName)) ||
        (name.size() == m_shortName.size() && HostnameKey::equalsLowered(name, m_shortName)))
        return Kind::Machine;
    if (name.size() > m_shortName.size() + 1 && name[m_shortName.size()] == QLatin1Char('.') &&
        HostnameKey::equalsLowered(name.first(m_shortName.size()), m_shortName))
        return Kind::MachineInDomain;
    return Kind::Other;
}

template<typename Name> bool SystemNames::isBuiltIn(Name name) const
{
    // Every built-in name is shorter than 64 characters and starts with one of three letters; only a
    // non-ASCII character can lower-case to an ASCII one (the Kelvin sign to k), and none of those to these
    // three. So most names stop here, at the cost of a few comparisons.
    if (name.isEmpty() || name.size() >= 64 || !((m_builtInLengths >> name.size()) & 1))
        return false;
    const char16_t first = name.front().unicode() | 0x20;
    if (name.front().unicode() < 0x80 && first != u'l' && first != u'b' && first != u'i')
        return false;
    for (const QString &builtIn : builtInNames()) {
        if (HostnameKey::equalsLowered(name, builtIn))
            return true;
    }
    return false;
}

bool SystemNames::Line::take(QStringView name)
{
    return takeName(name);
}

bool SystemNames::Line::take(QLatin1StringView name)
{
    return takeName(name);
}

template<typename Name> bool SystemNames::Line::takeName(Name name)
{
    switch (m_rule.kind(name)) {
    case Kind::Other:
        return false;
    case Kind::BuiltIn:
        break;
    case Kind::Machine:
        m_machine = true;
        break;
    case Kind::MachineInDomain:
        m_inDomain = true;
        break;
    }
    m_any = true;
    return true;
}
