// The momentum model against wind-tunnel measurements of two real propellers (UIUC propeller
// database, tests/data/measured/SOURCES.md), through the command line's compare, and the
// comparison's own arithmetic.

#include "cli/Commands.h"
#include "core/Comparison.h"
#include "core/Faults.h"
#include "core/Maths.h"
#include "core/Momentum.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace skyvane;

namespace {

std::string TestData(const std::string& name)
{
    return std::string(SKYVANE_TEST_DATA) + "/measured/" + name;
}

struct Summary {
    double ct = 0, cp = 0, eta = 0;
    int used = 0;
};

// The summary object of compare --json.
Summary CompareSummary(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::vector<std::string> all = {"compare", "--json"};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(skyvane::cli::Run(all, out), 0);
    const std::string json = out.str();
    std::map<std::string, double> fields;
    std::istringstream in(json.substr(json.find("\"summary\": {") + 12));
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto open = item.find('"');
        const auto close = item.find('"', open + 1);
        fields[item.substr(open + 1, close - open - 1)] = std::stod(item.substr(close + 2));
    }
    return {fields.at("ct_mean_err_pct"), fields.at("cp_mean_err_pct"),
            fields.at("eta_mean_err_pts"), static_cast<int>(fields.at("points_used"))};
}

} // namespace

// The limits hold for each propeller over both of its sweeps (the mean over all their points),
// and for its static tests. They are not fitted to these two: the model has no constant that
// knows them.
TEST(Validation, MomentumModelMeetsTheMeasuredPropellers)
{
    const struct {
        const char* name;
        const char* geometry;
        std::pair<const char*, const char*> sweeps[2];
        const char* stand;
    } propellers[] = {
        {"APC Thin Electric 10x7",
         "apce_10x7_geom.txt",
         {{"apce_10x7_pg0812_4007.txt", "4007"}, {"apce_10x7_pg0815_6020.txt", "6020"}},
         "apce_10x7_static_pg0811.txt"},
        {"GWS Direct Drive 10x6",
         "gwsdd_10x6_geom.txt",
         {{"gwsdd_10x6_jb0713_4008.txt", "4008"}, {"gwsdd_10x6_jb0715_6036.txt", "6036"}},
         "gwsdd_10x6_static_jb0712.txt"},
    };
    for (const auto& prop : propellers) {
        const std::vector<std::string> model = {
            "--model",    "momentum", "--geometry", TestData(prop.geometry),
            "--diameter", "254",      "--section",  "7",
            "--altitude", "200"};
        Summary pooled;
        for (const auto& [file, rpm] : prop.sweeps) {
            std::vector<std::string> args = {"--measured", TestData(file), "--rpm", rpm};
            args.insert(args.end(), model.begin(), model.end());
            const Summary s = CompareSummary(args);
            EXPECT_GE(s.used, 10) << file;
            pooled.ct += s.ct * s.used;
            pooled.cp += s.cp * s.used;
            pooled.eta += s.eta * s.used;
            pooled.used += s.used;
        }
        pooled.ct /= pooled.used;
        pooled.cp /= pooled.used;
        pooled.eta /= pooled.used;
        EXPECT_LE(pooled.ct, 15) << prop.name;
        EXPECT_LE(pooled.cp, 20) << prop.name;
        EXPECT_LE(pooled.eta, 3) << prop.name;

        std::vector<std::string> args = {"--measured", TestData(prop.stand)};
        args.insert(args.end(), model.begin(), model.end());
        const Summary stand = CompareSummary(args);
        EXPECT_EQ(stand.used, 16) << prop.name;
        EXPECT_LE(stand.ct, 20) << prop.name;
    }
}

TEST(Comparison, RunsTheModelAtTheMeasuredSpeedsExactly)
{
    PropellerSetup setup;
    setup.Theory = PropellerTheory::Momentum;
    const std::string geometry = TestData("apce_10x7_geom.txt");
    setup.Geometry = ParseBladeGeometry(ReadTextFile(geometry), geometry);
    setup.Inputs.DiameterMm = 254;
    setup.Section = 7;
    PropellerState p;
    StartUpPropeller(p, setup);
    const MeasuredData data = ParseMeasuredData("J CT CP eta\n"
                                                "0.317 0.09 0.05 0.57\n"
                                                "0.6 0.02 0.03 0.4\n",
                                                "data.txt");
    const Comparison c = CompareWithMeasured(p, data, 5000);
    ASSERT_EQ(c.Points.size(), 2u);

    // 0.317 n D is 6.7081... m/s, no whole number of km/h.
    const double n = 5000.0 / 60;
    PropellerFigures f;
    MomentumPerformance(p, n, 0.317 * n * 0.254, f);
    const double rho = p.Density;
    EXPECT_DOUBLE_EQ(c.Points[0].ThrustCoeff, f.Thrust / (rho * n * n * std::pow(0.254, 4)));
    EXPECT_DOUBLE_EQ(c.Points[0].PowerCoeff, f.Power / (rho * n * n * n * std::pow(0.254, 5)));
    EXPECT_DOUBLE_EQ(c.Points[0].Efficiency, f.Efficiency / 100);
    EXPECT_EQ(c.Points[0].Rpm, 5000);
    EXPECT_TRUE(c.Points[0].Used);
    EXPECT_FALSE(c.Points[1].Used); // 0.02 is not above 0.02

    const ComparedPoint& used = c.Points[0];
    EXPECT_EQ(c.Summary.PointsUsed, 1);
    EXPECT_DOUBLE_EQ(c.Summary.ThrustErrorPct, 100 * std::abs(used.ThrustCoeff - 0.09) / 0.09);
    EXPECT_DOUBLE_EQ(c.Summary.PowerErrorPct, 100 * std::abs(used.PowerCoeff - 0.05) / 0.05);
    EXPECT_DOUBLE_EQ(c.Summary.EfficiencyErrorPts, 100 * std::abs(used.Efficiency - 0.57));

    const MeasuredData none = ParseMeasuredData("RPM CT CP\n4000 0.01 0.04\n", "weak.txt");
    EXPECT_EQ(CompareWithMeasured(p, none, 0).Summary.PointsUsed, 0);
    EXPECT_EQ(CompareWithMeasured(p, none, 0).Summary.ThrustErrorPct, 0);

    const MeasuredData noPower =
        ParseMeasuredData("RPM CT CP\n4000 0.1 0.04\n4500 0.1 0\n", "p.txt");
    try {
        CompareWithMeasured(p, noPower, 0);
        ADD_FAILURE() << "a used point without power accepted";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("p.txt:3: CP 0 must be above 0", 0), 0u) << e.what();
    }
}
