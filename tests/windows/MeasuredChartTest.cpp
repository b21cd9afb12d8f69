// The measured-data chart, opened from the main window's Options menu as a person would: its
// pixels at points worked out by hand, its predictions and mean errors as the command line's
// compare gives them, following the main window, several files overlaid, bad files refused, and
// printing and saving through the charts' shared code.

#include "MeasuredFixture.h"
#include "core/NumberText.h"

#include <QFile>
#include <QLabel>
#include <QTextStream>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

class MeasuredChartWindow : public MeasuredWindows {
  protected:
    void SetUp() override
    {
        MeasuredWindows::SetUp();
        Start();
    }
    // Options > Compare with Measured..., answered with `path` (or cancelled).
    void CompareWith(const std::optional<QString>& path)
    {
        services.FileAnswers = {path};
        Find<QAction>(main->window(), "CompareWithMeasured1")->trigger();
        QApplication::processEvents();
    }
    QString WriteText(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << text;
        return path;
    }
    const QImage& Plot() const { return measured->Image1->Picture(); }
    // Every pixel of the square of side 2 * 2 + 1 around (x, y) in the colour.
    bool FilledSquare(int x, int y, const QColor& colour) const
    {
        return CountOf(Plot(), colour, QRect(x - 2, y - 2, 5, 5)) == 25;
    }
    // The square's 16 edge pixels in the colour.
    bool HollowSquare(int x, int y, const QColor& colour) const
    {
        return CountOf(Plot(), colour, QRect(x - 2, y - 2, 5, 5)) -
                   CountOf(Plot(), colour, QRect(x - 1, y - 1, 3, 3)) ==
               16;
    }
    bool Cross(int x, int y, const QColor& colour) const
    {
        for (int d = -2; d <= 2; ++d)
            if (Plot().pixelColor(x + d, y + d) != colour ||
                Plot().pixelColor(x - d, y + d) != colour)
                return false;
        return true;
    }
    // The blade and diameter of the APC Thin Electric 10x7 in the main window, at the tunnel's
    // altitude.
    void UseApc()
    {
        MainType("Edit2", "254");
        MainType("Edit7", "200");
        OpenBlade(Measured("apce_10x7_geom.txt"));
        services.Messages.clear();
    }
    std::vector<std::string> ApcCli(const char* file, const char* rpm, const char* diameter = "254")
    {
        return {"compare",    "--measured", Measured(file).toStdString(),
                "--rpm",      rpm,          "--model",
                "momentum",   "--geometry", Measured("apce_10x7_geom.txt").toStdString(),
                "--diameter", diameter,     "--altitude",
                "200"};
    }
    // The chart's figures for a file, each point and the mean errors, equal to compare's.
    void ExpectAsCompare(const ui::MeasuredChart::File& file, std::vector<std::string> args)
    {
        const std::string table = Cli(args);
        args.push_back("--json");
        const std::string json = Cli(args);
        const Comparison& compared = file.Compared;
        std::string::size_type at = 0;
        for (const ComparedPoint& point : compared.Points) {
            at = json.find("{\"j\"", at + 1);
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(point.ThrustCoeff, JsonNumber(json, "ct", at));
            EXPECT_EQ(point.PowerCoeff, JsonNumber(json, "cp", at));
            EXPECT_EQ(point.Efficiency, JsonNumber(json, "eta", at));
        }
        EXPECT_EQ(json.find("{\"j\"", at + 1), std::string::npos); // as many points
        EXPECT_EQ(compared.Summary.ThrustErrorPct, JsonNumber(json, "ct_mean_err_pct"));
        EXPECT_EQ(compared.Summary.PowerErrorPct, JsonNumber(json, "cp_mean_err_pct"));
        EXPECT_EQ(compared.Summary.EfficiencyErrorPts, JsonNumber(json, "eta_mean_err_pts"));
        // What the chart writes is what compare's table prints.
        const std::string line = "CT " + FormatFixed(compared.Summary.ThrustErrorPct, 1) +
                                 " %, CP " + FormatFixed(compared.Summary.PowerErrorPct, 1) + " %";
        EXPECT_NE(table.find(line), std::string::npos) << table;
    }
    // The chart's lines of mean errors for file `index` (0 first), as written on the axes layer.
    bool WritesErrors(std::size_t index, const QStringList& lines)
    {
        int y = ui::MeasuredChart::ErrorsTop;
        for (std::size_t i = 0; i <= index; ++i) {
            y += ui::MeasuredChart::ErrorsLine / 2;
            const int count = i == index ? int(lines.size()) : 4;
            for (int line = 0; line < count; ++line) {
                y += ui::MeasuredChart::ErrorsLine;
                if (i == index && !ShowsText(measured->Image2, ui::MeasuredChart::ErrorsLeft, y,
                                             lines[line], ui::MeasuredChart::FileColour(int(i))))
                    return false;
            }
        }
        return true;
    }
};

} // namespace

