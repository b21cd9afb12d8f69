// The gearing window driven as a person would, from a fresh program each time.

#include "DriveFixture.h"
#include "core/NumberText.h"
#include "matching/Linker.h"
#include "platform/Help.h"
#include "ui/matching/Gearing.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

const QString Unconnected = "   - - - - - - - -";
const QString StallingText = " Motor Stalling - No Solution Found !";
const QString RacingText = " Motor Racing - No Solution Found !";
const QString NotSettled = "  Not settled";

class GearingWindow : public DriveWindows {
  protected:
    void SetUp() override
    {
        DriveWindows::SetUp();
        gearing = app->Windows.Gearing;
    }
    // Options > Gearing in the main window, with the motor window open or not; the gearing window
    // is then the active one.
    void OpenGearing(bool withMotor)
    {
        if (withMotor) {
            OpenMotor();
        } else {
            app->Start();
            Activate(main->window());
        }
        Find<QAction>(main->window(), "Gearing")->trigger();
        Activate(gearing->window());
    }
    void Click(platform::SpeedButton* button)
    {
        QTest::mouseClick(button->widget(), Qt::LeftButton);
    }
    QString Output(const char* edit) { return Find<QLineEdit>(gearing->window(), edit)->text(); }
    QString MainRpm() { return main->Edit10->Text(); }
    bool NoneDown() const
    {
        return !gearing->SpeedButton1->Down() && !gearing->SpeedButton2->Down() &&
               !gearing->SpeedButton3->Down();
    }

    ui::TForm5* gearing = nullptr;
};

} // namespace

TEST_F(GearingWindow, StartsUnconnectedAtOneToOne)
{
    EXPECT_EQ(app->Model.GearRatio, 1.0);
    EXPECT_EQ(gearing->window()->windowTitle(), "Gearing");
    // The controls take 156 x 292; the window is wider, centring them, so that a title bar with
    // an icon and three buttons has room for the whole caption.
    EXPECT_EQ(Find<QWidget>(gearing->window(), "Controls")->geometry(), QRect(10, 0, 156, 292));
    EXPECT_EQ(gearing->client()->size(), QSize(176, 292));
    EXPECT_TRUE(NoneDown());
    for (const char* output : {"Edit3", "Edit4"})
        EXPECT_EQ(Output(output), Unconnected) << output;
    EXPECT_EQ(Output("Edit1"), "1");
    EXPECT_EQ(Output("Edit2"), "1");
    EXPECT_EQ(gearing->Edit1->widget()->toolTip(), "Prop-Shaft Turns");
    EXPECT_EQ(gearing->Edit2->widget()->toolTip(), "Motor-Shaft Turns");
    EXPECT_EQ(gearing->Label8->Caption(), "Unconnected Output");
    // The arrows stand left of their boxes.
    EXPECT_LT(gearing->UpDown1->widget()->x(), gearing->Edit1->widget()->x());
    EXPECT_LT(gearing->UpDown2->widget()->x(), gearing->Edit2->widget()->x());
}

// The outputs of each connection: the turns typed in (taken when the outputs are next
// refreshed), the state of the propeller or motor, the button pressed.
TEST_F(GearingWindow, OutputsOfEachConnection)
{
    const struct {
        const char* name;
        const char* propTurns;
        const char* motorTurns;
        std::function<void(Model&)> state;
        int button; // 0: none (an arrow click on the propeller turns refreshes), 1: Prop., 3: Motor
        double ratio;
        QString speed, torque;
    } cases[] = {
        // Nothing connected: dashes, but the ratio is still taken from the turns (the arrow
        // steps the typed 3 to 4).
        {"none", "3", "2", [](Model&) {}, 0, 2.0, Unconnected, Unconnected},
        // The free motor-side shaft: 5 rev/s / 0.5 = 600 RPM, 0.5 N m * 0.5.
        {"prop 1:2", "1", "2",
         [](Model& model) {
             model.Propeller.RevsPerSec = 5;
             model.Propeller.Torque = 0.5;
         },
         1, 0.5, "600", "0.25"},
        // The free propeller-side shaft: 14000 RPM * 2, the torque halved.
        {"motor 2:1", "2", "1", [](Model& model) { model.Motor.OperatingTorque = 0.01; }, 3, 2.0,
         "28000", "0.005"},
        // Speeds are cut, not rounded.
        {"motor cut", "1", "1", [](Model& model) { model.Motor.OperatingRpm = 99.9; }, 3, 1.0, "99",
         "0.004"},
        {"prop cut", "1", "1",
         [](Model& model) {
             model.Propeller.RevsPerSec = 1.6665;
             model.Propeller.Torque = 1.0 / 70;
         },
         1, 1.0, "99", "0.0142857142857143"},
    };
    for (const auto& t : cases) {
        Restart();
        OpenGearing(true);
        TypeInto(gearing->Edit1->widget(), t.propTurns);
        TypeInto(gearing->Edit2->widget(), t.motorTurns);
        // Typing alone changes neither the ratio nor the outputs.
        EXPECT_EQ(app->Model.GearRatio, 1.0) << t.name;
        app->Model.Motor.OperatingTorque = 0.004;
        t.state(app->Model);
        if (t.button == 0) {
            ClickArrow(gearing->UpDown1->widget(), true);
        } else {
            Click(t.button == 1 ? gearing->SpeedButton1 : gearing->SpeedButton3);
        }
        EXPECT_DOUBLE_EQ(app->Model.GearRatio, t.ratio) << t.name;
        EXPECT_EQ(Output("Edit3"), t.speed) << t.name;
        EXPECT_EQ(Output("Edit4"), t.torque) << t.name;
        EXPECT_TRUE(gearing->Label8->Visible()) << t.name;
        EXPECT_TRUE(services.Messages.empty()) << t.name;
    }
}

