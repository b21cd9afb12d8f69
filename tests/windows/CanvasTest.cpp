// The drawing surfaces the blade, aerofoil and chart windows draw on, pixel by pixel.

#include "Driving.h"
#include "core/Faults.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/ScriptedServices.h"

#include <QMainWindow>
#include <QProgressBar>

#include <vector>

using namespace skyvane;
using namespace skyvane::platform;
using namespace skyvane::testing;

namespace {

const QColor White(255, 255, 255), Black(0, 0, 0), Red(255, 0, 0), Teal(0, 128, 128);

class CanvasTest : public ::testing::Test {
  protected:
    CanvasTest() : picture(20, 12, QImage::Format_RGB32), canvas(picture, [this] { ++changes; })
    {
        picture.fill(Qt::white);
    }
    // The pixels in the colour, as (x, y) pairs in row order.
    std::vector<QPoint> Inked(const QColor& colour) const
    {
        std::vector<QPoint> found;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (QColor(picture.pixel(x, y)) == colour)
                    found.emplace_back(x, y);
        return found;
    }
    QImage picture;
    int changes = 0;
    Canvas canvas;
};

// A form with the panels and images the drawing windows are made of.
class Drawing : public Form {
  public:
    explicit Drawing(Platform& platform)
        : Form(platform, "Drawing", "Drawing", QSize(200, 120), false)
    {
        panel = Make<Panel>(client(), "Panel");
        panel->SetBounds(10, 10, 100, 80);
        panel->SetColor(Teal);
        panel->SetBevels(Bevel::Lowered, Bevel::Lowered);
        image = Make<Image>(panel->widget(), "Image", QSize(60, 40));
        image->Move(20, 20);
        progressPanel = Make<Panel>(client(), "ProgressPanel");
        progressPanel->SetBounds(120, 10, 70, 40);
        progressPanel->SetVisible(false);
        bar = Make<ProgressBar>(progressPanel->widget(), "Bar", 0, 200);
        bar->SetBounds(5, 10, 60, 16);
        vertical = Make<TrackBar>(client(), "Vertical", 0, 100, 10, 100, Qt::Vertical);
        vertical->SetBounds(120, 55, 24, 60);
    }
    Panel *panel, *progressPanel;
    Image* image;
    ProgressBar* bar;
    TrackBar* vertical;
};

class DrawingTest : public ::testing::Test {
  protected:
    ScriptedServices services;
    Platform platform{services};
    Drawing form{platform};
};

} // namespace

