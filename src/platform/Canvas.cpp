#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace skyvane::platform {

Canvas::Canvas(QImage& picture, std::function<void()> changed)
    : picture_(picture), changed_(std::move(changed))
{
}

void Canvas::Plot(int x, int y)
{
    // A wide pen covers PenWidth pixels to the right of and below the point.
    const int width = PenWidth < 1 ? 1 : PenWidth;
    const QRgb colour = PenColor.rgb();
    for (int dy = 0; dy < width; ++dy)
        for (int dx = 0; dx < width; ++dx) {
            const int px = x + dx, py = y + dy;
            if (picture_.valid(px, py))
                picture_.setPixel(px, py, colour);
        }
}

// The points from `start` towards `end` (end left out) whose pen, PenWidth pixels wide towards
// higher coordinates, reaches 0..size-1.
template <class PlotAt> void Canvas::StraightRun(int start, int end, int size, PlotAt plot) const
{
    const int first = 1 - (PenWidth < 1 ? 1 : PenWidth), last = size - 1;
    if (start < end) {
        for (int at = std::max(start, first); at < end && at <= last; ++at)
            plot(at);
    } else {
        for (int at = std::min(start, last); at > end && at >= first; --at)
            plot(at);
    }
}

// Bresenham's line from `from` towards `to`, stopping one pixel short of `to`.
void Canvas::Line(QPoint from, QPoint to)
{
    // A row or a column may run millions of pixels past the picture (a blade drawn at an extreme
    // scale): only the stretch whose pen can reach the picture is walked.
    if (from.y() == to.y() && from.x() != to.x()) {
        StraightRun(from.x(), to.x(), picture_.width(), [&](int x) { Plot(x, from.y()); });
        return;
    }
    if (from.x() == to.x() && from.y() != to.y()) {
        StraightRun(from.y(), to.y(), picture_.height(), [&](int y) { Plot(from.x(), y); });
        return;
    }
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        Plot(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Canvas::MoveTo(int x, int y)
{
    pen_ = {x, y};
}

void Canvas::LineTo(int x, int y)
{
    Line(pen_, {x, y});
    pen_ = {x, y};
    changed_();
}

void Canvas::Polyline(std::span<const QPoint> points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i]);
    changed_();
}

void Canvas::Polyline(std::initializer_list<QPoint> points)
{
    Polyline(std::span<const QPoint>(points.begin(), points.size()));
}

void Canvas::FillRect(const QRect& rect)
{
    const QRect inside = rect.intersected(picture_.rect());
    const QRgb colour = BrushColor.rgb();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            picture_.setPixel(x, y, colour);
    changed_();
}

void Canvas::SetPixel(int x, int y, const QColor& colour)
{
    if (!picture_.valid(x, y))
        return;
    picture_.setPixel(x, y, colour.rgb());
    changed_();
}

QColor Canvas::Pixel(int x, int y) const
{
    return picture_.valid(x, y) ? QColor(picture_.pixel(x, y)) : QColor();
}

// Text is drawn in whole pixels, like the rest of the canvas: no blended edges that would show
// as a fringe on a transparent layer.
QFont Canvas::RasterFont() const
{
    QFont font = Font;
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QSize Canvas::TextExtent(const QString& text) const
{
    const QFontMetrics metrics(RasterFont());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void Canvas::TextOut(int x, int y, const QString& text, int width)
{
    const QSize extent = TextExtent(text);
    if (extent.width() <= width || width <= 0) {
        TextOut(x, y, text);
        return;
    }
    const QFont font = RasterFont();
    QPainter painter(&picture_);
    painter.fillRect(QRect(x, y, width, extent.height()), BrushColor);
    painter.setFont(font);
    painter.setPen(FontColor);
    painter.translate(x, y + QFontMetrics(font).ascent());
    painter.scale(static_cast<double>(width) / extent.width(), 1);
    painter.drawText(0, 0, text);
    painter.end();
    changed_();
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    const QFont font = RasterFont();
    const QFontMetrics metrics(font);
    const QSize extent = TextExtent(text);
    QPainter painter(&picture_);
    painter.fillRect(QRect(QPoint(x, y), extent), BrushColor);
    painter.setFont(font);
    painter.setPen(FontColor);
    painter.drawText(x, y + metrics.ascent(), text);
    painter.end();
    changed_();
}

} // namespace skyvane::platform
