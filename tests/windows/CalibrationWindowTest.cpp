// The resistance calibration driven as a person would, from a fresh program each time.

#include "DriveFixture.h"
#include "ui/matching/Calibrate.h"
#include "ui/matching/Gearing.h"

#include <functional>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

const QString NoResult = " - - - - ";

class CalibrationWindow : public DriveWindows {
  protected:
    void SetUp() override
    {
        DriveWindows::SetUp();
        calibration = app->Windows.Calibration;
    }
    // Options > Calibrate in the battery window.
    void OpenCalibration()
    {
        OpenBattery();
        Find<QAction>(battery->window(), "Calibrate1")->trigger();
        Activate(calibration->window());
    }
    QLineEdit* Box(const char* name) { return Find<QLineEdit>(calibration->window(), name); }
    // Battery voltage, propeller speed, motor voltage, as typed.
    void Measure(const char* vb, const char* np, const char* vm)
    {
        Paste(Box("Edit1"), vb);
        Paste(Box("Edit2"), np);
        Paste(Box("Edit3"), vm);
    }
    void DoubleClickResult() { QTest::mouseDClick(Box("Edit4"), Qt::LeftButton); }

    ui::TForm10* calibration = nullptr;
};

} // namespace

TEST_F(CalibrationWindow, StartsWithTheBatteryVoltage)
{
    // Made last of the ten, after the motor window read its boxes.
    EXPECT_EQ(app->Forms().at(9), calibration);
    EXPECT_EQ(Box("Edit1")->text(), "7.2");
    EXPECT_EQ(Box("Edit2")->text(), "0");
    EXPECT_EQ(Box("Edit3")->text(), "0");
    EXPECT_EQ(Box("Edit4")->text(), "0");
    EXPECT_EQ(calibration->Rc, 0);
    EXPECT_EQ(calibration->Vb, 7.2);
    EXPECT_EQ(calibration->window()->windowTitle(), "Resistance Calibration Measurements");
    EXPECT_EQ(calibration->client()->size(), QSize(517, 162));
    EXPECT_TRUE(Box("Edit4")->isReadOnly());
    EXPECT_EQ(Box("Edit4")->toolTip(), "Double Click to Transfer");
    EXPECT_EQ(Box("Edit4")->cursor().shape(), Qt::PointingHandCursor);
}

// Each case: the measurements, the gear train, what the result box shows, and what a
// double-click on it then puts into the battery window (nothing for no result).
TEST_F(CalibrationWindow, ResultsAndTheirTransfer)
{
    const struct {
        const char* name;
        const char* vb;
        const char* np;
        const char* vm;
        int propTurns;                       // the gearing window's turns, 1 motor turn
        std::function<void(Model&)> circuit; // before the measurements
        QString shown;
        double rc;
        QString transferred; // the battery window's Edit7; empty: no transfer
    } cases[] = {
        // E = 12390 / 2065 = 6 V: 1.2 V across 0.14 ohm of armature and across the circuit.
        {"example", "8.4", "12390", "7.2", 1, {}, "0.14", 0.14, "0.14"},
        // 2 : 1, the motor turns at half the propeller's speed: E = 3 V, Rc = 1.2 * 0.14 / 4.2.
        {"geared", "8.4", "12390", "7.2", 2, {}, "0.04", 0.04, "0.04"},
        // 0.168 / 7.2 = 0.02333...: to four decimals in both windows.
        {"four decimals", "8.4", "0", "7.2", 1, {}, "0.0233", 1.2 * 0.14 / 7.2, "0.0233"},
        // No drop across the circuit: exactly 0, shown but not transferred.
        {"zero", "7.2", "0", "7.2", 1, {}, "0", 0, ""},
        // The motor voltage at the back EMF: 0 again.
        {"at back EMF", "8.4", "12390", "6", 1, {}, "0", 0, ""},
        // 100.25 - 0.25 over 0.25 ohm of armature: exactly 100, no measurement.
        {"hundred", "100.25", "0", "0.25", 1,
         [](Model& model) { model.Circuit.ArmatureResistance = 0.25; }, NoResult, 100, ""},
        // The battery below the motor: negative.
        {"negative", "7", "0", "8", 1, {}, NoResult, -1 * 0.14 / 8, ""},
    };
    for (const auto& t : cases) {
        Restart();
        OpenCalibration();
        if (t.propTurns != 1) {
            Find<QAction>(motor->window(), "Gearing1")->trigger();
            for (int i = 1; i < t.propTurns; ++i)
                ClickArrow(app->Windows.Gearing->UpDown1->widget(), true);
            Activate(calibration->window());
        }
        if (t.circuit)
            t.circuit(app->Model);
        Measure(t.vb, t.np, t.vm);
        EXPECT_EQ(Box("Edit4")->text(), t.shown) << t.name;
        EXPECT_NEAR(calibration->Rc, t.rc, 1e-12) << t.name;

        const QString before = BatteryText("Edit7");
        const double circuitBefore = c->CircuitResistance;
        DoubleClickResult();
        if (t.transferred.isEmpty()) {
            EXPECT_EQ(BatteryText("Edit7"), before) << t.name;
            EXPECT_EQ(c->CircuitResistance, circuitBefore) << t.name;
        } else {
            EXPECT_EQ(BatteryText("Edit7"), t.transferred) << t.name;
            EXPECT_EQ(c->CircuitResistance, t.transferred.toDouble()) << t.name;
        }
        EXPECT_TRUE(services.Messages.empty()) << t.name;
    }
}

