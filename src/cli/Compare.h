#pragma once

#include "cli/Arguments.h"
#include "core/MeasuredData.h"
#include "core/PropellerState.h"

#include <ostream>
#include <string>
#include <vector>

namespace skyvane {
class WorkBudget;
}

namespace skyvane::cli {

// skyvane-cli compare: the chosen model beside a file of measured data.
extern const char* const CompareUsage;
std::vector<OptionSpec> CompareSpecs();
int Compare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const std::vector<OptionSpec>& specs, WorkBudget& budget);

// What compare runs, from its arguments: the propeller as its options start it up, the measured
// file and the sweep's speed. CompareWithMeasured(Propeller, Data, SweepRpm) is the comparison
// itself; the fitting tool runs it many times from one setup.
struct CompareSetup {
    PropellerState Propeller;
    MeasuredData Data;
    double SweepRpm = 0; // [rev/min]
    std::string MeasuredPath;
    bool Json = false;
};
// The options' notes (a size rounded to whole millimetres) go to `notes` when given.
CompareSetup SetUpCompare(const std::vector<std::string>& args,
                          const std::vector<OptionSpec>& specs, std::ostream* notes = nullptr);

} // namespace skyvane::cli
