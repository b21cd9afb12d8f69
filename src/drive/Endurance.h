#pragma once
// How long the battery lasts: its capacity, the share of it a flight may use, and the largest
// continuous discharge it takes, against the current it gives (docs/throttle-and-endurance.md).
// The load of a battery is counted in C: its current over its capacity in ampere-hours, so a
// 2000 mAh pack at 40 A runs at 20 C.

#include <vector>

namespace skyvane {

struct BatteryPack {
    double CapacityMah = 2000; // [mAh]
    double UsablePercent = 80; // [%] of the capacity a flight may use
    double MaxDischargeC = 20; // [C] the largest continuous load the cells are rated for
};

// The start values of the endurance window and the command line.
BatteryPack StartBatteryPack();

// The battery at a current it gives.
struct PackLoad {
    double LoadC = 0;        // [C]: battery current / capacity in ampere-hours
    bool AboveLimit = false; // LoadC above MaxDischargeC
    // [min]: usable capacity / battery current; infinite when the battery gives no current.
    double FlightMinutes = 0;
};

// A battery current of 0 or below drains nothing: load 0, flight time infinite. Otherwise a
// capacity of 0 is an ArithmeticFault.
PackLoad LoadOnPack(const BatteryPack& pack, double batteryCurrent);

// One air speed of a sweep that the drive holds: the model flies there, for as long as the battery
// lets it.
struct FlightSample {
    double Kmh = 0;
    double BatteryCurrent = 0; // [A]; a sample at 0 or below drains nothing and is no flight
};

struct Flight {
    double Kmh = 0;
    double Minutes = 0;
    double Km = 0; // distance: speed times time
};

struct LongestFlights {
    bool Found = false; // no sample, no flight
    Flight Endurance;   // the longest time aloft
    Flight Range;       // the longest distance
};

// The samples' longest time and longest distance, each at the lowest speed that reaches it.
LongestFlights LongestOf(const BatteryPack& pack, const std::vector<FlightSample>& samples);

} // namespace skyvane
