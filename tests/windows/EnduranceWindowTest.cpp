// The endurance window driven as a person would, from a fresh program each time; and the motor
// and battery windows at part throttle.

#include "DriveFixture.h"
#include "core/NumberText.h"
#include "core/ResultText.h"
#include "drive/Endurance.h"
#include "matching/Linker.h"
#include "matching/SweepFlights.h"
#include "platform/Help.h"
#include "ui/drive/Endurance.h"

#include <QLabel>
#include <QSlider>

#include <bit>
#include <cstdint>
#include <set>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

class EnduranceWindow : public DriveWindows {
  protected:
    void SetUp() override
    {
        DriveWindows::SetUp();
        endurance = app->Windows.Endurance;
    }
    // The motor window open, then its Options > Endurance; the endurance window is the active one.
    void OpenEndurance()
    {
        OpenMotor();
        Find<QAction>(motor->window(), "Endurance1")->trigger();
        Activate(endurance->window());
    }
    QLineEdit* Box(const char* name) { return Find<QLineEdit>(endurance->window(), name); }
    QString Text(const char* name) { return Box(name)->text(); }
    QString Status() { return Find<QLabel>(endurance->window(), "Label1")->text(); }
    QString SweepNote() { return Find<QLabel>(endurance->window(), "Label2")->text(); }
    QColor LoadColour() { return Box("Edit6")->palette().color(QPalette::Text); }
    // Motor window, Options > Prop - Motor, then back to this window.
    void SweepLinked()
    {
        Find<QAction>(motor->window(), "PropMotor1")->trigger();
        QApplication::processEvents();
        Activate(endurance->window());
    }

    // The operating point at the main window's air speed and `throttle`, solved on a copy of the
    // program's records.
    OperatingPoint SolvedAt(double throttle)
    {
        Model model = app->Model;
        model.Throttle = throttle;
        OperatingPoint point;
        SolveOperatingPoint(model, model.Propeller.AirSpeed, point);
        return point;
    }

    static QString Shown(double value) { return QString::fromStdString(FormatGeneral(value)); }

    ui::EnduranceWindow* endurance = nullptr;
};

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

