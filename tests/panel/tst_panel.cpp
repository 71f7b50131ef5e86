// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickTestSetup.h"

#include <QTemporaryDir>
#include <QtQuickTest>

// Runs the Qt Quick tests with both static QML plugins linked in.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

// The header's Start at Login item writes into the user's configuration folder: the tests give it one of
// their own.
class PanelTestSetup : public QuickTestSetup {
    Q_OBJECT
public:
    PanelTestSetup() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); }

private:
    QTemporaryDir m_config;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_panel, PanelTestSetup)

#include "tst_panel.moc"
