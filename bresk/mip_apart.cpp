// An integer engine's search run in a child process. Debian's Cbc, Osi and Clp keep their
// assertions: on some models (a row whose terms cancel beside an unbounded integer column,
// solved without preprocessing) one of them fails and aborts, which in the program's own
// process would end the session and lose the user's model. In a child only the search ends:
// the caller gets status 12 with code BRERR_INTERNAL and goes on.
#include "bresk/internal.h"
#include "bresk/modules.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace bresk {
namespace {

static_assert(std::is_trivially_copyable_v<brmip::MipProgress>);

// What the child sends: a progress report (answered by one byte, 1 to stop) or the result.
enum : char { kProgress = 'P', kResult = 'R' };

// The fixed part of the result; the point's n values follow it.
struct ResultHead {
  int status, code;
  double objective, bound, inttol;
  brmip::MipProgress last;
  int n;
};
static_assert(std::is_trivially_copyable_v<ResultHead>);

// Sends all n bytes; false when the other side has gone.
bool sendAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// Reads exactly n bytes; false at the end of the stream or on an error.
bool recvAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t k = recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// Ends the child at once, whatever the search left behind: no handler of the parent's
// (a scratch folder removed, a buffer flushed twice) runs in it.
[[noreturn]] void leave(int code) { _exit(code); }

// The child's side: the search, its progress relayed to the parent, then its result.
[[noreturn]] void child(int fd, CbcSolve solve, const brmip::LinearProblem& p, const brmip::MipSettings& s) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) leave(1);
  // (an engine that calls exit() ends here too, before any handler of the parent's)
  std::atexit([] { _exit(2); });
  struct rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
  brmip::MipCallback relay = [fd](const brmip::MipProgress& g) {
    char tag = kProgress, stop = 1;
    if (!sendAll(fd, &tag, 1) || !sendAll(fd, &g, sizeof g) || !recvAll(fd, &stop, 1)) return true;
    return stop != 0;
  };
  brmip::MipResult r;
  solve(p, s, relay, r);
  ResultHead h{r.status, r.code, r.objective, r.bound, r.inttol, r.last, static_cast<int>(r.x.size())};
  char tag = kResult;
  bool sent = sendAll(fd, &tag, 1) && sendAll(fd, &h, sizeof h) &&
              sendAll(fd, r.x.data(), r.x.size() * sizeof(double));
  leave(sent ? 0 : 1);
}

}  // namespace

void solveApart(CbcSolve solve, const brmip::LinearProblem& p, const brmip::MipSettings& s,
                const brmip::MipCallback& cb, brmip::MipResult& r) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return solve(p, s, cb, r);
  // Nothing the parent has buffered may reach a stream twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return solve(p, s, cb, r);
  }
  if (pid == 0) {
    close(fds[0]);
    child(fds[1], solve, p, s);
  }
  close(fds[1]);
  const int fd = fds[0];
  r = brmip::MipResult();
  bool done = false;
  // A search can go quiet inside the engine for good (Cbc's dive on x - y = 0.3 over free
  // integer columns never came back to its event handler): while the child is silent, the
  // caller is asked every quarter of a second whether to go on (its last report again, with no
  // event), and the solve's time limit is watched here too. A child asked to stop that still
  // sends nothing after kGrace seconds is ended, and the solve with it.
  using Clock = std::chrono::steady_clock;
  constexpr double kGrace = 2.0;
  const Clock::time_point t0 = Clock::now();
  const auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  int stopCode = 0;  // why the child was asked to stop, 0 while it was not
  Clock::time_point stopAt{};
  bool ended = false;
  char tag;
  for (;;) {
    struct pollfd pf = {fd, POLLIN, 0};
    const int ready = poll(&pf, 1, 250);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      if (stopCode == 0) {
        brmip::MipProgress g = r.last;
        g.event = g.kind = 0;
        if (cb && cb(g)) stopCode = BRERR_INTERRUPTED;
        else if (s.seconds >= 0 && since(t0) > s.seconds + kGrace) stopCode = BRERR_TIME_LIMIT;
        if (stopCode != 0) stopAt = Clock::now();
      }
      if (stopCode != 0 && since(stopAt) > kGrace) {
        kill(pid, SIGKILL);
        ended = true;
        break;
      }
      continue;
    }
    if (!recvAll(fd, &tag, 1)) break;
    if (tag == kProgress) {
      brmip::MipProgress g;
      if (!recvAll(fd, &g, sizeof g)) break;
      r.last = g;
      char stop = stopCode != 0 || (cb && cb(g)) ? 1 : 0;
      if (!sendAll(fd, &stop, 1)) break;
    } else if (tag == kResult) {
      ResultHead h;
      if (!recvAll(fd, &h, sizeof h) || h.n < 0 || h.n > p.ncols) break;
      std::vector<double> x(static_cast<size_t>(h.n));
      if (!recvAll(fd, x.data(), x.size() * sizeof(double))) break;
      r.status = h.status;
      r.code = h.code;
      r.objective = h.objective;
      r.bound = h.bound;
      r.inttol = h.inttol;
      r.last = h.last;
      r.x = std::move(x);
      done = true;
      break;
    } else {
      break;
    }
  }
  close(fd);
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  if (done && WIFEXITED(ws) && WEXITSTATUS(ws) == 0) return;
  // The search ended without a result: ended here when asked to stop, else the engine failed
  // inside.
  brmip::MipProgress last = r.last;
  r = brmip::MipResult();
  r.code = ended ? stopCode : BRERR_INTERNAL;
  r.last = last;
  r.last.status = 12;
}

}  // namespace bresk
