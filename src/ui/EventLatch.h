#pragma once
// The work a window does when it is shown or activated, kept from faulting box after box: a
// fault's message box takes the focus, and closing it activates the window again, where the same
// work would only fault again. The run that follows a fault is skipped; the user's next visit to
// the window runs the work again.

namespace skyvane::ui {

class EventLatch {
  public:
    template <class Work> void Run(const Work& work)
    {
        if (faulted_) {
            faulted_ = false;
            return;
        }
        faulted_ = true; // left set when `work` throws
        work();
        faulted_ = false;
    }

    // The work of a command of the window (a file opened or saved), which always runs: when it
    // faults, the activation that closing the message box brings is skipped all the same, so
    // one command gives one message.
    template <class Work> void RunAlways(const Work& work)
    {
        faulted_ = true;
        work();
        faulted_ = false;
    }

  private:
    bool faulted_ = false;
};

} // namespace skyvane::ui
