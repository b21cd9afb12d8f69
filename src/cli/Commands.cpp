/*
 * Runs the command-line program's commands from one table, which also gives the top-level usage,
 * each command's --help and the records for the manual page. Run picks the table entry by the
 * first word, builds its option specs, answers --help before parsing anything, and otherwise gives
 * the entry's runner a fresh WorkBudget limited to the search time. Runners parse their options
 * with notes on err, apply them in order (ReadSetup for the propeller, motor, gear and battery),
 * compute inside InStage so a fault names its stage, and write a table, JSON or CSV. Main turns
 * the exceptions into one line on err and an exit status: 3 for a stopped search, 2 for argument
 * errors and faults.
 */
#include "cli/Commands.h"

#include "cli/Arguments.h"
#include "cli/Compare.h"
#include "cli/Drive.h"
#include "cli/Endurance.h"
#include "cli/Manual.h"
#include "cli/Output.h"
#include "cli/Setup.h"
#include "core/Aerofoil.h"
#include "core/Checked.h"
#include "core/Maths.h"
#include "core/NumberText.h"
#include "files/DataFiles.h"
#include "matching/Linker.h"
#include "matching/SweepFlights.h"

#include <cmath>
#include <sstream>

namespace skyvane::cli {

namespace {

// The "4 s" here is fixed text. It states the default CommandSearchSeconds but is not read from
// it, so the two must be changed together.
const char* const UsageEnd = R"(
Every option of a command defaults to the program's start-up value. Bad arguments give a
one-line error and exit status 2. The operating point searches of a command stop after 4 s in
all: the command then says so on standard error, naming the stage, and exits with status 3
(sweep writes the rows solved before that first).
)";

// Every word after the command is checked, even one standing as an option's value, so "prop --rpm
// --help" prints help rather than an error.
bool WantsHelp(const std::vector<std::string>& args)
{
    for (const auto& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

// Min and Max stay 0 because ReadValue does not use them for a Ratio. ReadSetup turns the parsed
// pair into Drive.GearRatio through GearRatioOf.
const OptionSpec GearOption{"--gear", OptionKind::Ratio, 0, 0,
                            "propeller-shaft turns : motor-shaft turns, within 1:1000000 to "
                            "1000000:1 (1:1)"};

// Runs one stage of a command: an arithmetic fault that arises in it says where, as `where()`
// tells once the fault has come.
template <class Where, class Work> void InStage(const Where& where, const Work& work)
{
    // SearchStopped is rethrown with its Reason unchanged and only its message prefixed.
    // Exceptions of any other type pass through without a stage.
    try {
        work();
    } catch (const ArithmeticFault& fault) {
        throw ArithmeticFault(where() + ": " + fault.what());
    } catch (const SearchStopped& stopped) {
        throw SearchStopped(stopped.Reason, where() + ": " + stopped.what());
    }
}

// `a` is taken by value, so the caller's list is untouched, and b's specs follow a's in the help.
std::vector<OptionSpec> Join(std::vector<OptionSpec> a, const std::vector<OptionSpec>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Everything a propeller, motor and gear command line can say, applied in the order given.
struct Setup {
    PropellerArguments Propeller;
    DriveSetup Drive;
    BatteryArguments Battery;
    bool Json = false;
};

// Options are applied in command-line order, so "--prop-file a.pd --rpm 9000" keeps 9000, while
// the other order lets the file's value replace it. An option that the propeller and battery
// appliers both decline goes to the motor.
Setup ReadSetup(const std::vector<ParsedOption>& options)
{
    Setup setup;
    for (const auto& o : options) {
        if (o.Name == "--json")
            setup.Json = true;
        else if (o.Name == "--prop-file")
            ApplyPropellerFile(setup.Propeller, o.Text);
        else if (o.Name == "--gear")
            setup.Drive.GearRatio = GearRatioOf(o);
        else if (!ApplyPropellerOption(setup.Propeller, o) && !ApplyBatteryOption(setup.Battery, o))
            ApplyMotorOption(setup.Drive, o);
    }
    return setup;
}

std::vector<OptionSpec> PropSpecs()
{
    std::vector<OptionSpec> specs = PropellerOptionSpecs();
    specs.push_back(PropFileOption);
    // Keeps MotorFileOption's name and kind, so ReadSetup passes it on like any motor option. Only
    // the help text says prop does not use it.
    specs.push_back({MotorFileOption.Name, MotorFileOption.Kind, 0, 0,
                     "motor file (.md), read and checked; prop itself uses no motor"});
    specs.push_back(JsonOption);
    return specs;
}

// The propeller's start-up sequence; a fault in it names the propeller's speeds.
void StartUpPropellerInStage(PropellerState& p, const PropellerArguments& setup)
{
    InStage(
        [&] {
            return "propeller at " + std::to_string(setup.Inputs.Rpm) + " RPM and " +
                   std::to_string(setup.Inputs.Kmh) + " km/h";
        },
        [&] { StartUpPropeller(p, setup); });
}

int Prop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const std::vector<OptionSpec>& specs, WorkBudget&)
{
    // The propeller is the only model built; the budget is unused because prop runs no operating
    // point search.
    const Setup setup = ReadSetup(ParseOptions(args, specs, err));
    PropellerState p;
    StartUpPropellerInStage(p, setup.Propeller);
    if (setup.Json)
        WritePropellerJson(out, p, setup.Propeller);
    else
        WritePropellerTable(out, p, setup.Propeller);
    return 0;
}

std::vector<OptionSpec> MotorSpecs()
{
    std::vector<OptionSpec> specs = MotorOptionSpecs();
    // Inserted first, so the help lists --rpm ahead of the motor options; the 14000 in its help
    // matches Motor's default.
    specs.insert(specs.begin(), {"--rpm", OptionKind::Number, 0, 0, "motor speed, RPM (14000)"});
    specs.push_back(ThrottleOption);
    specs.push_back(JsonOption);
    return specs;
}

int Motor(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          const std::vector<OptionSpec>& specs, WorkBudget&)
{
    const auto options = ParseOptions(args, specs, err);
    DriveSetup drive;
    BatteryArguments battery;
    double rpm = 14000;
    bool json = false;
    // A repeated --rpm keeps the last value; options that are neither --rpm, --json nor taken by
    // the battery applier are applied to the motor.
    for (const auto& o : options) {
        if (o.Name == "--rpm")
            rpm = o.Number;
        else if (o.Name == "--json")
            json = true;
        else if (!ApplyBatteryOption(battery, o))
            ApplyMotorOption(drive, o);
    }
    // Checked before the motor model runs, so a bad drive fails without a stage name.
    CheckDrive(drive);
    MotorPoint point;
    InStage([&] { return "motor model at " + ShortestText(rpm) + " RPM"; },
            [&] { MotorAtRpm(drive.Motor, drive.Circuit, battery.Throttle, rpm, point); });
    Fields extra;
    // Only the first battery field is added, which the usage text names battery_current_a.
    if (battery.Given)
        extra = {BatteryFields(battery, point.Current, false, false).front()};
    WriteMotorPoint(out, point, json, extra);
    return 0;
}

std::vector<OptionSpec> LinkedSpecs()
{
    // The order here is the help's order: propeller, motor, propeller file, gear, throttle, then
    // the battery pack options.
    std::vector<OptionSpec> specs = Join(PropellerOptionSpecs(), MotorOptionSpecs());
    specs.push_back(PropFileOption);
    specs.push_back(GearOption);
    specs.push_back(ThrottleOption);
    return Join(specs, PackOptionSpecs());
}

// The propeller's start-up sequence at its --rpm, which sets FixedReynolds, inside a model with
// the motor and gear of the command line.
Model LinkedModel(const Setup& setup)
{
    // The drive is checked before the propeller's start-up, so a bad motor or gear fails before
    // any propeller work is done.
    CheckDrive(setup.Drive);
    Model m;
    StartUpPropellerInStage(m.Propeller, setup.Propeller);
    m.Motor = setup.Drive.Motor;
    m.Circuit = setup.Drive.Circuit;
    m.GearRatio = setup.Drive.GearRatio;
    m.Throttle = setup.Battery.Throttle;
    m.Pack = setup.Battery.Pack;
    return m;
}

std::vector<OptionSpec> SolveSpecs()
{
    std::vector<OptionSpec> specs = LinkedSpecs();
    specs.push_back(JsonOption);
    return specs;
}

int Solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          const std::vector<OptionSpec>& specs, WorkBudget& budget)
{
    const Setup setup = ReadSetup(ParseOptions(args, specs, err));
    Model m = LinkedModel(setup);
    OperatingPoint point;
    // The solve is at the air speed that start-up left in the propeller, and it counts against the
    // command's budget.
    InStage([&] { return "solver at " + std::to_string(setup.Propeller.Inputs.Kmh) + " km/h"; },
            [&] { SolveOperatingPoint(m, m.Propeller.AirSpeed, point, nullptr, &budget); });
    Fields extra;
    // IsFlight tells BatteryFields whether there is a flight to give load and time for; without
    // one, the usage text promises nulls.
    if (setup.Battery.Given)
        extra = BatteryFields(setup.Battery, point.Current, IsFlight(point), false);
    WriteOperatingPoint(out, point, setup.Json, extra);
    return 0;
}

int SweepCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::vector<OptionSpec>& specs, WorkBudget& budget)
{
    const Setup setup = ReadSetup(ParseOptions(args, specs, err));
    Model m = LinkedModel(setup);
    Sweep sweep;
    // Reads `sweep` when called, so it writes whatever samples the sweep holds by then.
    const auto write = [&] {
        if (setup.Json)
            WriteSweepJson(out, sweep, setup.Battery);
        else
            WriteSweepCsv(out, sweep, setup.Battery);
    };
    // A fault leaves the count at the sample where it arose; a search out of time leaves the
    // samples before it, which are written before it is reported.
    try {
        // The stage label reads sweep.Count at the moment of the fault, since InStage builds it
        // only then.
        InStage([&] { return "sweep at " + std::to_string(sweep.Count) + " km/h"; },
                [&] { SweepAirSpeed(m, sweep, {}, 0, &budget); });
    } catch (const SearchStopped&) {
        // Drops the sample whose search ran out, then writes the rows before it and rethrows, so
        // Main reports the stop with status 3. Arithmetic faults are not caught here, so they
        // write nothing.
        --sweep.Count;
        write();
        throw;
    }
    write();
    return 0;
}

std::vector<OptionSpec> ShowSpecs()
{
    return {JsonOption};
}

int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const std::vector<OptionSpec>& specs, WorkBudget&)
{
    std::vector<std::string> rest;
    std::string path;
    for (const auto& a : args) {
        // The first bare word is the file; every word after it goes to the option parser, so "show
        // a.pd b.pd" fails with "b.pd: unknown option".
        if (a.rfind("--", 0) == 0 || !path.empty())
            rest.push_back(a);
        else
            path = a;
    }
    if (path.empty())
        throw ArgumentError("show: missing FILE");
    // --json is the only declared option, so any parsed option means JSON; a repeated --json is no
    // different.
    const bool json = !ParseOptions(rest, specs, err).empty();
    WriteFileRecords(out, path, json);
    return 0;
}

