#include "ui/Application.h"

#include "core/Planform.h"
#include "platform/Help.h"
#include "ui/charts/ElecMotor2.h"
#include "ui/charts/ElecMotor3.h"
#include "ui/charts/MeasuredChart.h"
#include "ui/drive/Battery.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/drive/Endurance.h"
#include "ui/matching/Calibrate.h"
#include "ui/matching/Gearing.h"
#include "ui/measured/PropellerLibrary.h"
#include "ui/skyvane1.h"
#include "ui/skyvane2.h"
#include "ui/skyvane3.h"
#include "ui/skyvane4.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTabWidget>

namespace skyvane::ui {

Application::Application(platform::Services& services, Making making) : Platform(services)
{
    Platform.Title = "Skyvane";
    QApplication::setApplicationName(Platform.Title);
    Platform.HelpFilePath = platform::DefaultHelpFilePath();
    Platform.Quit = [] { QApplication::quit(); };

    // The order of the table in Windows.h: a creation handler may use only windows made before.
    Create(&Windows::Main, Model, Windows);
    if (making == Making::AllAtOnce)
        MakeWindowsAfterMain();
}

void Application::MakeWindowsAfterMain()
{
    Create(&Windows::Motor, Model, Windows);
    Create(&Windows::Aerofoil, Model);
    Create(&Windows::Blade, Model, Windows);
    Create(&Windows::About);
    Create(&Windows::Gearing, Model, Windows);
    Create(&Windows::Battery, Model, Windows);
    Create(&Windows::MotorChart, Model);
    Create(&Windows::LinkedChart, Model);
    Create(&Windows::Calibration, Model, Windows); // it copies the battery voltage
    // Measured propellers: the library uses the chart.
    Create(&Windows::Measured, Model, Windows);
    Create(&Windows::Library, Model, Windows);
    // The throttle and the battery's charge, taken from the settings store.
    Create(&Windows::Endurance, Model, Windows);
}

Application::~Application()
{
    while (!forms_.empty())
        forms_.pop_back(); // the last made goes first: no window outlives one it uses
}

std::vector<platform::Form*> Application::Forms() const
{
    std::vector<platform::Form*> made;
    for (const auto& form : forms_)
        made.push_back(form.get());
    return made;
}

void Application::Start()
{
    Windows.Main->Show();
    if (!Windows.Motor)
        MakeWindowsAfterMain(); // no event has been handled since the main window was made
}

bool Application::GrabWindows(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QDir into(folder);
    TForm1* main = Windows.Main;
    Start();
    QApplication::setActiveWindow(main->window());
    QApplication::processEvents();
    bool saved = true;
    for (int tab = 0; tab < main->PageControl1->count(); ++tab) {
        main->PageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        const QString name = QString("Form1-%1.png").arg(main->PageControl1->tabText(tab));
        saved &= main->window()->grab().save(into.filePath(name));
    }
    main->PageControl1->setCurrentIndex(0);
    saved &= main->window()->grab().save(into.filePath("Form1.png"));
    // The drawing windows show what their commands draw for the start-up propeller and motor.
    Platform.Dispatch([this, main] {
        main->DrawBlade();
        main->Aerofoil1Click();
        Windows.Motor->MotorGraph1Click();
        Windows.Motor->PropMotor1Click();
    });
    for (const auto& form : forms_) {
        if (form.get() == main)
            continue;
        form->Show();
        QApplication::processEvents();
        saved &= form->window()->grab().save(into.filePath(form->window()->objectName() + ".png"));
    }
    saved &= GrabEndurance(into); // before the drawings change the propeller's section
    saved &= GrabDrawings(into);
    saved &= GrabMatching(into);
    saved &= GrabMeasured(into);
    platform::HelpViewer help;
    QString error;
    saved &= help.ShowKeyword(Platform.HelpFilePath, "contents", &error);
    QApplication::processEvents();
    saved &= help.grab().save(into.filePath("Help.png"));
    return saved;
}

// The blade of every style, and the polars of the first and the last section each on clear
// charts.
bool Application::GrabDrawings(const QDir& into)
{
    TForm1* main = Windows.Main;
    auto save = [&into](platform::Form* form, const QString& name) {
        QApplication::processEvents();
        return form->window()->grab().save(into.filePath(name));
    };
    bool saved = true;
    for (int style = 1; style <= BladeStyleCount; ++style) {
        main->StyleGroup.Buttons[static_cast<std::size_t>(style - 1)]->SetDown(true);
        Platform.Dispatch([main] { main->DrawBlade(); });
        saved &= save(Windows.Blade, QString("Form3-style%1.png").arg(style));
    }
    for (int section : {1, 8}) {
        Windows.Aerofoil->Close();
        Platform.Dispatch([main, section] {
            main->UpDown9->SetPosition(section);
            main->UpDown9Click();
            main->Aerofoil1Click();
        });
        saved &= save(Windows.Aerofoil, QString("Form2-section%1.png").arg(section));
    }
    return saved;
}

// The gearing window connected to the propeller through 1 : 2, and the calibration of the
// example run (8.4 V unconnected, 7.2 V across the motor at 6 x 2065 RPM).
bool Application::GrabMatching(const QDir& into)
{
    TForm5* gearing = Windows.Gearing;
    TForm10* calibration = Windows.Calibration;
    Platform.Dispatch([gearing, calibration] {
        calibration->Edit1->SetText("8.4"); // at 1 : 1
        calibration->Edit2->SetText("12390");
        calibration->Edit3->SetText("7.2");
        gearing->UpDown2->SetPosition(2);
        gearing->SpeedButton1->SetDown(true);
        gearing->Connected();
    });
    bool saved = true;
    for (platform::Form* form :
         {static_cast<platform::Form*>(gearing), static_cast<platform::Form*>(calibration)}) {
        form->Show();
        QApplication::processEvents();
        saved &= form->window()->grab().save(
            into.filePath(form->window()->objectName() + "-connected.png"));
    }
    return saved;
}

// The library's first example in use: the library listing the examples, the main window with the
// measured blade, the blade drawn, and both sweeps beside the predictions; then its static tests.
bool Application::GrabMeasured(const QDir& into)
{
    PropellerLibrary* library = Windows.Library;
    MeasuredChart* measured = Windows.Measured;
    TForm1* main = Windows.Main;
    library->Show();
    Platform.Dispatch([library, measured] {
        library->ListView1->SetSelected(0);
        library->ListView1Select();
        library->Button3Click();
        for (const MeasuredChart::OfferedFile& file : measured->OfferedFiles)
            if (file.Rpm)
                measured->AddFile(file.Path, file.Rpm);
    });
    auto save = [&into](platform::Form* form, const QString& name) {
        form->Show();
        QApplication::processEvents();
        return form->window()->grab().save(into.filePath(name));
    };
    bool saved = save(library, "PropellerLibrary.png");
    saved &= save(Windows.Blade, "Form3-measured.png");
    saved &= save(measured, "MeasuredData.png");
    main->PageControl1->setCurrentIndex(1);
    saved &= save(main, "Form1-measured.png");
    main->PageControl1->setCurrentIndex(0);
    Platform.Dispatch([measured] {
        for (const MeasuredChart::OfferedFile& file : measured->OfferedFiles)
            if (!file.Rpm)
                measured->AddFile(file.Path);
    });
    saved &= save(measured, "MeasuredData-static.png");
    return saved;
}

// ---- Beyond the ten

// The endurance window at 70 % throttle on a 2200 mAh pack, with the linked chart swept at that
// throttle; then full throttle again, for the pictures after these.
bool Application::GrabEndurance(const QDir& into)
{
    EnduranceWindow* endurance = Windows.Endurance;
    Platform.Dispatch([endurance] {
        endurance->Show();
        endurance->Edit2->SetNumber(2200);
        endurance->Edit1->SetNumber(70);
    });
    bool saved = true;
    for (platform::Form* form : {static_cast<platform::Form*>(endurance),
                                 static_cast<platform::Form*>(Windows.LinkedChart)}) {
        QApplication::processEvents();
        saved &=
            form->window()->grab().save(into.filePath(form->window()->objectName() + "-70.png"));
    }
    Platform.Dispatch([endurance] { endurance->Edit1->SetNumber(100); });
    return saved;
}

} // namespace skyvane::ui