TEST_F(MeasuredChartWindow, MeasuredPointsStandWhereTheyAreWorkedOutByHand)
{
    // A pitch of 10 mm gives no thrust at these advance ratios: the predictions lie at the foot
    // of the plot, away from the marks.
    MainType("Edit4", "10");
    const QString sweep = WriteText("hand_10x5_ab0001_3000.txt", "J CT CP eta\n"
                                                                 "0.2 0.09 0.05 0.4\n"
                                                                 "0.3 0.06 0.04 0.45\n");
    CompareWith(sweep);
    ASSERT_TRUE(measured->Visible());
    EXPECT_EQ(measured->window()->windowTitle(), "Measured Data");
    ASSERT_EQ(measured->Files.size(), 1u);
    EXPECT_EQ(measured->Files[0].Rpm, 3000); // from the file's name
    EXPECT_FALSE(measured->Note->Visible());

    // J up to 0.3: the axis reaches 0.4 in ticks of 0.04, 380 / 0.4 = 950 pixels per unit. CT
    // and CP up to 0.09 (above 0.08): 0.1 in ticks of 0.01, 350 / 0.1 = 3500 pixels per unit.
    // Efficiency 0 to 100 %, 3.5 pixels a per cent.
    EXPECT_DOUBLE_EQ(measured->AcrossAxis.Maximum, 0.4);
    EXPECT_DOUBLE_EQ(measured->CoefficientAxis.Maximum, 0.1);
    EXPECT_DOUBLE_EQ(measured->EfficiencyAxis.Maximum, 100);
    const QColor navy = ui::MeasuredChart::FileColour(0);
    EXPECT_EQ(navy, QColor(0, 0, 128));
    // J 0.2: column 190. CT 0.09: row 350 - 315 = 35; CP 0.05: row 175; efficiency 40 %: row 210.
    EXPECT_TRUE(FilledSquare(190, 35, navy));
    EXPECT_TRUE(HollowSquare(190, 175, navy));
    EXPECT_TRUE(Cross(190, 210, navy));
    // J 0.3: column 285. CT 0.06: row 140; CP 0.04: row 210; 45 %: row 350 - trunc(157.5) = 193.
    EXPECT_TRUE(FilledSquare(285, 140, navy));
    EXPECT_TRUE(HollowSquare(285, 210, navy));
    EXPECT_TRUE(Cross(285, 193, navy));
    // Only what the marks draw near them: the pixels around are blank.
    EXPECT_EQ(CountOf(Plot(), White, QRect(183, 28, 15, 15)), 15 * 15 - 25);
    EXPECT_EQ(CountOf(Plot(), White, QRect(186, 171, 9, 9)), 81 - 16);
    // The tick labels under the bottom axis and beside the upright ones.
    EXPECT_TRUE(ShowsText(measured->Image2, 32 + 190, 366, "0.2"));
    EXPECT_TRUE(ShowsText(measured->Image2, 4, 350 - 280, "0.08"));
    EXPECT_EQ(measured->Label2->Caption(), "Advance ratio J");
}

