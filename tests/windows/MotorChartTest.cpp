// The motor characteristics chart, opened from the motor window as a person would, read back
// pixel by pixel at places worked out by hand.

#include "ChartChecks.h"
#include "core/Checked.h"

#include <QElapsedTimer>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

class MotorChart : public ChartWindows {
  protected:
    // The motor window open, then Options > Motor Graph: the axes drawn on showing, the curves on
    // the activation that follows.
    void OpenChart()
    {
        OpenMotor();
        Find<QAction>(motor->window(), "MotorGraph1")->trigger();
        QApplication::processEvents();
    }
    platform::Image* Axes() const { return motorChart->Image2; }
    platform::Image* Plot() const { return motorChart->Image1; }
};

struct Axis {
    double Maximum, Tick;
};

void ExpectAxis(const ui::ChartAxis& axis, Axis expected, const char* name)
{
    EXPECT_DOUBLE_EQ(axis.Maximum, expected.Maximum) << name;
    EXPECT_DOUBLE_EQ(axis.Tick, expected.Tick) << name;
}

} // namespace

TEST_F(MotorChart, AxesFollowTheMotorAndCircuit)
{
    const struct {
        double emf, armature, circuit;
        Axis current, power, torque, speed;
    } cases[] = {
        // EMF / (2 R) = 25.7 A; torque 60 (40 - 1.2) / (2 pi 2065) = 0.179 N m; 2065 * 7.2 RPM.
        {7.2, 0.14, 0, {40, 4}, {400, 40}, {0.2, 0.02}, {20000, 2000}},
        {7.2, 0.1, 0, {40, 4}, {400, 40}, {0.2, 0.02}, {20000, 2000}}, // 36 A
        // EMF / R exactly 750 and above: 250 A to cover, not EMF / (2 R) (375 and 500 A).
        {187.5, 0.125, 0.125, {400, 40}, {80000, 8000}, {2, 0.2}, {400000, 40000}},
        {250, 0.125, 0.125, {400, 40}, {100000, 10000}, {2, 0.2}, {600000, 60000}},
    };
    for (const auto& k : cases) {
        Restart();
        OpenMotor();
        m->BatteryEmf = k.emf;
        c->ArmatureResistance = k.armature;
        c->CircuitResistance = k.circuit;
        Find<QAction>(motor->window(), "MotorGraph1")->trigger();
        ExpectAxis(motorChart->CurrentAxis, k.current, "current");
        ExpectAxis(motorChart->PowerAxis, k.power, "power");
        ExpectAxis(motorChart->TorqueAxis, k.torque, "torque");
        ExpectAxis(motorChart->SpeedAxis, k.speed, "speed");
        EXPECT_TRUE(services.Messages.empty());
    }
}

TEST_F(MotorChart, GridAndLabelsStandWhereTheScalesPutThem)
{
    OpenChart();
    ASSERT_TRUE(motorChart->Visible());
    // 10 pixels per ampere: a grid line every 40 columns from x = 40 + 0 to 40 + 400. Every
    // upright axis has ten ticks over 350 rows: torque and power lines every 35 rows from the
    // bottom, y = 350 + 8 - 35 i. The frame runs along y = 358 and x = 40.
    EXPECT_DOUBLE_EQ(*motorChart->PixelsPerAmpere, 10);
    const platform::Image* axes = Axes();
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(At(axes, 40 + 40 * i, 100), Black) << i; // between two rows of the grid
        EXPECT_EQ(At(axes, 60, 358 - 35 * i), Black) << i; // between two columns
        EXPECT_EQ(At(axes, 60, 358 - 35 * i + 1), White) << i;
    }
    EXPECT_EQ(At(axes, 40 + 40 * 10 + 1, 100), White);
    EXPECT_EQ(At(axes, 60, 100), White);
    // Labels: current under the axis at (32 + p, 366), speed at (4, q), torque at (444, q),
    // power at (490, q), with q = 350 - 35 i.
    const struct {
        int x, y;
        const char* text;
    } labels[] = {{32, 366, "0"},   {72, 366, "4"},   {432, 366, "40"},   {4, 350, "0"},
                  {4, 315, "2000"}, {4, 0, "20000"},  {444, 315, "0.02"}, {444, 245, "0.06"},
                  {444, 0, "0.2"},  {490, 315, "40"}, {490, 0, "400"}};
    for (const auto& label : labels)
        EXPECT_TRUE(ShowsText(Axes(), label.x, label.y, label.text)) << label.text;
}

