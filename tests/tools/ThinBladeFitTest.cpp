// The fitting tool of the thin-blade section: its errors are compare's, its split is the one
// file's, its search finds minima.

#include "CompareJson.h"
#include "Database.h"
#include "Evaluation.h"
#include "Fit.h"
#include "NelderMead.h"

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "core/Comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace skyvane;
using namespace skyvane::fit;

namespace {

// The sums ComparisonMeans keeps, from the points compare --json prints (17 digits: every
// double as it was).
struct Sums {
    double ct = 0, cp = 0, eta = 0, signedCt = 0, signedCp = 0;
    int used = 0;
};

void AddCompareRun(Sums& sums, const std::vector<std::string>& compareArguments)
{
    std::vector<std::string> args = {"compare", "--json"};
    args.insert(args.end(), compareArguments.begin(), compareArguments.end());
    std::ostringstream out;
    ASSERT_EQ(cli::Run(args, out), 0) << compareArguments[1];
    const test::ComparedColumns p = test::ComparedPoints(out.str());
    for (std::size_t i = 0; i < p.ctMeasured.size(); ++i) {
        if (!(p.ctMeasured[i] > ComparedThrustCoeff))
            continue;
        const double thrust = (p.ct[i] - p.ctMeasured[i]) / p.ctMeasured[i];
        const double power = (p.cp[i] - p.cpMeasured[i]) / p.cpMeasured[i];
        sums.ct += std::abs(thrust);
        sums.cp += std::abs(power);
        sums.eta += std::abs(p.eta[i] - p.etaMeasured[i]);
        sums.signedCt += thrust;
        sums.signedCp += power;
        ++sums.used;
    }
}

// The fields of each line of index.csv after its header, read here apart from the tool.
std::vector<std::vector<std::string>> IndexLines(const std::string& folder)
{
    std::ifstream index(folder + "/index.csv");
    std::vector<std::vector<std::string>> lines;
    std::string line;
    std::getline(index, line);
    while (std::getline(index, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream in(line);
        lines.emplace_back();
        for (std::string field; std::getline(in, field, ',');)
            lines.back().push_back(field);
    }
    return lines;
}

} // namespace

// At the program's constants the tool's errors are, to the last bit, those of skyvane-cli compare
// run on each file as a user (and scripts/validate-uiuc.py) runs it, pooled over a propeller's
// sweeps; and so are the medians taken from them. How many threads share the work changes
// nothing.
TEST(ThinBladeFit, EvaluatesEveryPropellerAsCompareDoes)
{
    const std::vector<MeasuredPropeller> database = LoadDatabase(SKYVANE_UIUC_DATA);
    ASSERT_EQ(database.size(), 28u);
    const std::vector<const MeasuredPropeller*> all = Select(database, PropellerSet::All);
    const std::vector<PropellerErrors> errors = Evaluate(all, ThinBladeConstants{}, 1);
    const std::vector<PropellerErrors> shared = Evaluate(all, ThinBladeConstants{}, 3);

    const std::string folder = SKYVANE_UIUC_DATA;
    const std::vector<std::vector<std::string>> index = IndexLines(folder);
    ASSERT_EQ(index.size(), all.size());
    std::vector<double> ct1, cp1, eta1, ct, cp;
    double standCt = 0, standCp = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const MeasuredPropeller& prop = *all[i];
        const PropellerErrors& e = errors[i];
        ASSERT_TRUE(e.Fault.empty()) << e.Fault;
        const std::vector<std::string>& f = index[i];
        ASSERT_EQ(f.size(), 7u) << prop.Name;
        ASSERT_EQ(f[0], prop.Name);
        const std::string geometry = folder + "/" + f[4];

        Sums sweeps, stand;
        std::istringstream sweepNames(f[5]);
        for (std::string sweep; sweepNames >> sweep;)
            AddCompareRun(sweeps, CompareArguments(folder + "/" + sweep, SweepRpm(sweep), geometry,
                                                   f[3], f[2]));
        AddCompareRun(stand, CompareArguments(folder + "/" + f[6], "", geometry, f[3], f[2]));
        ASSERT_GT(sweeps.used, 20) << prop.Name;
        ASSERT_GT(stand.used, 0) << prop.Name;

        EXPECT_EQ(e.Sweeps.PointsUsed, sweeps.used) << prop.Name;
        EXPECT_EQ(e.Sweeps.ThrustErrorPct, 100 * sweeps.ct / sweeps.used) << prop.Name;
        EXPECT_EQ(e.Sweeps.PowerErrorPct, 100 * sweeps.cp / sweeps.used) << prop.Name;
        EXPECT_EQ(e.Sweeps.EfficiencyErrorPts, 100 * sweeps.eta / sweeps.used) << prop.Name;
        EXPECT_EQ(e.Static.PointsUsed, stand.used) << prop.Name;
        EXPECT_EQ(e.Static.ThrustBiasPct, 100 * stand.signedCt / stand.used) << prop.Name;
        EXPECT_EQ(e.Static.PowerBiasPct, 100 * stand.signedCp / stand.used) << prop.Name;

        EXPECT_EQ(shared[i].Sweeps.ThrustErrorPct, e.Sweeps.ThrustErrorPct) << prop.Name;
        EXPECT_EQ(shared[i].Static.PowerBiasPct, e.Static.PowerBiasPct) << prop.Name;

        if (prop.Volume == 1) {
            ct1.push_back(100 * sweeps.ct / sweeps.used);
            cp1.push_back(100 * sweeps.cp / sweeps.used);
            eta1.push_back(100 * sweeps.eta / sweeps.used);
        }
        ct.push_back(100 * sweeps.ct / sweeps.used);
        cp.push_back(100 * sweeps.cp / sweeps.used);
        standCt += 100 * stand.signedCt / stand.used;
        standCp += 100 * stand.signedCp / stand.used;
    }
    const Figures figures = Summarise(all, errors);
    EXPECT_EQ(figures.Propellers, 28);
    EXPECT_EQ(figures.Volume1Propellers, 17);
    EXPECT_EQ(figures.Volume1Thrust, Median(ct1));
    EXPECT_EQ(figures.Volume1Power, Median(cp1));
    EXPECT_EQ(figures.Volume1Efficiency, Median(eta1));
    EXPECT_EQ(figures.AllThrust, Median(ct));
    EXPECT_EQ(figures.AllPower, Median(cp));
    EXPECT_EQ(figures.StandThrust, standCt / 28);
    EXPECT_EQ(figures.StandPower, standCp / 28);
    // The figures docs/architecture.md quotes for all 28 at the program's constants.
    EXPECT_NEAR(figures.Volume1Thrust, 7.3, 0.05);
    EXPECT_NEAR(figures.Volume1Power, 6.4, 0.05);
    EXPECT_NEAR(figures.AllThrust, 10.8, 0.05);
    EXPECT_NEAR(figures.AllPower, 7.8, 0.05);
}

