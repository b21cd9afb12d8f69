// The gearing window's controls and their places.

#include "matching/Linker.h"
#include "ui/matching/Gearing.h"

#include <QGroupBox>
#include <QMainWindow>

namespace skyvane::ui {

namespace {

// Used by both turn-count boxes and both output boxes.
constexpr int BoxFontPixels = 13;
// Shared by the two spin rows and the two output boxes.
constexpr int HelpContext = 38;
// The controls take 156 pixels across; the window is wider so that a window manager's title bar,
// with its icon and three buttons, has room for the whole caption.
constexpr QSize ControlsSize(156, 292);
// The controls are centred, so (176 - 156) / 2 = 10 pixels are left on each side.
constexpr int ClientWidth = 176;

} // namespace

TForm5::TForm5(platform::Platform& platform, Model& model, Windows& windows)
    : Form(platform, "Form5", "Gearing", QSize(ClientWidth, ControlsSize.height()), false),
      model_(model), windows_(windows)
{
    SetBorderIcons({.Minimize = true, .Help = true});
    PlaceFrameAt(QPoint(700, 190)); // right of the motor window, below the battery window
    QFont font = client()->font();
    font.setPixelSize(11);
    client()->setFont(font);
    controls_ = new QWidget(client());
    controls_->setObjectName("Controls");
    controls_->setGeometry(
        QRect(QPoint((ClientWidth - ControlsSize.width()) / 2, 0), ControlsSize));

    // Every solve of a "Both" chain gets the same chain budget, so the time limit covers the whole
    // chain. Before the first chain starts, chainBudget_ is empty and no budget is passed. Tests
    // may replace Solve after construction.
    Solve = [this](Model& m, double airSpeed, OperatingPoint& out) {
        SolveOperatingPoint(m, airSpeed, out, nullptr, chainBudget_ ? &*chainBudget_ : nullptr);
    };

    Label1 = AddLabel(controls_, "Connected To :", 8, 4, 140, 18, "Label1");
    BuildConnectionGroup();
    BuildTurnCounts();
    BuildOutputBox();
}

void TForm5::BuildConnectionGroup()
{
    GroupBox1 = Make<platform::GroupBox>(controls_, "GroupBox1", "");
    GroupBox1->SetBounds(6, 22, 144, 100);
    QWidget* g = GroupBox1->widget();
    const struct {
        platform::SpeedButton** button;
        const char* name;
        platform::Label** label;
        const char* labelName;
        const char* caption;
        void (TForm5::*click)();
    } buttons[] = {
        {&SpeedButton1, "SpeedButton1", &Label2, "Label2", "Prop.", &TForm5::SpeedButton1Click},
        {&SpeedButton2, "SpeedButton2", &Label3, "Label3", "Both", &TForm5::SpeedButton2Click},
        {&SpeedButton3, "SpeedButton3", &Label4, "Label4", "Motor", &TForm5::SpeedButton3Click},
    };
    // Buttons 42 wide at a step of 45 sit at x = 6, 51 and 96; the last ends at 138, inside the
    // group's width of 144.
    int x = 6;
    // Each button joins ConnectionGroup, and its lambda copies the member pointer, so the table
    // need not outlive the constructor.
    for (const auto& b : buttons) {
        *b.button = Make<platform::SpeedButton>(g, b.name, &ConnectionGroup);
        (*b.button)->SetBounds(x, 12, 42, 57);
        (*b.button)->OnClick = [this, click = b.click] { (this->*click)(); };
        *b.label = AddLabel(g, b.caption, x, 72, 42, 18, b.labelName);
        (*b.label)->SetAlignment(Qt::AlignCenter);
        x += 45;
    }
}

// Propeller-shaft turns : motor-shaft turns, each with its arrows on the left.
void TForm5::BuildTurnCounts()
{
    const struct {
        platform::Edit** box;
        platform::UpDown** spin;
        const char* edit;
        const char* upDown;
        int x, width, max;
        const char* hint;
        void (TForm5::*exit)();
        void (TForm5::*click)();
    } counts[] = {
        {&Edit1, &UpDown1, "Edit1", "UpDown1", 24, 40, 999, "Prop-Shaft Turns", &TForm5::Edit1Exit,
         &TForm5::UpDown1Click},
        {&Edit2, &UpDown2, "Edit2", "UpDown2", 98, 50, 9999, "Motor-Shaft Turns",
         &TForm5::Edit2Exit, &TForm5::UpDown2Click},
    };
    // Min 1 keeps both positions above zero, and Connected divides by UpDown2's position. Both
    // start at 1, a ratio of 1, the same as FormCreate's GearRatio.
    for (const auto& c : counts) {
        const platform::SpinRowControls made =
            AddSpinRow(controls_, {.Edit = c.edit,
                                   .EditX = c.x,
                                   .Y = 132,
                                   .EditWidth = c.width,
                                   .Height = 24,
                                   .UpDown = c.upDown,
                                   .Min = 1,
                                   .Max = c.max,
                                   .Position = 1,
                                   .Side = platform::Arrows::Left,
                                   .HelpContext = HelpContext,
                                   .OnExit = [this, exit = c.exit] { (this->*exit)(); },
                                   .OnClick = [this, click = c.click] { (this->*click)(); }});
        *c.box = made.Box;
        *c.spin = made.Spin;
        made.Box->SetHint(c.hint);
        made.Box->SetFontSize(BoxFontPixels);
    }
    // The colon sits between the first box, which ends at x = 64, and the second row.
    Label5 = AddLabel(controls_, ":", 66, 126, 14, 32, "Label5");
    Label5->SetFontSize(24);
    Label5->SetBold();
    Label5->SetAlignment(Qt::AlignCenter);
}

void TForm5::BuildOutputBox()
{
    Panel1 = Make<platform::Panel>(controls_, "Panel1");
    Panel1->SetBounds(6, 166, 144, 120);
    Panel1->SetBevels(platform::Bevel::Lowered, platform::Bevel::None);
    QWidget* p = Panel1->widget();
    // Connected shows this label, FormDeactivate shows it again, and EngageBoth shows it only when
    // the chain was cut.
    Label8 = AddLabel(p, "Unconnected Output", 4, 4, 136, 18, "Label8");
    Label8->SetAlignment(Qt::AlignCenter);
    Label6 = AddLabel(p, "R.P.M.", 8, 26, 120, 16, "Label6");
    Label7 = AddLabel(p, "Torque", 8, 70, 120, 16, "Label7");
    const struct {
        platform::Edit** box;
        const char* name;
        int y;
    } outputs[] = {{&Edit3, "Edit3", 42}, {&Edit4, "Edit4", 86}};
    for (const auto& o : outputs) {
        *o.box = Make<platform::Edit>(p, o.name);
        platform::Edit* box = *o.box;
        box->SetBounds(8, o.y, 128, 24);
        box->SetReadOnly(true); // what the connection gives; nothing to type here
        box->SetFontSize(BoxFontPixels);
        box->SetHelpContext(HelpContext);
        // The same text FormDeactivate puts back when "Both" lets go.
        box->SetText(UnconnectedText);
    }
}

} // namespace skyvane::ui