// A 120 V battery: the speed axis runs to six-digit speeds, wider than the room left of the axis.
// The labels stay in that room, whole, and the axis line stays whole beside them.
TEST_F(MotorChart, LongLabelsStayClearOfTheAxis)
{
    OpenMotor();
    Paste(MotorBox("Edit8"), "120");
    ASSERT_EQ(m->BatteryEmf, 120);
    Find<QAction>(motor->window(), "MotorGraph1")->trigger();
    QApplication::processEvents();
    const ui::ChartAxis& speed = motorChart->SpeedAxis;
    ASSERT_GE(speed.Maximum, 100000);
    const platform::Image* axes = Axes();
    for (int y = 8; y <= 358; ++y)
        EXPECT_EQ(At(axes, 40, y), Black) << "the axis at row " << y;
    const int height = axes->Picture().height();
    for (int i = 0; i <= int(speed.Maximum / speed.Tick); ++i) {
        const int q = 350 - ui::WholePixels(*motorChart->PixelsPerRpm * i * speed.Tick);
        const QRect band(0, q, 39, 13);
        // Something written there, and a free column between it and the axis.
        EXPECT_GT(CountOf(axes->Picture(), Black, band.intersected(QRect(0, 0, 39, height))), 5)
            << i;
        EXPECT_EQ(CountOf(axes->Picture(), Black, QRect(39, q, 1, 13)), 0) << i;
    }
}

// The two charts open side by side, whichever comes first, when the screen has room for both;
// the first slides over as far as it must.
TEST_F(MotorChart, TheTwoChartsOpenSideBySide)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    for (const bool motorFirst : {true, false}) {
        Restart();
        OpenMotor();
        QAction* motorGraph = Find<QAction>(motor->window(), "MotorGraph1");
        QAction* propMotor = Find<QAction>(motor->window(), "PropMotor1");
        (motorFirst ? motorGraph : propMotor)->trigger();
        QApplication::processEvents();
        (motorFirst ? propMotor : motorGraph)->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(motorChart->Visible() && linkedChart->Visible());
        const QRect motorFrame = motorChart->window()->frameGeometry();
        const QRect linkedFrame = linkedChart->window()->frameGeometry();
        const QRect first = motorFirst ? motorFrame : linkedFrame;
        const QRect second = motorFirst ? linkedFrame : motorFrame;
        EXPECT_FALSE(first.intersects(second)) << motorFirst;
        EXPECT_EQ(first.top(), second.top()) << motorFirst;
        EXPECT_LT(first.left(), second.left()) << motorFirst;
        EXPECT_TRUE(screen.contains(first) && screen.contains(second)) << motorFirst;
    }
}

