// The endurance window's controls and their places.

#include "ui/drive/DriveWindow.h"
#include "ui/drive/Endurance.h"

#include <QGroupBox>
#include <QMenu>

namespace skyvane::ui {

namespace {

// Help contexts of the window's controls.
constexpr int ThrottleHelp = 130;
// ThrottleHelp serves both the track bar and Edit1; these three go to the pack rows, the next
// three to the operating-point results.
constexpr int CapacityHelp = 131;
constexpr int UsableHelp = 132;
constexpr int MaxCHelp = 133;
constexpr int BatteryCurrentHelp = 134;
constexpr int LoadHelp = 135;
constexpr int FlightTimeHelp = 136;
// Shared by all six boxes of the two sweep rows.
constexpr int LongestHelp = 137;

// The rows of the two boxes of three: caption, box (with its arrows on the right), unit.
const Column BoxColumn{8, 92, 100, 58, 176, 30};

// Tied takes no unit, unlike Untied and Plain, so the pack rows get theirs here; the row is taken
// by value and the changed copy returned, so the call can wrap Tied inline.
platform::SpinRow WithUnit(platform::SpinRow row, const char* unit)
{
    row.Unit = unit;
    return row;
}

} // namespace

EnduranceWindow::EnduranceWindow(platform::Platform& platform, Model& model, Windows& windows)
    : DriveForm(platform, "Endurance", "Endurance", QSize(428, 300), QPoint(2, 620), model, windows,
                {}), // below the motor window
      model_(model)
{
    // The first two group boxes sit at y 48 and end at 160; Label1 at 164 and GroupBox3 at 190
    // follow below, within the 300-pixel height (190 + 104 = 294).
    BuildThrottle();
    BuildPack();
    BuildOperatingPoint();
    BuildSweep();
    QMenu* help = AddMenu("Help1", "Help");
    Help2 = AddMenuItem(help, "Help2", "Help", [this] { Help2Click(); });
}

void EnduranceWindow::BuildThrottle()
{
    QWidget* c = client();
    AddLabel(c, "Throttle", 10, 14, 60, 0, "Label3")->SetBold();
    TrackBar1 = Make<platform::TrackBar>(c, "TrackBar1", 0, 100, 10, 100);
    TrackBar1->SetBounds(74, 8, 250, 34);
    TrackBar1->SetHelpContext(ThrottleHelp);
    TrackBar1->SetHint("Throttle: the share of the battery voltage the controller gives the motor");
    // Moving the bar writes its position into Edit1, and Edit1's change handler takes the
    // throttle, so both controls go through one path.
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    // The row has an empty caption, as Label3 captions both the bar and the box, and it has no
    // arrows.
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(c, row); },
            {0, 0, 334, 56, 394, 24},
            {{&Edit1, nullptr,
              Plain("", "Edit1", 14, "%", ThrottleHelp, "100", [this] { Edit1Change(); })}});
    Edit1->SetBold();
    // Leaving the box shows the throttle in force and sweeps an open linked chart, which a
    // throttle typed while the box has focus does not do.
    Edit1->OnExit = [this] { Edit1Exit(); };
    // Return takes a typed throttle into an open linked chart without leaving the box.
    Edit1->OnDblClick = [this] { SweepChartAtThrottle(); };
}

