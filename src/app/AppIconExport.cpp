// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as PNG files into a freedesktop icon theme folder, for installation.
#include "AppIcon.h"
#include "model/AppIdentity.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON_THEME_FOLDER\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
        if (!QDir().mkpath(folder) ||
            !AppIcon::image(side).save(QStringLiteral("%1/%2.png").arg(folder, AppIdentity::iconName))) {
            std::fprintf(stderr, "could not write the %dx%d icon into %s\n", side, side, qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
