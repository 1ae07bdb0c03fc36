// A guard against a solver package that stops making progress inside one of its own steps.
// Clp's barrier once took a step to infinity and then halved it without end within one
// iteration, where neither its iteration limit nor its time limit is read: the session never
// answered, even to an interrupt, and the user's model could only be lost with the process.
// While a watched call runs, a timer looks four times a second at the call's progress reports
// (Clp's iteration events, passed on by stall_beat). A call that has reported once and then
// goes without a report for far longer than any gap before it (at least kStallFloor seconds),
// or that runs past its deadline, is abandoned where it stands, as a failed check is
// (survive_abort): its objects are left unreleased and the caller solves the model another way.
#ifndef BRESK_STALL_GUARD_H
#define BRESK_STALL_GUARD_H

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>

#include "bresk/abort_guard.h"

namespace bresk {

// The least silence, in seconds, taken for a stall, and how many times the longest gap
// between reports so far it must also exceed.
inline constexpr double kStallFloor = 2.0;
inline constexpr int kStallFactor = 100;

// The watch's state, read by the timer's signal handler (lock-free atomics only).
struct StallWatch {
  std::atomic<bool> on{false};
  std::atomic<int64_t> last{0}, longest{0}, deadline{0};
  std::atomic<int> beats{0};
  std::atomic<long> thread{0};  // the thread that runs the watched call
  struct sigaction old_action {};
};

inline StallWatch& stall_watch() {
  static StallWatch w;
  return w;
}

// The monotonic clock in nanoseconds (async-signal-safe).
inline int64_t stall_clock() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A progress report from the watched call.
inline void stall_beat() {
  StallWatch& w = stall_watch();
  if (!w.on.load()) return;
  const int64_t now = stall_clock();
  const int64_t gap = now - w.last.load();
  if (gap > w.longest.load()) w.longest.store(gap);
  w.last.store(now);
  w.beats.fetch_add(1);
}

// The timer stopped and the signal's former action restored (async-signal-safe).
inline void stall_disarm() {
  StallWatch& w = stall_watch();
  itimerval zero{};
  setitimer(ITIMER_REAL, &zero, nullptr);
  sigaction(SIGALRM, &w.old_action, nullptr);
  w.on.store(false);
}

// True when the watched call has stalled or run past its deadline at time now.
inline bool stall_due(int64_t now) {
  const StallWatch& w = stall_watch();
  const int64_t deadline = w.deadline.load();
  if (deadline > 0 && now > deadline) return true;
  if (w.beats.load() == 0) return false;
  const int64_t floor = static_cast<int64_t>(kStallFloor * 1e9);
  return now - w.last.load() > std::max(floor, kStallFactor * w.longest.load());
}

// The timer's tick: a stalled call is left for its guard. The signal goes to the process, and
// a tick that reaches another thread (a numerical library's worker) is passed on to the one
// that runs the watched call, where the guard's jump belongs.
inline void on_stall_tick(int) {
  StallWatch& w = stall_watch();
  if (!w.on.load()) return;
  const long self = syscall(SYS_gettid);
  if (self != w.thread.load()) {
    syscall(SYS_tgkill, static_cast<long>(getpid()), w.thread.load(), static_cast<long>(SIGALRM));
    return;
  }
  if (!stall_due(stall_clock())) return;
  stall_disarm();
  if (sigjmp_buf* t = abort_target()) siglongjmp(*t, 1);
}

// Runs f() watched; false when it was abandoned (stalled, past `seconds` when that is
// positive, or ended in abort() or a fault).
template <class F>
bool survive_stall(F&& f, double seconds) {
  StallWatch& w = stall_watch();
  const int64_t now = stall_clock();
  w.last.store(now);
  w.longest.store(0);
  w.beats.store(0);
  w.thread.store(syscall(SYS_gettid));
  w.deadline.store(seconds > 0 ? now + static_cast<int64_t>((seconds + 1.0) * 1e9) : 0);
  struct sigaction sa {};
  sa.sa_handler = on_stall_tick;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, &w.old_action);
  w.on.store(true);
  itimerval every{};
  every.it_interval.tv_usec = every.it_value.tv_usec = 250000;
  setitimer(ITIMER_REAL, &every, nullptr);
  const bool done = survive_abort(f);
  if (w.on.load()) stall_disarm();
  return done;
}

}  // namespace bresk

#endif