// Each case starts on a fresh white picture. Every line inks from its start up to but not
// including its end, so "leftwards" from 6 to 2 inks columns 3 to 6. "a point" inks nothing.
// Whatever was drawn, the pen is left on the end point.
TEST_F(CanvasTest, LinesLeaveOutTheirEndPixel)
{
    const struct {
        const char* what;
        QPoint from, to;
        std::vector<QPoint> pixels;
    } cases[] = {
        {"horizontal", {2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"leftwards", {6, 3}, {2, 3}, {{3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"vertical", {4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {"diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {"shallow", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"a point", {5, 5}, {5, 5}, {}},
    };
    for (const auto& c : cases) {
        // The picture is shared by all cases, so it is whitened again before each one. Otherwise
        // pixels from an earlier case would show up in Inked.
        picture.fill(Qt::white);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        EXPECT_EQ(Inked(Black), c.pixels) << c.what;
        EXPECT_EQ(canvas.PenPos(), c.to) << c.what;
    }
}

// Each case's expected pixels come from the same rule the comment states, worked out independently
// of Canvas. So the million-pixel ends are checked without building million-entry lists.
TEST_F(CanvasTest, RowsAndColumnsFarBeyondThePictureInkWhatTheirPenReaches)
{
    // The picture is 20 x 12. A row or column stamps the pen at every point from its start
    // towards its end, the end left out; the pen covers `width` pixels right of and below each
    // point. Ends a million pixels away, either way round, and a wide pen straddling an edge.
    const int far = 1000000;
    const struct {
        const char* what;
        int width;
        QPoint from, to;
    } cases[] = {
        {"row through", 1, {-far, 3}, {far, 3}},
        {"row backwards", 1, {far, 3}, {-far, 3}},
        {"row ending inside", 1, {-far, 3}, {7, 3}},
        {"row from inside", 1, {12, 3}, {-far, 3}},
        {"row of a wide pen ending at the first column", 2, {-far, 3}, {0, 3}},
        {"row of a wide pen from left of the picture", 3, {-2, 3}, {far, 3}},
        {"backwards to just left of the picture", 2, {far, 3}, {-1, 3}},
        {"column through", 2, {4, -far}, {4, far}},
        {"column backwards", 1, {4, far}, {4, 2}},
        {"row wholly right of the picture", 1, {20, 3}, {far, 3}},
        {"row just above, wide pen", 2, {-far, -1}, {far, -1}},
        {"row below the picture", 1, {-far, 12}, {far, 12}},
    };
    for (const auto& c : cases) {
        const bool row = c.from.y() == c.to.y();
        const int start = row ? c.from.x() : c.from.y(), end = row ? c.to.x() : c.to.y();
        const int across = row ? c.from.y() : c.from.x();
        // Works out the run of stamped points along the line, with the end left out either way
        // round. For {far, 3} to {-1, 3}, start > end, so low = -1 + 1 = 0 and high = far. For
        // {-far, 3} to {7, 3}, low = -far and high = 6.
        const int low = start < end ? start : end + 1, high = start < end ? end - 1 : start;
        std::vector<QPoint> expected;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int along = row ? x : y, side = row ? y : x;
                // The pen stretches the run by width - 1 past high, and the covered band by width
                // - 1 past across. So "row just above, wide pen" (across -1, width 2) inks row 0.
                // "row of a wide pen ending at the first column" (high -1, width 2) reaches column
                // 0. "row wholly right" (low 20) inks nothing in a 20-wide picture.
                if (along >= low && along <= high + c.width - 1 && side >= across &&
                    side <= across + c.width - 1)
                    expected.push_back({x, y});
            }
        // PenWidth stays on the canvas from case to case, so it is set anew each time rather than
        // left at an earlier case's width.
        canvas.PenWidth = c.width;
        picture.fill(Qt::white);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        EXPECT_EQ(Inked(Black), expected) << c.what;
        EXPECT_EQ(canvas.PenPos(), c.to) << c.what;
    }
}

// The end pixel (6, 5) is left out of the stamped points, yet it is inked. The 2-wide pen stamped
// at (5, 5) reaches column 6, and every point also covers row 6 below.
TEST_F(CanvasTest, WidePenCoversPixelsRightOfAndBelowTheLine)
{
    canvas.PenWidth = 2;
    canvas.PenColor = QColor(90, 90, 90);
    canvas.MoveTo(3, 5);
    canvas.LineTo(6, 5);
    EXPECT_EQ(
        Inked(QColor(90, 90, 90)),
        (std::vector<QPoint>{{3, 5}, {4, 5}, {5, 5}, {6, 5}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));
}

// Each segment leaves out its end as LineTo does. (1, 4) to (1, 1) inks rows 4, 3 and 2. (1, 1) to
// (4, 1) inks columns 1 to 3, and (4, 1) stays white. PenPos is expected back at the MoveTo point.
TEST_F(CanvasTest, PolylineJoinsThePointsAndLeavesThePenWhereItWas)
{
    canvas.MoveTo(9, 9);
    canvas.Polyline({{1, 4}, {1, 1}, {4, 1}});
    EXPECT_EQ(Inked(Black), (std::vector<QPoint>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(canvas.PenPos(), QPoint(9, 9));
}

TEST_F(CanvasTest, EverythingOutsideThePictureIsClippedSilently)
{
    canvas.SetPixel(-1, 0, Red);
    canvas.SetPixel(20, 5, Red);
    canvas.SetPixel(5, 12, Red); // the row just below, where a chart puts its zero values
    canvas.MoveTo(-5, 2);
    canvas.LineTo(25, 2);
    // The opaque text box starting at column 15 covers row 2. So row 2 keeps the line's black only
    // up to column 14, as the checks below expect.
    canvas.TextOut(15, 0, "far beyond the edge");
    canvas.BrushColor = Red;
    // Of the 10 x 10 rectangle, only the 2 x 2 corner inside the 20 x 12 picture is expected red.
    canvas.FillRect(QRect(18, 10, 10, 10));
    EXPECT_EQ(Inked(Red), (std::vector<QPoint>{{18, 10}, {19, 10}, {18, 11}, {19, 11}}));
    // Asking for a pixel off the picture gives an invalid QColor rather than a colour.
    EXPECT_FALSE(canvas.Pixel(20, 5).isValid());
    EXPECT_EQ(canvas.Pixel(0, 2), Black);  // the line ran from the first column
    EXPECT_EQ(canvas.Pixel(14, 2), Black); // up to the text
}

TEST_F(CanvasTest, FillAndTextUseTheBrushAndTheCanvasFont)
{
    canvas.BrushColor = Red;
    canvas.FillRect(QRect(2, 2, 3, 2));
    EXPECT_EQ(Inked(Red), (std::vector<QPoint>{{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}));

    // A teal picture, so the text's white background can be told apart from pixels the text never
    // touched.
    QImage text(80, 30, QImage::Format_RGB32);
    text.fill(Teal);
    int drawn = 0;
    // A second canvas with its own counter. Only TextOut should bump it; TextExtent just measures,
    // hence the single change expected below.
    Canvas on(text, [&] { ++drawn; });
    on.Font.setPixelSize(11);
    on.TextOut(4, 6, "40");
    const QSize extent = on.TextExtent("40");
    // Opaque: the whole extent is the brush's white or the font's black, nothing blended.
    for (int y = 6; y < 6 + extent.height(); ++y)
        for (int x = 4; x < 4 + extent.width(); ++x) {
            const QColor c(text.pixel(x, y));
            EXPECT_TRUE(c == White || c == Black) << x << "," << y;
        }
    // The column just left of the text's start is expected untouched.
    EXPECT_EQ(QColor(text.pixel(3, 6)), Teal);
    EXPECT_EQ(drawn, 1);
}

// Three drawings change the picture: the line, the in-range pixel and the fill. MoveTo draws
// nothing, and the clipped SetPixel changes nothing, so neither is expected to count.
TEST_F(CanvasTest, EveryDrawingTellsThePictureChanged)
{
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 3);
    canvas.SetPixel(1, 1, Red);
    canvas.SetPixel(-1, 1, Red); // clipped: nothing changed
    canvas.FillRect(QRect(0, 0, 2, 2));
    EXPECT_EQ(changes, 3);
}

// The image lies on a teal panel. Pixels it holds in white are expected to let the teal through,
// and other colours to cover it.
TEST_F(DrawingTest, ImageShowsThePanelWhereverItIsWhite)
{
    Activate(form.window());
    Canvas& canvas = form.image->Canvas();
    canvas.SetPixel(5, 5, Red);
    canvas.PenColor = Black;
    canvas.MoveTo(0, 10);
    canvas.LineTo(10, 10);
    // Lets the pending repaint run before the panel is grabbed.
    QApplication::processEvents();
    const QImage shown = form.panel->widget()->grab().toImage();
    const QPoint at(20, 20); // the image's place on the panel
    EXPECT_EQ(shown.pixelColor(at + QPoint(5, 5)), Red);
    EXPECT_EQ(shown.pixelColor(at + QPoint(3, 10)), Black);
    EXPECT_EQ(shown.pixelColor(at + QPoint(30, 30)), Teal); // never drawn: transparent
    canvas.BrushColor = White;
    canvas.FillRect(QRect(0, 0, 60, 40)); // blanked white: transparent again
    QApplication::processEvents();
    EXPECT_EQ(form.panel->widget()->grab().toImage().pixelColor(at + QPoint(5, 5)), Teal);

    canvas.SetPixel(1, 1, Red);
    // Clear is expected to reset the picture to white without drawing through the canvas.
    form.image->Clear();
    EXPECT_EQ(form.image->Picture().pixelColor(1, 1), White);
}

// The 100 x 80 panel has two lowered bevels. Rows 0 and 1 are expected in shadow grey, column 0 in
// grey too, and the bottom row and column 98 in white. Row 2 is the first row of the panel's own
// teal.
TEST_F(DrawingTest, PanelBevelsAreDrawnAtItsEdgeOuterThenInner)
{
    Activate(form.window());
    const QImage shown = form.panel->widget()->grab().toImage();
    const QColor shadow(128, 128, 128);
    // Lowered: dark above and left, light below and right, twice.
    EXPECT_EQ(shown.pixelColor(40, 0), shadow);
    EXPECT_EQ(shown.pixelColor(40, 1), shadow);
    EXPECT_EQ(shown.pixelColor(0, 40), shadow);
    EXPECT_EQ(shown.pixelColor(40, 79), White);
    EXPECT_EQ(shown.pixelColor(98, 40), White);
    EXPECT_EQ(shown.pixelColor(40, 2), Teal);
}

// The position starts at 100. Up goes to 99, the first Down to 100, and the second Down stays at
// 100, so it raises no change. PageUp then steps 10, to 90. That gives the three changes counted.
TEST_F(DrawingTest, VerticalTrackBarHasItsMinimumAtTheTopAndMovesAsDrawn)
{
    int changes = 0;
    form.vertical->OnChange = [&] { ++changes; };
    Activate(form.window());
    QSlider* slider = form.vertical->widget();
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksLeft);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Up); // the thumb goes up: towards the minimum
    EXPECT_EQ(form.vertical->Position(), 99);
    QTest::keyClick(slider, Qt::Key_Down);
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(form.vertical->Position(), 100); // held at the bottom end
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(form.vertical->Position(), 90);
    EXPECT_EQ(changes, 3);
    // The thumb of position 0 is drawn at the top, 100 at the bottom.
    form.vertical->SetPosition(0);
    const QImage top = slider->grab().toImage();
    form.vertical->SetPosition(100);
    const QImage bottom = slider->grab().toImage();
    // Scans the top-position shot downwards for the first row unlike the bottom-position shot. The
    // assertion expects that row in the slider's upper half.
    auto handleRow = [](const QImage& shot, const QImage& other) {
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != other.pixel(x, y))
                    return y; // the first row where the two thumbs differ
        return -1;
    };
    EXPECT_LT(handleRow(top, bottom), slider->height() / 2);
    EXPECT_EQ(changes, 3); // positions set from code run no handler
}

TEST_F(DrawingTest, ProgressIsPaintedAtOnceAndThePanelHiddenEvenAfterAFault)
{
    Activate(form.window());
    int paints = 0;
    // Counts the bar's paint events. Returning false passes each event on, so the bar still
    // paints.
    new EventHook(form.bar->widget(), [&](QEvent* event) {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    });
    // The fault thrown inside Dispatch unwinds through ShownDuring. After the call, the panel is
    // expected hidden and exactly one message recorded.
    platform.Dispatch([&] {
        ShownDuring shown(*form.progressPanel);
        EXPECT_TRUE(form.progressPanel->Visible());
        const int before = paints;
        for (int k = 1; k <= 5; ++k)
            form.bar->SetPosition(k * 20); // no event loop runs in between
        // All five SetPosition calls run inside one dispatched call with no event loop between
        // them. Five or more paints therefore means each call painted at once, rather than queuing
        // a repaint.
        EXPECT_GE(paints - before, 5);
        EXPECT_EQ(form.bar->Position(), 100);
        throw ArithmeticFault("Floating point division by zero");
    });
    EXPECT_FALSE(form.progressPanel->Visible());
    ASSERT_EQ(services.Messages.size(), 1u);
}
