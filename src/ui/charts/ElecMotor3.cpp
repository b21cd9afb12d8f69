#include "ui/charts/ElecMotor3.h"

#include "core/NumberText.h"
#include "platform/CancelWatch.h"
#include "ui/charts/ChartOutput.h"

namespace skyvane::ui {

namespace {

// Why a sweep that ended at its first sample has no curve.
QString WhyNoCurve(const skyvane::Sweep& sweep)
{
    const OperatingPoint& last = sweep.Samples[static_cast<std::size_t>(sweep.Count)];
    const QString at = QString("at %1 km/h").arg(sweep.Count);
    switch (last.Code) {
    case SolveCode::Racing:
        return QString("Motor racing %1 \u2014 no operating point").arg(at);
    case SolveCode::Stalling:
        return QString("Motor stalling %1 \u2014 no operating point").arg(at);
    default:
        return QString("No thrust %1 \u2014 nothing to draw").arg(at);
    }
}

} // namespace

TForm9::TForm9(platform::Platform& platform, Model& model)
    : ChartForm(platform, "Form9", "Linked System Characteristics", 41, 450), model_(model)
{
    Label1 = AddLegend("Label1", "Amps", Red, 8, 60);
    Label2 = AddLegend("Label2", "System Efficiency (Top = 100%)", Green, 150, 220);
    Label3 = AddLegend("Label3", "Thrust N", Navy, 490, 80); // newtons, not newton-metres
    Label4 = AddAxisTitle("Label4", "Air Speed  K.p.h", 48);

    Panel2 = Make<platform::Panel>(client(), "Panel2");
    Panel2->SetBounds(8, 24, 569, 410); // all of Panel1
    Panel2->SetColor(platform::ButtonFace());
    Panel2->SetBevels(platform::Bevel::Raised, platform::Bevel::None);
    Panel2->SetHelpContext(41);
    ProgressBar1 = Make<platform::ProgressBar>(Panel2->widget(), "ProgressBar1", 0, 200);
    ProgressBar1->SetBounds(136, 296, 249, 16);
    Button1 = Make<platform::Button>(Panel2->widget(), "Button1", "Cancel");
    Button1->SetBounds(223, 324, 75, 25);

    PrintGraph1 = AddCommand("PrintGraph1", "Print Graph ", [this] { PrintGraph1Click(); });
    SavePicture1 = AddCommand("SavePicture1", "Save Graph", [this] { SavePicture1Click(); });
    CentreOnScreen();
}

void TForm9::FormCreate()
{
    FirstTime = true;
}

void TForm9::FormShow()
{
    FirstTime = true;
}

void TForm9::LinkSys()
{
    const platform::BusyCursor hourglass(platform());
    ClearNote();
    SweepAirSpeed();
    if (Swept)
        Swept();
    if (FirstTime)
        DrawSystemAxes();
    FirstTime = false;
    if (Samples.Cancelled) {
        const int drawn = Samples.Count < 2 ? 0 : Samples.Count;
        ShowNote(
            QString("Sweep cancelled: %1 of %2 air speeds drawn.").arg(drawn).arg(SweepLimitKmh));
        if (drawn == 0) {
            Image1->Clear();
            FirstTime = true;
            return;
        }
    } else if (Samples.Count < 2) {
        // Nothing to draw: curves of an earlier sweep would pass for this system's, and the next
        // sweep draws axes of its own rather than use scales that nothing was drawn with.
        Image1->Clear();
        ShowNote(WhyNoCurve(Samples));
        FirstTime = true;
        return;
    }
    PlotSystemCurves();
}

void TForm9::SweepAirSpeed()
{
    // Opened just now, the window is not on the screen yet, and no progress would be seen.
    platform().WaitUntilOnScreen(client());
    {
        // Hidden again also when a fault abandons the sweep.
        const platform::ShownDuring shown(*Panel2);
        platform::CancelWatch watch(platform(), Button1);
        WorkBudget budget;
        budget.Cancel = [&watch] { return watch.Cancelled(); };
        skyvane::SweepAirSpeed(
            model_, Samples,
            [this](int done) {
                ProgressBar1->SetPosition(static_cast<int>(Trunc(done * 0.5)));
                return true;
            },
            0, &budget);
    }
    CurrentAxis = ScaledAxis(Samples.CurrentMax);
    ThrustAxis = ScaledAxis(Samples.ThrustMax);
    SpeedAxis = ScaledAxis(Samples.Count);
    SpeedAxis.Maximum = Samples.Count;
}

void TForm9::DrawSystemAxes()
{
    TakePlotSize();
    PixelsPerKmh = PixelsPerUnit(W, SpeedAxis);
    PixelsPerAmpere = PixelsPerUnit(H, CurrentAxis);
    PixelsPerNewton = PixelsPerUnit(H, ThrustAxis);

    platform::Canvas& axes = StartAxes();
    DrawBottomTicks(axes, SpeedAxis, PixelsPerKmh, H);
    GridRows grid;
    DrawUprightTicks(axes, ThrustAxis, PixelsPerNewton, W, H, {W + 52, W + 52, axes.Width()},
                     &grid);
    DrawUprightTicks(axes, CurrentAxis, PixelsPerAmpere, W, H, {10, 0, LabelsLeftLimit}, &grid);
}

void TForm9::PlotSystemCurves()
{
    const int K = Samples.Count;
    // A sweep that ended at its first sample has nothing to draw: joining it to a second sample
    // would draw a value of an earlier sweep.
    if (K < 2 || !PixelsPerKmh)
        return;
    const double perKmh = *PixelsPerKmh;
    const int last = Samples.Cancelled ? K : K - 1;
    const auto sample = [this](int k) -> const OperatingPoint& {
        return Samples.Samples[static_cast<std::size_t>(k)];
    };
    const struct {
        Scale scale;
        double OperatingPoint::*value;
        QColor colour;
    } curves[] = {{PixelsPerAmpere, &OperatingPoint::Current, Red},
                  {PixelsPerNewton, &OperatingPoint::Thrust, Navy},
                  {PixelsPerPercent, &OperatingPoint::Efficiency, Green}};
    platform::Canvas& plot = Image1->Canvas();
    plot.PenWidth = 1;
    for (const auto& curve : curves) {
        if (!curve.scale)
            continue;
        plot.PenColor = curve.colour;
        plot.MoveTo(WholePixels(perKmh), Row(H, sample(1).*curve.value, *curve.scale));
        int j = 1;
        do {
            ++j;
            plot.LineTo(WholePixels(perKmh * j), Row(H, sample(j).*curve.value, *curve.scale));
        } while (j < last);
    }
}

void TForm9::PrintGraph1Click()
{
    PrintClientArea(*this);
}

void TForm9::SavePicture1Click()
{
    SaveClientArea(*this, "SystemGraph1");
}

} // namespace skyvane::ui
