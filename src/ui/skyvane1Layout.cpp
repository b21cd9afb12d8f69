// The main window's controls and their places.

#include "core/Aerofoil.h"
#include "core/Planform.h"
#include "ui/Pictures.h"
#include "ui/skyvane1.h"

#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>

namespace skyvane::ui {

namespace {

// The height of the one-line controls; the result rows and the unit buttons are 2 pixels taller.
constexpr int EditHeight = 21;
// Edit8's first hint; after a double-click, the handler in the main window's code replaces it with
// other hints.
constexpr const char* AirHintStart = "Double Click for water density @ 1000  Kg/m3";

// The boxes of the Blade, Pitch and Air tabs share one column: caption, arrows left of the box,
// unit after it.
platform::SpinRow TabRow(const char* caption, const char* edit, const char* upDown, int y, int min,
                         int max, int increment, int position, int help)
{
    // Places the caption at x 12 with width 80, the box at x 110 with width 52, and the unit "mm."
    // at x 166. The min, max, increment and position go to the spin control, and help becomes the
    // help context. Callers change the unit or the caption width afterwards where they need to.
    return {.Caption = caption,
            .CaptionX = 12,
            .CaptionWidth = 80,
            .Edit = edit,
            .EditX = 110,
            .Y = y,
            .EditWidth = 52,
            .UpDown = upDown,
            .Min = min,
            .Max = max,
            .Increment = increment,
            .Position = position,
            .Unit = "mm.",
            .UnitX = 166,
            .UnitWidth = 30,
            .HelpContext = help};
}

} // namespace

// The window is 520 by 273 pixels, with the tabs in the left 297 and Panel1 from x 299. p_ refers
// to model.Propeller, so every holder of the model sees the same propeller state.
TForm1::TForm1(platform::Platform& platform, Model& model, Windows& windows)
    : Form(platform, "Form1", "Skyvane", QSize(520, 273), true), model_(model), p_(model.Propeller),
      windows_(windows)
{
    // The title bar offers only the minimize and help buttons.
    SetBorderIcons({.Minimize = true, .Help = true});
    PlaceFrameAt(QPoint(2, 6));
    // Every child inherits this 11-pixel font unless it sets its own size, as the result rows do
    // with 13.
    QFont font = client()->font();
    font.setPixelSize(11);
    client()->setFont(font);

    PageControl1 = new QTabWidget(client());
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(0, 0, 297, 273);
    // Tabs 58 pixels wide in all: 50 of text and 4 of padding each side.
    PageControl1->setStyleSheet("QTabBar::tab { width: 50px; padding: 3px 4px; }");
    // Clicking a tab takes the focus, so the box being left runs its exit handler and shows the
    // value in force again.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    // The sheets are named TabSheet1 to TabSheet5 in tab order; tests find them by these
    // objectNames.
    const char* tabs[] = {"Device", "Blade", "Pitch", "Foil", "Air"};
    QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
    for (int i = 0; i < 5; ++i) {
        *sheets[i] = new QWidget;
        (*sheets[i])->setObjectName(QString("TabSheet%1").arg(i + 1));
        PageControl1->addTab(*sheets[i], tabs[i]);
    }
    SetHelpContext(TabSheet1, 1);

    BuildDeviceTab();
    BuildBladeTab();
    BuildPitchTab();
    BuildFoilTab();
    BuildAirTab();
    BuildPanel();
    BuildMenu();
}

void TForm1::BuildDeviceTab()
{
    QWidget* t = TabSheet1;
    // Both buttons share DeviceGroup. The propeller sits at x 40 and the ducted fan at x 170, each
    // a 72-pixel square with a centred label 4 pixels below.
    SpeedButton1 = Make<platform::SpeedButton>(t, "SpeedButton1", &DeviceGroup);
    SpeedButton2 = Make<platform::SpeedButton>(t, "SpeedButton2", &DeviceGroup);
    const struct {
        platform::SpeedButton* button;
        QPixmap picture;
        const char* label;
        int x;
    } devices[] = {{SpeedButton1, PropellerPicture({60, 60}), "Propeller", 40},
                   {SpeedButton2, DuctedFanPicture({60, 60}), "Ducted Fan", 170}};
    for (const auto& d : devices) {
        d.button->SetPicture(d.picture);
        d.button->SetBounds(d.x, 24, 72, 72);
        AddLabel(t, d.label, d.x, 100, 72)->SetAlignment(Qt::AlignCenter);
    }
    // The propeller starts pressed, which is the device Device() reports by default.
    SpeedButton1->SetDown(true);
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };

