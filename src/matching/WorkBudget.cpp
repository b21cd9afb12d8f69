/*
 * Carries out the budget's three stops, checked in a fixed order on every step: cancellation
 * first, then the step count, then the deadline. Each stop raises SearchStopped with its reason
 * and a message naming the search. Any thread may call Check or Poll, but only the thread that
 * built the budget ever asks Cancel; the others only read the shared atomic flag.
 */
#include "matching/WorkBudget.h"

#include "core/NumberText.h"

namespace skyvane {

WorkBudget::WorkBudget() : owner_(std::this_thread::get_id()) {}

void WorkBudget::LimitTime(double seconds)
{
    Seconds = seconds;
    // The double is converted to the steady clock's own tick type, so LimitTime(2.5) puts the
    // deadline 2.5 s after this call.
    Deadline = Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool WorkBudget::Poll()
{
    // Once the flag is set, Cancel is no longer asked.
    if (!Cancelled() && Cancel && std::this_thread::get_id() == owner_ && Cancel())
        cancelled_.store(true, std::memory_order_relaxed);
    return Cancelled();
}

void WorkBudget::Check(long steps, const std::string& what)
{
    if (Poll())
        throw SearchStopped(SearchStopped::Why::Cancelled, what + " was cancelled");
    if (StepsPerSearch > 0 && steps >= StepsPerSearch)
        throw SearchStopped(SearchStopped::Why::OutOfSteps,
                            what + " gave up after " + FormatWhole(StepsPerSearch) + " steps");
    if (Deadline && Clock::now() >= *Deadline)
        throw SearchStopped(SearchStopped::Why::OutOfTime,
                            what + " gave up after " + FormatGeneral(Seconds) + " s");
}

} // namespace skyvane
