// A measured blade in the main window in place of the planform: opened from the File menu as a
// person would, computed as the command line computes it, drawn in the blade window, refused
// whole when its file is bad, remembered between runs, and given back for the planform.

#include "BladeChecks.h"
#include "MeasuredFixture.h"
#include "core/Aerofoil.h"
#include "matching/Linker.h"

#include <QFile>

#include <cmath>
#include <functional>
#include <numbers>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

const QString MomentumNowOn =
    "Momentum Theory is now on: a measured blade is worked out by the momentum model only.";

// The controls of what a measured blade replaces, and of what stays the person's.
const char* const Replaced[] = {
    "Edit3",        "UpDown3",      "CheckBox1",    "Edit4",        "UpDown4",     "TrackBar1",
    "TrackBar2",    "Edit5",        "Edit6",        "Edit18",       "UpDown9",     "Button1",
    "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6", "SpeedButton7"};
const char* const Kept[] = {"Edit1",   "UpDown1",      "Edit2",        "UpDown2", "Edit16",
                            "UpDown8", "SpeedButton1", "SpeedButton2", "Edit7",   "Edit9",
                            "Edit10",  "TrackBar3",    "CheckBox2"};

class MeasuredBlade : public MeasuredWindows {
  protected:
    bool Enabled(const char* control)
    {
        return Find<QWidget>(main->window(), control)->isEnabled();
    }
    QStringList Results()
    {
        return {MainText("Edit11"), MainText("Edit12"), MainText("Edit13"), MainText("Edit14")};
    }
    // The row of a table's line in the command line's prop output: "Thrust          9.527 N".
    static QString TableValue(const std::string& table, const std::string& label)
    {
        const auto at = table.find("\n" + label);
        const auto start = table.find_first_not_of(' ', at + 1 + label.size());
        const auto end = table.find(' ', start);
        return QString::fromStdString(table.substr(start, end - start));
    }
};

} // namespace

TEST_F(MeasuredBlade, OpeningABladeComputesAsTheCommandLineWithTheControlsItReplacesGreyed)
{
    Start();
    MainType("Edit2", "254");
    const QRect widthBox = Find<QWidget>(main->window(), "Edit3")->geometry();
    const QString path = Measured("apce_10x7_geom.txt");
    OpenBlade(path);

    // The blade needs the momentum model, which was off: it is on, and the person is told.
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, MomentumNowOn);
    EXPECT_TRUE(Find<QAction>(main->window(), "MomentumTheory")->isChecked());
    EXPECT_EQ(services.Settings["PropellerTheory"], "momentum");
    EXPECT_EQ(services.Settings["BladeGeometry"], path);
    EXPECT_EQ(p->Geometry.Source, path.toStdString());
    EXPECT_EQ(p->Section, 9);

    for (const char* control : Replaced)
        EXPECT_FALSE(Enabled(control)) << control;
    for (const char* control : Kept)
        EXPECT_TRUE(Enabled(control)) << control;
    EXPECT_EQ(Find<QWidget>(main->window(), "Edit3")->geometry(), widthBox); // not moved
    EXPECT_EQ(MainText("Edit3"), "23");                                      // nor cleared
    EXPECT_EQ(MainText("Edit17"), "Thin cambered blade (low Reynolds)");
    EXPECT_EQ(MainText("Edit18"), "9");
    EXPECT_TRUE(main->BladeNote->Visible());
    EXPECT_EQ(main->BladeNote->Caption(), "Blade apce_10x7_geom.txt");
    EXPECT_EQ(main->TheoryNote->Caption(), "Momentum Theory, section 9");
    EXPECT_FALSE(main->Aerofoil1->isEnabled());
    EXPECT_TRUE(main->UsePlanform1->isEnabled());

    // The figures are the command line's for the same inputs, bit for bit, at the start-up speeds
    // and at others.
    const std::vector<std::string> bladeArgs = {"--model",          "momentum",   "--geometry",
                                                path.toStdString(), "--diameter", "254"};
    for (const auto& [kmh, rpm] : {std::pair{"5", "10000"}, std::pair{"40", "6000"}}) {
        MainType("Edit9", kmh);
        MainType("Edit10", rpm);
        std::vector<std::string> args = {"prop", "--kmh", kmh, "--rpm", rpm};
        args.insert(args.end(), bladeArgs.begin(), bladeArgs.end());
        const std::string table = Cli(args);
        args.push_back("--json");
        const std::string json = Cli(args);
        EXPECT_EQ(p->Thrust, JsonNumber(json, "thrust_n")) << kmh;
        EXPECT_EQ(p->Torque, JsonNumber(json, "torque_nm")) << kmh;
        EXPECT_EQ(p->Power, JsonNumber(json, "power_w")) << kmh;
        EXPECT_EQ(p->Efficiency, JsonNumber(json, "efficiency_pct")) << kmh;
        EXPECT_EQ(MainText("Edit11"), TableValue(table, "Thrust")) << kmh;
        EXPECT_EQ(MainText("Edit13"), TableValue(table, "Power")) << kmh;
    }

    // The operating point with the motor is solved with the blade too.
    Model copy = app->Model;
    OperatingPoint point;
    SolveOperatingPoint(copy, copy.Propeller.AirSpeed, point);
    std::vector<std::string> solve = {"solve", "--kmh", "40", "--rpm", "6000", "--json"};
    solve.insert(solve.end(), bladeArgs.begin(), bladeArgs.end());
    const std::string solved = Cli(solve);
    EXPECT_EQ(point.Thrust, JsonNumber(solved, "thrust_n"));
    EXPECT_EQ(point.MotorRpm, JsonNumber(solved, "motor_rpm"));
}

