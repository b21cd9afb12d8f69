#pragma once
// The linked system chart: motor current, thrust and system efficiency against air speed, from
// the operating points of motor, gearing and propeller solved at 1, 2, ... km/h. LinkSys sweeps
// under the hourglass with a progress panel over the chart, draws the axes from the first sweep
// after the window was shown, and joins the samples with lines; later sweeps draw over the same
// axes with the same scales. A sweep that ends at its first sample has nothing to draw: it clears
// the curves and writes why on the chart. Escape or the progress panel's Cancel button stops a
// sweep: the samples solved before are drawn, all of them, and the chart says so. Closing blanks
// both layers.

#include "Model.h"
#include "matching/Linker.h"
#include "ui/charts/ChartForm.h"

namespace skyvane::ui {

class TForm9 : public ChartForm {
  public:
    TForm9(platform::Platform& platform, Model& model);

    void FormCreate();
    void FormShow() override;

    // Sweep, the axes when the window was shown since the last drawing, the curves.
    void LinkSys();
    // The sweep with its progress shown, then the axes it needs.
    void SweepAirSpeed();
    // The scales from the sweep's axes, and the axes layer drawn with them; the plot layer blank.
    void DrawSystemAxes();
    // Samples 1 to K - 1 joined by lines (1 and 2 when K is 2): the sample that ended the sweep is
    // not drawn. A cancelled sweep has no such sample: 1 to K.
    void PlotSystemCurves();

    void PrintGraph1Click();
    void SavePicture1Click();

    platform::Label *Label1, *Label2, *Label3, *Label4;
    platform::Panel* Panel2; // the progress panel, over the chart during a sweep
    platform::ProgressBar* ProgressBar1;
    platform::Button* Button1; // Cancel, on the progress panel
    QAction *PrintGraph1, *SavePicture1;

    // The last sweep (K = Samples.Count) and its axes; the speed axis ends at K itself.
    skyvane::Sweep Samples;
    ChartAxis CurrentAxis, ThrustAxis, SpeedAxis;
    // What the axes drawing leaves for the plotting besides the plot's size: pixels per km/h,
    // ampere and newton.
    Scale PixelsPerKmh, PixelsPerAmpere, PixelsPerNewton;
    bool FirstTime = true;
    // Run after each sweep, before the drawing, for a window that reads the new samples.
    platform::Handler Swept;

  private:
    Model& model_;
};

} // namespace skyvane::ui
