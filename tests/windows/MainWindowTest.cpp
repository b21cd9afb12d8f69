// The main window driven as a person would, from a fresh program each time.

#include "Driving.h"
#include "core/Maths.h"
#include "files/DataFiles.h"
#include "platform/ScriptedServices.h"
#include "ui/Application.h"
#include "ui/charts/ElecMotor2.h"
#include "ui/charts/ElecMotor3.h"
#include "ui/charts/MeasuredChart.h"
#include "ui/drive/Endurance.h"
#include "ui/drive/Battery.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/matching/Calibrate.h"
#include "ui/matching/Gearing.h"
#include "ui/measured/PropellerLibrary.h"
#include "ui/skyvane1.h"
#include "ui/skyvane2.h"
#include "ui/skyvane3.h"
#include "ui/skyvane4.h"

#include <QAction>
#include <QCheckBox>
#include <QMainWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

using namespace skyvane;
using namespace skyvane::testing;
using skyvane::ui::TForm1;

namespace {

const QString CutMark = QStringLiteral("\u2026"); // where a box leaves out digits

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        app = std::make_unique<ui::Application>(services);
        form = app->Windows.Main;
        w = form->window();
        p = &app->Model.Propeller;
    }
    void Start()
    {
        app->Start();
        Activate(w);
    }
    QLineEdit* EditNamed(const char* name) { return Find<QLineEdit>(w, name); }
    QString Text(const char* edit) { return EditNamed(edit)->text(); }
    void LeaveBox() { form->Edit9->widget()->setFocus(); }
    void ClickButton(platform::SpeedButton* button)
    {
        QTest::mouseClick(button->widget(), Qt::LeftButton);
    }
    QString WriteFile(const PropellerRecord& r)
    {
        const QString path = dir.filePath("prop.pd");
        WritePropellerFile(path.toStdString(), r);
        return path;
    }

    platform::ScriptedServices services;
    std::unique_ptr<ui::Application> app;
    TForm1* form = nullptr;
    QMainWindow* w = nullptr;
    PropellerState* p = nullptr;
    QTemporaryDir dir;
};

} // namespace

TEST_F(MainWindow, ResultsAppearOnFirstActivationNotDuringCreation)
{
    EXPECT_EQ(Text("Edit11"), "");
    EXPECT_EQ(Text("Edit15"), "");
    EXPECT_EQ(p->Thrust, 0);
    EXPECT_EQ(Text("Edit8"), "        1.22140275816017");
    Start();
    EXPECT_EQ(Text("Edit15"), "77094");
    // The second pass replaced the first integration (lowest polar, near 6.26 N).
    EXPECT_EQ(Text("Edit11"), "8.984");
    EXPECT_EQ(Text("Edit13"), "341.9");
    EXPECT_EQ(Text("Edit14"), "3.6");
    EXPECT_TRUE(Text("Edit12").startsWith("0.3264951419974"));
    EXPECT_EQ(Text("Edit5"), "150");
    EXPECT_EQ(Text("Edit17"), "N.A.C.A 4412");
    EXPECT_FALSE(form->Gauge1->Visible());

    // Coming back to the window recalculates.
    p->Thrust = 0;
    form->Dispatch([this] { form->FormActivate(); });
    EXPECT_NEAR(p->Thrust, 8.985, 0.001);
}

TEST_F(MainWindow, TypedDiameterCountsOnlyWhenValidAndIsPutBackOnLeaving)
{
    Start();
    const double thrust = p->Thrust;
    TypeInto(EditNamed("Edit2"), "5"); // below the minimum of 10
    EXPECT_EQ(p->Diameter, 0.25);
    EXPECT_EQ(p->Thrust, thrust);
    LeaveBox();
    EXPECT_EQ(Text("Edit2"), "250");

    TypeInto(EditNamed("Edit2"), "0300");
    EXPECT_EQ(p->Diameter, 0.3);
    LeaveBox();
    EXPECT_EQ(Text("Edit2"), "300");
    EXPECT_GT(p->Thrust, thrust);
}