std::vector<OptionSpec> PolarSpecs()
{
    return {
        {"--section", OptionKind::Whole, 1, SectionCount, "aerofoil section (default 1)"},
        {"--reynolds", OptionKind::Whole, 0, 2147483647, "Reynolds number (default 75000)"},
    };
}

int PolarCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::vector<OptionSpec>& specs, WorkBudget&)
{
    int section = 1;
    int reynolds = 75000;
    // Any option other than --section can only be --reynolds, the sole other spec.
    for (const auto& o : ParseOptions(args, specs, err)) {
        if (o.Name == "--section")
            section = static_cast<int>(o.Whole);
        else
            reynolds = static_cast<int>(o.Whole);
    }
    // One work area serves all 201 calls.
    FoilWorkArea work;
    out << "alpha,cl,cd\n";
    for (int step = 0; step <= 200; ++step) {
        // Alpha is computed from the step rather than summed, and 0.25 is exact in binary, so the
        // samples run from -20 to exactly 30.
        const double alpha = -20 + step * 0.25;
        double cl = 0;
        double cd = 0;
        FoilCoefficients(work, section, reynolds, alpha, cl, cd);
        out << ShortestText(alpha) << ',' << ShortestText(cl) << ',' << ShortestText(cd) << '\n';
    }
    return 0;
}

