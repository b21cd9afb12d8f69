#pragma once
// Reading the blade window's pictures back: where a station is drawn, and what is drawn on a row.

#include <QColor>
#include <QImage>

#include <vector>

namespace skyvane::testing {

// Row of station i in the blade window's pictures: two rows a station, the root at the bottom.
inline int RowOf(int station)
{
    return 200 - 2 * station;
}

// The drawn (not white, so not transparent) pixels of one row.
inline std::vector<int> DrawnColumns(const QImage& picture, int y)
{
    std::vector<int> drawn;
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, y) != QColor(Qt::white))
            drawn.push_back(x);
    return drawn;
}

} // namespace skyvane::testing
