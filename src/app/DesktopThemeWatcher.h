// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Tells when the desktop may draw its bars in new colours: on Plasma, a new desktop theme (named in plasmarc
// in the user's configuration folder, which Plasma follows by watching the file, and which is watched only
// on Plasma) or a new colour scheme (announced on the session bus with KGlobalSettings' notifyChange, which
// KDE's own programs follow).
class DesktopThemeWatcher : public QObject {
    Q_OBJECT
public:
    explicit DesktopThemeWatcher(QObject *parent = nullptr);

    Q_SIGNAL void changed();

private:
    void followFile();

    QFileSystemWatcher m_watcher;
    QString m_path;
    QByteArray m_contents;
};
