// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "ModuleCheck.h"
#include "translations/Translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace CommandLine {

namespace {

// The options QGuiApplication and QApplication read themselves, as their documentation lists them.
constexpr std::string_view qtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::string_view qtFlags[] = {"reverse", "widgetcount"};

// Whether the arguments hold anything but Qt's own options, which only the GUI application reads.
bool holdsOwnArguments(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        std::string_view name(argv[i]);
        if (name.size() < 2 || name[0] != '-')
            return true;
        name.remove_prefix(name[1] == '-' ? 2 : 1);
        const bool withValue = std::ranges::find(qtOptionsWithValue, name) != std::end(qtOptionsWithValue);
        if (withValue) {
            ++i;
            continue;
        }
        const std::size_t equals = name.find('=');
        const bool withValueAttached =
            equals != std::string_view::npos &&
            std::ranges::find(qtOptionsWithValue, name.substr(0, equals)) != std::end(qtOptionsWithValue);
        if (!withValueAttached && std::ranges::find(qtFlags, name) == std::end(qtFlags))
            return true;
    }
    return false;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

Request read(int argc, char *argv[])
{
    // An application object made and destroyed before the GUI application leaves Qt's accessibility
    // bridge without its bus: the usual start, with no arguments or only Qt's, makes none.
    if (!holdsOwnArguments(argc, argv))
        return {};
    // An application object of its own for the arguments in the system's encoding and the texts in the
    // user's language; it is gone before the GUI application is made.
    QCoreApplication reader(argc, argv);
    Translations::use(QLocale());

    QCommandLineParser parser;
    // Qt's options are single words after one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "Switch, remove and add the mappings of /etc/hosts from the "
                                                   "system tray."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("CommandLine", "Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QCoreApplication::translate("CommandLine", "Show the version and exit."));
    QCommandLineOption checkModules(QString::fromLatin1(ModuleCheck::optionName));
    checkModules.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, checkModules});
    for (std::string_view name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name.data(), qsizetype(name.size())), {},
                                  QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (std::string_view name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name.data(), qsizetype(name.size())));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QString mistake;
    if (!parser.parse(QCoreApplication::arguments()))
        mistake = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        mistake = QCoreApplication::translate("CommandLine", "Unexpected argument: %1")
                      .arg(parser.positionalArguments().constFirst());
    if (!mistake.isEmpty()) {
        print(stderr, mistake + u'\n' + parser.helpText());
        return {.exitStatus = 2};
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return {.exitStatus = 0};
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return {.exitStatus = 0};
    }
    return {.checkModules = parser.isSet(checkModules)};
}

} // namespace CommandLine
