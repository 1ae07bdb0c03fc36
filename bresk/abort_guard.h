// A guard against the solver packages' own failed checks and faults. Debian builds Clp, Cbc
// and their kin with their assertions on; a failed one calls abort(), which would end the
// session and lose the user's model. Clp's presolve can also fault outright: the undoing of a
// substitution whose fill-in it had dropped as tiny read past its arrays and ended the session
// on a segmentation fault (a free column taken out through -20000 x5 - 3e-05 x3 = 80000.00015).
// While a guarded call runs, SIGABRT, SIGSEGV, SIGBUS and SIGFPE return to the guard instead:
// the call is abandoned where it stood and its objects are left unreleased (their state is
// that of a failed check, and their destructors could fail the same way). The jump passes over
// the frames of the package's C++ code without unwinding them, as a longjmp out of C code
// does; nothing the library holds across such a call needs more than its memory back, and
// every verdict the library reports is confirmed against the model afterwards. The standard
// error is muted meanwhile: the failed check's own message means nothing to the user, whose
// model is then solved another way.
#ifndef BRESK_ABORT_GUARD_H
#define BRESK_ABORT_GUARD_H

#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <iterator>

#include "bresk/mute.h"

namespace bresk {

// Where an abort or a fault returns to; null outside a guarded call.
inline sigjmp_buf*& abort_target() {
  static sigjmp_buf* t = nullptr;
  return t;
}

// The signals a guarded call returns from.
inline constexpr int kGuardedSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

// An abort or a fault during a guarded call: back to its guard. Outside one the signal's own
// action is restored, so that a fault raised again ends the program as it would have.
inline void on_abort(int sig) {
  if (sigjmp_buf* t = abort_target()) siglongjmp(*t, 1);
  signal(sig, SIG_DFL);
}

// Runs f(); false when it ended in abort() or a fault. Guards nest.
template <class F>
bool survive_abort(F&& f) {
  sigjmp_buf here;
  sigjmp_buf* const outer = abort_target();
  constexpr int nsig = static_cast<int>(std::size(kGuardedSignals));
  struct sigaction sa {}, old[nsig] {};
  sa.sa_handler = on_abort;
  sigemptyset(&sa.sa_mask);
  for (int k = 0; k < nsig; ++k) sigaction(kGuardedSignals[k], &sa, &old[k]);
  std::fflush(stderr);
  const int err = dup(2);
  if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
    if (err >= 0) dup2(null, 2);
    close(null);
  }
  // (volatile: read after the jump back)
  volatile bool done = false;
  if (sigsetjmp(here, 1) == 0) {
    abort_target() = &here;
    f();
    done = true;
  } else {
    StdoutMute::recover();  // an output the abandoned call had muted comes back
  }
  abort_target() = outer;
  for (int k = 0; k < nsig; ++k) sigaction(kGuardedSignals[k], &old[k], nullptr);
  std::fflush(stderr);
  if (err >= 0) {
    dup2(err, 2);
    close(err);
  }
  return done;
}

}  // namespace bresk

#endif
