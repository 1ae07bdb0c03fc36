// Cbc's search in a child process: its progress and result come back, a stop asked for
// reaches it, and an engine that aborts ends only the child.
#include "bresk/modules.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace {

// x0 + x1 <= 1.5 over two integer columns in 0..1, maximised: a point and a row with no terms.
brmip::LinearProblem twoColumns() {
  brmip::LinearProblem p;
  p.ncols = 2;
  p.nrows = 2;
  p.start = {0, 1, 2};
  p.index = {0, 0};
  p.value = {1, 1};
  p.collb = {0, 0};
  p.colub = {1, 1};
  p.cost = {1, 2};
  p.rowlb = {-1e30, 0};
  p.rowub = {1.5, 0};
  p.integer = {1, 1};
  p.sense = -1;
  return p;
}

TEST(MipApart, ResultProgressAndStopCrossToTheCaller) {
  // an engine that reports until told to stop, then returns a point
  auto engine = [](const brmip::LinearProblem& p, const brmip::MipSettings&, const brmip::MipCallback& cb,
                   brmip::MipResult& r) {
    brmip::MipProgress g;
    while (!cb(g)) g.nodes++;
    r.status = 5;
    r.code = 2016;
    r.x.assign(p.ncols, 0.0);
    r.x[1] = 1;
    r.objective = 2;
    r.last = g;
  };
  int calls = 0;
  brmip::MipCallback cb = [&](const brmip::MipProgress& g) {
    EXPECT_EQ(g.nodes, calls);
    return ++calls == 4;
  };
  brmip::MipResult r;
  bresk::solveApart(engine, twoColumns(), brmip::MipSettings(), cb, r);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.code, 2016);
  EXPECT_EQ(r.x, (std::vector<double>{0, 1}));
  EXPECT_EQ(r.objective, 2);
  EXPECT_EQ(r.last.nodes, 3);
}

TEST(MipApart, AnEngineThatAbortsEndsOnlyItsSearch) {
  auto engine = [](const brmip::LinearProblem&, const brmip::MipSettings&, const brmip::MipCallback& cb,
                   brmip::MipResult&) {
    brmip::MipProgress g;
    g.nodes = 7;
    cb(g);
    std::abort();
  };
  auto exits = [](const brmip::LinearProblem&, const brmip::MipSettings&, const brmip::MipCallback&,
                  brmip::MipResult&) { std::exit(0); };
  for (bresk::CbcSolve solve : {+engine, +exits}) {
    brmip::MipResult r;
    r.status = 1;
    bresk::solveApart(solve, twoColumns(), brmip::MipSettings(), nullptr, r);
    EXPECT_EQ(r.status, 12);
    EXPECT_EQ(r.code, BRERR_INTERNAL);
    EXPECT_TRUE(r.x.empty());
  }
}

// An engine that goes quiet for good (Cbc's dive on x - y = 0.3 over free integer columns):
// the caller is still asked whether to go on, and a stop it asks for, or the time limit
// passed, ends the search within a few seconds. A quiet engine that is not stopped is waited
// for.
TEST(MipApart, AQuietEngineIsStillStopped) {
  auto quiet = [](const brmip::LinearProblem&, const brmip::MipSettings&, const brmip::MipCallback& cb,
                  brmip::MipResult&) {
    brmip::MipProgress g;
    g.nodes = 5;
    g.event = 1;
    cb(g);
    for (;;) pause();
  };
  int asked = 0;
  brmip::MipCallback stopLater = [&](const brmip::MipProgress& g) {
    EXPECT_EQ(g.nodes, 5);
    EXPECT_EQ(g.event, asked == 0 ? 1 : 0);  // the report again, without its event
    return ++asked == 3;
  };
  brmip::MipResult r;
  bresk::solveApart(quiet, twoColumns(), brmip::MipSettings(), stopLater, r);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(r.status, 12);
  EXPECT_EQ(r.code, BRERR_INTERRUPTED);
  EXPECT_EQ(r.last.nodes, 5);
  brmip::MipSettings limited;
  limited.seconds = 0.2;
  bresk::solveApart(quiet, twoColumns(), limited, [](const brmip::MipProgress&) { return false; }, r);
  EXPECT_EQ(r.code, BRERR_TIME_LIMIT);
  auto slow = [](const brmip::LinearProblem& p, const brmip::MipSettings&, const brmip::MipCallback&,
                 brmip::MipResult& r) {
    usleep(600000);
    r.status = 1;
    r.x.assign(p.ncols, 0.0);
  };
  bresk::solveApart(slow, twoColumns(), brmip::MipSettings(), [](const brmip::MipProgress&) { return false; }, r);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.code, 0);
}

// Cbc itself, without preprocessing, on an unbounded integer column beside a row whose terms
// cancel: Osi's assertion in its resolve ends the search, not the caller.
TEST(MipApart, CbcsAssertionLeavesTheCallerRunning) {
  brmip::LinearProblem p;
  p.ncols = 2;
  p.nrows = 2;
  p.start = {0, 1, 3};
  p.index = {1, 0, 1};
  p.value = {-4, 0, 2};
  p.collb = {-3.25, 0};
  p.colub = {-0.25, 1e30};
  p.cost = {2.5, -5};
  p.rowlb = {0, 5};
  p.rowub = {0, 1e30};
  p.integer = {1, 0};
  p.sense = -1;
  brmip::MipSettings s;
  s.presolve = false;
  brmip::MipResult r;
  brmip::solveMipCbc(p, s, nullptr, r);
  // Cbc either settles it (-5 at x = (-1, 0.5) or (-2, 0)) or fails inside
  if (r.code == BRERR_INTERNAL) {
    EXPECT_EQ(r.status, 12);
  } else {
    EXPECT_EQ(r.status, 1);
    EXPECT_NEAR(r.objective, -5, 1e-9);
  }
}

}  // namespace
