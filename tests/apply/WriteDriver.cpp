// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the text in the file given as the only argument over /etc/hosts through the program's own writer,
// with the platform's privilege step (pkexec when not root), and prints "written", "dismissed" or the
// message the user would see. Tests run it as an unprivileged user inside in-private-etc, where /etc is a throwaway
// copy.
#include "apply/PrivilegedWriter.h"
#include "model/Utf8File.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    const std::optional<QString> text = readUtf8File(arguments[1]);
    const std::optional<QString> loaded = readUtf8File(QStringLiteral("/etc/hosts"));
    if (!text || !loaded)
        return 2;

    int status = 1;
    PrivilegedWriter::writeHostsFile(*loaded, *text, &app, [&](std::optional<PrivilegedWriter::Failure> failure) {
        QTextStream out(stdout);
        if (!failure)
            out << "written\n";
        else if (std::holds_alternative<PrivilegedWriter::Dismissed>(*failure))
            out << "dismissed\n";
        else
            out << PrivilegedWriter::message(*failure) << '\n';
        status = failure ? 1 : 0;
        app.quit();
    });
    app.exec();
    return status;
}
