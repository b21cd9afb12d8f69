// The battery window: its controls, the circuit recalculation, the boxes' handlers and the
// battery file commands.

#include "ui/drive/Battery.h"

#include "core/Checked.h"
#include "core/NumberText.h"
#include "core/ResultText.h"
#include "files/DataFiles.h"
#include "ui/drive/DriveWindow.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/drive/Endurance.h"
#include "ui/matching/Calibrate.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>

#include <cmath>

namespace skyvane::ui {

namespace {

const QString OpenFilter = "Battery & Circuit               ( *. bd )|*.bd|All Files               "
                           "             ( *.  *  )|*.*";
const QString SaveFilter = "Battery & Circuit data         ( *.bd )|*.bd|All Files                 "
                           "             ( *. *  )|*.*";

} // namespace

// Passes "Battery" as the name the save dialog first offers. The panels are built before the menu,
// and FormCreate runs later to fill in the motor's armature resistance.
TForm7::TForm7(platform::Platform& platform, Model& model, Windows& windows)
    : DriveForm(platform, "Form7", "Battery & Resistances", QSize(518, 120), QPoint(540, 6), model,
                windows, "Battery") // beside the main window
{
    BuildBatteryPanel();
    BuildTotalsPanel();
    BuildMenu();
}

void TForm7::BuildBatteryPanel()
{
    Panel1 = Make<platform::Panel>(client(), "Panel1");
    Panel1->SetBounds(0, 0, 300, 120);
    Panel1->SetBevels(platform::Bevel::Raised, platform::Bevel::None);
    QWidget* p = Panel1->widget();
    const auto inPanel = [&](const platform::SpinRow& row) { return AddSpinRow(p, row); };
    // The columns are caption 8–64, box 66–122 and unit 142–172. The cell count is a tied row: its
    // arrows run from 0 to 600 in steps of 1 and start at 6.
    AddRows(inPanel, {8, 56, 66, 56, 142, 30},
            {{&Edit1, &UpDown1,
              Tied("No.Cells", "Edit1", 12, "UpDown1", 0, 600, 1, 6, 60, {},
                   [this] { UpDown1Click(); })},
             {&Edit2, nullptr,
              Plain("Cell Volt.", "Edit2", 46, "Volt", 61, "1.2", [this] { Edit2Change(); })},
             {&Edit3, nullptr,
              Plain("Cell Res.", "Edit3", 80, "Ohm", 62, "0", [this] { Edit3Change(); })}});
    // The count can then change only through the arrows. UpDown1Click reads their position, and
    // the count in CircuitState always comes from that position, never from the text.
    Edit1->SetReadOnly(true);

    GroupBox1 = Make<platform::GroupBox>(p, "GroupBox1", "Wires  +  Controller");
    GroupBox1->SetBounds(178, 4, 116, 56);
    // The column has no caption width, so the box and its unit sit inside the group box under the
    // group's own title.
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(GroupBox1->widget(), row); },
            {0, 0, 10, 60, 76, 30},
            {{&Edit4, nullptr, Plain("", "Edit4", 24, "Ohm", 63, "0", [this] { Edit4Change(); })}});

    // The total has no change handler: it only displays the circuit resistance, and a double click
    // copies it to Edit7.
    AddRows(inPanel, {180, 32, 214, 50, 268, 28},
            {{&Edit5, nullptr, Plain("Total:", "Edit5", 80, "Ohm", 64, "0")}});
    Edit5->SetCursor(Qt::PointingHandCursor);
    Edit5->SetColor(platform::ButtonFace());
    Edit5->SetHint("Double Click to Transfer Value >>");
    Edit5->OnDblClick = [this] { Edit5DblClick(); };
}

