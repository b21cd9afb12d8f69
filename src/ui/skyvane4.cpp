/*
 * Builds the About window: an olive panel covering the whole 256 by 142 client area. Across its
 * top are the name, the version and a motor-and-propeller picture, and below them a lowered frame
 * holds a wrapped, centred line of text. The window is then centred on the screen.
 */
#include "ui/skyvane4.h"

#include "ui/Pictures.h"

#include <QMainWindow>

namespace skyvane::ui {

TForm4::TForm4(platform::Platform& platform)
    : Form(platform, "Form4", "About Skyvane", QSize(256, 142), false)
{
    // A dialog that stays on top, with a title and a close button but no minimise or maximise
    // buttons.
    window()->setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                             Qt::WindowTitleHint);
    auto* ground = Make<platform::Panel>(client(), "Ground");
    ground->SetBounds(0, 0, 256, 142);
    ground->SetColor(QColor(128, 128, 0)); // olive
    ground->SetFontColor(Qt::white);
    QWidget* g = ground->widget();

    platform::Label* name = AddLabel(g, "Skyvane", 12, 14, 90, 22, "ProductName");
    name->SetFontSize(16);
    name->SetBold();
    AddLabel(g, "Vers. 1.1", 104, 19, 60, 16, "Version")->SetFontSize(11);
    AddLabel(g, {}, 180, 6, 64, 48, "Picture")->SetPicture(MotorPropellerPicture(QSize(64, 48)));

    auto* bevel = Make<platform::Panel>(g, "Bevel1");
    bevel->SetBounds(8, 72, 241, 57);
    bevel->SetBevels(platform::Bevel::Lowered, platform::Bevel::None);
    platform::Label* text = AddLabel(
        bevel->widget(), "Propellers, ducted fans and electric drives for models", 4, 4, 233, 49);
    text->SetWordWrap(true);
    text->SetFontSize(11);
    text->SetAlignment(Qt::AlignCenter);

    CentreOnScreen();
}

} // namespace skyvane::ui
