// The motor window's controls and their places.

#include "ui/Pictures.h"
#include "ui/drive/DriveWindow.h"
#include "ui/drive/ElecMotor1.h"

#include <QAction>
#include <QMenu>

namespace skyvane::ui {

namespace {

// The four pictures are squares of this side, set PictureSize + 6 apart from x 14: at 14, 68, 122
// and 176, so the last ends at 224, inside the results panel's 229.
constexpr int PictureSize = 48;

// The boxes of the middle panels: caption, box, arrows; the battery voltage has its unit.
const Column MiddleColumn{10, 72, 84, 80, 186, 20};

} // namespace

// The panels tile the 684 by 193 client: the motor panel at x 0 (225 wide), the armature and
// battery panels stacked at x 225 (120 + 73 = 193 high), and the results panel at x 455 (455 + 229
// = 684).
TForm6::TForm6(platform::Platform& platform, Model& model, Windows& windows)
    : DriveForm(platform, "Form6", "Electric Motor", QSize(684, 193), QPoint(2, 340), model,
                windows, "Motor1") // below the main window
{
    BuildMotorPanel();
    BuildArmaturePanel();
    // Must follow BuildArmaturePanel: it sets Edit9 and Edit10 bold, and those exist only once
    // that panel is built.
    BuildBatteryPanel();
    BuildResultsPanel();
    BuildMenu();
}

void TForm6::BuildMotorPanel()
{
    // Panel1 runs the full window height at the left; each Build method makes its panel on
    // client() and puts its rows on the panel's widget.
    Panel1 = Make<platform::Panel>(client(), "Panel1");
    Panel1->SetBounds(0, 0, 225, 193);
    Panel1->SetBevels(platform::Bevel::Raised, platform::Bevel::None);
    QWidget* p = Panel1->widget();
    // Rows built with Untied get a click handler for their arrows as well as a change handler;
    // Tied rows get only the change handler.
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(p, row); },
            {8, 96, 106, 64, 192, 28},
            {{&Edit1, &UpDown1,
              Untied(
                  "No Load Current", "Edit1", 12, "UpDown1", 1, 1000, 12, "A", 31, "1.2",
                  [this] { Edit1Change(); }, [this] { UpDown1Click(); })},
             {&Edit2, &UpDown2,
              Tied("No  Load  RPM", "Edit2", 44, "UpDown2", 1, 32000, 100, 17000, 32,
                   [this] { Edit2Change(); })},
             {&Edit3, &UpDown3,
              Untied(
                  "Voltage   Rating", "Edit3", 88, "UpDown3", 1, 10000, 10, "V", 33, "8.4",
                  [this] { Edit3Change(); }, [this] { UpDown3Click(); })},
             {&Edit4, &UpDown4,
              Tied("RPM   per   Volt", "Edit4", 122, "UpDown4", 1, 30000, 1, 2065, 34,
                   [this] { Edit4Change(); })},
             {&Edit5, &UpDown5,
              Untied(
                  "Stall  Current", "Edit5", 156, "UpDown5", 1, 32000, 600, "A", 35, "60",
                  [this] { Edit5Change(); }, [this] { UpDown5Click(); })}});
    // The no-load speed holds at the voltage rating.
    AddLabel(p, "@", 132, 67, 14, 18, "Label6")->SetAlignment(Qt::AlignCenter);
}

void TForm6::BuildArmaturePanel()
{
    Panel2 = Make<platform::Panel>(client(), "Panel2");
    Panel2->SetBounds(225, 0, 230, 120);
    Panel2->SetBevels(platform::Bevel::Raised, platform::Bevel::None);
    QWidget* p = Panel2->widget();
    AddLabel(p, "Armature Operations", 10, 6, 200, 18, "Label7")->SetBold();
    // MiddleColumn is shared with the battery panel, so Edit9, Edit10 and Edit8 line up in one
    // column across the two middle panels.
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(p, row); }, MiddleColumn,
            {{&Edit9, &UpDown9,
              Tied("R.P.M.", "Edit9", 40, "UpDown9", 0, 32000, 10, 14000, 36,
                   [this] { Edit9Change(); })},
             {&Edit10, &UpDown10,
              Untied(
                  "Current", "Edit10", 78, "UpDown10", 0, 32000, 12, "", 37, "3",
                  [this] { Edit10Change(); }, [this] { UpDown10Click(); })}});
}