TEST_F(GearingWindow, OutputsFollowTheMainAndMotorWindowsWhileShown)
{
    OpenGearing(true);
    Click(gearing->SpeedButton1);
    EXPECT_EQ(Output("Edit3"), "10000");
    Activate(main->window());
    TypeInto(main->Edit10->widget(), "5000"); // in the main window: "Prop." stays down
    EXPECT_TRUE(gearing->SpeedButton1->Down());
    EXPECT_EQ(Output("Edit3"), "5000");
    EXPECT_EQ(Output("Edit4"), QString::fromStdString(FormatGeneral(app->Model.Propeller.Torque)));

    Activate(gearing->window());
    Click(gearing->SpeedButton3);
    Activate(motor->window());
    Paste(MotorBox("Edit9"), "12000");
    EXPECT_TRUE(gearing->SpeedButton3->Down());
    EXPECT_EQ(Output("Edit3"), "12000");
    EXPECT_EQ(Output("Edit4"), QString::fromStdString(FormatGeneral(m->OperatingTorque)));

    // Hidden, the window is left alone.
    gearing->Close();
    Paste(MotorBox("Edit9"), "11000");
    Activate(main->window());
    TypeInto(main->Edit10->widget(), "6000");
    EXPECT_EQ(Output("Edit3"), "12000");
}

TEST_F(GearingWindow, BothAndMotorNeedTheMotorWindow)
{
    OpenGearing(false);
    ASSERT_FALSE(motor->Visible());
    for (platform::SpeedButton* button : {gearing->SpeedButton2, gearing->SpeedButton3}) {
        Click(button);
        EXPECT_TRUE(NoneDown());
        EXPECT_EQ(Output("Edit3"), Unconnected);
        EXPECT_EQ(Output("Edit4"), Unconnected);
    }
    EXPECT_EQ(MainRpm(), "10000");
    EXPECT_FALSE(services.Busy);
    EXPECT_TRUE(services.Messages.empty());
}

// The start values at 5 km/h: the first solve finds 6467 RPM at the Reynolds number of 10000 RPM;
// each recalculation at the new speed renews the Reynolds number and the next solve moves, until a
// solve repeats the speed shown.
TEST_F(GearingWindow, BothEngagesAndTheFeedbackSettles)
{
    OpenGearing(true);
    std::vector<double> solved;
    gearing->Solve = [&solved](Model& model, double airSpeed, OperatingPoint& point) {
        SolveOperatingPoint(model, airSpeed, point);
        solved.push_back(Trunc(point.MotorRpm));
    };
    ASSERT_EQ(app->Model.Propeller.FixedReynolds, 77094);
    Click(gearing->SpeedButton2);

    ASSERT_FALSE(solved.empty());
    EXPECT_EQ(solved.front(), 6467);
    EXPECT_EQ(solved.back(), 6824);
    EXPECT_EQ(MainRpm(), "6824");
    EXPECT_EQ(MotorText("Edit9"), "6824");
    EXPECT_DOUBLE_EQ(app->Model.Propeller.RevsPerSec * 60, 6824);
    EXPECT_EQ(m->OperatingRpm, 6824);
    EXPECT_NEAR(app->Model.Propeller.FixedReynolds, 52600, 100);
    EXPECT_EQ(Output("Edit3"), "  Engaged");
    EXPECT_EQ(Output("Edit4"), "  Engaged");
    EXPECT_FALSE(gearing->Label8->Visible());
    EXPECT_TRUE(gearing->SpeedButton2->Down());
    EXPECT_FALSE(services.Busy);
    EXPECT_GE(services.BusyChanges, 2);
    EXPECT_TRUE(services.Messages.empty());

    // Leaving the window lets the coupling go.
    Activate(main->window());
    EXPECT_TRUE(NoneDown());
    EXPECT_EQ(Output("Edit3"), Unconnected);
    EXPECT_EQ(Output("Edit4"), Unconnected);
    EXPECT_TRUE(gearing->Label8->Visible());
    EXPECT_EQ(MainRpm(), "6824");
}

