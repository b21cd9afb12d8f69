// The momentum model: each station's balance checked against momentum theory written out
// independently, the physical limits no correct model crosses, the record's choice of model
// reaching every caller, and awkward inputs that must never give NaN.

#include "Common.h"
#include "core/BladeGeometry.h"
#include "core/BrentStep.h"
#include "core/Faults.h"
#include "core/Maths.h"
#include "core/Momentum.h"
#include "core/ThinBladeSection.h"
#include "files/TextFile.h"
#include "matching/Linker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace skyvane;
using skyvane::testing::WithinStationTolerance;

namespace {

constexpr double Pi = std::numbers::pi;

BladeGeometry MeasuredBlade(const std::string& name)
{
    const std::string path = std::string(SKYVANE_TEST_DATA) + "/measured/" + name;
    return ParseBladeGeometry(ReadTextFile(path), path);
}

PropellerState StartUp(PropellerTheory theory, const BladeGeometry& geometry = {},
                       void (*change)(PropellerSetup&) = nullptr)
{
    PropellerSetup setup;
    setup.Theory = theory;
    setup.Geometry = geometry;
    if (change)
        change(setup);
    PropellerState p;
    StartUpPropeller(p, setup);
    return p;
}

// The APC Thin Electric 10x7 as measured: 254 mm, curved-plate section.
PropellerState Apc(PropellerTheory theory = PropellerTheory::Momentum)
{
    return StartUp(theory, MeasuredBlade("apce_10x7_geom.txt"), [](PropellerSetup& s) {
        s.Inputs.DiameterMm = 254;
        s.Section = 7;
    });
}

RotorConditions Rotor(double rpm, double airSpeed, double tipRadius)
{
    RotorConditions rotor;
    rotor.Blades = 2;
    rotor.Section = 7;
    rotor.Density = 1.2;
    rotor.RevsPerSec = rpm / 60;
    rotor.AirSpeed = airSpeed;
    rotor.TipRadius = tipRadius;
    return rotor;
}

BladeStation ApcStation(double radiusRatio)
{
    const double R = 0.127;
    const GeometryRow g = InterpolateGeometry(MeasuredBlade("apce_10x7_geom.txt"), radiusRatio);
    return {radiusRatio * R, 0.005, g.ChordRatio * R, g.BladeAngle * Pi / 180};
}

struct Figures {
    double thrust = 0, torque = 0, power = 0, efficiency = 0;
};

Figures Performance(PropellerState& p, double revsPerSec, double airSpeed)
{
    PropellerFigures f;
    PropellerPerformance(p, revsPerSec, airSpeed, f);
    return {f.Thrust, f.Torque, f.Power, f.Efficiency};
}

} // namespace

