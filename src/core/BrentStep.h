#pragma once

// The interpolation step of Brent's method, shared by the momentum model's station solve and the
// operating point search of that model, so the two root searches cannot drift apart.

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

} // namespace skyvane
