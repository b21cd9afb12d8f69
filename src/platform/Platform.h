#pragma once
// The window toolkit's services for the whole program: the error dispatch of user events, which
// window of the program is active, the dialogs, help, the busy cursor, the help file setting and
// the program's title.

#include "platform/Services.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace skyvane::platform {

using Handler = std::function<void()>;

class Form;

class Platform {
  public:
    explicit Platform(Services& services);

    Services& services() { return services_; }

    // Runs an event handler. The outermost one catches any fault thrown inside its chain of
    // handlers, shows it in a message box titled with the program's title, and the program goes
    // on; what was stored before the fault stays stored. Nested handlers let faults through.
    void Dispatch(const Handler& handler);
    bool InsideHandler() const { return depth_ > 0; }
    // Runs a handler that Qt calls: for a user event, or for a window event that a handler of
    // ours caused (a window shown, hidden or closed, the focus moved). A fault must not pass
    // through Qt, which would be left half way through its own work (a window marked shown but
    // never put on the screen): inside a handler the fault is held while Qt finishes, and raised
    // again by RaiseHeld once our code has control back, at the latest when the outermost handler
    // ends.
    void Deliver(const Handler& handler);
    // Raises the fault held from a handler that Qt ran; nothing when none is held.
    void RaiseHeld();

    // The dialogs. Each one runs its own event loop, and the events that arrive while it is open
    // (an activation, F1, a repaint that runs a handler) are user events of their own: each starts
    // a fresh outermost level, so its fault is caught and shown there and never escapes through
    // the dialog's loop. Message boxes and file prompts are titled with the program's title.
    void Message(const QString& text);
    // A question with Yes and No, over the window the person works in; true for Yes.
    bool Confirm(const QString& question);
    std::optional<QString> OpenFile(QWidget* parent, const FileDialogSpec& dialog);
    // Asks before replacing an existing file and before creating a new one (the data files).
    std::optional<QString> SaveFile(QWidget* parent, const FileDialogSpec& dialog);
    // Asks before replacing an existing file only (pictures).
    std::optional<QString> SavePicture(QWidget* parent, const FileDialogSpec& dialog);
    bool Print(QWidget* parent, const PrintRender& render);
    void HelpTopic(const QString& keyword, const QString& helpFile = {});
    void HelpContext(const QString& helpFile, int context, std::optional<QPoint> popupAt);
    // Waits (a second at most) until the window system has put a window that was just shown on
    // the screen, and lets it paint itself: nothing painted before that is seen, so a command that
    // opens a window and then shows its progress there waits first. The window events that come
    // meanwhile (exposure, painting, activation) run, each as a user event of its own; no user
    // input is handled. Nothing to wait for when the window is hidden or already on the screen.
    void WaitUntilOnScreen(QWidget* window);
    // A choice remembered between runs.
    std::optional<QString> Setting(const QString& key) { return services_.Setting(key); }
    void SetSetting(const QString& key, const QString& value) { services_.SetSetting(key, value); }

    // The program's active window, as its windows see it: a window becomes active when it takes
    // over from another window of ours (a message box or dialog counts) or when it is first shown,
    // not when the whole program gets the focus back from another application.
    void WindowActivated(Form& form);
    // `successor` is the window that now has the focus: none, or a window that stands outside
    // the program's own (the help viewer), means the program as a whole lost the focus.
    void WindowDeactivated(Form& form, QWidget* successor);
    void Forget(Form& form); // a window being destroyed
    Form* ActiveForm() const { return active_; }

    QString Title = "Skyvane";
    QString HelpFilePath;
    // What ending the program means (the event loop's quit, or a test's flag).
    Handler Quit;

    // Marks a top-level window that is not one of the program's windows for activation purposes
    // (the help viewer: reading help and coming back changes no window's activation).
    static void MarkOutside(QWidget* window);
    static bool IsOutside(const QWidget* window);

  private:
    friend class BusyCursor;
    template <class R> R FreshLevel(const std::function<R()>& dialog);
    QWidget* BoxOwner() const; // the window a message box or question goes over
    void RunDeactivate(Form& form);

    Services& services_;
    int depth_ = 0;
    std::exception_ptr held_; // the first fault of a handler Qt ran inside one of ours
    int busy_ = 0;
    Form* active_ = nullptr;
    // Stays while a dialog has the focus, so that a message finds the window it is about.
    Form* lastActive_ = nullptr;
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
