/*
 * Builds the aerofoil data window as three teal, lowered panels. Each panel holds a polar chart
 * picture with a second image of the same size laid over it at the same offset, and has a centred
 * caption under it. PlotPolars looks up one section's lift and drag at the model's fixed Reynolds
 * number over a sweep of angles and sets yellow pixels on the overlays only, scaled by the
 * background pictures' sizes. FormClose clears the overlays, so the backgrounds stay drawn for
 * later plots.
 */
#include "ui/skyvane2.h"

#include "core/Aerofoil.h"
#include "core/NumberText.h"
#include "ui/Pictures.h"

#include <QMainWindow>

namespace skyvane::ui {

namespace {

const QColor Teal(0, 128, 128);
const QColor Yellow(255, 255, 0);

// Turns a scaled coordinate into a pixel position through Trunc.
int Whole(double value)
{
    return static_cast<int>(Trunc(value));
}

} // namespace

TForm2::TForm2(platform::Platform& platform, Model& model)
    : Form(platform, "Form2", "Aerofoil Data", QSize(485, 492), false), p_(model.Propeller)
{
    SetBorderIcons({.Minimize = true});
    QWidget* c = client();
    // One row per chart: where the created panel, image and label pointers are stored, the panel's
    // place in the client area, the size of both images and which chart picture the background
    // shows.
    const struct {
        platform::Panel** panel;
        platform::Image **background, **overlay;
        platform::Label** label;
        int number; // of the panel and its caption; the images are number and number + 3
        QRect bounds;
        QSize size;
        PolarChart chart;
        const char* caption;
    } charts[] = {{&Panel1,
                   &Image1,
                   &Image4,
                   &Label1,
                   1,
                   {8, 8, 230, 241},
                   {225, 233},
                   PolarChart::LiftByAngle,
                   "CL against Angle of attack "},
                  {&Panel2,
                   &Image2,
                   &Image5,
                   &Label2,
                   2,
                   {246, 8, 230, 241},
                   {225, 233},
                   PolarChart::DragByAngle,
                   "Cd against Angle of attack"},
                  {&Panel3,
                   &Image3,
                   &Image6,
                   &Label3,
                   3,
                   {12, 280, 464, 185},
                   {457, 177},
                   PolarChart::LiftByDrag,
                   "Cl against Cd"}};
    for (const auto& chart : charts) {
        const QRect& b = chart.bounds;
        auto* panel = Make<platform::Panel>(c, QString("Panel%1").arg(chart.number));
        panel->SetBounds(b.x(), b.y(), b.width(), b.height());
        panel->SetColor(Teal);
        panel->SetBevels(platform::Bevel::Lowered, platform::Bevel::Lowered);
        *chart.panel = panel;
        // The points lie over the background at the same place; both are transparent.
        const QPoint inside((b.width() - chart.size.width()) / 2,
                            (b.height() - chart.size.height()) / 2);
        // Both images sit at the centring offset; for the first chart that is (230 - 225) / 2 = 2
        // pixels across and (241 - 233) / 2 = 4 down.
        for (auto [image, number] : {std::pair{chart.background, chart.number},
                                     std::pair{chart.overlay, chart.number + 3}}) {
            *image =
                Make<platform::Image>(panel->widget(), QString("Image%1").arg(number), chart.size);
            (*image)->Move(inside.x(), inside.y());
        }
        (*chart.background)->SetPicture(PolarChartPicture(chart.chart));
        *chart.label = AddLabel(c, chart.caption, b.x(), b.bottom() + 4, b.width(), 18,
                                QString("Label%1").arg(chart.number));
        (*chart.label)->SetFontSize(13);
        (*chart.label)->SetAlignment(Qt::AlignCenter);
    }
    CentreOnScreen();
}

void TForm2::PlotPolars(int Section)
{
    // The scales are taken from the background pictures. The lift-by-angle width also serves the
    // drag-by-angle chart, whose images are made the same 225 pixels wide.
    const int w1 = Image1->Picture().width(), h1 = Image1->Picture().height();
    const int h2 = Image2->Picture().height();
    const int w3 = Image3->Picture().width(), h3 = Image3->Picture().height();
    // 201 angles from -20 to 30 degrees in quarter-degree steps; k stays an integer so the angles
    // are exact multiples of 0.25.
    for (int k = -80; k <= 120; ++k) {
        const double alpha = k * 0.25;
        double cl = 0, cd = 0;
        FoilCoefficients(Section, p_.FixedReynolds, alpha, cl, cd);
        const int x = Whole((k + 80) * 0.005 * w1); // (alpha + 20) / 50 of the width
        // Lift runs from -1 at the bottom to 1.5 at the top: (cl + 1) * 0.4 reaches 1 at cl = 1.5.
        Image4->Canvas().SetPixel(x, h1 - Whole((cl + 1) * 0.4 * h1), Yellow);
        // Drag runs from 0 at the bottom to 0.4 at the top.
        Image5->Canvas().SetPixel(x, h2 - Whole(cd * 2.5 * h2), Yellow);
        // Drag 0 to 0.3 across and lift -0.5 to 1.5 upward; for example cd = 0.15 lands at half
        // the width.
        Image6->Canvas().SetPixel(Whole(cd * (10.0 / 3) * w3), h3 - Whole((cl + 0.5) * 0.5 * h3),
                                  Yellow);
    }
}

void TForm2::FormClose()
{
    // Only the overlays are cleared; the chart pictures beneath are set once, in the constructor.
    for (platform::Image* overlay : {Image4, Image5, Image6})
        overlay->Clear();
}

} // namespace skyvane::ui
