/*
 * Converts the main window's integer inputs into the propeller record's SI fields. It also sets
 * the air density from altitude and works out how many stations the spinner covers.
 */
#include "core/PropellerState.h"

#include "core/NumberText.h"

#include <cmath>

namespace skyvane {

void ReadInputs(PropellerState& p, const PropellerInputs& in)
{
    p.Diameter = in.DiameterMm * 0.001;
    p.BladeWidth = in.WidthMm * 0.001;
    // Uses the MeanChordRatio already in the record, so the result is current only after
    // ChordDistribution has run for the present style.
    p.MeanChord = p.BladeWidth * p.MeanChordRatio;
    // Multiplying by 10/36 divides by 3.6: 36 km/h gives 10 m/s.
    p.AirSpeed = (in.Kmh * 10.0) * (1.0 / 36.0);
    p.RevsPerSec = in.Rpm * (1.0 / 60.0);
    p.Pitch75 = in.PitchMm * 0.001;
    // Root and tip pitch are percentages of Pitch75: 150 mm at 80 % gives 0.12 m.
    p.RootPitch = p.Pitch75 * in.RootPct * 0.01;
    p.TipPitch = p.Pitch75 * in.TipPct * 0.01;
    p.BladeCount = in.BladeCount;
    p.Device = in.Device;
    p.BladeStyle = in.BladeStyle;
    p.CutSpinner = in.CutSpinner;
    p.AutoReynolds = in.AutoReynolds;
}

std::string AirDensity(PropellerState& p, int altitudeM)
{
    // Two exponential fits of the standard atmosphere that meet at 3478/3479 m.
    const double density = altitudeM <= 3478 ? std::exp((2050 - altitudeM) * 0.0001)
                                             : std::exp((2200 - altitudeM) * (1.0 / 8950));
    std::string text = "        " + FormatGeneral(density);
    // Parsing the displayed text makes Density exactly the value the user sees.
    p.Density = ParseNumber(text);
    return text;
}

int LimitSpinner(int spinnerMm, int diameterMm)
{
    return spinnerMm >= diameterMm ? diameterMm : spinnerMm;
}

int SpinnerStationsFor(int spinnerMm, int diameterMm)
{
    // A 45 mm spinner on a 250 mm propeller gives 18 stations. LimitSpinner caps the spinner at
    // the diameter, so the count stays at most 100.
    return static_cast<int>(std::trunc(spinnerMm * 100.0 / diameterMm));
}

} // namespace skyvane
