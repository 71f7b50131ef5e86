// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsParser.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The add-entry field's text read as a mapping, for the input bar's preview and its Return action.
class HostsInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maximumLength READ maximumLength CONSTANT)
public:
    using QObject::QObject;

    // The most characters the field takes. Longer text is refused whole rather than cut: a cut paste
    // would add a fragment of a hostname.
    static constexpr int maximumLength() { return 4096; }

    // {ip, hosts} when the text, without surrounding space separators and tabs, is a mapping no longer
    // than maximumLength; undefined otherwise. Line breaks are not trimmed, so text holding one never
    // parses.
    Q_INVOKABLE QVariant parse(const QString &text) const;
    // The same reading, for C++.
    static std::optional<ParsedInput> read(const QString &text);
};
