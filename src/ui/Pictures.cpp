#include "ui/Pictures.h"

#include "core/Planform.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <vector>

namespace skyvane::ui {

namespace {

const QColor BladeColour(150, 110, 60);
const QColor Outline(40, 40, 40);

// Smooth edges blend with the ground; whole pixels keep a picture that is drawn onto a
// transparent layer free of a light fringe.
enum class Edges { Smooth, WholePixels };

// A transparent picture with a painter on it and the outline pen set.
class Sketch {
  public:
    explicit Sketch(QSize size, Edges edges = Edges::Smooth) : pixmap_(size)
    {
        pixmap_.fill(Qt::transparent);
        painter_.begin(&pixmap_);
        painter_.setRenderHint(QPainter::Antialiasing, edges == Edges::Smooth);
        painter_.setPen(QPen(Outline, 1));
        if (edges == Edges::WholePixels) {
            QFont font = painter_.font();
            font.setStyleStrategy(QFont::NoAntialias);
            painter_.setFont(font);
        }
    }
    QPainter& Painter() { return painter_; }
    QPixmap Done()
    {
        painter_.end();
        return pixmap_;
    }

  private:
    QPixmap pixmap_;
    QPainter painter_;
};

// One blade from the hub outwards along +x, as a leaf shape of the given length and width.
QPainterPath Blade(double length, double width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(length * 0.3, -width, length * 0.8, -width * 0.8, length, -width * 0.15);
    path.cubicTo(length * 1.02, 0, length * 0.8, width * 0.35, length * 0.45, width * 0.4);
    path.cubicTo(length * 0.25, width * 0.4, length * 0.1, width * 0.25, 0, 0);
    return path;
}

void DrawRotor(QPainter& p, QPointF centre, double radius, int blades)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(BladeColour);
    for (int i = 0; i < blades; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(30 + 360.0 * i / blades);
        p.drawPath(Blade(radius, radius * 0.28));
        p.restore();
    }
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(centre, radius * 0.16, radius * 0.16);
}

// Where a chart's axes cross, and its ticks: at columns along the horizontal axis and at rows
// along the vertical one, each with its label or none.
struct Tick {
    int At;
    const char* Label;
};
struct ChartAxes {
    QSize Size;
    int AxisColumn, AxisRow;
    std::vector<Tick> Columns, Rows;
};

// The places are those of the plot's scales (angle of attack -20..30 degrees across the upper
// charts, CL -1..1.5 and CD 0..0.4 up them; CD 0..0.3 across and CL -0.5..1.5 up the lower one),
// each within a pixel of the value it marks.
ChartAxes AxesOf(PolarChart chart)
{
    const std::vector<Tick> angles = {{22, nullptr}, {44, nullptr},  {65, nullptr}, {110, "5"},
                                      {132, "10"},   {154, nullptr}, {176, nullptr}};
    switch (chart) {
    case PolarChart::LiftByAngle:
        return {{225, 233}, 88, 140, angles, {{46, nullptr}, {93, nullptr}, {187, "-0.5"}}};
    case PolarChart::DragByAngle:
        return {{225, 233}, 88, 232, angles, {{174, "0.1"}, {115, "0.2"}, {57, nullptr}}};
    case PolarChart::LiftByDrag:
        break;
    }
    return {{457, 177},
            1,
            132,
            {{152, "0.1"}, {304, "0.2"}},
            {{44, "1.0"}, {88, nullptr}, {175, nullptr}}};
}

// A small chart frame: white ground, axes along the left and bottom; returns the plot area.
QRectF ChartFrame(QPainter& p, QSize size)
{
    const QRectF frame(1.5, 1.5, size.width() - 3, size.height() - 3);
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(frame);
    const QRectF plot = frame.adjusted(5, 4, -4, -5);
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    return plot;
}

// A curve through points given as fractions of the plot area, (0, 0) at the bottom left.
void Curve(QPainter& p, const QRectF& plot, const QColor& colour,
           std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (QPointF f : points) {
        const QPointF at(plot.left() + f.x() * plot.width(), plot.bottom() - f.y() * plot.height());
        if (first)
            path.moveTo(at);
        else
            path.lineTo(at);
        first = false;
    }
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

QPixmap PropellerPicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    DrawRotor(p, centre, std::min(size.width(), size.height()) * 0.46, 2);
    return sketch.Done();
}

QPixmap DuctedFanPicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double radius = std::min(size.width(), size.height()) * 0.46;
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(centre, radius * 0.84, radius * 0.84);
    DrawRotor(p, centre, radius * 0.8, 6);
    return sketch.Done();
}

