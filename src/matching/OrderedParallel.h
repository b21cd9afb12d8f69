#pragma once
// Items 1, 2, ... worked out on several threads and handed over on the calling thread strictly in
// order, so that the caller sees exactly what a plain loop over them would give: the same items
// taken, in the same order, the same fault with the same partial state, the same stop. With one
// thread it is that plain loop.

#include <atomic>
#include <functional>

namespace skyvane {

// Whether an item is still wanted. Work on an item that takes long asks between its steps and
// gives up once no one will take the item (an earlier item ended the run, or the run stopped).
class ItemWanted {
  public:
    ItemWanted() = default; // always: the plain loop works only items it takes
    ItemWanted(const std::atomic<int>& lastWanted, int item) : lastWanted_(&lastWanted), item_(item)
    {
    }

    bool operator()() const
    {
        return !lastWanted_ || item_ <= lastWanted_->load(std::memory_order_relaxed);
    }

  private:
    const std::atomic<int>* lastWanted_ = nullptr;
    int item_ = 0;
};

struct OrderedWork {
    int Last = 0; // the items are 1..Last
    // On the calling thread before each item is taken, with the number taken so far; false
    // cancels the run there. Empty: never cancels.
    std::function<bool(int taken)> Proceed;
    // On the calling thread, every 20 ms or so while it waits for an item another
    // thread works on (a cancellation can be polled there). Empty: it just waits.
    std::function<void()> Waiting;
    // Works item k out into the caller's own place for it, on any thread; `thread` (0 for the
    // calling thread, below the thread count) lets the caller keep a copy of what each thread
    // works on. Returns true when no item after k is wanted. A fault in it wants no item after k
    // either; it is raised on the calling thread once item k is taken.
    std::function<bool(int k, int thread, const ItemWanted& wanted)> Work;
    // On the calling thread, in order: hands item k over, also one whose work faulted. A fault it
    // raises ends the run there, as one raised by Work does.
    std::function<void(int k)> Take;
};

// How a run ended, when it did not end in a fault: the items taken, and whether Proceed cancelled
// it before the next one.
struct OrderedRun {
    int Taken = 0;
    bool Cancelled = false;
};

// Runs `work` on `threads` threads (at least 1): the calling thread and helpers it starts and
// joins before it returns. Starting a helper can fail; fewer threads then do the same work.
OrderedRun RunInOrder(const OrderedWork& work, int threads);

} // namespace skyvane