    // Blades range from 1 to 10 and start at 2. The box is read-only and has no change or exit
    // handler, so only the arrows change the count, through UpDown1Click.
    const auto blades = AddSpinRow(t, {.Caption = "Number of Blades",
                                       .CaptionX = 40,
                                       .CaptionWidth = 110,
                                       .Edit = "Edit1",
                                       .EditX = 160,
                                       .Y = 160,
                                       .EditWidth = 36,
                                       .UpDown = "UpDown1",
                                       .Min = 1,
                                       .Max = 10,
                                       .Position = 2,
                                       .Side = platform::Arrows::Right,
                                       .HelpContext = 3,
                                       .ReadOnly = true,
                                       .OnClick = [this] { UpDown1Click(); }});
    Edit1 = blades.Box;
    UpDown1 = blades.Spin;
}

void TForm1::BuildBladeTab()
{
    QWidget* t = TabSheet2;
    struct {
        platform::Edit** edit;
        platform::UpDown** upDown;
        platform::SpinRow row;
    } rows[] = {
        {&Edit2, &UpDown2, TabRow("Diameter", "Edit2", "UpDown2", 10, 10, 10000, 1, 250, 4)},
        {&Edit3, &UpDown3, TabRow("Width", "Edit3", "UpDown3", 38, 5, 3000, 1, 23, 5)},
        {&Edit16, &UpDown8, TabRow("Spinner", "Edit16", "UpDown8", 66, 0, 10000, 1, 0, 0)},
    };
    rows[0].row.OnChange = [this] { Edit2Change(); };
    rows[0].row.OnExit = [this] { Edit2Exit(); };
    rows[0].row.OnClick = [this] { UpDown2Click(); };
    rows[1].row.OnChange = [this] { Edit3Change(); };
    rows[1].row.OnExit = [this] { Edit3Exit(); };
    rows[1].row.OnClick = [this] { UpDown3Click(); };
    // The spinner box is read-only and has no exit handler. Its change and its arrows both lead to
    // SpinnerSteps, but only the arrows pass true.
    rows[2].row.OnChange = [this] { Edit16Change(); };
    rows[2].row.OnClick = [this] { UpDown8Click(); };
    rows[2].row.ReadOnly = true;
    // The narrower caption leaves room for the spinner picture placed at x 66.
    rows[2].row.CaptionWidth = 50;
    for (auto& r : rows) {
        const platform::SpinRowControls made = AddSpinRow(t, r.row);
        *r.edit = made.Box;
        *r.upDown = made.Spin;
    }
    AddLabel(t, {}, 66, 69, 24, 16, "SpinnerPicture")->SetPicture(SpinnerPicture({24, 16}));

    // Cut Spinner starts checked.
    CheckBox1 = Make<platform::CheckBox>(t, "CheckBox1", "Cut Spinner", true);
    CheckBox1->SetBounds(196, 66, 96, EditHeight);
    CheckBox1->OnClick = [this] { CheckBox1Click(); };

    auto* group = Make<platform::GroupBox>(t, "GroupBox2", "Blade Style");
    group->SetBounds(8, 96, 278, 146);
    group->SetHelpContext(6);
    GroupBox2 = group->widget();
    // The pointer array and the handler array are indexed alike. Button i is SpeedButton(i+3) and
    // pictures style i+1, so PressedStyle's index plus one is the style. BladeStyleCount may be at
    // most 5, the size of both arrays.
    platform::SpeedButton** styles[] = {&SpeedButton3, &SpeedButton4, &SpeedButton5, &SpeedButton6,
                                        &SpeedButton7};
    void (TForm1::*clicks[])() = {&TForm1::SpeedButton3Click, &TForm1::SpeedButton4Click,
                                  &TForm1::SpeedButton5Click, &TForm1::SpeedButton6Click,
                                  &TForm1::SpeedButton7Click};
    for (int i = 0; i < BladeStyleCount; ++i) {
        auto* button = Make<platform::SpeedButton>(GroupBox2, QString("SpeedButton%1").arg(i + 3),
                                                   &StyleGroup);
        *styles[i] = button;
        button->SetPicture(PlanformPicture(i + 1, {30, 110}));
        // With a 53-pixel step, five 50-pixel buttons span x 10 to 272 inside the 278-pixel group
        // box.
        button->SetBounds(10 + i * 53, 20, 50, 118);
        button->SetHint(QString("Blade style %1: double click to draw the blade").arg(i + 1));
        button->OnClick = [this, click = clicks[i]] { (this->*click)(); };
        button->OnDblClick = [this] { DrawBlade(); };
    }
    // SpeedButton5, style 3, is the starting style.
    SpeedButton5->SetDown(true);
}

