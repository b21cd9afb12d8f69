#pragma once
// The aerofoil data window: the polars of a section at the Reynolds number the main window
// shows, as yellow points over three fixed chart backgrounds. Plots accumulate, so sections can
// be compared, until the window is closed.

#include "Model.h"
#include "platform/Form.h"

namespace skyvane::ui {

class TForm2 : public platform::Form {
  public:
    TForm2(platform::Platform& platform, Model& model);

    // Adds one section's curves to the overlays; clears nothing.
    void PlotPolars(int Section);

    void FormClose() override;

    platform::Panel *Panel1, *Panel2, *Panel3;
    platform::Image *Image1, *Image2, *Image3; // the backgrounds
    platform::Image *Image4, *Image5, *Image6; // the points, over them
    platform::Label *Label1, *Label2, *Label3;

  private:
    const PropellerState& p_;
};

} // namespace skyvane::ui