TEST_F(MeasuredChartWindow, PredictionsAndMeanErrorsAreCompares)
{
    UseApc();
    CompareWith(Measured("apce_10x7_pg0812_4007.txt"));
    ASSERT_EQ(measured->Files.size(), 1u);
    const ui::MeasuredChart::File& file = measured->Files[0];
    ExpectAsCompare(file, ApcCli("apce_10x7_pg0812_4007.txt", "4007"));

    // The lines pass through the predictions at the measured points.
    const double perJ = *measured->PixelsAcross, perCoefficient = *measured->PixelsPerCoefficient;
    const QColor navy = ui::MeasuredChart::FileColour(0);
    for (const ComparedPoint& point : file.Compared.Points) {
        const int x = int(point.AdvanceRatio * perJ);
        EXPECT_EQ(Plot().pixelColor(x, 350 - int(point.ThrustCoeff * perCoefficient)), navy);
        EXPECT_EQ(Plot().pixelColor(x, 350 - int(point.PowerCoeff * perCoefficient)), navy);
    }
    // The mean errors written beside the plot, as compare prints them.
    const ComparisonSummary& s = file.Compared.Summary;
    EXPECT_TRUE(WritesErrors(
        0, {"4007 RPM", "CT " + QString::fromStdString(FormatFixed(s.ThrustErrorPct, 1)) + " %",
            "CP " + QString::fromStdString(FormatFixed(s.PowerErrorPct, 1)) + " %",
            "\u03B7 " + QString::fromStdString(FormatFixed(s.EfficiencyErrorPts, 2)) + " pts"}));
    EXPECT_EQ(measured->Label3->widget()->toolTip(),
              "Predicted: 254 mm, 2 blades, apce_10x7_geom.txt, section 9, momentum");

    // Static tests: CT and CP against the speed, as compare gives them.
    CompareWith(Measured("apce_10x7_static_pg0811.txt"));
    ASSERT_EQ(measured->Files.size(), 1u); // the other kind starts the chart afresh
    std::vector<std::string> args = ApcCli("apce_10x7_static_pg0811.txt", "1");
    args.erase(args.begin() + 3, args.begin() + 5); // no --rpm
    ExpectAsCompare(measured->Files[0], args);
    EXPECT_FALSE(measured->EfficiencyAxis.Set());
    EXPECT_EQ(measured->Label2->Caption(), "R.P.M.");
}

TEST_F(MeasuredChartWindow, ThePredictionsFollowThePropellerInTheMainWindow)
{
    UseApc();
    CompareWith(Measured("apce_10x7_pg0812_4007.txt"));
    const QImage before = Plot().copy();
    const ui::ChartAxis axis = measured->CoefficientAxis;

    MainType("Edit2", "260");
    ExpectAsCompare(measured->Files[0], ApcCli("apce_10x7_pg0812_4007.txt", "4007", "260"));
    EXPECT_NE(Plot(), before);
    EXPECT_DOUBLE_EQ(measured->CoefficientAxis.Maximum, axis.Maximum); // the measurements' scale
    EXPECT_TRUE(measured->Label3->widget()->toolTip().startsWith("Predicted: 260 mm"));

    // The planform with the classic model, as the main window has it then.
    Find<QAction>(main->window(), "UsePlanform1")->trigger();
    Find<QAction>(main->window(), "MomentumTheory")->trigger();
    ExpectAsCompare(measured->Files[0],
                    {"compare", "--measured", Measured("apce_10x7_pg0812_4007.txt").toStdString(),
                     "--rpm", "4007", "--diameter", "260", "--altitude", "200"});

    // Hidden, it does no work; shown again, it has caught up.
    measured->Close();
    MainType("Edit2", "250");
    const Comparison stale = measured->Files[0].Compared;
    Find<QAction>(main->window(), "CompareWithMeasured1")->trigger(); // and cancel the dialog
    EXPECT_NE(measured->Files[0].Compared.Summary.ThrustErrorPct, stale.Summary.ThrustErrorPct);
    ExpectAsCompare(measured->Files[0],
                    {"compare", "--measured", Measured("apce_10x7_pg0812_4007.txt").toStdString(),
                     "--rpm", "4007", "--diameter", "250", "--altitude", "200"});
}

