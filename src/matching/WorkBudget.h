#pragma once
// How much work the searches of one command may do before they give up: a number of steps per
// search, a time limit for all of them, and a way for the person to cancel. The searches ask the
// budget at each step; it may be asked from several threads at once.

#include "core/Faults.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace skyvane {

// A search stopped by its budget, before it found an answer. Nothing of the search it stopped is
// written to its results.
class SearchStopped : public Fault {
  public:
    enum class Why { Cancelled, OutOfSteps, OutOfTime };
    SearchStopped(Why why, const std::string& message) : Fault(message), Reason(why) {}
    Why Reason;
};

class WorkBudget {
  public:
    using Clock = std::chrono::steady_clock;

    // No bound; the fields below add them.
    WorkBudget();
    WorkBudget(const WorkBudget&) = delete;
    WorkBudget& operator=(const WorkBudget&) = delete;

    // All searches under it give up `seconds` from now.
    void LimitTime(double seconds);

    // Steps (trial speeds) one search may take; 0: as many as the search itself allows.
    long StepsPerSearch = 0;
    // When every search under the budget gives up, and the time that was allowed, for the message.
    std::optional<Clock::time_point> Deadline;
    double Seconds = 0;
    // Asked only on the thread that made the budget, as often as the searches step: true when the
    // person cancelled. It may run the program's input handling, so it keeps its own pace.
    std::function<bool()> Cancel;

    // Raises SearchStopped, naming `what`, when a search that has taken `steps` steps must stop
    // now.
    void Check(long steps, const std::string& what = "The operating point search");
    // Asks Cancel when on the budget's own thread; true once cancelled (on any thread).
    bool Poll();
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  private:
    std::thread::id owner_;
    std::atomic<bool> cancelled_{false};
};

} // namespace skyvane