void TForm1::BuildPitchTab()
{
    QWidget* t = TabSheet3;
    // The pitch at 75 % runs from 10 to 10000 mm and starts at 150, with help context 7. Only its
    // change and exit handlers are set; Edit4Change refreshes both pitch boxes.
    platform::SpinRow pitch = TabRow("Pitch @ 75%", "Edit4", "UpDown4", 14, 10, 10000, 1, 150, 7);
    pitch.OnChange = [this] { Edit4Change(); };
    pitch.OnExit = [this] { Edit4Exit(); };
    const platform::SpinRowControls made = AddSpinRow(t, pitch);
    Edit4 = made.Box;
    UpDown4 = made.Spin;

    const struct {
        platform::TrackBar** bar;
        platform::Edit** edit;
        const char* barName;
        const char* editName;
        const char* label;
        const char* hint;
        int y;
        void (TForm1::*change)();
    } rows[] = {{&TrackBar1, &Edit5, "TrackBar1", "Edit5", "Pitch @ Tip", "100%", 60,
                 &TForm1::TrackBar1Change},
                {&TrackBar2, &Edit6, "TrackBar2", "Edit6", "Pitch @ Root", "0 %", 140,
                 &TForm1::TrackBar2Change}};
    // Each row has a label, a track bar 24 pixels below it, and a read-only box beside the bar.
    // The box's start text "150" matches the starting pitch of 150 at 100 %.
    for (const auto& r : rows) {
        AddLabel(t, r.label, 12, r.y, 90);
        *r.bar = Make<platform::TrackBar>(t, r.barName, 0, 150, 10, 100);
        (*r.bar)->SetBounds(8, r.y + 24, 200, 34);
        (*r.bar)->SetHint(r.hint);
        (*r.bar)->OnChange = [this, change = r.change] { (this->*change)(); };
        *r.edit = AddSpinRow(t, {.Edit = r.editName,
                                 .EditX = 214,
                                 .Y = r.y + 28,
                                 .EditWidth = 44,
                                 .Unit = "mm.",
                                 .UnitX = 262,
                                 .UnitWidth = 30,
                                 .HelpContext = 7,
                                 .ReadOnly = true,
                                 .StartText = "150"})
                      .Box;
    }
}

