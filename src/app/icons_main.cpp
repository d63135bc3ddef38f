// Writes the program's icon as PNG files for the desktop's icon theme, drawn by the same code that
// draws it in the windows: OUTPUT/NxN/apps/org.orvantic.Cardrel.png for each size.

#include "formsupport/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: cardrel_icons OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    for (const int size : { 16, 24, 32, 48, 64, 128, 256, 512 }) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QPixmap icon = cardrel::Pictures::draw(cardrel::Pictures::Picture::Program, size);
        if (!QDir().mkpath(folder) || !icon.save(folder + QStringLiteral("/org.orvantic.Cardrel.png"))) {
            std::fprintf(stderr, "cardrel_icons: could not write the %d-pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
