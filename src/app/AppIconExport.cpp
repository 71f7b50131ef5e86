// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as PNG files, and the tray's glyph as symbolic SVG icons, into a freedesktop
// icon theme folder, for installation.
#include "AppIcon.h"
#include "MenuBarIcon.h"
#include "apply/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

// False when the file cannot be opened or takes fewer bytes than the SVG holds; the folder must
// already exist, since opening a file does not create it.
bool writeSymbolic(const QString &folder, QLatin1StringView name, bool dirty)
{
    QFile file(QStringLiteral("%1/%2.svg").arg(folder, name));
    const QByteArray svg = MenuBarIcon::symbolicSvg(dirty);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg) == svg.size();
}

} // namespace

int main(int argc, char **argv)
{
    // Exit status 2 means wrong usage, 1 a folder or file that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON_THEME_FOLDER\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        // Both %2 take the side, so 48 gives ROOT/48x48/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
        // mkpath also succeeds on an existing folder, so a repeated run overwrites the icons; save
        // picks the PNG format from the suffix.
        if (!QDir().mkpath(folder) ||
            !AppIcon::image(side).save(QStringLiteral("%1/%2.png").arg(folder, AppIdentity::iconName))) {
            std::fprintf(stderr, "could not write the %dx%d icon into %s\n", side, side, qPrintable(folder));
            return 1;
        }
    }
    const QString symbolic = root + QStringLiteral("/symbolic/apps");
    // The folder comes first, and the first failure skips the rest, leaving files already written
    // in place.
    if (!QDir().mkpath(symbolic) || !writeSymbolic(symbolic, AppIdentity::trayIconName, false) ||
        !writeSymbolic(symbolic, AppIdentity::dirtyTrayIconName, true)) {
        std::fprintf(stderr, "could not write the symbolic tray icons into %s\n", qPrintable(symbolic));
        return 1;
    }
    return 0;
}
