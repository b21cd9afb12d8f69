#pragma once
// The chart windows read back: the layers' pixels and texts, and the print and save commands of
// a chart's pop-up menu.

#include "DriveFixture.h"
#include "platform/Canvas.h"
#include "platform/Help.h"
#include "ui/charts/ChartForm.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QImage>

namespace skyvane::testing {

inline const QColor White(255, 255, 255), Black(0, 0, 0);

inline int CountOf(const QImage& picture, const QColor& colour)
{
    return CountOf(picture, colour, picture.rect());
}

inline bool Blank(const QImage& layer)
{
    return CountOf(layer, White) == layer.width() * layer.height();
}

inline QColor At(const platform::Image* layer, int x, int y)
{
    return layer->Picture().pixelColor(x, y);
}

// Whether the layer shows `text` with its top-left corner at (x, y) as the layer's canvas writes
// it, opaque on white.
inline bool ShowsText(platform::Image* layer, int x, int y, const QString& text,
                      const QColor& colour = Qt::black)
{
    const QImage& shown = layer->Picture();
    QImage expected(shown.size(), shown.format());
    expected.fill(Qt::white);
    platform::Canvas canvas(expected, [] {});
    canvas.Font = layer->Canvas().Font;
    canvas.FontColor = colour;
    canvas.TextOut(x, y, text);
    const QRect box = QRect(QPoint(x, y), canvas.TextExtent(text)).intersected(shown.rect());
    for (int py = box.top(); py <= box.bottom(); ++py)
        for (int px = box.left(); px <= box.right(); ++px)
            if (shown.pixel(px, py) != expected.pixel(px, py))
                return false;
    return true;
}

// Where a pixel of a chart's plot layer lies in the window's client area: the panel stands at
// (8, 24), the layer at (48, 16) in it.
inline QPoint InClient(QPoint plot)
{
    return plot + QPoint(8 + 48, 24 + 16);
}

class ChartWindows : public DriveWindows {
  protected:
    struct Commands {
        const char *Print, *PrintCaption, *Save, *SaveCaption, *StartName;
    };

    // The pop-up menu's print and save commands on a chart that has curves drawn.
    void PrintAndSave(ui::ChartForm* chart, const Commands& commands)
    {
        QMenu* popup = Find<QMenu>(chart->window(), "PopupMenu1");
        QStringList captions;
        for (QAction* action : popup->actions())
            captions << action->text();
        EXPECT_EQ(captions, QStringList({commands.PrintCaption, commands.SaveCaption}));
        QWidget* plotWidget = chart->Image1->widget();
        const QPoint at(200, 200);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, plotWidget->mapToGlobal(at));
        QApplication::sendEvent(plotWidget, &rightClick);
        EXPECT_TRUE(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
        Activate(chart->window());

        // A dot of the plot, to be found in the saved and printed pictures.
        QPoint dot(-1, -1);
        const QImage& plot = chart->Image1->Picture();
        for (int x = 0; x < plot.width() && dot.x() < 0; ++x)
            for (int y = 0; y < plot.height() && dot.x() < 0; ++y)
                if (plot.pixelColor(x, y) != White)
                    dot = {x, y};
        ASSERT_GE(dot.x(), 0);
        const QColor colour = plot.pixelColor(dot);
        const QPoint inClient = InClient(dot);

        QAction* save = Find<QAction>(chart->window(), commands.Save);
        const QString path = dir.filePath("chart.emf");
        services.FileAnswers = {path};
        save->trigger();
        ASSERT_FALSE(services.FileDialogs.empty());
        EXPECT_EQ(services.FileDialogs.back().FileName, commands.StartName);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(2), QByteArray("BM")); // a bitmap whatever the name says
        file.close();
        const QImage saved(path, "BMP");
        EXPECT_EQ(saved.size(), QSize(584, 438));
        EXPECT_EQ(saved.pixelColor(inClient), colour);
        services.FileAnswers = {std::nullopt};
        save->trigger();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"chart.emf"});

        QAction* print = Find<QAction>(chart->window(), commands.Print);
        services.Printed.clear();
        services.PrintAnswers = {false, true};
        print->trigger();
        EXPECT_TRUE(services.Printed.empty());
        print->trigger();
        ASSERT_EQ(services.Printed.size(), 1u);
        // The client area stretched into (266, 550)..(4533, 3850) of the 4800 x 6600 page: the
        // middle of the dot's block of page pixels.
        const QImage& page = services.Printed[0];
        const double sx = (4533 - 266) / 584.0, sy = (3850 - 550) / 438.0;
        const QPoint onPage(266 + int((inClient.x() + 0.5) * sx),
                            550 + int((inClient.y() + 0.5) * sy));
        EXPECT_EQ(page.pixelColor(onPage), colour);
        EXPECT_EQ(page.pixelColor(200, 500), White); // outside the area
    }

    // F1 on the chart shows the window's topic in the viewer's window; every control with a help
    // context has that one, and the help file has a topic for it.
    void Help(ui::ChartForm* chart, int context)
    {
        Activate(chart->window());
        services.HelpRequests.clear();
        QTest::keyClick(chart->window(), Qt::Key_F1);
        ASSERT_EQ(services.HelpRequests.size(), 1u);
        EXPECT_EQ(services.HelpRequests[0].Context, context);
        EXPECT_FALSE(services.HelpRequests[0].PopupAt.has_value());
        EXPECT_EQ(services.HelpRequests[0].File, app->Platform.HelpFilePath);
        for (QWidget* widget : chart->window()->findChildren<QWidget*>()) {
            const int own = widget->property("helpContext").toInt();
            if (own != 0) {
                EXPECT_EQ(own, context) << widget->objectName().toStdString();
            }
        }
        QString error;
        const auto help = platform::HelpFile::Load(app->Platform.HelpFilePath, &error);
        ASSERT_TRUE(help) << error.toStdString();
        EXPECT_NE(help->ByContext(context), nullptr);
    }
};

} // namespace skyvane::testing
