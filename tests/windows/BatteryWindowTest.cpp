// The battery and resistances window driven as a person would, from a fresh program each time.

#include "DriveFixture.h"
#include "core/NumberText.h"
#include "core/ResultText.h"
#include "drive/MathsE.h"

#include <QFileInfo>

#include <functional>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

using BatteryWindow = DriveWindows;

} // namespace

TEST_F(BatteryWindow, CreationShowsTheMotorsArmature)
{
    EXPECT_FALSE(battery->Visible());
    EXPECT_EQ(BatteryText("Edit6"), "0.14"); // not the 0.014 the box starts with
    EXPECT_EQ(BatteryText("Edit5"), "0");
    EXPECT_EQ(BatteryText("Edit7"), "0");
    EXPECT_EQ(BatteryText("Edit1"), "6");
    EXPECT_EQ(c->ArmatureResistance, 0.14);
    EXPECT_EQ(c->CellVoltage, 1.2);
    EXPECT_EQ(c->CellCount, 0); // until the first recalculation
    EXPECT_EQ(c->CircuitResistance, 0);
    EXPECT_EQ(battery->UpDown6->Position(), 1400);

    OpenBattery();
    EXPECT_TRUE(battery->Visible());
    EXPECT_EQ(BatteryText("Edit6"), "0.14");
}

TEST_F(BatteryWindow, CellsFeedTheMotorsBatteryVoltage)
{
    const struct {
        const char* what;
        std::function<void()> act;
        int cells;
        const char* motorEmf; // the motor window's Edit8
        double emf;
    } cases[] = {
        // 7 cells: 8.4 V, and the motor's speed moves so that its current stays.
        {"one cell more", [this] { ClickArrow(Find<QWidget>(battery->window(), "UpDown1"), true); },
         7, "8.4", 8.4},
        // 6.25 V reaches the motor as 6.2 (halves to even), and the motor takes 6.2 back.
        {"five cells of 1.25 V",
         [this] {
             ClickArrow(Find<QWidget>(battery->window(), "UpDown1"), false);
             TypeInto(BatteryBox("Edit2"), "1.25");
         },
         5, "6.2", 6.2},
        // No cells: 0 V, which the motor raises to 1.2 V.
        {"no cells",
         [this] {
             for (int i = 0; i < 6; ++i)
                 ClickArrow(Find<QWidget>(battery->window(), "UpDown1"), false);
         },
         0, "1.2", 1.2},
    };
    for (const auto& t : cases) {
        Restart();
        OpenBattery();
        t.act();
        EXPECT_EQ(c->CellCount, t.cells) << t.what;
        EXPECT_EQ(BatteryText("Edit1"), QString::number(t.cells)) << t.what;
        EXPECT_EQ(MotorText("Edit8"), t.motorEmf) << t.what;
        EXPECT_EQ(m->BatteryEmf, t.emf) << t.what;
        EXPECT_EQ(BatteryText("Edit5"), "0") << t.what;
        // The speed is whole after each change, so the current moves by up to 0.002 A each time.
        EXPECT_NEAR(m->OperatingCurrent, 3.0024, 0.01) << t.what;
        EXPECT_EQ(MotorText("Edit10"), "3") << t.what;
        EXPECT_TRUE(services.Messages.empty()) << t.what;
    }
}

// Six cells of 9 V (typed as -9, taken by its size): 54 V spins the motor far beyond the top of
// the R.P.M. box's arrows. The box shows the speed the results belong to; the arrows stay at
// their end.
TEST_F(BatteryWindow, TheMotorsSpeedBoxShowsTheSpeedOfItsResults)
{
    OpenBattery();
    TypeInto(BatteryBox("Edit2"), "-9");
    ASSERT_EQ(MotorText("Edit8"), "54");
    ASSERT_GT(m->OperatingRpm, 100000);
    EXPECT_EQ(MotorText("Edit9").toStdString(), FormatGeneral(m->OperatingRpm));
    EXPECT_EQ(MotorText("Edit10"), "3");
    EXPECT_EQ(motor->UpDown9->Position(), 32000);
    // The results are those of that speed.
    MotorPoint point;
    MotorAtRpm(*m, *c, m->OperatingRpm, point);
    EXPECT_EQ(MotorText("Edit7").toStdString(), FormatGeneral(CutToDecimals(point.InputPower, 3)));

    // An arrow click starts from the end of the arrows' range, as the spin control holds it.
    ClickArrow(Find<QWidget>(motor->window(), "UpDown9"), false);
    EXPECT_EQ(MotorText("Edit9"), "31990");
}

