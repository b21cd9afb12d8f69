// The momentum model against wind-tunnel measurements of real propellers (UIUC propeller
// database: two propellers in tests/data/measured/SOURCES.md, 28 in tests/data/measured/uiuc),
// through the command line's compare, and the comparison's own arithmetic.

#include "CompareJson.h"

#include "cli/Commands.h"
#include "core/Comparison.h"
#include "core/Faults.h"
#include "core/Maths.h"
#include "core/Momentum.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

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

namespace {

// One line of tests/data/measured/uiuc/index.csv.
struct IndexedPropeller {
    std::string name, volume, blades, diameter, geometry, staticFile;
    std::vector<std::string> sweeps;
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

std::vector<IndexedPropeller> UiucPropellers()
{
    std::ifstream in(TestData("uiuc/index.csv"));
    std::string line;
    std::getline(in, line); // the header
    std::vector<IndexedPropeller> propellers;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> f = Split(line, ',');
        if (f.size() != 7)
            continue;
        propellers.push_back({f[0], f[1], f[2], f[3], f[4], f[6], Split(f[5], ' ')});
    }
    return propellers;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

// The 28 propellers of the database copy, each checked the way a user would: compare with its
// measured blade, no --section (so the program's own section for measured blades), at the
// tunnel's altitude. A propeller's error is the mean over the points of all its sweeps; the medians
// over propellers, and the static stand's mean signed error, are the figures the model is judged
// by. The limits are what the model reaches on these 28, rounded up: they guard against a change
// that makes it worse. (The aims are 8 % / 8 % / 2.5 points for volume 1, 15 % / 15 % for both
// volumes and +-8 % on the stand; on these 28 the model meets them, but 22 of them were fitted:
// docs/architecture.md gives the figures on propellers left out of the fit, which are worse.)
TEST(Validation, MomentumModelAcrossTheMeasuredDatabase)
{
    const std::vector<IndexedPropeller> propellers = UiucPropellers();
    ASSERT_EQ(propellers.size(), 28u);
    std::map<std::string, std::vector<double>> ct, cp, eta; // by volume, and "all"
    double standCt = 0, standCp = 0;
    for (const IndexedPropeller& prop : propellers) {
        // The points of one file with a measured CT above 0.02: sums of the absolute relative
        // errors of CT and CP and of the efficiency's error in points, and the signed ones.
        struct Errors {
            double ct = 0, cp = 0, eta = 0, signedCt = 0, signedCp = 0;
            int used = 0;
        };
        const auto compare = [&prop](const std::string& file, const std::string& rpm) {
            std::vector<std::string> args = {"compare",    "--json",
                                             "--measured", TestData("uiuc/" + file),
                                             "--geometry", TestData("uiuc/" + prop.geometry),
                                             "--diameter", prop.diameter,
                                             "--blades",   prop.blades,
                                             "--model",    "momentum",
                                             "--altitude", "200"};
            if (!rpm.empty())
                args.insert(args.end(), {"--rpm", rpm});
            std::ostringstream out;
            EXPECT_EQ(skyvane::cli::Run(args, out), 0) << file;
            const skyvane::test::ComparedColumns points = skyvane::test::ComparedPoints(out.str());
            const auto& ctMeasured = points.ctMeasured;
            const auto& ctModel = points.ct;
            const auto& cpMeasured = points.cpMeasured;
            const auto& cpModel = points.cp;
            const auto& etaMeasured = points.etaMeasured;
            const auto& etaModel = points.eta;
            Errors e;
            for (std::size_t i = 0; i < ctMeasured.size(); ++i) {
                if (!(ctMeasured[i] > ComparedThrustCoeff))
                    continue;
                e.signedCt += ctModel[i] / ctMeasured[i] - 1;
                e.signedCp += cpModel[i] / cpMeasured[i] - 1;
                e.ct += std::abs(ctModel[i] / ctMeasured[i] - 1);
                e.cp += std::abs(cpModel[i] / cpMeasured[i] - 1);
                e.eta += std::abs(etaModel[i] - etaMeasured[i]);
                ++e.used;
            }
            return e;
        };

        Errors sweeps;
        for (const std::string& sweep : prop.sweeps) {
            const std::size_t underscore = sweep.rfind('_');
            const std::string rpm = sweep.substr(underscore + 1, sweep.rfind('.') - underscore - 1);
            const Errors e = compare(sweep, rpm);
            sweeps.ct += e.ct;
            sweeps.cp += e.cp;
            sweeps.eta += e.eta;
            sweeps.used += e.used;
        }
        ASSERT_GT(sweeps.used, 20) << prop.name;
        for (const std::string& group : {prop.volume, std::string("all")}) {
            ct[group].push_back(100 * sweeps.ct / sweeps.used);
            cp[group].push_back(100 * sweeps.cp / sweeps.used);
            eta[group].push_back(100 * sweeps.eta / sweeps.used);
        }

        const Errors stand = compare(prop.staticFile, "");
        ASSERT_GT(stand.used, 0) << prop.name;
        standCt += 100 * stand.signedCt / stand.used / double(propellers.size());
        standCp += 100 * stand.signedCp / stand.used / double(propellers.size());
    }
    ASSERT_EQ(ct["volume-1"].size(), 17u);
    ASSERT_EQ(ct["volume-2"].size(), 11u);
    EXPECT_LE(Median(ct["volume-1"]), 8.0);
    EXPECT_LE(Median(cp["volume-1"]), 7.0);
    EXPECT_LE(Median(eta["volume-1"]), 2.5);
    EXPECT_LE(Median(ct["all"]), 11.5);
    EXPECT_LE(Median(cp["all"]), 8.5);
    EXPECT_NEAR(standCt, 0, 3);
    EXPECT_NEAR(standCp, 0, 3);
    // The figures themselves, for whoever changes the model.
    std::printf("median over propellers: volume 1 CT %.1f %% CP %.1f %% efficiency %.2f points; "
                "volumes 1 and 2 CT %.1f %% CP %.1f %%; stand CT %+.1f %% CP %+.1f %%\n",
                Median(ct["volume-1"]), Median(cp["volume-1"]), Median(eta["volume-1"]),
                Median(ct["all"]), Median(cp["all"]), standCt, standCp);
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
