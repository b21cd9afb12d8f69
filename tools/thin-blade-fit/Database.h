#pragma once
// The measured propellers a fit of the thin-blade section works on (tests/data/measured/uiuc),
// every file set up for its comparison by skyvane-cli compare's own setup, with the arguments
// scripts/validate-uiuc.py and a user give it.

#include "cli/Compare.h"

#include <string>
#include <vector>

namespace skyvane::fit {

struct MeasuredPropeller {
    std::string Name;
    int Volume = 0;       // of the database, 1 or 2
    bool HeldOut = false; // named in held-out.txt: kept out of every fit
    std::vector<cli::CompareSetup> Sweeps;
    std::vector<cli::CompareSetup> Static; // its static tests, if it has any
};

// The compare arguments of one measured file: --measured FILE [--rpm N] --geometry G
// --diameter D --blades B --model momentum --altitude 200, no --section. rpm empty: a static file.
std::vector<std::string> CompareArguments(const std::string& measured, const std::string& rpm,
                                          const std::string& geometry, const std::string& diameter,
                                          const std::string& blades);

// The RPM a sweep was measured at, from its name: NAME_RUN_RPM.txt.
std::string SweepRpm(const std::string& file);

// Reads index.csv and held-out.txt of the folder and sets up every file. FileError or
// ArgumentError naming what is wrong.
std::vector<MeasuredPropeller> LoadDatabase(const std::string& folder);

enum class PropellerSet { Training, HeldOut, All };

// "train", "holdout" or "all", as the validation runner names them.
PropellerSet PropellerSetNamed(const std::string& name);

std::vector<const MeasuredPropeller*> Select(const std::vector<MeasuredPropeller>& database,
                                             PropellerSet set);

} // namespace skyvane::fit