TEST_F(MainWindow, SpinnerIsLimitedToTheDiameter)
{
    Start();
    TypeInto(EditNamed("Edit2"), "20");
    LeaveBox();
    QWidget* spinner = Find<QWidget>(w, "UpDown8");
    for (int i = 0; i < 25; ++i)
        ClickArrow(spinner, true);
    EXPECT_EQ(Text("Edit16"), "20");
    EXPECT_EQ(p->SpinnerStations, 100);
    EXPECT_EQ(p->Thrust, 0); // every station lies inside the spinner

    // A smaller diameter does not limit the spinner until the spinner next changes.
    TypeInto(EditNamed("Edit2"), "15");
    LeaveBox();
    EXPECT_EQ(Text("Edit16"), "20");
    ClickArrow(spinner, false);
    EXPECT_EQ(Text("Edit16"), "15");
    EXPECT_EQ(p->SpinnerStations, 100);

    // Cut Spinner off squeezes the planform outside the spinner at once.
    TypeInto(EditNamed("Edit2"), "250");
    LeaveBox();
    for (int i = 0; i < 15; ++i)
        ClickArrow(spinner, false);
    ASSERT_EQ(Text("Edit16"), "0");
    for (int i = 0; i < 50; ++i)
        ClickArrow(spinner, true);
    EXPECT_EQ(p->SpinnerStations, 20);
    EXPECT_GT(p->ChordRatio[1], 0); // cut: the planform stays
    QTest::mouseClick(Find<QCheckBox>(w, "CheckBox1"), Qt::LeftButton);
    EXPECT_EQ(p->ChordRatio[20], 0);
    EXPECT_GT(p->ChordRatio[21], 0);
}

TEST_F(MainWindow, DuctedFanComputesWithTheConstantChordItShows)
{
    Start();
    ClickButton(form->SpeedButton2);
    EXPECT_TRUE(form->SpeedButton3->Down());
    for (auto* style :
         {form->SpeedButton4, form->SpeedButton5, form->SpeedButton6, form->SpeedButton7})
        EXPECT_FALSE(style->Enabled());
    EXPECT_EQ(p->Device, DeviceKind::DuctedFan);
    EXPECT_EQ(p->MeanChordRatio, 1);
    EXPECT_NEAR(p->Thrust, 17.41, 0.01);

    ClickButton(form->SpeedButton1);
    EXPECT_TRUE(form->SpeedButton5->Enabled());
    EXPECT_TRUE(form->SpeedButton3->Down()); // the style stays
    EXPECT_EQ(p->Device, DeviceKind::Propeller);

    ClickButton(form->SpeedButton7);
    EXPECT_NEAR(p->MeanChordRatio, 0.78, 0.01);
}

TEST_F(MainWindow, UnitTogglesAndPlaceholder)
{
    Start();
    ClickButton(form->SpeedButton13);
    EXPECT_EQ(form->SpeedButton13->widget()->text(), "Kg      ");
    EXPECT_EQ(form->SpeedButton13->widget()->toolTip(), "Newtons / 9.8");
    EXPECT_EQ(Text("Edit11"), "0.916");
    ClickButton(form->SpeedButton12);
    EXPECT_EQ(form->SpeedButton12->widget()->text(), "BHP");
    EXPECT_EQ(Text("Edit13"), "0.45");
    // Recalculations keep the units.
    TypeInto(EditNamed("Edit10"), "10010");
    EXPECT_EQ(Text("Edit13"), "0.45");

    p->Thrust = 999999;
    form->DisplayResults();
    EXPECT_EQ(Text("Edit11"), "  - - - - - - - -");
    ClickButton(form->SpeedButton13);
    EXPECT_EQ(form->SpeedButton13->widget()->text(), "N       ");
    EXPECT_EQ(form->SpeedButton13->widget()->toolTip(), "Newtons");
    EXPECT_EQ(Text("Edit11"), "  - - - - - - - -");
}