TEST_F(MeasuredChartWindow, SeveralSweepsShareTheChartEachInItsColour)
{
    UseApc();
    CompareWith(Measured("apce_10x7_pg0812_4007.txt"));
    CompareWith(Measured("apce_10x7_pg0815_6020.txt"));
    CompareWith(Measured("apce_10x7_pg0815_6020.txt")); // shown already: left as it is
    ASSERT_EQ(measured->Files.size(), 2u);
    EXPECT_EQ(measured->Files[1].Rpm, 6020);
    ExpectAsCompare(measured->Files[1], ApcCli("apce_10x7_pg0815_6020.txt", "6020"));
    const QColor red = ui::MeasuredChart::FileColour(1);
    EXPECT_NE(red, ui::MeasuredChart::FileColour(0));
    EXPECT_GT(CountOf(Plot(), red), 100);
    EXPECT_GT(CountOf(Plot(), ui::MeasuredChart::FileColour(0)), 100);
    const ComparisonSummary& s = measured->Files[1].Compared.Summary;
    EXPECT_TRUE(WritesErrors(
        1, {"6020 RPM", "CT " + QString::fromStdString(FormatFixed(s.ThrustErrorPct, 1)) + " %"}));

    // Six at most, then a word of why.
    for (const char* rpm : {"1000", "2000", "3000", "5000", "7000"}) {
        const QString copy = dir.filePath(QString("apce_10x7_xx_%1.txt").arg(rpm));
        QFile::copy(Measured("apce_10x7_pg0812_4007.txt"), copy);
        CompareWith(copy);
    }
    EXPECT_EQ(measured->Files.size(), 6u);
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_TRUE(services.Messages[0].Text.startsWith("The chart shows 6 files at most"));

    Find<QAction>(measured->window(), "Clear1")->trigger();
    EXPECT_TRUE(measured->Files.empty());
    EXPECT_TRUE(measured->Note->Visible());
    EXPECT_TRUE(Blank(measured->Image1->Picture()));
}

TEST_F(MeasuredChartWindow, ASweepWithoutItsSpeedInItsNameIsAskedFor)
{
    const QString sweep = dir.filePath("my sweep.txt");
    QFile::copy(Measured("apce_10x7_pg0812_4007.txt"), sweep);
    services.WholeAnswers = {std::nullopt};
    CompareWith(sweep);
    ASSERT_EQ(services.Questions.size(), 1u);
    EXPECT_EQ(services.Questions[0], "At what speed (RPM) was the sweep my sweep.txt measured?");
    EXPECT_TRUE(measured->Files.empty()); // cancelled

    services.WholeAnswers = {4007};
    CompareWith(sweep);
    ASSERT_EQ(measured->Files.size(), 1u);
    EXPECT_EQ(measured->Files[0].Rpm, 4007);
}

TEST_F(MeasuredChartWindow, ABadFileIsRefusedNamingItsLineAndTheChartStays)
{
    UseApc();
    CompareWith(Measured("apce_10x7_pg0812_4007.txt"));
    const QImage plot = Plot().copy();
    const struct {
        QString file;
        QString says;
    } cases[] = {
        {Library("bad_9x6_ab0002_5000.txt"), ":3: '0.O520' is not a number"},
        {Measured("apce_10x7_geom.txt"), ":1: expected the header 'J CT CP eta'"},
        {WriteText("cp_0_ab0001_4000.txt", "J CT CP eta\n0.1 0.1 0 0.3\n"),
         ":2: CP 0 must be above 0 where CT is above 0.02"},
    };
    for (const auto& bad : cases) {
        services.Messages.clear();
        CompareWith(bad.file);
        ASSERT_EQ(services.Messages.size(), 1u) << bad.file.toStdString();
        EXPECT_TRUE(services.Messages[0].Text.contains(bad.file + bad.says))
            << services.Messages[0].Text.toStdString();
        EXPECT_EQ(measured->Files.size(), 1u);
        EXPECT_EQ(Plot(), plot);
    }
}

TEST_F(MeasuredChartWindow, PrintAndSaveGoThroughTheChartsSharedCommands)
{
    UseApc();
    CompareWith(Measured("apce_10x7_pg0812_4007.txt"));
    PrintAndSave(measured,
                 {"PrintGraph1", "Print Graph", "SaveGraph1", "Save Graph", "MeasuredGraph1"});
    QStringList file;
    for (QAction* action : Find<QMenu>(measured->window(), "File1")->actions())
        file << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(file,
              QStringList({"Open Measured File\u2026", "Clear", "-", "Print Graph", "Save Graph"}));
    Help(measured, 70);
}
