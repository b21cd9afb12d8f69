// Items worked out on several threads are taken over in order, as the plain loop takes them: the
// same items, the same stop, the same fault after the same partial state, the same cancellation.

#include "matching/OrderedParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace skyvane;

namespace {

constexpr int Items = 60;

// What the caller sees of a run, with the thread counts compared against the plain loop.
struct Seen {
    std::vector<int> proceeds; // the counts Proceed was called with
    std::vector<int> taken;    // the items taken, in order
    std::vector<int> values;   // what each taken item held when it was taken
    bool offCaller = false;    // Proceed or Take ran on another thread
    OrderedRun run;
    std::string fault;
};

// Item k is worth k * k, written in two steps; `faultAt` writes only the first step and throws;
// `endAt` ends the run; `cancelAt` is the count of items taken at which Proceed says no.
Seen RunItems(int threads, int endAt, int faultAt = 0, int cancelAt = -1)
{
    Seen seen;
    std::vector<int> place(Items + 1, -1);
    const std::thread::id caller = std::this_thread::get_id();
    OrderedWork work;
    work.Last = Items;
    work.Proceed = [&](int taken) {
        seen.proceeds.push_back(taken);
        seen.offCaller = seen.offCaller || std::this_thread::get_id() != caller;
        return taken != cancelAt;
    };
    work.Work = [&](int k, int, const ItemWanted&) {
        // Later items finish first now and then, so that they are taken out of the order done.
        if (k % 7 == 3)
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        place[static_cast<std::size_t>(k)] = k;
        if (k == faultAt)
            throw std::runtime_error("item " + std::to_string(k));
        place[static_cast<std::size_t>(k)] *= k;
        return k == endAt;
    };
    work.Take = [&](int k) {
        seen.taken.push_back(k);
        seen.values.push_back(place[static_cast<std::size_t>(k)]);
        seen.offCaller = seen.offCaller || std::this_thread::get_id() != caller;
    };
    try {
        seen.run = RunInOrder(work, threads);
    } catch (const std::runtime_error& e) {
        seen.fault = e.what();
    }
    return seen;
}

std::vector<int> Counting(int from, int to)
{
    std::vector<int> v;
    for (int k = from; k <= to; ++k)
        v.push_back(k);
    return v;
}

} // namespace

TEST(OrderedParallel, TakesInOrderStopsAtTheEndFaultsAndCancelsAsThePlainLoop)
{
    const struct {
        const char* name;
        int endAt, faultAt, cancelAt;
        int taken;
        bool cancelled;
        const char* fault;
        int lastValue; // of the last item taken
    } cases[] = {
        {"every item", 0, 0, -1, Items, false, "", Items * Items},
        {"ended by item 23", 23, 0, -1, 23, false, "", 23 * 23},
        {"ended by the first item", 1, 0, -1, 1, false, "", 1},
        {"fault in item 17", 40, 17, -1, 17, false, "item 17", 17},
        {"cancelled after 12", 40, 0, 12, 12, true, "", 12 * 12},
        {"cancelled before the first", 40, 0, 0, 0, true, "", 0},
        {"cancelled before the fault", 40, 17, 16, 16, true, "", 16 * 16},
    };
    for (const auto& c : cases) {
        for (int threads : {1, 2, 3, 8}) {
            const std::string where = std::string(c.name) + " on " + std::to_string(threads);
            const Seen seen = RunItems(threads, c.endAt, c.faultAt, c.cancelAt);
            EXPECT_EQ(seen.fault, c.fault) << where;
            EXPECT_EQ(seen.taken, Counting(1, c.taken)) << where;
            const int proceeds = c.cancelled ? c.taken + 1 : c.taken;
            EXPECT_EQ(seen.proceeds, Counting(0, proceeds - 1)) << where;
            EXPECT_FALSE(seen.offCaller) << where;
            if (c.taken > 0) {
                EXPECT_EQ(seen.values.back(), c.lastValue) << where;
            }
            for (std::size_t i = 0; i + 1 < seen.values.size(); ++i)
                EXPECT_EQ(seen.values[i], int((i + 1) * (i + 1))) << where;
            if (!*c.fault) {
                EXPECT_EQ(seen.run.Taken, c.taken) << where;
                EXPECT_EQ(seen.run.Cancelled, c.cancelled) << where;
            }
        }
    }
}

TEST(OrderedParallel, WorkOnAnItemNoOneWillTakeGivesUp)
{
    // Items past the end never finish unless they give up; the run must still end, and the plain
    // loop never starts them.
    for (int threads : {1, 4}) {
        std::atomic<int> startedPastTheEnd{0};
        OrderedWork work;
        work.Last = Items;
        work.Work = [&](int k, int, const ItemWanted& wanted) {
            if (k <= 5) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return k == 5;
            }
            ++startedPastTheEnd;
            while (wanted())
                std::this_thread::yield();
            return false;
        };
        std::vector<int> taken;
        work.Take = [&](int k) { taken.push_back(k); };
        const OrderedRun run = RunInOrder(work, threads);
        EXPECT_EQ(run.Taken, 5) << threads;
        EXPECT_EQ(taken, Counting(1, 5)) << threads;
        if (threads == 1) {
            EXPECT_EQ(startedPastTheEnd, 0);
        }
    }
}

TEST(OrderedParallel, TheCallingThreadAsksWhileItWaitsForAnotherThreadsItem)
{
    // The helper's item finishes only once the calling thread has asked while waiting for it; the
    // calling thread's own item waits until the helper has taken one, so that the helper works.
    std::atomic<bool> helperWorks{false};
    std::atomic<bool> asked{false};
    int askedOffCaller = 0;
    const std::thread::id caller = std::this_thread::get_id();
    const auto until = [](const std::atomic<bool>& flag) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!flag && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        return flag.load();
    };
    OrderedWork work;
    work.Last = 2;
    work.Work = [&](int, int thread, const ItemWanted&) {
        if (thread == 0)
            until(helperWorks);
        else {
            helperWorks = true;
            until(asked);
        }
        return false;
    };
    work.Take = [](int) {};
    work.Waiting = [&] {
        askedOffCaller += std::this_thread::get_id() != caller;
        asked = true;
    };
    const OrderedRun run = RunInOrder(work, 2);
    EXPECT_EQ(run.Taken, 2);
    EXPECT_TRUE(asked);
    EXPECT_EQ(askedOffCaller, 0);
}