void TForm1::BuildFoilTab()
{
    QWidget* t = TabSheet4;
    // The section's name box; UpDown9Click rewrites it whenever the section changes.
    Edit17 =
        AddSpinRow(
            t,
            {.Edit = "Edit17", .EditX = 14, .Y = 12, .EditWidth = 261, .StartText = "N.A.C.A 4412"})
            .Box;
    // Sections run from 1 to SectionCount with the arrows right of the box, and only the click
    // handler is wired.
    const auto section = AddSpinRow(t, {.Edit = "Edit18",
                                        .EditX = 14,
                                        .Y = 44,
                                        .EditWidth = 30,
                                        .UpDown = "UpDown9",
                                        .Min = 1,
                                        .Max = SectionCount,
                                        .Position = 1,
                                        .Side = platform::Arrows::Right,
                                        .OnClick = [this] { UpDown9Click(); }});
    Edit18 = section.Box;
    UpDown9 = section.Spin;
    Button1 = Make<platform::Button>(t, "Button1", "Characteristics");
    Button1->SetBounds(150, 42, 110, 25);
    Button1->OnClick = [this] { Button1Click(); };

    // Automatic Calculation starts unchecked.
    CheckBox2 = Make<platform::CheckBox>(t, "CheckBox2", "Automatic Calculation", false);
    CheckBox2->SetBounds(14, 82, 160, EditHeight);
    CheckBox2->OnClick = [this] { CheckBox2Click(); };

    AddLabel(t, "blade root", 8, 122, 62);
    // The station bar sits between the "blade root" and "blade tip" labels; its exit handler puts
    // it back at 75.
    TrackBar3 = Make<platform::TrackBar>(t, "TrackBar3", 5, 100, 24, 75);
    TrackBar3->SetBounds(70, 116, 150, 34);
    AddLabel(t, "blade tip", 226, 122, 62);
    TrackBar3->OnChange = [this] { TrackBar3Change(); };
    TrackBar3->OnExit = [this] { TrackBar3Exit(); };

    // The box is read-only, but its change handler carries the second pass of each recalculation,
    // so ProcessData depends on this connection.
    Edit15 = AddSpinRow(t, {.Caption = "Reynolds No.",
                            .CaptionX = 14,
                            .CaptionWidth = 80,
                            .Edit = "Edit15",
                            .EditX = 100,
                            .Y = 170,
                            .EditWidth = 90,
                            .HelpContext = 9,
                            .ReadOnly = true,
                            .OnChange = [this] { Edit15Change(); }})
                 .Box;
    // The box is painted in the button-face colour.
    Edit15->SetColor(platform::ButtonFace());
}

void TForm1::BuildAirTab()
{
    QWidget* t = TabSheet5;
    // The altitude runs from 0 to 10000 m in steps of 50 and starts at 50; its unit is changed to
    // metres.
    platform::SpinRow altitude = TabRow("Altitude", "Edit7", "UpDown5", 20, 0, 10000, 50, 50, 10);
    altitude.CaptionHint = "metres above Sea Level";
    altitude.Unit = "m.";
    altitude.OnChange = [this] { Edit7Change(); };
    altitude.OnExit = [this] { Edit7Exit(); };
    const platform::SpinRowControls made = AddSpinRow(t, altitude);
    Edit7 = made.Box;
    UpDown5 = made.Spin;

    // The density box is read-only; a double-click switches it between air and water.
    Edit8 = AddSpinRow(t, {.Caption = "Air Density",
                           .CaptionX = 12,
                           .CaptionWidth = 76,
                           .CaptionHint = "Kilogrammes per cubic metre",
                           .Edit = "Edit8",
                           .EditX = 90,
                           .Y = 60,
                           .EditWidth = 156,
                           .Unit = "Kg/m3",
                           .UnitX = 250,
                           .UnitHint = "Kilogrammes per cubic metre",
                           .HelpContext = 11,
                           .ReadOnly = true})
                .Box;
    Edit8->SetHint(AirHintStart);
    Edit8->OnDblClick = [this] { Edit8DblClick(); };
}

// The right-hand panel: the speeds above, the tip-speed gauge and the model's note, the results
// with their units below.
void TForm1::BuildPanel()
{
    // The panel starts at x 299, just right of the 297-pixel tab control.
    Panel1 = Make<platform::Panel>(client(), "Panel1");
    Panel1->SetBounds(299, 1, 220, 272);
    QWidget* t = Panel1->widget();
    BuildSpeedRows(t);

    // The gauge stays hidden until StationReynolds shows it.
    Gauge1 = Make<platform::PieGauge>(t, "Gauge1", 200, 340, 200);
    Gauge1->SetBounds(170, 70, 36, 36);
    Gauge1->SetHint("Tip speed > Mach 0.7 @ Sea Level");
    Gauge1->SetVisible(false);
    // The theory note stays hidden until ChooseTheory turns the momentum theory on; the blade note
    // also starts hidden.
    TheoryNote = AddLabel(t, "Momentum Theory", 10, 74, 160, 0, "TheoryNote");
    TheoryNote->SetHint("Figures from blade element momentum theory (Options)");
    TheoryNote->SetFontColor(QColor(0, 0, 128));
    TheoryNote->SetVisible(false);
    BladeNote = AddLabel(t, "", 10, 94, 158, 16, "BladeNote");
    BladeNote->SetFontColor(QColor(0, 0, 128));
    BladeNote->SetVisible(false);

    BuildResultRows(t);
    BuildUnitButtons(t);
}

