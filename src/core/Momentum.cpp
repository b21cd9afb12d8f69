#include "core/Momentum.h"

#include "core/Aerofoil.h"
#include "core/BrentStep.h"
#include "core/Checked.h"
#include "core/Maths.h"
#include "core/Planform.h"
#include "core/ThinBladeSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace skyvane {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double ToDegrees = 180 / Pi;

// The search keeps this far off phi = 0, where the loss factors have no limit, and off +-90 deg.
constexpr double EdgeAngle = 1e-6; // [rad]
// [rad]: moves an ordinary propeller's thrust by far less than 1e-6 of itself; a station near
// zero lift on a blade that is nearly all spinner is more sensitive.
constexpr double AngleTolerance = 1e-7;
constexpr int RootIterationLimit = 100;
constexpr double InitialStep = 0.005; // [rad], the first step away from the guess

// Speeds of sound for the Mach number of the program's own section [m/s].
constexpr double SoundInAir = 343;
constexpr double SoundInWater = 1480;

// Prandtl's loss factor (2 / pi) acos(exp(-f)) for the distance term f = gap / across, gap = (B/2)
// * (distance to the edge) and across = radius * |sin phi|; a station on or beyond the edge (f <=
// 0) gets 0, never the NaN of acos beyond 1. A station's search tries angles close together: the
// factor of an f within a thousandth of the last one worked out with the library comes from that
// one's by the function's series to the third power, whose next term stays below 1e-13 of the
// factor.
class PrandtlFactor {
  public:
    double operator()(double gap, double across)
    {
        // Beyond f = 37 (from f = 36.4 on, in fact) exp(-f) is less than half a unit in the last
        // place of pi / 2, so the library's acos gives pi / 2 itself, the correctly rounded
        // pi / 2 - exp(-f): an inner station, far from the tip, needs neither function nor the
        // division, and the threshold's rounding cannot matter.
        if (gap > 37 * across)
            return 2 / Pi * (Pi / 2);
        const double f = std::max(gap / across, 0.0);
        const double d = f - f_;
        if (std::abs(d) <= NearShare * f_)
            return factor_ + d * (first_ + d * (second_ + d * third_));
        const double e = std::exp(-f);
        const double factor = 2 / Pi * std::acos(e);
        // With s = sqrt(1 - e^2): dF/df = (2 / pi) e / s, d2F/df2 = -(2 / pi) e / s^3 and
        // d3F/df3 = (2 / pi) (e / s^3) (1 + 3 e^2 / s^2); the series takes them over 1, 2 and 6.
        const double s2 = (1 - e) * (1 + e);
        if (s2 > 0) {
            const double bySquare = 1 / s2;
            const double first = 2 / Pi * e * std::sqrt(bySquare);
            f_ = f;
            factor_ = factor;
            first_ = first;
            second_ = -0.5 * first * bySquare;
            third_ = first * bySquare * (1 + 3 * e * e * bySquare) * (1.0 / 6);
        }
        return factor;
    }

  private:
    static constexpr double NearShare = 1e-3;
    double f_ = std::numeric_limits<double>::quiet_NaN(); // none worked out yet
    double factor_ = 0;
    double first_ = 0;
    double second_ = 0;
    double third_ = 0;
};

// The residual of the two balances at one inflow angle, after Ning (2014) in propeller form.
// With sigma' = B c / (2 pi r), cn = cl cos(phi) - cd sin(phi) and ct = cl sin(phi) + cd cos(phi):
// thrust dT = 4 pi r rho F |V + u| u dr and torque dQ = 4 pi r^2 rho F |V + u| v dr from momentum
// (u, v the axial and swirl speeds the disc induces) equal the blade element's
// dT = B/2 rho W^2 c cn dr and dQ = B/2 rho W^2 c ct r dr exactly where
//     4 F sin(phi) |sin(phi)| - sigma' cn - (V / (Omega r)) (sigma' ct + 4 F |sin(phi)| cos(phi))
// is zero. That is Ning's sin(phi)/(1 + a) - V/(Omega r) cos(phi)/(1 - a') multiplied by
// 4 F sin(phi): free of every denominator, so it is bounded at every angle, holds at V = 0 (the
// stand, where a has no finite value) without a special case, and keeps the momentum sign rule
// for reversed flow (phi < 0).
class Residual {
  public:
    Residual(const RotorConditions& rotor, const BladeStation& station, SineCosine blade,
             int reynolds, double speedRatio, double speed)
        : rotor_(rotor), station_(station), blade_(blade), speedRatio_(speedRatio),
          solidity_(Div(rotor.Blades * station.Chord, 2 * Pi * station.Radius)),
          thinBlade_(rotor.Section == ThinBladeSection)
    {
        // The station's Reynolds and Mach numbers do not change during the search, so the
        // section's polar is prepared once for it.
        if (thinBlade_) {
            const double sound = rotor.Density < 2 ? SoundInAir : SoundInWater;
            PrepareThinBlade(thin_, reynolds, speed / sound, station.Chord / station.Radius,
                             rotor.ThinBlade);
        } else {
            polar_.emplace(rotor.Section, reynolds);
        }
    }

