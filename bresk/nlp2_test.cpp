// Nonlinear, quadratic, integer-nonlinear and global solves.
#include "bresk/model2_test.h"

#include <cmath>

using br2::Capture;
using br2::Fixture;
using br2::Model;

namespace {

using NlpTest = Fixture;

struct Hs {
  const char* name;
  Model model;
  double fstar;
};

Model hs(int n, std::string obj, std::vector<std::pair<char, std::string>> rows, std::vector<double> start,
         std::vector<double> lb = {}, std::vector<double> ub = {}) {
  Model s;
  s.n = n;
  s.obj = std::move(obj);
  s.rows = std::move(rows);
  s.start = std::move(start);
  s.lb = lb.empty() ? std::vector<double>(n, -1e30) : lb;
  s.ub = ub.empty() ? std::vector<double>(n, 1e30) : ub;
  return s;
}

// Hock-Schittkowski problems with their published optimal objectives.
std::vector<Hs> hsProblems() {
  const double I = 1e30;
  return {
      {"hs071",
       hs(4, "x0 x3 * x0 x1 + x2 + * x2 +",
          {{'G', "x0 x1 * x2 * x3 * 25 -"}, {'E', "x0 sqr x1 sqr + x2 sqr + x3 sqr + 40 -"}},
          {1, 5, 5, 1}, {1, 1, 1, 1}, {5, 5, 5, 5}),
       17.0140173},
      {"hs006", hs(2, "1 x0 - sqr", {{'E', "10 x1 x0 sqr - *"}}, {-1.2, 1}), 0.0},
      {"hs007", hs(2, "1 x0 sqr + ln x1 -", {{'E', "1 x0 sqr + sqr x1 sqr + 4 -"}}, {2, 2}),
       -std::sqrt(3.0)},
      {"hs010", hs(2, "x0 x1 -", {{'G', "-3 x0 sqr * 2 x0 * x1 * + x1 sqr - 1 +"}}, {-10, 10}), -1.0},
      {"hs011", hs(2, "x0 5 - sqr x1 sqr + 25 -", {{'G', "x1 x0 sqr -"}}, {4.9, 0.1}), -8.498464223},
      {"hs012", hs(2, "0.5 x0 sqr * x1 sqr + x0 x1 * - 7 x0 * - 7 x1 * -",
                   {{'G', "25 4 x0 sqr * - x1 sqr -"}}, {0, 0}),
       -30.0},
      {"hs021", hs(2, "0.01 x0 sqr * x1 sqr + 100 -", {{'G', "10 x0 * x1 - 10 -"}}, {-1, -1}, {2, -50},
                   {50, 50}),
       -99.96},
      {"hs035", hs(3, "9 8 x0 * - 6 x1 * - 4 x2 * - 2 x0 sqr * + 2 x1 sqr * + x2 sqr + 2 x0 * x1 * + 2 x0 * x2 * +",
                   {{'G', "3 x0 - x1 - 2 x2 * -"}}, {0.5, 0.5, 0.5}, {0, 0, 0}, {I, I, I}),
       1.0 / 9.0},
      {"hs043", hs(4, "x0 sqr x1 sqr + 2 x2 sqr * + x3 sqr + 5 x0 * - 5 x1 * - 21 x2 * - 7 x3 * +",
                   {{'G', "8 x0 sqr - x1 sqr - x2 sqr - x3 sqr - x0 - x1 + x2 - x3 +"},
                    {'G', "10 x0 sqr - 2 x1 sqr * - x2 sqr - 2 x3 sqr * - x0 + x3 +"},
                    {'G', "5 2 x0 sqr * - x1 sqr - x2 sqr - 2 x0 * - x1 + x3 +"}},
                   {0, 0, 0, 0}),
       -44.0},
      {"hs065", hs(3, "x0 x1 - sqr x0 x1 + 10 - sqr 9 / + x2 5 - sqr +",
                   {{'G', "48 x0 sqr - x1 sqr - x2 sqr -"}}, {-5, 5, 0}, {-4.5, -4.5, -5}, {4.5, 4.5, 5}),
       0.9535288567},
      {"hs076", hs(4, "x0 sqr 0.5 x1 sqr * + x2 sqr + 0.5 x3 sqr * + x0 x2 * - x2 x3 * + x0 - 3 x1 * - x2 + x3 -",
                   {{'G', "5 x0 - 2 x1 * - x2 - x3 -"}, {'G', "4 3 x0 * - x1 - 2 x2 * - x3 +"},
                    {'G', "x1 4 x2 * + 1.5 -"}},
                   {0.5, 0.5, 0.5, 0.5}, {0, 0, 0, 0}, {I, I, I, I}),
       -4.681818181},
      {"hs028", hs(3, "x0 x1 + sqr x1 x2 + sqr +", {{'E', "x0 2 x1 * + 3 x2 * + 1 -"}}, {-4, 1, 1}), 0.0},
  };
}

TEST_F(NlpTest, HockSchittkowskiProblemsReachPublishedOptima) {
  for (auto& p : hsProblems()) {
    SCOPED_TRACE(p.name);
    ASSERT_EQ(br2::load(m, p.model), 0);
    Capture cap;
    int code = BRoptimize(m, 0);
    std::string out = cap.text();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(status(), 8);
    double z = objective();
    EXPECT_LE(std::fabs(z - p.fstar), 1e-6 * std::max(1.0, std::fabs(p.fstar))) << z;
  }
}

TEST_F(NlpTest, CircleProjectionGivesPointAndDual) {
  Model s = hs(2, "x0 1 - sqr x1 2 - sqr +", {{'L', "x0 sqr x1 sqr + 1 -"}}, {0, 0});
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRoptimize(m, 0), 0);
  EXPECT_EQ(status(), 8);
  double x[2], y[1], sl[1];
  ASSERT_EQ(BRgetPrimalSolution(m, x), 0);
  EXPECT_NEAR(x[0], 1 / std::sqrt(5.0), 1e-7);
  EXPECT_NEAR(x[1], 2 / std::sqrt(5.0), 1e-7);
  ASSERT_EQ(BRgetDualSolution(m, y), 0);
  EXPECT_NEAR(y[0], std::sqrt(5.0) - 1, 1e-6);
  ASSERT_EQ(BRgetSlacks(m, sl), 0);
  EXPECT_NEAR(sl[0], 0.0, 1e-7);
  // The same problem maximising the negated objective gives the dual with the opposite sign.
  s.sense = -1;
  s.obj = "x0 1 - sqr x1 2 - sqr + neg";
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRoptimize(m, 0), 0);
  ASSERT_EQ(BRgetDualSolution(m, y), 0);
  EXPECT_NEAR(y[0], -(std::sqrt(5.0) - 1), 1e-6);
  // Ranges of the linearisation exist at the optimum.
  double rd[1], ri[1], vd[2], vi[2];
  EXPECT_EQ(BRgetNLPRanges(m, rd, ri, vd, vi, nullptr, nullptr), 0);
}

