// The main window with a measured blade in place of the planform, and its commands for the
// propeller library and the measured data.

#include "core/Aerofoil.h"
#include "core/Faults.h"
#include "core/ThinBladeSection.h"
#include "files/TextFile.h"
#include "ui/charts/MeasuredChart.h"
#include "ui/measured/PropellerLibrary.h"
#include "ui/skyvane1.h"
#include "ui/skyvane3.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>

namespace skyvane::ui {

namespace {

constexpr const char* BladeSetting = "BladeGeometry";
constexpr const char* TheorySetting = "PropellerTheory";

const QString MomentumNowOn =
    "Momentum Theory is now on: a measured blade is worked out by the momentum model only.";

const QString BladeFilter = "Blade geometry ( *_geom.txt )|*_geom.txt|Text files ( *.txt "
                            ")|*.txt|All files ( *.* )|*.*";

// The whole table or a fault naming the file and the line.
BladeGeometry ReadBlade(const QString& path)
{
    const std::string file = path.toStdString();
    return ParseBladeGeometry(ReadTextFile(file), file);
}

} // namespace

bool TForm1::MeasuredBlade() const
{
    return !p_.Geometry.Rows.empty();
}

// A blade is worked out by the momentum model alone, with the section made for measured blades;
// the Foil tab's section waits for the planform.
void TForm1::UseBlade(BladeGeometry blade, const QString& path)
{
    if (!MeasuredBlade())
        planformSection_ = p_.Section;
    p_.Geometry = std::move(blade);
    p_.Section = MeasuredBladeDefaultSection;
    if (p_.Theory != PropellerTheory::Momentum) {
        ChooseTheory(true);
        platform().SetSetting(TheorySetting, "momentum");
    }
    BladeFileName = path;
    platform().SetSetting(BladeSetting, path);
    FollowBlade();
}

void TForm1::DropBlade()
{
    if (!MeasuredBlade())
        return;
    p_.Geometry = {};
    p_.Section = planformSection_;
    platform().SetSetting(BladeSetting, "");
    UpDown9->SetPosition(planformSection_);
    FollowBlade();
}

void TForm1::FollowBlade()
{
    const bool planform = !MeasuredBlade();
    platform::Control* const replaced[] = {Edit3,   UpDown3,   CheckBox1, Edit4,
                                           UpDown4, TrackBar1, TrackBar2, Edit5,
                                           Edit6,   Edit18,    UpDown9,   Button1};
    for (platform::Control* control : replaced)
        control->SetEnabled(planform);
    FollowDevice();
    if (planform) {
        Edit17->SetText(QString::fromStdString(SectionName(p_.Section)));
    } else {
        Edit17->SetText(QString::fromStdString(MomentumSectionName(p_.Section)));
        Edit18->SetNumber(p_.Section);
    }
    UsePlanform1->setEnabled(!planform);
    Aerofoil1->setEnabled(planform); // the blade's section has no table to plot
    ShowModelNotes();
    // An open blade window would go on showing the blade no longer in use.
    if (windows_.Blade && windows_.Blade->Visible()) {
        ReadInputs();
        ChordDistribution();
        windows_.Blade->Draw();
    }
}

void TForm1::ShowModelNotes()
{
    const bool momentum = p_.Theory == PropellerTheory::Momentum;
    const bool blade = MeasuredBlade();
    TheoryNote->SetCaption(blade ? QString("Momentum Theory, section %1").arg(p_.Section)
                                 : QString("Momentum Theory"));
    TheoryNote->SetVisible(momentum);
    const QString file = QString::fromStdString(p_.Geometry.Source);
    BladeNote->SetCaption(blade ? "Blade " + QFileInfo(file).fileName() : QString());
    BladeNote->SetHint(blade ? QString("Measured blade %1, section %2 \"%3\"")
                                   .arg(file)
                                   .arg(p_.Section)
                                   .arg(QString::fromStdString(MomentumSectionName(p_.Section)))
                             : QString());
    BladeNote->SetVisible(blade);
}

// The blade last used comes back at start-up. One that can no longer be read leaves the planform
// in use and is said once the window is on the screen, not in a box before it.
void TForm1::RestoreBlade()
{
    const QString path = platform().Setting(BladeSetting).value_or(QString());
    if (path.isEmpty())
        return;
    try {
        UseBlade(ReadBlade(path), path);
    } catch (const Fault& fault) {
        platform().SetSetting(BladeSetting, "");
        startUpMessage_ =
            "The measured blade used last cannot be read, so the planform is used:\n" +
            QString::fromStdString(fault.what());
    }
}

void TForm1::SayStartUpMessage()
{
    if (startUpMessage_.isEmpty())
        return;
    // Cleared first: closing the box activates the window again.
    const QString message = std::exchange(startUpMessage_, QString());
    platform().Message(message);
}

void TForm1::OpenBlade(const QString& path)
{
    const bool wasMomentum = p_.Theory == PropellerTheory::Momentum;
    UseBlade(ReadBlade(path), path);
    ProcessData();
    if (!wasMomentum)
        platform().Message(MomentumNowOn);
}

void TForm1::OpenBladeGeometry1Click()
{
    const auto path = platform().OpenFile(window(), {BladeFilter, "txt", BladeFileName});
    if (path)
        OpenBlade(*path);
}

void TForm1::UsePlanform1Click()
{
    DropBlade();
    ChordDistribution();
    ProcessData();
}

void TForm1::UseLibraryPropeller(const QString& geometryPath, int diameterMm, int blades)
{
    BladeGeometry blade = ReadBlade(geometryPath); // before anything changes
    const bool wasMomentum = p_.Theory == PropellerTheory::Momentum;
    UseBlade(std::move(blade), geometryPath);
    UpDown1->SetPosition(blades);
    if (diameterMm >= UpDown2->Min() && diameterMm <= UpDown2->Max())
        UpDown2->SetPosition(diameterMm);
    ProcessData();
    DrawBlade();
    if (!wasMomentum)
        platform().Message(MomentumNowOn);
}

void TForm1::PropellerLibrary1Click()
{
    windows_.Library->Show();
}

void TForm1::CompareWithMeasured1Click()
{
    windows_.Measured->Show();
    windows_.Measured->OpenMeasured1Click();
}

} // namespace skyvane::ui
