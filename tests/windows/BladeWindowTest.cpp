// The blade window, drawn from the main window's commands and read back pixel by pixel at points
// worked out by hand.

#include "BladeChecks.h"
#include "Driving.h"
#include "platform/ScriptedServices.h"
#include "ui/Application.h"
#include "ui/skyvane1.h"
#include "ui/skyvane3.h"

#include <QAction>
#include <QCheckBox>
#include <QMainWindow>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

const QColor White(255, 255, 255), Black(0, 0, 0), Blue(0, 0, 255), Red(255, 0, 0),
    Aqua(0, 255, 255), Yellow(255, 255, 0), Fuchsia(255, 0, 255);

std::optional<int> LastColumnIn(const QImage& picture, int y, const QColor& colour)
{
    for (int x = picture.width() - 1; x >= 0; --x)
        if (picture.pixelColor(x, y) == colour)
            return x;
    return std::nullopt;
}

class BladeWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        app = std::make_unique<ui::Application>(services);
        main = app->Windows.Main;
        blade = app->Windows.Blade;
        p = &app->Model.Propeller;
        app->Start();
        Activate(main->window());
    }
    // Options > Blade; the window comes to the front and is activated.
    void DrawFromMenu()
    {
        Find<QAction>(main->window(), "Blade1")->trigger();
        QApplication::processEvents();
    }
    const QImage& Front() const { return blade->Image1->Picture(); }
    const QImage& Side() const { return blade->Image2->Picture(); }
    const QImage& Plot() const { return blade->Image3->Picture(); }
    void SetAirSpeed(const char* kmh)
    {
        TypeInto(main->Edit9->widget(), kmh);
        main->Edit10->widget()->setFocus();
    }

    platform::ScriptedServices services;
    std::unique_ptr<ui::Application> app;
    ui::TForm1* main = nullptr;
    ui::TForm3* blade = nullptr;
    PropellerState* p = nullptr;
};

} // namespace

TEST_F(BladeWindow, DefaultBladeFillsTheFrontViewWithEachStationsProjectedChord)
{
    DrawFromMenu();
    ASSERT_TRUE(blade->Visible());
    EXPECT_EQ(blade->window()->windowTitle(), "Selected Blade");
    EXPECT_EQ(blade->client()->size(), QSize(585, 261));

    // Tip to root: every row of the front view holds blade.
    for (int y = 0; y < 200; ++y)
        EXPECT_FALSE(DrawnColumns(Front(), y).empty()) << y;

    // 250 mm, 23 mm wide, 150 mm pitch everywhere: the chord is 2 * 200 / 0.25 * 0.023 = 36.8
    // pixels times the chord ratio, projected by cos(beta) with tan(beta) = 0.15 / (pi 0.25 i/100),
    // centred on column 101. The wide pen adds one column on the right.
    for (int station : {10, 25, 50, 75, 100}) {
        const double beta = std::atan(0.15 / (std::numbers::pi * 0.25 * station / 100));
        const double chord = 36.8 * p->ChordRatio[station] * std::cos(beta);
        for (int y : {RowOf(station), RowOf(station) + 1}) {
            const std::vector<int> drawn = DrawnColumns(Front(), y);
            ASSERT_FALSE(drawn.empty()) << station;
            EXPECT_NEAR(drawn.back() - drawn.front(), chord, 1.0) << station;
            EXPECT_NEAR((drawn.front() + drawn.back()) / 2.0, 101, 1.0) << station;
            EXPECT_EQ(int(drawn.size()), drawn.back() - drawn.front() + 1); // no gaps
        }
    }

    // The tip (station 100): beta = atan(0.15 / (pi 0.25)) = 0.188718 rad, 21.6255 in the greys'
    // half-degrees; chord 36.8 * 0.45813 * 0.98229 = 16.56 pixels, from trunc(101 - 8.28) = 92 to
    // trunc(101 + 8.28) = 109, light on the left (grey trunc(250 - 21.6255 - 10) = 218) to dark on
    // the right (trunc(250 - 21.6255 - 60) = 168). The side view is the other way round.
    const std::vector<int> tip = DrawnColumns(Front(), 0);
    ASSERT_FALSE(tip.empty());
    EXPECT_EQ(tip.front(), 92);
    EXPECT_EQ(tip.back(), 109);
    EXPECT_EQ(Front().pixelColor(92, 0), QColor(218, 218, 218));
    EXPECT_EQ(Front().pixelColor(109, 0), QColor(168, 168, 168));
    // The side view is 16.86 * sin(beta) = 3.16 pixels wide, from trunc(101 - 1.58) = 99 to
    // trunc(101 + 1.58) = 102: its sixths are narrower than a pixel, and the first one vanishes
    // (99 to 99), so column 99 has the second grey, trunc(21.6255 + 10 + 20) = 51.
    const std::vector<int> sideTip = DrawnColumns(Side(), 0);
    ASSERT_FALSE(sideTip.empty());
    EXPECT_EQ(sideTip.front(), 99);
    EXPECT_EQ(sideTip.back(), 102);
    EXPECT_EQ(Side().pixelColor(99, 0), QColor(51, 51, 51));

    // The steeper root is darker in front and lighter from the side than the whole tip.
    auto greys = [](const QImage& picture, int y) {
        std::vector<int> levels;
        for (int x : DrawnColumns(picture, y))
            levels.push_back(picture.pixelColor(x, y).red());
        return levels;
    };
    const std::vector<int> rootFront = greys(Front(), RowOf(25)), tipFront = greys(Front(), 0);
    EXPECT_LT(*std::max_element(rootFront.begin(), rootFront.end()),
              *std::min_element(tipFront.begin(), tipFront.end()));
    const std::vector<int> rootSide = greys(Side(), RowOf(25)), tipSide = greys(Side(), 0);
    EXPECT_GT(*std::min_element(rootSide.begin(), rootSide.end()),
              *std::max_element(tipSide.begin(), tipSide.end()));
}

