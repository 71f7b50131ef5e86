// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// Keeps at most one catalogue of the program's and one of Qt's installed. use() drops both, loads
// the program's own for the locale, and tries Qt's once that has succeeded; the two guarded
// pointers carry the translators from one call to the next.
QPointer<QTranslator> ours;
QPointer<QTranslator> qts;

void drop(QPointer<QTranslator> &slot)
{
    // A translator belongs to the application object; had that deleted it already, the guarded
    // pointer would be null here.
    if (!slot)
        return;
    QCoreApplication::removeTranslator(slot);
    delete slot;
}

bool install(QPointer<QTranslator> &slot, const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // On failure the slot stays as drop() left it, null.
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    slot = translator;
    return true;
}

} // namespace

namespace Translations {

bool use(const QLocale &locale)
{
    drop(ours);
    drop(qts);
    const bool found = install(ours, locale, QStringLiteral("vandrell"), QStringLiteral(":/i18n"));
    // Only alongside ours: Qt's texts in one language and ours in English would read oddly.
    if (found)
        install(qts, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return found;
}

} // namespace Translations
