// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickTestSetup.h"

#include <QtQuickTest>

// Runs the Qt Quick tests with both static QML plugins linked in.
Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

QUICK_TEST_MAIN_WITH_SETUP(tst_panel, QuickTestSetup)
