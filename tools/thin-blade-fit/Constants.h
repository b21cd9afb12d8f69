#pragma once
// The thin-blade section's constants by name, for the fitting tool's command line: which a fit
// may free, the first step of its search in each, and the named starting points and sets.

#include "core/ThinBladeSection.h"

#include <string>
#include <vector>

namespace skyvane::fit {

struct NamedConstant {
    const char* Name; // the field's name in ThinBladeConstants
    double ThinBladeConstants::*Field;
    double Step; // the search's first step: a change that moves the figures clearly
};

const std::vector<NamedConstant>& AllConstants();

// ArgumentError for a name that is not a field of ThinBladeConstants.
const NamedConstant& ConstantNamed(const std::string& name);

// A starting point: "default" (the fitted constants the program uses) or "first-round" (the
// first fit's ten constants, before the tip taper: TipTaperSlope 0).
ThinBladeConstants StartNamed(const std::string& name);

// The constants a fit frees: a named set ("second-round": the seven the second fit freed;
// "first-round": the ten of the first; "fitted": all eleven) or names separated by commas.
std::vector<const NamedConstant*> FreeConstants(const std::string& list);

} // namespace skyvane::fit
