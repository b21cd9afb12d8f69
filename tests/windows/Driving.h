#pragma once
// Driving real widgets the way a person would: keys, clicks, focus.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace skyvane::testing {

template <class T> T* Find(QWidget* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

inline void Activate(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// Selects the box's text and types over it, as a person would.
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// How many pixels of a picture's rectangle have the colour.
inline int CountOf(const QImage& picture, const QColor& colour, QRect area)
{
    area = area.intersected(picture.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixelColor(x, y) == colour;
    return count;
}

inline void ClickArrow(QWidget* upDown, bool up)
{
    QTest::mouseClick(upDown->findChild<QToolButton*>(up ? "up" : "down"), Qt::LeftButton);
}

} // namespace skyvane::testing
