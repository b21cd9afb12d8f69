/*
 * Maps the thin-blade section's constant names to their ThinBladeConstants fields and first search
 * steps, and turns command-line words into a starting point and into the list of constants a fit
 * frees. AllConstants is the single table behind everything else. FreeConstants resolves every
 * name, whether from a named set or a comma list, through ConstantNamed, so both fail the same way
 * on an unknown name. Every bad input is thrown as cli::ArgumentError.
 */
#include "Constants.h"

#include "cli/Arguments.h"

#include <sstream>

namespace skyvane::fit {

const std::vector<NamedConstant>& AllConstants()
{
    using K = ThinBladeConstants;
    // Built once, on the first call; the references ConstantNamed and FreeConstants hand out point
    // into this table and stay valid for the whole run. The table's order is the order in which
    // "first-round" and "fitted" list their constants.
    static const std::vector<NamedConstant> constants = {
        {"SubcriticalZeroLift", &K::SubcriticalZeroLift, 0.5},
        {"SupercriticalZeroLift", &K::SupercriticalZeroLift, 0.5},
        {"SubcriticalSlope", &K::SubcriticalSlope, 0.05},
        {"SupercriticalSlope", &K::SupercriticalSlope, 0.05},
        {"CriticalReynolds", &K::CriticalReynolds, 8000},
        {"StepSharpness", &K::StepSharpness, 0.8},
        {"StallAngle", &K::StallAngle, 1.5},
        {"DragAt100k", &K::DragAt100k, 0.003},
        {"LiftDragFactor", &K::LiftDragFactor, 0.005},
        {"RotationFactor", &K::RotationFactor, 0.3},
        {"TipTaperSlope", &K::TipTaperSlope, 2},
        {"NegativeStallAngle", &K::NegativeStallAngle, 1},
        {"StallWidth", &K::StallWidth, 0.5},
        {"NormalForceAt90", &K::NormalForceAt90, 0.1},
    };
    return constants;
}

const NamedConstant& ConstantNamed(const std::string& name)
{
    // Linear search; the std::string is compared with the const char* name by content.
    for (const NamedConstant& c : AllConstants())
        if (name == c.Name)
            return c;
    throw cli::ArgumentError("'" + name + "' is not a constant of the thin-blade section");
}

ThinBladeConstants StartNamed(const std::string& name)
{
    // A value-initialised ThinBladeConstants, so every field holds the struct's own initialiser.
    if (name == "default")
        return {};
    if (name == "first-round") {
        // Fields not set below (NegativeStallAngle, StallWidth, NormalForceAt90) keep the struct's
        // initialisers.
        ThinBladeConstants k;
        k.SubcriticalZeroLift = -2.491;
        k.SupercriticalZeroLift = -5.771;
        k.SubcriticalSlope = 0.8091;
        k.SupercriticalSlope = 1.058;
        k.CriticalReynolds = 74080;
        k.StepSharpness = 4.187;
        k.StallAngle = 17.23;
        k.DragAt100k = 0.02783;
        k.LiftDragFactor = 0.02281;
        k.RotationFactor = 1.482;
        k.TipTaperSlope = 0;
        return k;
    }
    throw cli::ArgumentError("--start: '" + name + "' must be default or first-round");
}

std::vector<const NamedConstant*> FreeConstants(const std::string& list)
{
    std::vector<std::string> names;
    if (list == "second-round")
        names = {"SubcriticalZeroLift", "SupercriticalZeroLift",
                 "SubcriticalSlope",    "SupercriticalSlope",
                 "StallAngle",          "RotationFactor",
                 "TipTaperSlope"};
    else if (list == "first-round" || list == "fitted") {
        // Always drops the three stall-region constants, and drops TipTaperSlope unless the set is
        // "fitted": 10 of the 14 for "first-round", 11 for "fitted".
        for (const NamedConstant& c : AllConstants())
            if (std::string(c.Name) != "NegativeStallAngle" &&
                std::string(c.Name) != "StallWidth" && std::string(c.Name) != "NormalForceAt90" &&
                (list == "fitted" || std::string(c.Name) != "TipTaperSlope"))
                names.push_back(c.Name);
    } else {
        // A comma list: "a,,b" yields an empty name that ConstantNamed rejects, while a trailing
        // comma adds nothing.
        std::istringstream in(list);
        std::string name;
        while (std::getline(in, name, ','))
            names.push_back(name);
    }
    std::vector<const NamedConstant*> free;
    for (const std::string& name : names) {
        // Duplicates are caught by comparing table addresses; the quadratic scan is bounded by the
        // table's 14 entries.
        const NamedConstant* c = &ConstantNamed(name);
        for (const NamedConstant* earlier : free)
            if (earlier == c)
                throw cli::ArgumentError("--free: " + name + " is named twice");
        free.push_back(c);
    }
    // Reached for an empty --free string, since getline then yields no name.
    if (free.empty())
        throw cli::ArgumentError("--free: no constant named");
    return free;
}

} // namespace skyvane::fit
