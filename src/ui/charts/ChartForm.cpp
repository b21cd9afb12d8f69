#include "ui/charts/ChartForm.h"

#include "core/NumberText.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace skyvane::ui {

namespace {

constexpr QSize ClientSize(584, 438);
constexpr int PlotHeight = 350;
constexpr int NoteMargin = 10; // between the plot layer's edges and a note
// Far enough off any layer to be clipped, near enough to stay an int.
constexpr double OffLayer = 1e6;

QString Label(double value)
{
    return QString::fromStdString(FormatGeneral(value));
}

// The number of the last tick: trunc(maximum / tick).
int LastTick(const ChartAxis& axis)
{
    return WholePixels(axis.Maximum / axis.Tick);
}

// Ticks less than a pixel apart land on one another, the later over the earlier: only the last
// of those at one place is drawn. The picture is the same, and an axis of a million ticks (a
// maximum far above a million, with ticks of a million) takes no longer to draw than one of ten.
bool HiddenByNext(const ChartAxis& axis, const Scale& scale, int i, int last)
{
    return i < last &&
           WholePixels(*scale * (i + 1) * axis.Tick) == WholePixels(*scale * i * axis.Tick);
}

} // namespace

ChartAxis ScaledAxis(double cover)
{
    ChartAxis axis;
    ScaleAxis(axis.Tick, axis.Maximum, cover);
    return axis;
}

Scale PixelsPerUnit(int pixels, const ChartAxis& axis)
{
    if (!axis.Set())
        return std::nullopt;
    return pixels / axis.Maximum;
}

int WholePixels(double value)
{
    if (!(value > -OffLayer))
        return static_cast<int>(-OffLayer);
    if (!(value < OffLayer))
        return static_cast<int>(OffLayer);
    return static_cast<int>(Trunc(value));
}

int Row(int H, double value, double scale)
{
    return H - WholePixels(value * scale);
}

void DrawFrame(platform::Canvas& axes, int W, int H)
{
    axes.Polyline({{W + PlotLeft, H + PlotTop}, {PlotLeft, H + PlotTop}, {PlotLeft, PlotTop}});
}

void DrawBottomTicks(platform::Canvas& axes, const ChartAxis& axis, const Scale& scale, int H)
{
    if (!scale)
        return;
    const int last = LastTick(axis);
    for (int i = 0; i <= last; ++i) {
        if (HiddenByNext(axis, scale, i, last))
            continue;
        const int p = WholePixels(*scale * i * axis.Tick);
        axes.MoveTo(PlotLeft + p, PlotTop);
        axes.LineTo(PlotLeft + p, H + PlotTop);
        axes.TextOut(32 + p, H + 16, Label(i * axis.Tick));
    }
}

void DrawUprightTicks(platform::Canvas& axes, const ChartAxis& axis, const Scale& scale, int W,
                      int H, const LabelColumn& labels, GridRows* grid)
{
    if (!scale)
        return;
    const int last = LastTick(axis);
    for (int i = 0; i <= last; ++i) {
        if (HiddenByNext(axis, scale, i, last))
            continue;
        const int q = H - WholePixels(*scale * i * axis.Tick);
        const int row = q + PlotTop;
        const auto near = [row](int drawn) { return std::abs(drawn - row) <= 1; };
        if (grid && std::none_of(grid->begin(), grid->end(), near)) {
            axes.MoveTo(PlotLeft, row);
            axes.LineTo(W + PlotLeft, row);
            grid->push_back(row);
        }
        const QString label = Label(i * axis.Tick);
        const int width = axes.TextExtent(label).width();
        const int x = std::max(labels.Leftmost, std::min(labels.X, labels.Limit - width));
        axes.TextOut(x, q, label, labels.Limit - x);
    }
}

// ---- The window

ChartForm::ChartForm(platform::Platform& platform, const QString& name, const QString& caption,
                     int helpContext, int plotWidth)
    : Form(platform, name, caption, ClientSize, false)
{
    SetBorderIcons({});
    QFont font = client()->font();
    font.setPixelSize(11); // the layers' canvases take it for the axis labels
    client()->setFont(font);
    SetHelpContext(client(), helpContext);
    auto* ground = Make<platform::Panel>(client(), "Ground");
    ground->SetBounds(0, 0, ClientSize.width(), ClientSize.height());
    ground->SetColor(Qt::white);

    Panel1 = Make<platform::Panel>(client(), "Panel1");
    Panel1->SetBounds(8, 24, 569, 410);
    Panel1->SetColor(Qt::white);
    Panel1->SetBevels(platform::Bevel::None, platform::Bevel::Lowered);
    Panel1->SetHelpContext(helpContext);
    // The plot layer is made last, so that it lies over the axes layer.
    Image2 = Make<platform::Image>(Panel1->widget(), "Image2", QSize(553, 393));
    Image2->Move(8, 8);
    Image1 = Make<platform::Image>(Panel1->widget(), "Image1", QSize(plotWidth, PlotHeight));
    Image1->Move(8 + PlotLeft, 8 + PlotTop);

    // Made after the layers, so that it lies over them.
    Note = AddLabel(Panel1->widget(), "", 8 + PlotLeft + NoteMargin, 8 + PlotTop + NoteMargin,
                    plotWidth - 2 * NoteMargin, 0, "Note");
    Note->SetFontSize(13);
    Note->SetAlignment(Qt::AlignCenter);
    Note->SetWordWrap(true);
    Note->SetColor(Qt::white);
    Note->widget()->setFrameShape(QFrame::Box);
    Note->widget()->setMargin(4);
    Note->SetVisible(false);

    PopupMenu1 = AddPopupMenu(client(), "PopupMenu1");
}

void ChartForm::ShowNote(const QString& text)
{
    Note->SetCaption(text);
    QLabel* label = Note->widget();
    label->resize(label->width(), label->heightForWidth(label->width()));
    Note->SetVisible(true);
}

void ChartForm::ClearNote()
{
    Note->SetVisible(false);
    Note->SetCaption("");
}

platform::Label* ChartForm::AddLegend(const QString& name, const QString& caption,
                                      const QColor& colour, int x, int width)
{
    platform::Label* legend = AddLabel(client(), caption, x, 4, width, 17, name);
    legend->SetFontSize(13);
    legend->SetFontColor(colour);
    return legend;
}

platform::Label* ChartForm::AddAxisTitle(const QString& name, const QString& caption, int x)
{
    return AddLabel(Panel1->widget(), caption, x, 388, 120, 16, name);
}

QAction* ChartForm::AddCommand(const QString& name, const QString& caption,
                               const platform::Handler& handler)
{
    return AddMenuItem(PopupMenu1, name, caption, handler);
}

void ChartForm::TakePlotSize()
{
    W = Image1->Picture().width();
    H = Image1->Picture().height();
    PixelsPerPercent = H * 0.01;
}

platform::Canvas& ChartForm::StartAxes()
{
    Image1->Clear();
    Image2->Clear();
    platform::Canvas& axes = Image2->Canvas();
    DrawFrame(axes, W, H);
    return axes;
}

void ChartForm::FormClose()
{
    Image2->Clear();
    Image1->Clear();
    ClearNote();
}

} // namespace skyvane::ui