// "Both" answers within its time limit: a chain whose solves have not ended by then gives up with
// a message and leaves the R.P.M. boxes as they were. Here no time at all: the first solve stops
// at its first step.
TEST_F(GearingWindow, BothGivesUpWhenTheChainRunsOutOfTime)
{
    OpenGearing(true);
    gearing->ChainTimeLimit = 0;
    const QString mainRpm = MainRpm();
    const QString motorRpm = MotorText("Edit9");
    Click(gearing->SpeedButton2);
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, "The operating point search gave up after 0 s");
    EXPECT_EQ(MainRpm(), mainRpm);
    EXPECT_EQ(MotorText("Edit9"), motorRpm);
    EXPECT_FALSE(services.Busy);

    // Each chain has its own time: with a second, the same click settles.
    gearing->ChainTimeLimit = 1;
    Click(gearing->SpeedButton1);
    Click(gearing->SpeedButton2);
    EXPECT_EQ(Output("Edit3"), "  Engaged");
    EXPECT_EQ(MainRpm(), "6824");
    EXPECT_EQ(services.Messages.size(), 1u);
}

TEST_F(GearingWindow, BothWithAGearTrainWritesEachShaftsSpeed)
{
    OpenGearing(true);
    ClickArrow(gearing->UpDown2->widget(), true); // 1 : 2, the propeller at half the motor speed
    Click(gearing->SpeedButton2);
    ASSERT_EQ(Output("Edit3"), "  Engaged");
    const double motorRpm = MotorText("Edit9").toDouble();
    const double propRpm = MainRpm().toDouble();
    EXPECT_NEAR(propRpm, motorRpm / 2, 1);
    EXPECT_EQ(app->Model.GearRatio, 0.5);
}

// A solved speed that alternates for ever: the chain stops at its limit, with the last solve's
// speeds in both boxes, and the outputs say that it did not settle: the speeds in the main and
// motor windows are not an operating point.
TEST_F(GearingWindow, AFeedbackThatNeverSettlesIsCutAtTheLimit)
{
    OpenGearing(true);
    int solves = 0;
    gearing->Solve = [&solves](Model&, double, OperatingPoint& point) {
        ++solves;
        point.MotorRpm = solves % 2 ? 6000 : 7000;
        point.PropRevsPerSec = point.MotorRpm / 60;
        point.Current = 20;
        point.Thrust = 3;
        point.Efficiency = 2;
        point.Code = SolveCode::Matched;
    };
    Click(gearing->SpeedButton2);
    EXPECT_EQ(solves, 32);        // the limit, stated here as a number so that a changed one shows
    EXPECT_EQ(MainRpm(), "7000"); // the 32nd solve's
    EXPECT_EQ(MotorText("Edit9"), "7000");
    EXPECT_EQ(Output("Edit3"), NotSettled);
    EXPECT_EQ(Output("Edit4"), NotSettled);
    EXPECT_TRUE(gearing->Label8->Visible());
    EXPECT_FALSE(services.Busy);
    EXPECT_TRUE(services.Messages.empty());

    // The next click is a chain of its own with the whole limit before it.
    solves = 0;
    Click(gearing->SpeedButton2); // up
    Click(gearing->SpeedButton2); // down again
    EXPECT_EQ(solves, 32);
}

