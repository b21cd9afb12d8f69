// The linked system chart, swept from the motor window's "Prop - Motor" as a person would, read
// back pixel by pixel at places worked out by hand.

#include "ChartChecks.h"
#include "core/Checked.h"
#include "matching/Linker.h"
#include "ui/charts/ChartOutput.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

class LinkedChart : public ChartWindows {
  protected:
    void SetUp() override
    {
        ChartWindows::SetUp();
        OpenMotor();
    }
    // Options > Prop - Motor in the motor window.
    void PropMotor()
    {
        Find<QAction>(motor->window(), "PropMotor1")->trigger();
        QApplication::processEvents();
    }
    // The main window's pitch at 75 % of the radius, in millimetres.
    void SetPitch(const char* mm)
    {
        Paste(Find<QLineEdit>(main->window(), "Edit4"), mm);
        ASSERT_EQ(Find<QLineEdit>(main->window(), "Edit4")->text(), mm);
    }
    int K() const { return linkedChart->Samples.Count; }
    const OperatingPoint& Sample(int k) const
    {
        return linkedChart->Samples.Samples[static_cast<std::size_t>(k)];
    }
    platform::Image* Axes() const { return linkedChart->Image2; }
    platform::Image* Plot() const { return linkedChart->Image1; }
    // Pixels of the curves (anything not white) in a band of the plot layer's columns.
    int CurvePixels(int fromColumn, int columns, const QColor& colour) const
    {
        return CountOf(Plot()->Picture(), colour, QRect(fromColumn, 0, columns, 350));
    }
    int AnyCurvePixels(int fromColumn, int columns) const
    {
        return columns * 350 - CurvePixels(fromColumn, columns, White);
    }
};

void ExpectAxis(const ui::ChartAxis& axis, double maximum, double tick, const char* name)
{
    EXPECT_DOUBLE_EQ(axis.Maximum, maximum) << name;
    EXPECT_DOUBLE_EQ(axis.Tick, tick) << name;
}

} // namespace

TEST_F(LinkedChart, StartValuesFromOneKmhUntilTheThrustIsGone)
{
    PropMotor();
    ASSERT_TRUE(linkedChart->Visible());
    EXPECT_FALSE(linkedChart->Panel2->Visible());
    EXPECT_FALSE(services.Busy);
    EXPECT_TRUE(services.Messages.empty());
    // The first sample, at 1 km/h, with ratio 1 : 1.
    EXPECT_NEAR(Sample(1).MotorRpm, 6271, 1);
    EXPECT_NEAR(Sample(1).Current, 29.74, 0.01);
    EXPECT_NEAR(Sample(1).Thrust, 3.493, 0.001);
    EXPECT_NEAR(Sample(1).Efficiency, 0.4532, 0.0001);
    ASSERT_EQ(K(), 106); // the start-up system has no thrust left at 106 km/h

    // Currents up to 29.7 A: 0 to 40 A, 8.75 pixels an ampere; thrusts up to 5.2 N: 0 to 6 N,
    // 58.33 pixels a newton; the speed axis ends at K with the ticks of 106: 20 km/h.
    ExpectAxis(linkedChart->CurrentAxis, 40, 4, "current");
    ExpectAxis(linkedChart->ThrustAxis, 6, 0.6, "thrust");
    ExpectAxis(linkedChart->SpeedAxis, 106, 20, "speed");
    // Sample 1 at column trunc(450 / 106) = 4: 29.74 A is 260.2 pixels up, 3.493 N 203.8 up,
    // 0.45 % 1.6 up.
    EXPECT_EQ(At(Plot(), 4, 350 - 260), ui::Red);
    EXPECT_EQ(At(Plot(), 4, 350 - 203), ui::Navy);
    EXPECT_EQ(At(Plot(), 4, 350 - 1), ui::Green);
    EXPECT_EQ(AnyCurvePixels(0, 4), 0);
    // Speed ticks every 20 km/h at 40 + trunc(4.245 i 20); both upright axes have ten ticks of 35
    // rows, so their grid lines share the rows 358 - 35 i.
    for (int p : {0, 84, 169, 254, 339, 424})
        EXPECT_EQ(At(Axes(), 40 + p, 100), Black) << p;
    EXPECT_EQ(At(Axes(), 40 + 509, 100), White); // no tick at 120
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(At(Axes(), 300, 358 - 35 * i), Black) << i;
    const struct {
        int x, y;
        const char* text;
    } labels[] = {{456, 366, "100"}, {502, 315, "0.6"}, {502, 0, "6"},
                  {10, 315, "4"},    {10, 0, "40"},     {32, 366, "0"}};
    for (const auto& label : labels)
        EXPECT_TRUE(ShowsText(Axes(), label.x, label.y, label.text)) << label.text;
}

