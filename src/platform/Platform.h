#pragma once
// The application's stand-in for the window toolkit's global services: the error dispatch of
// user events, the busy cursor, the help file setting and the program's title.

#include "platform/Services.h"

#include <QString>

#include <functional>

namespace skyvane::platform {

using Handler = std::function<void()>;

class Platform {
  public:
    explicit Platform(Services& services);

    Services& services() { return services_; }

    // Runs an event handler. The outermost one catches any fault thrown inside its chain of
    // handlers, shows it in a message box titled with the program's title, and the program goes
    // on; what was stored before the fault stays stored. Nested handlers let faults through.
    void Dispatch(const Handler& handler);
    bool InsideHandler() const { return depth_ > 0; }

    QString Title = "Skyvane";
    QString HelpFilePath;
    // What ending the program means (the event loop's quit, or a test's flag).
    Handler Quit;

  private:
    friend class BusyCursor;
    Services& services_;
    int depth_ = 0;
    int busy_ = 0;
};

// The hourglass for the lifetime of the object; restored also when a fault abandons the handler.
class BusyCursor {
  public:
    explicit BusyCursor(Platform& platform);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    Platform& platform_;
};

} // namespace skyvane::platform
