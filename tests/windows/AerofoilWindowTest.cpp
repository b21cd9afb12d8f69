// The aerofoil data window: its fixed chart backgrounds and the points the main window's two
// commands plot over them, read back pixel by pixel.

#include "Driving.h"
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
    // Section 1 at Re 77094 has CL 0.5602 and CD 0.01539 there. Lift chart: row 233 - trunc(1.5602
    // * 0.4 * 233) = 233 - 145; drag chart: row 233 - trunc(0.01539 * 2.5 * 233) = 233 - 8; polar:
    // x = trunc(0.01539 * 10/3 * 457) = 23, y = 177 - trunc(1.0602 * 0.5 * 177) = 177 - 93.
    EXPECT_EQ(RowsIn(Lift(), 90, Yellow), std::vector<int>{88});
    EXPECT_EQ(RowsIn(Drag(), 90, Yellow), std::vector<int>{225});
    EXPECT_EQ(Polar().pixelColor(23, 84), Yellow);
    EXPECT_EQ(foil->Image1->Picture().pixelColor(88, 20), Black);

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
    EXPECT_EQ(RowsIn(Lift(), 90, Yellow), std::vector<int>{88}); // as worked out above
    // Another section on the main window, and Characteristics again: both curves. Section 2 has
    // CL 0.3000 at alpha = 0: row 233 - trunc(1.3 * 0.4 * 233) = 233 - 121.
    Activate(main->window());
    ClickArrow(Find<QWidget>(main->window(), "UpDown9"), true);
    ASSERT_EQ(p->Section, 2);
    PressCharacteristics();
    EXPECT_EQ(RowsIn(Lift(), 90, Yellow), (std::vector<int>{88, 112}));

    // Closing clears the points, not the backgrounds; the next command starts on clear charts.
    foil->Close();
    EXPECT_FALSE(foil->Visible());
    for (const QImage* overlay : {&Lift(), &Drag(), &Polar()})
        EXPECT_EQ(CountOf(*overlay, White, overlay->rect()), overlay->width() * overlay->height());
    EXPECT_EQ(foil->Image1->Picture().pixelColor(88, 20), Black);
    Find<QAction>(main->window(), "Aerofoil1")->trigger();
    EXPECT_EQ(RowsIn(Lift(), 90, Yellow), std::vector<int>{112});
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