// Thrust and torque of the strip from the axial and angular momentum the annulus gives the air,
// with the speeds the disc induces taken from the solved velocity triangle, must equal the blade
// element loads the model reports.
TEST(Momentum, EveryStationBalancesBladeAndMomentum)
{
    const struct {
        const char* name;
        RotorConditions rotor;
        BladeStation station;
    } cases[] = {
        {"APC 75 % on the stand", Rotor(4000, 0, 0.127), ApcStation(0.75)},
        {"APC 75 % at J = 0.5", Rotor(4000, 0.5 * 4000 / 60 * 0.254, 0.127), ApcStation(0.75)},
        {"APC 95 % at J = 0.3", Rotor(6000, 0.3 * 100 * 0.254, 0.127), ApcStation(0.95)},
        {"APC 30 % (stalled) at J = 0.2", Rotor(6000, 0.2 * 100 * 0.254, 0.127), ApcStation(0.3)},
        {"APC 90 % windmilling, J = 0.8", Rotor(4000, 0.8 * 4000 / 60 * 0.254, 0.127),
         ApcStation(0.9)},
        {"hub loss, spinner at 20 %",
         [] {
             RotorConditions r = Rotor(5000, 5, 0.127);
             r.HubRadius = 0.2 * 0.127;
             return r;
         }(),
         ApcStation(0.22)},
        {"thin-blade section, 30 % on the stand",
         [] {
             RotorConditions r = Rotor(5000, 0, 0.127);
             r.Section = ThinBladeSection;
             return r;
         }(),
         ApcStation(0.3)},
        {"ducted fan at the tip radius",
         [] {
             RotorConditions r = Rotor(5000, 10, 0.127);
             r.TipLoss = false;
             return r;
         }(),
         ApcStation(1.0)},
    };
    for (const auto& c : cases) {
        const StationFlow flow = SolveStation(c.rotor, c.station);
        ASSERT_TRUE(flow.Balanced) << c.name;
        const double r = c.station.Radius;
        const double omegaR = 2 * Pi * c.rotor.RevsPerSec * r;
        const double axial = flow.Speed * std::sin(flow.InflowAngle); // V + u
        const double u = axial - c.rotor.AirSpeed;
        const double v = omegaR - flow.Speed * std::cos(flow.InflowAngle);
        const double massFlow = c.rotor.Density * 2 * Pi * r * c.station.Width * std::abs(axial);
        const double perBlade = flow.LossFactor / c.rotor.Blades;
        const double momentumThrust = massFlow * 2 * u * perBlade;
        const double momentumTorque = massFlow * 2 * v * r * perBlade;
        // The angle is found to 1e-7 rad, which leaves the balances a few millionths apart.
        EXPECT_NEAR(flow.Thrust, momentumThrust, 1e-5 * std::abs(momentumThrust)) << c.name;
        EXPECT_NEAR(flow.Torque, momentumTorque, 1e-5 * std::abs(momentumTorque)) << c.name;
        EXPECT_NEAR(flow.Alpha, (c.station.BladeAngle - flow.InflowAngle) * 180 / Pi, 1e-9);
        // Prandtl's factors at the balance, as the library works them out.
        const double across = std::abs(std::sin(flow.InflowAngle));
        const auto prandtl = [&](double gap, double radius) {
            return 2 / Pi * std::acos(std::exp(-c.rotor.Blades / 2.0 * gap / (radius * across)));
        };
        double loss = c.rotor.TipLoss ? prandtl(c.rotor.TipRadius - r, r) : 1;
        if (c.rotor.HubRadius > 0)
            loss *= prandtl(r - c.rotor.HubRadius, c.rotor.HubRadius);
        EXPECT_NEAR(flow.LossFactor, loss, 1e-13) << c.name;
    }
}

TEST(Momentum, BalanceIsFoundFromAnyStartingGuess)
{
    const RotorConditions rotor = Rotor(5000, 8, 0.127);
    const BladeStation station = ApcStation(0.6);
    const double reference = SolveStation(rotor, station).InflowAngle;
    for (const double guess : {-3.0, -0.5, 0.0, 0.2, 1.0, 1.6, 10.0}) {
        const StationFlow flow = SolveStation(rotor, station, guess);
        EXPECT_TRUE(flow.Balanced) << guess;
        EXPECT_NEAR(flow.InflowAngle, reference, 1e-8) << guess;
    }
}

// The angle a station settles on lies within the search's tolerance (1e-7 rad) of a sign change
// of the residual: on ordinary stations, and where the residual climbs by 0.015 within a few
// microradians (a six-blade ducted fan's thin-blade station, from the neighbour's guess), where
// an interpolation between the two sides once passed for the root 4e-6 rad short of it.
TEST(Momentum, TheBalanceLiesWithinTheToleranceOfASignChange)
{
    RotorConditions steep;
    steep.Blades = 6;
    steep.Section = ThinBladeSection;
    steep.Density = 1.2214027581601701;
    steep.RevsPerSec = 2000.0 / 60;
    steep.AirSpeed = 32;
    steep.TipLoss = false;
    steep.TipRadius = 0.271;
    steep.HubRadius = 0.02439;
    const struct {
        const char* name;
        RotorConditions rotor;
        BladeStation station;
        double guess;
    } cases[] = {
        {"steep thin-blade station",
         steep,
         {0.20596, 0.00271, 0.174, 0.54818832416042895},
         0.01021284060879335},
        {"APC 10x7 at 75 % on the stand", Rotor(4000, 0, 0.127), ApcStation(0.75), 0},
        {"APC 10x7 at 40 %, 8 m/s", Rotor(5000, 8, 0.127), ApcStation(0.4), 0},
        {"APC 10x7 at 90 %, 20 m/s", Rotor(5000, 20, 0.127), ApcStation(0.9), 0},
    };
    constexpr double Tolerance = 1e-7;
    for (const auto& c : cases) {
        const StationFlow flow = SolveStation(c.rotor, c.station, c.guess);
        ASSERT_TRUE(flow.Balanced) << c.name;
        const double phi = flow.InflowAngle;
        const double at = StationResidual(c.rotor, c.station, phi);
        const double below = StationResidual(c.rotor, c.station, phi - Tolerance);
        const double above = StationResidual(c.rotor, c.station, phi + Tolerance);
        EXPECT_TRUE(at == 0 || (below < 0) != (at < 0) || (above < 0) != (at < 0))
            << c.name << ": residual " << below << ", " << at << ", " << above << " about " << phi;
    }
}

