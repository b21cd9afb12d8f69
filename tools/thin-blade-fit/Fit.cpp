/*
 * Fits the free constants with Nelder-Mead, the objective being Summarise's Objective over
 * Evaluate on the chosen propellers, and cross-validates by refitting without each fold in turn.
 * The search sees only a vector of doubles. The with lambda writes that vector back onto a copy of
 * start through the member pointers, in the order of free. Every objective value runs all the
 * propellers, so a fit costs its evaluation count times a full Evaluate.
 */
#include "Fit.h"

#include <algorithm>
#include <numeric>

namespace skyvane::fit {

FitResult FitConstants(const std::vector<const MeasuredPropeller*>& propellers,
                       const ThinBladeConstants& start,
                       const std::vector<const NamedConstant*>& free,
                       const NelderMeadOptions& options, int threads,
                       const std::function<void(int, double)>& progress)
{
    // x[i] goes to free[i], so x must have free.size() entries; all other fields keep start's
    // values.
    const auto with = [&start, &free](const std::vector<double>& x) {
        ThinBladeConstants k = start;
        for (std::size_t i = 0; i < free.size(); ++i)
            k.*(free[i]->Field) = x[i];
        return k;
    };
    // The search starts at start's current values, with each constant's table step as its first
    // move.
    std::vector<double> x0, steps;
    for (const NamedConstant* c : free) {
        x0.push_back(start.*(c->Field));
        steps.push_back(c->Step);
    }
    const NelderMeadResult best = NelderMead(
        [&](const std::vector<double>& x) {
            return Summarise(propellers, Evaluate(propellers, with(x), threads)).Objective;
        },
        x0, steps, options, progress);

    FitResult result;
    result.Constants = with(best.Point);
    // One more full evaluation at the best point to report its figures; it is not counted in
    // Evaluations.
    result.OnFitted = Summarise(propellers, Evaluate(propellers, result.Constants, threads));
    result.Iterations = best.Iterations;
    result.Evaluations = best.Evaluations;
    result.Restarts = best.Restarts;
    result.Converged = best.Converged;
    return result;
}

std::vector<int> Folds(const std::vector<const MeasuredPropeller*>& propellers, int k)
{
    // Sorting indices by name makes the folds independent of index.csv's row order. Names A..E
    // with k=2 give folds 0,1,0,1,0. k must be at least 1, since it is the divisor of the modulo.
    std::vector<std::size_t> byName(propellers.size());
    std::iota(byName.begin(), byName.end(), std::size_t{0});
    std::sort(byName.begin(), byName.end(), [&propellers](std::size_t a, std::size_t b) {
        return propellers[a]->Name < propellers[b]->Name;
    });
    std::vector<int> folds(propellers.size());
    for (std::size_t i = 0; i < byName.size(); ++i)
        folds[byName[i]] = static_cast<int>(i % static_cast<std::size_t>(k));
    return folds;
}

CrossValidation CrossValidate(const std::vector<const MeasuredPropeller*>& propellers, int k,
                              const ThinBladeConstants& start,
                              const std::vector<const NamedConstant*>& free,
                              const NelderMeadOptions& options, int threads,
                              const std::function<void(int, int, double)>& progress)
{
    const std::vector<int> folds = Folds(propellers, k);
    CrossValidation cv;
    cv.Errors.resize(propellers.size());
    for (int fold = 0; fold < k; ++fold) {
        std::vector<const MeasuredPropeller*> fitted, left;
        std::vector<std::size_t> leftAt;
        for (std::size_t i = 0; i < propellers.size(); ++i)
            if (folds[i] == fold) {
                left.push_back(propellers[i]);
                leftAt.push_back(i);
            } else {
                fitted.push_back(propellers[i]);
            }
        // The wrapper adds the fold number to each progress call.
        cv.Fits.push_back(FitConstants(fitted, start, free, options, threads,
                                       [&progress, fold](int iteration, double best) {
                                           if (progress)
                                               progress(fold, iteration, best);
                                       }));
        const std::vector<PropellerErrors> errors =
            Evaluate(left, cv.Fits.back().Constants, threads);
        // Errors go back to each propeller's original index, so cv.Errors lines up with propellers
        // for Summarise.
        for (std::size_t j = 0; j < left.size(); ++j)
            cv.Errors[leftAt[j]] = errors[j];
    }
    // Every propeller is judged by the fit of the fold that left it out.
    cv.CrossValidated = Summarise(propellers, cv.Errors);
    return cv;
}

} // namespace skyvane::fit