TEST_F(BladeWindow, AngleBarsReadTheBladeAngleOnTheirScaleLongestAtTheRoot)
{
    DrawFromMenu();
    // Equal pitches: the blade angle falls from root to tip, and so do the bars (the root ones
    // run off the picture).
    std::optional<int> previous;
    for (int station = 1; station <= 100; ++station) {
        const std::optional<int> end = LastColumnIn(Plot(), RowOf(station), Black);
        ASSERT_TRUE(end.has_value()) << station;
        if (previous) {
            EXPECT_LE(*end, *previous) << station;
        }
        previous = end;
    }
    EXPECT_EQ(LastColumnIn(Plot(), RowOf(1), Black), 206);
    // Four pixels a degree from column 1, the end pixel left out: station 33 at 30.08 degrees
    // ends at 119 (120 pixels: it reads 30 on the scale), station 75 at 14.29 degrees at 56 and
    // the tip at 10.81 degrees at 42.
    EXPECT_EQ(LastColumnIn(Plot(), RowOf(33), Black), 119);
    EXPECT_EQ(LastColumnIn(Plot(), RowOf(75), Black), 56);
    EXPECT_EQ(LastColumnIn(Plot(), RowOf(100), Black), 42);
    EXPECT_EQ(Plot().pixelColor(1, RowOf(100)), Black);
    EXPECT_EQ(Plot().pixelColor(0, RowOf(100)), White);
    // One-pixel pen: the row between two stations stays clear.
    EXPECT_EQ(LastColumnIn(Plot(), RowOf(75) + 1, Black), std::nullopt);
}

TEST_F(BladeWindow, AngleOfAttackDotsTakeTheLegendsColours)
{
    // The tip: beta = 0.188718 rad, the advance angle atan(v / (10000/60 pi 0.25)); the dot
    // stands at 100 + B with B = trunc((beta - phi) 360 / pi), twice the angle in degrees.
    const struct {
        const char* kmh;
        int column;
        QColor colour;
    } cases[] = {
        {"5", 120, Fuchsia}, // phi = 0.010610: B = trunc(20.41)
        {"40", 111, Yellow}, // phi = 0.084677: B = trunc(11.92)
        {"60", 107, Aqua},   // phi = 0.126640: B = trunc(7.11)
        {"120", 94, Red},    // phi = 0.249373: B = trunc(-6.95), blade angle below the advance
    };
    for (const auto& c : cases) {
        SetAirSpeed(c.kmh);
        DrawFromMenu();
        EXPECT_EQ(Plot().pixelColor(c.column, 0), c.colour) << c.kmh;
        EXPECT_EQ(Plot().pixelColor(100, 0), Blue) << c.kmh;
        for (const QColor& other : {Fuchsia, Yellow, Aqua, Red})
            if (other != c.colour) {
                EXPECT_EQ(LastColumnIn(Plot(), 0, other), std::nullopt) << c.kmh;
            }
    }
}

