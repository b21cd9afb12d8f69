#pragma once
// What a monkey run keeps so that a failure can be replayed: the seed, the number of the event
// under way and the last events, printed however the run ends (a crash, a sanitizer's report, a
// hang, a fault that escaped). The record lives in fixed memory and is written with write(2),
// so a signal handler can print it.

#include <string>

namespace skyvane::monkey {

// Starts watching: signal handlers, the sanitizers' death callback, and a thread that ends the
// run when no event has been processed for `hangSeconds`. `replay` is the command that repeats
// the run up to the event that failed, with "%EVENTS%" for the count.
void StartWatch(unsigned long long seed, const std::string& replay, int hangSeconds);

// A new event, with the number counted from 1 and what it does.
void NoteEvent(long number, const std::string& what);

// Something was processed: the program is not hanging.
void Heartbeat();

// The longest time between two things processed since the watch started [ms], and the event
// under way then: how near the run came to a hang.
struct LongestWait {
    long long Milliseconds = 0;
    long Event = 0;
};
LongestWait Longest();

// Ends the run as a failure, printing why and the record.
[[noreturn]] void Fail(const std::string& why);

} // namespace skyvane::monkey