// Sits to the right of the battery panel: 300 + 218 gives the window's 518-pixel width.
void TForm7::BuildTotalsPanel()
{
    Panel2 = Make<platform::Panel>(client(), "Panel2");
    Panel2->SetBounds(300, 0, 218, 120);
    Panel2->SetBevels(platform::Bevel::Raised, platform::Bevel::None);
    QWidget* p = Panel2->widget();
    AddLabel(p, "Total Resistances:", 10, 6, 160, 18, "Label8")->SetBold();
    // The armature's box starts at 0.014; the creation shows the motor's own.
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(p, row); },
            {8, 74, 84, 60, 164, 36},
            {{&Edit6, &UpDown6,
              Untied(
                  "Armature", "Edit6", 38, "UpDown6", 5, 30000, 5, "Ohms", 65, "0.014",
                  [this] { Edit6Change(); }, [this] { UpDown6Click(); })},
             {&Edit7, &UpDown7,
              Untied(
                  "Cells+Circuit", "Edit7", 78, "UpDown7", 0, 30000, 0, "Ohms", 66, "0",
                  [this] { Edit7Change(); }, [this] { UpDown7Click(); })}});
}

void TForm7::BuildMenu()
{
    AddFileMenu([this] { Open1Click(); }, [this] { Save1Click(); }, [this] { Exit1Click(); });
    QMenu* options = AddMenu("Options1", "Options");
    Blank1 = AddMenuItem(options, "Blank1", "", {}); // an empty item that does nothing
    AddSeparator(options, "N2");
    Calibrate1 = AddMenuItem(options, "Calibrate1", "Calibrate", [this] { Calibrate1Click(); });
    AddSeparator(options, "N3");
    Endurance1 = AddMenuItem(options, "Endurance1", "Endurance", [this] { Endurance1Click(); });
    QMenu* help = AddMenu("Help1", "Help");
    Help2 = AddMenuItem(help, "Help2", "Help", [this] { Help2Click(); });
}

// ---- Creation and recalculation

void TForm7::FormCreate()
{
    // Derived from the motor's figures, e.g. 7.2 V / 500 A = 0.0144 ohm. Writing it into Edit6
    // runs that box's handler, which sets the arrows to position 144 and works out the stall
    // current again.
    c_.ArmatureResistance = Div(m_.RatedVoltage, m_.StallCurrent);
    c_.CellVoltage = 1.2;
    Edit6->SetNumber(RoundToDecimals(c_.ArmatureResistance, 4));
}

void TForm7::CircuitRecalculate()
{
    // The count is read from the arrows and stored, so c_.CellCount follows the control's range (0
    // to 600) even when a file set something else.
    const int n = UpDown1->Position();
    c_.CellCount = n;
    // Example: 6 cells of 0.01 ohm plus 0.005 ohm of wiring give 0.065 ohm, and 6 × 1.2 V gives
    // 7.2 V.
    c_.CircuitResistance = Finite(c_.CellResistance * n + c_.WiringResistance);
    m_.BatteryEmf = Finite(c_.CellVoltage * n);
    Edit5->SetNumber(RoundToDecimals(c_.CircuitResistance, 4));
    // The motor takes the voltage back from its box, so it works with it to 0.1 V; Edit7 keeps
    // its value until the total is transferred.
    windows_.Motor->Edit8->SetNumber(RoundToDecimals(m_.BatteryEmf, 1));
}

// ---- The boxes

void TForm7::BatteryInput(const platform::Edit& edit, double& field)
{
    BatteryValidationCode = TextCode(edit);
    // A box holding no number leaves the stored value and the totals as they were, and the code
    // stays visible in BatteryValidationCode.
    if (BatteryValidationCode != 0)
        return;
    // A negative entry is stored as its size: a typed -0.02 counts as 0.02 while the box still
    // shows the minus sign.
    field = std::abs(Number(edit));
    CircuitRecalculate();
}

void TForm7::Edit2Change()
{
    BatteryInput(*Edit2, c_.CellVoltage);
}

void TForm7::Edit3Change()
{
    BatteryInput(*Edit3, c_.CellResistance);
}

// Checks its own text like the other boxes: a valid wiring resistance counts even when another
// box last held an invalid text.
void TForm7::Edit4Change()
{
    BatteryInput(*Edit4, c_.WiringResistance);
}

void TForm7::UpDown1Click()
{
    CircuitRecalculate();
}

void TForm7::Edit5DblClick()
{
    // Recalculates first so that the total copied is the one for the present boxes. The new text
    // in Edit7 then runs Edit7Change, which takes the total as the circuit resistance.
    CircuitRecalculate();
    Edit7->SetNumber(RoundToDecimals(c_.CircuitResistance, 4));
}

