#pragma once
// The pictures on the main window's buttons, the motor window's picture buttons and the About
// window, drawn by the program.

#include <QPixmap>
#include <QSize>

namespace skyvane::ui {

QPixmap PropellerPicture(QSize size);
QPixmap DuctedFanPicture(QSize size);
// The planform of style 1..5 drawn from its chord function: root at the bottom, tip at the top.
QPixmap PlanformPicture(int style, QSize size);
QPixmap SpinnerPicture(QSize size);
QPixmap MotorPropellerPicture(QSize size);
// The motor window's picture buttons.
QPixmap MotorGraphPicture(QSize size);
QPixmap ResistancePicture(QSize size);
QPixmap LinkedSystemPicture(QSize size);
QPixmap CalibrationPicture(QSize size);

// The fixed backgrounds of the aerofoil window's three charts: black axes, ticks and tick labels
// in whole pixels on a transparent ground, standing where the plots' scales put those values.
enum class PolarChart { LiftByAngle, DragByAngle, LiftByDrag };
QPixmap PolarChartPicture(PolarChart chart);
// A small arrow pointing up, in whole pixels.
QPixmap ArrowUpPicture(QSize size);

} // namespace skyvane::ui