// The start-up propeller in water holds the motor near 500 RPM, where the whole-RPM speed the
// main window recalculates with moves the next solve by one RPM and back: the chain never settles.
TEST_F(GearingWindow, InWaterTheChainAlternatesAndSaysItDidNotSettle)
{
    OpenGearing(true);
    main->Dispatch([this] { main->Edit8DblClick(); });
    Activate(gearing->window());
    std::vector<double> solved;
    gearing->Solve = [&solved](Model& model, double airSpeed, OperatingPoint& point) {
        SolveOperatingPoint(model, airSpeed, point);
        solved.push_back(Trunc(point.MotorRpm));
    };
    Click(gearing->SpeedButton2);
    ASSERT_GE(solved.size(), static_cast<std::size_t>(ui::TForm5::ChainDepthLimit));
    const auto [lowest, highest] = std::minmax_element(solved.end() - 6, solved.end());
    EXPECT_NEAR(*lowest, 500, 2);
    EXPECT_EQ(*highest - *lowest, 1); // to and fro to the end
    EXPECT_EQ(Output("Edit3"), NotSettled);
    EXPECT_EQ(Output("Edit4"), NotSettled);
    EXPECT_TRUE(gearing->Label8->Visible());
    // The last solve's speeds stand in both windows.
    EXPECT_EQ(MotorText("Edit9").toDouble(), solved.back());
    EXPECT_EQ(MainRpm().toDouble(), solved.back()); // at 1 : 1
    EXPECT_TRUE(services.Messages.empty());
}