TEST_F(MainWindow, WaterModeEndsWithAnAltitudeChange)
{
    Start();
    const double air = p->Thrust;
    QTest::mouseDClick(EditNamed("Edit8"), Qt::LeftButton);
    EXPECT_EQ(Text("Edit8"), "WATER");
    EXPECT_EQ(p->Density, 1000);
    EXPECT_EQ(EditNamed("Edit8")->toolTip(), "Double Click for air");
    EXPECT_GT(p->Thrust, 100 * air);

    QTest::mouseDClick(EditNamed("Edit8"), Qt::LeftButton);
    EXPECT_EQ(Text("Edit8"), "        1.22140275816017");
    EXPECT_EQ(EditNamed("Edit8")->toolTip(), "Double Click water density @ 1000 Kg/m3");
    EXPECT_EQ(p->Thrust, air);

    QTest::mouseDClick(EditNamed("Edit8"), Qt::LeftButton);
    ClickArrow(Find<QWidget>(w, "UpDown5"), true);
    EXPECT_EQ(Text("Edit7"), "100");
    EXPECT_NEAR(p->Density, std::exp(0.195), 1e-12);
    EXPECT_NE(Text("Edit8"), "WATER");
}

TEST_F(MainWindow, ReynoldsTrackBarShowsAStationUntilTheNextRecalculation)
{
    Start();
    QSlider* bar = Find<QSlider>(w, "TrackBar3");
    form->PageControl1->setCurrentIndex(3);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Home); // station 5
    const int atFive = p->FixedReynolds;
    EXPECT_LT(atFive, 20000);
    EXPECT_EQ(Text("Edit15"), QString::number(atFive));
    const double thrustAtFive = p->Thrust; // the second pass used it
    EXPECT_LT(thrustAtFive, 8.9);

    LeaveBox();
    EXPECT_EQ(bar->value(), 75);
    EXPECT_EQ(Text("Edit15"), QString::number(atFive));
    EXPECT_EQ(p->Thrust, thrustAtFive);

    ClickArrow(Find<QWidget>(w, "UpDown6"), true); // any recalculation: station 75 again
    EXPECT_NE(Text("Edit15"), QString::number(atFive));
}

TEST_F(MainWindow, PitchSectionAndBlades)
{
    Start();
    form->PageControl1->setCurrentIndex(2);
    QSlider* tip = Find<QSlider>(w, "TrackBar1");
    tip->setFocus();
    QTest::keyClick(tip, Qt::Key_Home);
    EXPECT_EQ(Text("Edit5"), "0");
    EXPECT_EQ(p->TipPitch, 0);
    for (int i = 0; i < 33; ++i)
        QTest::keyClick(tip, Qt::Key_Right);
    EXPECT_EQ(Text("Edit5"), "49"); // 150 * 33 div 100

    // A typed section number waits for an arrow, which then starts from it.
    TypeInto(EditNamed("Edit18"), "4");
    EXPECT_EQ(p->Section, 1);
    ClickArrow(Find<QWidget>(w, "UpDown9"), true);
    EXPECT_EQ(p->Section, 5);
    EXPECT_EQ(Text("Edit17"), "EPPLER 222");

    const double two = p->Thrust;
    ClickArrow(Find<QWidget>(w, "UpDown1"), true);
    EXPECT_EQ(Text("Edit1"), "3");
    EXPECT_EQ(p->Thrust, two * 1.5);
}

TEST_F(MainWindow, OpenAppliesTheFileAsTheWindowShowsIt)
{
    Start();
    PropellerRecord r;
    r.Device = 0;         // ducted fan
    r.Style = 4;          // a fan's blades are constant-chord all the same
    r.DiameterMm = 0;     // damaged: limited to the control's range
    r.TipPct = 200;       // the track bar stops at 150
    r.Section = 12;       // limited to 1..8
    r.Kmh = 0x10000 + 30; // only the low 16 bits reach the control
    services.FileAnswers.push_back(WriteFile(r));
    form->Open1Click();

    EXPECT_EQ(services.FileDialogs.back().DefaultExt, "pd");
    EXPECT_TRUE(services.FileDialogs.back().Filter.startsWith("Skyvane data    ( *.pd )|*.pd|"));
    EXPECT_EQ(Text("Edit2"), "10");
    EXPECT_EQ(p->Diameter, 0.01);
    EXPECT_EQ(form->TrackBar1->Position(), 150);
    EXPECT_EQ(Text("Edit5"), "225"); // the pitch computed, not the 200 % of the file
    EXPECT_EQ(p->Section, 8);
    EXPECT_EQ(Text("Edit17"), "Gottingen Flat Plate");
    EXPECT_EQ(Text("Edit9"), "30");
    EXPECT_TRUE(form->SpeedButton2->Down());
    EXPECT_TRUE(form->SpeedButton3->Down());
    EXPECT_FALSE(form->SpeedButton6->Enabled());
    EXPECT_EQ(p->MeanChordRatio, 1);
    EXPECT_EQ(p->Device, DeviceKind::DuctedFan);
    EXPECT_TRUE(services.Messages.empty());
    EXPECT_EQ(form->SaveFileName, dir.filePath("prop.pd"));

    // What is shown is what is computed: the same inputs from scratch give the same thrust.
    PropellerState fresh;
    PropellerSetup setup;
    setup.Section = 8;
    setup.Inputs.DiameterMm = 10;
    setup.Inputs.TipPct = 150;
    setup.Inputs.Kmh = 30;
    setup.Inputs.Device = DeviceKind::DuctedFan;
    StartUpPropeller(fresh, setup);
    EXPECT_EQ(p->Thrust, fresh.Thrust);
}