// Air speed and speed: caption, arrows left of the box, hints that say the units.
void TForm1::BuildSpeedRows(QWidget* t)
{
    // Places the caption at x 10, the box at x 96 with width 56, and the arrows left of the box.
    auto speedRow = [](const char* caption, const char* hint, const char* edit, const char* upDown,
                       int y) {
        return platform::SpinRow{.Caption = caption,
                                 .CaptionX = 10,
                                 .CaptionWidth = 64,
                                 .CaptionHint = hint,
                                 .Edit = edit,
                                 .EditX = 96,
                                 .Y = y,
                                 .EditWidth = 56,
                                 .UpDown = upDown};
    };
    platform::SpinRow speeds[] = {
        speedRow("Air Speed", "Kilometres per hour", "Edit9", "UpDown6", 10),
        speedRow("R.P.M.", "revolutions per minute", "Edit10", "UpDown7", 40),
    };
    // The air speed goes up to 999 km/h and starts at 5.
    speeds[0].Max = 999;
    speeds[0].Position = 5;
    speeds[0].Unit = "K.p.h.";
    speeds[0].UnitX = 156;
    speeds[0].UnitHint = "Kilometres per hour";
    speeds[0].HelpContext = 12;
    speeds[0].OnChange = [this] { Edit9Change(); };
    speeds[0].OnExit = [this] { Edit9Exit(); };
    speeds[0].OnClick = [this] { UpDown6Click(); };
    // The speed runs from 1 to 30000 rpm in steps of 10 and starts at 10000.
    speeds[1].Min = 1;
    speeds[1].Max = 30000;
    speeds[1].Increment = 10;
    speeds[1].Position = 10000;
    speeds[1].HelpContext = 13;
    speeds[1].OnChange = [this] { Edit10Change(); };
    speeds[1].OnExit = [this] { Edit10Exit(); };
    speeds[1].OnClick = [this] { UpDown7Click(); };
    const platform::SpinRowControls airSpeed = AddSpinRow(t, speeds[0]);
    Edit9 = airSpeed.Box;
    UpDown6 = airSpeed.Spin;
    Edit9->SetBold();
    const platform::SpinRowControls rpm = AddSpinRow(t, speeds[1]);
    Edit10 = rpm.Box;
    UpDown7 = rpm.Spin;
}

void TForm1::BuildResultRows(QWidget* t)
{
    const struct {
        platform::Edit** edit;
        const char* name;
        const char* label;
        int y, width;
    } results[] = {{&Edit11, "Edit11", "Thrust", 118, 73},
                   {&Edit12, "Edit12", "Torque", 152, 73},
                   {&Edit13, "Edit13", "Power", 186, 73},
                   {&Edit14, "Edit14", "Efficiency", 220, 33}};
    for (const auto& r : results) {
        // Each box is 12 pixels wider than its listed width and 2 pixels taller than EditHeight,
        // and all four results are read-only.
        const platform::SpinRowControls made = AddSpinRow(t, {.Caption = r.label,
                                                              .CaptionX = 10,
                                                              .CaptionWidth = 70,
                                                              .Edit = r.name,
                                                              .EditX = 84,
                                                              .Y = r.y,
                                                              .EditWidth = r.width + 12,
                                                              .Height = EditHeight + 2,
                                                              .HelpContext = 14,
                                                              .ReadOnly = true});
        // A 13-pixel font, which overrides the client's 11 for the results.
        made.Caption->SetFontSize(13);
        made.Box->SetFontSize(13);
        *r.edit = made.Box;
    }
    Edit11->SetBold();
    // Efficiency is drawn without a frame on the button face, unlike the other three results.
    Edit14->SetFrame(false);
    Edit14->SetColor(platform::ButtonFace());
}

