/*
 * Computes the blade planform and pitch at each radial station. ChordFunction maps a planform
 * style and a normalised position to a chord ratio, and ChordDistribution samples it across the
 * stations into ChordRatio, then averages it into MeanChordRatio and MeanChord. LocalPitch
 * interpolates pitch linearly between root, 75 % and tip values.
 */
#include "core/Planform.h"

#include <algorithm>
#include <cmath>

namespace skyvane {

namespace {

// x^p taken as exp(p ln x), the form every station uses.
double Power(double x, double p)
{
    // x must be positive for the logarithm; ChordDistribution only passes x from 1/N to 1, never
    // 0.
    return std::exp(p * std::log(x));
}

double EllipseArc(double x, double power, double centre, double semiAxis)
{
    const double t = Power(x, power) - centre;
    // Where |t| exceeds the semi-axis the radicand goes negative; max clamps it to 0 so sqrt stays
    // real.
    return std::sqrt(std::max(0.0, 1 - (t * t) / (semiAxis * semiAxis)));
}

} // namespace

double ChordFunction(int style, double x)
{
    switch (style) {
    case 2:
        return EllipseArc(x, 1.2, 0.45, 0.55);
    case 3:
        return EllipseArc(x, 0.7, 0.44, 0.63);
    case 4:
        return EllipseArc(x, 2, 0.5, 0.52);
    case 5:
        // Quarter circle: x = 1 gives chord 0 at the tip.
        return std::sqrt(std::max(0.0, 1 - x * x));
    default:
        // Style 1 and any unlisted style give a constant chord ratio of 1.
        return 1;
    }
}

void ChordDistribution(PropellerState& p)
{
    constexpr int N = StationCount;
    const int S = p.SpinnerStations;
    double sum = 0;
    if (p.CutSpinner) {
        for (int i = 1; i <= N; ++i) {
            // x = i/100, so station 50 samples the planform at 0.5.
            p.ChordRatio[static_cast<std::size_t>(i)] = ChordFunction(p.BladeStyle, double(i) / N);
            sum += p.ChordRatio[static_cast<std::size_t>(i)];
        }
        p.MeanChordRatio = sum / N;
    } else {
        if (S >= N)
            return;
        // With S = 20, M = 80: station 21 samples x = 1/80 and station 100 samples x = 1.
        const int M = N - S;
        for (int i = 1; i <= S; ++i)
            p.ChordRatio[static_cast<std::size_t>(i)] = 0;
        for (int j = 1; j <= M; ++j) {
            p.ChordRatio[static_cast<std::size_t>(S + j)] =
                ChordFunction(p.BladeStyle, double(j) / M);
            sum += p.ChordRatio[static_cast<std::size_t>(S + j)];
        }
        // Averaged over the M stations outside the spinner, not over all 100.
        p.MeanChordRatio = sum / M;
    }
    p.MeanChord = p.BladeWidth * p.MeanChordRatio;
}

double LocalPitch(const PropellerState& p, int station)
{
    // Station 0 gives RootPitch, station 75 gives Pitch75.
    if (station <= 75)
        return (p.Pitch75 - p.RootPitch) * station * (1.0 / 75) + p.RootPitch;
    // At 75: Pitch75 * 25 * 0.04 = Pitch75; at 100: -TipPitch * (-25) * 0.04 = TipPitch.
    return (p.Pitch75 * (100 - station) - p.TipPitch * (75 - station)) * 0.04;
}

} // namespace skyvane