TEST_F(MeasuredBlade, UsePlanformGivesBackThePlanformItsSectionAndItsFigures)
{
    Start();
    Find<QAction>(main->window(), "MomentumTheory")->trigger();
    ClickArrow(main->UpDown9->widget(), true);
    ClickArrow(main->UpDown9->widget(), true);
    ASSERT_EQ(p->Section, 3);
    const QStringList planform = Results();
    const QString sectionName = MainText("Edit17");

    OpenBlade(Measured("gwsdd_10x6_geom.txt"));
    EXPECT_TRUE(services.Messages.empty()); // Momentum Theory was on already
    EXPECT_NE(Results(), planform);

    Find<QAction>(main->window(), "UsePlanform1")->trigger();
    EXPECT_TRUE(p->Geometry.Rows.empty());
    EXPECT_EQ(p->Section, 3);
    EXPECT_EQ(MainText("Edit17"), sectionName);
    EXPECT_EQ(MainText("Edit18"), "3");
    for (const char* control : Replaced)
        EXPECT_TRUE(Enabled(control)) << control;
    EXPECT_FALSE(main->BladeNote->Visible());
    EXPECT_EQ(main->TheoryNote->Caption(), "Momentum Theory");
    EXPECT_TRUE(main->Aerofoil1->isEnabled());
    EXPECT_FALSE(main->UsePlanform1->isEnabled());
    EXPECT_EQ(services.Settings["BladeGeometry"], "");
    EXPECT_EQ(p->Theory, PropellerTheory::Momentum);
    EXPECT_EQ(Results(), planform); // bit for bit as before

    // Turning Momentum Theory off gives the planform back as well: the classic model has no use
    // for a blade.
    OpenBlade(Measured("gwsdd_10x6_geom.txt"));
    Find<QAction>(main->window(), "MomentumTheory")->trigger();
    EXPECT_EQ(p->Theory, PropellerTheory::Classic);
    EXPECT_TRUE(p->Geometry.Rows.empty());
    EXPECT_EQ(p->Section, 3);
    EXPECT_TRUE(Enabled("Edit3"));
    EXPECT_FALSE(main->TheoryNote->Visible());
    EXPECT_FALSE(main->BladeNote->Visible());
}

