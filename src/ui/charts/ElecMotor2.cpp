/*
 * Draws the motor chart in two steps that share the axis and Scale fields and the plot size W, H.
 * DrawMotorAxes derives the current, power, torque and speed axes from battery EMF, RPM per volt
 * and total resistance, then draws the axes layer. PlotMotorCurves treats each plot column as a
 * current, gets the speed from the EMF less the resistive drop, and asks MotorAtRpm for the rest.
 * Because the plotting reads only the scales the last axes drawing left, axes must be drawn before
 * curves. Show and activation both run through one latch.
 */
#include "ui/charts/ElecMotor2.h"

#include "core/Checked.h"
#include "ui/charts/ChartOutput.h"

#include <numbers>

namespace skyvane::ui {

TForm8::TForm8(platform::Platform& platform, Model& model)
    : ChartForm(platform, "Form8", "Electric Motor Characteristics", 40, 400), m_(model.Motor),
      c_(model.Circuit)
{
    // Legend colours match the dot colours PlotMotorCurves uses for each curve.
    Label1 = AddLegend("Label1", "R.P.M", Navy, 8, 60);
    Label2 = AddLegend("Label2", "Efficiency (Top=100%)", Green, 150, 160);
    Label3 = AddLegend("Label3", "Torque Nm", Red, 420, 72);
    Label4 = AddLegend("Label4", "Power Watts", Blue, 498, 80);
    Label5 = AddAxisTitle("Label5", "Amps", 56);
    PrintGraph1 = AddCommand("PrintGraph1", "Print Graph", [this] { PrintGraph1Click(); });
    SaveGraph1 = AddCommand("SaveGraph1", "Save Graph ", [this] { SaveGraph1Click(); });
    CentreOnScreen();
}

void TForm8::FormCreate()
{
    DrawMotorAxes();
}

// Both go through one latch: after a fault in either, the activation that closing its message
// box brings is skipped.
void TForm8::FormShow()
{
    // Redrawing the axes also blanks the plot layer, so the next activation plots on a clean
    // layer.
    latch_.Run([this] { DrawMotorAxes(); });
}

void TForm8::FormActivate()
{
    latch_.Run([this] { PlotMotorCurves(); });
}

double TForm8::TotalResistance() const
{
    return Finite(c_.ArmatureResistance + c_.CircuitResistance);
}

void TForm8::DrawMotorAxes()
{
    TakePlotSize();
    const double emf = m_.BatteryEmf, Kv = m_.RpmPerVolt, R = TotalResistance();
    // Div(emf, R) is the stall current. Below 750 A, the axis runs to half of it; otherwise it is
    // fixed at 250. For example, 12 V and 0.02 ohm give 600 A, so the axis is scaled from 300;
    // 0.01 ohm gives 1200 A, so the axis is scaled from 250.
    CurrentAxis = ScaledAxis(Div(emf, R) < 750 ? Div(emf, 2 * R) : 250);
    // Without a current axis there is no current to work out power and torque from.
    const double Imax = CurrentAxis.Set() ? CurrentAxis.Maximum : 0;
    PowerAxis = ScaledAxis(Finite(emf * Imax));
    // 60 / (2 pi Kv) turns RPM per volt into newton-metres per ampere. With Kv 1000, Imax 60 and a
    // no-load current of 2, the torque is 58 x 0.00955, about 0.55 N m.
    TorqueAxis = ScaledAxis(Div(60 * (Imax - m_.NoLoadCurrent), 2 * std::numbers::pi * Kv));
    // EMF x Kv is the speed with no current drawn: for example, 12 V x 1000 gives 12000 RPM.
    SpeedAxis = ScaledAxis(Finite(emf * Kv));
    // Current runs across the plot's width; the other three quantities share its height.
    PixelsPerAmpere = PixelsPerUnit(W, CurrentAxis);
    PixelsPerRpm = PixelsPerUnit(H, SpeedAxis);
    PixelsPerNm = PixelsPerUnit(H, TorqueAxis);
    PixelsPerWatt = PixelsPerUnit(H, PowerAxis);

    platform::Canvas& axes = StartAxes();
    DrawBottomTicks(axes, CurrentAxis, PixelsPerAmpere, H);
    GridRows grid;
    const int torqueX = W + 44, powerX = W + 90;
    // The speed labels go at the left and draw no grid rows; torque and power pass the same
    // GridRows. The torque label column ends 4 pixels before the power column.
    DrawUprightTicks(axes, SpeedAxis, PixelsPerRpm, W, H, {4, 0, LabelsLeftLimit}, nullptr);
    DrawUprightTicks(axes, TorqueAxis, PixelsPerNm, W, H, {torqueX, torqueX, powerX - 4}, &grid);
    DrawUprightTicks(axes, PowerAxis, PixelsPerWatt, W, H, {powerX, powerX, axes.Width()}, &grid);
}

void TForm8::PlotMotorCurves()
{
    // An unset scale means the axes drawing found no current axis.
    if (!PixelsPerAmpere)
        return; // no current axis: no column stands for a current
    platform::Canvas& plot = Image1->Canvas();
    const double R = TotalResistance();
    for (int x = 1; x <= W; ++x) {
        // For example, at 4 pixels per ampere column 100 stands for 25 A.
        const double I = x / *PixelsPerAmpere;
        if (I < m_.NoLoadCurrent)
            continue;
        const double N = Finite(m_.RpmPerVolt * (m_.BatteryEmf - I * R));
        if (N < 0)
            continue;
        MotorPoint point;
        MotorAtRpm(m_, c_, N, point);
        const struct {
            double value;
            Scale scale;
            QColor colour;
        } dots[] = {{point.Rpm, PixelsPerRpm, Navy},
                    {point.Torque, PixelsPerNm, Red},
                    {point.InputPower, PixelsPerWatt, Blue},
                    {point.Efficiency, PixelsPerPercent, Green}};
        // A curve whose axis has no scale gets no dot.
        for (const auto& dot : dots)
            if (dot.scale)
                plot.SetPixel(x, Row(H, dot.value, *dot.scale), dot.colour);
    }
}

void TForm8::PrintGraph1Click()
{
    PrintClientArea(*this);
}

void TForm8::SaveGraph1Click()
{
    // "MotorGraph1" is the name the save dialog starts with.
    SaveClientArea(*this, "MotorGraph1");
}

} // namespace skyvane::ui
