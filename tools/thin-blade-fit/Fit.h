#pragma once
// The fit of the thin-blade section's constants to measured propellers, and its cross-validation.

#include "Constants.h"
#include "Evaluation.h"
#include "NelderMead.h"

#include <functional>
#include <vector>

namespace skyvane::fit {

struct FitResult {
    ThinBladeConstants Constants; // the start with the free constants at the best point found
    Figures OnFitted;             // its figures on the propellers fitted
    int Iterations = 0;
    int Evaluations = 0;
    int Restarts = 0;
    bool Converged = false;
};

// Nelder-Mead over the free constants from start, to the fitting sum (Summarise's Objective) on
// these propellers; the other constants keep start's values.
FitResult FitConstants(const std::vector<const MeasuredPropeller*>& propellers,
                       const ThinBladeConstants& start,
                       const std::vector<const NamedConstant*>& free,
                       const NelderMeadOptions& options, int threads,
                       const std::function<void(int, double)>& progress = {});

// The fold of each propeller for k-fold cross-validation: in the order of their names, the i-th
// goes to fold i mod k, so every fold has propellers of several makers and both volumes.
std::vector<int> Folds(const std::vector<const MeasuredPropeller*>& propellers, int k);

struct CrossValidation {
    std::vector<FitResult> Fits;         // one per fold, fitted without that fold
    std::vector<PropellerErrors> Errors; // each propeller's with its own fold's fit
    Figures CrossValidated;              // over all propellers from those errors
};

// For each fold in turn: the fit on the other folds, and the fold's errors with it.
CrossValidation CrossValidate(const std::vector<const MeasuredPropeller*>& propellers, int k,
                              const ThinBladeConstants& start,
                              const std::vector<const NamedConstant*>& free,
                              const NelderMeadOptions& options, int threads,
                              const std::function<void(int fold, int, double)>& progress = {});

} // namespace skyvane::fit
