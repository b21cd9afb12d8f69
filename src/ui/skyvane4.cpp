#include "ui/skyvane4.h"

#include "ui/Pictures.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

namespace skyvane::ui {

TForm4::TForm4(platform::Platform& platform)
    : Form(platform, "Form4", "About Skyvane", QSize(256, 142), false)
{
    QMainWindow* w = window();
    w->setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                      Qt::WindowTitleHint);
    client()->setAutoFillBackground(true);
    QPalette olive = client()->palette();
    olive.setColor(QPalette::Window, QColor(128, 128, 0));
    olive.setColor(QPalette::WindowText, Qt::white);
    client()->setPalette(olive);

    auto* name = new QLabel("Skyvane", client());
    name->setObjectName("ProductName");
    QFont bold = name->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    name->setFont(bold);
    name->setGeometry(12, 14, 90, 22);

    auto* version = new QLabel("Vers. 1.1", client());
    version->setObjectName("Version");
    QFont small = version->font();
    small.setPixelSize(11);
    version->setFont(small);
    version->setGeometry(104, 19, 60, 16);

    auto* picture = new QLabel(client());
    picture->setObjectName("Picture");
    picture->setPixmap(MotorPropellerPicture(QSize(64, 48)));
    picture->setGeometry(180, 6, 64, 48);

    auto* bevel = new QFrame(client());
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 72, 241, 57);
    auto* text = new QLabel("Propellers, ducted fans and electric drives for models", bevel);
    text->setWordWrap(true);
    text->setFont(small);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(4, 4, 233, 49);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->geometry().center() - QPoint(128, 71));
}

} // namespace skyvane::ui