QPixmap PlanformPicture(int style, QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const double margin = 4;
    const double length = size.height() - 2 * margin;
    const double halfWidth = (size.width() - 2 * margin) / 2;
    const double axis = size.width() / 2.0;
    // Leading edge on the left, trailing edge on the right: the chord laid symmetrically about
    // the blade's axis, as the planform styles define only the width.
    QPolygonF leading, trailing;
    constexpr int Steps = 60;
    for (int i = 0; i <= Steps; ++i) {
        const double x = std::max(0.01, double(i) / Steps);
        const double y = size.height() - margin - x * length;
        const double w = ChordFunction(style, x) * halfWidth;
        leading << QPointF(axis - w, y);
        trailing.prepend(QPointF(axis + w, y));
    }
    QPainterPath path;
    path.addPolygon(leading + trailing);
    path.closeSubpath();
    p.setBrush(BladeColour);
    p.drawPath(path);
    return sketch.Done();
}

QPixmap SpinnerPicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const double w = size.width(), h = size.height();
    QPainterPath cone;
    cone.moveTo(w * 0.15, h * 0.1);
    cone.cubicTo(w * 0.7, h * 0.1, w * 0.95, h * 0.35, w * 0.95, h * 0.5);
    cone.cubicTo(w * 0.95, h * 0.65, w * 0.7, h * 0.9, w * 0.15, h * 0.9);
    cone.closeSubpath();
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(cone);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(0, h * 0.2, w * 0.15, h * 0.6));
    return sketch.Done();
}

QPixmap MotorPropellerPicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const double w = size.width(), h = size.height();
    // The motor can, seen from the side, with its shaft to the left.
    p.setBrush(QColor(70, 90, 160));
    p.drawRoundedRect(QRectF(w * 0.45, h * 0.3, w * 0.5, h * 0.4), 3, 3);
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(QRectF(w * 0.25, h * 0.46, w * 0.2, h * 0.08));
    // The propeller edge-on.
    p.setBrush(BladeColour);
    p.drawEllipse(QRectF(w * 0.17, h * 0.02, w * 0.1, h * 0.96));
    p.setBrush(QColor(200, 40, 40));
    p.drawChord(QRectF(w * 0.04, h * 0.38, w * 0.3, h * 0.24), 90 * 16, 180 * 16);
    return sketch.Done();
}

QPixmap PolarChartPicture(PolarChart chart)
{
    const ChartAxes axes = AxesOf(chart);
    Sketch sketch(axes.Size, Edges::WholePixels);
    QPainter& p = sketch.Painter();
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const int width = axes.Size.width(), height = axes.Size.height();
    constexpr int TickHalf = 3;
    const QFontMetrics metrics(font);
    // Labels go below the horizontal axis and left of the vertical one where there is room,
    // otherwise on the other side.
    const bool labelsBelow = axes.AxisRow + TickHalf + metrics.height() < height;
    const bool labelsLeft = axes.AxisColumn > 30;

    p.fillRect(QRect(0, axes.AxisRow, width, 1), Qt::black);
    p.fillRect(QRect(axes.AxisColumn, 0, 1, height), Qt::black);
    for (const Tick& tick : axes.Columns) {
        p.fillRect(QRect(tick.At, axes.AxisRow - TickHalf, 1, 2 * TickHalf + 1), Qt::black);
        if (!tick.Label)
            continue;
        const int textWidth = metrics.horizontalAdvance(tick.Label);
        const int top = labelsBelow ? axes.AxisRow + TickHalf + 1
                                    : axes.AxisRow - TickHalf - 1 - metrics.height();
        p.drawText(QRect(tick.At - textWidth / 2, top, textWidth, metrics.height()),
                   Qt::AlignCenter, tick.Label);
    }
    for (const Tick& tick : axes.Rows) {
        p.fillRect(QRect(axes.AxisColumn - TickHalf, tick.At, 2 * TickHalf + 1, 1), Qt::black);
        if (!tick.Label)
            continue;
        const int textWidth = metrics.horizontalAdvance(tick.Label);
        const int left = labelsLeft ? axes.AxisColumn - TickHalf - 2 - textWidth
                                    : axes.AxisColumn + TickHalf + 2;
        p.drawText(QRect(left, tick.At - metrics.height() / 2, textWidth, metrics.height()),
                   Qt::AlignCenter, tick.Label);
    }
    return sketch.Done();
}

