// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// The rule that tells the system's own mappings from the person's: a mapping is the system's when it has at
// least one hostname and every one of them is a built-in name, or on Linux also the machine's own name.
// Such mappings are shown apart and locked, and add() never makes one. Compared in lower case.
//
// Built-in names: on macOS "localhost" and "broadcasthost"; on Linux also the loopback and multicast names
// that distributions write into their default file (Debian's and Ubuntu's ip6-* lines, Fedora's
// localhost4 and localhost6 forms), where switching one off breaks the machine. The machine's name is its
// host name; a name that is the host name's first label followed by a domain counts as its fully qualified
// form only on a line that also holds the host name, as distributions write it ("127.0.1.1 box.example.org
// box"): alone, such a name may as well be a person's own mapping of a name in some domain.
class SystemNames {
public:
    enum class Profile { MacOS, Linux };

    // The rule of the platform built for, with `hostName` as the machine's name; the system's host name when
    // it is empty.
    static SystemNames ofThisMachine(const QString &hostName = {});

    SystemNames(Profile profile, const QString &hostName);

    static const QSet<QString> &builtInNames(Profile profile);
    const QSet<QString> &builtInNames() const { return builtInNames(m_profile); }
    const QString &hostName() const { return m_hostName; }

    // Whether a mapping with these hostnames is the system's.
    template<typename Names> bool isSystemMapping(const Names &names) const
    {
        Line line(*this);
        for (const auto &name : names) {
            if (!line.take(name))
                return false;
        }
        return line.isSystem();
    }

    bool operator==(const SystemNames &) const = default;

private:
    enum class Kind { Other, BuiltIn, Machine, MachineInDomain };
    // For names in UTF-16 and names read from the file (ASCII, viewed as Latin-1).
    template<typename Name> Kind kind(Name name) const;
    template<typename Name> bool isBuiltIn(Name name) const;

    // The names of one mapping, taken one by one.
    class Line {
    public:
        explicit Line(const SystemNames &rule)
            : m_rule(rule)
        {}
        // False once a name is none of the system's.
        bool take(QStringView name);
        bool take(QLatin1StringView name);
        bool isSystem() const { return m_any && (!m_inDomain || m_machine); }

    private:
        const SystemNames &m_rule;
        bool m_any = false;
        bool m_machine = false;
        bool m_inDomain = false;

        template<typename Name> bool takeName(Name name);
    };

    Profile m_profile;
    // Lower case; empty when there is none (macOS, or a machine without a name).
    QString m_hostName;
    // The host name's first label, the same as m_hostName when it has no dot.
    QString m_shortName;
    // A bit for each length of a built-in name up to 63, so that most names are told apart by length alone.
    quint64 m_builtInLengths = 0;
};