TEST_F(MainWindow, ShortOrMissingFileChangesNothing)
{
    Start();
    const QString path = dir.filePath("short.pd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40, '\1'));
    file.close();
    const double thrust = p->Thrust;
    services.FileAnswers.push_back(path);
    services.FileAnswers.push_back(dir.filePath("missing.pd"));
    QAction* open = Find<QAction>(w, "Open1");
    open->trigger();
    open->trigger();
    ASSERT_EQ(services.Messages.size(), 2u);
    EXPECT_EQ(services.Messages[0].Title, "Skyvane");
    EXPECT_TRUE(services.Messages[0].Text.contains(path));
    EXPECT_TRUE(services.Messages[1].Text.contains("missing.pd"));
    EXPECT_EQ(Text("Edit2"), "250");
    EXPECT_EQ(p->Thrust, thrust);
    EXPECT_EQ(form->SaveFileName, "Prop1"); // the save dialog was not moved to it

    services.FileAnswers.push_back(std::nullopt); // cancelled
    open->trigger();
    EXPECT_EQ(services.Messages.size(), 2u);
}

TEST_F(MainWindow, SaveWritesTheStartUpRecords)
{
    Start();
    const QString path = dir.filePath("Prop1.pd");
    services.FileAnswers.push_back(path);
    Find<QAction>(w, "Save1")->trigger();
    EXPECT_EQ(services.FileDialogs.back().FileName, "Prop1");
    EXPECT_TRUE(services.FileDialogs.back().Filter.startsWith("Skyvane data         ( *.pd )"));
    EXPECT_EQ(ReadFileHead(path.toStdString(), PropellerFileSize),
              EncodePropeller(PropellerRecord{}));
    EXPECT_EQ(form->OpenFileName, path);

    // A round trip through the file gives the same propeller.
    ClickButton(form->SpeedButton6);
    TypeInto(EditNamed("Edit10"), "12000");
    const double thrust = p->Thrust;
    services.FileAnswers.push_back(path);
    form->Save1Click();
    ClickButton(form->SpeedButton3);
    TypeInto(EditNamed("Edit10"), "9000");
    services.FileAnswers.push_back(path);
    form->Open1Click();
    EXPECT_TRUE(form->SpeedButton6->Down());
    EXPECT_EQ(Text("Edit10"), "12000");
    EXPECT_EQ(p->Thrust, thrust);
}

TEST_F(MainWindow, MenuCommands)
{
    Start();
    Find<QAction>(w, "Help2")->trigger();
    ASSERT_EQ(services.HelpRequests.size(), 1u);
    EXPECT_EQ(services.HelpRequests[0].Keyword, "contents");
    EXPECT_EQ(services.HelpRequests[0].File, ":/help/skyvane.help");

    EditNamed("Edit2")->setFocus();
    QTest::keyClick(EditNamed("Edit2"), Qt::Key_F1);
    ASSERT_EQ(services.HelpRequests.size(), 2u);
    EXPECT_EQ(services.HelpRequests[1].Context, 4);
    EXPECT_TRUE(services.HelpRequests[1].PopupAt.has_value());

    Find<QAction>(w, "About1")->trigger();
    EXPECT_TRUE(app->Windows.About->Visible());
    Find<QAction>(w, "Gearing")->trigger();
    EXPECT_TRUE(app->Windows.Gearing->Visible());
    Find<QAction>(w, "Electrics")->trigger();
    EXPECT_TRUE(app->Windows.Motor->Visible());
    EXPECT_TRUE(Find<QAction>(w, "Blade1")->isEnabled());
    EXPECT_TRUE(Find<QAction>(w, "Aerofoil1")->isEnabled());
    EXPECT_TRUE(form->Button1->Enabled());

    int quits = 0;
    app->Platform.Quit = [&] { ++quits; };
    Find<QAction>(w, "Exit1")->trigger();
    EXPECT_EQ(quits, 1);
}

TEST_F(MainWindow, ReynoldsOfAChosenStationSurvivesASwitchToAnotherProgram)
{
    Start();
    form->PageControl1->setCurrentIndex(3);
    QSlider* bar = Find<QSlider>(w, "TrackBar3");
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Home); // station 5
    const QString atFive = Text("Edit15");
    const double thrust = p->Thrust;
    QApplication::setActiveWindow(nullptr); // another program takes the focus
    QApplication::setActiveWindow(w);       // and gives it back: nothing recalculates
    EXPECT_EQ(Text("Edit15"), atFive);
    EXPECT_EQ(p->Thrust, thrust);
}