// The station search ends on a try without the step that would prove it only where the secant
// from the other side of the root is steady: about a root at 0 with slope 2, tried at 4e-3 and
// -9e-6, then near the root.
TEST(Momentum, StationSearchEndsUnprovedOnlyOnASteadySecant)
{
    constexpr double Tolerance = 1e-7;
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double x0, f0, x1, f1, x2, f2;
        bool closed;
    } cases[] = {
        {"steady, root a hair beyond the newest", 4e-3, 8e-3, -9e-6, -1.8e-5, 2e-10, 4e-10, true},
        {"the last two on one side", 4e-3, 8e-3, -9e-6, -1.8e-5, -5e-11, -1e-10, false},
        {"root more than a quarter tolerance off", 4e-3, 8e-3, -9e-6, -1.8e-5, 3e-8, 6e-8, false},
        // The function jumps between the last two: their secant is 250 times as steep as the one
        // before and would put the root a picometre from the newest, wherever the jump is.
        {"a jump between the last two", 4e-3, 8e-3, -9e-6, -1e-2, 1e-8, 1e-9, false},
        {"the slope turned", -4e-3, 8e-3, -9e-6, -1.8e-5, 2e-10, 4e-10, false},
        // min(x, 1e-12) about a root at 0: flat just past it, its secants agree over long gaps.
        {"the last two far apart", -3e-3, -3e-3, -2e-3, -2e-3, 1e-3, 1e-12, false},
        {"no try before the last two", None, None, -9e-6, -1.8e-5, 2e-10, 4e-10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClosedFromBothSides(c.x0, c.f0, c.x1, c.f1, c.x2, c.f2, Tolerance), c.closed)
            << c.name;
}

