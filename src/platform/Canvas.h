#pragma once
// A drawing surface over a picture, with the pixel rules the windows' drawing code is written to: a
// pen (colour, width) that draws lines from the current position without their end pixel, a
// brush that fills rectangles and the ground of text, single pixels, and text in the canvas font.
// Everything outside the picture is clipped without complaint (the charts put zero values one
// row below their layer). Lines are rasterised here, not by the paint engine, so that every
// pixel is where the windows' arithmetic puts it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <span>

namespace skyvane::platform {

class Canvas {
  public:
    // Draws on `picture` (kept by the caller); `changed` runs after every drawing operation.
    Canvas(QImage& picture, std::function<void()> changed);

    QColor PenColor = Qt::black;
    int PenWidth = 1;
    QColor BrushColor = Qt::white;
    QFont Font;
    QColor FontColor = Qt::black;

    void MoveTo(int x, int y);
    // From the pen position to (x, y), the end pixel excluded; the pen position moves there.
    void LineTo(int x, int y);
    QPoint PenPos() const { return pen_; }
    // Lines joining the points in turn, the last point excluded; the pen position is left alone.
    void Polyline(std::span<const QPoint> points);
    void Polyline(std::initializer_list<QPoint> points);
    // The rectangle in the brush colour.
    void FillRect(const QRect& rect);
    void SetPixel(int x, int y, const QColor& colour);
    QColor Pixel(int x, int y) const; // invalid outside the picture
    // Text with its top-left corner at (x, y), on a ground of the brush colour.
    void TextOut(int x, int y, const QString& text);
    // The same, narrowed sideways to `width` pixels when it is wider than that.
    void TextOut(int x, int y, const QString& text, int width);
    QSize TextExtent(const QString& text) const;
    int Width() const { return picture_.width(); }
    int Height() const { return picture_.height(); }

  private:
    void Plot(int x, int y); // one pen stamp
    void Line(QPoint from, QPoint to);
    template <class PlotAt> void StraightRun(int start, int end, int size, PlotAt plot) const;
    QFont RasterFont() const;

    QImage& picture_;
    std::function<void()> changed_;
    QPoint pen_{0, 0};
};

} // namespace skyvane::platform
