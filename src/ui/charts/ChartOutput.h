#pragma once
// Printing and saving a chart window: the print command stretches the window's client area into
// a fixed part of the page, the save command writes it as a bitmap.

#include "platform/Form.h"

#include <QImage>
#include <QString>

namespace skyvane::ui {

// Where on a page of `width` x `height` printer pixels the chart goes: 8/9 of the width,
// centred, and half the height, from a twelfth to seven twelfths of the way down. Right and
// bottom are the first column and row outside.
struct PrintArea {
    int Left, Top, Right, Bottom;
};
PrintArea ChartPrintArea(int width, int height);

// The print dialog, then the client area stretched into the print area of the page; false when
// the user cancels.
bool PrintClientArea(platform::Form& form);

// The client area as it looks now.
QImage ClientPicture(const platform::Form& form);

// A picture in bitmap (BMP) format whatever the name's extension, written through the safe save
// (the old file stays whole if anything fails); FileError naming the file otherwise.
void SaveBitmap(const QImage& picture, const QString& path);

// The save command: the client area as it is now, then the picture dialog (bitmaps selected at
// first, default extension "bmp"); nothing is written when the user cancels.
void SaveClientArea(platform::Form& form, const QString& startName);

} // namespace skyvane::ui
