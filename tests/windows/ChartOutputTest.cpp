// Printing and saving a chart window's client area.

#include "Driving.h"
#include "platform/Form.h"
#include "platform/ScriptedServices.h"
#include "ui/charts/ChartOutput.h"

#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

using namespace skyvane;
using namespace skyvane::platform;
using namespace skyvane::testing;
using namespace skyvane::ui;

namespace {

// A chart-sized window: white, with a red block in its top-left quarter.
class Chart : public Form {
  public:
    // The block is exactly half the 584 x 438 ground each way. That makes its red the client's
    // top-left quarter.
    explicit Chart(Platform& platform) : Form(platform, "Chart", "Chart", QSize(584, 438), false)
    {
        auto* ground = Make<Panel>(client(), "Ground");
        ground->SetBounds(0, 0, 584, 438);
        ground->SetColor(Qt::white);
        block = Make<Panel>(ground->widget(), "Block");
        block->SetBounds(0, 0, 292, 219);
        block->SetColor(Qt::red);
    }
    Panel* block;
};

class ChartOutput : public ::testing::Test {
  protected:
    ScriptedServices services;
    Platform platform{services};
    Chart chart{platform};
    QTemporaryDir dir;
};

} // namespace

// Every case fits Left = width/18, Right = width*17/18, Top = height/12 and Bottom = height*7/12,
// each truncated. For 9 x 12 that gives 0 (from 0.5), 8 (from 8.5), 1 and 7.
TEST(ChartPrintArea, EightNinthsWideAndHalfTheHeightFromATwelfthDown)
{
    const struct {
        int width, height;
        PrintArea area;
    } cases[] = {
        {4800, 6600, {266, 550, 4533, 3850}},
        {2480, 3508, {137, 292, 2342, 2046}},
        {9, 12, {0, 1, 8, 7}},
    };
    for (const auto& c : cases) {
        const PrintArea a = ChartPrintArea(c.width, c.height);
        EXPECT_EQ(a.Left, c.area.Left) << c.width;
        EXPECT_EQ(a.Top, c.area.Top) << c.width;
        EXPECT_EQ(a.Right, c.area.Right) << c.width;
        EXPECT_EQ(a.Bottom, c.area.Bottom) << c.width;
    }
}

TEST_F(ChartOutput, PrintStretchesTheClientAreaIntoThePrintArea)
{
    chart.Show();
    services.PrintAnswers = {false};
    // The scripted answer declines the print dialog. The call is then expected to return false and
    // print no page.
    EXPECT_FALSE(PrintClientArea(chart));
    EXPECT_TRUE(services.Printed.empty()); // cancelled: no job

    EXPECT_TRUE(PrintClientArea(chart));
    ASSERT_EQ(services.Printed.size(), 1u);
    const QImage& page = services.Printed[0];
    ASSERT_EQ(page.size(), QSize(4800, 6600));
    // The client's red quarter lands in the top-left quarter of (266, 550)..(4533, 3850).
    EXPECT_EQ(page.pixelColor(270, 555), QColor(Qt::red));
    // The red half of the client's 584 pixels is 292, which maps to 266 + 4267/2 ≈ 2399 on the
    // page. Down the page it reaches 550 + 3300/2 = 2200. So (2390, 2190) falls just inside the
    // red and (2410, 2210) just outside.
    EXPECT_EQ(page.pixelColor(2390, 2190), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(2410, 2210), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(4530, 3845), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(260, 555), QColor(Qt::white)); // left of the area
    EXPECT_EQ(page.pixelColor(270, 545), QColor(Qt::white)); // above it
}

TEST_F(ChartOutput, SaveWritesABitmapWhateverTheNameSaysAsTheWindowWasWhenChosen)
{
    chart.Show();
    const QString path = dir.filePath("graph.emf");
    services.FileAnswers = {path};
    // Turns the block blue while the file dialog is open. The saved picture is still expected red,
    // so it must show the window as it was when Save was chosen.
    services.WhileOpen = [&] { chart.block->SetColor(Qt::blue); }; // changed meanwhile
    SaveClientArea(chart, "MotorGraph1");
    ASSERT_EQ(services.FileDialogs.size(), 1u);
    EXPECT_EQ(services.FileDialogs[0].FileName, "MotorGraph1");
    EXPECT_EQ(services.FileDialogs[0].DefaultExt, "bmp");
    EXPECT_EQ(services.FileDialogs[0].FilterIndex, 2);
    EXPECT_FALSE(services.FileDialogs[0].AskToCreate);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("BM"));
    file.close();
    const QImage saved(path, "BMP");
    EXPECT_EQ(saved.size(), QSize(584, 438));
    EXPECT_EQ(saved.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(saved.pixelColor(500, 400), QColor(Qt::white));

    // Cancelled: no file is written.
    services.FileAnswers = {std::nullopt};
    // With the dialog cancelled, only the first save's file should remain in the directory.
    SaveClientArea(chart, "MotorGraph1");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"graph.emf"});
}