TEST_F(MainWindow, ResultBoxesShowTheStartOfTheirNumberInWholeCharacters)
{
    Start();
    platform::Edit* torque = form->Edit12;
    const QString text = torque->Text();
    ASSERT_GT(text.size(), 12); // longer than the box
    // Into the box by Tab, and by a click followed by a change of the number.
    form->Edit10->widget()->setFocus();
    QTest::keyClick(form->Edit10->widget(), Qt::Key_Tab);
    torque->widget()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(torque->widget()->cursorPosition(), 0);
    QTest::mouseClick(torque->widget(), Qt::LeftButton, {}, QPoint(60, 10));
    form->UpDown7->SetPosition(12000);
    EXPECT_EQ(torque->widget()->cursorPosition(), 0);

    // What is shown is the start of the text, and no character is cut through: the box looks
    // exactly as it would holding only the characters it shows, and with the next digit the
    // text would not fit. An ellipsis marks the digits left out.
    form->PageControl1->setCurrentIndex(4);
    bool cut = false;
    for (platform::Edit* box : {form->Edit8, form->Edit11, form->Edit12, form->Edit13}) {
        QLineEdit* line = box->widget();
        const QString full = line->text();
        const QString shown = box->VisibleText();
        const bool marked = shown.endsWith(CutMark);
        const QString start = marked ? shown.chopped(1) : shown;
        EXPECT_TRUE(full.startsWith(start)) << full.toStdString();
        EXPECT_EQ(marked, start.size() < full.size()) << full.toStdString();
        const QImage picture = line->grab().toImage();
        line->setText(shown); // the same box with just those characters
        line->setCursorPosition(0);
        EXPECT_EQ(line->grab().toImage(), picture) << full.toStdString();
        line->setText(full);
        if (marked) {
            cut = true;
            const QFontMetrics metrics(line->font());
            EXPECT_GT(metrics.horizontalAdvance(full.left(start.size() + 1) + CutMark),
                      line->width() - 8);
        }
    }
    EXPECT_TRUE(cut) << "no box too narrow: the test shows nothing of the cut";
    form->PageControl1->setCurrentIndex(4);
    EXPECT_EQ(form->Edit8->VisibleText().trimmed(), "1.22140275816017"); // the density fits
    // A number cut short is there whole in the box's hint; a box with a hint of its own keeps it.
    EXPECT_EQ(torque->widget()->toolTip(), torque->Text());
    EXPECT_EQ(form->Edit11->widget()->toolTip(), "");
    EXPECT_TRUE(form->Edit8->widget()->toolTip().startsWith("Double Click"));
}