QPixmap ArrowUpPicture(QSize size)
{
    Sketch sketch(size, Edges::WholePixels);
    QPainter& p = sketch.Painter();
    const int w = size.width(), h = size.height();
    const int middle = w / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(middle, 0), QPoint(w - 1, middle), QPoint(0, middle)}));
    p.fillRect(QRect(middle - w / 6, middle, 2 * (w / 6) + 1, h - middle), Qt::black);
    return sketch.Done();
}

QPixmap MotorGraphPicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const QRectF plot = ChartFrame(p, size);
    // Against current: speed falling, torque rising, efficiency with its hump.
    Curve(p, plot, QColor(30, 60, 200), {{0, 0.95}, {1, 0.35}});
    Curve(p, plot, QColor(200, 40, 40), {{0.05, 0}, {1, 0.8}});
    Curve(p, plot, QColor(20, 140, 40),
          {{0.03, 0}, {0.12, 0.55}, {0.25, 0.72}, {0.45, 0.68}, {0.7, 0.5}, {1, 0.3}});
    return sketch.Done();
}

QPixmap ResistancePicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const double w = size.width(), h = size.height();
    // Two cells with their terminals, and a resistor in the wire between the terminals.
    for (double x : {0.1, 0.38}) {
        p.setBrush(QColor(70, 90, 160));
        p.drawRect(QRectF(w * x, h * 0.5, w * 0.24, h * 0.42));
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(QRectF(w * (x + 0.08), h * 0.44, w * 0.08, h * 0.06));
    }
    QPainterPath wire;
    wire.moveTo(w * 0.22, h * 0.44);
    wire.lineTo(w * 0.22, h * 0.2);
    const double zigStart = w * 0.3, zigStep = w * 0.06;
    wire.lineTo(zigStart, h * 0.2);
    for (int i = 0; i < 8; ++i)
        wire.lineTo(zigStart + (i + 0.5) * zigStep, h * (i % 2 == 0 ? 0.08 : 0.32));
    wire.lineTo(zigStart + 8 * zigStep, h * 0.2);
    wire.lineTo(w * 0.9, h * 0.2);
    wire.lineTo(w * 0.9, h * 0.7);
    wire.lineTo(w * 0.62, h * 0.7);
    p.setPen(QPen(QColor(160, 60, 20), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wire);
    return sketch.Done();
}

QPixmap LinkedSystemPicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    const QRectF plot = ChartFrame(p, size);
    // Against air speed: thrust falling, efficiency rising to its best and falling again.
    Curve(p, plot, QColor(200, 40, 40), {{0, 0.8}, {0.5, 0.55}, {1, 0.1}});
    Curve(p, plot, QColor(20, 140, 40), {{0, 0}, {0.4, 0.5}, {0.7, 0.6}, {1, 0.35}});
    DrawRotor(p, QPointF(plot.right() - plot.width() * 0.22, plot.top() + plot.height() * 0.2),
              plot.height() * 0.24, 2);
    return sketch.Done();
}

QPixmap CalibrationPicture(QSize size)
{
    Sketch sketch(size);
    QPainter& p = sketch.Painter();
    // A meter: its case, the scale's arc on a light face, and the needle from the arc's centre.
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(3, 5, -3, -5);
    p.setBrush(QColor(230, 200, 60));
    p.drawRoundedRect(box, 4, 4);
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(box.adjusted(4, 4, -4, -box.height() * 0.4));
    const QRectF arc(box.center().x() - box.width() * 0.32, box.top() + box.height() * 0.25,
                     box.width() * 0.64, box.height() * 0.7);
    p.drawArc(arc, 30 * 16, 120 * 16);
    const QPointF pivot = arc.center();
    p.setPen(QPen(QColor(200, 40, 40), 1.6));
    p.drawLine(pivot, pivot + QPointF(box.width() * 0.18, -box.height() * 0.28));
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(pivot, 2, 2);
    return sketch.Done();
}

} // namespace skyvane::ui