TEST_F(MeasuredBlade, ABadBladeFileIsRefusedNamingItsLineAndNothingChanges)
{
    const struct {
        QString file;
        QString says;
    } cases[] = {
        {Library("bad_9x6_geom.txt"), ":4: expected 3 columns (r/R c/R beta), found 2"},
        {Measured("apce_10x7_pg0812_4007.txt"), ":1: expected the header 'r/R c/R beta'"},
        {Library("no_such_geom.txt"), ""},
    };
    Start();
    const QStringList before = Results();
    for (const auto& bad : cases) {
        services.Messages.clear();
        OpenBlade(bad.file);
        ASSERT_EQ(services.Messages.size(), 1u) << bad.file.toStdString();
        const QString& said = services.Messages[0].Text;
        EXPECT_TRUE(said.contains(bad.file + bad.says)) << said.toStdString();
        EXPECT_TRUE(p->Geometry.Rows.empty());
        EXPECT_EQ(p->Theory, PropellerTheory::Classic);
        EXPECT_EQ(p->Section, 1);
        EXPECT_EQ(Results(), before);
        EXPECT_TRUE(Enabled("Edit3"));
        EXPECT_FALSE(services.Settings.count("BladeGeometry"));
    }
}

TEST_F(MeasuredBlade, TheBladeIsRememberedAndOneThatIsGoneLeavesThePlanformSaidOnce)
{
    const QString path = dir.filePath("apce_10x7_geom.txt");
    ASSERT_TRUE(QFile::copy(Measured("apce_10x7_geom.txt"), path));
    Start();
    OpenBlade(path);
    const QStringList withBlade = Results();

    StartAgain();
    EXPECT_EQ(p->Geometry.Source, path.toStdString());
    EXPECT_EQ(Results(), withBlade);
    EXPECT_TRUE(services.Messages.empty());
    EXPECT_FALSE(Enabled("Edit3"));

    ASSERT_TRUE(QFile::remove(path));
    StartAgain();
    EXPECT_TRUE(p->Geometry.Rows.empty());
    EXPECT_TRUE(Enabled("Edit3"));
    EXPECT_EQ(p->Theory, PropellerTheory::Momentum); // the model chosen stays chosen
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_TRUE(services.Messages[0].Text.startsWith(
        "The measured blade used last cannot be read, so the planform is used:\n"));
    EXPECT_TRUE(services.Messages[0].Text.contains(path));
    // Said once: the window coming back after the box, or later, says nothing more.
    for (int i = 0; i < 3; ++i) {
        Activate(blade->window());
        Activate(main->window());
    }
    EXPECT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Settings["BladeGeometry"], "");
    StartAgain();
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(MeasuredBlade, ThePropellerFileKeepsThePlanformAndItsSection)
{
    Start();
    ClickArrow(main->UpDown9->widget(), true); // section 2
    OpenBlade(Measured("apce_10x7_geom.txt"));
    const QString saved = dir.filePath("prop.pd");
    services.FileAnswers = {saved};
    Find<QAction>(main->window(), "Save1")->trigger();
    EXPECT_EQ(ReadPropellerFile(saved.toStdString()).Section, 2);

    // Opening a propeller file while the blade is in use sets the planform's values; the blade
    // keeps its own section until the planform comes back.
    PropellerRecord r = ReadPropellerFile(saved.toStdString());
    r.Section = 5;
    r.Blades = 3;
    WritePropellerFile(saved.toStdString(), r);
    services.FileAnswers = {saved};
    Find<QAction>(main->window(), "Open1")->trigger();
    EXPECT_EQ(p->Section, 9);
    EXPECT_EQ(p->BladeCount, 3);
    EXPECT_EQ(MainText("Edit18"), "9");
    EXPECT_EQ(MainText("Edit17"), "Thin cambered blade (low Reynolds)");
    EXPECT_FALSE(Enabled("SpeedButton4"));
    Find<QAction>(main->window(), "UsePlanform1")->trigger();
    EXPECT_EQ(p->Section, 5);
    EXPECT_EQ(MainText("Edit17"), QString::fromStdString(SectionName(5)));
}