// An integration that starts each station where earlier ones balanced it finds the balances of
// the search from scratch, to the tolerance: along paths like a sweep's (the air speed in small
// steps, the 500 RPM trial and speeds about the operating point at each), through stalled
// stations on the stand, the ends of the polars and the air turning the propeller. Where a
// station has a second balance close by (the start-up planform's at 42 % has two 0.0018 rad
// apart, either side of the end of its polar, at a few km/h), it must take the one that search
// takes.
TEST(Momentum, StartsFromEarlierBalancesFindTheBalancesOfTheSearchFromScratch)
{
    const struct {
        const char* name;
        PropellerState propeller;
        double lowest, highest; // [rev/s] about the operating point
    } cases[] = {
        {"start-up planform", StartUp(PropellerTheory::Momentum), 95, 125},
        {"with a spinner",
         StartUp(PropellerTheory::Momentum, {}, [](PropellerSetup& s) { s.SpinnerMm = 40; }), 95,
         125},
        {"ducted fan",
         StartUp(PropellerTheory::Momentum, {},
                 [](PropellerSetup& s) { s.Inputs.Device = DeviceKind::DuctedFan; }),
         95, 125},
        {"APC 10x7, curved plate", Apc(), 60, 110},
        {"APC 10x7, thin blade",
         StartUp(PropellerTheory::Momentum, MeasuredBlade("apce_10x7_geom.txt"),
                 [](PropellerSetup& s) { s.Inputs.DiameterMm = 254; }),
         60, 110},
    };
    // The integration from the memory's balances (it keeps its own there) and a fresh one.
    struct Pair {
        PropellerFigures started, fresh;
    };
    const auto integrate = [](const MomentumPropeller& prepared, MomentumMemory& memory, double n,
                              double airSpeed) {
        Pair p;
        double slope = 0;
        MomentumPerformance(prepared, n, airSpeed, p.started, &slope, &memory);
        MomentumPerformance(prepared, n, airSpeed, p.fresh);
        return p;
    };
    for (const auto& c : cases) {
        const MomentumPropeller prepared = PrepareMomentum(c.propeller);
        MomentumMemory memory;
        for (double airSpeed = 0; airSpeed < 25; airSpeed += 10 / 36.0) {
            for (const double n : {500 / 60.0, c.lowest, 0.5 * (c.lowest + c.highest), c.highest,
                                   c.highest - 0.01}) {
                const auto [started, fresh] = integrate(prepared, memory, n, airSpeed);
                ASSERT_TRUE(WithinStationTolerance(fresh.Thrust, started.Thrust))
                    << c.name << " at " << n << " rev/s, " << airSpeed << " m/s";
                ASSERT_TRUE(WithinStationTolerance(fresh.Torque, started.Torque))
                    << c.name << " at " << n << " rev/s, " << airSpeed << " m/s";
            }
        }
    }

    // Beyond the end of its polar a station's residual can cross zero twice between two steps of
    // the search from scratch, which then passes over both: this planform's station at 12 % (an
    // angle of attack of 16 to 29 degrees, section 3) balances at 0.4392, 0.4887 and 0.646 rad near
    // 99.8 rev/s, and the search from its neighbour's guess, 0.3329, steps over the first two;
    // from 102 rev/s down, the balances kept lead to the first.
    const PropellerState wide = StartUp(PropellerTheory::Momentum, {}, [](PropellerSetup& s) {
        s.Inputs.PitchMm = 184;
        s.Inputs.WidthMm = 85;
        s.Inputs.BladeStyle = 2;
        s.Inputs.DiameterMm = 447;
        s.Inputs.BladeCount = 3;
        s.Section = 3;
    });
    const MomentumPropeller prepared = PrepareMomentum(wide);
    MomentumMemory memory;
    for (int step = 0; step <= 140; ++step) {
        const double n = 102 - 0.05 * step;
        const auto [started, fresh] = integrate(prepared, memory, n, 1.8081161253267899);
        ASSERT_TRUE(WithinStationTolerance(fresh.Thrust, started.Thrust)) << n << " rev/s";
    }
}

// On the stand the flow angle of the blade element calculation is 0, so the 75 % station of the
// APC 10x7 meets the air at its whole blade angle, 16.7 degrees, deep in the stall; the air the
// propeller draws through the disc brings that down to about 9.6 degrees.
// Far from the tip the loss factor skips exp and acos: beyond f = 37 the library's acos of
// exp(-f) is pi / 2 itself (correctly rounded), so the skipped result is the same bits. A library
// rounding otherwise would make the figures differ in their last places; this says where.
TEST(Momentum, LossFactorsLibraryTermIsHalfPiBeyondTheSkip)
{
    for (const double f : {36.4, 37.0, 37.000001, 38.5, 40.0, 100.0, 700.0, 745.2, 800.0})
        EXPECT_EQ(std::acos(std::exp(-f)), std::numbers::pi / 2) << f;
}

TEST(Momentum, InducedFlowUnstallsTheBladeOnTheStand)
{
    const BladeStation station = ApcStation(0.75);
    EXPECT_NEAR(station.BladeAngle * 180 / Pi, 16.74, 1e-9);
    const StationFlow flow = SolveStation(Rotor(4000, 0, 0.127), station);
    EXPECT_NEAR(flow.Alpha, 9.6, 0.5);
    EXPECT_GT(flow.InflowAngle, 0);
}

