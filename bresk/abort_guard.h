// A guard against the solver packages' own failed checks. Debian builds Clp, Cbc and their
// kin with their assertions on; a failed one calls abort(), which would end the session and
// lose the user's model. While a guarded call runs, SIGABRT returns to the guard instead: the
// call is abandoned where it stood and its objects are left unreleased (their state is that
// of a failed check, and their destructors could fail the same way). The jump passes over
// the frames of the package's C++ code without unwinding them, as a longjmp out of C code
// does; nothing the library holds across such a call needs more than its memory back. The
// standard error is muted meanwhile: the failed check's own message means nothing to the
// user, whose model is then solved another way.
#ifndef BRESK_ABORT_GUARD_H
#define BRESK_ABORT_GUARD_H

#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>
#include <cstdio>

#include "bresk/mute.h"

namespace bresk {

// Where an abort returns to; null outside a guarded call.
inline sigjmp_buf*& abort_target() {
  static sigjmp_buf* t = nullptr;
  return t;
}

// SIGABRT during a guarded call: back to its guard.
inline void on_abort(int) {
  if (sigjmp_buf* t = abort_target()) siglongjmp(*t, 1);
}

// Runs f(); false when it ended in abort(). Guards nest.
template <class F>
bool survive_abort(F&& f) {
  sigjmp_buf here;
  sigjmp_buf* const outer = abort_target();
  struct sigaction sa {}, old {};
  sa.sa_handler = on_abort;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGABRT, &sa, &old);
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
  sigaction(SIGABRT, &old, nullptr);
  std::fflush(stderr);
  if (err >= 0) {
    dup2(err, 2);
    close(err);
  }
  return done;
}

}  // namespace bresk

#endif
