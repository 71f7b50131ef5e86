// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "ModuleCheck.h"
#include "translations/Translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

namespace CommandLine {

namespace {

// The options QGuiApplication and QApplication read themselves, as their documentation lists them.
constexpr const char *qtOptionsWithValue[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                              "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                              "display",         "geometry",           "style",         "stylesheet"};
constexpr const char *qtFlags[] = {"reverse", "widgetcount"};

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

Request read(int argc, char *argv[])
{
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
    for (const char *name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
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