// Momentum theory bounds every propeller: on the stand the power can never fall below the ideal
// T^1.5 / sqrt(2 rho A) (figure of merit below 1), and in flight the efficiency never reaches the
// ideal 2 / (1 + sqrt(1 + T / (q A))).
TEST(Momentum, FiguresStayInsideTheIdealLimits)
{
    PropellerState startUp = StartUp(PropellerTheory::Momentum);
    PropellerState apc = Apc();
    for (PropellerState* p : {&startUp, &apc}) {
        const double area = Pi * p->Diameter * p->Diameter / 4;
        const Figures stand = Performance(*p, 5000.0 / 60, 0);
        const double ideal = std::pow(stand.thrust, 1.5) / std::sqrt(2 * p->Density * area);
        EXPECT_GT(stand.thrust, 0);
        EXPECT_EQ(stand.efficiency, 0);
        EXPECT_LT(ideal / stand.power, 0.9);
        EXPECT_GT(ideal / stand.power, 0.3);
        for (const double kmh : {5, 20, 40, 60}) {
            const Figures f = Performance(*p, 5000.0 / 60, kmh / 3.6);
            if (f.thrust <= 0)
                continue;
            const double q = 0.5 * p->Density * (kmh / 3.6) * (kmh / 3.6);
            const double froude = 2 / (1 + std::sqrt(1 + f.thrust / (q * area)));
            EXPECT_LT(f.efficiency / 100, froude) << kmh;
            EXPECT_GT(f.efficiency, 0) << kmh;
        }
    }
}

TEST(Momentum, RecordChoosesTheModelAndLeavesTheClassicOneAlone)
{
    PropellerState p = StartUp(PropellerTheory::Classic);
    const Figures classic = Performance(p, p.RevsPerSec, p.AirSpeed);

    p.Theory = PropellerTheory::Momentum;
    const Figures momentum = Performance(p, p.RevsPerSec, p.AirSpeed);
    PropellerFigures direct;
    MomentumPerformance(p, p.RevsPerSec, p.AirSpeed, direct);
    EXPECT_EQ(momentum.thrust, direct.Thrust);
    EXPECT_EQ(momentum.power, direct.Power);
    EXPECT_GT(std::abs(momentum.thrust - classic.thrust), 0.1 * classic.thrust);

    p.Theory = PropellerTheory::Classic; // nothing of the momentum run stays behind
    const Figures again = Performance(p, p.RevsPerSec, p.AirSpeed);
    EXPECT_EQ(again.thrust, classic.thrust);
    EXPECT_EQ(again.torque, classic.torque);
    EXPECT_EQ(again.power, classic.power);
    EXPECT_EQ(again.efficiency, classic.efficiency);

    // The main window's recalculation follows the record too.
    PropellerState window = StartUp(PropellerTheory::Momentum);
    EXPECT_EQ(window.Thrust, Performance(window, window.RevsPerSec, window.AirSpeed).thrust);
}

TEST(Momentum, SolverAndSweepFollowTheModel)
{
    auto model = [](PropellerTheory theory) {
        Model m;
        m.Propeller = StartUp(theory);
        m.Motor = StartMotorState();
        m.Circuit = StartCircuitState();
        return m;
    };
    Model classic = model(PropellerTheory::Classic);
    Model momentum = model(PropellerTheory::Momentum);
    OperatingPoint point;
    SolveOperatingPoint(momentum, 5 / 3.6, point);
    ASSERT_EQ(point.Code, SolveCode::Matched);
    const Figures prop = Performance(momentum.Propeller, point.PropRevsPerSec, 5 / 3.6);
    EXPECT_TRUE(WithinStationTolerance(prop.thrust, point.Thrust));
    MotorPoint motor;
    MotorAtRpm(momentum.Motor, momentum.Circuit, point.MotorRpm, motor);
    EXPECT_NEAR(prop.torque, motor.Torque, 1e-4);

    OperatingPoint classicPoint;
    SolveOperatingPoint(classic, 5 / 3.6, classicPoint);
    EXPECT_GT(std::abs(point.Thrust - classicPoint.Thrust), 0.05 * classicPoint.Thrust);

    // The sweep's search starts from the samples before, so it may end elsewhere in the band the
    // resolution leaves (MomentumSearch.SweepStartsFromTheSamplesBefore).
    Sweep sweep;
    SweepAirSpeed(momentum, sweep);
    ASSERT_GE(sweep.Count, 5);
    SolveOperatingPoint(momentum, 5 * 10 * (1.0 / 36), point);
    EXPECT_NEAR(sweep.Samples[5].Thrust, point.Thrust, 1e-3 * point.Thrust);
    EXPECT_TRUE(WithinStationTolerance(
        Performance(momentum.Propeller, sweep.Samples[5].PropRevsPerSec, 5 * 10 * (1.0 / 36))
            .thrust,
        sweep.Samples[5].Thrust));
}

