// Writes the program's 64-pixel icon, drawn by the code that draws the About window's picture, so
// the icon in the application menu and the picture in the program are the same drawing.

#include "ui/Pictures.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: skyvane-icon FILE.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return skyvane::ui::MotorPropellerPicture(QSize(64, 64)).save(argv[1], "PNG") ? 0 : 1;
}
