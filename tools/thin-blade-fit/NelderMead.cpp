/*
 * Minimises a function of n doubles by Nelder-Mead with restarts. Search keeps n+1 vertices and
 * sorts them by value on each iteration. It replaces the worst vertex by reflection, expansion or
 * inside contraction, or else shrinks every vertex toward the best. NelderMead repeats Search from
 * the last best point while the result keeps improving. All searches add to one NelderMeadResult's
 * counts, so MaxIterations caps the whole run, not each restart.
 */
#include "NelderMead.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace skyvane::fit {

namespace {

// One search from start, adding to result's counts, until the simplex's values agree or the
// iterations (counted with result's earlier ones) reach the limit.
void Search(const std::function<double(const std::vector<double>&)>& f,
            const std::vector<double>& start, const std::vector<double>& steps,
            const NelderMeadOptions& options, const std::function<void(int, double)>& progress,
            NelderMeadResult& result)
{
    const std::size_t n = start.size();
    // Reset so that Converged reports only this search. If the earlier iterations already reach
    // the limit, only the starting simplex is evaluated.
    result.Converged = false;
    const auto evaluate = [&](const std::vector<double>& x) {
        ++result.Evaluations;
        const double value = f(x);
        // NaN sorts as the worst value, since comparisons with NaN would otherwise break the
        // ordering.
        return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
    };
    struct Vertex {
        std::vector<double> x;
        double value = 0;
    };
    // Vertex 0 is start and vertex i+1 moves coordinate i by steps[i]: n=2, start (1,1), steps
    // (0.5,0.1) gives (1,1), (1.5,1), (1,1.1).
    std::vector<Vertex> simplex(n + 1, Vertex{start, 0});
    for (std::size_t i = 0; i < n; ++i)
        simplex[i + 1].x[i] += steps[i];
    for (Vertex& v : simplex)
        v.value = evaluate(v.x);

    // centroid + t (centroid - worst)
    const auto along = [n](const std::vector<double>& centroid, const Vertex& worst, double t) {
        std::vector<double> x(n);
        for (std::size_t i = 0; i < n; ++i)
            x[i] = centroid[i] + t * (centroid[i] - worst.x[i]);
        return x;
    };
    for (; result.Iterations < options.MaxIterations; ++result.Iterations) {
        // Stable, so vertices with equal values keep their order.
        std::stable_sort(simplex.begin(), simplex.end(),
                         [](const Vertex& a, const Vertex& b) { return a.value < b.value; });
        if (progress)
            progress(result.Iterations, simplex[0].value);
        // A relative test: when the best value is 0, or the values are infinite, it cannot pass,
        // and the search runs to the iteration limit.
        if (std::abs(simplex[n].value - simplex[0].value) <
            options.Tolerance * std::abs(simplex[0].value)) {
            result.Converged = true;
            break;
        }
        // Mean of every vertex except the worst, since k stops before n.
        std::vector<double> centroid(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < n; ++k)
                centroid[i] += simplex[k].x[i];
            centroid[i] /= double(n);
        }
        Vertex& worst = simplex[n];
        // In one dimension, with centroid 2 and worst 1: reflection t=1 gives 3, expansion t=2
        // gives 4, and contraction t=-0.5 gives 1.5, between the worst and the centroid.
        const std::vector<double> reflected = along(centroid, worst, 1);
        const double atReflected = evaluate(reflected);
        // Expands only when the reflection beats the best, then keeps whichever of the two is
        // lower.
        if (atReflected < simplex[0].value) {
            const std::vector<double> expanded = along(centroid, worst, 2);
            const double atExpanded = evaluate(expanded);
            worst = atExpanded < atReflected ? Vertex{expanded, atExpanded}
                                             : Vertex{reflected, atReflected};
        } else if (atReflected < simplex[n - 1].value) {
            worst = {reflected, atReflected};
        } else {
            const std::vector<double> contracted = along(centroid, worst, -0.5);
            const double atContracted = evaluate(contracted);
            if (atContracted < worst.value) {
                worst = {contracted, atContracted};
            } else {
                // Halves every vertex's distance to the best, at a cost of n evaluations.
                for (std::size_t k = 1; k <= n; ++k) {
                    for (std::size_t i = 0; i < n; ++i)
                        simplex[k].x[i] =
                            simplex[0].x[i] + 0.5 * (simplex[k].x[i] - simplex[0].x[i]);
                    simplex[k].value = evaluate(simplex[k].x);
                }
            }
        }
    }
    // Searched again because the last step may have changed vertices after the sort.
    const auto best =
        std::min_element(simplex.begin(), simplex.end(),
                         [](const Vertex& a, const Vertex& b) { return a.value < b.value; });
    result.Point = best->x;
    result.Value = best->value;
}

} // namespace

NelderMeadResult NelderMead(const std::function<double(const std::vector<double>&)>& f,
                            const std::vector<double>& start, const std::vector<double>& steps,
                            const NelderMeadOptions& options,
                            const std::function<void(int, double)>& progress)
{
    NelderMeadResult result;
    Search(f, start, steps, options, progress, result);
    // Restarts only after a converged search. Each restart builds a fresh simplex with the
    // original steps around the best point, and the loop stops once a restart gains no more than
    // Tolerance times the value's size.
    while (result.Converged && result.Restarts < options.Restarts) {
        const double before = result.Value;
        const std::vector<double> from = result.Point;
        ++result.Restarts;
        Search(f, from, steps, options, progress, result);
        if (!(before - result.Value > options.Tolerance * std::abs(result.Value)))
            break;
    }
    return result;
}

} // namespace skyvane::fit
