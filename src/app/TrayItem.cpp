// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayItem.h"

#include "MenuBarIcon.h"
#include "PanelWindow.h"
#include "model/HostsStore.h"

TrayItem::TrayItem(HostsStore *store, PanelWindow *panel, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_panel(panel)
{
    connect(m_store, &HostsStore::documentChanged, this, &TrayItem::follow);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayItem::activate);
    follow();
}

QString TrayItem::label(bool hasUnsavedChanges)
{
    return hasUnsavedChanges ? tr("Vandrell, unsaved changes") : tr("Vandrell");
}

void TrayItem::show()
{
    m_icon.show();
}

void TrayItem::follow()
{
    // One comparison decides both, so the image and the label always agree.
    const bool dirty = m_store->hasUnsavedChanges();
    const QIcon &image = dirty ? MenuBarIcon::dirty() : MenuBarIcon::normal();
    if (m_icon.icon().cacheKey() != image.cacheKey())
        m_icon.setIcon(image);
    m_icon.setToolTip(label(dirty));
}

void TrayItem::activate(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        m_panel->toggleBeside(m_icon.geometry());
}
