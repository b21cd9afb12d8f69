#include "ui/skyvane3.h"

#include "core/Checked.h"
#include "core/NumberText.h"
#include "core/Planform.h"
#include "ui/Pictures.h"
#include "ui/skyvane1.h"

#include <QMainWindow>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skyvane::ui {

namespace {

constexpr int H = 200; // height of the three pictures
constexpr int W = 202; // width of the two views
constexpr double Pi = std::numbers::pi;
const QColor Teal(0, 128, 128);

int Whole(double value)
{
    return static_cast<int>(Trunc(value));
}

QColor Grey(int level)
{
    return {level, level, level};
}

// The six lines of one view on row y: together they span the projected chord
// k * projection, centred on the picture, each a sixth of it, line j in the grey grey(j).
template <class Shade>
void DrawShades(platform::Canvas& canvas, int y, double k, double projection, Shade grey)
{
    for (int j = 1; j <= 6; ++j) {
        canvas.PenColor = Grey(grey(j));
        canvas.MoveTo(Whole(k * ((j - 1) / 3.0 - 1) * projection * 0.5 + W * 0.5), y);
        canvas.LineTo(Whole(k * (j / 3.0 - 1) * projection * 0.5 + W * 0.5), y);
    }
}

// Four pixels per degree of the blade angle, so the bar reads true on the scale above it.
int BarEnd(double beta)
{
    return Whole(beta * 4 * 180 / Pi);
}

// B is twice the angle of attack in degrees; the colours are the legend's, applied to B.
QColor AttackColour(int b)
{
    if (b < 0)
        return {255, 0, 0};
    if (b <= 10)
        return {0, 255, 255};
    if (b <= 16)
        return {255, 255, 0};
    return {255, 0, 255};
}

} // namespace

TForm3::TForm3(platform::Platform& platform, Model& model, Windows& windows)
    : Form(platform, "Form3", "Selected Blade", QSize(585, 261), false), p_(model.Propeller),
      windows_(windows)
{
    SetBorderIcons({.Minimize = true});
    PlaceFrameAt(QPoint(115, 172));
    QFont font = client()->font();
    font.setPixelSize(11);
    client()->setFont(font);
    QWidget* c = client();

    const struct {
        platform::Panel** panel;
        const char* name;
        QRect bounds;
    } panels[] = {{&Panel1, "Panel1", {8, 2, 321, 225}},
                  {&Panel3, "Panel3", {360, 2, 217, 223}},
                  {&Panel2, "Panel2", {360, 230, 217, 25}}};
    for (const auto& made : panels) {
        auto* panel = Make<platform::Panel>(c, made.name);
        panel->SetBounds(made.bounds.x(), made.bounds.y(), made.bounds.width(),
                         made.bounds.height());
        panel->SetColor(Teal);
        *made.panel = panel;
    }
    Panel1->SetBevels(platform::Bevel::Lowered, platform::Bevel::Lowered);
    Panel3->SetBevels(platform::Bevel::Lowered, platform::Bevel::Lowered);

    // The side view lies over the right part of the front view; both are transparent.
    Image1 = Make<platform::Image>(Panel1->widget(), "Image1", QSize(W, H));
    Image1->Move(4, 14);
    Image2 = Make<platform::Image>(Panel1->widget(), "Image2", QSize(W, H));
    Image2->Move(114, 14);
    Image3 = Make<platform::Image>(Panel3->widget(), "Image3", QSize(207, H));
    Image3->Move(4, 14);

    // The degree scale of the bars, four pixels a degree from the bars' start.
    const struct {
        const char* name;
        const char* caption;
        int x, width;
    } scale[] = {{"Label15", "0", 2, 20},      {"Label14", "5", 24, 18},
                 {"Label11", "10", 42, 20},    {"Label10", "20", 82, 20},
                 {"Label12", "30", 122, 20},   {"Label13", "40", 162, 20},
                 {"Label16", "Pitch", 186, 30}};
    for (const auto& label : scale)
        AddLabel(Panel3->widget(), label.caption, label.x, 1, label.width, 13, label.name);

    const struct {
        const char* name;
        const char* caption;
        QColor colour;
        int x, width;
    } legend[] = {{"Label5", "Angle Att", Qt::white, 6, 56},
                  {"Label6", " < 0", QColor(255, 0, 0), 64, 34},
                  {"Label7", "0 - 10", QColor(0, 255, 255), 100, 38},
                  {"Label8", "10 - 16 ", QColor(255, 255, 0), 140, 42},
                  {"Label9", "16 <", QColor(255, 0, 255), 184, 30}};
    for (const auto& label : legend)
        AddLabel(Panel2->widget(), label.caption, label.x, 5, label.width, 15, label.name)
            ->SetFontColor(label.colour);

    TrackBar1 = Make<platform::TrackBar>(c, "TrackBar1", 0, 100, 10, 100, Qt::Vertical);
    TrackBar1->SetBounds(336, 12, 20, 212);
    TrackBar1->OnChange = [this] { TrackBar1Change(); };

    AddLabel(c, "Front view", 73, 230, 80, 14, "Label1")->SetAlignment(Qt::AlignCenter);
    AddLabel(c, "Side view", 183, 230, 80, 14, "Label2")->SetAlignment(Qt::AlignCenter);
    AddLabel(c, "Spinner %", 270, 229, 64, 14, "Label3")->SetAlignment(Qt::AlignRight);
    AddLabel(c, "Diameter", 270, 244, 64, 14, "Label4")->SetAlignment(Qt::AlignRight);
    Image4 = Make<platform::Image>(c, "Image4", QSize(13, 16));
    Image4->Move(340, 228);
    Image4->SetPicture(ArrowUpPicture(QSize(13, 16)));
}