TEST_F(NlpTest, DomainErrorReportsTheRow) {
  // ln(x0 - 3) >= 0 with x0 in [0, 1]: the logarithm of a negative number everywhere in the
  // bounds, so no point is feasible; the row is named.
  Model s = hs(2, "x0 x1 +", {{'G', "x1 1 -"}, {'G', "x0 3 - ln"}}, {0.5, 2}, {0, 0}, {1, 5});
  ASSERT_EQ(br2::load(m, s), 0);
  BRoptimize(m, 0);
  EXPECT_EQ(status(), 3);
  int row = -2;
  ASSERT_EQ(BRgetErrorRowIndex(m, &row), 0);
  EXPECT_EQ(row, 1);
  // The same with an integer variable, through branch and bound.
  s.types = "IC";
  ASSERT_EQ(br2::load(m, s), 0);
  EXPECT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 11);
  row = -2;
  ASSERT_EQ(BRgetErrorRowIndex(m, &row), 0);
  EXPECT_EQ(row, 1);
}

// Statuses of local solves that cannot end in an optimum, and the iteration limit.
TEST_F(NlpTest, StatusesOfFailedLocalSolves) {
  struct Case {
    const char* name;
    Model model;
    bool integer;
    int status;
  };
  Model infeasible = hs(2, "x0 x1 * sin", {{'E', "x0 sqr x1 sqr + 1 -"}, {'G', "x0 x1 + 3 -"}}, {0.5, 0.5},
                        {-5, -5}, {5, 5});
  Model infeasibleInt = infeasible;
  infeasibleInt.types = "IC";
  Model unbounded = hs(1, "x0 exp", {}, {0}, {0}, {1e30});
  unbounded.sense = -1;
  std::vector<Case> cases = {{"locally infeasible", infeasible, false, 9},
                             {"integer, locally infeasible", infeasibleInt, true, 9},
                             {"unbounded", unbounded, false, 4}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(br2::load(m, c.model), 0);
    Capture cap;
    EXPECT_EQ(c.integer ? BRsolveMIP(m) : BRoptimize(m, 0), 0);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(status(), c.status);
  }
  Hs p = hsProblems()[0];
  ASSERT_EQ(br2::load(m, p.model), 0);
  ASSERT_EQ(BRsetModelIntParameter(m, 342, 2), 0);
  EXPECT_EQ(BRoptimize(m, 0), 2023);
  int st = status();
  EXPECT_TRUE(st == 5 || st == 12) << st;
}

