#pragma once
// The blade window: one blade of the current propeller in front and side view, shaded by its
// blade angle, beside a plot of the blade angle and the angle of attack along the radius, and a
// track bar that sets the spinner as a share of the diameter. The main window's DrawBlade
// brings the record up to date, has this window draw it, and shows it. A measured blade is drawn
// from its table: chord and blade angle where the table has the blade, nothing inside it.

#include "Model.h"
#include "platform/Form.h"
#include "ui/Windows.h"

#include <optional>

namespace skyvane::ui {

class TForm3 : public platform::Form {
  public:
    TForm3(platform::Platform& platform, Model& model, Windows& windows);

    // Clears the three pictures and draws the blade of the record, station by station.
    void Draw();

    void FormActivate() override;
    void TrackBar1Change();

    platform::Panel *Panel1, *Panel2, *Panel3;
    platform::Image *Image1, *Image2, *Image3, *Image4;
    platform::TrackBar* TrackBar1;

  private:
    struct Section {
        double Chord = 0;      // [m]
        double BladeAngle = 0; // [rad]
    };
    std::optional<Section> MeasuredStation(int station) const;
    void DrawStation(int station);

    const PropellerState& p_;
    Windows& windows_;
};

} // namespace skyvane::ui