    double operator()(double phi)
    {
        now_ ^= 1; // the try before stays in the other slot
        Angle& at = tries_[now_];
        at.Phi = phi;
        SinCos(phi, at.Sin, at.Cos);
        const double s = at.Sin;
        const double c = at.Cos;
        const double as = std::abs(s);
        const double loss = at.Loss = LossFactor(as);
        const double alpha = (station_.BladeAngle - phi) * ToDegrees;
        const double sinAlpha = blade_.Sin * c - blade_.Cos * s; // sin(theta - phi)
        if (thinBlade_)
            ThinBladeCoefficients(thin_, alpha + rotor_.ThinBladeShift, sinAlpha,
                                  blade_.Cos * c + blade_.Sin * s, at.Lift, at.Drag);
        else
            polar_->Coefficients(alpha, sinAlpha, at.Lift, at.Drag);
        const double cn = at.Lift * c - at.Drag * s;
        const double ct = at.Lift * s + at.Drag * c;
        return at.Value = 4 * loss * s * as - solidity_ * cn -
                          speedRatio_ * (solidity_ * ct + 4 * loss * as * c);
    }

    // Relative wind at the blade from the swirl balance at the last angle evaluated (SpeedAt).
    double Speed(double omegaR) const { return SpeedAt(tries_[now_], omegaR); }

    // How W^2 ct, the station's torque over (rho / 2) c r dr, moves with Omega at the balance
    // evaluated last (W > 0 there): at a fixed angle W grows as Omega, and the balance itself
    // moves by dphi/dOmega = -(dres/dOmega) / (dres/dphi), where only the speed ratio V / (Omega r)
    // of the residual depends on Omega. Both derivatives in phi are taken as secants through the
    // last two tries, which the search leaves close together, so their quotient needs no angle;
    // the Reynolds number's change with the speed is left out. A slope for Newton's step on the
    // operating point, not a figure.
    double TorqueSlope(double omega, double omegaR) const
    {
        const Angle& at = tries_[now_];
        const double g = WindSquaredCt(at, omegaR);
        double slope = 2 * g / omega;
        const Angle& other = tries_[now_ ^ 1];
        const double byResidual = at.Value - other.Value;
        if (SpeedAt(other, omegaR) > 0 && byResidual != 0) {
            const double residualByOmega = speedRatio_ / omega * SwirlTerm(at);
            slope -= (g - WindSquaredCt(other, omegaR)) / byResidual * residualByOmega;
        }
        return FiniteOrZero(slope);
    }

    // Leaves the coefficients of the angle phi behind (the search usually ends on one of its
    // last two tries, so they are kept).
    void At(double phi)
    {
        if (phi == tries_[now_].Phi)
            return;
        if (phi == tries_[now_ ^ 1].Phi)
            now_ ^= 1;
        else
            (*this)(phi);
    }

    // How the residual moves with the angle at the last try: the secant through the last two
    // tries, 0 where there are not two.
    double ResidualSlope() const
    {
        const Angle& at = tries_[now_];
        const Angle& other = tries_[now_ ^ 1];
        if (std::isnan(other.Phi) || other.Phi == at.Phi)
            return 0;
        return FiniteOrZero((at.Value - other.Value) / (at.Phi - other.Phi));
    }