TEST_F(BladeWindow, StandingStillEveryDotInThePictureIsFuchsia)
{
    SetAirSpeed("0");
    DrawFromMenu();
    // No advance angle: B is twice the blade angle, above 16 everywhere (10.8 degrees at the
    // tip). Stations 1 to 14 are steeper than 53.5 degrees, so their dots lie beyond column 206.
    int fuchsia = 0;
    for (int station = 1; station <= 100; ++station) {
        const int y = RowOf(station);
        fuchsia += LastColumnIn(Plot(), y, Fuchsia).has_value();
        for (const QColor& other : {Yellow, Aqua, Red})
            EXPECT_EQ(LastColumnIn(Plot(), y, other), std::nullopt) << station;
        EXPECT_EQ(Plot().pixelColor(100, y), Blue) << station;
    }
    EXPECT_EQ(fuchsia, 86);
}

TEST_F(BladeWindow, DoubleClickOnAStyleDrawsThatPlanform)
{
    // A person's double-click: a click, then the second press and its release.
    QWidget* style2 = main->SpeedButton4->widget();
    QTest::mouseClick(style2, Qt::LeftButton);
    QTest::mouseDClick(style2, Qt::LeftButton);
    QTest::mouseRelease(style2, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(blade->Visible());
    EXPECT_TRUE(main->SpeedButton4->Down());
    // Style 2 ends in a point at the tip; the default style 3 would still be 17 pixels wide.
    EXPECT_TRUE(DrawnColumns(Front(), 0).empty());
    EXPECT_FALSE(DrawnColumns(Front(), RowOf(50)).empty());
}

TEST_F(BladeWindow, TrackBarAndSpinnerFollowEachOther)
{
    // A 25 mm spinner on the 250 mm propeller is 10 %: the thumb stands at 90.
    QWidget* spinner = Find<QWidget>(main->window(), "UpDown8");
    main->PageControl1->setCurrentIndex(1);
    for (int i = 0; i < 25; ++i)
        ClickArrow(spinner, true);
    ASSERT_EQ(main->Edit16->Text(), "25");
    DrawFromMenu();
    QSlider* bar = blade->TrackBar1->widget();
    EXPECT_EQ(bar->value(), 90);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);

    // The user moves the thumb up to 80: the spinner becomes 20 % of 250 mm, through the
    // spinner steps (with Cut Spinner off the planform starts at its edge).
    QTest::mouseClick(Find<QCheckBox>(main->window(), "CheckBox1"), Qt::LeftButton);
    const double thrust = p->Thrust;
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 80);
    EXPECT_EQ(main->Edit16->Text(), "50");
    EXPECT_EQ(p->SpinnerStations, 20);
    EXPECT_EQ(p->ChordRatio[20], 0);
    EXPECT_GT(p->ChordRatio[21], 0);
    EXPECT_NE(p->Thrust, thrust); // recalculated with the planform squeezed further

    // An arrow of the spinner sets the thumb without running its handler: 49 mm is 19.6 %.
    ClickArrow(spinner, false);
    EXPECT_EQ(main->Edit16->Text(), "49");
    EXPECT_EQ(bar->value(), 81);
    EXPECT_EQ(p->SpinnerStations, 19);

    // Each activation sets the thumb from the spinner: 49 mm on a new 500 mm diameter is 9.8 %.
    Activate(main->window());
    TypeInto(main->Edit2->widget(), "500");
    Activate(blade->window());
    EXPECT_EQ(bar->value(), 91);
    EXPECT_EQ(main->Edit16->Text(), "49"); // setting the thumb from code runs no handler
}

TEST_F(BladeWindow, DrawingStaysUntilTheNextDrawBlade)
{
    DrawFromMenu();
    const QImage front = Front(), side = Side(), plot = Plot();

    // Other inputs on the main window, a closed and reopened window: the same drawing.
    Activate(main->window());
    TypeInto(main->Edit2->widget(), "300");
    QTest::mouseClick(main->SpeedButton7->widget(), Qt::LeftButton);
    SetAirSpeed("50");
    blade->Close();
    EXPECT_FALSE(blade->Visible());
    blade->Show();
    QApplication::processEvents();
    EXPECT_EQ(Front(), front);
    EXPECT_EQ(Side(), side);
    EXPECT_EQ(Plot(), plot);

    // The next drawing starts on clear pictures with the new inputs: style 5 ends in a point.
    DrawFromMenu();
    EXPECT_NE(Front(), front);
    EXPECT_TRUE(DrawnColumns(Front(), 0).empty());
}
