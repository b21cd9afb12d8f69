// The aerofoil data window: its fixed chart backgrounds and the points the main window's two
// commands plot over them, read back pixel by pixel.

#include "Driving.h"
#include "core/Aerofoil.h"
#include "platform/ScriptedServices.h"
#include "ui/Application.h"
#include "ui/skyvane1.h"
#include "ui/skyvane2.h"

#include <QAction>
#include <QMainWindow>
#include <QPushButton>

#include <vector>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

const QColor White(255, 255, 255), Black(0, 0, 0), Yellow(255, 255, 0);

std::vector<int> RowsIn(const QImage& picture, int x, const QColor& colour)
{
    std::vector<int> rows;
    for (int y = 0; y < picture.height(); ++y)
        if (picture.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

struct Coefficients {
    double Lift, Drag;
};

Coefficients At(int section, int reynolds, double alpha)
{
    Coefficients c{};
    FoilCoefficients(section, reynolds, alpha, c.Lift, c.Drag);
    return c;
}

class AerofoilWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        app = std::make_unique<ui::Application>(services);
        main = app->Windows.Main;
        foil = app->Windows.Aerofoil;
        p = &app->Model.Propeller;
        app->Start();
        Activate(main->window());
    }
    void PressCharacteristics()
    {
        main->PageControl1->setCurrentIndex(3);
        QTest::mouseClick(Find<QPushButton>(main->window(), "Button1"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Rows of the first chart's point for alpha = 0: the only point in column 90.
    int LiftRowAtZero(int section) const
    {
        return 233 - static_cast<int>((At(section, p->FixedReynolds, 0).Lift + 1) * 0.4 * 233);
    }
    const QImage& Lift() const { return foil->Image4->Picture(); }
    const QImage& Drag() const { return foil->Image5->Picture(); }
    const QImage& Polar() const { return foil->Image6->Picture(); }

    platform::ScriptedServices services;
    std::unique_ptr<ui::Application> app;
    ui::TForm1* main = nullptr;
    ui::TForm2* foil = nullptr;
    PropellerState* p = nullptr;
};

} // namespace

TEST_F(AerofoilWindow, MenuShowsThenPlotsTheSectionAtTheReynoldsNumberShown)
{
    Find<QAction>(main->window(), "Aerofoil1")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(foil->Visible());
    EXPECT_EQ(foil->window()->windowTitle(), "Aerofoil Data");
    EXPECT_EQ(foil->client()->size(), QSize(485, 492));
    ASSERT_EQ(main->Edit15->Text(), "77094");

    // alpha = 0 is point 80 of 201: column trunc(80 * 0.005 * 225) = 90, two right of the axis.
    const Coefficients zero = At(1, 77094, 0);
    EXPECT_EQ(RowsIn(Lift(), 90, Yellow), std::vector<int>{LiftRowAtZero(1)});
    EXPECT_EQ(RowsIn(Drag(), 90, Yellow),
              std::vector<int>{233 - static_cast<int>(zero.Drag * 2.5 * 233)});
    EXPECT_EQ(foil->Image1->Picture().pixelColor(88, 20), Black);
    EXPECT_EQ(Polar().pixelColor(static_cast<int>(zero.Drag * (10.0 / 3) * 457),
                                 177 - static_cast<int>((zero.Lift + 0.5) * 0.5 * 177)),
              Yellow);

    // Every column of the upper charts gets at most the one point of its angle, and 201 points
    // fall into 225 columns: point k in column trunc((k + 80) * 1.125).
    int columns = 0;
    for (int x = 0; x < 225; ++x) {
        const std::size_t points = RowsIn(Lift(), x, Yellow).size();
        EXPECT_LE(points, 1u) << x;
        columns += static_cast<int>(points);
    }
    EXPECT_EQ(columns, 200); // the last point, alpha = 30, falls in column 225: outside
}

TEST_F(AerofoilWindow, PointsOutsideAChartAreLeftOut)
{
    PressCharacteristics();
    // alpha = 25 (column trunc(180 * 1.125) = 202) lies beyond the polar: CD = 1.2185 sin 25 =
    // 0.515, above the 0.4 of the drag chart and the 0.3 of the polar, while its CL is in range.
    const Coefficients at25 = At(1, p->FixedReynolds, 25);
    ASSERT_GT(at25.Drag, 0.4);
    EXPECT_EQ(RowsIn(Lift(), 202, Yellow).size(), 1u);
    EXPECT_TRUE(RowsIn(Drag(), 202, Yellow).empty());
    // alpha = -20 (column 0): CD = 1.2185 sin 20 = 0.417, out of the drag chart too; alpha = 0
    // in range in both.
    EXPECT_TRUE(RowsIn(Drag(), 0, Yellow).empty());
    EXPECT_EQ(RowsIn(Lift(), 0, Yellow).size(), 1u);
    EXPECT_EQ(RowsIn(Drag(), 90, Yellow).size(), 1u);
}

TEST_F(AerofoilWindow, PlotsAccumulateUntilTheWindowIsClosed)
{
    PressCharacteristics();
    ASSERT_TRUE(foil->Visible());
    const int first = LiftRowAtZero(1);
    // Another section on the main window, and Characteristics again: both curves.
    Activate(main->window());
    ClickArrow(Find<QWidget>(main->window(), "UpDown9"), true);
    ASSERT_EQ(p->Section, 2);
    PressCharacteristics();
    const int second = LiftRowAtZero(2);
    ASSERT_NE(first, second);
    EXPECT_EQ(RowsIn(Lift(), 90, Yellow),
              (std::vector<int>{std::min(first, second), std::max(first, second)}));

    // Closing clears the points, not the backgrounds; the next command starts on clear charts.
    foil->Close();
    EXPECT_FALSE(foil->Visible());
    for (const QImage* overlay : {&Lift(), &Drag(), &Polar()})
        EXPECT_EQ(CountOf(*overlay, White, overlay->rect()), overlay->width() * overlay->height());
    EXPECT_EQ(foil->Image1->Picture().pixelColor(88, 20), Black);
    Find<QAction>(main->window(), "Aerofoil1")->trigger();
    EXPECT_EQ(RowsIn(Lift(), 90, Yellow), std::vector<int>{second});
}

TEST_F(AerofoilWindow, BackgroundsHaveTheirAxesTicksAndLabelsOnATransparentGround)
{
    const struct {
        platform::Image* image;
        int axisColumn, axisRow;
        std::vector<int> labelledColumns, plainColumns, labelledRows, plainRows;
    } charts[] = {
        {foil->Image1, 88, 140, {110, 132}, {22, 44, 65, 154, 176}, {187}, {46, 93}},
        {foil->Image2, 88, 232, {110, 132}, {22, 44, 65, 154, 176}, {174, 115}, {57}},
        {foil->Image3, 1, 132, {152, 304}, {}, {44}, {88, 175}},
    };
    for (const auto& c : charts) {
        const QImage& picture = c.image->Picture();
        const int name = c.axisColumn * 1000 + c.axisRow;
        // Black or transparent, nothing in between.
        const QRect all = picture.rect();
        EXPECT_EQ(CountOf(picture, Black, all) + CountOf(picture, White, all),
                  picture.width() * picture.height())
            << name;
        // The axes run the whole width and height.
        EXPECT_EQ(CountOf(picture, Black, QRect(0, c.axisRow, picture.width(), 1)), picture.width())
            << name;
        EXPECT_EQ(CountOf(picture, Black, QRect(c.axisColumn, 0, 1, picture.height())),
                  picture.height())
            << name;
        // Ticks cross the axes; labels stand beside the labelled ticks only.
        auto columnLabel = [&](int x) {
            return CountOf(picture, Black, QRect(x - 6, c.axisRow + 4, 13, 14)) +
                   CountOf(picture, Black, QRect(x - 6, c.axisRow - 18, 13, 14));
        };
        auto rowLabel = [&](int y) {
            return CountOf(picture, Black, QRect(c.axisColumn + 5, y - 5, 26, 11)) +
                   CountOf(picture, Black, QRect(c.axisColumn - 30, y - 5, 26, 11));
        };
        for (int x : c.labelledColumns) {
            EXPECT_EQ(picture.pixelColor(x, c.axisRow - 2), Black) << name << " " << x;
            EXPECT_GT(columnLabel(x), 0) << name << " " << x;
        }
        for (int x : c.plainColumns) {
            EXPECT_EQ(picture.pixelColor(x, c.axisRow - 2), Black) << name << " " << x;
            EXPECT_EQ(picture.pixelColor(x + 1, c.axisRow - 2), White) << name << " " << x;
            EXPECT_EQ(columnLabel(x), 0) << name << " " << x;
        }
        for (int y : c.labelledRows) {
            EXPECT_EQ(picture.pixelColor(c.axisColumn + 2, y), Black) << name << " " << y;
            EXPECT_GT(rowLabel(y), 0) << name << " " << y;
        }
        for (int y : c.plainRows) {
            EXPECT_EQ(picture.pixelColor(c.axisColumn + 2, y), Black) << name << " " << y;
            EXPECT_EQ(picture.pixelColor(c.axisColumn + 2, y + 1), White) << name << " " << y;
            EXPECT_EQ(rowLabel(y), 0) << name << " " << y;
        }
    }
    // The teal panel shows through wherever the background is clear.
    Find<QAction>(main->window(), "Aerofoil1")->trigger();
    QApplication::processEvents();
    const QImage shown = foil->Panel1->widget()->grab().toImage();
    const QPoint corner = foil->Image1->widget()->pos();
    EXPECT_EQ(shown.pixelColor(corner + QPoint(200, 220)), QColor(0, 128, 128));
    EXPECT_EQ(shown.pixelColor(corner + QPoint(88, 30)), Black);
}