    // Whether the section's lift rises with the angle of attack over all inflow angles between
    // phiLow and phiHigh [rad], or far below a polar has faded (StationPolar::LiftRisesBetween,
    // ThinBladeLiftRisesBetween).
    bool LiftRisesBetween(double phiLow, double phiHigh) const
    {
        const double low = (station_.BladeAngle - phiHigh) * ToDegrees;
        const double high = (station_.BladeAngle - phiLow) * ToDegrees;
        if (thinBlade_)
            return ThinBladeLiftRisesBetween(thin_, low + rotor_.ThinBladeShift,
                                             high + rotor_.ThinBladeShift);
        return polar_->LiftRisesBetween(low, high);
    }

    double Sin() const { return tries_[now_].Sin; } // of the last angle evaluated, or At's
    double Cos() const { return tries_[now_].Cos; }
    double Lift() const { return tries_[now_].Lift; }
    double Drag() const { return tries_[now_].Drag; }
    double Loss() const { return tries_[now_].Loss; }
    double Ct() const { return Ct(tries_[now_]); }

  private:
    // The search tries angles close together: the first one's sine and cosine come from the
    // library, and those of an angle within NearAngle of it from the first one's turned by the
    // difference (its sine and 1 - cosine by their series, exact to rounding so close to 0).
    // That agrees with the library to a unit in the last place of the larger of the two and
    // takes a fraction of its time.
    static constexpr double NearAngle = 0.02; // [rad]

    void SinCos(double phi, double& s, double& c)
    {
        const double d = phi - anchor_;
        if (!(std::abs(d) <= NearAngle)) {
            s = std::sin(phi);
            c = std::cos(phi);
            if (std::isnan(anchor_)) {
                anchor_ = phi;
                anchorSin_ = s;
                anchorCos_ = c;
            }
            return;
        }
        const double d2 = d * d;
        // The next terms, d^9 / 9! and d^8 / 8!, stay below 1e-18 within NearAngle; each term
        // dropped shortens the chain of operations the next angle waits for.
        const double sinD = d + d * d2 * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040)));
        const double oneLessCosD = d2 * (0.5 + d2 * (-1.0 / 24 + d2 * (1.0 / 720)));
        s = anchorSin_ + (anchorCos_ * sinD - anchorSin_ * oneLessCosD);
        c = anchorCos_ - (anchorSin_ * sinD + anchorCos_ * oneLessCosD);
    }

    double LossFactor(double absSin)
    {
        // Callers keep |sin(phi)| >= sin(EdgeAngle) and the radius strictly between hub and tip.
        const double halfBlades = rotor_.Blades * 0.5;
        const double r = station_.Radius;
        double F = 1;
        if (rotor_.TipLoss)
            F *= tipLoss_(halfBlades * (rotor_.TipRadius - r), r * absSin);
        if (rotor_.HubRadius > 0)
            F *= hubLoss_(halfBlades * (r - rotor_.HubRadius), rotor_.HubRadius * absSin);
        return F;
    }

    // What an evaluation leaves behind; no angle is evaluated yet while Phi is NaN.
    struct Angle {
        double Phi = std::numeric_limits<double>::quiet_NaN();
        double Sin = 0;
        double Cos = 0;
        double Lift = 0;
        double Drag = 0;
        double Loss = 1;
        double Value = 0; // the residual
    };

    // Relative wind at the blade from the swirl balance at a try:
    // W = 4 F |sin(phi)| Omega r / (4 F |sin(phi)| cos(phi) + sigma' ct). None (0) where that
    // balance would need a wind against the blade (momentum theory has no state there) or where
    // nothing was tried.
    double SpeedAt(const Angle& at, double omegaR) const
    {
        const double denominator = SwirlTerm(at);
        if (!(denominator > 0) || std::isnan(at.Phi))
            return 0;
        return 4 * at.Loss * std::abs(at.Sin) * omegaR / denominator;
    }

    // 4 F |sin(phi)| cos(phi) + sigma' ct at a try: the swirl balance's denominator, and what the
    // residual's speed ratio multiplies.
    double SwirlTerm(const Angle& at) const
    {
        return 4 * at.Loss * std::abs(at.Sin) * at.Cos + solidity_ * Ct(at);
    }

    // The section's force coefficient in the plane of rotation at a try.
    static double Ct(const Angle& at) { return at.Lift * at.Sin + at.Drag * at.Cos; }

    // W^2 ct at a try: the strip's torque over (rho / 2) c r dr.
    double WindSquaredCt(const Angle& at, double omegaR) const
    {
        const double w = SpeedAt(at, omegaR);
        return w * w * Ct(at);
    }

    const RotorConditions& rotor_;
    const BladeStation& station_;
    // The blade angle's (with the thin-blade section's shift): the angle of attack's sine and
    // cosine are those of theta - phi from them and phi's, which the lookups would otherwise work
    // out themselves.
    SineCosine blade_;
    std::optional<StationPolar> polar_; // a built-in section's
    double speedRatio_;
    double solidity_;
    bool thinBlade_;
    ThinBladePolar thin_;
    std::array<Angle, 2> tries_; // the last two, the last one at now_
    std::size_t now_ = 0;
    double anchor_ = std::numeric_limits<double>::quiet_NaN(); // the first angle tried
    PrandtlFactor tipLoss_;
    PrandtlFactor hubLoss_;
    double anchorSin_ = 0;
    double anchorCos_ = 1;
};