TEST_F(MeasuredBlade, TheBladeWindowDrawsTheMeasuredChordAndAngle)
{
    Start();
    MainType("Edit2", "254");
    OpenBlade(Measured("apce_10x7_geom.txt"));
    Find<QAction>(main->window(), "Blade1")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(blade->Visible());
    const QImage& front = blade->Image1->Picture();
    const QImage& side = blade->Image2->Picture();
    const QImage& plot = blade->Image3->Picture();

    // Below the table's first radius, r/R 0.15, is the hub: no blade, no bar, no dot.
    for (int station = 1; station <= 14; ++station) {
        for (const QImage* picture : {&front, &side, &plot})
            EXPECT_TRUE(DrawnColumns(*picture, RowOf(station)).empty()) << station;
    }
    // Above it, the chord as measured: 2 H / D pixels a metre times c/R times D / 2, that is
    // 200 c/R pixels, seen at cos(beta) from the front, centred on column 101. From the table:
    // r/R 0.2: c/R 0.154, beta 45.82; 0.5: 0.195, 24.67; 0.75: 0.129, 16.74; 1: 0.040, 11.53.
    const struct {
        int station;
        double chordRatio, beta;
    } rows[] = {{20, 0.154, 45.82}, {50, 0.195, 24.67}, {75, 0.129, 16.74}, {100, 0.040, 11.53}};
    for (const auto& r : rows) {
        const double beta = r.beta * std::numbers::pi / 180;
        const std::vector<int> drawn = DrawnColumns(front, RowOf(r.station));
        ASSERT_FALSE(drawn.empty()) << r.station;
        EXPECT_NEAR(drawn.back() - drawn.front(), 200 * r.chordRatio * std::cos(beta), 1.0)
            << r.station;
        EXPECT_NEAR((drawn.front() + drawn.back()) / 2.0, 101, 1.0) << r.station;
        // The angle bar reaches four pixels a degree, its end pixel left out: 45.82 degrees end
        // at 182, 16.74 at 65.
        int last = -1;
        for (int x = 0; x < plot.width(); ++x)
            if (plot.pixelColor(x, RowOf(r.station)) == Black)
                last = x;
        EXPECT_EQ(last, int(std::trunc(r.beta * 4)) - 1) << r.station;
    }
    // The angle of attack at 75 %, 5 km/h and 10000 RPM: the air comes at
    // atan(1.3889 / (166.67 pi 0.75 0.254)) = 0.798 degrees, so B = trunc(2 (16.74 - 0.798)) = 31:
    // a fuchsia dot at column 131, beside the blue zero at 100.
    EXPECT_EQ(plot.pixelColor(131, RowOf(75)), QColor(255, 0, 255));
    EXPECT_EQ(plot.pixelColor(100, RowOf(75)), QColor(0, 0, 255));
}

// An open blade window shows the blade in use whichever way it changes: a blade opened, the
// planform taken back, Momentum Theory switched off.
TEST_F(MeasuredBlade, AnOpenBladeWindowFollowsTheBladeInUse)
{
    Start();
    MainType("Edit2", "254");
    Find<QAction>(main->window(), "Blade1")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(blade->Visible());
    const QImage planform = blade->Image1->Picture().copy();

    const struct {
        const char* what;
        std::function<void()> back;
    } ways[] = {
        {"Use Planform", [&] { Find<QAction>(main->window(), "UsePlanform1")->trigger(); }},
        {"Momentum Theory off", [&] { main->MomentumTheory->trigger(); }},
    };
    for (const auto& way : ways) {
        OpenBlade(Measured("apce_10x7_geom.txt"));
        ASSERT_TRUE(main->MeasuredBlade()) << way.what;
        const QImage opened = blade->Image1->Picture().copy();
        EXPECT_NE(opened, planform) << way.what;
        // What Options > Blade draws for the blade.
        Find<QAction>(main->window(), "Blade1")->trigger();
        EXPECT_EQ(blade->Image1->Picture(), opened) << way.what;

        way.back();
        ASSERT_FALSE(main->MeasuredBlade()) << way.what;
        EXPECT_EQ(blade->Image1->Picture(), planform) << way.what;
        if (!main->MomentumTheory->isChecked())
            main->MomentumTheory->trigger();
    }
    EXPECT_EQ(services.Messages.size(), 1u); // Momentum Theory turned on by the first blade
}