TEST_F(BatteryWindow, TotalReachesCellsPlusCircuitOnlyByDoubleClick)
{
    OpenBattery();
    TypeInto(BatteryBox("Edit3"), "0.005");
    TypeInto(BatteryBox("Edit4"), "0.02");
    EXPECT_EQ(BatteryText("Edit5"), "0.05"); // 6 * 0.005 + 0.02
    EXPECT_NEAR(c->CircuitResistance, 0.05, 1e-15);
    EXPECT_EQ(BatteryText("Edit7"), "0");
    EXPECT_EQ(MotorText("Edit10"), "3"); // the battery voltage did not change: no recalculation

    QTest::mouseDClick(BatteryBox("Edit5"), Qt::LeftButton);
    EXPECT_EQ(BatteryText("Edit7"), "0.05");
    EXPECT_EQ(c->CircuitResistance, 0.05);
    // The current at 14000 rev/min: (7.2 - 14000 / 2065) / 0.19 = 2.21 A, shown as 2.2; the motor
    // takes 2.2 A back and moves its speed to 2065 * (7.2 - 2.2 * 0.19).
    EXPECT_EQ(MotorText("Edit10"), "2.2");
    EXPECT_EQ(MotorText("Edit9"), "14005");
    EXPECT_NEAR(m->OperatingCurrent, 2.2, 0.001);

    // A later change on the left sets the circuit resistance back to the total; the box keeps
    // the value transferred.
    ClickArrow(Find<QWidget>(battery->window(), "UpDown1"), true);
    EXPECT_NEAR(c->CircuitResistance, 0.055, 1e-15);
    EXPECT_EQ(BatteryText("Edit7"), "0.05");
}

TEST_F(BatteryWindow, ArmatureSetsTheMotorsStallCurrent)
{
    OpenBattery();
    Paste(BatteryBox("Edit6"), "0.12");
    // The motor takes 70 A from its box and sets the armature from it again.
    EXPECT_DOUBLE_EQ(c->ArmatureResistance, 8.4 / 70);
    EXPECT_DOUBLE_EQ(m->StallCurrent, 70);
    EXPECT_EQ(MotorText("Edit5"), "70");
    EXPECT_DOUBLE_EQ(m->RpmPerVolt, 17000 / (8.4 - 1.2 * 0.12));
    EXPECT_EQ(MotorText("Edit4"), "2059");

    ClickArrow(Find<QWidget>(battery->window(), "UpDown6"), true);
    EXPECT_EQ(BatteryText("Edit6"), "0.1201");
    EXPECT_EQ(c->ArmatureResistance, 0.1201);
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(BatteryWindow, ZeroArmatureFaultsAndBlocksNothing)
{
    OpenBattery();
    Paste(BatteryBox("Edit6"), "0");
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, "Floating point division by zero");
    EXPECT_EQ(c->ArmatureResistance, 0); // stored before the fault
    EXPECT_EQ(MotorText("Edit5"), "60"); // not reached

    // The motor window cannot run without resistance: one message each time it is activated,
    // not one after another.
    Activate(motor->window());
    EXPECT_EQ(services.Messages.size(), 2u);
    EXPECT_EQ(motor->EditGuard, 0);

    Activate(battery->window());
    Paste(BatteryBox("Edit6"), "0.14");
    EXPECT_EQ(c->ArmatureResistance, 0.14);
    Activate(motor->window());
    EXPECT_EQ(services.Messages.size(), 2u);
    EXPECT_EQ(MotorText("Edit6"), "0.0085");
}

TEST_F(BatteryWindow, EveryInputChecksItsOwnText)
{
    OpenBattery();
    TypeInto(BatteryBox("Edit2"), "x");
    EXPECT_NE(battery->BatteryValidationCode, 0);
    EXPECT_EQ(c->CellVoltage, 1.2);
    // The wiring is taken although the last text examined was not a number.
    TypeInto(BatteryBox("Edit4"), "0.1");
    EXPECT_EQ(c->WiringResistance, 0.1);
    EXPECT_EQ(BatteryText("Edit5"), "0.1");
    // Negative resistances count as positive.
    Paste(BatteryBox("Edit3"), "-0.01");
    EXPECT_EQ(c->CellResistance, 0.01);
    EXPECT_EQ(BatteryText("Edit5"), "0.16");
    EXPECT_EQ(BatteryText("Edit2"), "x");
}

TEST_F(BatteryWindow, SaveWritesTheStartValues)
{
    OpenBattery();
    const QString path = dir.filePath("Battery.bd");
    services.FileAnswers.push_back(path);
    Find<QAction>(battery->window(), "Save1")->trigger();
    const platform::FileDialogSpec& dialog = services.FileDialogs.back();
    EXPECT_EQ(dialog.Filter, "Battery & Circuit data         ( *.bd )|*.bd|All Files               "
                             "               ( *. *  )|*.*");
    EXPECT_EQ(dialog.DefaultExt, "bd");
    EXPECT_EQ(dialog.FileName, "Battery");
    Bytes expected = {0x83, 0x00, 0x00, 0x00, 0x00, 0x40, 0x81, 0x9A, 0x99, 0x99, 0x99, 0x19};
    expected.resize(BatteryFileSize, 0);
    EXPECT_EQ(QFileInfo(path).size(), 24);
    EXPECT_EQ(ReadFileHead(path.toStdString(), BatteryFileSize), expected);
    EXPECT_EQ(battery->OpenFileName, path);
}