bool OppositeSigns(double a, double b)
{
    return (a <= 0 && b >= 0) || (a >= 0 && b <= 0);
}

bool SameSide(double a, double b)
{
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

// Brent's method (Brent, "Algorithms for Minimization without Derivatives", 1973): inverse
// quadratic or secant steps while they shrink the bracket fast enough, bisection otherwise, so it
// always converges on a bracket whose ends have opposite signs. Every quotient below has a
// divisor that the bracket logic keeps away from zero.
template <class Function> double FindRoot(Function& f, double a, double b, double fa, double fb)
{
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    double c = a, fc = fa;
    double d = b - a, e = d;
    // a as the iteration before began (none in the first): the third point, besides the newest try
    // and a, whose secants ClosedFromBothSides compares.
    double before = std::numeric_limits<double>::quiet_NaN(), fBefore = before;
    for (int iteration = 0; iteration < RootIterationLimit; ++iteration) {
        const double newest = b, fNewest = fb, last = a, fLast = fa;
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol =
            2 * std::numeric_limits<double>::epsilon() * std::abs(b) + 0.5 * AngleTolerance;
        const double half = 0.5 * (c - b);
        if (std::abs(half) <= tol || fb == 0)
            return b;
        if (b == newest && ClosedFromBothSides(before, fBefore, last, fLast, newest, fNewest, tol))
            return b;
        const double step = BrentStep(a, fa, b, fb, c, fc, tol, half, d, e);
        // Where the interpolation would move b by less than the tolerance, and so would the
        // secant through the try before it on the same side of the root (a slope measured
        // beside b, which a steep climb of the residual between b and c cannot fake), the root lies
        // within the tolerance of b: the step that would prove so from the other side is not
        // taken.
        if (std::abs(d) <= tol && SameSide(fa, fb) &&
            std::abs(fb * (b - a)) <= tol * std::abs(fb - fa))
            return b;
        before = last;
        fBefore = fLast;
        a = b;
        fa = fb;
        b += step;
        fb = f(b);
    }
    return b;
}

// The inflow angle that balances the station. The search starts at a guess (the angle without
// induction plus the induced angle of the neighbouring station) and steps away from it, doubling
// the step, in the direction the residual's sign points, until the sign changes or the end of
// the quadrant is reached; then it looks on the other side of the guess, and last in reversed
// flow (phi < 0). Brent's method then closes in on the first bracket found. None when no
// interval has a sign change.
bool BalanceAngle(Residual& residual, double guess, double& phi)
{
    constexpr double low = EdgeAngle;
    constexpr double high = Pi / 2;
    const double start = std::clamp(guess, low, high);
    const double atStart = residual(start);
    if (atStart == 0) {
        phi = start;
        return true;
    }
    // Thrust grows as the angle falls, so a negative residual means the balance lies above.
    const double toward = atStart < 0 ? 1 : -1;
    double a = start, atA = atStart;
    // Doubling from the first step crosses the quadrant in about nine steps; the cap only guards.
    double step = InitialStep;
    for (int expansion = 0; expansion < RootIterationLimit; ++expansion, step *= 2) {
        const double b = std::clamp(a + toward * step, low, high);
        const double atB = residual(b);
        if (OppositeSigns(atA, atB)) {
            phi = FindRoot(residual, a, b, atA, atB);
            return true;
        }
        if (b == low || b == high)
            break;
        a = b;
        atA = atB;
    }
    const double otherEnd = toward > 0 ? low : high;
    if (otherEnd != start) {
        const double atOtherEnd = residual(otherEnd);
        if (OppositeSigns(atStart, atOtherEnd)) {
            phi = FindRoot(residual, start, otherEnd, atStart, atOtherEnd);
            return true;
        }
    }
    const double atReversed = residual(-high);
    const double atNegativeEdge = residual(-low);
    if (OppositeSigns(atReversed, atNegativeEdge)) {
        phi = FindRoot(residual, -high, -low, atReversed, atNegativeEdge);
        return true;
    }
    return false;
}

// How far one step from a nearby integration's balance may go [rad]: as far as the two tries
// ClosedFromBothSides trusts.
constexpr double StartReach = 20000 * AngleTolerance;
constexpr int StartSteps = 3;

// The balance close to `start`, where a nearby integration balanced the station with the residual
// rising by `slope` per radian: Newton's step with that slope, then secant steps, each within
// StartReach, until the secant through the last two tries puts the root within a quarter of the
// tolerance of the newest and is within a factor two as steep as the slope before it (the test
// of ClosedFromBothSides). The root is taken only where the residual rises through it and the
// section's lift rises over every angle between it and wherever the search from `scratch`
// (BalanceAngle) would look until it bracketed it, doubling its steps from there (or has faded,
// far below a polar): there the residual grows steadily, so that search would find this root and
// no other. Beyond the polar, where the lift falls away, and in the thin-blade section's stall,
// the residual can turn and cross zero twice between two of that search's steps, which then
// passes over both. False where that does not hold (no try is made where it does not hold for
// `start`); the tries stay in the residual.
bool SettleNear(Residual& residual, double start, double slope, double scratch, double& phi)
{
    constexpr double low = EdgeAngle;
    constexpr double high = Pi / 2;
    const double from = std::clamp(scratch, low, high);
    // The search from scratch brackets a root within twice its distance from the guess plus the
    // first step, on the side a residual rising through the root points to; a root within the
    // tolerance of the guess may lie on either side of it.
    const auto steady = [&](double root) {
        const double reach = 2 * std::abs(root - from) + InitialStep;
        const bool close = std::abs(root - from) <= AngleTolerance;
        return residual.LiftRisesBetween(close || root < from ? from - reach : from,
                                         close || root > from ? from + reach : from);
    };
    if (!(start >= low && start <= high && slope > 0 && steady(start)))
        return false;
    double x0 = start;
    double f0 = residual(x0);
    double m0 = slope;
    double x1 = x0;
    bool closed = f0 == 0;
    for (int step = 0; step < StartSteps && !closed; ++step) {
        x1 = x0 - f0 / m0;
        if (!(std::abs(x1 - x0) <= StartReach && x1 >= low && x1 <= high))
            return false;
        const double f1 = residual(x1);
        const double m = (f1 - f0) / (x1 - x0);
        if (!SlopesAgree(m, m0)) // m0 > 0, so m rises too
            return false;
        closed = std::abs(f1) <= 0.25 * AngleTolerance * m;
        x0 = x1;
        f0 = f1;
        m0 = m;
    }
    if (!closed || !steady(x1))
        return false;
    phi = x1;
    return true;
}

// s and c: the sine and cosine of the inflow angle.
void AddLoads(StationFlow& flow, const RotorConditions& rotor, const BladeStation& station,
              double s, double c)
{
    const double q = 0.5 * rotor.Density * flow.Speed * flow.Speed * station.Chord * station.Width;
    flow.Alpha = (station.BladeAngle - flow.InflowAngle) * ToDegrees;
    flow.Thrust = Finite(q * (flow.LiftCoeff * c - flow.DragCoeff * s));
    flow.Torque = Finite(q * (flow.LiftCoeff * s + flow.DragCoeff * c) * station.Radius);
}

} // namespace