// The unit toggles beside the thrust and the power, and the fixed units of torque and efficiency.
void TForm1::BuildUnitButtons(QWidget* t)
{
    // Each group holds a single button, so it must be allowed to come up. Down means kilograms or
    // BHP, and up means newtons or watts, as the click handlers read it.
    ThrustUnitGroup.AllowAllUp = true;
    PowerUnitGroup.AllowAllUp = true;
    const struct {
        platform::SpeedButton** button;
        const char* name;
        platform::SpeedButtonGroup* group;
        const char* caption;
        int y;
        void (TForm1::*click)();
    } units[] = {{&SpeedButton13, "SpeedButton13", &ThrustUnitGroup, ThrustNewtons, 118,
                  &TForm1::SpeedButton13Click},
                 {&SpeedButton12, "SpeedButton12", &PowerUnitGroup, "Watts", 186,
                  &TForm1::SpeedButton12Click}};
    // Each unit button sits at x 172 on its result's row and starts up, showing newtons or watts.
    for (const auto& u : units) {
        *u.button = Make<platform::SpeedButton>(t, u.name, u.group);
        (*u.button)->SetCaption(u.caption);
        (*u.button)->SetBounds(172, u.y, 46, EditHeight + 2);
        (*u.button)->SetFlat(true);
        (*u.button)->SetFontSize(13);
        (*u.button)->OnClick = [this, click = u.click] { (this->*click)(); };
    }
    SpeedButton13->SetHint("Newtons");
    // Torque and efficiency have fixed units, so plain labels stand in for buttons.
    Label23 = AddLabel(t, "Nm", 176, 152, 30, 0, "Label23");
    Label23->SetHint("Newtons @ 1 metre");
    Label23->SetFontSize(13);
    Label29 = AddLabel(t, "%", 134, 220, 20, 0, "Label29");
    Label29->SetFontSize(13);
}

void TForm1::BuildMenu()
{
    QMenu* file = AddMenu("File1", "File");
    Open1 = AddMenuItem(file, "Open1", "Open", [this] { Open1Click(); });
    Save1 = AddMenuItem(file, "Save1", "Save", [this] { Save1Click(); });
    AddSeparator(file);
    OpenBladeGeometry1 = AddMenuItem(file, "OpenBladeGeometry1", "Open Blade Geometry\u2026",
                                     [this] { OpenBladeGeometry1Click(); });
    UsePlanform1 =
        AddMenuItem(file, "UsePlanform1", "Use Planform", [this] { UsePlanform1Click(); });
    // Use Planform starts disabled.
    UsePlanform1->setEnabled(false);
    AddSeparator(file, "N1");
    Exit1 = AddMenuItem(file, "Exit1", "Exit", [this] { Exit1Click(); });
    QMenu* options = AddMenu("Options1", "Options");
    Gearing = AddMenuItem(options, "Gearing", "Gearing", [this] { GearingClick(); });
    Electrics = AddMenuItem(options, "Electrics", "Electrics", [this] { ElectricsClick(); });
    AddSeparator(options, "N2");
    Blade1 = AddMenuItem(options, "Blade1", "Blade", [this] { DrawBlade(); });
    Aerofoil1 = AddMenuItem(options, "Aerofoil1", "Aerofoil", [this] { Aerofoil1Click(); });
    AddSeparator(options);
    // A checkable item: MomentumTheoryClick reads its tick, and ChooseTheory sets it at start.
    MomentumTheory = AddCheckMenuItem(options, "MomentumTheory", "Momentum Theory",
                                      [this] { MomentumTheoryClick(); });
    AddSeparator(options);
    PropellerLibrary1 = AddMenuItem(options, "PropellerLibrary1", "Propeller Library\u2026",
                                    [this] { PropellerLibrary1Click(); });
    CompareWithMeasured1 =
        AddMenuItem(options, "CompareWithMeasured1", "Compare with Measured\u2026",
                    [this] { CompareWithMeasured1Click(); });
    QMenu* help = AddMenu("Help1", "Help");
    Help2 = AddMenuItem(help, "Help2", "Help", [this] { Help2Click(); });
    AddSeparator(help, "N3");
    About1 = AddMenuItem(help, "About1", "About", [this] { About1Click(); });
}

} // namespace skyvane::ui