TEST_F(CalibrationWindow, TransferRecomputesTheMotorsCurrent)
{
    OpenCalibration();
    Measure("8.4", "12390", "7.2");
    DoubleClickResult();
    // The current at the motor's 14000 RPM with 0.14 + 0.14 ohm: (7.2 - 14000 / 2065) / 0.28.
    EXPECT_NEAR(m->OperatingCurrent, 1.5, 0.01);
    EXPECT_EQ(MotorText("Edit10"), "1.5");
}

// A box that does not hold a number calculates nothing itself, and a calculation started by
// another box stops at it with the conversion message, the result unchanged.
TEST_F(CalibrationWindow, TextThatIsNoNumber)
{
    OpenCalibration();
    Measure("8.4", "12390", "7.2");
    ASSERT_EQ(Box("Edit4")->text(), "0.14");
    Paste(Box("Edit1"), "8,4");
    EXPECT_TRUE(services.Messages.empty());
    EXPECT_EQ(calibration->Vb, 8.4);

    Paste(Box("Edit3"), "7");
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Title, "Skyvane");
    EXPECT_EQ(services.Messages[0].Text, "'8,4' is not a valid floating point value");
    EXPECT_EQ(Box("Edit4")->text(), "0.14");
    EXPECT_DOUBLE_EQ(calibration->Rc, 0.14);
    EXPECT_EQ(Box("Edit3")->text(), "7");

    Paste(Box("Edit1"), "8.4"); // a number again: the calculation takes the 7 V
    EXPECT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(Box("Edit4")->text(), "0.196"); // 1.4 V * 0.14 ohm / (7 V - 6 V)
}

TEST_F(CalibrationWindow, OpenedFromTheMotorAndBatteryWindows)
{
    const struct {
        const char* name;
        std::function<void()> command;
    } commands[] = {
        {"motor menu", [this] { Find<QAction>(motor->window(), "Calibrate1")->trigger(); }},
        {"motor picture", [this] { QTest::mouseDClick(motor->Image4->widget(), Qt::LeftButton); }},
        {"battery menu", [this] { Find<QAction>(battery->window(), "Calibrate1")->trigger(); }},
    };
    for (const auto& t : commands) {
        Restart();
        OpenBattery();
        Activate(motor->window());
        ASSERT_FALSE(calibration->Visible());
        t.command();
        QApplication::processEvents();
        EXPECT_TRUE(calibration->Visible()) << t.name;
        EXPECT_EQ(app->Platform.ActiveForm(), calibration) << t.name;
    }
    // A single click on the picture does nothing.
    Restart();
    OpenMotor();
    QTest::mouseClick(motor->Image4->widget(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(calibration->Visible());
}