void MomentumBladeOf(const PropellerState& p, MomentumBlade& blade)
{
    const int spinner = std::clamp(p.SpinnerStations, 0, StationCount);
    const double dr = p.Diameter / (2 * StationCount);
    blade.TipRadius = p.Diameter / 2;
    blade.HubRadius = spinner * dr;
    blade.Count = 0;
    const auto& rows = p.Geometry.Rows;
    if (rows.empty()) {
        for (int i = spinner + 1; i <= StationCount; ++i) {
            const double r = dr * i;
            BladeStation& s = blade.Stations[static_cast<std::size_t>(blade.Count++)];
            s.Radius = r;
            s.Width = dr;
            s.Chord = p.BladeWidth * p.ChordRatio[static_cast<std::size_t>(i)];
            s.BladeAngle = std::atan(LocalPitch(p, i) / (r * 2 * Pi));
        }
        return;
    }
    const double start = std::max(rows.front().RadiusRatio, double(spinner) / StationCount);
    const double end = rows.back().RadiusRatio;
    if (!(end > start))
        return;
    const double width = (end - start) / StationCount;
    for (int j = 0; j < StationCount; ++j) {
        const GeometryRow g = InterpolateGeometry(p.Geometry, start + (j + 0.5) * width);
        BladeStation& s = blade.Stations[static_cast<std::size_t>(blade.Count++)];
        s.Radius = g.RadiusRatio * blade.TipRadius;
        s.Width = width * blade.TipRadius;
        s.Chord = g.ChordRatio * blade.TipRadius;
        s.BladeAngle = g.BladeAngle / ToDegrees;
    }
}