TEST_F(EnduranceWindow, OpensFromTheMotorAndBatteryWindowsAtFullThrottle)
{
    // Made after the ten windows of the program.
    EXPECT_EQ(app->Forms().back(), endurance);
    OpenEndurance();
    EXPECT_TRUE(endurance->Visible());
    EXPECT_EQ(endurance->window()->windowTitle(), "Endurance");
    EXPECT_EQ(Text("Edit1"), "100");
    EXPECT_EQ(endurance->TrackBar1->Position(), 100);
    EXPECT_EQ(Text("Edit2"), "2000");
    EXPECT_EQ(Text("Edit3"), "80");
    EXPECT_EQ(Text("Edit4"), "20");
    EXPECT_EQ(app->Model.Throttle, 1.0);
    EXPECT_EQ(motor->window()->windowTitle(), "Electric Motor");
    EXPECT_EQ(linkedChart->window()->windowTitle(), "Linked System Characteristics");

    // The operating point at 5 km/h, full throttle: the battery gives the motor's current.
    const OperatingPoint point = SolvedAt(1.0);
    ASSERT_EQ(point.Code, SolveCode::Matched);
    const PackLoad load = LoadOnPack({2000, 80, 20}, point.Current);
    EXPECT_EQ(Text("Edit5"), Shown(RoundToDecimals(point.Current, 2)));
    EXPECT_EQ(Text("Edit6"), Shown(RoundToDecimals(load.LoadC, 2)));
    EXPECT_EQ(Text("Edit7"), Shown(RoundToDecimals(load.FlightMinutes, 1)));
    EXPECT_EQ(Status(),
              QString("At 5 km/h: motor %1 RPM, thrust %2 N")
                  .arg(Shown(Trunc(point.MotorRpm)), Shown(CutToDecimals(point.Thrust, 2))));
    // No sweep yet.
    for (const char* box : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"})
        EXPECT_EQ(Text(box), "-") << box;
    EXPECT_TRUE(SweepNote().contains("Prop - Motor"));

    endurance->Close();
    OpenBattery();
    Find<QAction>(battery->window(), "Endurance1")->trigger();
    EXPECT_TRUE(endurance->Visible());
}

TEST_F(EnduranceWindow, SeventyPercentAndA2200MahPack)
{
    OpenEndurance();
    // 10 A in the motor window at full throttle; then 70 % typed key by key, through 7 %. The
    // motor window keeps its current, as for a new battery voltage, and its speed moves to where
    // the motor draws 10 A at 70 %: 2065 (5.04 - 10 x 0.14) = 7516.6 RPM. At 7 % the motor cannot
    // draw 10 A (0.504 V / 0.14 ohm = 3.6 A held still) and runs at its no-load speed there; the
    // current kept is still the one before the throttle began to move.
    Activate(motor->window());
    Paste(MotorBox("Edit10"), "10");
    Activate(endurance->window());
    TypeInto(Box("Edit1"), "70");
    EXPECT_NEAR(m->OperatingCurrent, 10, 0.005);
    EXPECT_NEAR(m->OperatingRpm, 7517, 1);
    EXPECT_EQ(MotorText("Edit10"), "10");
    Paste(Box("Edit2"), "2200");
    EXPECT_TRUE(SameBits(app->Model.Throttle, 0.7));
    EXPECT_EQ(endurance->TrackBar1->Position(), 70);
    EXPECT_EQ(app->Model.Pack.CapacityMah, 2200);

    const OperatingPoint point = SolvedAt(0.7);
    ASSERT_EQ(point.Code, SolveCode::Matched);
    const double current = BatteryCurrent(0.7, point.Current);
    const PackLoad load = LoadOnPack({2200, 80, 20}, current);
    EXPECT_EQ(Text("Edit5"), Shown(RoundToDecimals(current, 2)));
    EXPECT_EQ(Text("Edit6"), Shown(RoundToDecimals(load.LoadC, 2)));
    EXPECT_EQ(Text("Edit7"), Shown(RoundToDecimals(load.FlightMinutes, 1)));
    // Slower than at full throttle, and longer aloft.
    EXPECT_LT(point.MotorRpm, SolvedAt(1.0).MotorRpm);
    EXPECT_GT(load.FlightMinutes, LoadOnPack({2200, 80, 20}, SolvedAt(1.0).Current).FlightMinutes);

    // The motor window follows: its operating point is the motor at 70 %, and it says so.
    EXPECT_EQ(motor->window()->windowTitle(), "Electric Motor at 70 % throttle");
    Activate(motor->window()); // recalculated at its whole speed
    MotorPoint expected;
    MotorAtRpm(*m, *c, 0.7, m->OperatingRpm, expected);
    EXPECT_TRUE(SameBits(m->OperatingCurrent, expected.Current));
    EXPECT_TRUE(SameBits(m->OperatingInputPower, expected.InputPower));
    EXPECT_EQ(MotorText("Edit10"), Shown(RoundToDecimals(expected.Current, 1)));

    // Remembered.
    EXPECT_EQ(services.Settings["Throttle"], "70");
    EXPECT_EQ(services.Settings["BatteryCapacity"], "2200");

    // Back to 100 %: the figures without a controller again, and the captions of their own.
    Paste(Box("Edit1"), "100");
    EXPECT_EQ(app->Model.Throttle, 1.0);
    EXPECT_EQ(motor->window()->windowTitle(), "Electric Motor");
    EXPECT_EQ(Text("Edit5"), Shown(RoundToDecimals(SolvedAt(1.0).Current, 2)));
}

TEST_F(EnduranceWindow, TheThrottleBoxAndTheTrackBarGoTogether)
{
    OpenEndurance();
    QSlider* bar = endurance->TrackBar1->widget();
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(Text("Edit1"), "99");
    EXPECT_TRUE(SameBits(app->Model.Throttle, 0.99));
    QTest::keyClick(bar, Qt::Key_PageDown);
    EXPECT_EQ(Text("Edit1"), "89");
    EXPECT_TRUE(SameBits(app->Model.Throttle, 0.89));

    // A fraction is taken as typed; the bar shows the nearest whole per cent.
    Paste(Box("Edit1"), "72.5");
    EXPECT_TRUE(SameBits(app->Model.Throttle, 0.725));
    EXPECT_EQ(bar->value(), 72);
    // Beyond 100 % is 100 %; the box shows it when it is left. Text that is no number is ignored.
    Paste(Box("Edit1"), "150");
    EXPECT_EQ(app->Model.Throttle, 1.0);
    EXPECT_EQ(Text("Edit1"), "150");
    Box("Edit2")->setFocus();
    EXPECT_EQ(Text("Edit1"), "100");
    Paste(Box("Edit1"), "7x");
    EXPECT_EQ(app->Model.Throttle, 1.0);
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(EnduranceWindow, TheLoadIsRedAboveTheLimit)
{
    OpenEndurance();
    const double load = LoadOnPack({2000, 80, 20}, SolvedAt(1.0).Current).LoadC; // about 14.5 C
    ASSERT_GT(load, 2);
    ASSERT_LT(load, 998);
    const QColor black = LoadColour();
    Paste(Box("Edit4"), Shown(std::floor(load)));
    EXPECT_EQ(LoadColour(), QColor(Qt::red));
    EXPECT_TRUE(Box("Edit6")->toolTip().contains(Shown(std::floor(load)) + " C"));
    Paste(Box("Edit4"), Shown(std::ceil(load)));
    EXPECT_EQ(LoadColour(), black);
    EXPECT_NE(black, QColor(Qt::red));
    // The arrows step the limit; a value beyond the box's range is held to it.
    ClickArrow(endurance->UpDown4->widget(), false);
    EXPECT_EQ(Text("Edit4"), Shown(std::ceil(load) - 1));
    EXPECT_EQ(LoadColour(), QColor(Qt::red));
    Paste(Box("Edit4"), "5000");
    EXPECT_EQ(app->Model.Pack.MaxDischargeC, 999);
    Box("Edit3")->setFocus();
    EXPECT_EQ(Text("Edit4"), "999");
}

TEST_F(EnduranceWindow, AnOpenLinkedChartIsSweptAfreshAtTheThrottle)
{
    OpenEndurance();
    Paste(Box("Edit2"), "2200");
    SweepLinked();
    ASSERT_TRUE(linkedChart->Visible());
    const int fullCount = linkedChart->Samples.Count;
    // After the sweep at 100 %: its longest flight and range.
    LongestFlights best =
        LongestOf(app->Model.Pack, FlightSamples(linkedChart->Samples, app->Model.Throttle));
    ASSERT_TRUE(best.Found);
    EXPECT_EQ(Text("Edit8"), Shown(best.Endurance.Kmh));
    EXPECT_EQ(SweepNote(), "Over the last linked sweep, at 100 % throttle");

    Paste(Box("Edit1"), "70");
    QTest::keyClick(Box("Edit1"), Qt::Key_Return); // a typed throttle is swept once entered
    // The chart holds the sweep at 70 %, sample by sample, drawn on axes of its own.
    Model model = app->Model;
    Sweep expected;
    SweepAirSpeed(model, expected);
    ASSERT_EQ(linkedChart->Samples.Count, expected.Count);
    EXPECT_NE(expected.Count, fullCount);
    for (int k = 1; k <= expected.Count; ++k)
        ASSERT_TRUE(SameBits(linkedChart->Samples.Samples[std::size_t(k)].Current,
                             expected.Samples[std::size_t(k)].Current))
            << k;
    EXPECT_FALSE(linkedChart->FirstTime);
    EXPECT_EQ(linkedChart->CurrentAxis.Maximum, ui::ScaledAxis(expected.CurrentMax).Maximum);
    ASSERT_TRUE(linkedChart->PixelsPerAmpere);
    EXPECT_DOUBLE_EQ(*linkedChart->PixelsPerAmpere,
                     linkedChart->H / ui::ScaledAxis(expected.CurrentMax).Maximum);
    EXPECT_EQ(linkedChart->window()->windowTitle(),
              "Linked System Characteristics at 70 % throttle");

    // The longest flight and range of that sweep, with the pack's figures.
    best = LongestOf({2200, 80, 20}, FlightSamples(expected, 0.7));
    ASSERT_TRUE(best.Found);
    EXPECT_EQ(Text("Edit8"), Shown(best.Endurance.Kmh));
    EXPECT_EQ(Text("Edit9"), Shown(RoundToDecimals(best.Endurance.Minutes, 1)));
    EXPECT_EQ(Text("Edit10"), Shown(RoundToDecimals(best.Endurance.Km, 2)));
    EXPECT_EQ(Text("Edit11"), Shown(best.Range.Kmh));
    EXPECT_EQ(Text("Edit12"), Shown(RoundToDecimals(best.Range.Minutes, 1)));
    EXPECT_EQ(Text("Edit13"), Shown(RoundToDecimals(best.Range.Km, 2)));
    EXPECT_EQ(SweepNote(), "Over the last linked sweep, at 70 % throttle");
    // A new pack changes the times, not the speeds, without a new sweep.
    Paste(Box("Edit3"), "50");
    best = LongestOf({2200, 50, 20}, FlightSamples(expected, 0.7));
    EXPECT_EQ(Text("Edit9"), Shown(RoundToDecimals(best.Endurance.Minutes, 1)));

    // With the chart closed a new throttle has no sweep of its own.
    linkedChart->Close();
    Paste(Box("Edit1"), "60");
    EXPECT_EQ(Text("Edit8"), "-");
    EXPECT_TRUE(SweepNote().contains("Prop - Motor"));
    EXPECT_TRUE(services.Messages.empty());
}

// A sweep takes in no keys but Escape. Typed at an open linked chart, the throttle keeps every
// digit, the next ones coming while the last one's figures are worked out; the chart is swept once
// the throttle is entered, and until then neither it nor its caption claims the new throttle.
TEST_F(EnduranceWindow, AThrottleTypedAtAnOpenChartKeepsItsDigits)
{
    OpenEndurance();
    SweepLinked();
    ASSERT_TRUE(linkedChart->Visible());
    const int fullCount = linkedChart->Samples.Count;
    QLineEdit* throttle = Box("Edit1");
    QString keys = "70";
    const auto typeNext = [&] {
        if (!keys.isEmpty())
            QTest::keyClicks(throttle, QString(keys.front()));
        keys.remove(0, 1);
    };
    services.WhilePolled = typeNext; // the person types on while a sweep looks for Escape
    throttle->setFocus();
    QTest::keyClick(throttle, Qt::Key_A, Qt::ControlModifier);
    while (!keys.isEmpty())
        typeNext();
    EXPECT_EQ(throttle->text(), "70");
    EXPECT_EQ(app->Model.Throttle, 0.7);
    EXPECT_EQ(motor->window()->windowTitle(), "Electric Motor at 70 % throttle");
    EXPECT_EQ(linkedChart->Samples.Count, fullCount);
    EXPECT_EQ(linkedChart->window()->windowTitle(), "Linked System Characteristics");
    EXPECT_TRUE(SweepNote().contains("Prop - Motor"));

    QTest::keyClick(throttle, Qt::Key_Return);
    Model model = app->Model;
    Sweep expected;
    SweepAirSpeed(model, expected);
    EXPECT_EQ(linkedChart->Samples.Count, expected.Count);
    EXPECT_NE(expected.Count, fullCount);
    EXPECT_EQ(linkedChart->window()->windowTitle(),
              "Linked System Characteristics at 70 % throttle");
    EXPECT_EQ(SweepNote(), "Over the last linked sweep, at 70 % throttle");
    EXPECT_TRUE(services.Messages.empty());
}

// The longest flight and range of a cancelled sweep are those of the speeds it reached, and the
// window says so rather than presenting them as the whole sweep's.
TEST_F(EnduranceWindow, ACancelledSweepsLongestFlightsSayTheSweepWasCut)
{
    OpenEndurance();
    bool sent = false;
    services.WhilePolled = [&] {
        if (!sent && linkedChart->ProgressBar1->Position() >= 10) {
            sent = true;
            QTest::keyClick(linkedChart->window(), Qt::Key_Escape);
        }
    };
    SweepLinked();
    ASSERT_TRUE(sent);
    ASSERT_TRUE(linkedChart->Samples.Cancelled);
    const LongestFlights best =
        LongestOf(app->Model.Pack, FlightSamples(linkedChart->Samples, app->Model.Throttle));
    ASSERT_TRUE(best.Found);
    EXPECT_EQ(Text("Edit8"), Shown(best.Endurance.Kmh));
    EXPECT_EQ(SweepNote(), QString("Up to %1 km/h only: the last linked sweep was cancelled")
                               .arg(linkedChart->Samples.Count));

    services.WhilePolled = {};
    SweepLinked();
    ASSERT_FALSE(linkedChart->Samples.Cancelled);
    EXPECT_EQ(SweepNote(), "Over the last linked sweep, at 100 % throttle");
}

TEST_F(EnduranceWindow, RememberedBetweenRuns)
{
    OpenEndurance();
    Paste(Box("Edit1"), "70");
    Paste(Box("Edit2"), "2200");
    Paste(Box("Edit3"), "75");
    Paste(Box("Edit4"), "15.5");
    const auto settings = services.Settings;
    Restart();
    EXPECT_TRUE(SameBits(app->Model.Throttle, 0.7));
    EXPECT_EQ(app->Model.Pack.CapacityMah, 2200);
    EXPECT_EQ(app->Model.Pack.UsablePercent, 75);
    EXPECT_EQ(app->Model.Pack.MaxDischargeC, 15.5);
    OpenEndurance();
    EXPECT_EQ(Text("Edit1"), "70");
    EXPECT_EQ(Text("Edit4"), "15.5");
    EXPECT_EQ(motor->window()->windowTitle(), "Electric Motor at 70 % throttle");

    // What is no number, or outside a box's range, is not taken.
    services.Settings = settings;
    services.Settings["Throttle"] = "abc";
    services.Settings["BatteryCapacity"] = "99999";
    services.Settings["BatteryUsable"] = "0";
    Restart();
    EXPECT_EQ(app->Model.Throttle, 1.0);
    EXPECT_EQ(app->Model.Pack.CapacityMah, 2000);
    EXPECT_EQ(app->Model.Pack.UsablePercent, 80);
    EXPECT_EQ(app->Model.Pack.MaxDischargeC, 15.5);
}

TEST_F(EnduranceWindow, WithoutAnOperatingPointTheFiguresAreDashes)
{
    OpenEndurance();
    Paste(Box("Edit1"), "0");
    EXPECT_EQ(Status(), "At this throttle the motor does not turn");
    for (const char* box : {"Edit5", "Edit6", "Edit7"})
        EXPECT_EQ(Text(box), "-") << box;
    // A propeller the motor cannot turn: stalling.
    Paste(Box("Edit1"), "100");
    app->Model.GearRatio = 100; // far more torque than the motor has, down to the lowest speed
    endurance->FormActivate();
    EXPECT_EQ(Status(), "At 5 km/h the motor stalls: no operating point");
    EXPECT_EQ(Text("Edit7"), "-");
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(EnduranceWindow, HelpOnEveryControl)
{
    OpenEndurance();
    QString error;
    const auto help = platform::HelpFile::Load(app->Platform.HelpFilePath, &error);
    ASSERT_TRUE(help) << error.toStdString();
    EXPECT_NE(help->ByKeyword("endurance"), nullptr);
    // Every control that takes the focus has a topic, and F1 on it shows that topic at it.
    std::set<int> contexts;
    for (QWidget* widget : endurance->window()->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() ||
            qobject_cast<QToolButton*>(widget))
            continue;
        const int context = widget->property("helpContext").toInt();
        EXPECT_NE(context, 0) << widget->objectName().toStdString();
        EXPECT_NE(help->ByContext(context), nullptr) << context;
        contexts.insert(context);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        ASSERT_FALSE(services.HelpRequests.empty());
        EXPECT_EQ(services.HelpRequests.back().Context, context)
            << widget->objectName().toStdString();
        EXPECT_TRUE(services.HelpRequests.back().PopupAt.has_value());
    }
    EXPECT_EQ(contexts, (std::set<int>{130, 131, 132, 133, 134, 135, 136, 137}));
    Find<QAction>(endurance->window(), "Help2")->trigger();
    EXPECT_EQ(services.HelpRequests.back().Keyword, "endurance");
}

// ---- The motor and battery windows at part throttle

TEST_F(EnduranceWindow, MotorWindowEntriesWorkAtTheThrottle)
{
    OpenEndurance();
    Paste(Box("Edit1"), "50");
    Activate(motor->window());
    const double t = 0.5;
    const double R = c->ArmatureResistance + t * t * c->CircuitResistance;
    // A current moves the speed to where the motor draws it at half throttle.
    Paste(MotorBox("Edit10"), "3");
    EXPECT_EQ(m->OperatingRpm, RoundHalfEven(m->RpmPerVolt * (t * m->BatteryEmf - 3 * R)));
    EXPECT_NEAR(m->OperatingCurrent, 3, 1e-9);
    // A speed above the no-load speed at half throttle goes back to it.
    Paste(MotorBox("Edit9"), "9000");
    const double noLoad = RpmAtCurrent(*m, *c, t, m->NoLoadCurrent); // 7087.08
    EXPECT_EQ(MotorText("Edit9"), Shown(Trunc(noLoad)));
    // The battery window's circuit entry sets the current at the present speed, at half throttle.
    Find<QAction>(motor->window(), "Resistance1")->trigger();
    Activate(battery->window());
    Paste(BatteryBox("Edit7"), "0.05");
    EXPECT_EQ(m->OperatingCurrent, RoundToDecimals(CurrentAtRpm(*m, *c, t, m->OperatingRpm), 2));
    EXPECT_TRUE(services.Messages.empty());
}

// Below some throttle the controller lets the motor held still draw less than its no-load
// current: the current box's two limits cross, as they do at full throttle behind a weak battery.
// The upper limit holds, the motor stands, and the window says why, in words of the throttle.
TEST_F(EnduranceWindow, AThrottleTooLowForTheNoLoadCurrentSettlesAndSaysSo)
{
    OpenEndurance();
    // 2 % of 7.2 V is 0.144 V, over 0.14 + 0.02^2 x 0 ohm: 1.0286 A at most, below 1.2 A.
    Paste(Box("Edit1"), "2");
    Activate(motor->window());
    QLabel* weak = Find<QLabel>(motor->window(), "WeakBattery");
    EXPECT_TRUE(weak->isVisible());
    EXPECT_EQ(weak->text(), "At this throttle the motor cannot draw its no-load current.");
    QStringList seen;
    QObject::connect(MotorBox("Edit10"), &QLineEdit::textChanged,
                     [&seen](const QString& text) { seen << text; });
    Paste(MotorBox("Edit10"), "5");
    EXPECT_EQ(seen.count("1.0286"), 1);
    EXPECT_EQ(m->OperatingCurrent, m->NoLoadCurrent);
    EXPECT_EQ(MotorText("Edit10"), "1.2");
    EXPECT_LT(m->OperatingRpm, 0);
    EXPECT_TRUE(services.Messages.empty());
    // Full throttle drives it: the note goes.
    Activate(endurance->window());
    Paste(Box("Edit1"), "100");
    EXPECT_FALSE(weak->isVisible());
    EXPECT_TRUE(services.Messages.empty());
}
