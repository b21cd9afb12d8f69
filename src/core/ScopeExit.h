#pragma once
// Work that must run when a scope ends, however it ends: normally, by a return or by a fault
// abandoning it. What it undoes or hands on is written beside what it pairs with.

#include <utility>

namespace skyvane {

template <class Work> class ScopeExit {
  public:
    explicit ScopeExit(Work work) : work_(std::move(work)) {}
    ~ScopeExit() { work_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    Work work_;
};

} // namespace skyvane