void TForm3::Draw()
{
    Image1->Canvas().PenWidth = 2;
    Image2->Canvas().PenWidth = 2;
    for (platform::Image* image : {Image1, Image2, Image3})
        image->Clear();
    for (int i = 1; i <= StationCount; ++i)
        DrawStation(i);
}

// A measured blade at station i: its chord [m] and blade angle [rad] from the table, nothing where
// the momentum model has no blade (inside the table's first radius or the spinner).
std::optional<TForm3::Section> TForm3::MeasuredStation(int i) const
{
    const auto& rows = p_.Geometry.Rows;
    const double radiusRatio = i * 0.01;
    const double start = std::max(rows.front().RadiusRatio, p_.SpinnerStations * 0.01);
    if (radiusRatio < start || radiusRatio > rows.back().RadiusRatio)
        return std::nullopt;
    const GeometryRow row = InterpolateGeometry(p_.Geometry, radiusRatio);
    return Section{row.ChordRatio * p_.Diameter / 2, row.BladeAngle * Pi / 180};
}

void TForm3::DrawStation(int i)
{
    double chord = p_.BladeWidth * p_.ChordRatio[i];
    double beta = std::atan(LocalPitch(p_, i) / (p_.Diameter * Pi * i * 0.01));
    if (!p_.Geometry.Rows.empty()) {
        const std::optional<Section> measured = MeasuredStation(i);
        if (!measured)
            return;
        chord = measured->Chord;
        beta = measured->BladeAngle;
    }
    const double s = 2 * H / p_.Diameter; // pixels a metre: the tip radius spans the height
    const double k = s * chord;
    const int y = Whole(H - H * i / double(StationCount));

    DrawShades(Image1->Canvas(), y, k, std::cos(beta),
               [beta](int j) { return Whole(250 - beta * 360 / Pi - 10 * j); });
    DrawShades(Image2->Canvas(), y, k, std::sin(beta),
               [beta](int j) { return Whole(beta * 360 / Pi + 10 + 10 * j); });

    platform::Canvas& plot = Image3->Canvas();
    plot.MoveTo(1, y);
    plot.LineTo(BarEnd(beta), y);
    const double phi =
        std::atan(p_.AirSpeed / (p_.RevsPerSec * Pi * i * p_.Diameter * 0.01)); // advance angle
    const int b = Whole((beta - phi) * 360 / Pi);
    plot.SetPixel(100, y, QColor(0, 0, 255));
    plot.SetPixel(100 + b, y, AttackColour(b));
}

void TForm3::FormActivate()
{
    const int spinner = windows_.Main->UpDown8->Position();
    TrackBar1->SetPosition(100 - Whole(Div(spinner, p_.Diameter * 10)));
}

void TForm3::TrackBar1Change()
{
    // Writes the spinner box, whose change handler runs the spinner steps.
    windows_.Main->UpDown8->SetPosition(Whole(p_.Diameter * (1000 - 10 * TrackBar1->Position())));
}

} // namespace skyvane::ui