// A torque too long for its box is cut as the main window cuts its results: its start, an
// ellipsis where digits are left out, the exponent kept, the whole number in the hint.
TEST_F(GearingWindow, ATorqueTooLongForItsBoxIsMarkedAndWholeInItsHint)
{
    const struct {
        double torque;
        const char *start, *exponent;
    } cases[] = {{1.0 / 3.0629, "0.3264", ""}, {1.0 / 3.0629e6, "3.26", "E-7"}};
    for (const auto& t : cases) {
        Restart();
        OpenGearing(false);
        app->Model.Propeller.Torque = t.torque;
        Click(gearing->SpeedButton1);
        const QString whole = Output("Edit4");
        const QString shown = gearing->Edit4->VisibleText();
        ASSERT_NE(shown, whole) << "the box is wide enough: the test shows nothing";
        EXPECT_TRUE(shown.startsWith(t.start)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026") + t.exponent)) << shown.toStdString();
        EXPECT_EQ(gearing->Edit4->widget()->toolTip(), whole);
    }
}

// No balance: the message box takes the focus, which lets "Both" go; the outputs say so and
// neither window's speed is written.
TEST_F(GearingWindow, NoSolutionShowsWhyAndWritesNothing)
{
    const struct {
        const char* name;
        std::function<void(ui::TForm1&)> propeller;
        QString message;
    } cases[] = {
        // A 10 mm propeller cannot load the motor.
        {"racing", [](ui::TForm1& f) { f.Edit2->SetText("10"); }, RacingText},
        // A metre of propeller in water holds the motor down to a stop.
        {"stalling",
         [](ui::TForm1& f) {
             f.Edit2->SetText("1000");
             f.Edit8DblClick();
         },
         StallingText},
    };
    for (const auto& t : cases) {
        Restart();
        OpenGearing(true);
        main->Dispatch([&] { t.propeller(*main); });
        const QString mainRpm = MainRpm();
        const QString motorRpm = MotorText("Edit9");
        Activate(gearing->window());
        Click(gearing->SpeedButton2);
        ASSERT_EQ(services.Messages.size(), 1u) << t.name;
        EXPECT_EQ(services.Messages[0].Title, "Skyvane");
        EXPECT_EQ(services.Messages[0].Text, t.message) << t.name;
        EXPECT_TRUE(NoneDown()) << t.name;
        EXPECT_EQ(Output("Edit3"), "Disconnect") << t.name;
        EXPECT_EQ(Output("Edit4"), "Disconnect") << t.name;
        EXPECT_TRUE(gearing->Label8->Visible()) << t.name;
        EXPECT_EQ(MainRpm(), mainRpm) << t.name;
        EXPECT_EQ(MotorText("Edit9"), motorRpm) << t.name;
        EXPECT_FALSE(services.Busy) << t.name;
    }
}

// An arithmetic fault inside the solve shows its message and gives the normal cursor back; the
// next solve starts afresh.
TEST_F(GearingWindow, FaultInTheSolveRestoresTheCursor)
{
    const struct {
        const char* name;
        std::function<void(Model&)> fault;
        std::function<void(Model&)> mend;
    } cases[] = {
        {"no speed constant", [](Model& model) { model.Motor.RpmPerVolt = 0; },
         [](Model& model) { model.Motor.RpmPerVolt = 2065; }},
        {"no resistance",
         [](Model& model) {
             model.Circuit.ArmatureResistance = 0;
             model.Circuit.CircuitResistance = 0;
         },
         [](Model& model) { model.Circuit.ArmatureResistance = 0.14; }},
    };
    for (const auto& t : cases) {
        Restart();
        OpenGearing(true);
        t.fault(app->Model);
        Click(gearing->SpeedButton2);
        ASSERT_EQ(services.Messages.size(), 1u) << t.name;
        EXPECT_TRUE(services.Messages[0].Text.startsWith("Floating point") ||
                    services.Messages[0].Text.startsWith("Invalid floating point"))
            << services.Messages[0].Text.toStdString();
        EXPECT_FALSE(services.Busy) << t.name;
        EXPECT_EQ(MainRpm(), "10000") << t.name;
        EXPECT_TRUE(NoneDown()) << t.name;

        t.mend(app->Model);
        Activate(gearing->window());
        Click(gearing->SpeedButton2);
        EXPECT_EQ(Output("Edit3"), "  Engaged") << t.name;
        EXPECT_EQ(MainRpm(), "6824") << t.name;
    }
}

TEST_F(GearingWindow, TurnCountsKeepTheirRangesAndShowTheCountInForce)
{
    OpenGearing(false);
    QLineEdit* prop = gearing->Edit1->widget();
    QLineEdit* motorTurns = gearing->Edit2->widget();
    const struct {
        QLineEdit* box;
        QLineEdit* next; // where the focus goes on leaving
        const char* typed;
        const char* shown;
    } cases[] = {{prop, motorTurns, "0", "1"},
                 {prop, motorTurns, "1000", "1"},
                 {prop, motorTurns, "12", "12"},
                 {motorTurns, prop, "x", "1"},
                 {motorTurns, prop, "9999", "9999"}};
    for (const auto& t : cases) {
        TypeInto(t.box, t.typed);
        EXPECT_EQ(app->Model.GearRatio, 1.0) << t.typed;
        t.next->setFocus();
        EXPECT_EQ(t.box->text(), t.shown) << t.typed;
    }
    ClickArrow(gearing->UpDown1->widget(), true);
    EXPECT_EQ(gearing->Edit1->Text(), "13");
    EXPECT_DOUBLE_EQ(app->Model.GearRatio, 13.0 / 9999);
    for (int i = 0; i < 3; ++i)
        ClickArrow(gearing->UpDown2->widget(), true); // at the top: no wrap
    EXPECT_EQ(gearing->Edit2->Text(), "9999");
}

TEST_F(GearingWindow, CommandsAndHelp)
{
    OpenMotor();
    Find<QAction>(motor->window(), "Gearing1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(gearing->Visible());
    EXPECT_EQ(app->Platform.ActiveForm(), gearing);
    gearing->Close();
    Find<QAction>(main->window(), "Gearing")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(gearing->Visible());

    for (platform::Edit* box : {gearing->Edit1, gearing->Edit2, gearing->Edit3, gearing->Edit4}) {
        box->widget()->setFocus();
        QTest::keyClick(box->widget(), Qt::Key_F1);
        ASSERT_FALSE(services.HelpRequests.empty());
        EXPECT_EQ(services.HelpRequests.back().Context, 38);
        EXPECT_TRUE(services.HelpRequests.back().PopupAt.has_value());
    }
    QString error;
    const auto help = platform::HelpFile::Load(app->Platform.HelpFilePath, &error);
    ASSERT_TRUE(help) << error.toStdString();
    EXPECT_NE(help->ByContext(38), nullptr);
}

TEST_F(GearingWindow, KeyboardOpensInTheTurnsAndReachesTheConnections)
{
    OpenGearing(true);
    EXPECT_TRUE(gearing->Edit1->widget()->hasFocus()); // not the first button
    // Back from the turn counts to "Motor", pressed with Space: the motor side is connected.
    QTest::keyClick(gearing->Edit1->widget(), Qt::Key_Backtab);
    ASSERT_TRUE(gearing->SpeedButton3->widget()->hasFocus());
    QTest::keyClick(gearing->SpeedButton3->widget(), Qt::Key_Space);
    EXPECT_TRUE(gearing->SpeedButton3->Down());
    EXPECT_NE(Output("Edit3"), Unconnected);
}