namespace {

// The speeds of a station's flow without induction: the blade's own (Omega r), the air's (V) and
// their sum, which also sets the station's Reynolds number.
struct StationSpeeds {
    double Rotation = 0;
    double Air = 0;
    double Undisturbed = 0;
    int Reynolds = 0;
};

StationSpeeds SpeedsAt(const RotorConditions& rotor, const BladeStation& station)
{
    StationSpeeds speeds;
    speeds.Rotation = Finite(2 * Pi * rotor.RevsPerSec * station.Radius);
    speeds.Air = Finite(rotor.AirSpeed);
    speeds.Undisturbed =
        std::sqrt(Finite(speeds.Air * speeds.Air + speeds.Rotation * speeds.Rotation));
    speeds.Reynolds = ReynoldsNumber(rotor.Density, station.Chord, speeds.Undisturbed);
    return speeds;
}

// The sine and cosine of the station's blade angle with the thin-blade section's shift (0 for the
// other sections).
SineCosine BladeSineCosine(const RotorConditions& rotor, const BladeStation& station)
{
    const double theta = station.BladeAngle + rotor.ThinBladeShift / ToDegrees;
    return {std::sin(theta), std::cos(theta)};
}

Residual ResidualAt(const RotorConditions& rotor, const BladeStation& station, SineCosine blade,
                    const StationSpeeds& speeds)
{
    return Residual(rotor, station, blade, speeds.Reynolds, Div(speeds.Air, speeds.Rotation),
                    speeds.Undisturbed);
}

// Where a nearby integration balanced a station (SettleNear).
struct StationStart {
    double Induced = 0; // [rad], added to the angle without induction
    double Slope = 0;   // the residual's there [1/rad]
};

// SolveStation with the blade angle's sine and cosine at hand, also giving the inflow angle
// without induction and, where torqueSlope is given, how the strip's torque moves with the speed
// [N*m per rev/s] (Residual::TorqueSlope). A strip without a balance is taken at its angle: in
// flight its angle without induction turns with the speed too, which the estimate leaves out.
// With a start it first looks for the balance there (SettleNear); residualSlope receives the
// residual's slope at the balance, 0 where there is none.
StationFlow Balance(const RotorConditions& rotor, const BladeStation& station, SineCosine blade,
                    double inducedGuess, double& undisturbed, double* torqueSlope = nullptr,
                    const StationStart* start = nullptr, double* residualSlope = nullptr)
{
    StationFlow flow;
    const StationSpeeds speeds = SpeedsAt(rotor, station);
    const double omegaR = speeds.Rotation;
    // atan is the cheaper of the two; they differ by rounding alone.
    undisturbed = omegaR > 0 ? std::atan(speeds.Air / omegaR) : std::atan2(speeds.Air, omegaR);
    flow.InflowAngle = undisturbed;
    flow.Speed = speeds.Undisturbed;
    flow.Reynolds = speeds.Reynolds;
    if (rotor.TipLoss && !(station.Radius < rotor.TipRadius)) {
        flow.LossFactor = 0; // the tip itself: the loss factor leaves it no load
        flow.Balanced = true;
        return flow;
    }

    Residual residual = ResidualAt(rotor, station, blade, speeds);
    double phi = 0;
    const double scratch = undisturbed + inducedGuess;
    if ((start && SettleNear(residual, undisturbed + start->Induced, start->Slope, scratch, phi)) ||
        BalanceAngle(residual, scratch, phi)) {
        residual.At(phi);
        const double speed = residual.Speed(omegaR);
        if (speed > 0) {
            flow.InflowAngle = phi;
            flow.Speed = speed;
            flow.Balanced = true;
        }
    }
    if (residualSlope)
        *residualSlope = flow.Balanced ? residual.ResidualSlope() : 0;
    if (!flow.Balanced)
        residual.At(undisturbed);
    flow.LossFactor = residual.Loss();
    flow.LiftCoeff = residual.Lift();
    flow.DragCoeff = residual.Drag();
    AddLoads(flow, rotor, station, residual.Sin(), residual.Cos());
    if (torqueSlope) {
        const double omega = 2 * Pi * rotor.RevsPerSec;
        // d/dn = 2 pi d/dOmega; without a balance W^2 = V^2 + (Omega r)^2.
        const double byOmega = flow.Balanced ? residual.TorqueSlope(omega, omegaR)
                                             : 2 * omegaR * station.Radius * residual.Ct();
        *torqueSlope = FiniteOrZero(0.5 * rotor.Density * station.Chord * station.Width *
                                    station.Radius * byOmega * 2 * Pi);
    }
    return flow;
}

} // namespace

