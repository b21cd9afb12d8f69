#pragma once
// The resistance calibration: the cells-plus-circuit resistance from three bench measurements of
// a static run (the unconnected battery voltage, the propeller speed, the voltage across the
// motor), transferred by a double-click into the battery window.

#include "Model.h"
#include "platform/Form.h"
#include "ui/Windows.h"

namespace skyvane::ui {

class TForm10 : public platform::Form {
  public:
    TForm10(platform::Platform& platform, Model& model, Windows& windows);

    void FormCreate();

    // The resistance from the three boxes, shown to four decimals.
    void CalcCircuitResistance();

    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4DblClick();

    platform::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
    platform::Panel* Bevel1;
    platform::Edit *Edit1, *Edit2, *Edit3, *Edit4;

    // The measurements as last read, and the resistance last calculated.
    double Vb = 0; // unconnected battery voltage [V]
    double Np = 0; // propeller speed [rev/min]
    double Vm = 0; // voltage across the motor at that speed [V]
    double Rc = 0; // cells plus circuit [ohm]

  private:
    void EditChange(const platform::Edit& edit);

    Model& model_;
    Windows& windows_;
};

} // namespace skyvane::ui