TEST_F(LinkedChart, TheSampleThatEndsTheSweepIsNotDrawn)
{
    const struct {
        const char* pitch;
        int K;
        double speedTick;
        std::vector<int> ticks; // trunc(450 / K * i * tick)
        int lastColumn;         // of sample K - 1: trunc(450 / K * (K - 1))
    } cases[] = {
        // Thrust at every speed up to 200 km/h: the axis ends at 200, the curves at 199.
        {"400", 200, 20, {0, 45, 90, 135, 180, 225, 270, 315, 360, 405, 450}, 447},
        // Thrust gone at 73 km/h: ticks of 8 up to 72, the curves end at 72 km/h.
        {"80", 73, 8, {0, 49, 98, 147, 197, 246, 295, 345, 394, 443}, 443},
    };
    for (const auto& k : cases) {
        Restart();
        SetPitch(k.pitch);
        PropMotor();
        ASSERT_EQ(K(), k.K) << k.pitch;
        EXPECT_DOUBLE_EQ(linkedChart->SpeedAxis.Maximum, k.K);
        EXPECT_DOUBLE_EQ(linkedChart->SpeedAxis.Tick, k.speedTick);
        for (int p : k.ticks)
            EXPECT_EQ(At(Axes(), 40 + p, 100), Black) << p;
        EXPECT_EQ(CountOf(Axes()->Picture(), Black, QRect(40 + k.ticks.back() + 1, 100, 553, 1)),
                  0);
        // The last line ends one short of sample K - 1's column; sample K's would reach the
        // layer's right edge.
        EXPECT_GT(CurvePixels(k.lastColumn - 1, 1, ui::Red), 0) << k.pitch;
        EXPECT_EQ(AnyCurvePixels(k.lastColumn + 1, 450 - k.lastColumn - 1), 0) << k.pitch;
    }
}

TEST_F(LinkedChart, ProgressIsShownAtEachSampleUnderTheHourglass)
{
    SetPitch("80"); // 73 samples
    struct Painted {
        int position;
        bool busy, panelShown;
    };
    std::vector<Painted> painted;
    QWidget* bar = linkedChart->ProgressBar1->widget();
    platform::EventHook hook(bar, [&](QEvent* event) {
        if (event->type() == QEvent::Paint)
            painted.push_back({linkedChart->ProgressBar1->Position(), services.Busy,
                               linkedChart->Panel2->Visible()});
        return false;
    });
    PropMotor();
    ASSERT_EQ(K(), 73);
    // Before each solve: trunc(samples done * 0.5), so 0, 0, 1, 1, ... 36 for samples 1 to 73.
    std::vector<int> positions;
    for (const Painted& p : painted) {
        EXPECT_TRUE(p.busy);
        EXPECT_TRUE(p.panelShown);
        if (positions.empty() || positions.back() != p.position)
            positions.push_back(p.position);
    }
    std::vector<int> expected;
    for (int position = 0; position <= 36; ++position)
        expected.push_back(position);
    EXPECT_EQ(positions, expected);
    EXPECT_GE(painted.size(), 73u);
    EXPECT_FALSE(linkedChart->Panel2->Visible());
    EXPECT_FALSE(services.Busy);
}

// A 10 mm propeller cannot load the motor: the solve at 1 km/h races, the sweep ends there and
// there is no curve to draw. The chart says why instead of showing an empty grid.
TEST_F(LinkedChart, ASweepThatFailsAtOnceSaysWhyOnTheChart)
{
    Paste(Find<QLineEdit>(main->window(), "Edit2"), "10");
    PropMotor();
    ASSERT_EQ(K(), 1);
    EXPECT_EQ(Sample(1).Code, SolveCode::Racing);
    EXPECT_TRUE(Blank(Plot()->Picture()));
    ASSERT_TRUE(linkedChart->Note->Visible());
    EXPECT_EQ(linkedChart->Note->Caption(), "Motor racing at 1 km/h \u2014 no operating point");
    EXPECT_TRUE(services.Messages.empty()); // the sweep ends quietly otherwise
    // The note is part of the picture that is saved and printed.
    const QImage picture = ui::ClientPicture(*linkedChart);
    const QRect note = linkedChart->Note->widget()->geometry().translated(8, 24);
    EXPECT_GT(CountOf(picture, Black, note), 20);

    // A propeller that loads the motor again: curves, and the note is gone.
    Paste(Find<QLineEdit>(main->window(), "Edit2"), "250");
    PropMotor();
    EXPECT_GT(K(), 1);
    EXPECT_FALSE(linkedChart->Note->Visible());
    EXPECT_GT(AnyCurvePixels(0, 450), 0);
}