TEST(Momentum, TipLossAndItsAbsenceInADuctedFan)
{
    RotorConditions rotor = Rotor(5000, 10, 0.127);
    const StationFlow tip = SolveStation(rotor, ApcStation(1.0));
    EXPECT_EQ(tip.Thrust, 0);
    EXPECT_EQ(tip.Torque, 0);
    const StationFlow near = SolveStation(rotor, ApcStation(0.97));
    const StationFlow inner = SolveStation(rotor, ApcStation(0.5));
    EXPECT_LT(near.LossFactor, 0.7);
    EXPECT_GT(inner.LossFactor, 0.95);
    rotor.TipLoss = false;
    EXPECT_GT(SolveStation(rotor, ApcStation(1.0)).Thrust, 0);
    EXPECT_EQ(SolveStation(rotor, ApcStation(0.97)).LossFactor, 1);

    PropellerState prop = Apc();
    PropellerState fan = StartUp(PropellerTheory::Momentum, prop.Geometry, [](PropellerSetup& s) {
        s.Inputs.DiameterMm = 254;
        s.Section = 7;
        s.Inputs.Device = DeviceKind::DuctedFan;
    });
    EXPECT_GT(Performance(fan, 80, 5).thrust, Performance(prop, 80, 5).thrust);
}

TEST(Momentum, SpinnerHidesTheRootAndAddsHubLoss)
{
    // A 64 mm spinner on the 254 mm APC covers 25 stations, beyond the table's first radius.
    PropellerState bare = Apc();
    PropellerState spun = StartUp(PropellerTheory::Momentum, bare.Geometry, [](PropellerSetup& s) {
        s.Inputs.DiameterMm = 254;
        s.Section = 7;
        s.SpinnerMm = 64;
    });
    ASSERT_EQ(spun.SpinnerStations, 25);
    MomentumBlade blade;
    MomentumBladeOf(spun, blade);
    EXPECT_DOUBLE_EQ(blade.HubRadius, 0.25 * 0.127);
    EXPECT_EQ(blade.Count, StationCount);
    double span = 0;
    for (int k = 0; k < blade.Count; ++k)
        span += blade.Stations[static_cast<std::size_t>(k)].Width;
    EXPECT_NEAR(span, 0.75 * 0.127, 1e-12);
    EXPECT_NEAR(blade.Stations[0].Radius, (0.25 + 0.75 / 200) * 0.127, 1e-12);

    MomentumBladeOf(bare, blade);
    EXPECT_EQ(blade.HubRadius, 0);
    EXPECT_NEAR(blade.Stations[0].Radius, (0.15 + 0.85 / 200) * 0.127, 1e-12);

    RotorConditions rotor = Rotor(5000, 5, 0.127);
    const double tipOnly = SolveStation(rotor, ApcStation(0.27)).LossFactor;
    rotor.HubRadius = 0.25 * 0.127;
    EXPECT_LT(SolveStation(rotor, ApcStation(0.27)).LossFactor, 0.9 * tipOnly);

    EXPECT_LT(Performance(spun, 80, 5).thrust, Performance(bare, 80, 5).thrust);
}