TEST_F(BatteryWindow, FileRoundTrip)
{
    OpenBattery();
    for (int i = 0; i < 2; ++i)
        ClickArrow(Find<QWidget>(battery->window(), "UpDown1"), true);
    TypeInto(BatteryBox("Edit2"), "1.25");
    TypeInto(BatteryBox("Edit3"), "0.004");
    TypeInto(BatteryBox("Edit4"), "0.03");
    const QString path = dir.filePath("pack.bd");
    services.FileAnswers.push_back(path);
    Find<QAction>(battery->window(), "Save1")->trigger();

    ClickArrow(Find<QWidget>(battery->window(), "UpDown1"), false);
    TypeInto(BatteryBox("Edit2"), "1.1");
    TypeInto(BatteryBox("Edit4"), "0");
    services.FileAnswers.push_back(path);
    Find<QAction>(battery->window(), "Open1")->trigger();
    const platform::FileDialogSpec& dialog = services.FileDialogs.back();
    EXPECT_EQ(dialog.Filter, "Battery & Circuit               ( *. bd )|*.bd|All Files            "
                             "                ( *.  *  )|*.*");
    EXPECT_EQ(dialog.DefaultExt, "bd");
    EXPECT_EQ(dialog.FileName, path);
    EXPECT_EQ(battery->SaveFileName, path);

    const std::pair<const char*, const char*> shown[] = {{"Edit1", "8"},
                                                         {"Edit2", "1.25"},
                                                         {"Edit3", "0.004"},
                                                         {"Edit4", "0.03"},
                                                         {"Edit5", "0.062"}};
    for (const auto& [box, text] : shown)
        EXPECT_EQ(BatteryText(box), text) << box;
    EXPECT_EQ(c->CellCount, 8);
    EXPECT_EQ(MotorText("Edit8"), "10");
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(BatteryWindow, OpenRoundsTheCellCountAndShowsWhatTheFileHolds)
{
    const struct {
        BatteryRecord record;
        int cells;
        const char* voltageShown;
        double voltage;
        const char* motorEmf;
        double emf;
    } cases[] = {
        // Halves to the even neighbour. 7.2 V is what the motor shows already: it keeps the
        // product unrounded and is not recalculated.
        {{6.5, 1.2, 0, 0}, 6, "1.2", 1.2, "7.2", 7.2},
        {{7.5, 1.2, 0, 0}, 8, "1.2", 1.2, "9.6", 9.6},
        {{4, -1.25, 0, 0}, 4, "-1.25", 1.25, "5", 5}, // shown as read, taken as its size
        // Four decimals through the box. The motor took 6.2 V from the box's handler; the closing
        // recalculation leaves the product unrounded, as the text then stays 6.2.
        {{5, 1.23456789, 0, 0}, 5, "1.2346", 1.2346, "6.2", 6.173},
    };
    for (const auto& t : cases) {
        Restart();
        OpenBattery();
        services.FileAnswers.push_back(WriteBytes("cells.bd", EncodeBattery(t.record)));
        Find<QAction>(battery->window(), "Open1")->trigger();
        EXPECT_EQ(c->CellCount, t.cells) << t.record.CellCount;
        EXPECT_EQ(BatteryText("Edit1"), QString::number(t.cells));
        EXPECT_EQ(BatteryText("Edit2"), t.voltageShown);
        EXPECT_NEAR(c->CellVoltage, t.voltage, 1e-11) << t.record.CellVoltage;
        EXPECT_EQ(MotorText("Edit8"), t.motorEmf);
        EXPECT_NEAR(m->BatteryEmf, t.emf, 1e-11);
        EXPECT_TRUE(services.Messages.empty());
    }
}

TEST_F(BatteryWindow, Commands)
{
    OpenBattery();
    EXPECT_EQ(MenuCaptions(battery, "File1"), QStringList({"Open", "Save", "-", "Exit"}));
    EXPECT_EQ(MenuCaptions(battery, "Options1"),
              QStringList({"", "-", "Calibrate", "-", "Endurance"}));
    EXPECT_TRUE(Find<QAction>(battery->window(), "Calibrate1")->isEnabled());
    Find<QAction>(battery->window(), "Blank1")->trigger(); // does nothing
    EXPECT_TRUE(services.Messages.empty());

    Find<QAction>(battery->window(), "Help2")->trigger();
    ASSERT_EQ(services.HelpRequests.size(), 1u);
    EXPECT_EQ(services.HelpRequests[0].Keyword, "BatRes");
    BatteryBox("Edit7")->setFocus();
    QTest::keyClick(BatteryBox("Edit7"), Qt::Key_F1);
    ASSERT_EQ(services.HelpRequests.size(), 2u);
    EXPECT_EQ(services.HelpRequests[1].Context, 66);
    EXPECT_TRUE(services.HelpRequests[1].PopupAt.has_value());

    Find<QAction>(battery->window(), "Exit1")->trigger();
    EXPECT_FALSE(battery->Visible());
    EXPECT_TRUE(motor->Visible());
}
