#pragma once
// Nelder and Mead's simplex search ("A simplex method for function minimization", Computer
// Journal 7, 1965) in the form the section's constants were fitted with: reflection 1, expansion
// 2, contraction 1/2 towards the centroid from the worst vertex (inside only), shrink 1/2 towards
// the best. It needs no derivatives, which the fitting sum (medians over propellers) does not have
// everywhere.

#include <functional>
#include <vector>

namespace skyvane::fit {

struct NelderMeadOptions {
    int MaxIterations = 400;
    // Stops when the values at the vertices spread by less than this share of the best one.
    double Tolerance = 1e-5;
    // Once it has stopped so, starts again this many times at most from the best point with the
    // first steps (a simplex that has shrunk along a valley can stop short of its bottom), until a
    // new start gains less than Tolerance. The iterations count over all starts together.
    int Restarts = 0;
};

struct NelderMeadResult {
    std::vector<double> Point;
    double Value = 0;
    int Iterations = 0;
    int Evaluations = 0;
    int Restarts = 0;       // how many times it started again
    bool Converged = false; // false: stopped at MaxIterations
};

// Minimises f from start. The first simplex is start and start plus steps[i] along each axis i.
// progress (if given) hears the iteration and the best value before every iteration. A NaN
// counts as infinitely bad.
NelderMeadResult NelderMead(const std::function<double(const std::vector<double>&)>& f,
                            const std::vector<double>& start, const std::vector<double>& steps,
                            const NelderMeadOptions& options = {},
                            const std::function<void(int, double)>& progress = {});

} // namespace skyvane::fit