// A two-metre propeller in water: the thrust is too large for its box, which shows the
// placeholder's dashes, as many as fit in the bold box, in newtons and in kilograms. So do the
// torque and power boxes at their limits.
TEST_F(MainWindow, ResultsTooLargeShowTheDashesInTheBoxes)
{
    Start();
    QTest::mouseDClick(EditNamed("Edit8"), Qt::LeftButton);
    TypeInto(EditNamed("Edit2"), "2000");
    ASSERT_GE(p->Thrust, 999999);
    const auto showsDashes = [](platform::Edit* box) {
        const QString shown = box->VisibleText();
        return box->Text() == "  - - - - - - - -" && shown.startsWith("  - - - -") &&
               box->Text().startsWith(shown);
    };
    EXPECT_TRUE(showsDashes(form->Edit11)) << form->Edit11->VisibleText().toStdString();
    ClickButton(form->SpeedButton13); // Kg
    EXPECT_TRUE(showsDashes(form->Edit11)) << form->Edit11->VisibleText().toStdString();

    p->Torque = 999999;
    p->Power = 99999999;
    form->DisplayResults();
    EXPECT_TRUE(showsDashes(form->Edit12)) << form->Edit12->VisibleText().toStdString();
    EXPECT_TRUE(showsDashes(form->Edit13)) << form->Edit13->VisibleText().toStdString();
}

TEST_F(MainWindow, AResultTooLongForItsBoxKeepsItsExponent)
{
    Start();
    form->UpDown2->SetPosition(20); // a tiny propeller turning slowly: a torque of about 1E-6
    form->UpDown7->SetPosition(1062);
    platform::Edit* torque = form->Edit12;
    const QString full = torque->Text();
    const auto e = full.indexOf('E');
    ASSERT_GT(e, 0) << full.toStdString();
    const QString shown = torque->VisibleText();
    ASSERT_NE(shown, full) << "the box is wide enough: the test shows nothing";
    EXPECT_TRUE(shown.endsWith(CutMark + full.mid(e))) << shown.toStdString();
    const QString mantissa = shown.left(shown.size() - (full.size() - e) - 1);
    EXPECT_GE(mantissa.size(), 3) << shown.toStdString(); // at least d.d
    EXPECT_TRUE(full.startsWith(mantissa)) << shown.toStdString();
    EXPECT_FALSE(mantissa.endsWith('.'));
    EXPECT_EQ(torque->widget()->toolTip(), full);
}

TEST_F(MainWindow, ClickingATabPutsTheAcceptedValueBackIntoTheBoxLeft)
{
    Start();
    form->PageControl1->setCurrentIndex(1);
    QTabBar* tabs = form->PageControl1->tabBar();
    for (int tab : {1, 2}) { // its own tab, and another
        form->PageControl1->setCurrentIndex(1);
        TypeInto(EditNamed("Edit2"), "abc");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        EXPECT_EQ(form->PageControl1->currentIndex(), tab);
        EXPECT_EQ(Text("Edit2"), "250") << tab;
    }
}

TEST_F(MainWindow, TipSpeedWarningFollowsTheTrueTipSpeed)
{
    Start();
    EXPECT_FALSE(form->Gauge1->Visible());
    TypeInto(EditNamed("Edit10"), "20000"); // tip at 261.8 m/s
    EXPECT_TRUE(form->Gauge1->Visible());
    EXPECT_EQ(form->Gauge1->Progress(), 261);
    TypeInto(EditNamed("Edit10"), "17000"); // 222.5 m/s
    EXPECT_FALSE(form->Gauge1->Visible());
}

TEST_F(MainWindow, MomentumTheoryIsAChoiceRememberedBetweenRuns)
{
    Start();
    QAction* item = Find<QAction>(w, "MomentumTheory");
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked()); // off at the first start
    EXPECT_FALSE(form->TheoryNote->Visible());
    const QString classicThrust = Text("Edit11");
    EXPECT_EQ(classicThrust, "8.984");

    item->trigger();
    EXPECT_EQ(p->Theory, PropellerTheory::Momentum);
    EXPECT_TRUE(form->TheoryNote->Visible());
    EXPECT_EQ(services.Settings["PropellerTheory"], "momentum");
    const QString momentumThrust = Text("Edit11");
    EXPECT_NE(momentumThrust, classicThrust); // every figure now comes from the other model

    // The next run starts with the model chosen in this one.
    app.reset();
    app = std::make_unique<ui::Application>(services);
    form = app->Windows.Main;
    w = form->window();
    p = &app->Model.Propeller;
    Start();
    EXPECT_TRUE(Find<QAction>(w, "MomentumTheory")->isChecked());
    EXPECT_EQ(Text("Edit11"), momentumThrust);

    Find<QAction>(w, "MomentumTheory")->trigger();
    EXPECT_EQ(Text("Edit11"), classicThrust); // back to the classic figures, bit for bit
    EXPECT_EQ(services.Settings["PropellerTheory"], "classic");
    EXPECT_FALSE(form->TheoryNote->Visible());
}

