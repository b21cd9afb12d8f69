/*
 * Turns a battery current into the pack's load in C, a flag for loads above the rated limit, and a
 * flight time. It then scans a speed sweep for the longest time aloft and the longest distance,
 * with each sample's minutes coming from LoadOnPack.
 */
#include "drive/Endurance.h"

#include "core/Checked.h"

#include <limits>

namespace skyvane {

BatteryPack StartBatteryPack()
{
    return {};
}

// In milliampere-hours and milliamperes, so that capacities and currents of round figures give
// round loads and times: 44 A from 2200 mAh is 20 C exactly.
PackLoad LoadOnPack(const BatteryPack& pack, double batteryCurrent)
{
    PackLoad load;
    const double currentMa = Finite(batteryCurrent * 1000);
    // This returns before any division, so a pack with zero capacity raises nothing here, and
    // LoadC stays 0.
    if (currentMa <= 0) {
        load.FlightMinutes = std::numeric_limits<double>::infinity();
        return load;
    }
    load.LoadC = Div(currentMa, pack.CapacityMah);
    load.AboveLimit = load.LoadC > pack.MaxDischargeC;
    const double usableMah = Finite(pack.CapacityMah * pack.UsablePercent / 100);
    // For example, 2000 mAh at 80 % gives 1600 mAh usable; at 40 A that is 1600 * 60 / 40000 = 2.4
    // minutes.
    load.FlightMinutes = Div(Finite(usableMah * 60), currentMa);
    return load;
}

LongestFlights LongestOf(const BatteryPack& pack, const std::vector<FlightSample>& samples)
{
    LongestFlights best;
    for (const FlightSample& s : samples) {
        // The negated test also skips a NaN current, which a plain <= 0 would let through.
        if (!(s.BatteryCurrent > 0))
            continue;
        const double minutes = LoadOnPack(pack, s.BatteryCurrent).FlightMinutes;
        const Flight flight{s.Kmh, minutes, Finite(s.Kmh * minutes / 60)};
        // Strict > keeps the earlier sample on a tie, for time and distance alike.
        if (!best.Found || flight.Minutes > best.Endurance.Minutes)
            best.Endurance = flight;
        if (!best.Found || flight.Km > best.Range.Km)
            best.Range = flight;
        best.Found = true;
    }
    return best;
}

} // namespace skyvane
