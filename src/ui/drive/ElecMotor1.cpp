// The motor window's handlers: its entries with their clamps, the refresh and the recalculation,
// the motor file commands and the commands that show other windows.

#include "ui/drive/ElecMotor1.h"

#include "core/Checked.h"
#include "core/Faults.h"
#include "core/NumberText.h"
#include "core/ResultText.h"
#include "core/ScopeExit.h"
#include "files/DataFiles.h"
#include "ui/charts/ElecMotor2.h"
#include "ui/charts/ElecMotor3.h"
#include "ui/drive/Battery.h"
#include "ui/drive/DriveWindow.h"
#include "ui/drive/Endurance.h"
#include "ui/matching/Calibrate.h"
#include "ui/matching/Gearing.h"

namespace skyvane::ui {

namespace {

const QString OpenFilter = "Electric Motor data            ( *. md)|*.md|All  Files                "
                           "             ( * . *  )|*.*";
const QString SaveFilter = "Electric Motor data          ( *.md )|*.md|All Files                   "
                           "         ( * . *  )|*.*";

// Holds the boxes' handlers off while a refresh writes the boxes, and lets them go however the
// refresh ends, a fault included.
auto Refreshing(int& guard)
{
    guard = 1;
    return ScopeExit([&guard] { guard = 0; });
}

} // namespace

const QString TForm6::WeakBatteryText = "The battery cannot drive the motor's no-load current.";
// Below full throttle it is the controller, not the battery, that keeps the current low.
const QString TForm6::WeakThrottleText =
    "At this throttle the motor cannot draw its no-load current.";

// ---- Creation, showing, activation

void TForm6::FormCreate()
{
    EditGuard = 0;
    MotorReadEdits();
}

void TForm6::FormShow()
{
    eventLatch_.Run([this] { MotorRecalculate(); });
}

void TForm6::FormActivate()
{
    eventLatch_.Run([this] { MotorRecalculate(); });
}

// ---- The three routines

void TForm6::MotorReadEdits()
{
    m_.NoLoadCurrent = Number(*Edit1);
    m_.NoLoadRpm = Number(*Edit2);
    m_.RatedVoltage = Number(*Edit3);
    m_.RpmPerVolt = Number(*Edit4);
    m_.StallCurrent = Number(*Edit5);
    m_.OperatingRpm = WholeRpm();
    m_.OperatingCurrent = Number(*Edit10);
    m_.BatteryEmf = Number(*Edit8);
}

void TForm6::MotorRefresh()
{
    const auto refreshing = Refreshing(EditGuard);
    Edit1->SetNumber(RoundToDecimals(m_.NoLoadCurrent, 1));
    UpDown1->SetPosition(PositionOf(RoundHalfEven(Number(*Edit1) * 10)));
    Edit2->SetNumber(RoundHalfEven(m_.NoLoadRpm));
    UpDown2->SetPosition(PositionOf(RoundHalfEven(Number(*Edit2))));
    Edit3->SetNumber(RoundToDecimals(m_.RatedVoltage, 1));
    UpDown3->SetPosition(PositionOf(RoundHalfEven(Number(*Edit3) * 10)));
    Edit4->SetNumber(RoundHalfEven(m_.RpmPerVolt));
    Edit5->SetNumber(RoundHalfEven(m_.StallCurrent));
    UpDown5->SetPosition(PositionOf(RoundHalfEven(Number(*Edit5))));
    Edit8->SetNumber(RoundToDecimals(m_.BatteryEmf, 1));
    UpDown8->SetPosition(PositionOf(RoundHalfEven(Number(*Edit8) * 10)));
    // The battery window is made after this one; its creation shows the armature itself. A new
    // text runs its handler, which takes the resistance back to four decimals.
    if (windows_.Battery)
        windows_.Battery->Edit6->SetNumber(RoundToDecimals(c_.ArmatureResistance, 4));
}

void TForm6::MotorRecalculate()
{
    if (!throttleMoving_)
        throttleCurrent_.reset(); // an operating point of its own: the next throttle keeps it
    MotorRefresh();
    m_.OperatingRpm = RoundHalfEven(MotorAtOperatingRpm(m_, c_, Throttle()));
    {
        const auto refreshing = Refreshing(EditGuard);
        // The arrows stop at their range, the box does not: it shows the speed the results
        // below belong to, also beyond the arrows' end.
        UpDown9->SetPosition(PositionOf(m_.OperatingRpm));
        Edit9->SetNumber(m_.OperatingRpm);
        Edit10->SetNumber(RoundToDecimals(m_.OperatingCurrent, 1));
        UpDown10->SetPosition(PositionOf(RoundHalfEven(Number(*Edit10) * 10)));
    }
    // Cut, not rounded.
    Edit6->SetNumber(CutToDecimals(m_.OperatingTorque, 5));
    Edit7->SetNumber(CutToDecimals(m_.OperatingInputPower, 3));
    Edit11->SetNumber(CutToDecimals(m_.OperatingEfficiency, 3));
    WeakBattery->SetCaption(Throttle() == FullThrottle ? WeakBatteryText : WeakThrottleText);
    WeakBattery->SetVisible(!DrivesNoLoadCurrent());
    // The gearing window follows the motor; it may write a new speed into Edit9, whose
    // recalculation comes back here.
    if (windows_.Gearing && windows_.Gearing->Visible())
        windows_.Gearing->Connected();
}

// ---- The boxes

bool TForm6::Accepts(const platform::Edit& edit) const
{
    // An invalid text changes nothing, and blocks nothing either: the next number typed into any
    // box is taken, and its refresh puts the stored values back into the other boxes.
    return EditGuard == 0 && TextCode(edit) == 0;
}

double TForm6::NoLoadBackEmf() const
{
    return Finite(m_.RatedVoltage - m_.NoLoadCurrent * c_.ArmatureResistance);
}

double TForm6::CurrentAt(double rpm) const
{
    return CurrentAtRpm(m_, c_, Throttle(), rpm);
}

double TForm6::RpmAt(double current) const
{
    return RpmAtCurrent(m_, c_, Throttle(), current);
}

bool TForm6::DrivesNoLoadCurrent() const
{
    const double t = Throttle();
    const double R = c_.ArmatureResistance + t * t * c_.CircuitResistance;
    return R == 0 || !(t * m_.BatteryEmf / R < m_.NoLoadCurrent);
}

double TForm6::WholeRpm() const
{
    const auto whole = ParseWhole(Edit9->Text().toStdString());
    if (!whole)
        throw ConvertError("'" + Edit9->Text().toStdString() + "' is not a valid integer value");
    return static_cast<double>(*whole);
}

// The no-load current, to 0.01 A, with the speed constant that keeps the no-load speed.
void TForm6::Edit1Change()
{
    if (!Accepts(*Edit1))
        return;
    const double Ra = c_.ArmatureResistance;
    m_.NoLoadCurrent = RoundToDecimals(Number(*Edit1), 2);
    if (m_.NoLoadCurrent >= Div(m_.RatedVoltage, Ra))
        m_.NoLoadCurrent = Div(m_.RatedVoltage - Div(m_.NoLoadRpm, m_.RpmPerVolt), Ra);
    m_.RpmPerVolt = Div(m_.NoLoadRpm, NoLoadBackEmf());
    if (m_.NoLoadCurrent > m_.OperatingCurrent)
        Edit10->SetNumber(RoundToDecimals(m_.NoLoadCurrent, 1));
    MotorRecalculate();
}

// The no-load speed, keeping the voltage rating and moving the speed constant.
void TForm6::Edit2Change()
{
    if (!Accepts(*Edit2))
        return;
    double& N0 = m_.NoLoadRpm;
    N0 = Number(*Edit2);
    if (N0 <= 100)
        N0 = 100;
    if (N0 > 32000)
        N0 = 32000;
    if (Div(N0, NoLoadBackEmf()) >= 30000)
        N0 = NoLoadBackEmf() * 30000;
    if (Div(N0, NoLoadBackEmf()) <= 1)
        N0 = NoLoadBackEmf();
    m_.RpmPerVolt = Div(N0, NoLoadBackEmf());
    MotorRecalculate();
}

// The voltage rating, keeping the no-load speed.
void TForm6::Edit3Change()
{
    if (!Accepts(*Edit3))
        return;
    double& Vr = m_.RatedVoltage;
    const double N0 = m_.NoLoadRpm;
    const double I0Ra = Finite(m_.NoLoadCurrent * c_.ArmatureResistance);
    const double lowest = Finite(m_.NoLoadCurrent * 3 * c_.ArmatureResistance);
    Vr = Number(*Edit3);
    if (Vr <= lowest)
        Vr = lowest;
    if (Vr > 1000)
        Vr = 1000;
    if (NoLoadBackEmf() * 30000 <= N0)
        Vr = N0 * (1.0 / 30000) + I0Ra; // the speed constant becomes 30000
    if (NoLoadBackEmf() >= N0)
        Vr = N0 + I0Ra; // the speed constant becomes 1
    m_.RpmPerVolt = Div(N0, NoLoadBackEmf());
    // After the speed constant, which still used the previous armature resistance.
    c_.ArmatureResistance = Div(Vr, m_.StallCurrent);
    MotorRecalculate();
}

// The speed constant, keeping the voltage rating and moving the no-load speed.
void TForm6::Edit4Change()
{
    if (!Accepts(*Edit4))
        return;
    double& Kv = m_.RpmPerVolt;
    const double d = NoLoadBackEmf();
    Kv = Number(*Edit4);
    if (Kv <= 1)
        Kv = 1;
    if (Kv > 30000)
        Kv = 30000;
    if (d * Kv > 32000)
        Kv = Div(32000, d);
    if (d * Kv < 100)
        Kv = Div(100, d);
    m_.NoLoadRpm = Finite(d * Kv);
    MotorRecalculate();
}

// The stall current, setting the armature resistance and keeping the no-load speed.
void TForm6::Edit5Change()
{
    if (!Accepts(*Edit5))
        return;
    double& Is = m_.StallCurrent;
    const double I0 = m_.NoLoadCurrent, Vr = m_.RatedVoltage, Kv = m_.RpmPerVolt;
    // The no-load speed that a stall current would give with the present speed constant, and the
    // stall current that gives a no-load speed.
    const auto noLoadRpm = [&] { return Finite(Kv * Vr * (1 - Div(I0, Is))); };
    const auto stallFor = [&](double rpm) { return Div(I0, 1 - Div(rpm, Finite(Vr * Kv))); };
    Is = Number(*Edit5);
    if (Is <= 3 * I0)
        Is = 3 * I0;
    if (Is > 30000)
        Is = 30000;
    if (noLoadRpm() > 32000)
        Is = stallFor(32000);
    if (noLoadRpm() < 100)
        Is = stallFor(100);
    c_.ArmatureResistance = Div(Vr, Is);
    m_.RpmPerVolt = Div(m_.NoLoadRpm, NoLoadBackEmf());
    MotorRecalculate();
}

// The battery voltage, keeping the operating current and moving the speed.
void TForm6::Edit8Change()
{
    if (!Accepts(*Edit8))
        return;
    const double typed = Number(*Edit8);
    m_.BatteryEmf = typed < 1.2 ? 1.2 : typed;
    KeepCurrentMoveSpeed();
    MotorRecalculate();
}

void TForm6::KeepCurrentMoveSpeed()
{
    KeepCurrentMoveSpeed(m_.OperatingCurrent);
}

void TForm6::KeepCurrentMoveSpeed(double current)
{
    const double atCurrent = RpmAt(current);
    m_.OperatingRpm = atCurrent > 0 ? atCurrent : RpmAt(m_.NoLoadCurrent);
}

// A new throttle is a new voltage for the motor: as for a new battery voltage, the operating
// current stays and the speed moves. The current kept is the one before the throttle began to
// move, not the last one: a throttle typed digit by digit (8, then 80) passes through a throttle
// at which the motor cannot draw it, which would otherwise leave the motor at the no-load current.
void TForm6::ThrottleChanged()
{
    if (!throttleCurrent_)
        throttleCurrent_ = m_.OperatingCurrent;
    KeepCurrentMoveSpeed(*throttleCurrent_);
    if (!Visible())
        return;
    throttleMoving_ = true;
    const ScopeExit moved([this] { throttleMoving_ = false; });
    MotorRecalculate();
}

// The operating speed, kept between the no-load speed and the speed at the stall current. A
// stall current below the no-load current (a motor file can hold one) leaves no speed between
// the two, and the two limits would undo each other for ever: the no-load limit alone holds then.
void TForm6::Edit9Change()
{
    if (!Accepts(*Edit9))
        return;
    if (CurrentAt(WholeRpm()) < m_.NoLoadCurrent)
        Edit9->SetNumber(Trunc(RpmAt(m_.NoLoadCurrent)));
    if (m_.StallCurrent >= m_.NoLoadCurrent && CurrentAt(WholeRpm()) > m_.StallCurrent)
        Edit9->SetNumber(Trunc(RpmAt(m_.StallCurrent)));
    m_.OperatingRpm = UpDown9->Position();
    MotorRecalculate();
}

// The operating current, keeping the battery voltage and moving the speed. When the battery
// cannot drive even the no-load current through the resistances, no current lies between the two
// limits, and each would undo the other for ever: the battery's limit alone holds then, the motor
// stands still, and the window says why.
void TForm6::Edit10Change()
{
    if (!Accepts(*Edit10))
        return;
    const double R = LoopResistance(c_, Throttle());
    if (Number(*Edit10) < m_.NoLoadCurrent && DrivesNoLoadCurrent())
        Edit10->SetNumber(RoundToDecimals(m_.NoLoadCurrent, 4));
    const double limit = StillCurrent(m_, c_, Throttle());
    if (Number(*Edit10) > limit)
        Edit10->SetNumber(RoundToDecimals(limit, 4));
    m_.OperatingCurrent = RoundToDecimals(Number(*Edit10), 2);
    const double backEmf = Finite(Throttle() * m_.BatteryEmf - m_.OperatingCurrent * R);
    m_.OperatingRpm = backEmf > 0 ? Finite(m_.RpmPerVolt * backEmf) : 0;
    MotorRecalculate();
}

void TForm6::UpDown1Click()
{
    Edit1->SetNumber(UpDown1->Position() * 0.1);
}

void TForm6::UpDown3Click()
{
    Edit3->SetNumber(UpDown3->Position() * 0.1);
}

void TForm6::UpDown5Click()
{
    Edit5->SetNumber(UpDown5->Position());
}

void TForm6::UpDown8Click()
{
    Edit8->SetNumber(UpDown8->Position() * 0.1);
}

void TForm6::UpDown10Click()
{
    Edit10->SetNumber(UpDown10->Position() * 0.1);
}

// ---- Menu and picture buttons

void TForm6::Open1Click()
{
    if (const auto r = OpenThroughDialog(OpenFilter, "md", ReadMotorFile))
        ApplyMotorRecord(*r, m_, c_); // as read: no clamps
    // Cancelling the dialog recalculates all the same.
    eventLatch_.RunAlways([this] { MotorRecalculate(); });
}

void TForm6::Save1Click()
{
    eventLatch_.RunAlways([this] { MotorRecalculate(); });
    SaveThroughDialog(SaveFilter, "md", [this](const std::string& path) {
        WriteMotorFile(path, MotorRecordOf(m_, c_));
    });
}

void TForm6::Exit1Click()
{
    Close();
    windows_.Battery->Close();
    windows_.MotorChart->Close();
}

void TForm6::Gearing1Click()
{
    windows_.Gearing->Show();
}

void TForm6::Resistance1Click()
{
    windows_.Battery->Show();
}

void TForm6::Calibrate1Click()
{
    windows_.Calibration->Show();
}

// The two charts side by side, not one on top of the other.
void TForm6::MotorGraph1Click()
{
    windows_.MotorChart->ShowBeside(*windows_.LinkedChart);
    windows_.MotorChart->Show();
}

void TForm6::PropMotor1Click()
{
    Gearing1Click();
    windows_.LinkedChart->ShowBeside(*windows_.MotorChart);
    windows_.LinkedChart->Show();
    windows_.Gearing->StepAsideFrom(*windows_.LinkedChart); // its buttons stay within reach
    windows_.LinkedChart->LinkSys();
}

void TForm6::Endurance1Click()
{
    windows_.Endurance->Show();
}

void TForm6::Image1Click()
{
    MotorGraph1Click();
}

void TForm6::Image2Click()
{
    Resistance1Click();
}

void TForm6::Image4DblClick()
{
    Calibrate1Click();
}

void TForm6::Image3Click()
{
    PropMotor1Click();
}

void TForm6::Help2Click()
{
    platform().HelpTopic("eleccontents");
}

} // namespace skyvane::ui
