#pragma once
// The motor window: the motor's rated data and the battery voltage on the left and below, the
// operating point in the middle, its results on the right. It owns MotorState: every accepted
// entry re-establishes the rated relations, runs the motor at its operating speed and shows the
// results; other windows drive it by writing its boxes.

#include "ui/EventLatch.h"
#include "ui/drive/DriveWindow.h"

#include <optional>

class QAction;

namespace skyvane::ui {

class TForm6 : public DriveForm {
  public:
    TForm6(platform::Platform& platform, Model& model, Windows& windows);

    void FormCreate();
    void FormShow() override;
    void FormActivate() override;

    // Reads the boxes into MotorState.
    void MotorReadEdits();
    // Shows the rated values, the battery voltage and (in the battery window) the armature.
    void MotorRefresh();
    // Refreshes, runs the motor at its operating speed and shows the operating point.
    void MotorRecalculate();
    // The Model's throttle has changed: the operating current stays, the speed moves to where
    // the motor draws it at the new throttle, and a showing window recalculates.
    void ThrottleChanged();

    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit8Change();
    void Edit9Change();
    void Edit10Change();
    void UpDown1Click();
    void UpDown3Click();
    void UpDown5Click();
    void UpDown8Click();
    void UpDown10Click();

    // Menu and picture buttons
    void Open1Click();
    void Save1Click();
    void Exit1Click();
    void Gearing1Click();
    void Resistance1Click();
    void Calibrate1Click();
    void MotorGraph1Click();
    void PropMotor1Click();
    void Endurance1Click();
    void Help2Click();
    void Image1Click();
    void Image2Click();
    void Image4DblClick();
    void Image3Click();

    platform::Panel *Panel1, *Panel2, *Panel3, *Panel4;
    platform::Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10,
        *Edit11;
    platform::UpDown *UpDown1, *UpDown2, *UpDown3, *UpDown4, *UpDown5, *UpDown8, *UpDown9,
        *UpDown10;
    platform::Image *Image1, *Image2, *Image3, *Image4;
    // Under the battery voltage while the battery cannot drive the motor's no-load current (or,
    // below full throttle, the controller does not let it).
    platform::Label* WeakBattery;
    static const QString WeakBatteryText, WeakThrottleText;
    QAction *Gearing1, *Resistance1, *Calibrate1, *MotorGraph1, *PropMotor1, *Help2;
    QAction* Endurance1;

    // 1 while a refresh writes the boxes: the boxes' handlers then do nothing.
    int EditGuard = 0;

  private:
    void BuildMotorPanel();
    void BuildArmaturePanel();
    void BuildBatteryPanel();
    void BuildResultsPanel();
    void BuildMenu();

    // The common start of the boxes' handlers: false while a refresh writes, or when the box
    // does not hold a number.
    bool Accepts(const platform::Edit& edit) const;
    // d: the back EMF of the unloaded motor at its rated voltage, Vr - I0 Ra.
    double NoLoadBackEmf() const;
    // The current at a speed, (t V - N / Kv) / (Ra + t^2 Rc) at the throttle t.
    double CurrentAt(double rpm) const;
    // The speed at which the motor draws a current at the throttle.
    double RpmAt(double current) const;
    // The operating speed where the motor draws the operating current, or the no-load speed when
    // there is none above zero.
    void KeepCurrentMoveSpeed();
    void KeepCurrentMoveSpeed(double current);
    double WholeRpm() const; // Edit9 as a whole number; ConvertError for any other number
    // Whether the battery drives at least the no-load current through the armature and circuit
    // at the throttle t, t V / (Ra + t^2 Rc) >= I0; without any resistance it drives everything.
    bool DrivesNoLoadCurrent() const;
    // The recalculation of a showing or activation; the one that closing a fault's message box
    // brings is skipped.
    EventLatch eventLatch_;
    // The operating current as the throttle began to move, until the motor's operating point is
    // worked out for another reason; true while a throttle change recalculates.
    std::optional<double> throttleCurrent_;
    bool throttleMoving_ = false;
};

} // namespace skyvane::ui