TEST_F(LinkedChart, AStallAtTheFirstSampleClearsTheEarlierCurvesAndSaysWhy)
{
    PropMotor();
    ASSERT_GT(AnyCurvePixels(0, 450), 0);
    const QImage axes = Axes()->Picture();
    // Far more torque than the motor has (the gearing window's ratio): the solve at 1 km/h
    // stalls, and its near-stall current still counts for the current axis.
    app->Model.GearRatio = 100;
    PropMotor();
    ASSERT_EQ(K(), 1);
    EXPECT_EQ(Sample(1).Code, SolveCode::Stalling);
    EXPECT_GT(Sample(1).Current, 40);
    ExpectAxis(linkedChart->CurrentAxis, 60, 6, "current");
    EXPECT_FALSE(linkedChart->ThrustAxis.Set()); // no thrust at any sample
    // Still open: the axes stay; the earlier sweep's curves go, as they belong to another system,
    // and the chart says why there are none.
    EXPECT_TRUE(Blank(Plot()->Picture()));
    EXPECT_EQ(Axes()->Picture(), axes);
    EXPECT_TRUE(linkedChart->Note->Visible());
    EXPECT_EQ(linkedChart->Note->Caption(), "Motor stalling at 1 km/h \u2014 no operating point");

    // Closing blanks both layers; opened again, the axes are this sweep's: currents to 60 A,
    // no thrust ticks or labels, and still no curve.
    linkedChart->Close();
    EXPECT_TRUE(Blank(Axes()->Picture()));
    EXPECT_TRUE(Blank(Plot()->Picture()));
    PropMotor();
    EXPECT_TRUE(Blank(Plot()->Picture()));
    EXPECT_TRUE(linkedChart->Note->Visible());
    EXPECT_TRUE(ShowsText(Axes(), 10, 315, "6"));
    EXPECT_TRUE(ShowsText(Axes(), 10, 0, "60"));
    EXPECT_EQ(CountOf(Axes()->Picture(), White, QRect(491, 0, 62, 393)), 62 * 393);
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(LinkedChart, AFaultDuringTheSweepRestoresTheCursorAndHidesTheProgress)
{
    PropMotor();
    const QImage plotted = Plot()->Picture();
    const int busyChanges = services.BusyChanges;
    c->ArmatureResistance = 0; // as typed into the battery window: the motor divides by zero
    QTest::mouseClick(motor->Image3->widget(), Qt::LeftButton); // the linked-system picture
    QApplication::processEvents();
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, DivisionByZeroText);
    EXPECT_FALSE(services.Busy);
    EXPECT_EQ(services.BusyChanges, busyChanges + 2);
    EXPECT_FALSE(linkedChart->Panel2->Visible());
    EXPECT_EQ(Plot()->Picture(), plotted);
}

// Escape or the Cancel button stops the sweep: the samples solved before are drawn, all of them,
// and the chart says how many. Between the looks for them, no other input runs.
TEST_F(LinkedChart, EscapeStopsTheSweepAndTheSamplesSolvedAreDrawn)
{
    Sweep whole;
    SweepAirSpeed(app->Model, whole, {}, 1);
    ASSERT_EQ(whole.Count, 106);
    bool sent = false;
    services.WhilePolled = [&] {
        if (!sent && linkedChart->ProgressBar1->Position() >= 10) {
            sent = true;
            QTest::keyClick(linkedChart->window(), Qt::Key_Escape);
        }
    };
    PropMotor();
    ASSERT_TRUE(sent);
    EXPECT_TRUE(linkedChart->Samples.Cancelled);
    // Escape came once 20 samples were taken; other threads may have solved a few more since.
    ASSERT_GE(K(), 20);
    ASSERT_LT(K(), 106);
    for (int k = 1; k <= K(); ++k) {
        const OperatingPoint& s = whole.Samples[static_cast<std::size_t>(k)];
        EXPECT_EQ(Sample(k).Current, s.Current) << k;
        EXPECT_EQ(Sample(k).Thrust, s.Thrust) << k;
    }
    EXPECT_TRUE(linkedChart->Note->Visible());
    EXPECT_EQ(linkedChart->Note->Caption(),
              QString("Sweep cancelled: %1 of 200 air speeds drawn.").arg(K()));
    // The speed axis ends at the last sample, and the curves reach it: the last sample is drawn.
    EXPECT_DOUBLE_EQ(linkedChart->SpeedAxis.Maximum, K());
    EXPECT_GT(CurvePixels(440, 10, ui::Red), 0);
    EXPECT_FALSE(linkedChart->Panel2->Visible());
    EXPECT_FALSE(services.Busy);
    EXPECT_TRUE(services.Messages.empty());

    // The next sweep runs to its end and the note goes.
    services.WhilePolled = {};
    PropMotor();
    EXPECT_FALSE(linkedChart->Samples.Cancelled);
    EXPECT_EQ(K(), 106);
    EXPECT_FALSE(linkedChart->Note->Visible());
}