// Every command once: its name, what it does, its usage text and options, and what runs it. The
// help texts and the manual page are made from this table, so they cannot tell different stories.
struct Command {
    const char* Name;
    const char* Summary;
    std::string Usage;
    // A function, not a list, so each call builds the specs fresh for help, the manual records and
    // the run.
    std::vector<OptionSpec> (*Specs)();
    int (*Run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::vector<OptionSpec>& specs, WorkBudget& budget);
};

const std::vector<Command>& Commands()
{
    // Built once on first use. Its order is the order of the usage text and of CommandHelps; the
    // first entry with a given name is the one run.
    static const std::vector<Command> commands = {
        {"prop", "thrust, torque, power and efficiency of a propeller or ducted fan",
         "Usage: skyvane-cli prop [OPTIONS]", PropSpecs, Prop},
        {"polar", "lift and drag of a section against angle of attack, as CSV",
         "Usage: skyvane-cli polar [OPTIONS]\n\nPrints alpha,cl,cd for alpha = -20 to 30 "
         "degrees in steps of 0.25.",
         PolarSpecs, PolarCommand},
        {"motor", "current, torque, input power and efficiency of the motor at a speed",
         "Usage: skyvane-cli motor [OPTIONS]\n\ncurrent_a is the motor's current and "
         "input_power_w what the battery gives; with --throttle\nbattery_current_a follows, "
         "the battery's current at that throttle.",
         MotorSpecs, Motor},
        {"solve", "the operating point of motor and propeller at the air speed --kmh",
         "Usage: skyvane-cli solve [OPTIONS]\n\nThe propeller runs its start-up sequence at "
         "--rpm; the operating point is then solved at --kmh.\nWith any of --throttle, "
         "--capacity, --usable, --max-c the output adds battery_current_a,\nload_c (the battery "
         "current over the capacity in Ah), above_max_c (load_c above --max-c)\nand "
         "flight_time_min (the usable capacity over the battery current); the last three are\n"
         "null without an operating point.",
         SolveSpecs, Solve},
        {"sweep", "the operating point at 1, 2, ... km/h until it fails, as CSV",
         "Usage: skyvane-cli sweep [OPTIONS]\n\nSolves the operating point at 1, 2, ... km/h "
         "until 200 km/h,\na failed solve or no thrust; prints CSV. The last row is the sample "
         "that ended the sweep,\nwhich the linked chart does not draw. A sweep out of time "
         "prints the rows solved before it\nand exits with status 3. code: 1 balanced, 2 motor "
         "racing, 3 motor stalling.\n--rpm and --kmh set the propeller's start-up state, which "
         "fixes its Reynolds number\nunless --auto-reynolds is on. The battery options add the "
         "columns of solve (empty\nwhere no flight is); --json prints the samples as one JSON "
         "object and, with the battery\noptions, best_endurance_kmh, _min, _km and "
         "best_range_kmh, _min, _km: the speed, time\nand distance of the longest flight and of "
         "the longest range over the balanced samples.",
         SolveSpecs, SweepCommand},
        {"show", "the records of a .pd, .md or .bd file", "Usage: skyvane-cli show FILE [--json]",
         ShowSpecs, Show},
        {"compare", "the propeller beside measured data: CT, CP, efficiency and the mean errors",
         CompareUsage, CompareSpecs, Compare},
    };
    return commands;
}