void EnduranceWindow::BuildPack()
{
    GroupBox1 = Make<platform::GroupBox>(client(), "GroupBox1", "Battery");
    GroupBox1->SetBounds(6, 48, 206, 112);
    // The arrows' ranges are the class's limits cast to int; those limits are whole numbers, so
    // the arrows and the handlers' clamping hold the same range.
    AddRows(
        [&](const platform::SpinRow& row) { return AddSpinRow(GroupBox1->widget(), row); },
        BoxColumn,
        {{&Edit2, &UpDown2,
          WithUnit(Tied("Capacity", "Edit2", 22, "UpDown2", static_cast<int>(CapacityMin),
                        static_cast<int>(CapacityMax), 100, 2000, CapacityHelp,
                        [this] { Edit2Change(); }),
                   "mAh")},
         {&Edit3, &UpDown3,
          WithUnit(Tied("Usable", "Edit3", 52, "UpDown3", static_cast<int>(UsableMin),
                        static_cast<int>(UsableMax), 5, 80, UsableHelp, [this] { Edit3Change(); }),
                   "%")},
         {&Edit4, &UpDown4,
          WithUnit(Tied("Max. Discharge", "Edit4", 82, "UpDown4", static_cast<int>(MaxCMin),
                        static_cast<int>(MaxCMax), 1, 20, MaxCHelp, [this] { Edit4Change(); }),
                   "C")}});
    // Leaving a pack box writes back the clamped Model value: if 50000 is typed into Capacity,
    // 32000 is stored and leaving shows 32000.
    Edit2->OnExit = [this] { Edit2Exit(); };
    Edit3->OnExit = [this] { Edit3Exit(); };
    Edit4->OnExit = [this] { Edit4Exit(); };
}

void EnduranceWindow::BuildOperatingPoint()
{
    GroupBox2 = Make<platform::GroupBox>(client(), "GroupBox2", "At the Operating Point");
    GroupBox2->SetBounds(216, 48, 206, 112);
    AddRows([&](const platform::SpinRow& row) { return AddSpinRow(GroupBox2->widget(), row); },
            {8, 92, 100, 66, 170, 30},
            {{&Edit5, nullptr, Plain("Battery Current", "Edit5", 22, "A", BatteryCurrentHelp, "-")},
             {&Edit6, nullptr, Plain("Load", "Edit6", 52, "C", LoadHelp, "-")},
             {&Edit7, nullptr, Plain("Flight Time", "Edit7", 82, "min", FlightTimeHelp, "-")}});
    // They start with "-", the same dash ShowPackLoad writes while there is no flight.
    for (platform::Edit* result : {Edit5, Edit6, Edit7})
        result->SetReadOnly(true);
    Edit7->SetBold();
    Label1 = AddLabel(client(), "", 10, 164, 410, 0, "Label1");
}

void EnduranceWindow::BuildSweep()
{
    GroupBox3 = Make<platform::GroupBox>(client(), "GroupBox3", "Over the Linked Sweep");
    GroupBox3->SetBounds(6, 190, 416, 104);
    QWidget* g = GroupBox3->widget();
    // The columns are 80 apart and the boxes 70 wide; each head is centred over its box with the
    // same width.
    const int columns[] = {128, 208, 288}; // km/h, min, km
    const char* heads[] = {"km/h", "min", "km"};
    for (int i = 0; i < 3; ++i)
        AddLabel(g, heads[i], columns[i], 16, 70)->SetAlignment(Qt::AlignCenter);
    const struct {
        const char* caption;
        int y;
        platform::Edit** boxes[3];
        const char* names[3];
    } rows[] = {{"Longest Flight", 36, {&Edit8, &Edit9, &Edit10}, {"Edit8", "Edit9", "Edit10"}},
                {"Longest Range", 62, {&Edit11, &Edit12, &Edit13}, {"Edit11", "Edit12", "Edit13"}}};
    // Each row's boxes run km/h, minutes, km, the order in which ShowLongestFlights fills them.
    for (const auto& row : rows) {
        AddLabel(g, row.caption, 8, row.y, 110);
        for (int i = 0; i < 3; ++i) {
            platform::Edit* box = Make<platform::Edit>(g, row.names[i]);
            box->SetBounds(columns[i], row.y, 70, 21);
            box->SetReadOnly(true);
            box->SetHelpContext(LongestHelp);
            box->SetText("-");
            *row.boxes[i] = box;
        }
    }
    // At y 84, just below the Longest Range row (62 + 21 = 83).
    Label2 = AddLabel(g, "", 8, 84, 400, 18, "Label2");
}

} // namespace skyvane::ui
