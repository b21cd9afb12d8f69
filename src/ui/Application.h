#pragma once
// The program's start-up: the shared records, the platform services and the windows, created
// once in their fixed order.

#include "Model.h"
#include "platform/Form.h"
#include "platform/Platform.h"
#include "ui/Windows.h"

#include <QString>

#include <memory>
#include <vector>

class QDir;

namespace skyvane::ui {

class Application {
  public:
    // When the windows after the main one are made: all of them at once (what a test wants, every
    // window at hand), or after the main window has asked to be shown, so that they are made while
    // the window manager puts it on screen; either way before any event is handled.
    enum class Making { AllAtOnce, AfterMainShows };

    explicit Application(platform::Services& services, Making making = Making::AllAtOnce);
    ~Application();

    // Shows the main window (and makes the others if they are still to be made); its first
    // activation runs the first recalculation.
    void Start();

    // One PNG per window (one per tab of the main window, the blade, aerofoil and chart windows
    // with what their commands draw, and the help viewer) into `folder`; false on failure.
    bool GrabWindows(const QString& folder);

    // The windows in the order they were made.
    std::vector<platform::Form*> Forms() const;

    platform::Platform Platform;
    skyvane::Model Model;
    ui::Windows Windows;

  private:
    void MakeWindowsAfterMain();
    bool GrabDrawings(const QDir& into);
    bool GrabMatching(const QDir& into);
    bool GrabMeasured(const QDir& into);
    // Beyond the ten: the endurance window and the linked chart at part throttle.
    bool GrabEndurance(const QDir& into);
    // Makes a window, enters it in its role and runs its creation handler.
    template <class F, class... Args> F* Create(F* ui::Windows::*role, Args&&... args)
    {
        auto form = std::make_unique<F>(Platform, std::forward<Args>(args)...);
        F* made = form.get();
        Windows.*role = made;
        forms_.push_back(std::move(form));
        if constexpr (requires { made->FormCreate(); })
            Platform.Dispatch([made] { made->FormCreate(); });
        return made;
    }

    std::vector<std::unique_ptr<platform::Form>> forms_; // in creation order
};

} // namespace skyvane::ui
