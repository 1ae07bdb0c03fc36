// Tests of the watch on a solver call that may stall inside one of its own steps.
#include "bresk/stall_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Spins, reporting progress every `every` seconds until `until` seconds have passed, and then
// without end and without a report.
void beat_then_spin(double every, double until) {
  const auto t0 = std::chrono::steady_clock::now();
  auto last = t0;
  volatile double sink = 0.0;
  for (;;) {
    sink = sink + 1.0;
    if (seconds_since(t0) < until && seconds_since(last) >= every) {
      bresk::stall_beat();
      last = std::chrono::steady_clock::now();
    }
  }
}

}  // namespace

// A call that reports and ends is kept; one that stops reporting is abandoned after the floor; one that never reports is left alone until its deadline; the timer and the signal's
// own action are back as they were after each.
TEST(BreskStallGuard, AStalledCallIsAbandonedAndAFinishedOneKept) {
  int beats = 0;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(bresk::survive_stall([&] {
    const auto s = std::chrono::steady_clock::now();
    while (seconds_since(s) < 0.6) {
      bresk::stall_beat();
      ++beats;
    }
  }, 0.0));
  EXPECT_GT(beats, 0);

  t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(bresk::survive_stall([] { beat_then_spin(0.01, 0.3); }, 0.0));
  const double stalled = seconds_since(t0);
  EXPECT_GT(stalled, bresk::kStallFloor);
  // (the silence allowed grows with the longest gap seen, and a loaded machine can stretch one)
  EXPECT_LT(stalled, bresk::kStallFloor + 30.0);

  t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(bresk::survive_stall([] { beat_then_spin(1.0, 0.0); }, 0.5));
  const double late = seconds_since(t0);
  EXPECT_GT(late, 1.4);
  EXPECT_LT(late, 30.0);

  EXPECT_FALSE(bresk::stall_watch().on.load());
  struct sigaction now {};
  sigaction(SIGALRM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  itimerval timer{};
  getitimer(ITIMER_REAL, &timer);
  EXPECT_EQ(timer.it_value.tv_sec, 0);
  EXPECT_EQ(timer.it_value.tv_usec, 0);
}