TEST(Momentum, AwkwardInputsGiveFiguresNotNaN)
{
    const struct {
        const char* name;
        void (*change)(PropellerSetup&);
        double kmh;
    } cases[] = {
        {"on the stand", [](PropellerSetup&) {}, 0},
        {"windmilling at 200 km/h, 2000 RPM", [](PropellerSetup& s) { s.Inputs.Rpm = 2000; }, 200},
        {"1 RPM", [](PropellerSetup& s) { s.Inputs.Rpm = 1; }, 5},
        {"flat tip, no root pitch",
         [](PropellerSetup& s) {
             s.Inputs.TipPct = 0;
             s.Inputs.RootPct = 0;
         },
         20},
        {"spinner leaves one station",
         [](PropellerSetup& s) {
             s.SpinnerMm = 248;
             s.Inputs.CutSpinner = false;
         },
         20},
        {"spinner covers all", [](PropellerSetup& s) { s.SpinnerMm = 250; }, 20},
        {"ducted fan in water",
         [](PropellerSetup& s) {
             s.Inputs.Device = DeviceKind::DuctedFan;
             s.Water = true;
         },
         10},
        {"ten wide blades, flat plate",
         [](PropellerSetup& s) {
             s.Inputs.BladeCount = 10;
             s.Inputs.WidthMm = 200;
             s.Section = 8;
         },
         30},
        {"10 mm at 30000 RPM",
         [](PropellerSetup& s) {
             s.Inputs.DiameterMm = 10;
             s.Inputs.Rpm = 30000;
         },
         999},
        {"10 m, 3 m wide, 30000 RPM, in water",
         [](PropellerSetup& s) {
             s.Inputs.DiameterMm = 10000;
             s.Inputs.WidthMm = 3000;
             s.Inputs.Rpm = 30000;
             s.Inputs.PitchMm = 10000;
             s.Water = true;
         },
         999},
    };
    for (const auto& c : cases) {
        PropellerState p = StartUp(PropellerTheory::Momentum, {}, c.change);
        const Figures f = Performance(p, p.RevsPerSec, c.kmh / 3.6);
        for (const double value : {f.thrust, f.torque, f.power, f.efficiency})
            EXPECT_TRUE(std::isfinite(value)) << c.name;
        EXPECT_GE(f.thrust, 0) << c.name;
        EXPECT_GE(f.torque, 0) << c.name;
        EXPECT_GE(f.efficiency, 0) << c.name;
        EXPECT_LT(f.efficiency, 100) << c.name;
    }

    PropellerState p = StartUp(PropellerTheory::Momentum);
    const Figures still = Performance(p, 0, 5);
    EXPECT_EQ(still.thrust, 0);
    EXPECT_EQ(still.power, 0);
    PropellerFigures figures;
    EXPECT_THROW(MomentumPerformance(p, std::nan(""), 5, figures), ArithmeticFault);
    EXPECT_THROW(MomentumPerformance(p, 100, HUGE_VAL, figures), ArithmeticFault);
}

namespace {

struct Coefficients {
    double lift = 0, drag = 0;
};

Coefficients ThinBlade(int reynolds, double alpha, double mach = 0, double chordOverRadius = 0)
{
    ThinBladePolar polar;
    PrepareThinBlade(polar, reynolds, mach, chordOverRadius);
    Coefficients c;
    ThinBladeCoefficients(polar, alpha, c.lift, c.drag);
    return c;
}

} // namespace

// The measured blades' own section: continuous at every angle, with the physics it is built on
// pointing the right way.
TEST(ThinBladeSection, ContinuousFromReversedFlowToTheStall)
{
    for (const int reynolds : {15000, 60000, 74080, 200000}) {
        Coefficients last = ThinBlade(reynolds, -90);
        double lowest = last.lift;
        for (double alpha = -89.95; alpha <= 90; alpha += 0.05) {
            const Coefficients c = ThinBlade(reynolds, alpha);
            // The steepest the attached lift line climbs is about 0.006 per step.
            EXPECT_LT(std::abs(c.lift - last.lift), 0.01) << reynolds << " at " << alpha;
            EXPECT_LT(std::abs(c.drag - last.drag), 0.005) << reynolds << " at " << alpha;
            EXPECT_GT(c.drag, 0) << reynolds << " at " << alpha;
            lowest = std::min(lowest, c.lift);
            last = c;
        }
        EXPECT_LT(lowest, -0.5) << reynolds; // it carries negative lift
    }
    const Coefficients across = ThinBlade(100000, 90);
    EXPECT_NEAR(across.lift, 0, 1e-9);
    EXPECT_NEAR(across.drag, 1.95, 0.05); // a flat plate across the stream
}