TEST_F(MainWindow, WindowsAreMadeInTheirFixedOrder)
{
    // The start-up order of the window set; a window's creation may use only those before it.
    // The windows of measured propellers and the endurance window come after the ten.
    const QStringList order = {"Form1",    "Form6",  "Form2",        "Form3",
                               "Form4",    "Form5",  "Form7",        "Form8",
                               "Form9",    "Form10", "MeasuredData", "PropellerLibrary",
                               "Endurance"};
    int previous = -1;
    QStringList made;
    for (const platform::Form* window : app->Forms()) {
        const QString name = window->window()->objectName();
        made << name;
        if (made.size() > order.size())
            continue; // the windows beyond the ten come after them
        const int at = int(order.indexOf(name));
        EXPECT_GT(at, previous) << name.toStdString();
        previous = at;
    }
    EXPECT_EQ(made, order); // all of them, each once
    // The gearing window right after the About window; the calibration, which copies the
    // battery voltage the motor window read, last of the ten.
    EXPECT_EQ(made.indexOf("Form5"), made.indexOf("Form4") + 1);
    EXPECT_EQ(made.indexOf("Form10"), 9);
    // Each role holds its own window.
    const struct {
        const platform::Form* window;
        const char* name;
    } roles[] = {{app->Windows.Main, "Form1"},
                 {app->Windows.Motor, "Form6"},
                 {app->Windows.Aerofoil, "Form2"},
                 {app->Windows.Blade, "Form3"},
                 {app->Windows.About, "Form4"},
                 {app->Windows.Gearing, "Form5"},
                 {app->Windows.Battery, "Form7"},
                 {app->Windows.MotorChart, "Form8"},
                 {app->Windows.LinkedChart, "Form9"},
                 {app->Windows.Calibration, "Form10"},
                 {app->Windows.Measured, "MeasuredData"},
                 {app->Windows.Library, "PropellerLibrary"},
                 {app->Windows.Endurance, "Endurance"}};
    for (const auto& role : roles)
        EXPECT_EQ(role.window->window()->objectName(), role.name);
}

TEST_F(MainWindow, TheProgramMakesTheOtherWindowsOnceTheMainWindowShows)
{
    // The program itself makes the hidden windows while its main window goes on screen: the same
    // windows in the same order, all made before the first activation, with the same results.
    app->Start();
    Activate(w);
    QStringList eager;
    for (const platform::Form* window : app->Forms())
        eager << window->window()->objectName();
    const QString thrust = Text("Edit11");
    const QString voltage = app->Windows.Calibration->Edit1->Text();
    ASSERT_FALSE(thrust.isEmpty());

    app.reset();
    app = std::make_unique<ui::Application>(services, ui::Application::Making::AfterMainShows);
    form = app->Windows.Main;
    w = form->window();
    ASSERT_EQ(app->Forms().size(), 1U); // only the main window before it is shown
    EXPECT_EQ(app->Windows.Motor, nullptr);
    EXPECT_EQ(Text("Edit11"), "");

    app->Start();
    QStringList made;
    for (const platform::Form* window : app->Forms())
        made << window->window()->objectName();
    EXPECT_EQ(made, eager);
    EXPECT_NE(app->Windows.Endurance, nullptr);
    EXPECT_EQ(Text("Edit11"), ""); // nothing computed before the first activation
    Activate(w);
    EXPECT_EQ(Text("Edit11"), thrust);
    EXPECT_EQ(app->Windows.Calibration->Edit1->Text(), voltage); // copied at its creation

    app->Start(); // a second showing makes nothing again
    EXPECT_EQ(app->Forms().size(), std::size_t(made.size()));
}
