/*
 * Handles the main window's events and keeps the shared PropellerState p_, which is the model's
 * propeller, in step with the controls. Almost every handler ends in ProcessData, which reads the
 * controls into p_, integrates and shows thrust, torque, power and efficiency. It then writes the
 * Reynolds number at station 75 into Edit15, whose change handler reads and integrates once more.
 * Handlers that change the planform call ChordDistribution before ProcessData, so the integration
 * uses the new chords. Open and Save move the controls to and from a PropellerRecord file, while
 * the theory choice is kept in the platform settings.
 */
#include "ui/skyvane1.h"

#include "core/Aerofoil.h"
#include "core/NumberText.h"
#include "core/Planform.h"
#include "core/ResultText.h"
#include "files/DataFiles.h"
#include "ui/skyvane2.h"
#include "ui/skyvane3.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/matching/Gearing.h"
#include "ui/skyvane4.h"

#include <QAction>
#include <QMainWindow>

#include <cstdint>

namespace skyvane::ui {

namespace {

// Edit8 shows this word instead of a number while water is in use; Edit8DblClick switches between
// it and the computed air density.
constexpr const char* WaterText = "WATER";
constexpr const char* AirHintAgain = "Double Click water density @ 1000 Kg/m3";
constexpr const char* WaterHint = "Double Click for air";
constexpr const char* ThrustKilograms = "Kg      ";
// The settings key that MomentumTheoryClick writes as "momentum" or "classic" and FormCreate reads
// back.
constexpr const char* TheorySetting = "PropellerTheory";

// Pairs of description and pattern separated by '|', handed to the platform's dialogs together
// with the default extension "pd".
const QString OpenFilter =
    "Skyvane data    ( *.pd )|*.pd|All files                         ( *. *  )|*.*";
const QString SaveFilter =
    "Skyvane data         ( *.pd )|*.pd|All Files                            ( *. *   )|*.*";

} // namespace

// ---- Start-up and recalculation

void TForm1::FormCreate()
{
    // Sections are numbered from 1, so the model starts on the first section, which is also
    // UpDown9's starting position.
    p_.Section = 1;
    // The density and the planform are set up here, before FormActivate runs the first
    // recalculation.
    AirDensity();
    ChordDistribution();
    // A stored value other than "momentum", or no stored value at all, selects the classic theory.
    ChooseTheory(platform().Setting(TheorySetting) == "momentum");
}

void TForm1::FormActivate()
{
    // The results are recomputed from the controls' current values each time the window is
    // activated.
    ProcessData();
}

DeviceKind TForm1::Device() const
{
    // Unless the propeller button is down, the device counts as a ducted fan.
    return SpeedButton1->Down() ? DeviceKind::Propeller : DeviceKind::DuctedFan;
}

int TForm1::PressedStyle() const
{
    // Returns the 1-based index of the first pressed style button. SpeedButton5, which is pressed
    // at start, gives 3; if no button is down, the result is style 1.
    const std::vector<platform::SpeedButton*>& styles = StyleGroup.Buttons;
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (styles[i]->Down())
            return static_cast<int>(i) + 1;
    return 1;
}

void TForm1::ReadInputs()
{
    // Every control feeds this one PropellerInputs, which the core's ReadInputs copies into p_.
    PropellerInputs in;
    in.DiameterMm = UpDown2->Position();
    in.WidthMm = UpDown3->Position();
    in.Kmh = UpDown6->Position();
    in.Rpm = UpDown7->Position();
    in.PitchMm = UpDown4->Position();
    in.RootPct = TrackBar2->Position();
    in.TipPct = TrackBar1->Position();
    in.BladeCount = UpDown1->Position();
    in.Device = Device();
    in.BladeStyle = PressedStyle();
    in.CutSpinner = CheckBox1->Checked();
    in.AutoReynolds = CheckBox2->Checked();
    skyvane::ReadInputs(p_, in);
}

void TForm1::AirDensity()
{
    // The core computes the density for the altitude in metres, stores it in p_ and returns the
    // text to show.
    Edit8->SetText(QString::fromStdString(skyvane::AirDensity(p_, UpDown5->Position())));
}

void TForm1::ChordDistribution()
{
    // These two are copied into p_ first because ReadInputs may not have run since they changed,
    // and the planform depends on them.
    p_.BladeStyle = PressedStyle();
    p_.CutSpinner = CheckBox1->Checked();
    skyvane::ChordDistribution(p_);
}

void TForm1::ProcessData()
{
    // The order matters: Integrate uses the inputs just read, and DisplayResults shows what
    // Integrate has just stored in p_.
    ReadInputs();
    Integrate(p_);
    DisplayResults();
    // 75 is the station that TrackBar3 returns to on exit. A new value in Edit15 starts
    // Edit15Change, the second pass.
    StationReynolds(75);
}

void TForm1::StationReynolds(int station)
{
    // The core decides whether the tip-speed gauge appears; its progress is set only while it is
    // visible.
    const StationReading reading = skyvane::StationReynolds(p_, station);
    Edit15->SetNumber(reading.Reynolds); // a new number runs the second pass
    Gauge1->SetVisible(reading.GaugeVisible);
    if (reading.GaugeVisible)
        Gauge1->SetProgress(reading.GaugeProgress);
}

void TForm1::DisplayResults()
{
    // Thrust is shown in kilograms while SpeedButton13 is down, and power in horsepower while
    // SpeedButton12 is down.
    Edit11->SetText(QString::fromStdString(ThrustText(p_.Thrust, SpeedButton13->Down())));
    Edit12->SetText(QString::fromStdString(TorqueText(p_.Torque)));
    Edit13->SetText(QString::fromStdString(PowerText(p_.Power, SpeedButton12->Down())));
    Edit14->SetText(QString::fromStdString(EfficiencyText(p_.Efficiency)));
    // The gearing window follows the propeller; it may write a new speed into Edit10, whose
    // recalculation comes back here.
    if (windows_.Gearing && windows_.Gearing->Visible())
        windows_.Gearing->Connected();
}

void TForm1::Edit15Change()
{
    // The second pass leaves Edit15 alone, which is why the chain stops here.
    ReadInputs();
    Integrate(p_);
    DisplayResults();
}

// ---- Device tab

void TForm1::FollowDevice()
{
    // Only a propeller may use styles 2 to 5. A ducted fan disables SpeedButton4 to SpeedButton7
    // and presses SpeedButton3, style 1, the one button left enabled.
    const bool propeller = Device() == DeviceKind::Propeller;
    for (auto* style : {SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7})
        style->SetEnabled(propeller);
    if (!propeller)
        SpeedButton3->SetDown(true);
}

void TForm1::SpeedButton1Click()
{
    FollowDevice();
    ProcessData();
}

void TForm1::SpeedButton2Click()
{
    // A ducted fan has constant-chord blades: compute with the planform the buttons show.
    FollowDevice();
    ChordDistribution();
    ProcessData();
}

void TForm1::UpDown1Click()
{
    ProcessData();
}

// ---- Blade tab

void TForm1::Edit2Change()
{
    ProcessData();
}
void TForm1::Edit3Change()
{
    ProcessData();
}
void TForm1::UpDown2Click()
{
    ProcessData();
}
void TForm1::UpDown3Click()
{
    ProcessData();
}
void TForm1::Edit2Exit()
{
    // On leaving, the box shows the spin control's position again, replacing any text that was not
    // taken.
    Edit2->SetNumber(UpDown2->Position());
}
void TForm1::Edit3Exit()
{
    Edit3->SetNumber(UpDown3->Position());
}

void TForm1::SpinnerSteps(bool fromClick)
{
    // The spinner must stay smaller than the diameter; LimitSpinner brings it back once it reaches
    // or passes the diameter.
    const int diameter = UpDown2->Position();
    if (UpDown8->Position() >= diameter)
        UpDown8->SetPosition(LimitSpinner(UpDown8->Position(), diameter));
    const int spinner = UpDown8->Position();
    // Only a click on the arrows moves the blade window's TrackBar1. Its new position is 100 minus
    // the spinner's truncated percentage of the diameter: a spinner of 30 on a diameter of 250
    // gives 12 %, so the position becomes 88. The diameter is at least 10, so the division is
    // defined.
    if (fromClick)
        windows_.Blade->TrackBar1->SetPosition(100 -
                                               static_cast<int>(Trunc(spinner * 100.0 / diameter)));
    p_.SpinnerStations = SpinnerStationsFor(spinner, diameter);
    // The planform is rebuilt here only while Cut Spinner is unchecked; otherwise only the spinner
    // stations change before the recalculation.
    if (!CheckBox1->Checked())
        ChordDistribution();
    ProcessData();
}

void TForm1::Edit16Change()
{
    SpinnerSteps(false);
}
void TForm1::UpDown8Click()
{
    SpinnerSteps(true);
}

void TForm1::CheckBox1Click()
{
    // What the planform shows is what is computed: the cut takes effect at once.
    ChordDistribution();
    ProcessData();
}

void TForm1::StyleChosen()
{
    // A new style changes the chords, so the planform is rebuilt before integrating.
    ChordDistribution();
    ProcessData();
}

void TForm1::SpeedButton3Click()
{
    StyleChosen();
}
void TForm1::SpeedButton4Click()
{
    StyleChosen();
}
void TForm1::SpeedButton5Click()
{
    StyleChosen();
}
void TForm1::SpeedButton6Click()
{
    StyleChosen();
}
void TForm1::SpeedButton7Click()
{
    StyleChosen();
}

// ---- Pitch tab

double TForm1::PitchMm(int percent)
{
    // The product is taken in 64 bits and the integer division cuts it to whole millimetres. A
    // pitch of 150 at 100 % gives 150; at 33 % it gives 4950 / 100 = 49.
    return static_cast<double>(std::int64_t{UpDown4->Position()} * percent / 100);
}

void TForm1::Edit4Change()
{
    // The tip and root boxes both follow the 75 % pitch, so both are refreshed when it changes.
    Edit5->SetNumber(PitchMm(TrackBar1->Position()));
    Edit6->SetNumber(PitchMm(TrackBar2->Position()));
    ProcessData();
}

void TForm1::Edit4Exit()
{
    Edit4->SetNumber(UpDown4->Position());
}

void TForm1::TrackBar1Change()
{
    Edit5->SetNumber(PitchMm(TrackBar1->Position()));
    ProcessData();
}

void TForm1::TrackBar2Change()
{
    Edit6->SetNumber(PitchMm(TrackBar2->Position()));
    ProcessData();
}

// ---- Foil tab

void TForm1::UpDown9Click()
{
    // UpDown9's range of 1 to SectionCount keeps the section valid, and the name box follows it.
    p_.Section = UpDown9->Position();
    Edit17->SetText(QString::fromStdString(SectionName(p_.Section)));
    ProcessData();
}

void TForm1::Button1Click()
{
    // Plots first and then shows; Aerofoil1Click does the same two steps in the opposite order.
    windows_.Aerofoil->PlotPolars(p_.Section);
    windows_.Aerofoil->Show();
}

void TForm1::CheckBox2Click()
{
    ProcessData();
}

void TForm1::TrackBar3Change()
{
    // Edit15 then shows the Reynolds number at the chosen station, and its change handler reruns
    // the second pass.
    StationReynolds(TrackBar3->Position());
}

void TForm1::TrackBar3Exit()
{
    // Leaving the bar puts it back at 75, the station that ProcessData reports.
    TrackBar3->SetPosition(75);
}

// ---- Air tab

void TForm1::Edit7Change()
{
    AirDensity();
    ProcessData();
}

void TForm1::Edit7Exit()
{
    Edit7->SetNumber(UpDown5->Position());
}

void TForm1::Edit8DblClick()
{
    // A density below the threshold counts as air and is replaced by water at 1000 kg/m3.
    // Otherwise AirDensity recomputes the air density from the altitude and rewrites Edit8's text.
    if (p_.Density < WaterDensityThreshold) {
        p_.Density = 1000;
        Edit8->SetText(WaterText);
        Edit8->SetHint(WaterHint);
    } else {
        Edit8->SetHint(AirHintAgain);
        AirDensity();
    }
    ProcessData();
}

// ---- Right-hand panel

void TForm1::Edit9Change()
{
    ProcessData();
}
void TForm1::Edit10Change()
{
    ProcessData();
}
void TForm1::UpDown6Click()
{
    ProcessData();
}
void TForm1::UpDown7Click()
{
    ProcessData();
}
void TForm1::Edit9Exit()
{
    Edit9->SetNumber(UpDown6->Position());
}
void TForm1::Edit10Exit()
{
    Edit10->SetNumber(UpDown7->Position());
}

void TForm1::SpeedButton13Click()
{
    // Only the caption, the hint and the shown text change; nothing is recomputed. A thrust at or
    // above ThrustLimit keeps the text already shown.
    const bool kilograms = SpeedButton13->Down();
    SpeedButton13->SetCaption(kilograms ? ThrustKilograms : ThrustNewtons);
    if (p_.Thrust < ThrustLimit)
        Edit11->SetText(QString::fromStdString(ThrustText(p_.Thrust, kilograms)));
    SpeedButton13->SetHint(kilograms ? "Newtons / 9.8" : "Newtons");
}

void TForm1::SpeedButton12Click()
{
    const bool horsepower = SpeedButton12->Down();
    SpeedButton12->SetCaption(horsepower ? "BHP" : "Watts");
    // As with thrust: a power at or above PowerLimit keeps the text already shown, and nothing is
    // recomputed.
    if (p_.Power < PowerLimit)
        Edit13->SetText(QString::fromStdString(PowerText(p_.Power, horsepower)));
}

// ---- Menu

void TForm1::Exit1Click()
{
    Close();
}
void TForm1::GearingClick()
{
    windows_.Gearing->Show();
}
void TForm1::ElectricsClick()
{
    windows_.Motor->Show();
}

// The drawing follows the window's current inputs, style and spinner, without recalculating.
void TForm1::DrawBlade()
{
    // The inputs and the planform are refreshed so the drawing matches the controls, but Integrate
    // is not called, so the results stay as they were.
    ReadInputs();
    ChordDistribution();
    windows_.Blade->Draw();
    windows_.Blade->Show();
}

void TForm1::Aerofoil1Click()
{
    windows_.Aerofoil->Show();
    windows_.Aerofoil->PlotPolars(p_.Section);
}

// The model is a choice of the person, not of the propeller: it is remembered between runs and
// kept out of the propeller file, whose layout is fixed.
void TForm1::ChooseTheory(bool momentum)
{
    // Keeps the menu tick in step when the choice comes from the stored setting at start.
    MomentumTheory->setChecked(momentum);
    p_.Theory = momentum ? PropellerTheory::Momentum : PropellerTheory::Classic;
    TheoryNote->SetVisible(momentum);
}

void TForm1::MomentumTheoryClick()
{
    const bool momentum = MomentumTheory->isChecked();
    ChooseTheory(momentum);
    platform().SetSetting(TheorySetting, momentum ? "momentum" : "classic");
    ProcessData();
}

void TForm1::Help2Click()
{
    platform().HelpTopic("contents");
}

void TForm1::About1Click()
{
    // The About window may be missing, so it is checked before use; the Gearing and Motor windows
    // are used without a check.
    if (windows_.About)
        windows_.About->Show();
}

void TForm1::Save1Click()
{
    PropellerRecord r;
    // The record takes the controls and the section in the file's order; the theory choice is not
    // stored in it.
    r.Device = SpeedButton1->Down() ? 1 : 0;
    r.Blades = UpDown1->Position();
    r.DiameterMm = UpDown2->Position();
    r.WidthMm = UpDown3->Position();
    r.Style = PressedStyle();
    r.PitchMm = UpDown4->Position();
    r.TipPct = TrackBar1->Position();
    r.RootPct = TrackBar2->Position();
    r.Section = p_.Section;
    r.AltitudeM = UpDown5->Position();
    r.Kmh = UpDown6->Position();
    r.Rpm = UpDown7->Position();
    // The dialog starts at the last name saved. A cancel, or a refusal to replace the file,
    // returns without writing anything.
    const auto path = platform().SaveFile(window(), {SaveFilter, "pd", SaveFileName});
    if (!path || !knownFile_.MayReplace(platform(), *path))
        return;
    // The names change only once the file has been accepted, so the next Open starts at the file
    // just saved.
    SaveFileName = *path;
    WritePropellerFile(path->toStdString(), r);
    knownFile_.Remember(*path);
    OpenFileName = *path;
}

void TForm1::Open1Click()
{
    // A cancel leaves the window and the model untouched.
    const auto path = platform().OpenFile(window(), {OpenFilter, "pd", OpenFileName});
    if (!path)
        return;
    OpenFileName = *path;
    knownFile_.Remember(*path);
    const PropellerRecord r = ReadPropellerFile(path->toStdString()); // all or nothing
    SaveFileName = *path;

    // Control by control, in the file's order; the spin controls keep their ranges, so a
    // damaged file cannot put a diameter of 0 into the calculation.
    auto spin = [](std::int32_t record) {
        // Each 32-bit field is cut to its low 16 bits and read as signed: 65536 + 250 becomes 250,
        // and 40000 becomes -25536. The spin control then keeps the value within its range.
        return static_cast<int>(static_cast<std::int16_t>(record));
    };
    (r.Device == 1 ? SpeedButton1 : SpeedButton2)->SetDown(true);
    UpDown1->SetPosition(spin(r.Blades));
    UpDown2->SetPosition(spin(r.DiameterMm));
    UpDown3->SetPosition(spin(r.WidthMm));
    // A style outside 1 to BladeStyleCount leaves the pressed style as it was.
    if (r.Style >= 1 && r.Style <= BladeStyleCount)
        StyleGroup.Buttons[static_cast<std::size_t>(r.Style - 1)]->SetDown(true);
    UpDown4->SetPosition(spin(r.PitchMm));
    // Each pitch box is computed from UpDown4, so the pitch must be set before the track bars.
    TrackBar1->SetPosition(r.TipPct);
    Edit5->SetNumber(PitchMm(TrackBar1->Position()));
    TrackBar2->SetPosition(r.RootPct);
    Edit6->SetNumber(PitchMm(TrackBar2->Position()));
    // ValidSection brings an out-of-range section into range before it reaches p_ and UpDown9.
    p_.Section = ValidSection(r.Section);
    UpDown9->SetPosition(p_.Section);
    UpDown5->SetPosition(spin(r.AltitudeM));
    UpDown6->SetPosition(spin(r.Kmh));
    UpDown7->SetPosition(spin(r.Rpm));

    // Show and compute the propeller that was loaded: the device's styles, its planform, its
    // section's name, and its results.
    FollowDevice();
    Edit17->SetText(QString::fromStdString(SectionName(p_.Section)));
    ChordDistribution();
    ProcessData();
}

} // namespace skyvane::ui
