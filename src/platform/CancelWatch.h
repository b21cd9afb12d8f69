#pragma once
// A long command that the person may cancel. The command runs inside its handler, and no other
// user event may run in the middle of it; while a CancelWatch lives, the command asks Cancelled()
// as often as it likes, and now and then (Services::InputPollInterval) that lets the events that
// came meanwhile through a gate: Escape in any of the program's windows, or a click on the
// cancel button, cancels; every other key, click, wheel turn, window closing and window
// activation is dropped, as a modal progress box would drop them; painting, exposure and the
// like go on. A window that the window system made active meanwhile is announced as such once
// the command has ended.

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QObject;
class QPushButton;
class QWidget;

namespace skyvane::platform {

class Button;
class Platform;

class CancelWatch {
  public:
    CancelWatch(Platform& platform, Button* cancelButton);
    ~CancelWatch();
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

    // Whether the person has cancelled; takes in the events that came since the last look when
    // the interval has passed. Only on the thread the windows run on.
    bool Cancelled();

  private:
    class Gate;
    void Admit();

    Platform& platform_;
    QPointer<QPushButton> button_;
    std::unique_ptr<QObject> clicks_; // the connection to the button's click, for the lifetime
    QElapsedTimer sinceLook_;
    bool cancelled_ = false;
    bool activationDropped_ = false;
};

} // namespace skyvane::platform