TEST_F(MotorChart, OneDotPerColumnFromTheNoLoadCurrentOverTheLastAxes)
{
    OpenChart();
    const platform::Image* plot = Plot();
    // Column x stands for x / 10 A; below 1.2 A nothing is plotted.
    EXPECT_EQ(CountOf(plot->Picture(), White, QRect(0, 0, 12, 350)), 12 * 350);
    // At 1.2 A exactly: 2065 (7.2 - 1.2 * 0.14) = 14521.08 RPM, 254.1 pixels up at 0.0175 a
    // revolution; 8.64 W, 7.56 pixels up at 0.875 a watt. Torque and efficiency are about 0: row
    // 350, just below the layer.
    EXPECT_EQ(At(plot, 12, 350 - 254), ui::Navy);
    EXPECT_EQ(At(plot, 12, 350 - 7), ui::Blue);
    EXPECT_EQ(CountOf(plot->Picture(), White, QRect(12, 0, 1, 350)), 348);
    // At 15 A: 10531.5 RPM (184.3 up), 0.06512 N m (114.0 up at 1750 a N m), 108 W (94.5 up),
    // 66.50 % (232.7 up at 3.5 a per cent).
    const struct {
        int row;
        QColor colour;
    } at15[] = {
        {350 - 184, ui::Navy}, {350 - 113, ui::Red}, {350 - 94, ui::Blue}, {350 - 232, ui::Green}};
    for (const auto& dot : at15)
        EXPECT_EQ(At(plot, 150, dot.row), dot.colour) << dot.row;
    EXPECT_EQ(CountOf(plot->Picture(), White, QRect(150, 0, 1, 350)), 346);

    // A new battery voltage, then the chart activated again: the new dots join the old ones on
    // the old axes. At 6 V and 15 A: 8053.5 RPM (140.9 up), 90 W (78.75 up), 61.0 % (213.6 up).
    Activate(motor->window());
    Paste(MotorBox("Edit8"), "6");
    ASSERT_EQ(m->BatteryEmf, 6);
    const QImage axesBefore = Axes()->Picture();
    Activate(motorChart->window());
    for (const auto& dot : at15)
        EXPECT_EQ(At(plot, 150, dot.row), dot.colour) << dot.row;
    EXPECT_EQ(At(plot, 150, 350 - 140), ui::Navy);
    EXPECT_EQ(At(plot, 150, 350 - 78), ui::Blue);
    EXPECT_EQ(At(plot, 150, 350 - 213), ui::Green);
    EXPECT_EQ(Axes()->Picture(), axesBefore);

    // The motor window's Exit closes the chart too, which blanks both layers; the next opening
    // starts afresh from the values then set.
    Find<QAction>(motor->window(), "Exit1")->trigger();
    EXPECT_FALSE(motorChart->Visible());
    EXPECT_TRUE(Blank(Axes()->Picture()));
    EXPECT_TRUE(Blank(Plot()->Picture()));
    Find<QAction>(main->window(), "Electrics")->trigger();
    QTest::mouseClick(motor->Image1->widget(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(motorChart->Visible());
    EXPECT_EQ(At(plot, 150, 350 - 140), ui::Navy);
    EXPECT_EQ(At(plot, 150, 350 - 184), White);
    EXPECT_EQ(At(Axes(), 80, 100), Black);
}

TEST_F(MotorChart, NothingToCoverDrawsTheFrameAloneWithoutFault)
{
    OpenMotor();
    m->BatteryEmf = 0; // as a motor file may hold it: no current, power or speed to cover
    Find<QAction>(motor->window(), "MotorGraph1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(services.Messages.empty());
    EXPECT_FALSE(motorChart->CurrentAxis.Set());
    EXPECT_FALSE(motorChart->PowerAxis.Set());
    EXPECT_FALSE(motorChart->TorqueAxis.Set());
    EXPECT_FALSE(motorChart->SpeedAxis.Set());
    const QImage& axes = Axes()->Picture();
    EXPECT_EQ(CountOf(axes, Black, QRect(40, 9, 1, 350)), 350);   // the upright axis
    EXPECT_EQ(CountOf(axes, Black, QRect(41, 358, 400, 1)), 400); // the bottom axis
    EXPECT_EQ(CountOf(axes, Black), 750);                         // and nothing else
    EXPECT_TRUE(Blank(Plot()->Picture()));
}

// Above a million the maximum is the value itself with ticks of a million: a battery of 1e9 V
// gives axes of far more ticks than pixels. Only the last of the ticks that share a pixel is
// drawn, so the chart opens at once (it once took many seconds).
TEST_F(MotorChart, AnAxisOfAMillionTicksIsDrawnAtOnce)
{
    OpenMotor();
    m->BatteryEmf = 1e9;
    const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    Find<QAction>(motor->window(), "MotorGraph1")->trigger();
    QApplication::processEvents();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(services.Messages.empty());
    EXPECT_DOUBLE_EQ(motorChart->SpeedAxis.Tick, 1e6);
    EXPECT_DOUBLE_EQ(motorChart->SpeedAxis.Maximum, 1e9 * 2065);
    EXPECT_FALSE(Blank(Axes()->Picture()));
}

TEST_F(MotorChart, AFaultIsShownOnceNotBoxAfterBox)
{
    OpenChart();
    const QImage plotted = Plot()->Picture();
    // No resistance at all (as typed into the battery window): the motor model divides by zero.
    c->ArmatureResistance = 0;
    Activate(main->window());
    Activate(motorChart->window());
    // The fault's box gives the focus back to the chart, whose activation then does not fault
    // again.
    ASSERT_EQ(services.Messages.size(), 1u);
    const QString fault = services.Messages[0].Text;
    EXPECT_TRUE(fault == DivisionByZeroText || fault == InvalidOperationText)
        << fault.toStdString();
    EXPECT_EQ(Plot()->Picture(), plotted);
    // The next visit tries again.
    Activate(main->window());
    Activate(motorChart->window());
    EXPECT_EQ(services.Messages.size(), 2u);
}

TEST_F(MotorChart, PrintSaveAndHelp)
{
    OpenChart();
    PrintAndSave(motorChart,
                 {"PrintGraph1", "Print Graph", "SaveGraph1", "Save Graph ", "MotorGraph1"});
    Help(motorChart, 40);
}
