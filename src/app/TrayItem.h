// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class HostsStore;
class PanelWindow;

// The tray icon: shows whether changes are staged, in its image and in its tooltip (which trays also give
// assistive tools as its name), and opens or closes the panel when clicked.
class TrayItem : public QObject {
    Q_OBJECT
public:
    TrayItem(HostsStore *store, PanelWindow *panel, QObject *parent = nullptr);

    // "Vandrell", or "Vandrell, unsaved changes" while something is staged.
    static QString label(bool hasUnsavedChanges);

    void show();

    const QSystemTrayIcon &icon() const { return m_icon; }

private:
    void follow();
    void activate(QSystemTrayIcon::ActivationReason reason);

    HostsStore *m_store;
    PanelWindow *m_panel;
    QSystemTrayIcon m_icon;
};
