// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

// The program's catalogues, built from the .ts files in this folder into the program, and Qt's own for the
// texts Qt draws itself (key names in shortcuts, standard buttons).
namespace Translations {

// Installs the catalogues for the first of the locale's languages that has one, replacing those an earlier
// call installed; English, the language of the texts themselves, needs none. Returns whether the
// program's own catalogue was found. Views that are already built show the new texts after their engine's
// retranslate().
bool use(const QLocale &locale);

} // namespace Translations
