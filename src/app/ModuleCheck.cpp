// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleCheck.h"

#include "PanelWindow.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QTextStream>

namespace ModuleCheck {

namespace {

QtMessageHandler forwardTo = nullptr;
QStringList *warnings = nullptr;

// Warnings of the QML files, such as a failed binding while the panel is built, count as problems. Qt's
// note, when the panel's engine goes, that an item is still being created says nothing about the modules:
// Qt 6.4 still counts the list that the restore submenu shows as its content as being created while that
// menu has never opened.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1StringView("items in the process of being created at engine destruction")))
        return;
    if (warnings && type == QtWarningMsg && message.startsWith(QLatin1StringView("qrc:")))
        warnings->append(message);
    else
        forwardTo(type, context, message);
}

} // namespace

int run(HostsStore *store)
{
    QTextStream err(stderr);
    QList<QQmlError> problems;
    QStringList qmlWarnings;
    warnings = &qmlWarnings;
    forwardTo = qInstallMessageHandler(collect);

    PanelWindow panel(store, PanelWindow::Mode::OrdinaryWindow);
    problems += panel.errors();
    if (panel.status() != QQuickView::Ready && problems.isEmpty())
        err << "the panel did not load\n";

    int files = 0;
    QDirIterator qml(QStringLiteral(":/Vandrell"), {QStringLiteral("*.qml")}, QDir::Files,
                     QDirIterator::Subdirectories);
    while (qml.hasNext()) {
        const QUrl url(QStringLiteral("qrc") + qml.next());
        QQmlComponent component(panel.engine(), url, QQmlComponent::PreferSynchronous);
        problems += component.errors();
        ++files;
    }
    warnings = nullptr;

    for (const QQmlError &problem : std::as_const(problems))
        err << problem.toString() << '\n';
    for (const QString &warning : std::as_const(qmlWarnings))
        err << warning << '\n';
    const bool loaded = problems.isEmpty() && qmlWarnings.isEmpty() && panel.status() == QQuickView::Ready && files > 0;
    if (loaded)
        err << "all " << files << " QML files and the panel loaded\n";
    return loaded ? 0 : 1;
}

} // namespace ModuleCheck
