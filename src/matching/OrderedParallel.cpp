#include "matching/OrderedParallel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace skyvane {

namespace {

constexpr std::chrono::milliseconds WaitingInterval{20};

OrderedRun OneByOne(const OrderedWork& work)
{
    for (int k = 1; k <= work.Last; ++k) {
        if (work.Proceed && !work.Proceed(k - 1))
            return {k - 1, true};
        bool ends = false;
        try {
            ends = work.Work(k, 0, ItemWanted{});
        } catch (...) {
            work.Take(k);
            throw;
        }
        work.Take(k);
        if (ends)
            return {k, false};
    }
    return {work.Last, false};
}

// The threads take the next item no one has taken yet; the calling thread takes the items over in
// order and works on items itself while it waits. Everything an item's work writes is handed over
// through the mutex that marks the item done.
class Parallel {
  public:
    Parallel(const OrderedWork& work, int threads)
        : work_(work), items_(static_cast<std::size_t>(work.Last) + 1), lastWanted_(work.Last)
    {
        helpers_.reserve(static_cast<std::size_t>(threads - 1));
        for (int t = 1; t < threads; ++t) {
            try {
                helpers_.emplace_back([this, t] {
                    while (WorkNext(t)) {
                    }
                });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    Parallel(const Parallel&) = delete;
    Parallel& operator=(const Parallel&) = delete;

    ~Parallel()
    {
        WantNothingAfter(0);
        for (std::thread& helper : helpers_)
            helper.join();
    }

    OrderedRun Run()
    {
        for (int k = 1; k <= work_.Last; ++k) {
            if (work_.Proceed && !work_.Proceed(k - 1)) {
                WantNothingAfter(k - 1);
                return {k - 1, true};
            }
            const Item& item = Await(k);
            work_.Take(k);
            if (item.Fault)
                std::rethrow_exception(item.Fault);
            if (item.Ends)
                return {k, false};
        }
        return {work_.Last, false};
    }

  private:
    struct Item {
        bool Done = false; // guarded by the mutex, like the rest once it is set
        bool Ends = false;
        std::exception_ptr Fault;
    };

    void WantNothingAfter(int k)
    {
        int last = lastWanted_.load();
        while (k < last && !lastWanted_.compare_exchange_weak(last, k)) {
        }
    }

    // Works the next item no one has taken; false when every wanted item is taken.
    bool WorkNext(int thread)
    {
        const int k = next_.fetch_add(1);
        if (k > lastWanted_.load())
            return false;
        bool ends = false;
        std::exception_ptr fault;
        try {
            ends = work_.Work(k, thread, ItemWanted(lastWanted_, k));
        } catch (...) {
            fault = std::current_exception();
            ends = true;
        }
        if (ends)
            WantNothingAfter(k);
        {
            const std::lock_guard lock(mutex_);
            Item& item = items_[static_cast<std::size_t>(k)];
            item.Ends = ends;
            item.Fault = fault;
            item.Done = true;
        }
        done_.notify_all();
        return true;
    }

    const Item& Await(int k)
    {
        const Item& item = items_[static_cast<std::size_t>(k)];
        std::unique_lock lock(mutex_);
        while (!item.Done) {
            lock.unlock();
            const bool worked = WorkNext(0);
            lock.lock();
            while (!worked && !item.Done) {
                if (!work_.Waiting) {
                    done_.wait(lock, [&] { return item.Done; });
                } else if (!done_.wait_for(lock, WaitingInterval, [&] { return item.Done; })) {
                    lock.unlock();
                    work_.Waiting();
                    lock.lock();
                }
            }
        }
        return item;
    }

    const OrderedWork& work_;
    std::vector<Item> items_; // [1..Last]
    std::atomic<int> next_{1};
    std::atomic<int> lastWanted_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<std::thread> helpers_; // last: they start once everything above exists
};

} // namespace

OrderedRun RunInOrder(const OrderedWork& work, int threads)
{
    if (threads <= 1)
        return OneByOne(work);
    Parallel parallel(work, threads);
    return parallel.Run();
}

} // namespace skyvane
