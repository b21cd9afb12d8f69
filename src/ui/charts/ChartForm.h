#pragma once
// What the two chart windows share. The window is white, of fixed size with the system menu only,
// centred on the screen; its legends stand in a row at the top, and below them a white panel
// holds two transparent layers: the axes layer, and over it the plot layer, whose corner lies 40
// pixels right of and 8 below the axes layer's. A pop-up menu prints or saves the window.
//
// Beside it, the drawing of the axes on the axes layer: the frame, and ticks with their grid
// lines and labels, at the places that the plot layer's scales put the tick values.

#include "charts/markers.h"
#include "platform/Form.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace skyvane::ui {

// The plot layer's corner on the axes layer.
inline constexpr int PlotLeft = 40;
inline constexpr int PlotTop = 8;

// The curves' colours.
inline const QColor Navy(0, 0, 128);
inline const QColor Green(0, 128, 0);
inline const QColor Red(255, 0, 0);
inline const QColor Blue(0, 0, 255);

// An axis as ScaleAxis makes it: the tick interval and the maximum. An axis with nothing to cover
// (a value of zero or below) has no maximum: it gets no ticks and no curve.
struct ChartAxis {
    double Tick = 0;
    double Maximum = AxisNotSet;
    bool Set() const { return Maximum != AxisNotSet; }
};
ChartAxis ScaledAxis(double cover);

// Pixels per unit of an axis `pixels` long; nothing for an axis without a maximum.
using Scale = std::optional<double>;
Scale PixelsPerUnit(int pixels, const ChartAxis& axis);

// trunc as a pixel coordinate. Values far off the layer stay far off it (clipping hides them).
int WholePixels(double value);
// The row of a value on a layer `H` high, zero at the bottom edge: H - trunc(value * scale).
int Row(int H, double value, double scale);

// The bottom axis and the left one as one line, on the axes layer of a plot W x H.
void DrawFrame(platform::Canvas& axes, int W, int H);
// The bottom axis's ticks: a vertical grid line each, the value written below the axis.
void DrawBottomTicks(platform::Canvas& axes, const ChartAxis& axis, const Scale& scale, int H);
// The rows of the horizontal grid lines drawn so far on an axes layer.
using GridRows = std::vector<int>;
// Where an upright axis's labels are written: at X, and within [Leftmost, Limit). A label that
// would reach Limit (the axis, or the next column of labels) moves left as far as Leftmost, and
// one wider than all that room is narrowed into it: no label runs into what stands beside it.
struct LabelColumn {
    int X, Leftmost, Limit;
};
// An upright axis's ticks, the values written in their column, with horizontal grid lines
// (entered in `grid`) or without (no `grid`). A tick on a row next to a grid line already drawn
// has that line for its own: two lines on neighbouring rows would show as one twice as thick.
void DrawUprightTicks(platform::Canvas& axes, const ChartAxis& axis, const Scale& scale, int W,
                      int H, const LabelColumn& labels, GridRows* grid);
// The room left of the upright axis for its labels, a gap before the axis kept free.
inline constexpr int LabelsLeftLimit = PlotLeft - 1;

class ChartForm : public platform::Form {
  public:
    // Blanks both layers; the next opening starts afresh.
    void FormClose() override;

    platform::Panel* Panel1;
    platform::Image* Image2; // the axes layer
    platform::Image* Image1; // the plot layer, over the axes layer
    QMenu* PopupMenu1;
    // A note written on the chart, at the top of the plot, over the curves and the grid: why
    // there is nothing (or not everything) to see. Printed and saved with the chart.
    platform::Label* Note;
    void ShowNote(const QString& text);
    void ClearNote();

    // The plot layer's size as the last axes drawing took it, and its scale of efficiency.
    int W = 0, H = 0;
    double PixelsPerPercent = 0;

  protected:
    // A chart of client 584 x 438 whose plot layer is `plotWidth` x 350; `helpContext` holds for
    // the window and its panel.
    ChartForm(platform::Platform& platform, const QString& name, const QString& caption,
              int helpContext, int plotWidth);

    // A legend in the row at the top, in its curve's colour.
    platform::Label* AddLegend(const QString& name, const QString& caption, const QColor& colour,
                               int x, int width);
    // The title of the bottom axis, under its labels.
    platform::Label* AddAxisTitle(const QString& name, const QString& caption, int x);
    QAction* AddCommand(const QString& name, const QString& caption,
                        const platform::Handler& handler);

    // W and H from the plot layer, and 100 % at its top edge.
    void TakePlotSize();
    // Both layers blank and the frame drawn: the axes layer's canvas, for the ticks.
    platform::Canvas& StartAxes();
};

} // namespace skyvane::ui
