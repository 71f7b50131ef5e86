// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleCheck.h"

#include "PanelWindow.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QTextStream>

namespace ModuleCheck {

// Builds the panel window first, then compiles the QML files found in the resources with that
// window's engine, pooling the errors of both for one report and the exit code.
int run(HostsStore *store)
{
    QTextStream err(stderr);
    QList<QQmlError> problems;

    PanelWindow panel(store, PanelWindow::Mode::OrdinaryWindow);
    problems += panel.errors();
    // Covers a view that is not ready yet lists no error; otherwise the result would be 1 with no
    // reason printed.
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

    for (const QQmlError &problem : std::as_const(problems))
        err << problem.toString() << '\n';
    // With no files found the error list would stay empty too, so the count keeps an empty
    // resource tree from passing.
    const bool loaded = problems.isEmpty() && panel.status() == QQuickView::Ready && files > 0;
    if (loaded)
        err << "all " << files << " QML files and the panel loaded\n";
    return loaded ? 0 : 1;
}

} // namespace ModuleCheck
