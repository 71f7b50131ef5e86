// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <vector>

// Tells when the desktop may draw its bars in new colours: on Plasma, a new desktop theme (named in plasmarc
// in the user's configuration folder, which Plasma follows by watching the file) or a new colour scheme
// (announced on the session bus with KGlobalSettings' notifyChange, which KDE's own programs follow); on
// LXQt, a new theme (named in lxqt/lxqt.conf there, which LXQt's panel follows the same way); on the desktops
// whose settings daemon publishes the toolkits' theme over X (MATE, Xfce, GNOME on X11), new settings there,
// which their GTK bars follow. Each file is watched only on its own desktop.
class DesktopThemeWatcher : public QObject {
    Q_OBJECT
public:
    explicit DesktopThemeWatcher(QObject *parent = nullptr);

    Q_SIGNAL void changed();

private:
    struct ThemeFile {
        QString path;
        QByteArray contents;
    };

    void watchWhatExists();
    void followFiles();

    QFileSystemWatcher m_watcher;
    QString m_folder;
    std::vector<ThemeFile> m_files;
};