bool TForm7::ResistanceEntry(const platform::Edit& edit, platform::UpDown& upDown, double& field)
{
    BatteryValidationCode = TextCode(edit);
    if (BatteryValidationCode != 0)
        return false;
    // The arrows pick up from the typed value: 0.5 ohm becomes position 5000. A value beyond the
    // int range is held at that end, and the control then limits it to its own range.
    upDown.SetPosition(PositionOf(Trunc(Number(edit) * 10000)));
    // The field takes the box's number exactly as typed, unlike the arrows' whole position.
    field = Number(edit);
    return true;
}

// The armature resistance, and from it the motor's stall current.
void TForm7::Edit6Change()
{
    if (!ResistanceEntry(*Edit6, *UpDown6, c_.ArmatureResistance))
        return;
    // Example: 7.2 V / 0.0144 ohm = 500 A. The motor window's box shows this rounded to a whole
    // ampere.
    m_.StallCurrent = Div(m_.RatedVoltage, c_.ArmatureResistance);
    windows_.Motor->Edit5->SetNumber(RoundHalfEven(m_.StallCurrent));
}

// The cells-plus-circuit resistance, and with it the current at the present operating speed.
void TForm7::Edit7Change()
{
    if (!ResistanceEntry(*Edit7, *UpDown7, c_.CircuitResistance))
        return;
    // Uses the new circuit resistance at the motor's present operating speed and throttle, stores
    // the current to 0.01 A and shows it to 0.1 A.
    m_.OperatingCurrent = RoundToDecimals(CurrentAtRpm(m_, c_, Throttle(), m_.OperatingRpm), 2);
    windows_.Motor->Edit10->SetNumber(RoundToDecimals(m_.OperatingCurrent, 1));
}

void TForm7::UpDown6Click()
{
    // Position 144 gives 0.0144 ohm. The new text runs Edit6Change, which sets the position again
    // from the text.
    Edit6->SetNumber(UpDown6->Position() * 0.0001);
}

void TForm7::UpDown7Click()
{
    Edit7->SetNumber(UpDown7->Position() * 0.0001);
}

// ---- Menu

void TForm7::Open1Click()
{
    // A cancelled dialog changes nothing.
    const auto r = OpenThroughDialog(OpenFilter, "bd", ReadBatteryFile);
    if (!r)
        return;
    c_.CellVoltage = r->CellVoltage;
    c_.CellResistance = r->CellResistance;
    c_.WiringResistance = r->WiringResistance;
    // The count, the boxes (each running its handler when its text changes), and the totals.
    c_.CellCount = PositionOf(RoundHalfEven(r->CellCount));
    UpDown1->SetPosition(c_.CellCount);
    Edit2->SetNumber(RoundToDecimals(c_.CellVoltage, 4));
    Edit3->SetNumber(RoundToDecimals(c_.CellResistance, 6));
    Edit4->SetNumber(RoundToDecimals(c_.WiringResistance, 6));
    // The totals are worked out once more after every box is filled, so they follow the record
    // even when no box's handler ran.
    CircuitRecalculate();
}

void TForm7::Save1Click()
{
    // Brings CellCount into line with the arrows, so that the record saves the count the window
    // shows.
    CircuitRecalculate();
    const BatteryRecord r{static_cast<double>(c_.CellCount), c_.CellVoltage, c_.CellResistance,
                          c_.WiringResistance};
    // The writer holds the record by reference; SaveThroughDialog calls it before returning, so
    // the record is still alive when it is used.
    SaveThroughDialog(SaveFilter, "bd",
                      [&r](const std::string& path) { WriteBatteryFile(path, r); });
}

void TForm7::Exit1Click()
{
    Close();
}

void TForm7::Calibrate1Click()
{
    windows_.Calibration->Show();
}

void TForm7::Endurance1Click()
{
    windows_.Endurance->Show();
}

void TForm7::Help2Click()
{
    platform().HelpTopic("BatRes");
}

} // namespace skyvane::ui