StationFlow SolveStation(const RotorConditions& rotor, const BladeStation& station,
                         double inducedGuess)
{
    double undisturbed = 0;
    return Balance(rotor, station, BladeSineCosine(rotor, station), inducedGuess, undisturbed);
}

double StationResidual(const RotorConditions& rotor, const BladeStation& station, double phi)
{
    Residual residual =
        ResidualAt(rotor, station, BladeSineCosine(rotor, station), SpeedsAt(rotor, station));
    return residual(phi);
}

MomentumPropeller PrepareMomentum(const PropellerState& p)
{
    MomentumPropeller prepared;
    MomentumBlade& blade = prepared.Blade;
    MomentumBladeOf(p, blade);
    RotorConditions& rotor = prepared.Rotor;
    rotor.Blades = p.BladeCount;
    rotor.Section = p.Section;
    rotor.Density = p.Density;
    rotor.TipLoss = p.Device == DeviceKind::Propeller;
    rotor.TipRadius = blade.TipRadius;
    rotor.HubRadius = blade.HubRadius;
    if (rotor.Section == ThinBladeSection) {
        rotor.ThinBlade = p.ThinBlade;
        rotor.ThinBladeShift = ThinBladeTipTaperAngle(p.Geometry, p.ThinBlade);
    }
    for (int k = 0; k < blade.Count; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        prepared.BladeAngles[i] = BladeSineCosine(rotor, blade.Stations[i]);
    }
    return prepared;
}

bool MomentumMemory::Expect(double RevsPerSec, double AirSpeed, Integration& expected) const
{
    // Differences of the speeds as fractions of the speeds asked for (the air speed's of 1 m/s
    // at least, for the stand), so that the two count alike.
    const double nScale = 1 / std::max(RevsPerSec, 1e-9);
    const double vScale = 1 / std::max(std::abs(AirSpeed), 1.0);
    const auto apart = [&](const Integration& kept, double& dn, double& dv) {
        dn = (RevsPerSec - kept.RevsPerSec) * nScale;
        dv = (AirSpeed - kept.AirSpeed) * vScale;
        return dn * dn + dv * dv;
    };
    const Integration* nearest = nullptr;
    const Integration* next = nullptr;
    double least = std::numeric_limits<double>::infinity();
    double second = least;
    for (std::size_t i = 0; i < count_; ++i) {
        double dn = 0, dv = 0;
        const double d = apart(kept_[i], dn, dv);
        if (d < least) {
            second = least;
            next = nearest;
            least = d;
            nearest = &kept_[i];
        } else if (d < second) {
            second = d;
            next = &kept_[i];
        }
    }
    if (!nearest)
        return false;
    // On the line from the second nearest through the nearest: t times the step between them
    // beyond the nearest, where the speeds lie within a tenth of their distance from it of that
    // line, and no further than two such steps.
    double t = 0;
    if (next) {
        double en = 0, ev = 0, sn = 0, sv = 0;
        apart(*nearest, en, ev);
        apart(*next, sn, sv);
        const double stepN = sn - en; // nearest less next
        const double stepV = sv - ev;
        const double step = stepN * stepN + stepV * stepV;
        if (step > 0) {
            const double along = (en * stepN + ev * stepV) / step;
            const double offN = en - along * stepN;
            const double offV = ev - along * stepV;
            if (along >= -1 && along <= 2 && offN * offN + offV * offV <= 0.01 * least)
                t = along;
        }
    }
    expected.RevsPerSec = RevsPerSec;
    expected.AirSpeed = AirSpeed;
    for (std::size_t k = 0; k < StationCount; ++k) {
        const double slope = nearest->Slope[k];
        const bool inLine = t != 0 && next->Slope[k] != 0;
        expected.Induced[k] = nearest->Induced[k];
        expected.Slope[k] = slope;
        if (slope != 0 && inLine) {
            expected.Induced[k] += t * (nearest->Induced[k] - next->Induced[k]);
            const double lineSlope = slope + t * (slope - next->Slope[k]);
            if (lineSlope * slope > 0)
                expected.Slope[k] = lineSlope;
        }
    }
    return true;
}

