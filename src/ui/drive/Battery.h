#pragma once
// The battery and resistances window: the cells, their voltage and resistance and the wiring on
// the left give the battery voltage and the circuit resistance that feed the motor window; the
// armature and the cells-plus-circuit resistance on the right are set directly. It owns
// CircuitState and drives the motor window through that window's boxes.

#include "ui/drive/DriveWindow.h"

class QAction;

namespace skyvane::ui {

class TForm7 : public DriveForm {
  public:
    TForm7(platform::Platform& platform, Model& model, Windows& windows);

    void FormCreate();

    // The battery voltage and the circuit resistance from the cells and the wiring, passed on
    // to the motor window.
    void CircuitRecalculate();

    void UpDown1Click();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5DblClick();
    void Edit6Change();
    void Edit7Change();
    void UpDown6Click();
    void UpDown7Click();

    // Menu
    void Open1Click();
    void Save1Click();
    void Exit1Click();
    void Calibrate1Click();
    void Endurance1Click();
    void Help2Click();

    platform::Panel *Panel1, *Panel2;
    platform::GroupBox* GroupBox1;
    platform::Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    platform::UpDown *UpDown1, *UpDown6, *UpDown7;
    QAction *Blank1, *Calibrate1, *Endurance1, *Help2;

    // The validation code of the last text this window examined (0: a number).
    int BatteryValidationCode = 0;

  private:
    void BuildBatteryPanel();
    void BuildTotalsPanel();
    void BuildMenu();
    // A cell voltage or resistance, or the wiring: its absolute value, when the box holds a
    // number.
    void BatteryInput(const platform::Edit& edit, double& field);
    // The start of the two resistance boxes: a number is taken as it is, and the arrows step on
    // from it in 0.0001 ohm; false when the box holds no number.
    bool ResistanceEntry(const platform::Edit& edit, platform::UpDown& upDown, double& field);
};

} // namespace skyvane::ui
