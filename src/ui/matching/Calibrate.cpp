// The resistance calibration window: its controls, the calculation and the transfer.

#include "ui/matching/Calibrate.h"

#include "core/Checked.h"
#include "core/NumberText.h"
#include "core/ResultText.h"
#include "ui/drive/Battery.h"
#include "ui/drive/DriveWindow.h"

#include <QMainWindow>

namespace skyvane::ui {

namespace {

const QString NoResult = " - - - - ";
constexpr double ResistanceLimit = 100; // [ohm]: a result at or above it is no measurement

} // namespace

TForm10::TForm10(platform::Platform& platform, Model& model, Windows& windows)
    : Form(platform, "Form10", "Resistance Calibration Measurements", QSize(517, 162), false),
      model_(model), windows_(windows)
{
    SetBorderIcons({.Minimize = true});
    PlaceFrameAt(QPoint(700, 530)); // below the gearing window
    QFont font = client()->font();
    font.setPixelSize(11);
    client()->setFont(font);
    QWidget* c = client();

    Label9 = AddLabel(c,
                      "With your prop and motor selected, enter these values measured with a "
                      "Voltmeter and a Tachometer",
                      10, 4, 500, 32, "Label9");
    Label9->SetWordWrap(true);

    // Each box with its caption; the two run measurements inside the bevel.
    Label1 = AddLabel(c, "Unconnected Battery Voltage", 18, 40, 180, 0, "Label1");
    Bevel1 = Make<platform::Panel>(c, "Bevel1");
    Bevel1->SetBounds(10, 68, 290, 86);
    Bevel1->SetBevels(platform::Bevel::Lowered, platform::Bevel::None);
    QWidget* b = Bevel1->widget();
    Label4 = AddLabel(b, "Measurements during a normal static run ", 8, 4, 270, 18, "Label4");
    Label2 = AddLabel(b, "Propeller RPM", 8, 28, 180, 0, "Label2");
    Label3 = AddLabel(b, "Volts across Motor @ Prop RPM", 8, 56, 180, 0, "Label3");
    const struct {
        platform::Edit** box;
        const char* name;
        QWidget* parent;
        int x, y;
        void (TForm10::*change)();
    } inputs[] = {{&Edit1, "Edit1", c, 210, 40, &TForm10::Edit1Change},
                  {&Edit2, "Edit2", b, 200, 28, &TForm10::Edit2Change},
                  {&Edit3, "Edit3", b, 200, 56, &TForm10::Edit3Change}};
    for (const auto& in : inputs) {
        *in.box = Make<platform::Edit>(in.parent, in.name);
        (*in.box)->SetBounds(in.x, in.y, 80, 21);
        (*in.box)->SetText("0"); // no handler yet: nothing to calculate
        (*in.box)->OnChange = [this, change = in.change] { (this->*change)(); };
    }

    Label5 = AddLabel(c, "Calculated:", 330, 40, 170, 0, "Label5");
    Label5->SetBold();
    Label6 = AddLabel(c, "Cells + Circuit", 330, 62, 170, 18, "Label6");
    Label7 = AddLabel(c, "Approx. Resistance", 330, 80, 170, 18, "Label7");
    Edit4 = Make<platform::Edit>(c, "Edit4");
    Edit4->SetBounds(330, 106, 100, 21);
    Edit4->SetReadOnly(true);
    Edit4->SetCursor(Qt::PointingHandCursor);
    Edit4->SetHint("Double Click to Transfer");
    Edit4->SetText("0");
    Edit4->OnDblClick = [this] { Edit4DblClick(); };
    Label8 = AddLabel(c, "Ohms", 436, 106, 40, 0, "Label8");
}

// Made last of all windows, after the motor window has read the battery voltage.
void TForm10::FormCreate()
{
    Vb = 0;
    Np = 0;
    Vm = 0;
    Rc = 0;
    Edit1->SetNumber(RoundToDecimals(model_.Motor.BatteryEmf, 3));
}

// During the run the same current flows through the cells and circuit, (Vb - Vm) / Rc, and
// through the armature, (Vm - E) / Ra, with E the motor's back EMF at its speed.
void TForm10::CalcCircuitResistance()
{
    Vb = Number(*Edit1);
    Np = Number(*Edit2);
    Vm = Number(*Edit3);
    // The motor turns at the propeller's speed divided by the gear ratio (propeller-shaft turns
    // per motor-shaft turn).
    const double motorRpm = Div(Np, model_.GearRatio);
    const double backEmf = Div(motorRpm, model_.Motor.RpmPerVolt);
    const double Ra = model_.Circuit.ArmatureResistance;
    Rc = Vm - backEmf > 0 ? Div(Finite((Vb - Vm) * Ra), Vm - backEmf) : 0;
    if (Rc >= 0 && Rc < ResistanceLimit)
        Edit4->SetNumber(RoundToDecimals(Rc, 4));
    else
        Edit4->SetText(NoResult);
}

void TForm10::EditChange(const platform::Edit& edit)
{
    if (TextCode(edit) == 0)
        CalcCircuitResistance();
}

void TForm10::Edit1Change()
{
    EditChange(*Edit1);
}

void TForm10::Edit2Change()
{
    EditChange(*Edit2);
}

void TForm10::Edit3Change()
{
    EditChange(*Edit3);
}

// A resistance of 0 is no calibration, and one of 100 ohm or more no measurement. The battery
// window's box takes it to four decimals and its handler takes it back from there.
void TForm10::Edit4DblClick()
{
    if (Rc <= 0 || Rc >= ResistanceLimit)
        return;
    model_.Circuit.CircuitResistance = Rc;
    windows_.Battery->Edit7->SetNumber(RoundToDecimals(Rc, 4));
}

} // namespace skyvane::ui
