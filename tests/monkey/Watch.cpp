/*
 * Keeps a record of a monkey run in fixed memory: the seed, a replay command template, the number
 * of the current event, a ring of the last event lines, and the time of the last sign of progress.
 * StartWatch fills in the seed and template, installs the handlers on an alternate stack and
 * starts a detached watch thread. NoteEvent and Heartbeat then refresh the record as the run goes
 * on. A fatal signal, an abort, the sanitizer callback, the watch thread's hang check and Fail all
 * print through PrintRecord, which prints only once.
 */
#include "Watch.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SKYVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYVANE_SANITIZED 1
#endif
#endif
#ifdef SKYVANE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace skyvane::monkey {

namespace {

constexpr int Kept = 24;   // the last events printed with a failure
constexpr int Width = 240; // characters kept of each

struct Record {
    // Event n is kept in slot n % Kept, so event 30 overwrites event 6 in slot 6.
    char Lines[Kept][Width] = {};
    std::atomic<long> Event{0};
    char Seed[32] = {};
    char Replay[512] = {};
    // Atomic because the watch thread reads it while the main thread writes it.
    std::atomic<long long> LastBeat{0};
    long long LongestGap = 0; // written on the main thread only
    long LongestAt = 0;
    std::atomic<bool> Failing{false};
    pthread_t Main{};
    int HangSeconds = 5;
};

Record record;

long long Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Async-signal-safe output.
void Put(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void PutNumber(long value)
{
    char digits[24];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    const bool negative = value < 0;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative long, whose
    // negation as a long would overflow.
    unsigned long u = negative ? 0UL - static_cast<unsigned long>(value) : value;
    do {
        digits[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0 && i > 1);
    if (negative)
        digits[--i] = '-';
    Put(digits + i);
}

// The record, once, however many ways the run is ending at the same time.
void PrintRecord(const char* why)
{
    // exchange returns the earlier value, so only the first caller prints, even when a crash and a
    // hang end the run together.
    if (record.Failing.exchange(true))
        return;
    const long event = record.Event.load();
    Put("\nmonkey: FAILED: ");
    Put(why);
    Put("\nmonkey: seed ");
    Put(record.Seed);
    Put(", at event ");
    PutNumber(event);
    Put("\nmonkey: the last events:\n");
    // At event 30 this prints events 7 to 30, oldest first; at event 3 it starts at -20, skips
    // below 1 and prints events 1 to 3.
    for (long n = event - Kept + 1; n <= event; ++n) {
        if (n < 1)
            continue;
        Put("  ");
        Put(record.Lines[n % Kept]);
        Put("\n");
    }
    Put("monkey: to replay: ");
    // The template holds %EVENTS% where the count goes.
    const char* replay = record.Replay;
    const char* mark = std::strstr(replay, "%EVENTS%");
    if (mark) {
        // The same size as Replay, so any prefix of it fits with its terminator.
        char head[sizeof record.Replay];
        const auto length = static_cast<std::size_t>(mark - replay);
        std::memcpy(head, replay, length);
        head[length] = '\0';
        Put(head);
        PutNumber(event);
        // 8 is the length of "%EVENTS%".
        Put(mark + 8);
    } else {
        Put(replay);
    }
    Put("\n");
}

void OnFatalSignal(int signal)
{
    const char* name = signal == SIGSEGV   ? "segmentation fault"
                       : signal == SIGBUS  ? "bus error"
                       : signal == SIGFPE  ? "arithmetic exception"
                       : signal == SIGILL  ? "illegal instruction"
                       : signal == SIGABRT ? "abort"
                                           : "fatal signal";
    PrintRecord(name);
    // Restoring the default action and raising again ends the process by the same signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Sent by the watch to the main thread: where it is stuck.
void OnHangProbe(int)
{
    Put("monkey: where the program is stuck:\n");
    void* frames[64];
    // This handler is sent to the main thread, so the frames show where that thread is.
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    ::_exit(3);
}

#ifdef SKYVANE_SANITIZED
void OnSanitizerDeath()
{
    PrintRecord("a sanitizer report (above)");
}
#endif

void Install(int signal, void (*handler)(int), bool alternateStack)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = alternateStack ? SA_ONSTACK : 0;
    ::sigaction(signal, &action, nullptr);
}

void Watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // With HangSeconds 5, this fires once more than 5000 ms pass without a beat, checked every
        // 100 ms.
        if (Now() - record.LastBeat.load() <= record.HangSeconds * 1000LL)
            continue;
        char why[96];
        std::snprintf(why, sizeof why, "a hang: no event processed for %d s", record.HangSeconds);
        PrintRecord(why);
        ::pthread_kill(record.Main, SIGUSR2);
        // Gives OnHangProbe time to print its backtrace; if it never runs, the process exits here
        // with the same status 3.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::_exit(3);
    }
}

} // namespace

void StartWatch(unsigned long long seed, const std::string& replay, int hangSeconds)
{
    std::snprintf(record.Seed, sizeof record.Seed, "%llu", seed);
    std::snprintf(record.Replay, sizeof record.Replay, "%s", replay.c_str());
    record.HangSeconds = hangSeconds;
    record.Main = ::pthread_self();
    record.LastBeat.store(Now());

    // A stack overflow leaves no stack for its handler: it runs on a stack of its own.
    static char alternate[1 << 16];
    // The static 64 KiB buffer outlives this call, as the handlers need it for the rest of the
    // run.
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ::sigaltstack(&stack, nullptr);
#ifdef SKYVANE_SANITIZED
    // The sanitizers report memory faults themselves, then call this.
    __sanitizer_set_death_callback(OnSanitizerDeath);
#else
    // Only without a sanitizer, which reports these faults itself.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        Install(signal, OnFatalSignal, true);
#endif
    Install(SIGABRT, OnFatalSignal, true);
    Install(SIGUSR2, OnHangProbe, true);
    std::thread(Watch).detach();
}

void NoteEvent(long number, const std::string& what)
{
    // The line is written before Event is stored, so PrintRecord's slots for the current event are
    // filled.
    char* line = record.Lines[number % Kept];
    std::snprintf(line, Width, "#%ld %s", number, what.c_str());
    record.Event.store(number);
    Heartbeat();
}

void Heartbeat()
{
    const long long now = Now();
    // exchange stores the new time and returns the previous one in a single step.
    const long long gap = now - record.LastBeat.exchange(now);
    // LongestGap is not atomic, so only the thread that called StartWatch updates it.
    if (gap > record.LongestGap && record.Main == ::pthread_self()) {
        record.LongestGap = gap;
        record.LongestAt = record.Event.load();
    }
}

LongestWait Longest()
{
    return {record.LongestGap, record.LongestAt};
}

void Fail(const std::string& why)
{
    PrintRecord(why.c_str());
    // _exit skips stdio's flushing, so buffered output is written out first.
    std::fflush(stdout);
    ::_exit(1);
}

} // namespace skyvane::monkey
