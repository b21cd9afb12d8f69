/*
 * Sends a form's client area to the printer or to a bitmap file. Printing hands the platform's
 * Print a callback that works out the target rectangle from the page it is given and grabs the
 * picture while drawing. Saving grabs the picture first, then asks for a path, then encodes in
 * memory and passes the bytes to the safe save.
 */
#include "ui/charts/ChartOutput.h"

#include "core/Faults.h"
#include "files/DataFiles.h"

#include <QBuffer>
#include <QMainWindow>
#include <QPainter>

#include <cmath>

namespace skyvane::ui {

namespace {

const QString PictureFilter = "All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps "
                              "(*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles "
                              "(*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";
constexpr int BitmapsEntry = 2;

} // namespace

PrintArea ChartPrintArea(int width, int height)
{
    const double w = width, h = height;
    // Left and right are the centre minus and plus 4/9 of the width; top and bottom are a third of
    // the height minus and plus a quarter; trunc drops fractions. For 900 x 1200: left 450 - 400 =
    // 50, right 850, top 400 - 300 = 100, bottom 700.
    return {static_cast<int>(std::trunc(w * 0.5 - 4 * w * (1.0 / 9))),
            static_cast<int>(std::trunc(h * (1.0 / 3) - h * 0.25)),
            static_cast<int>(std::trunc(w * 0.5 + 4 * w * (1.0 / 9))),
            static_cast<int>(std::trunc(h * (1.0 / 3) + h * 0.25))};
}

QImage ClientPicture(const platform::Form& form)
{
    return form.client()->grab().toImage();
}

bool PrintClientArea(platform::Form& form)
{
    return form.platform().Print(form.window(), [&form](QPainter& painter, const QRect& page) {
        const PrintArea area = ChartPrintArea(page.width(), page.height());
        // Right and bottom are exclusive, so their differences are the width and height; the
        // page's own left and top shift the area into the printable part.
        const QRect target(page.left() + area.Left, page.top() + area.Top, area.Right - area.Left,
                           area.Bottom - area.Top);
        painter.drawImage(target, ClientPicture(form));
    });
}

void SaveBitmap(const QImage& picture, const QString& path)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means a failed encoding throws before the file on disk is
    // touched.
    if (!picture.save(&buffer, "BMP"))
        throw FileError("Cannot write the picture to " + path.toStdString());
    SaveFileSafely(path.toStdString(), Bytes(encoded.begin(), encoded.end()));
}

void SaveClientArea(platform::Form& form, const QString& startName)
{
    const QImage picture = ClientPicture(form); // as it was when the command was chosen
    platform::FileDialogSpec dialog;
    dialog.Filter = PictureFilter;
    dialog.DefaultExt = "bmp";
    dialog.FileName = startName;
    // The filter list counts from 1, with "All" first, so 2 picks the Bitmaps entry.
    dialog.FilterIndex = BitmapsEntry;
    const auto path = form.platform().SavePicture(form.window(), dialog);
    // An empty result means the dialog was cancelled.
    if (path)
        SaveBitmap(picture, *path);
}

} // namespace skyvane::ui
