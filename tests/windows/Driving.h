#pragma once
// Driving real widgets the way a person would: keys, clicks, focus.

#include <QApplication>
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

inline void ClickArrow(QWidget* upDown, bool up)
{
    QTest::mouseClick(upDown->findChild<QToolButton*>(up ? "up" : "down"), Qt::LeftButton);
}

} // namespace skyvane::testing