TEST_F(NlpTest, QuadraticModelsOnRecognisedStructure) {
  ASSERT_EQ(BRsetModelIntParameter(m, 219, 1), 0);
  // Convex: min x^2 + xy + y^2 - 3x gives -3 at (2, -1); a doubled cross term would not.
  Model s = hs(2, "x0 sqr x0 x1 * + x1 sqr + 3 x0 * -", {{'L', "x0 x1 + 10 -"}}, {0, 0});
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRoptimize(m, 0), 0);
  EXPECT_EQ(status(), 1);
  EXPECT_NEAR(objective(), -3.0, 1e-7);
  double x[2];
  ASSERT_EQ(BRgetPrimalSolution(m, x), 0);
  EXPECT_NEAR(x[0], 2.0, 1e-6);
  EXPECT_NEAR(x[1], -1.0, 1e-6);
  // Not convex.
  s.obj = "x0 sqr x1 sqr - 3 x0 * -";
  ASSERT_EQ(br2::load(m, s), 0);
  EXPECT_EQ(BRoptimize(m, 0), 2018);
  // Convex but unbounded: the solve ends (finite cap) and says so.
  s = hs(2, "x0 sqr x1 -", {{'L', "x0 x1 - 10 -"}}, {0, 0});
  ASSERT_EQ(br2::load(m, s), 0);
  BRoptimize(m, 0);
  int st = status();
  EXPECT_TRUE(st == 4 || st == 12) << st;
}

TEST_F(NlpTest, IntegerNonlinearModelMatchesEnumeration) {
  // min (x - 1.3)^2 + (y - 2.6)^2 + exp(0.1 z) - z, x + y <= 3.5, x^2 + y <= 6, integers in [0, 5].
  Model s = br2::smallMinlp();
  double best = 1e30;
  double zpart = std::exp(0.5) - 5;   // exp(0.1 z) - z is least at z = 5 within [0, 5]
  for (int x = 0; x <= 5; x++)
    for (int y = 0; y <= 5; y++)
      if (x + y <= 3.5 && x * x + y <= 6)
        best = std::min(best, (x - 1.3) * (x - 1.3) + (y - 2.6) * (y - 2.6) + zpart);
  ASSERT_EQ(br2::load(m, s), 0);
  Capture cap;
  int code = BRsolveMIP(m);
  EXPECT_EQ(cap.text(), "");
  ASSERT_EQ(code, 0);
  EXPECT_EQ(status(), 8);
  EXPECT_NEAR(objective(), best, 1e-6);
  double x[3];
  ASSERT_EQ(BRgetMIPSolution(m, x), 0);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[1], 2.0);
  double y[3];
  EXPECT_EQ(BRgetDualMIPsolution(m, y, nullptr), 0);
  // Rows without variables: a true one changes nothing, a false one makes the model infeasible.
  s.rows.push_back({'E', "x0 x0 -"});
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_NEAR(objective(), best, 1e-6);
  s.rows.back() = {'G', "-2"};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 3);
}