void MomentumMemory::Keep(const Integration& integration)
{
    kept_[next_] = integration;
    next_ = (next_ + 1) % Kept;
    count_ = std::min(count_ + 1, Kept);
}

void MomentumPerformance(const MomentumPropeller& prepared, double RevsPerSec, double AirSpeed,
                         PropellerFigures& out, double* torqueSlope, MomentumMemory* memory)
{
    const double n = Finite(RevsPerSec);
    const double V = Finite(AirSpeed);
    double T = 0;
    double Q = 0;
    double dQ = 0;
    if (n > 0) {
        const MomentumBlade& blade = prepared.Blade;
        RotorConditions rotor = prepared.Rotor;
        rotor.RevsPerSec = n;
        rotor.AirSpeed = V;
        MomentumMemory::Integration expected;
        const MomentumMemory::Integration* near =
            memory && memory->Expect(n, V, expected) ? &expected : nullptr;
        MomentumMemory::Integration now;
        now.RevsPerSec = n;
        now.AirSpeed = V;
        double induced = 0; // of the last station that balanced: the next one's first guess
        for (int k = 0; k < blade.Count; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            const BladeStation& station = blade.Stations[i];
            if (station.Chord > 0 && station.Radius > blade.HubRadius) {
                double undisturbed = 0;
                double slope = 0;
                StationStart start;
                if (near && near->Slope[i] != 0) {
                    start.Slope = near->Slope[i];
                    start.Induced = near->Induced[i];
                    // The station before moved from where it balanced there, and its
                    // residual's slope changed: this one's will have done about as much.
                    if (i > 0 && near->Slope[i - 1] != 0 && now.Slope[i - 1] != 0) {
                        start.Induced += now.Induced[i - 1] - near->Induced[i - 1];
                        const double moved = start.Slope * (now.Slope[i - 1] / near->Slope[i - 1]);
                        if (moved > 0)
                            start.Slope = moved;
                    }
                }
                const StationFlow flow =
                    Balance(rotor, station, prepared.BladeAngles[i], induced, undisturbed,
                            torqueSlope ? &slope : nullptr, start.Slope != 0 ? &start : nullptr,
                            memory ? &now.Slope[i] : nullptr);
                if (flow.Balanced)
                    now.Induced[i] = induced = flow.InflowAngle - undisturbed;
                T += flow.Thrust;
                Q += flow.Torque;
                dQ += slope;
            }
        }
        if (memory)
            memory->Keep(now);
    }
    PropellerTotals(T, Q, prepared.Rotor.Blades, n, V, out);
    if (torqueSlope) // the torque is held at 0 where the sum falls below it
        *torqueSlope = out.Torque > 0 ? FiniteOrZero(dQ * prepared.Rotor.Blades) : 0;
}

void MomentumPerformance(const PropellerState& p, double RevsPerSec, double AirSpeed,
                         PropellerFigures& out)
{
    MomentumPerformance(PrepareMomentum(p), RevsPerSec, AirSpeed, out);
}

} // namespace skyvane
