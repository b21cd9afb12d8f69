#pragma once
// The main window: the propeller's inputs on five tabs, the air speed, speed and results on the
// right. Every accepted change recalculates at once (ProcessData).

#include "Model.h"
#include "core/Maths.h"
#include "platform/Form.h"
#include "ui/KnownFile.h"
#include "ui/Windows.h"

#include <QString>

class QAction;
class QLabel;
class QTabWidget;

namespace skyvane::ui {

class TForm1 : public platform::Form {
  public:
    TForm1(platform::Platform& platform, Model& model, Windows& windows);

    void FormCreate();
    void FormActivate() override;

    // The recalculation: inputs, integration, results, and the Reynolds number at station 75
    // (whose change runs the second pass through Edit15Change).
    void ProcessData();
    void DisplayResults();

    // Device tab
    void SpeedButton1Click();
    void SpeedButton2Click();
    void UpDown1Click();
    // Blade tab
    void Edit2Change();
    void Edit3Change();
    void UpDown2Click();
    void UpDown3Click();
    void Edit2Exit();
    void Edit3Exit();
    void Edit16Change();
    void UpDown8Click();
    void CheckBox1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    // Pitch tab
    void Edit4Change();
    void Edit4Exit();
    void TrackBar1Change();
    void TrackBar2Change();
    // Foil tab
    void UpDown9Click();
    void Button1Click();
    void CheckBox2Click();
    void TrackBar3Change();
    void TrackBar3Exit();
    void Edit15Change();
    // Air tab
    void Edit7Change();
    void Edit7Exit();
    void Edit8DblClick();
    // Right-hand panel
    void Edit9Change();
    void Edit10Change();
    void UpDown6Click();
    void UpDown7Click();
    void Edit9Exit();
    void Edit10Exit();
    void SpeedButton12Click();
    void SpeedButton13Click();
    // Menu
    void Open1Click();
    void Save1Click();
    void Exit1Click();
    void GearingClick();
    void ElectricsClick();
    void DrawBlade();
    void Aerofoil1Click();
    void MomentumTheoryClick();
    void Help2Click();
    void About1Click();

    // The controls; each widget's objectName is its name here, which tests and the picture run
    // find it by.
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *GroupBox2;
    platform::Panel* Panel1;
    platform::SpeedButtonGroup DeviceGroup, StyleGroup, ThrustUnitGroup, PowerUnitGroup;
    platform::SpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
        *SpeedButton6, *SpeedButton7, *SpeedButton12, *SpeedButton13;
    platform::Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10,
        *Edit11, *Edit12, *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18;
    platform::UpDown *UpDown1, *UpDown2, *UpDown3, *UpDown4, *UpDown5, *UpDown6, *UpDown7, *UpDown8,
        *UpDown9;
    platform::TrackBar *TrackBar1, *TrackBar2, *TrackBar3;
    platform::CheckBox *CheckBox1, *CheckBox2;
    platform::Button* Button1;
    platform::PieGauge* Gauge1;
    platform::Label *Label23, *Label29;
    QAction *Open1, *Save1, *Exit1, *Gearing, *Electrics, *Blade1, *Aerofoil1, *Help2, *About1;
    // The second propeller model: the menu item, and the note on the results panel while it is on.
    QAction* MomentumTheory;
    platform::Label* TheoryNote;

    // The thrust unit button's caption while it is up.
    static constexpr const char* ThrustNewtons = "N       ";

    // The file names the propeller dialogs start at.
    QString OpenFileName;
    QString SaveFileName = "Prop1";

  private:
    void BuildDeviceTab();
    void BuildBladeTab();
    void BuildPitchTab();
    void BuildFoilTab();
    void BuildAirTab();
    void BuildPanel();
    void BuildSpeedRows(QWidget* panel);
    void BuildResultRows(QWidget* panel);
    void BuildUnitButtons(QWidget* panel);
    void BuildMenu();

    void ReadInputs();
    void AirDensity();
    void StationReynolds(int station);
    void ChordDistribution();
    void StyleChosen();
    void SpinnerSteps(bool fromClick);
    double PitchMm(int percent); // the 75 % pitch times a percentage, whole millimetres, cut
    int PressedStyle() const;
    DeviceKind Device() const;
    void FollowDevice(); // the style buttons a device allows
    void ChooseTheory(bool momentum);

    Model& model_;
    PropellerState& p_;
    Windows& windows_;
    KnownFile knownFile_; // the propeller file last opened or saved
};

} // namespace skyvane::ui
