/*
 * Keeps the sweep samples where motor and propeller balance with positive thrust, and pairs each
 * one's index with the battery current it draws at the given throttle.
 */
#include "matching/SweepFlights.h"

namespace skyvane {

bool IsFlight(const OperatingPoint& sample)
{
    return sample.Code == SolveCode::Matched && sample.Thrust > 0;
}

std::vector<FlightSample> FlightSamples(const Sweep& sweep, double Throttle)
{
    std::vector<FlightSample> flights;
    // Samples are read from index 1 to Count, so index 0 is never looked at; the index k itself
    // goes into each flight as a double.
    for (int k = 1; k <= sweep.Count; ++k) {
        const OperatingPoint& s = sweep.Samples[static_cast<std::size_t>(k)];
        if (IsFlight(s))
            flights.push_back({static_cast<double>(k), BatteryCurrent(Throttle, s.Current)});
    }
    return flights;
}

} // namespace skyvane
