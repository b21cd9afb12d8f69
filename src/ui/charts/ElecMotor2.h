#pragma once
// The motor characteristics chart: speed, torque, input power and efficiency of the motor
// against the current it draws, for the motor and circuit as they are set now. The axes layer is
// drawn when the window is made and each time it is shown; each activation sets one dot per
// column and curve on the plot layer, over what the layer holds, with the scales of the last
// axes drawn. Closing blanks both layers.

#include "Model.h"
#include "ui/EventLatch.h"
#include "ui/charts/ChartForm.h"

namespace skyvane::ui {

class TForm8 : public ChartForm {
  public:
    TForm8(platform::Platform& platform, Model& model);

    void FormCreate();
    void FormShow() override;
    void FormActivate() override;

    // The scales from the motor and circuit, and the axes layer drawn with them; the plot layer
    // blank.
    void DrawMotorAxes();
    // One dot per column and curve, from the no-load current up.
    void PlotMotorCurves();

    void PrintGraph1Click();
    void SaveGraph1Click();

    platform::Label *Label1, *Label2, *Label3, *Label4, *Label5;
    QAction *PrintGraph1, *SaveGraph1;

    // What the axes drawing leaves for the plotting besides the plot's size: the axes, and pixels
    // per ampere, RPM, N m and watt.
    ChartAxis CurrentAxis, PowerAxis, TorqueAxis, SpeedAxis;
    Scale PixelsPerAmpere, PixelsPerRpm, PixelsPerNm, PixelsPerWatt;

  private:
    double TotalResistance() const;

    const MotorState& m_;
    const CircuitState& c_;
    EventLatch latch_;
};

} // namespace skyvane::ui