TEST(ThinBladeSection, ReynoldsNumberMachAndRotation)
{
    // Laminar separation: below the critical Reynolds number less camber and slope.
    ThinBladePolar low, high;
    PrepareThinBlade(low, 30000, 0, 0);
    PrepareThinBlade(high, 200000, 0, 0);
    EXPECT_GT(low.ZeroLiftAngle, high.ZeroLiftAngle);
    EXPECT_LT(low.LiftSlope, high.LiftSlope);
    EXPECT_LT(ThinBlade(30000, 4).lift, ThinBlade(200000, 4).lift);
    EXPECT_NEAR(ThinBlade(30000, low.ZeroLiftAngle).lift, 0, 0.01); // the lower side half-stalled

    // Friction: least drag at the chord line's angle, falling as 1/sqrt(Re).
    EXPECT_NEAR(low.MinimumDrag / high.MinimumDrag, std::sqrt(200000.0 / 30000), 1e-9);
    const double atChord = ThinBlade(200000, 0).drag;
    EXPECT_LT(atChord, ThinBlade(200000, -3).drag);
    EXPECT_LT(atChord, ThinBlade(200000, 3).drag);

    // Compressibility steepens the lift slope; a Reynolds number of 0 is taken at the floor.
    EXPECT_GT(ThinBlade(100000, 4, 0.5).lift, ThinBlade(100000, 4).lift);
    EXPECT_EQ(ThinBlade(0, 4).lift, ThinBlade(1000, 4).lift);

    // Rotation: a wide chord near the hub keeps lift past the stall, and only there.
    EXPECT_GT(ThinBlade(60000, 30, 0, 0.6).lift, 1.2 * ThinBlade(60000, 30).lift);
    EXPECT_NEAR(ThinBlade(60000, 2, 0, 0.6).lift, ThinBlade(60000, 2).lift, 0.01);
}

// A measured blade on the stand with the thin-blade section: a believable static thrust (the
// APC 10x7 measured CT 0.10-0.11 at these speeds) and the figures of the section's own lookups.
TEST(ThinBladeSection, MeasuredBladeOnTheStand)
{
    PropellerState p = StartUp(PropellerTheory::Momentum, MeasuredBlade("apce_10x7_geom.txt"),
                               [](PropellerSetup& s) {
                                   s.Inputs.DiameterMm = 254;
                                   s.Section = MeasuredBladeDefaultSection;
                               });
    const double n = 4000.0 / 60;
    const Figures f = Performance(p, n, 0);
    const double ct = f.thrust / (p.Density * n * n * std::pow(0.254, 4));
    EXPECT_GT(ct, 0.09);
    EXPECT_LT(ct, 0.12);
    p.Section = 7;
    EXPECT_NE(Performance(p, n, 0).thrust, f.thrust);
}

// The tip taper c(0.95 R) / c(0.75 R) shifts the whole blade's angle of attack: a pointed tip
// up, a broad one down, none at the middle of the fitted propellers'; a table beyond their range
// is taken at its end, and a table without chord at 0.75 R or no table gets no shift.
TEST(ThinBladeSection, TipTaperShiftsTheAngleOfAttack)
{
    const auto shift = [](const std::string& tipChord, const std::string& midChord = "0.2") {
        return ThinBladeTipTaperAngle(ParseBladeGeometry(
            "r/R c/R beta\n0.5 0.2 20\n0.75 " + midChord + " 15\n0.95 " + tipChord + " 12\n",
            "taper.txt"));
    };
    EXPECT_NEAR(shift("0.11"), 0, 1e-12); // taper 0.55
    EXPECT_GT(shift("0.08"), 0.3);        // taper 0.4: pointed
    EXPECT_LT(shift("0.16"), -0.5);       // taper 0.8: broad
    EXPECT_NEAR(shift("0.16") / shift("0.08"), -(0.8 - 0.55) / (0.55 - 0.4), 1e-9);
    EXPECT_DOUBLE_EQ(shift("0.3"), shift("0.19"));  // 1.5 and 0.95
    EXPECT_DOUBLE_EQ(shift("0.02"), shift("0.07")); // 0.1 and 0.35
    EXPECT_EQ(shift("0.1", "0"), 0);
    EXPECT_EQ(ThinBladeTipTaperAngle(BladeGeometry{}), 0);
}