TEST_F(LinkedChart, TheCancelButtonStopsTheSweepAndNothingElseRunsMeanwhile)
{
    PropMotor();
    const QImage plotted = Plot()->Picture();
    QLineEdit* pitch = Find<QLineEdit>(main->window(), "Edit4");
    const QString pitchBefore = pitch->text();
    int polls = 0;
    platform::Form* activeDuring = nullptr;
    services.WhilePolled = [&] {
        // At the first look, before the first sample is taken: typing into the main window, a
        // click on the motor window's picture that starts this very sweep, and another window
        // made active; none of it may run now. Then Cancel.
        ++polls;
        TypeInto(pitch, "9");
        QTest::mouseClick(motor->Image3->widget(), Qt::LeftButton);
        QApplication::setActiveWindow(main->window());
        QApplication::processEvents();
        activeDuring = app->Platform.ActiveForm();
        QTest::mouseClick(linkedChart->Button1->widget(), Qt::LeftButton);
    };
    PropMotor();
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(activeDuring, linkedChart);
    EXPECT_EQ(pitch->text(), pitchBefore);
    EXPECT_TRUE(linkedChart->Samples.Cancelled);
    EXPECT_EQ(K(), 0); // at the first look, before the first sample
    EXPECT_EQ(linkedChart->Note->Caption(), "Sweep cancelled: 0 of 200 air speeds drawn.");
    EXPECT_TRUE(Blank(Plot()->Picture()));
    EXPECT_NE(Plot()->Picture(), plotted);
    // The window the window system made active meanwhile is announced once the command is over.
    QApplication::processEvents();
    EXPECT_EQ(app->Platform.ActiveForm(), main);
    EXPECT_EQ(polls, 1); // the dropped click did not sweep again
    EXPECT_TRUE(services.Messages.empty());
}

// Where the ticks of the two upright axes fall on neighbouring rows, one grid line is drawn for
// both, not a line two pixels thick (the start-up propeller in water).
TEST_F(LinkedChart, EachGridRowIsDrawnOnce)
{
    main->Dispatch([this] { main->Edit8DblClick(); });
    PropMotor();
    ASSERT_GT(K(), 1);
    ASSERT_TRUE(linkedChart->ThrustAxis.Set());
    ASSERT_TRUE(linkedChart->CurrentAxis.Set());
    // The grid rows down a column between the labels, and the rows the two axes' ticks fall on.
    std::vector<int> rows;
    for (int y = 8; y < 358; ++y)
        if (At(Axes(), 300, y) == Black)
            rows.push_back(y);
    const auto tickRows = [this](const ui::ChartAxis& axis, double scale) {
        std::vector<int> ticks;
        for (int i = 0; i <= int(axis.Maximum / axis.Tick); ++i)
            ticks.push_back(350 - ui::WholePixels(scale * i * axis.Tick) + 8);
        return ticks;
    };
    const auto thrust = tickRows(linkedChart->ThrustAxis, *linkedChart->PixelsPerNewton);
    const auto current = tickRows(linkedChart->CurrentAxis, *linkedChart->PixelsPerAmpere);
    bool neighbours = false;
    for (int t : thrust)
        for (int a : current)
            neighbours |= std::abs(t - a) == 1;
    ASSERT_TRUE(neighbours) << "no ticks on neighbouring rows: the test shows nothing";
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_NE(rows[i] - rows[i - 1], 1) << "rows " << rows[i - 1] << " and " << rows[i];
    // Every tick still has its grid line, on its own row or the one beside it.
    for (const auto* ticks : {&thrust, &current}) {
        for (int row : *ticks) {
            if (row < 358) {
                EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [row](int r) {
                    return std::abs(r - row) <= 1;
                })) << row;
            }
        }
    }
}

// The legends, each in its curve's colour; the thrust is in newtons.
TEST_F(LinkedChart, Legends)
{
    PropMotor();
    const struct {
        platform::Label* legend;
        const char* caption;
        QColor colour;
    } legends[] = {{linkedChart->Label1, "Amps", ui::Red},
                   {linkedChart->Label2, "System Efficiency (Top = 100%)", ui::Green},
                   {linkedChart->Label3, "Thrust N", ui::Navy}};
    for (const auto& l : legends) {
        EXPECT_EQ(l.legend->Caption(), l.caption);
        EXPECT_EQ(l.legend->widget()->palette().color(QPalette::WindowText), l.colour) << l.caption;
        EXPECT_TRUE(l.legend->Visible());
    }
}

TEST_F(LinkedChart, PrintSaveAndHelp)
{
    PropMotor();
    PrintAndSave(linkedChart,
                 {"PrintGraph1", "Print Graph ", "SavePicture1", "Save Graph", "SystemGraph1"});
    Help(linkedChart, 41);
}
