#pragma once
// A fresh program for each test of the motor, battery and chart windows, opened from the menus as
// a person would.

#include "Driving.h"
#include "files/DataFiles.h"
#include "platform/ScriptedServices.h"
#include "ui/Application.h"
#include "ui/charts/ElecMotor2.h"
#include "ui/charts/ElecMotor3.h"
#include "ui/drive/Battery.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/skyvane1.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

namespace skyvane::testing {

class DriveWindows : public ::testing::Test {
  protected:
    void SetUp() override
    {
        app = std::make_unique<ui::Application>(services);
        main = app->Windows.Main;
        motor = app->Windows.Motor;
        battery = app->Windows.Battery;
        motorChart = app->Windows.MotorChart;
        linkedChart = app->Windows.LinkedChart;
        m = &app->Model.Motor;
        c = &app->Model.Circuit;
    }

    // A fresh program and fresh services, for each case of a table.
    void Restart()
    {
        app.reset();
        services.FileAnswers.clear();
        services.FileDialogs.clear();
        services.Messages.clear();
        services.HelpRequests.clear();
        services.Printed.clear();
        SetUp();
    }

    // The program started, and Options > Electrics chosen in the main window.
    void OpenMotor()
    {
        app->Start();
        Activate(main->window());
        Find<QAction>(main->window(), "Electrics")->trigger();
        QApplication::processEvents();
    }
    // Then Options > Resistance in the motor window.
    void OpenBattery()
    {
        OpenMotor();
        Find<QAction>(motor->window(), "Resistance1")->trigger();
        QApplication::processEvents();
    }

    QLineEdit* MotorBox(const char* name) { return Find<QLineEdit>(motor->window(), name); }
    QLineEdit* BatteryBox(const char* name) { return Find<QLineEdit>(battery->window(), name); }
    QString MotorText(const char* name) { return MotorBox(name)->text(); }
    QString BatteryText(const char* name) { return BatteryBox(name)->text(); }

    // The whole text at once, as pasting it does: typed key by key, every accepted keystroke
    // would be recalculated and rewritten before the next one.
    static void Paste(QLineEdit* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    // A menu's items in order, "-" for a separator.
    static QStringList MenuCaptions(platform::Form* form, const char* menu)
    {
        QStringList list;
        for (QAction* action : Find<QMenu>(form->window(), menu)->actions())
            list << (action->isSeparator() ? "-" : action->text());
        return list;
    }

    QString WriteBytes(const QString& name, const Bytes& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    platform::ScriptedServices services;
    std::unique_ptr<ui::Application> app;
    ui::TForm1* main = nullptr;
    ui::TForm6* motor = nullptr;
    ui::TForm7* battery = nullptr;
    ui::TForm8* motorChart = nullptr;
    ui::TForm9* linkedChart = nullptr;
    MotorState* m = nullptr;
    CircuitState* c = nullptr;
    QTemporaryDir dir;
};

} // namespace skyvane::testing