std::string Usage()
{
    std::string text = "Usage: skyvane-cli COMMAND [OPTIONS]\n\nCommands:\n";
    auto line = [&text](const std::string& name, const std::string& what) {
        // Pads names to a 9-character column; a name of 9 or more characters gets a single space,
        // so "--manual" (8) gets one and "compare" (7) gets two.
        text += "  " + name + std::string(name.size() < 9 ? 9 - name.size() : 1, ' ') + what + "\n";
    };
    for (const Command& c : Commands())
        line(c.Name, c.Summary);
    line("--help", "this text; COMMAND --help lists the command's options");
    line("--manual", "the manual page of this program, for man -l -");
    return text + UsageEnd;
}

} // namespace

std::vector<CommandHelp> CommandHelps()
{
    std::vector<CommandHelp> helps;
    for (const Command& c : Commands())
        helps.push_back({c.Name, c.Summary, c.Usage, c.Specs()});
    return helps;
}

int Run(const std::vector<std::string>& args, std::ostream& out, double searchSeconds)
{
    // The notes go into a string that is then discarded, so they never reach `out`.
    std::ostringstream notes; // a caller without standard error takes the figures alone
    return Run(args, out, notes, searchSeconds);
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        double searchSeconds)
{
    if (args.empty())
        throw ArgumentError("missing command (see --help)");
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // "help" counts only as the first word; after a command, only --help or -h do.
    if (command == "--help" || command == "-h" || command == "help") {
        out << Usage();
        return 0;
    }
    if (command == "--manual") {
        out << ManualPage();
        return 0;
    }
    for (const Command& c : Commands()) {
        if (command != c.Name)
            continue;
        const std::vector<OptionSpec> specs = c.Specs();
        // Help is answered before the options are parsed, so bad options beside --help still print
        // help and exit 0.
        if (WantsHelp(rest)) {
            out << c.Usage << "\n\n" << OptionsHelp(specs);
            return 0;
        }
        // A fresh budget per command, so the time limit covers all of that command's searches
        // together.
        WorkBudget budget;
        budget.LimitTime(searchSeconds);
        return c.Run(rest, out, err, specs, budget);
    }
    throw ArgumentError(command + ": unknown command (see --help)");
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         double searchSeconds)
{
    try {
        // The first matching catch is taken and SearchStopped is listed first, so a stopped search
        // gets status 3 even if it is also one of Fault's kinds. Exceptions of other types leave
        // Main uncaught.
        return Run(args, out, err, searchSeconds);
    } catch (const SearchStopped& e) {
        err << "skyvane-cli: " << OneLine(e.what()) << "\n";
        return 3;
    } catch (const ArgumentError& e) {
        err << "skyvane-cli: " << OneLine(e.what()) << "\n";
    } catch (const Fault& e) {
        err << "skyvane-cli: " << OneLine(e.what()) << "\n";
    }
    return 2;
}

} // namespace skyvane::cli
