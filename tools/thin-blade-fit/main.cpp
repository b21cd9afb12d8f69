// thin-blade-fit: fits the constants of the momentum model's section for measured blades
// (ThinBladeConstants) to the measured propellers of tests/data/measured/uiuc, cross-validates
// the fit and shows what any set of constants gives. Built with the project, never installed.

#include "Fit.h"

#include "cli/Arguments.h"
#include "core/NumberText.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

using namespace skyvane;
using namespace skyvane::fit;

namespace {

// Printed to stdout for --help or -h (exit 0), and to stderr when no command is given at all (exit
// 2); it is the only documentation of the fitting sum and of the compare run that each file stands
// for.
const char* const Usage = R"(Usage: thin-blade-fit COMMAND [OPTIONS]

Commands:
  evaluate       the figures of the constants on a set of propellers
  fit            Nelder-Mead over the free constants, to the fitting sum
  crossvalidate  k-fold cross-validation of the fit over the training propellers

Every file of a propeller is run as skyvane-cli compare --measured F [--rpm N] --geometry G
--diameter D --blades B --model momentum --altitude 200 (no --section) would run it, but with
the constants given; index.csv names the files, held-out.txt the propellers kept out of every
fit.
A propeller's errors are the means over the points of all its sweeps with measured CT above
0.02; the figures are medians over propellers, and the static stand's mean signed errors.

The fitting sum: the volume-1 medians of the CT and CP errors [%] plus twice the volume-1 median
of the efficiency error [points], plus half the medians of CT and CP over both volumes, plus a
fifth of the capped mean (over propellers, of CT and CP errors each taken at most 60 %), plus
half the sizes of the stand's mean signed CT and CP errors.

Options:
  --data DIR        the measured propellers (index.csv, held-out.txt; the source tree's copy)
  --set S           train (the default), holdout or all
  --start NAME      default (the program's constants, the default) or first-round
  --constant K=V    sets one constant of the start (repeatable)
  --free LIST       second-round (the default: the seven the second fit freed), first-round
                    (the ten of the first fit), fitted (all eleven), or names separated by commas
  --iterations N    the most Nelder-Mead iterations per fit (400)
  --tolerance T     stop when the fitting sum at the simplex's vertices spreads by less than T
                    times the best (1e-5)
  --restarts N      then start again from the best point with the first steps, up to N times,
                    while that still gains more than the tolerance (0)
  --folds K         folds of the cross-validation (6); the training propellers are dealt out to
                    them in the order of their names, each fold's fit starts from --start
  --per-propeller   evaluate: each propeller's errors too
  --threads N       threads for the propellers (all cores)
)";

// The table that cli::ParseOptions checks the arguments after the command against; Read matches
// each parsed option back by the same name, so a new option needs an entry here and a branch
// there. The two numbers after the kind are filled in only for the Whole options.
std::vector<cli::OptionSpec> Specs()
{
    return {
        {"--data", cli::OptionKind::Text, 0, 0, ""},
        {"--set", cli::OptionKind::Text, 0, 0, ""},
        {"--start", cli::OptionKind::Text, 0, 0, ""},
        {"--constant", cli::OptionKind::Text, 0, 0, ""},
        {"--free", cli::OptionKind::Text, 0, 0, ""},
        {"--iterations", cli::OptionKind::Whole, 0, 1000000, ""},
        {"--tolerance", cli::OptionKind::Number, 0, 0, ""},
        {"--restarts", cli::OptionKind::Whole, 0, 100, ""},
        {"--folds", cli::OptionKind::Whole, 2, 100, ""},
        {"--per-propeller", cli::OptionKind::Flag, 0, 0, ""},
        {"--threads", cli::OptionKind::Whole, 1, 256, ""},
    };
}

// The defaults mirror those promised in Usage: the training set, the program's own constants as
// the start, the second-round free list, six folds and one thread per core.
struct Settings {
    std::string Data = SKYVANE_UIUC_DATA;
    PropellerSet Set = PropellerSet::Training;
    ThinBladeConstants Start;
    std::string StartName = "default";
    std::string Free = "second-round";
    NelderMeadOptions Search;
    int Folds = 6;
    bool PerPropeller = false;
    // std::thread::hardware_concurrency may return 0 when the count is unknown, so the max keeps
    // at least one thread.
    int Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

// Takes the arguments after the command word. Options may repeat, and for every kind except
// --constant the last value wins.
Settings Read(const std::vector<std::string>& args)
{
    Settings s;
    // The --constant texts are only collected in the loop and applied afterwards. That way they
    // always land on the named start, whatever the order: in "--constant X=1 --start first-round",
    // X=1 still overrides first-round's X.
    std::vector<std::string> assignments;
    for (const cli::ParsedOption& o : cli::ParseOptions(args, Specs())) {
        if (o.Name == "--data")
            s.Data = o.Text;
        else if (o.Name == "--set")
            s.Set = PropellerSetNamed(o.Text);
        else if (o.Name == "--start")
            s.StartName = o.Text;
        else if (o.Name == "--constant")
            assignments.push_back(o.Text);
        else if (o.Name == "--free")
            s.Free = o.Text;
        else if (o.Name == "--iterations")
            s.Search.MaxIterations = static_cast<int>(o.Whole);
        else if (o.Name == "--tolerance")
            s.Search.Tolerance = o.Number;
        else if (o.Name == "--restarts")
            s.Search.Restarts = static_cast<int>(o.Whole);
        else if (o.Name == "--folds")
            s.Folds = static_cast<int>(o.Whole);
        else if (o.Name == "--per-propeller")
            s.PerPropeller = true;
        else if (o.Name == "--threads")
            s.Threads = static_cast<int>(o.Whole);
    }
    // Resolved once every option is read, because both --start and the assignments below depend on
    // it.
    s.Start = StartNamed(s.StartName);
    for (const std::string& a : assignments) {
        // The name is everything before the first '=', and the value everything after it.
        const std::size_t equals = a.find('=');
        if (equals == std::string::npos)
            throw cli::ArgumentError("--constant: '" + a + "' is not NAME=VALUE");
        const std::string value = a.substr(equals + 1);
        // A nonzero ValidationCode is taken as rejection, so ParseNumber below is reached only
        // with text that has passed this check.
        if (ValidationCode(value) != 0)
            throw cli::ArgumentError("--constant: '" + value + "' is not a number");
        // Writes through the member pointer of the named constant. The assignments apply in their
        // command-line order, so a later one for the same name overwrites an earlier one.
        s.Start.*(ConstantNamed(a.substr(0, equals)).Field) = ParseNumber(value);
    }
    return s;
}

// Any set other than Training and HeldOut is named "all".
const char* SetName(PropellerSet set)
{
    return set == PropellerSet::Training  ? "the training set"
           : set == PropellerSet::HeldOut ? "the held-out set"
                                          : "all";
}

// Prints one Figures summary. The fault line appears only when Summarise reported one.
void PrintFigures(const Figures& f)
{
    std::printf("  volume 1 (%d): median CT %.2f %%  CP %.2f %%  efficiency %.3f points\n",
                f.Volume1Propellers, f.Volume1Thrust, f.Volume1Power, f.Volume1Efficiency);
    std::printf("  volumes 1 and 2 (%d): median CT %.2f %%  CP %.2f %%  efficiency %.3f points\n",
                f.Propellers, f.AllThrust, f.AllPower, f.AllEfficiency);
    std::printf("  static stand (%d): mean signed CT %+.2f %%  CP %+.2f %%\n", f.Stands,
                f.StandThrust, f.StandPower);
    std::printf("  capped mean %.3f; fitting sum %.3f\n", f.CappedMean, f.Objective);
    if (!f.Fault.empty())
        std::printf("  stopped by a fault: %s\n", f.Fault.c_str());
}

// Each constant, and how far it is from the program's own.
void PrintConstants(const ThinBladeConstants& k, const ThinBladeConstants* from = nullptr)
{
    // A default-constructed ThinBladeConstants holds the program's own values and is the reference
    // for every difference shown.
    const ThinBladeConstants program;
    for (const NamedConstant& c : AllConstants()) {
        const double value = k.*(c.Field);
        std::printf("  %-22s %12.6g", c.Name, value);
        if (from)
            std::printf("   from %10.6g", from->*(c.Field));
        const double own = program.*(c.Field);
        // Only constants that differ exactly get the difference, also in units of their Step. For
        // example, a value of 1.2 against the program's 1.0 with Step 0.1 prints +0.2 (2.00
        // steps).
        if (value != own)
            std::printf("   program's %g: %+.3g (%.2f steps)", own, value - own,
                        (value - own) / c.Step);
        std::printf("\n");
    }
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Progress(int iteration, double best)
{
    // Reports iteration 0 and every 25th after it. The flush makes the lines appear during a long
    // fit even when stdout is a pipe or a file.
    if (iteration % 25 == 0) {
        std::printf("  iteration %d: fitting sum %.4f\n", iteration, best);
        std::fflush(stdout);
    }
}

// The evaluate command: it runs the chosen set with the start constants and exits 1 only when the
// summary carries a fault.
int Evaluate(const Settings& s, const std::vector<MeasuredPropeller>& database)
{
    const std::vector<const MeasuredPropeller*> props = Select(database, s.Set);
    // The per-propeller loop below reads errors[i] as the errors of props[i], so the two vectors
    // are used in the same order.
    const std::vector<PropellerErrors> errors = Evaluate(props, s.Start, s.Threads);
    std::printf("Constants (start %s):\n", s.StartName.c_str());
    PrintConstants(s.Start);
    if (s.PerPropeller) {
        std::printf("\n%-22s v   CT %%   CP %%  eta pts | static CT %%  CP %%\n", "propeller");
        for (std::size_t i = 0; i < props.size(); ++i) {
            const PropellerErrors& e = errors[i];
            std::printf("%-22s %d %.10f %.10f %.10f | %+.10f %+.10f%s\n", props[i]->Name.c_str(),
                        props[i]->Volume, e.Sweeps.ThrustErrorPct, e.Sweeps.PowerErrorPct,
                        e.Sweeps.EfficiencyErrorPts, e.Static.ThrustBiasPct, e.Static.PowerBiasPct,
                        e.Fault.empty() ? "" : ("  " + e.Fault).c_str());
        }
    }
    std::printf("\nOn %s:\n", SetName(s.Set));
    const Figures f = Summarise(props, errors);
    PrintFigures(f);
    return f.Fault.empty() ? 0 : 1;
}

// The fit command. It fits the free constants on the chosen set and then shows the figures the
// fitted constants give.
int Fit(const Settings& s, const std::vector<MeasuredPropeller>& database)
{
    const std::vector<const NamedConstant*> free = FreeConstants(s.Free);
    const std::vector<const MeasuredPropeller*> props = Select(database, s.Set);
    const auto began = std::chrono::steady_clock::now();
    // Evaluated only to print the fitting sum at the start. Its time is included in the seconds
    // reported after the fit.
    const Figures before = Summarise(props, Evaluate(props, s.Start, s.Threads));
    std::printf("Fitting %zu constants (%s) on %s (%zu propellers) from %s: fitting sum %.4f\n",
                free.size(), s.Free.c_str(), SetName(s.Set), props.size(), s.StartName.c_str(),
                before.Objective);
    std::fflush(stdout);
    const FitResult fit = FitConstants(props, s.Start, free, s.Search, s.Threads, Progress);
    std::printf("\n%s after %d iterations (%d evaluations, %d restarts), %.0f s\n",
                fit.Converged ? "Converged" : "Stopped", fit.Iterations, fit.Evaluations,
                fit.Restarts, Seconds(began));
    PrintConstants(fit.Constants, &s.Start);
    std::printf("\nOn %s (fitted):\n", SetName(s.Set));
    PrintFigures(fit.OnFitted);
    // After a fit on the training set, also shows the held-out and the whole set, so the fit can
    // be judged on propellers it did not see.
    if (s.Set == PropellerSet::Training) {
        std::printf("On the held-out set:\n");
        const std::vector<const MeasuredPropeller*> others =
            Select(database, PropellerSet::HeldOut);
        PrintFigures(Summarise(others, Evaluate(others, fit.Constants, s.Threads)));
        std::printf("On all:\n");
        const std::vector<const MeasuredPropeller*> all = Select(database, PropellerSet::All);
        PrintFigures(Summarise(all, Evaluate(all, fit.Constants, s.Threads)));
    }
    return 0;
}

// Always works on the training propellers: --set is read but not used here.
int CrossValidate(const Settings& s, const std::vector<MeasuredPropeller>& database)
{
    const std::vector<const NamedConstant*> free = FreeConstants(s.Free);
    const std::vector<const MeasuredPropeller*> props = Select(database, PropellerSet::Training);
    const auto began = std::chrono::steady_clock::now();
    std::printf("Cross-validating the fit of %zu constants (%s) from %s over %zu training "
                "propellers in %d folds\n",
                free.size(), s.Free.c_str(), s.StartName.c_str(), props.size(), s.Folds);
    // folds[i] is the fold number for props[i]. Here it serves only to list the propellers that
    // each fold leaves out.
    const std::vector<int> folds = Folds(props, s.Folds);
    // The fold whose header was last printed. Starting at -1 makes the first progress call print
    // the header for fold 0.
    int shown = -1;
    const CrossValidation cv =
        CrossValidate(props, s.Folds, s.Start, free, s.Search, s.Threads,
                      [&](int fold, int iteration, double best) {
                          // The callback is the only signal that a new fold has begun, so its
                          // header is printed the first time that fold reports progress.
                          if (fold != shown) {
                              shown = fold;
                              std::printf("Fold %d left out:", fold + 1);
                              for (std::size_t i = 0; i < props.size(); ++i)
                                  if (folds[i] == fold)
                                      std::printf(" %s", props[i]->Name.c_str());
                              std::printf("\n");
                          }
                          Progress(iteration, best);
                      });
    // Each fold's fitted sum is the sum on the propellers it was fitted to. Only the free
    // constants are listed, since the rest stay at the start.
    for (std::size_t fold = 0; fold < cv.Fits.size(); ++fold) {
        const FitResult& fit = cv.Fits[fold];
        std::printf("\nFold %zu: fitted to %.4f in %d iterations%s:", fold + 1,
                    fit.OnFitted.Objective, fit.Iterations, fit.Converged ? "" : " (stopped)");
        for (const NamedConstant* c : free)
            std::printf(" %s %.5g", c->Name, fit.Constants.*(c->Field));
        std::printf("\n");
    }
    // These figures pool the propellers from every fold, each judged with the constants fitted
    // without it.
    std::printf("\nCross-validated, each propeller with the fit that left it out (%.0f s):\n",
                Seconds(began));
    PrintFigures(cv.CrossValidated);
    return 0;
}

} // namespace

// Exit codes: 0 for help or success, 1 when evaluate meets a fault, and 2 when there is no command
// or an exception is thrown.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(Usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    try {
        // Skips the command word. Option errors are therefore thrown before the command itself is
        // checked.
        const Settings s = Read({args.begin() + 1, args.end()});
        // Loaded before dispatch, so even an unknown command is reported only after the database
        // has loaded.
        const std::vector<MeasuredPropeller> database = LoadDatabase(s.Data);
        if (args[0] == "evaluate")
            return Evaluate(s, database);
        if (args[0] == "fit")
            return Fit(s, database);
        if (args[0] == "crossvalidate")
            return CrossValidate(s, database);
        // Thrown inside the try, so it ends in the same "thin-blade-fit: ..." message and exit
        // code 2 as the other argument errors.
        throw cli::ArgumentError("'" + args[0] +
                                 "' is not a command (evaluate, fit, crossvalidate)");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thin-blade-fit: %s\n", e.what());
        return 2;
    }
}