void TForm6::BuildBatteryPanel()
{
    Panel3 = Make<platform::Panel>(client(), "Panel3");
    Panel3->SetBounds(225, 120, 230, 73);
    Panel3->SetBevels(platform::Bevel::Raised, platform::Bevel::None);
    QWidget* p = Panel3->widget();
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(p, row); }, MiddleColumn,
            {{&Edit8, &UpDown8,
              Untied(
                  "Battery EMF", "Edit8", 26, "UpDown8", 0, 30000, 72, "V", 42, "7.2",
                  [this] { Edit8Change(); }, [this] { UpDown8Click(); })}});
    for (platform::Edit* box : {Edit8, Edit9, Edit10})
        box->SetBold();
    // Starts hidden and holding WeakBatteryText; at y 47 it sits below the battery row at 26, and
    // word wrap keeps the text within its 214-pixel width.
    WeakBattery = AddLabel(p, WeakBatteryText, 10, 47, 214, 26, "WeakBattery");
    WeakBattery->SetWordWrap(true);
    WeakBattery->SetFontColor(Qt::red);
    WeakBattery->SetVisible(false);
}

void TForm6::BuildResultsPanel()
{
    Panel4 = Make<platform::Panel>(client(), "Panel4");
    Panel4->SetBounds(455, 0, 229, 193);
    Panel4->SetBevels(platform::Bevel::Raised, platform::Bevel::None);
    QWidget* p = Panel4->widget();
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(p, row); },
            {8, 66, 76, 88, 170, 40},
            {{&Edit6, nullptr, Plain("Torque", "Edit6", 12, "Nm", 39, "0")},
             {&Edit7, nullptr, Plain("Power Input", "Edit7", 44, "Watts", 39, "0")},
             {&Edit11, nullptr, Plain("Efficiency", "Edit11", 76, "%", 39, "0")}});
    // The three results cannot be typed into; Edit11 is further drawn without a frame on the
    // button face colour.
    for (platform::Edit* result : {Edit6, Edit7, Edit11})
        result->SetReadOnly(true);
    Edit11->SetFrame(false);
    Edit11->SetColor(platform::ButtonFace());

    const QSize size(PictureSize, PictureSize);
    // Each entry names the member it fills, so the loop below both makes the pictures and stores
    // them; the entries' order is their left-to-right order.
    const struct {
        platform::Image** image;
        const char* name;
        QPixmap picture;
        const char* hint;
    } pictures[] = {
        {&Image1, "Image1", MotorGraphPicture(size), "Motor Graph"},
        {&Image2, "Image2", ResistancePicture(size), "Internal & Circuit Resistance"},
        {&Image3, "Image3", LinkedSystemPicture(size), "Linked System Graph"},
        {&Image4, "Image4", CalibrationPicture(size), "Calibration Measurements"},
    };
    int x = 14;
    for (const auto& picture : pictures) {
        platform::Image* image = Make<platform::Image>(p, picture.name, size);
        image->Move(x, 120);
        image->SetHint(picture.hint);
        image->SetPicture(picture.picture);
        *picture.image = image;
        x += PictureSize + 6;
    }
    // The handlers are attached only after the loop, once every member pointer has been filled;
    // Image4 answers a double click, the other three a single click.
    Image1->OnClick = [this] { Image1Click(); };
    Image2->OnClick = [this] { Image2Click(); };
    Image3->OnClick = [this] { Image3Click(); };
    Image4->OnDblClick = [this] { Image4DblClick(); };
}

void TForm6::BuildMenu()
{
    // The separators split Options into four groups: Gearing and Resistance; Calibrate; Motor
    // Graph and Prop - Motor; Endurance.
    AddFileMenu([this] { Open1Click(); }, [this] { Save1Click(); }, [this] { Exit1Click(); });
    QMenu* options = AddMenu("Options1", "Options");
    Gearing1 = AddMenuItem(options, "Gearing1", "Gearing", [this] { Gearing1Click(); });
    Resistance1 = AddMenuItem(options, "Resistance1", "Resistance", [this] { Resistance1Click(); });
    AddSeparator(options, "N2");
    Calibrate1 = AddMenuItem(options, "Calibrate1", "Calibrate", [this] { Calibrate1Click(); });
    AddSeparator(options, "N3");
    MotorGraph1 =
        AddMenuItem(options, "MotorGraph1", "Motor Graph", [this] { MotorGraph1Click(); });
    PropMotor1 = AddMenuItem(options, "PropMotor1", "Prop - Motor", [this] { PropMotor1Click(); });
    AddSeparator(options, "N4");
    Endurance1 = AddMenuItem(options, "Endurance1", "Endurance", [this] { Endurance1Click(); });
    QMenu* help = AddMenu("Help1", "Help");
    Help2 = AddMenuItem(help, "Help2", "Help", [this] { Help2Click(); });
}

} // namespace skyvane::ui