// The hold-out propellers are named once, in held-out.txt; the rest are the training set.
TEST(ThinBladeFit, SplitsThePropellersByTheHeldOutList)
{
    const std::vector<MeasuredPropeller> database = LoadDatabase(SKYVANE_UIUC_DATA);
    std::vector<std::string> heldOut;
    for (const MeasuredPropeller* p : Select(database, PropellerSet::HeldOut))
        heldOut.push_back(p->Name);
    EXPECT_EQ(heldOut, (std::vector<std::string>{"apcsp_11x7", "grcp_9x4", "gwssf_9x7", "ma_9x4",
                                                 "da4052_9x6.75", "gwsdd_4.5x4"}));
    EXPECT_EQ(Select(database, PropellerSet::Training).size(), 22u);

    // A held-out name that the index does not have is an error, not a silently smaller set.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "skyvane-fit-split-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "index.csv")
        << "propeller,volume,blades,diameter_mm,geometry,sweeps,static\n";
    std::ofstream(folder / "held-out.txt") << "# kept out\napcsp_11x7\n";
    EXPECT_THROW(LoadDatabase(folder.string()), cli::ArgumentError);
    std::filesystem::remove_all(folder);
}

// Cross-validation folds deal the propellers out in the order of their names.
TEST(ThinBladeFit, FoldsDealThePropellersOutByName)
{
    const std::vector<MeasuredPropeller> database = LoadDatabase(SKYVANE_UIUC_DATA);
    const std::vector<const MeasuredPropeller*> training = Select(database, PropellerSet::Training);
    const std::vector<int> folds = Folds(training, 6);
    std::vector<std::string> first;
    for (std::size_t i = 0; i < training.size(); ++i)
        if (folds[i] == 0)
            first.push_back(training[i]->Name);
    EXPECT_EQ(first, (std::vector<std::string>{"apc29ff_9x5", "gwsdd_10x6", "mas_11x7",
                                               "da4002_5x3.75"})); // in the index's order
}

// The search finds the minimum of a narrow, tilted valley from a start away from it, stops when
// its vertices agree, and stops at its iteration limit when told to.
TEST(ThinBladeFit, NelderMeadFindsAMinimum)
{
    int calls = 0;
    const auto valley = [&calls](const std::vector<double>& x) {
        ++calls;
        const double a = x[0] - 1, b = x[1] + 2 - 0.5 * x[0];
        return 3 + a * a + 25 * b * b + std::abs(x[2] - 0.5);
    };
    const NelderMeadResult r = NelderMead(valley, {4, 4, 4}, {0.5, 0.5, 0.5}, {400, 1e-12});
    EXPECT_TRUE(r.Converged);
    EXPECT_NEAR(r.Point[0], 1, 1e-4);
    EXPECT_NEAR(r.Point[1], -1.5, 1e-4);
    EXPECT_NEAR(r.Point[2], 0.5, 1e-4);
    EXPECT_NEAR(r.Value, 3, 1e-8);
    EXPECT_EQ(r.Evaluations, calls);

    const NelderMeadResult stopped = NelderMead(valley, {4, 4, 4}, {0.5, 0.5, 0.5}, {3, 1e-12});
    EXPECT_FALSE(stopped.Converged);
    EXPECT_EQ(stopped.Iterations, 3);
    EXPECT_GT(stopped.Value, 3.5);

    // Starting again from where a loose search stopped never loses ground.
    const NelderMeadResult loose = NelderMead(valley, {4, 4, 4}, {0.5, 0.5, 0.5}, {400, 1e-2});
    const NelderMeadResult again = NelderMead(valley, {4, 4, 4}, {0.5, 0.5, 0.5}, {400, 1e-2, 3});
    EXPECT_GE(again.Restarts, 1);
    EXPECT_LE(again.Value, loose.Value);
    EXPECT_GT(again.Iterations, loose.Iterations);

    // A NaN is never taken for a better point.
    const NelderMeadResult guarded = NelderMead(
        [](const std::vector<double>& x) {
            return x[0] < 0 ? std::nan("") : (x[0] - 1) * (x[0] - 1);
        },
        {0.2}, {-0.5}, {200, 1e-12});
    EXPECT_NEAR(guarded.Point[0], 1, 1e-4);
}