TEST_F(NlpTest, GlobalSolveProvesOnlyWhatItCan) {
  struct Case {
    const char* name;
    Model model;
    int status;
    double z;
  };
  Model lp = hs(2, "5 x0 * 4 x1 * +", {{'L', "6 x0 * 4 x1 * + 24 -"}, {'L', "x0 2 x1 * + 6 -"}}, {0, 0},
                {0, 0}, {1e30, 1e30});
  lp.sense = -1;
  Model mip = lp;
  mip.types = "II";
  // Several local minima; the best lies near x = -0.5 with value about -0.97 (not provable here).
  Model wavy = hs(1, "x0 sqr 0.1 * 3 x0 * sin +", {}, {4}, {-6}, {6});
  std::vector<Case> cases = {{"linear", lp, 1, 21.0}, {"integer linear", mip, 1, 20.0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(br2::load(m, c.model), 0);
    ASSERT_EQ(BRsolveGOP(m), 0);
    EXPECT_EQ(status(), c.status);
    EXPECT_NEAR(objective(), c.z, 1e-7);
  }
  // A recognised convex quadratic with integers: branch and bound over convex relaxations proves it.
  ASSERT_EQ(BRsetModelIntParameter(m, 219, 1), 0);
  Model miqp = hs(2, "x0 1.4 - sqr x1 2.6 - sqr +", {{'L', "x0 x1 + 10 -"}}, {0, 0}, {0, 0}, {5, 5});
  miqp.types = "II";
  ASSERT_EQ(br2::load(m, miqp), 0);
  ASSERT_EQ(BRsolveGOP(m), 0);
  EXPECT_EQ(status(), 1);
  EXPECT_NEAR(objective(), 0.32, 1e-7);
  ASSERT_EQ(BRsetModelIntParameter(m, 219, 0), 0);
  ASSERT_EQ(br2::load(m, wavy), 0);
  ASSERT_EQ(BRoptimize(m, 0), 0);       // one local solve from x = 4 ends in a poorer valley
  double local = objective();
  ASSERT_EQ(br2::load(m, wavy), 0);
  Capture cap;
  ASSERT_EQ(BRsolveGOP(m), 0);
  EXPECT_EQ(cap.text(), "");
  EXPECT_EQ(status(), 8);
  double z = objective();
  EXPECT_LT(z, local - 0.1);
  double x[1];
  ASSERT_EQ(BRgetPrimalSolution(m, x), 0);
  EXPECT_NEAR(z, 0.1 * x[0] * x[0] + std::sin(3 * x[0]), 1e-9);
  EXPECT_LT(z, -0.95);
  double d[1];
  EXPECT_EQ(BRgetReducedCosts(m, d), 0);   // a model without rows still has reduced costs
  EXPECT_NEAR(d[0], 0.0, 1e-6);
}

// Unbounded products: the run that carries the objective past 1e20 at a feasible point ends
// there (not at the iteration cap), later starts are skipped, and the last progress call
// reports the point and iteration count that the solve reports.
struct Last {
  int loc = -1, iters = -1;
  double obj = 0;
};
int lastCall(BRmodel* m, int loc, void* u) {
  auto* l = static_cast<Last*>(u);
  l->loc = loc;
  BRgetCallbackInfo(m, loc, 1261, &l->iters);
  BRgetCallbackInfo(m, loc, 1251, &l->obj);
  return 0;
}

TEST_F(NlpTest, UnboundedProductsStopAtTheRunawayPoint) {
  struct Case {
    const char* name;
    Model model;
    int starts;
  };
  const double I = 1e30;
  Model xy = hs(2, "x0 x1 *", {{'G', "x0 x1 + 1 -"}}, {0, 0}, {0, 0}, {I, I});
  xy.sense = -1;
  Model capped = xy;           // one factor bounded: the product still grows without limit
  capped.ub = {1e10, I};
  Model xyz = hs(3, "0 x0 x1 * x2 * -", {{'G', "x0 x1 + x2 + 1 -"}}, {0, 0, 0}, {0, 0, 0}, {I, I, I});
  std::vector<Case> cases = {{"max x*y", xy, 1}, {"max x*y, five starts", xy, 5},
                             {"max x*y, x <= 1e10, five starts", capped, 5},
                             {"min -x*y*z", xyz, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(br2::load(m, c.model), 0);
    ASSERT_EQ(BRsetModelIntParameter(m, 221, c.starts), 0);
    Last last;
    ASSERT_EQ(BRsetCallback(m, lastCall, &last), 0);
    ASSERT_EQ(BRoptimize(m, 0), 0);
    EXPECT_EQ(status(), 4);
    int iters = 0;
    ASSERT_EQ(BRgetInfo(m, 1261, &iters), 0);
    EXPECT_LT(iters, 300);   // the cap of a run is 3000
    EXPECT_EQ(last.loc, 4);
    EXPECT_EQ(last.iters, iters);
    EXPECT_EQ(last.obj, objective());
    EXPECT_GT(-c.model.sense * objective(), 1e20);
    ASSERT_EQ(BRsetCallback(m, nullptr, nullptr), 0);
  }
}

// A run that creeps along an unbounded direction: the direction it travelled, followed out
// to a feasible point past 1e20, shows the model unbounded before the iteration limit, and
// the other starts are not run.  A run that the iteration limit does end ends the solve there.
TEST_F(NlpTest, IterationLimitEndsAMultistartSolve) {
  const double I = 1e30;
  Model creep = hs(2, "x0 x1 *", {{'G', "x0 x1 + 1 -"}}, {0, 0}, {0, 0}, {1, I});
  creep.sense = -1;
  ASSERT_EQ(br2::load(m, creep), 0);
  ASSERT_EQ(BRsetModelIntParameter(m, 221, 5), 0);
  ASSERT_EQ(BRsetModelIntParameter(m, 342, 200), 0);
  Last last;
  ASSERT_EQ(BRsetCallback(m, lastCall, &last), 0);
  EXPECT_EQ(BRoptimize(m, 0), 0);
  EXPECT_EQ(status(), 4);
  int iters = 0;
  ASSERT_EQ(BRgetInfo(m, 1261, &iters), 0);
  EXPECT_LT(iters, 200);
  EXPECT_EQ(last.iters, iters);
  EXPECT_EQ(last.obj, objective());
  EXPECT_GT(objective(), 1e20);
  // Rosenbrock's function from (-2, 1) needs more than 5 iterations.
  Model slow = hs(2, "x1 x0 sqr - sqr 100 * 1 x0 - sqr +", {{'G', "x0 x1 + 10 +"}}, {-2, 1});
  ASSERT_EQ(br2::load(m, slow), 0);
  ASSERT_EQ(BRsetModelIntParameter(m, 221, 5), 0);
  ASSERT_EQ(BRsetModelIntParameter(m, 342, 5), 0);
  ASSERT_EQ(BRsetCallback(m, lastCall, &last), 0);
  EXPECT_EQ(BRoptimize(m, 0), 2023);
  EXPECT_EQ(status(), 5);
  ASSERT_EQ(BRgetInfo(m, 1261, &iters), 0);
  EXPECT_EQ(iters, 5);
  EXPECT_EQ(last.iters, 5);
  EXPECT_EQ(last.obj, objective());
  ASSERT_EQ(BRsetCallback(m, nullptr, nullptr), 0);
}

}  // namespace
