#pragma once

// The interpolation step of Brent's method, shared by the momentum model's station solve and the
// operating point search of that model, so the two root searches cannot drift apart; and the
// station solve's early end.

#include <algorithm>
#include <cmath>

namespace skyvane {

// b is the best point so far, a the one before it, c the far end of the bracket, each with the
// function's value there; tol the step below which steps are not taken, half = (c - b) / 2. d is
// the last step and e the one before it; both are updated. Returns the step to take from b:
// inverse quadratic (or secant) interpolation when it stays well inside the bracket and shrinks
// fast enough, otherwise bisection, and never shorter than tol.
inline double BrentStep(double a, double fa, double b, double fb, double c, double fc, double tol,
                        double half, double& d, double& e)
{
    if (std::abs(e) >= tol && std::abs(fa) > std::abs(fb)) {
        // The interpolation's step is -p / q. The textbook forms divide by fa and fc first; p and
        // q here are those times fa (secant) or fa fc^2 (inverse quadratic), which changes
        // neither the step nor the test below (both are ratios, whatever the factor's sign) and
        // spares the divisions the next try would wait for.
        double p = 0, q = 0;
        if (a == c) {
            p = 2 * half * fb;
            q = fa - fb;
        } else {
            p = fb * (2 * half * fa * (fa - fb) - (b - a) * fc * (fb - fc));
            q = (fa - fc) * (fb - fc) * (fb - fa);
        }
        if (p > 0)
            q = -q;
        p = std::abs(p);
        if (2 * p < std::min(3 * half * q - std::abs(tol * q), std::abs(e * q))) {
            e = d;
            d = p / q;
        } else {
            d = half;
            e = d;
        }
    } else {
        d = half;
        e = d;
    }
    return std::abs(d) > tol ? d : std::copysign(tol, half);
}

// Whether two slopes of a function agree well enough to trust a secant: the same sign, neither
// more than twice the other.
inline bool SlopesAgree(double slope, double before)
{
    return slope * before > 0 && std::abs(slope) <= 2 * std::abs(before) &&
           std::abs(before) <= 2 * std::abs(slope);
}

// Whether the newest of three tries (x0 the oldest, NaN when there is none) lies within tol of
// the root, the last two being on either side of it and within 20000 tol of each other: the
// secant through those two puts the root within a quarter of tol of the newest, and its slope is
// within a factor of two of the secant's through the two before, so no kink or jump of the
// function between the last two can fake it, nor, over so short a gap, a function that flattens
// out just past the root. Brent's method would otherwise step tol beyond the newest try only to
// prove it, and end on that try all the same.
inline bool ClosedFromBothSides(double x0, double f0, double x1, double f1, double x2, double f2,
                                double tol)
{
    if (!((f1 < 0 && f2 > 0) || (f1 > 0 && f2 < 0)) || std::isnan(x0) || x0 == x1 ||
        !(std::abs(x2 - x1) <= 20000 * tol))
        return false;
    const double slope = (f2 - f1) / (x2 - x1);
    const double slopeBefore = (f1 - f0) / (x1 - x0);
    return std::abs(f2) <= 0.25 * tol * std::abs(slope) && SlopesAgree(slope, slopeBefore);
}

} // namespace skyvane
