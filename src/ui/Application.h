#pragma once
// The program's start-up: the shared records, the platform services and the windows, created
// once in their fixed order.

#include "Model.h"
#include "platform/Platform.h"
#include "ui/Windows.h"

#include <QString>

#include <memory>

namespace skyvane::ui {

class TForm1;
class TForm4;

class Application {
  public:
    explicit Application(platform::Services& services);
    ~Application();

    // Shows the main window; its first activation runs the first recalculation.
    void Start();

    // One PNG per window (one per tab of the main window, and the help viewer) into `folder`;
    // false on failure.
    bool GrabWindows(const QString& folder);

    platform::Platform Platform;
    skyvane::Model Model;
    ui::Windows Windows;

  private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm4> form4_;
};

} // namespace skyvane::ui
