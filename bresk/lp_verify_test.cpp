// Tests of the checks behind a linear solve's verdicts: certificates of infeasibility and
// unboundedness, the feasibility of a stopped simplex's point, and columns in no row.
#include "bresk/internal.h"
#include "bresk/mip.h"
#include "bresk/test_util.h"

#include <gtest/gtest.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using brtest::Fixture;
using brtest::Spec;
using bresk::LpArrays;
using bresk::lp_arrays;
using bresk::lp_duals_hold;
using bresk::lp_farkas_holds;
using bresk::lp_point_feasible;
using bresk::lp_unbounded_ray_holds;

namespace {

Spec spec(int sense, int n, std::string obj, std::vector<std::pair<char, std::string>> rows) {
  Spec s;
  s.sense = sense;
  s.nvars = n;
  s.obj = std::move(obj);
  s.rows = std::move(rows);
  return s;
}

// Loads s into f with the presolve setting (parameter 28) and solves it by method.
void load_and_solve(Fixture& f, const Spec& s, int presolve, int method) {
  ASSERT_EQ(BRsetModelIntParameter(f.m, 28, presolve), 0);
  ASSERT_EQ(brtest::load(f.m, s), 0);
  ASSERT_EQ(BRoptimize(f.m, method), 0);
}

// Solves s afresh under each presolve setting and each method, the run named in the trace,
// and hands the fixture and the model status (information item 1255) to check.
template <class Check>
void each_run(const std::string& name, const Spec& s, std::initializer_list<int> presolves,
              std::initializer_list<int> methods, Check check) {
  for (int presolve : presolves) {
    for (int method : methods) {
      SCOPED_TRACE(name + " presolve " + std::to_string(presolve) + " method " + std::to_string(method));
      Fixture f;
      ASSERT_NO_FATAL_FAILURE(load_and_solve(f, s, presolve, method));
      int st = 0;
      BRgetInfo(f.m, 1255, &st);
      check(f, st);
    }
  }
}

// The check of a run that must reach the optimum want, to a relative rel.
auto optimum(double want, double rel) {
  return [=](Fixture& f, int st) {
    EXPECT_EQ(st, BR_OPTIMAL);
    double z = 0;
    BRgetInfo(f.m, 1251, &z);
    EXPECT_NEAR(z / want, 1.0, rel);
  };
}

// Solves s, and s in the other sense with its costs turned, as each_run does under every
// presolve setting and method: unbounded where want is infinite, else the optimum want (turned
// with the costs) to a relative rel.
void each_sense(const std::string& name, const Spec& s, double want, double rel) {
  for (const bool turned : {false, true}) {
    Spec t = s;
    if (turned) {
      t.sense = -t.sense;
      t.obj += " neg";
    }
    const double z = turned ? -want : want;
    each_run(name + (turned ? " turned" : ""), t, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      if (std::isinf(z)) EXPECT_EQ(st, BR_UNBOUNDED);
      else optimum(z, rel)(f, st);
    });
  }
}

// A ray proves what it claims only against the data it is checked with, in either sign.
TEST(BreskLpVerify, CertificatesHoldOnlyForTheirData) {
  Fixture f;
  // x0 + x1 >= 5, x0 + x1 <= 3, x0 - x1 <= 1, x >= 0
  ASSERT_EQ(brtest::load(f.m, spec(-1, 2, "x0 x1 +",
                                   {{'G', "x0 x1 + 5 -"}, {'L', "x0 x1 + 3 -"}, {'L', "x0 x1 - 1 -"}})),
            0);
  LpArrays a;
  lp_arrays(f.m, a);
  struct Ray {
    std::vector<double> y;
    bool holds;
  };
  for (const Ray& r : {Ray{{1, -1, 0}, true}, Ray{{-2, 2, 0}, true}, Ray{{1, 0, 0}, false},
                       Ray{{0, 0, 1}, false}, Ray{{0, 0, 0}, false}, Ray{{1, -1, 1}, false}}) {
    EXPECT_EQ(lp_farkas_holds(a, r.y.data()), r.holds) << r.y[0] << " " << r.y[1] << " " << r.y[2];
  }
  // without the second row the same rays prove nothing
  a.rowub[1] = 6;
  const double y[] = {1, -1, 0};
  EXPECT_FALSE(lp_farkas_holds(a, y));

  // maximising x0 + x1 with x0 - x1 <= 1 alone: (1, 1) is an unbounded ray
  Fixture g;
  ASSERT_EQ(brtest::load(g.m, spec(-1, 2, "x0 x1 +", {{'L', "x0 x1 - 1 -"}})), 0);
  LpArrays b;
  lp_arrays(g.m, b);
  struct Dir {
    std::vector<double> d;
    bool holds;
  };
  for (const Dir& r : {Dir{{1, 1}, true}, Dir{{0, 3}, true}, Dir{{1, 0}, false}, Dir{{-1, -1}, false},
                       Dir{{0, 0}, false}}) {
    EXPECT_EQ(lp_unbounded_ray_holds(b, r.d.data(), -1.0), r.holds) << r.d[0] << " " << r.d[1];
  }
  const double up[] = {1, 1};
  EXPECT_FALSE(lp_unbounded_ray_holds(b, up, 1.0));  // minimising, it worsens
  struct Point {
    std::vector<double> x;
    bool ok;
  };
  for (const Point& p : {Point{{1, 0}, true}, Point{{0, 7}, true}, Point{{1.5, 0}, false}, Point{{1.001, 0}, false},
                         Point{{-0.1, 0}, false}, Point{{1 + 1e-9, 0}, true}}) {
    EXPECT_EQ(lp_point_feasible(b, p.x.data()), p.ok) << p.x[0] << " " << p.x[1];
  }
}

// A column in no row with an improving cost: the model is unbounded when the rest has a
// feasible point and infeasible when it has none, whatever the presolve and the method, and
// whether or not the rest's optimum is proven: x0 beside rows of 8.5e6 x4 and 0.3 x5 that
// leave the rest's point unproven by its prices (the barrier's, and the dual simplex's
// without the presolve) was reported a feasible point.
TEST(BreskLpVerify, ColumnsInNoRowDecideWithTheRest) {
  struct Case {
    const char* name;
    Spec s;
    int status;
  };
  Spec capped = spec(-1, 3, "x0", {{'E', "2 x1 * 5 x2 * - 10 -"}});
  capped.ub = {4, 1e307, 1e307};
  Spec free_min = spec(1, 3, "x0 x1 +", {{'E', "2 x1 * 5 x2 * - 10 -"}});
  free_min.lb = {-1e307, 0, 0};
  Spec unproven = spec(-1, 6, "10000 x0 * 0.004 x1 * + 550 x2 * - 8000000 x3 * + 0.0006 x4 * + 400 x5 * +",
                       {{'L', "4e-05 x2 * neg 0.0001 x3 * - 8500000 x4 * - 0.3 x5 * + 16999999.37004 +"},
                        {'G', "0.2 x1 * 40000 x3 * + 80001 +"},
                        {'L', "0.2 x1 * 40000 x3 * + 80001 +"},
                        {'G', "400 x1 * neg 90000 x3 * - 800000 x4 * - 1421000 +"}});
  unproven.lb = {0, -5, 0, -4, 0, 1};
  unproven.ub = {1e307, 0, 1e307, 6, 1e307, 3};
  const Case cases[] = {
      {"max", spec(-1, 3, "x0", {{'E', "2 x1 * 5 x2 * - 10 -"}}), BR_UNBOUNDED},
      {"min", spec(1, 3, "x0 neg", {{'E', "2 x1 * 5 x2 * - 10 -"}}), BR_UNBOUNDED},
      {"free below", free_min, BR_UNBOUNDED},
      {"rest infeasible", spec(-1, 3, "x0", {{'L', "x1 x2 + 1 +"}}), BR_INFEASIBLE},
      {"capped", capped, BR_OPTIMAL},
      {"rest unproven", unproven, BR_UNBOUNDED},
  };
  for (const Case& c : cases) {
    each_run(c.name, c.s, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      EXPECT_EQ(st, c.status);
      std::vector<double> x(c.s.nvars);
      if (c.s.nvars == 3 && c.status != BR_INFEASIBLE && BRgetPrimalSolution(f.m, x.data()) == 0) {
        EXPECT_NEAR(2 * x[1] - 5 * x[2], 10, 1e-7);
      }
      if (c.status == BR_OPTIMAL) {
        double z = 0;
        BRgetInfo(f.m, 1251, &z);
        EXPECT_NEAR(z, 4, 1e-9);
      }
    });
  }
}

// A column whose tiny cost improves without a bound, and whose every entry loosens its row,
// is a ray from any point: the model is unbounded though the tolerances take the cost for
// none (Clp called such a model optimal at x1 = 4). The same rows with the column capped, or
// with one entry that tightens a row, have their optimum at the cap (the primal simplex
// stopped at x1 = 4 there too, and its prices passed for a proof).
TEST(BreskLpVerify, ColumnNoRowStopsIsARayWhateverItsCost) {
  const std::vector<std::pair<char, std::string>> rows = {{'L', "70 x0 * neg 7000000 x1 * - 28000000 +"},
                                                          {'G', "9e-06 x0 * 7 x1 * + 27.9 -"},
                                                          {'L', "0.05 x0 * 0.003 -"}};
  Spec capped = spec(-1, 2, "7e-06 x1 *", rows);
  capped.ub = {1e307, 10};
  std::vector<std::pair<char, std::string>> tight = rows;
  tight.push_back({'L', "x1 100 -"});
  const struct {
    const char* name;
    Spec s;
    int status;
  } cases[] = {
      {"max", spec(-1, 2, "7e-06 x1 *", rows), BR_UNBOUNDED},
      {"min", spec(1, 2, "-7e-06 x1 *", rows), BR_UNBOUNDED},
      {"capped", capped, BR_OPTIMAL},
      {"a row stops it", spec(-1, 2, "7e-06 x1 *", tight), BR_OPTIMAL},
  };
  for (const auto& c : cases)
    each_run(c.name, c.s, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      EXPECT_EQ(st, c.status);
      if (c.status == BR_OPTIMAL) {
        double z = 0;
        BRgetInfo(f.m, 1251, &z);
        EXPECT_NEAR(z, c.s.ub.size() == 2 ? 7e-5 : 7e-4, 1e-12);
      }
    });
}

// A tiny cost beside large coefficients, on a column that rows of equality carry along with
// another: x1 = x2 + 5 for any x2 >= 1, and -1e-6 x1 falls without end. Clp called it
// optimal at x1 = 6, its price of 2e-10 on the last row of the wrong sign (within the
// tolerance of a price, but 1e-6 through the coefficient 5000). With x2 capped at 10 the
// optimum is at the cap.
TEST(BreskLpVerify, ATinyCostBesideLargeCoefficientsIsNoOptimum) {
  const std::vector<std::pair<char, std::string>> rows = {
      {'E', "8000000 x1 * 8000000 x0 * - 40000000 +"},
      {'G', "5500000 x1 * 5499999.99 -"},
      {'E', "700 x1 * neg 700 x0 * + 3500 -"},
      {'L', "5000 x0 * neg 4e-05 x1 * - 30000.00004 +"}};
  Spec open = spec(1, 2, "1e-06 x0 * neg", rows);
  open.lb = {0, 1};
  Spec capped = open;
  capped.ub = {1e307, 10};
  each_run("open", open, {0, 2}, {0, 1, 2, 3}, [&](Fixture&, int st) { EXPECT_EQ(st, BR_UNBOUNDED); });
  each_run("capped", capped, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
    EXPECT_EQ(st, BR_OPTIMAL);
    double z = 0;
    BRgetInfo(f.m, 1251, &z);
    EXPECT_NEAR(z, -1.5e-5, 1e-12);
  });
}

// Unbounded along a direction of two columns with a cost of 7e-6 beside coefficients of up to
// 9.5e6 (x1 and x5 together): the simplex called it optimal (its prices then failed the
// check, and the model came out "feasible"), the primal simplex and the barrier gave no
// verdict at all. The cone of the model, its costs scaled, finds the direction; checked,
// it proves the model unbounded from any of its points. A second model, unbounded along
// x0 = x2 with a cost of 1e-4, gave no verdict under the barrier.
TEST(BreskLpVerify, ARayOfSeveralColumnsSettlesWhatThePricesLeaveOpen) {
  const std::string r1 = "0.7 x0 * neg 0.0065 x1 * - 3e-05 x2 * - 0.065 x3 * + 9500000 x5 * + ";
  const std::string r3 = "0.3 x0 * neg 900000 x1 * + 2e-06 x2 * - 80 x5 * + ";
  Spec two = spec(1, 6, "7e-06 x1 * neg 9 x4 * -",
                  {{'G', r1 + "75999997.27812 -"},
                   {'G', r1 + "75999997.27812 -"},
                   {'G', r3 + "7200638.800008 -"},
                   {'G', r3 + "7200638.770008 -"},
                   {'L', "7000000 x3 * 5 x5 * - 14002960 -"},
                   {'E', "2500 x0 * 0.0002 x3 * - 0.0004 x4 * - 9999.9992 -"}});
  two.lb = {0, 0, -1e307, 1, -1, 0};
  two.ub = {1e307, 1e307, 1e307, 9, 5, 1e307};
  Spec along = spec(1, 3, "0.0001 x2 * neg",
                    {{'G', "0.35 x2 * 1.05 -"}, {'E', "90 x0 * 0.0004 x1 * + 90 x2 * - 0.00279999999997926 -"}});
  // x2 = 1, x4 = 7.8e-6 (a cost of 8e6) is the ray. The second row's terms are all of one
  // sign at 0 and must sum to 0, which holds x0, x3, x5 and x6 there; the cone's simplex
  // took x5 = 0.018 instead, the row left at -1.8e-8 (within its tolerance, x0 at -2.6e-11
  // balancing it), and found no ray that holds: no verdict at all (message 172).
  const std::vector<std::pair<char, std::string>> forcing_rows = {
      {'E', "0.007 x2 * neg 700 x3 * + 900 x4 * + 50000 x5 * - 0.0065 x6 * - 95300.052 +"},
      {'E', "700 x0 * neg 0.0005 x1 * - 3 x3 * - 1e-06 x5 * - 400000 x6 * - 3204224.000502 +"}};
  Spec forcing_max = spec(-1, 7, "0.06 x0 * 0.0009 x1 * + 8000000 x4 * + 3e-05 x5 * + 4e-06 x6 * +", forcing_rows);
  forcing_max.lb = {0, 1, 0, 0, -1e307, 0, 0};
  forcing_max.ub = {1e307, 1, 1e307, 1e307, 1e307, 1e307, 1e307};
  Spec forcing_min = forcing_max;
  forcing_min.sense = 1;
  forcing_min.obj = "0.06 x0 * neg 0.0009 x1 * - 8000000 x4 * - 3e-05 x5 * - 4e-06 x6 * -";
  // x0 = x1 without end at a cost of -1e-11: the price is within every tolerance, and the
  // optimum at 0 held as proven until its open price was taken on
  Spec tiny_min = spec(1, 3, "1e-11 x0 * neg", {{'E', "x0 x1 -"}, {'G', "x1 x2 + 1 -"}});
  Spec tiny_max = tiny_min;
  tiny_max.sense = -1;
  tiny_max.obj = "1e-11 x0 *";
  // x2 down without end with x3 up (the fourth row), a gain of 7e-5 a unit of x2, beside a
  // cost of 550000 on x4, which its bound holds at 0: the cone, its costs scaled by that
  // one, saw no gain
  Spec opposed = spec(1, 7, "0.0005 x0 * 2e-05 x1 * - 7e-05 x2 * + 550000 x4 * + 0.5 x6 * -",
                      {{'E', "65 x1 * 6e-05 x0 * + 389.99982 -"},
                       {'E', "7.5e-06 x0 * neg 700 x5 * + 3499.9999775 +"},
                       {'E', "55000 x5 * 0.0002 x0 * + 275000.0006 +"},
                       {'L', "500 x2 * neg 0.05 x3 * - 1489.8 +"}});
  opposed.lb = {-1e307, -4, -1e307, -1e307, 0, -1e307, -1e307};
  opposed.ub = {1e307, 7, 1e307, 1e307, 1e307, 1e307, 7};
  // x3, free and of no cost, meets only the third row, whose price of 6e-9 kept x0 from
  // taking up the second row; the optimum -8.0006 held as proven, and the moved cost of x3
  // ran it alone down, gaining nothing. The ray is x2 up with x4 down 1.3e5 times and x0 up
  // 2.1e5 times as fast, x3 down 1.1e13 times (seed 44195).
  Spec free_min = spec(1, 6, "0.0002 x2 * neg 0.0004 x4 * + 50 x5 * -",
                       {{'E', "2e-05 x1 * neg 70000 x2 * - 0.55 x4 * - 350000.54994 +"},
                        {'G', "0.09 x0 * 0.03 x1 * + 0.003 x2 * + 0.15 x4 * + 2999.565 +"},
                        {'G', "40000 x0 * neg 0.0025 x1 * - 0.0008 x3 * - 2.5e-05 x5 * + 159999.989375 +"}});
  free_min.lb = {0, -3, 0, -1e307, -1e307, -4};
  free_min.ub = {1e307, -3, 1e307, 1e307, 1e307, 0};
  Spec free_max = free_min;
  free_max.sense = -1;
  free_max.obj += " neg";
  for (const auto& [name, s] : {std::pair<const char*, Spec>{"two columns", two},
                                {"along", along},
                                {"forcing row, max", forcing_max},
                                {"forcing row, min", forcing_min},
                                {"tiny cost, min", tiny_min},
                                {"tiny cost, max", tiny_max},
                                {"a large cost opposed", opposed},
                                {"a free column's row, min", free_min},
                                {"a free column's row, max", free_max}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      EXPECT_EQ(st, BR_UNBOUNDED);
      // the point kept beside the verdict meets the rows
      std::vector<double> x(s.nvars);
      if (BRgetPrimalSolution(f.m, x.data()) == 0) {
        LpArrays a;
        lp_arrays(f.m, a);
        EXPECT_TRUE(lp_point_feasible(a, x.data()));
      }
    });
}

// Bounded only through a coefficient of 6e-6 (x4 <= 1.7e11 by the third row, which caps the
// free x1 through the other rows), with an optimum of -2.1e21. The crossover after the
// barrier called it unbounded along a direction that misses the last row by its noise; the
// dual simplex from the slack basis proves the optimum. Maximised with the costs turned,
// the same. With the third row's bound as the model text writes it back (1000006.00005),
// the optimum's rows cancel terms of 1e12 and meet their bounds only within that rounding:
// the prices then proved nothing, the primal simplex's re-solve took a near-ray, and every
// method said unbounded.
TEST(BreskLpVerify, ANearRayGivesWayToAProvenOptimum) {
  const std::string r = "600 x0 * neg 0.1 x1 * - 2e-05 x3 * + 7 x4 * + 0.6 x5 * + ";
  const std::vector<std::pair<char, std::string>> rows = {
      {'G', r + "57.90012 -"},
      {'L', r + "57.90112 -"},
      {'L', "1000000 x2 * 6e-06 x4 * + 2 x5 * + 1000006.000048 -"},
      {'L', "0.0005 x5 * neg 2.9985 -"},
      {'E', "70 x0 * neg 0.009 x1 * + 0.0007 x2 * - 5 x3 * - 7000000 x4 * + 700 x5 * - 55997869.9903 -"}};
  Spec lo = spec(1, 6, "3 x0 * 90 x1 * - 9000 x3 * - 3000 x5 * +", rows);
  lo.lb = {0, -1e307, 0, 0, 0, 0};
  Spec hi = lo;
  hi.sense = -1;
  hi.obj = "3 x0 * neg 90 x1 * + 9000 x3 * + 3000 x5 * -";
  Spec rounded = lo;
  rounded.rows[2].second = "1000000 x2 * 6e-06 x4 * + 2 x5 * + 1000006.00005 -";
  for (const auto& [name, s, want] : {std::tuple<const char*, Spec, double>{"min", lo, -2.100019e21},
                                      {"max", hi, 2.100019e21},
                                      {"rounded", rounded, -2.1000188e21}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, optimum(want, 1e-6));
}

// Bounded: the two rows around 0.0004 x0 - 70000 x1 = -210000.0016 fix the free x0 by x1 in
// [2, 4], and the optimum is at x0 = -1.75e8. Without its presolve Clp's simplex, scaled or
// not, called it unbounded along a direction that misses those rows, and the barrier's
// crossover the same even with the presolve: no verdict held, and the model ended without one.
// The dual simplex with the presolve proves the optimum. Minimised with the cost turned, the
// same.
TEST(BreskLpVerify, AVerdictThatDoesNotHoldIsTakenAgainWithThePresolve) {
  const std::string r = "0.0004 x0 * 70000 x1 * - 210000.0016 +";
  Spec hi = spec(-1, 2, "0.5 x0 * neg",
                 {{'G', r},
                  {'L', r},
                  {'L', "60000 x0 * 8.5e-06 x1 * - 240000.0000255 +"},
                  {'L', "0.002 x0 * 900000 x1 * + 2700002.992 -"}});
  hi.lb = {-1e307, 2};
  hi.ub = {1e307, 4};
  Spec lo = hi;
  lo.sense = 1;
  lo.obj = "0.5 x0 *";
  for (const auto& [name, s, want] :
       {std::tuple<const char*, Spec, double>{"max", hi, 87500002}, {"min", lo, -87500002}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, optimum(want, 1e-9));
}

// Bounded, optimum 1.4999925 at x0 = 3: x2 has no upper bound, and the row of -6e-06 x2 lets
// x0 reach 3 once x2 passes 4e10. Without the presolve the simplex stopped at x0 = -0.995,
// where x2's price is 5e-11, within every tolerance, and claimed -0.4975 optimal. Minimised
// with the costs turned, the same. With an upper bound of 10 on x2 the price is worth no more
// than rounding, and the optimum is not taken on.
TEST(BreskLpVerify, AnOptimumItsPricesLeaveOpenIsTakenOn) {
  const std::vector<std::pair<char, std::string>> rows = {
      {'G', "20000 x0 * 900000 x1 * - 9000000 x2 * + 9000 x3 * - 750 x4 * - 26017000 -"},
      {'L', "60000 x0 * 450 x1 * - 6e-06 x2 * - 3000 x4 * - 60150.000018 +"},
      {'E', "2000 x1 * 8 x4 * + 2000 -"},
      {'E', "x4"},
      {'G', "30000 x1 * 200 x2 * + 0.15 x3 * + 8 x4 * + 30600.75 -"}};
  Spec hi = spec(-1, 5, "0.5 x0 * 7.5e-06 x1 * - 8000000 x3 * -", rows);
  hi.lb = {-4, 0, 0, 0, -3};
  hi.ub = {3, 1e30, 1e30, 1e30, 0};
  Spec lo = hi;
  lo.sense = 1;
  lo.obj = "0.5 x0 * neg 7.5e-06 x1 * + 8000000 x3 * +";
  for (const auto& [name, s, want] :
       {std::tuple<const char*, Spec, double>{"max", hi, 1.4999925}, {"min", lo, -1.4999925}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, optimum(want, 1e-9));

  // the point the simplex stopped at, with its prices: x2 is open only without its bound (x1
  // is open by the same price, though the rows hold it)
  Spec boxed = hi;
  boxed.ub[2] = 10;
  const double x[] = {-0.995, 1, 3.00375, 0, 0};
  // the prices of the basis of x0, x1, x2 and x4: each of their reduced costs 0
  const double y1 = 0.5 / 60000, y4 = 6e-06 * y1 / 200, y2 = (-7.5e-06 + 450 * y1 - 30000 * y4) / 2000;
  const double y[] = {0, y1, y2, 3000 * y1 - 8 * y2 - 8 * y4, y4};
  for (const auto& [s, open] : {std::pair<Spec, bool>{hi, true}, {boxed, false}}) {
    Fixture f;
    ASSERT_EQ(brtest::load(f.m, s), 0);
    LpArrays a;
    lp_arrays(f.m, a);
    const auto cols = bresk::lp_open_columns(a, x, y, -1, -0.4975075);
    EXPECT_TRUE(lp_duals_hold(a, x, y, -1));
    const bool x2 = std::any_of(cols.begin(), cols.end(), [](const auto& c) { return c.first == 2; });
    EXPECT_EQ(x2, open);
  }
}

// min M with M + X(i) = i for i = 1..n and the sum of the free X(i) at 0: M is the mean of
// 1..n, each of its n prices 1/n. Summed plainly, M's reduced cost of 1 - n (1/n) came to
// 7e-12 at n = 262,143, past what rounding is allowed, and the optimum was taken again by the
// primal simplex, whose factorisation with M basic took the square of n (a hundred seconds).
TEST(BreskLpVerify, ALongColumnsPricesSumToItsCost) {
  for (int n : {262143, 1048575}) {
    LpArrays a;
    a.colstart = {0};
    for (int i = 0; i < n; ++i) { a.rowidx.push_back(i); a.value.push_back(1); }
    a.colstart.push_back(n);
    for (int i = 0; i < n; ++i) {
      a.rowidx.insert(a.rowidx.end(), {i, n});
      a.value.insert(a.value.end(), {1, 1});
      a.colstart.push_back(static_cast<int>(a.rowidx.size()));
    }
    a.collb.assign(n + 1, -DBL_MAX);
    a.colub.assign(n + 1, DBL_MAX);
    a.cost.assign(n + 1, 0.0);
    a.cost[0] = 1;
    for (int i = 1; i <= n; ++i) a.rowlb.push_back(i);
    a.rowlb.push_back(0);
    a.rowub = a.rowlb;
    const double mean = (n + 1) / 2.0;
    std::vector<double> x = {mean}, y(n, 1.0 / n);
    for (int i = 1; i <= n; ++i) x.push_back(i - mean);
    y.push_back(-1.0 / n);
    EXPECT_TRUE(lp_duals_hold(a, x.data(), y.data(), 1)) << n;
    EXPECT_TRUE(lp_open_columns(a, x.data(), y.data(), 1, mean).empty()) << n;
  }
}

// min -1e-12 x0 at x = 0 with no prices: x0's price is under every tolerance but its own bound
// is none, so the optimum stands open unless a row holds x0 near. The row x0 + x1 <= 10 (both
// at least 0) holds it within 10, a gain of 1e-11, closed; through x0 - x1 <= 10, or with x1
// free in x0 + x1 <= 10, or beside a price of 1e-9 (a gain of 1e-8), x0 stays open.
TEST(BreskLpVerify, AColumnTheRowsHoldNearIsNoOpenOptimum) {
  struct Case {
    const char* name;
    double c0, a1, lb1;
    bool open;
  };
  for (const Case& c : {Case{"held", -1e-12, 1, 0, false}, Case{"other way", -1e-12, -1, 0, true},
                        Case{"other free", -1e-12, 1, -DBL_MAX, true}, Case{"larger price", -1e-9, 1, 0, true}}) {
    for (double sense : {1.0, -1.0}) {
      LpArrays a;
      a.colstart = {0, 1, 2};
      a.rowidx = {0, 0};
      a.value = {1, c.a1};
      a.collb = {0, c.lb1};
      a.colub = {DBL_MAX, DBL_MAX};
      a.cost = {sense * c.c0, 0};
      a.rowlb = {-DBL_MAX};
      a.rowub = {10};
      const double x[] = {0, 0}, y[] = {0};
      const auto cols = lp_open_columns(a, x, y, sense, 0.0);
      const bool x0 = std::any_of(cols.begin(), cols.end(), [](const auto& k) { return k.first == 0; });
      EXPECT_EQ(x0, c.open) << c.name << " sense " << sense;
    }
  }
}

// Feasible, optimum -89994.348: x1 is fixed at -1, and the first row, 4e6 x1 - 2e-6 x2 with
// x1 = -1, puts x2 within 1.2e-4 of the second row's 11 only by the rounding of its bound.
// Without the presolve, Clp's simplex called the model infeasible with no certificate that
// holds, and the model ended with message 172. Its point meets every row within the
// simplex's allowance, with prices that prove it optimal, but misses x2 = 11 by 1.3e-5, more
// than a millionth: a feasible point at the optimum's value, never no verdict. Maximised
// with the costs turned, the same.
TEST(BreskLpVerify, AnInfeasibleVerdictAtAPointThatHoldsIsAPoint) {
  Spec lo = spec(1, 5, "3 x0 * 0.08 x1 * - 0.75 x2 * + 30000 x3 * - 0.001 x4 * +",
                 {{'E', "4000000 x1 * neg 2e-06 x2 * - 3999999.999978 -"},
                  {'E', "x2 11 -"},
                  {'L', "700000 x1 * neg 2 x2 * - 400 x3 * - 9000000 x4 * - 36698778.3 -"},
                  {'E', "0.065 x0 * neg 5e-06 x1 * - 0.4 x3 * + 0.007 x4 * + 1.172005 -"},
                  {'L', "0.00085 x0 * 9e-06 x1 * - 20 x2 * + 400000 x3 * + 40 x4 * - 1200380.001009 -"},
                  {'L', "2000 x4 * neg 11000 -"}});
  lo.lb = {-1e307, -1, 2, 0, -5};
  lo.ub = {1e307, -1, 12, 1e307, -3};
  Spec hi = lo;
  hi.sense = -1;
  hi.obj = "3 x0 * neg 0.08 x1 * + 0.75 x2 * - 30000 x3 * + 0.001 x4 * -";
  for (const auto& [name, s, want] :
       {std::tuple<const char*, Spec, double>{"min", lo, -89994.348}, {"max", hi, 89994.348}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      EXPECT_TRUE(st == BR_OPTIMAL || st == BR_FEASIBLE) << st;
      double z = 0;
      BRgetInfo(f.m, 1251, &z);
      EXPECT_NEAR(z / want, 1.0, 1e-7);
    });
}

// Optimum 2323788.3 with x5 at -3: the third and fifth rows hold x2 at 7 and so x5 at -3 or
// below, and x3 = 2.5e5 x6 + ... (1.4e12 at x5 = -1) rests on that. The crossover after the
// barrier stopped at x5 = -1 with the third row missed by 1.5 (2.4e-6 of its size, within
// the simplex's allowance for its perturbation) and reported 14112730, six times the optimum,
// as optimal. Minimised with the costs turned, the same.
TEST(BreskLpVerify, AnOptimumThatMissesARowByMoreThanAMillionthIsCleanedUp) {
  Spec hi = spec(-1, 7, "0.006 x0 * 1e-05 x3 * + 5e-05 x4 * - 10000 x5 * + 0.0009 x6 * +",
                 {{'E', "40000 x0 * neg 4 x2 * + 0.0003 x4 * - 200000 x5 * + 0.085 x6 * - 679972.6818 +"},
                  {'L', "0 x3 *"},
                  {'L', "90000 x2 * neg 630000 +"},
                  {'L', "7e-06 x0 * neg 0.065 x1 * + 3e-06 x2 * + 0.2 x3 * + 20 x4 * - 0.025 x5 * + 50000 x6 * - "
                        "400117.954993 +"},
                  {'G', "300 x2 * neg 0.0025 x5 * - 2099.9925 +"}});
  hi.lb = {0, 0, 0, 0, -3, -4, 0};
  hi.ub = {2, 1e30, 1e30, 1e30, 6, -1, 1e30};
  Spec lo = hi;
  lo.sense = 1;
  lo.obj = "0.006 x0 * neg 1e-05 x3 * - 5e-05 x4 * + 10000 x5 * - 0.0009 x6 * -";
  for (const auto& [name, s, want] :
       {std::tuple<const char*, Spec, double>{"max", hi, 2323788.3}, {"min", lo, -2323788.3}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, optimum(want, 1e-6));
}

// An optimum whose prices leave its objective further from the bound they prove than rounding
// makes: min -3e6 x0 + ... (seed 13605), whose dual simplex without the presolve stopped at
// x0 = 4.9e-11, past -8e6 x0 + 7e5 x1 - 55000 x2 >= -2045000 by 3.9e-4 (2e-10 of its terms,
// within every tolerance) at a price of 0.375, and reported -0.01575 where the optimum is
// -0.0156. Cleaned up, it is the optimum. Maximised with the costs turned, the same.
TEST(BreskLpVerify, AnOptimumFurtherFromItsPricesBoundThanRoundingIsCleanedUp) {
  const std::vector<std::pair<char, std::string>> rows = {
      {'G', "0 x1 *"},
      {'G', "0.003 x0 * neg 200000 x1 * - 0.0003 x2 * - 600000.0003 -"},
      {'G', "8000000 x0 * neg 700000 x1 * + 55000 x2 * - 2045000 +"},
      {'E', "1000 x2 * 5e-05 x1 * - 999.99985 +"}};
  Spec lo = spec(1, 3, "3000000 x0 * neg 0.005 x1 * + 0.0006 x2 * +", rows);
  lo.lb = {0, -4, -1e307};
  lo.ub = {1e307, 1, 1e307};
  Spec hi = lo;
  hi.sense = -1;
  hi.obj = "3000000 x0 * 0.005 x1 * - 0.0006 x2 * -";
  for (const auto& [name, s, want] :
       {std::tuple<const char*, Spec, double>{"min", lo, -0.0156}, {"max", hi, 0.0156}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, optimum(want, 1e-6));
  // the gap itself, min 2 x0 over x0 >= 1 at a price of 2: none on the side, the price times
  // the distance past it, and off the side (the price dropped) the cost times x0's distance
  // from its bound of 0
  Fixture f;
  ASSERT_EQ(brtest::load(f.m, spec(1, 1, "2 x0 *", {{'G', "x0 1 -"}})), 0);
  LpArrays a;
  lp_arrays(f.m, a);
  const double y = 2;
  for (const auto& [x, gap] : {std::pair{1.0, 0.0}, {1 - 1e-6, 2e-6}, {1.5, 3.0}})
    EXPECT_NEAR(bresk::lp_duality_gap(a, &x, &y, 1), gap, 1e-15) << x;
}

// Infeasible (x3 = 5 with x3 at most -2). The crossover after the barrier stopped "on errors"
// on the scaled model and the model came out with a numerical error; unscaled, the dual
// simplex settles it at once.
TEST(BreskLpVerify, ASimplexStoppedOnErrorsIsSolvedAgainUnscaled) {
  Spec s = spec(-1, 4, "4 x0 * neg 5.5 x1 * -",
                {{'G', "2 x0 * x1 - 8 x2 * - 3 x3 * - 16 +"},
                 {'G', "2 x0 * neg 6 x3 * - 18 -"},
                 {'L', "7 x0 * 3 x3 * - 33 -"},
                 {'G', "9 x0 * neg 30 +"},
                 {'E', "5 x3 * 1.5 x1 * - 18.5 +"},
                 {'E', "3 x1 * neg 9 x0 * - 24 +"},
                 {'E', "x0 x3 -"},
                 {'E', "x3 5 -"}});
  s.lb = {-3, -1, 1, -5};
  s.ub = {3, -1, 7, -2};
  each_run("eight rows", s, {0, 2}, {0, 1, 2, 3}, [&](Fixture&, int st) { EXPECT_EQ(st, BR_INFEASIBLE); });
}

// x1 = 8 fixed three times over (0.065 x1 = 0.52, 80 x1 = 640, -5e-5 x1 = -0.0004, each to
// its own rounding) beside razor rows that hold x0 at 0 (seed 10981, its fixed columns taken
// out): without the presolve the dual simplex called it infeasible, and in confirming that
// verdict stopped on errors, which was reported as a numerical error. A stop on errors is no
// verdict: the presolved simplex settles the optimum.
TEST(BreskLpVerify, AStopOnErrorsWhileConfirmingAVerdictIsNoVerdict) {
  const std::string r45 = "0.006 x0 * neg 2000 x1 * + 0.0035 x2 * - ";
  Spec s = spec(1, 3, "-0.035140000000000005 6 x0 * - 3000 x1 * +",
                {{'L', "0.7200000000000002 7000000 x0 * - 0.09 x1 * -"},
                 {'L', "0.003 x1 * 20 x2 * - 120.025 -"},
                 {'G', r45 + "16000.021 -"},
                 {'L', r45 + "16000.022 -"},
                 {'E', "0.065 x1 * 0.52 -"},
                 {'E', "80 x1 * 640 -"},
                 {'E', "0.00039999999999999996 5e-05 x1 * -"}});
  s.lb = {0, 0, -6};
  s.ub = {11, 1e307, -1};
  Spec max = s;
  max.sense = -1;
  max.obj = "0.035140000000000005 6 x0 * + 3000 x1 * -";
  for (const auto& [name, sp, want] : {std::tuple<const char*, Spec, double>{"min", s, 23999.96486}, {"max", max, -23999.96486}})
    each_run(name, sp, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      EXPECT_EQ(st, BR_OPTIMAL);
      double z = 0;
      BRgetInfo(f.m, 1251, &z);
      EXPECT_NEAR(z, want, 1e-7);
    });
}

// A simplex stopped by a limit or by the callback reports a feasible solution only at a
// point that meets every row and bound; otherwise there is no solution.
TEST(BreskLpVerify, StoppedSimplexReportsOnlyAPointThatMeetsTheRows) {
  // min sum c_j x_j over 30 covering rows: the dual simplex's points meet them only at the end
  const int n = 30, nr = 30;
  Spec s;
  s.nvars = n;
  unsigned seed = 4711;
  auto rnd = [&] { seed = seed * 1103515245u + 12345u; return 1 + (seed >> 16) % 50; };
  for (int j = 0; j < n; ++j) s.obj += std::to_string(rnd()) + " x" + std::to_string(j) + " *" + (j ? " + " : " ");
  for (int i = 0; i < nr; ++i) {
    std::string r;
    for (int j = 0; j < n; ++j) r += std::to_string(rnd() % 7) + " x" + std::to_string(j) + " *" + (j ? " + " : " ");
    s.rows.push_back({'G', r + std::to_string(20 + rnd()) + " -"});
  }
  auto meets_rows = [&](BRmodel* m) {
    std::vector<double> x(n), sl(nr);
    if (BRgetPrimalSolution(m, x.data()) != 0 || BRgetSlacks(m, sl.data()) != 0) return false;
    for (double v : x) {
      if (v < -1e-6) return false;
    }
    for (double v : sl) {  // 'G' rows: slack b - a.x at most 0
      if (v > 1e-6) return false;
    }
    return true;
  };
  int full = 0;
  {
    Fixture f;
    ASSERT_EQ(brtest::load(f.m, s), 0);
    ASSERT_EQ(BRoptimize(f.m, 2), 0);
    BRgetInfo(f.m, 1259, &full);
    ASSERT_GT(full, 4);
  }
  int stopped = 0, without = 0;
  for (int stop = 1; stop < full; ++stop) {
    for (bool by_limit : {false, true}) {
      SCOPED_TRACE(std::to_string(stop) + (by_limit ? " iteration limit" : " callback"));
      Fixture f;
      if (by_limit) {
        ASSERT_EQ(BRsetModelIntParameter(f.m, 30, stop), 0);
      }
      ASSERT_EQ(brtest::load(f.m, s), 0);
      auto cb = [](BRmodel* m, int loc, void* u) -> int {
        int it = 0;
        BRgetCallbackInfo(m, loc, 1259, &it);
        return it >= *static_cast<int*>(u);
      };
      int at = stop;
      if (!by_limit) {
        ASSERT_EQ(BRsetCallback(f.m, cb, &at), 0);
      }
      const int rc = BRoptimize(f.m, 2);
      int st = 0;
      BRgetInfo(f.m, 1255, &st);
      if (rc == 0) {
        EXPECT_EQ(st, BR_OPTIMAL);
        continue;
      }
      ++stopped;
      if (st == BR_FEASIBLE) {
        EXPECT_TRUE(meets_rows(f.m));
      } else {
        EXPECT_EQ(st, BR_UNKNOWN);
        std::vector<double> x(n);
        EXPECT_NE(BRgetPrimalSolution(f.m, x.data()), 0);
        ++without;
      }
    }
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(without, 0);
}

// A Netlib problem with one more row, c'x <= its optimum less 0.1%: infeasible, and proved so
// only through the costs, which is where Clp's presolve and its dual simplex leave no usable
// ray on several of them.  Loaded as instruction lists from the problem's own data.
Spec netlib_cut(const std::string& name, double optimum) {
  Fixture f;
  const std::string file = std::string(BRESK_NETLIB_DIR) + "/" + name + ".mps";
  Spec s;
  if (BRreadMPSFile(f.m, file.c_str(), 1) != 0) return s;
  int n = 0, nr = 0, nz = 0;
  BRgetDimensions(f.m, &n, &nr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<double> cost(n), rhs(nr), value(nz), lb(n), ub(n);
  std::vector<char> type(nr);
  std::vector<int> start(n + 1), len(n), row(nz);
  double objconst = 0;
  BRgetLPData(f.m, &s.sense, &objconst, cost.data(), rhs.data(), type.data(), start.data(),
              len.data(), value.data(), row.data(), lb.data(), ub.data());
  auto term = [](double a, int j, bool first) {
    std::ostringstream t;
    t.precision(17);
    t << a << " x" << j << " *" << (first ? " " : " + ");
    return t.str();
  };
  std::vector<std::string> text(nr);
  for (int j = 0; j < n; ++j) {
    if (cost[j] != 0) s.obj += term(cost[j], j, s.obj.empty());
    for (int p = start[j]; p < start[j] + len[j]; ++p) text[row[p]] += term(value[p], j, text[row[p]].empty());
  }
  auto side = [](double v) {
    std::ostringstream t;
    t.precision(17);
    t << v << " -";
    return t.str();
  };
  for (int i = 0; i < nr; ++i) s.rows.push_back({type[i], text[i] + side(rhs[i])});
  s.rows.push_back({'L', s.obj + side(optimum - 1e-3 * std::fabs(optimum))});
  s.nvars = n;
  s.lb = lb;
  s.ub = ub;
  return s;
}

// Every such verdict is confirmed on the model's own rows, with or without presolve, from the
// dual simplex and from the primal one, and leaves the simplex's point of the whole model to report.
TEST(BreskLpVerify, InfeasibleVerdictConfirmedWhateverPathTheSolveTook) {
  const std::pair<const char*, double> problems[] = {
      {"afiro", -4.6475314286E+02}, {"agg", -3.5991767287E+07}, {"lotfi", -2.5264706062E+01},
      {"share2b", -4.1573224074E+02}, {"israel", -8.9664482186E+05}};
  for (const auto& [name, optimum] : problems) {
    const Spec s = netlib_cut(name, optimum);
    ASSERT_GT(s.nvars, 0) << name;
    each_run(name, s, {2, 0}, {0, 1}, [&](Fixture& f, int st) {
      int sst = 0;
      BRgetSolutionStatus(f.m, &sst);
      EXPECT_EQ(st, BR_INFEASIBLE);
      EXPECT_EQ(sst, BR_INFEASIBLE);
      std::vector<double> x(s.nvars), y(s.rows.size());
      EXPECT_EQ(BRgetPrimalSolution(f.m, x.data()), 0);
      EXPECT_EQ(BRgetDualSolution(f.m, y.data()), 0);
    });
  }
}

// A model whose rows the bounds alone keep from holding, none of them or all of them
// emptied (a row of no entries, or one whose terms cancel): Clp answers it without a ray,
// and the verdict still comes with its certificate, in either sense, with or without
// presolve, by every method.
TEST(BreskLpVerify, RowTheBoundsCannotMeetIsTheCertificate) {
  struct Case {
    const char* name;
    Spec s;
  };
  Spec boxed = spec(1, 2, "x0", {{'G', "x0 x1 + 4 -"}});
  boxed.ub = {1, 1};
  Spec boxed_le = spec(-1, 2, "x0", {{'L', "x0 x1 + 3 +"}});
  const Case cases[] = {
      {"no entries, >=", spec(1, 1, "x0", {{'G', "x0 x0 - 4 -"}})},
      {"no entries, =, max", spec(-1, 1, "x0", {{'E', "x0 x0 - 4 -"}})},
      {"no entries, <=", spec(1, 2, "x0 x1 +", {{'L', "x1 x1 - 4 +"}})},
      {"bounds keep the row low", boxed},
      {"bounds keep the row high, max", boxed_le},
  };
  for (const Case& c : cases) {
    LpArrays a;
    {
      Fixture f;
      ASSERT_EQ(brtest::load(f.m, c.s), 0) << c.name;
      lp_arrays(f.m, a);
    }
    const std::vector<double> ray = bresk::lp_row_certificate(a);
    ASSERT_FALSE(ray.empty()) << c.name;
    EXPECT_TRUE(lp_farkas_holds(a, ray.data())) << c.name;
    each_run(c.name, c.s, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      int sst = 0;
      BRgetSolutionStatus(f.m, &sst);
      EXPECT_EQ(st, BR_INFEASIBLE);
      EXPECT_EQ(sst, BR_INFEASIBLE);
    });
  }
  // a row the bounds can meet is no certificate, nor one that meets them only with a
  // column without end
  Spec meets = spec(1, 2, "x0", {{'G', "x0 x1 + 2 -"}});
  meets.ub = {1, 1};
  Spec open = spec(1, 2, "x0", {{'G', "x0 x1 + 4 -"}});
  open.ub = {1, 1e307};
  for (const Spec& s : {meets, open}) {
    Fixture f;
    ASSERT_EQ(brtest::load(f.m, s), 0);
    LpArrays a;
    lp_arrays(f.m, a);
    EXPECT_TRUE(bresk::lp_row_certificate(a).empty());
  }
}

// Infeasible by the ranged pair of rows 6 and 7 alone: the same terms, at least 7009803.8
// and at most 7002800. Clp's rays went through the other rows, up to 1e16, held on none of
// them, and the model ended with message 172 under every setting. The pair is the
// certificate, in either scale and either order; rows that are proportional but leave room,
// or whose entries differ, are none.
TEST(BreskLpVerify, TwoProportionalRowsWhoseBoundsCrossAreTheCertificate) {
  const std::string pair = "400 x1 * 7000000 x4 * - ";
  Spec crossed = spec(1, 5, "0.02 x0 * neg 4 x1 * + 0.4 x2 * - 800 x3 * - 50000 x4 * -",
                      {{'E', "8000 x0 * neg 0.0006 x1 * + 70 x2 * - 150 x3 * + 30 x4 * + 23489.9958 +"},
                       {'L', "5 x0 * 400 x1 * + 7e-06 x2 * + 80000 x3 * - 0.0002 x4 * - 397184.999779 +"},
                       {'E', "x0 neg 400000 x4 * - 399997 -"},
                       {'E', "2e-06 x4 * 900 x2 * - 2700.000002 +"},
                       {'E', "9 x2 * neg 0.06 x1 * - 27.42 +"},
                       {'G', pair + "7009803.8 -"},
                       {'L', pair + "7002800 -"}});
  crossed.lb = {-1e307, 2, 0, 0, -7};
  crossed.ub = {1e307, 7, 1e307, 1e307, 0};
  each_run("crossed", crossed, {0, 2}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
    int sst = 0;
    BRgetSolutionStatus(f.m, &sst);
    EXPECT_EQ(st, BR_INFEASIBLE);
    EXPECT_EQ(sst, BR_INFEASIBLE);
  });
  struct Case {
    const char* name;
    std::vector<std::pair<char, std::string>> rows;
    bool found;
  } const cases[] = {
      {"crossed", {{'G', "x0 2 x1 * + 5 -"}, {'L', "x0 2 x1 * + 4 -"}}, true},
      {"crossed, scaled by -3", {{'G', "x0 2 x1 * + 5 -"}, {'G', "3 x0 * neg 6 x1 * - 12 +"}}, true},
      {"crossed, the other order", {{'L', "x0 2 x1 * + 4 -"}, {'E', "0.5 x0 * x1 + 2.5 -"}}, true},
      {"room left", {{'G', "x0 2 x1 * + 4 -"}, {'L', "x0 2 x1 * + 5 -"}}, false},
      {"entries differ", {{'G', "x0 2 x1 * + 5 -"}, {'L', "x0 3 x1 * + 4 -"}}, false},
  };
  for (const Case& c : cases) {
    Spec s = spec(1, 2, "x0", c.rows);
    s.lb = {-1e307, -1e307};
    Fixture f;
    ASSERT_EQ(brtest::load(f.m, s), 0) << c.name;
    LpArrays a;
    lp_arrays(f.m, a);
    const std::vector<double> ray = bresk::lp_pair_certificate(a);
    EXPECT_EQ(!ray.empty(), c.found) << c.name;
    if (!ray.empty()) {
      EXPECT_TRUE(lp_farkas_holds(a, ray.data())) << c.name;
    }
  }
}

}  // namespace

// A ray must keep each row to the row's own terms in it: a direction that misses a row of
// equality by 8e-16 (all of that row's terms in it) is no ray, though it passes the check
// with the absolute floor; one whose tiny entry is what keeps a row is, and the check of
// Clp's rays keeps such an entry however small.
TEST(BreskLpVerify, ARayKeepsEachRowToItsOwnTerms) {
  struct Case {
    const char* name;
    Spec s;
    std::vector<double> d;
    bool strictly, loosely, kept;
  };
  Spec near = spec(1, 2, "x0 neg", {{'E', "5.5e-05 x0 * neg 400000 x1 * - 0.8 -"}, {'E', "6e-06 x1 * 1.2e-05 +"}});
  near.lb = {0, -1e307};
  Spec tiny = spec(1, 2, "x0 neg", {{'G', "0.0065 x0 * neg 9500000 x1 * + 5 -"}});
  // an entry of 4e-13, under the strict check's 1e-12, is what keeps the row (seed 7578)
  Spec tinier = spec(1, 2, "x0 neg", {{'G', "2e-06 x0 * neg 5000000 x1 * + 10 -"}});
  for (const Case& c : {Case{"near", near, {1, -1.375e-10}, false, true, false},
                        Case{"tiny entry", tiny, {1, 0.0065 / 9.5e6}, true, true, true},
                        Case{"tiny entry missing", tiny, {1, 0}, false, false, false},
                        Case{"tinier entry", tinier, {1, 4e-13}, false, true, true}}) {
    Fixture f;
    ASSERT_EQ(brtest::load(f.m, c.s), 0) << c.name;
    LpArrays a;
    lp_arrays(f.m, a);
    std::vector<double> d = c.d;
    EXPECT_EQ(bresk::lp_ray_holds_strictly(a, d, 1), c.strictly) << c.name;
    EXPECT_EQ(lp_unbounded_ray_holds(a, c.d.data(), 1), c.loosely) << c.name;
    EXPECT_EQ(lp_ray_keeps_rows(a, c.d.data(), 1), c.kept) << c.name;
  }
}

// Prices prove a point optimal only with the signs its bounds allow, in either sense; no
// prices prove a point of a model with an improving ray optimal.
TEST(BreskLpVerify, PricesProveAnOptimumOnlyWithTheirSigns) {
  struct Case {
    const char* name;
    int sense;
    std::vector<double> x, y;
    bool holds;
  } const cases[] = {
      {"the optimum", 1, {2, 0}, {1}, true},
      {"a row price of the wrong sign", 1, {2, 0}, {-1}, false},
      {"a reduced cost on a column inside its bounds", 1, {2, 0}, {0.5}, false},
      {"a price on a row off its bound", 1, {3, 0}, {1}, false},
      {"within the tolerance", 1, {2, 0}, {1 + 1e-9}, true},
      {"maximising, the optimum", -1, {2, 0}, {-1}, true},
      {"maximising, the wrong sign", -1, {2, 0}, {1}, false},
  };
  // min -1e-6 x0 with -5000 x0 <= -30000 at x0 = 6: a price of 2e-10 of the wrong sign passes
  // as small, yet it makes up the whole reduced cost; no price of the right sign holds
  {
    Fixture f;
    ASSERT_EQ(brtest::load(f.m, spec(1, 1, "1e-06 x0 * neg", {{'L', "5000 x0 * neg 30000 +"}})), 0);
    LpArrays a;
    lp_arrays(f.m, a);
    const double x[] = {6};
    for (double y : {2e-10, -2e-10, 0.0}) EXPECT_FALSE(lp_duals_hold(a, x, &y, 1)) << y;
  }
  for (const Case& c : cases) {
    Fixture f;
    // sense * (x0 + x1) over x0 + x1 >= 2, x >= 0
    const std::string obj = c.sense > 0 ? "x0 x1 +" : "0 x0 - x1 -";
    ASSERT_EQ(brtest::load(f.m, spec(c.sense, 2, obj, {{'G', "x0 x1 + 2 -"}})), 0) << c.name;
    LpArrays a;
    lp_arrays(f.m, a);
    EXPECT_EQ(lp_duals_hold(a, c.x.data(), c.y.data(), c.sense), c.holds) << c.name;
  }
  // maximising x1 with x0 - x1 <= 1: (1, 1) improves without end, and no price holds
  Fixture g;
  ASSERT_EQ(brtest::load(g.m, spec(-1, 2, "x1", {{'L', "x0 x1 - 1 -"}})), 0);
  LpArrays b;
  lp_arrays(g.m, b);
  const double x[] = {1, 0};
  for (double y : {-2.0, -1.0, -0.5, 0.0, 0.5, 1.0, 2.0}) EXPECT_FALSE(lp_duals_hold(b, x, &y, -1)) << y;
}

// Any prices bound the objective by weak duality, whatever their distance from an optimum's; a
// price whose row has no side in its direction counts as none, and a reduced cost against a
// column without a bound on its side leaves no bound.
TEST(BreskLpVerify, AnyPricesProveTheirOwnBound) {
  // sense * (x0 + x1) over x0 + x1 >= 2 (maximising: x0 + x1 <= 2 with the costs turned), x >= 0
  LpArrays a;
  a.colstart = {0, 1, 2};
  a.rowidx = {0, 0};
  a.value = {1, 1};
  a.collb = {0, 0};
  a.colub = {DBL_MAX, DBL_MAX};
  a.cost = {1, 1};
  a.rowlb = {2};
  a.rowub = {DBL_MAX};
  struct Case {
    double y, bound;
  } const cases[] = {{1, 2}, {0.5, 1}, {0, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_NEAR(bresk::lp_dual_bound(a, &c.y, 1), c.bound, 1e-12) << c.y;
  const double over = 1.5;
  EXPECT_EQ(bresk::lp_dual_bound(a, &over, 1), -HUGE_VAL);
  LpArrays b = a;
  b.rowlb = {-DBL_MAX};
  b.rowub = {2};
  const double y = 1;
  EXPECT_NEAR(bresk::lp_dual_bound(b, &y, -1), -2, 1e-12);
  // min 2e6 x1 - 7.5e-5 x0 with x0 = -1 and 0.0002 x1 + 4e6 x0 = -3999999.9996: the price of
  // 1e10 makes terms of 4e16 that cancel to the optimum, which a sum in doubles would leave as
  // much as 4 off (their spacing is 8); the bound keeps within a tenth of it, below
  LpArrays c;
  c.colstart = {0, 1, 2};
  c.rowidx = {0, 0};
  c.value = {4e6, 0.0002};
  c.collb = {-1, -DBL_MAX};
  c.colub = {-1, DBL_MAX};
  c.cost = {-7.5e-5, 2e6};
  c.rowlb = c.rowub = {-3999999.9996};
  const double price = 1e10;
  const double x1 = (-3999999.9996 + 4e6) / 0.0002;
  const double z = 2e6 * x1 + 7.5e-5;
  EXPECT_LE(bresk::lp_dual_bound(c, &price, 1), z);
  EXPECT_GE(bresk::lp_dual_bound(c, &price, 1), z - 0.1);
}

// x1 = 5e9 x0 keeps the row -1e6 x0 + 0.0002 x1 (seed 7539): a ray of far different
// proportions that the simplex's tolerances hide, every method and presolve setting having
// reported an optimum at x0 = 6.0004. The column that relaxes (or balances) the rows makes it
// a ray all the same, whichever way the rows and the column face; with the column's room cut
// short the model is bounded, and the simplex's optimum stands. (The barrier's crossover
// stops there with x1 at 0, 3e-5 short: x1's price of 6e-13 is below what the checks can
// tell from rounding on an ill-conditioned basis.)
TEST(BreskLpVerify, ARayOfFarDifferentProportionsIsFound) {
  const std::vector<std::pair<char, std::string>> rows = {
      {'G', "1000000 x0 * neg 0.0002 x1 * + 80 x2 * - 6000080.0004 +"},
      {'G', "0.0006 x0 * 200 x1 * + 700 x2 * - 1099.9964 +"}};
  Spec max = spec(-1, 3, "0.003 x0 *", rows);
  max.lb = {0, -1e307, -4};
  max.ub = {1e307, 1e307, 4};
  Spec min = max;
  min.sense = 1;
  min.obj = "0.003 x0 * neg";
  Spec equal = max;
  equal.rows[0].first = 'E';
  // the rows as upper limits, the column bounded above and moving down
  Spec down = max;
  down.rows = {{'L', "1000000 x0 * 0.0002 x1 * + 80 x2 * + 6000080.0004 -"},
               {'L', "0.0006 x0 * neg 200 x1 * + 700 x2 * + 1099.9964 -"}};
  down.ub = {1e307, 0, 4};
  for (const auto& [name, s] : {std::pair<const char*, Spec>{"free column, max", max},
                                {"free column, min", min},
                                {"an equality balanced", equal},
                                {"upper rows, the column moving down", down}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, [&](Fixture&, int st) { EXPECT_EQ(st, BR_UNBOUNDED); });
  Spec bounded = max;
  bounded.ub = {1e307, 1e6, 4};
  each_run("room cut short", bounded, {0, 2}, {0, 1, 2}, [&](Fixture& f, int st) {
    EXPECT_EQ(st, BR_OPTIMAL);
    double z = 0;
    BRgetInfo(f.m, 1251, &z);
    EXPECT_NEAR(z, 0.003 * 6.0006000004, 1e-9);
  });
}

// X1 runs on with X2 = 2.5e-12 X1 balancing R4, though X2's own cost opposes its move: the
// gain of 0.008 outweighs it (seed 8327). The simplex stops near X1 = 1 under every method,
// and the point was reported as a feasible solution.
TEST(BreskLpVerify, ARayWhoseBalancingColumnCostsSomethingIsFound) {
  const std::vector<std::pair<char, std::string>> rows = {
      {'E', "500 x3 * neg 0.00085 x5 * + 499.9966 +"},
      {'G', "2e-06 x4 * neg 6e-06 +"},
      {'E', "5e-06 x0 * 2000000 x1 * - 5e-05 x2 * - 250 x3 * - 9000000 x4 * + 65 x5 * - 12999489.999905 -"},
      {'L', "20000 x0 * neg 0.008 x2 * + 0.0008 x4 * - 19999.9864 +"}};
  Spec max = spec(-1, 6, "0.008 x0 * 6e-05 x1 * - 500000 x4 * -", rows);
  max.lb = {-1e307, 0, -5, 0, 0, 0};
  max.ub = {1e307, 1e307, 6, 1e307, 1e307, 1e307};
  Spec min = max;
  min.sense = 1;
  min.obj = "0.008 x0 * neg 6e-05 x1 * + 500000 x4 * +";
  for (const auto& [name, s] : {std::pair<const char*, Spec>{"max", max}, {"min", min}})
    each_run(name, s, {0, 2}, {0, 1, 2, 3}, [&](Fixture&, int st) { EXPECT_EQ(st, BR_UNBOUNDED); });
}

// Clp's primal simplex after its presolve fails one of its own checks on this model
// (lowerValue <= upperValue, seed 8549) and aborts; that ended the session. The model is
// solved again the next way, and every method reaches the optimum. (In a child process of
// its own: the abandoned solve's memory is left unreleased by design, which the leak checker
// would report at the end of the tests.)
TEST(BreskLpVerify, AnAbortInsideClpIsSurvived) {
  Spec max = spec(-1, 4, "1500000 x1 * 9e-05 x3 * -",
                  {{'G', "0.0007 x0 * neg 0.005 x1 * + 0.0075 x3 * + 0.0472 -"},
                   {'E', "7e-06 x0 * 0.002 x1 * - 3e-05 x2 * - 5000000 x3 * - 30000000.001912 +"}});
  max.lb = {0, -5, -3, 0};
  max.ub = {1e307, 1, 0, 1e307};
  EXPECT_EXIT(
      {
        each_run("max", max, {0, 2}, {0, 1, 2, 3}, optimum(1499999.99946, 1e-9));
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Bounded models whose rays the simplex's tolerance passes. Seed 9896: x2 rises without end
// in r1 only with x3 at 2.9e-12 of it, and -3e-5 x3 in the equalities r5 and r6 holds x3 to
// 3.1e8: the optimum is 5.495e22, but Clp's ray after its presolve missed r5 by 8.6e-17 per
// unit, under the absolute floor of the ray's check, and every method called the model
// unbounded. Seed 5753: -6e-5 x3 in r3 holds x3 to -3.3e10, optimum 7.98e14; once its ray was
// refused only the primal simplex after Clp's presolve settled it.
TEST(BreskLpVerify, ARayMissingARowByItsTinyEntriesIsNone) {
  const std::string r56 = "2500 x0 * 3000 x1 * - 3e-05 x3 * - 40 x5 * - 500000 x6 * + 11820.00015 +";
  Spec s9896 = spec(-1, 7, "9500 x0 * 500 x2 * + 40000 x3 * - 7000 x4 * - 2.5e-05 x5 * + 600 x6 * +",
                    {{'L', "0.3 x0 * 200 x1 * - 2e-05 x2 * + 7000000 x3 * - 0.04 x4 * + 0.0002 x5 * - 35000599.89864 +"},
                     {'L', "0.005 x4 * neg 500000 x6 * + 99.95 -"},
                     {'E', "600 x4 * neg 0.00045 x0 * - 5999.99955 +"},
                     {'E', "x0 1 +"},
                     {'G', r56},
                     {'L', r56},
                     {'G', "0.06 x0 * 5e-05 x1 * - 200 x3 * + 0.007 x4 * + 8000000 x6 * - 900.00985 -"},
                     {'G', "500 x6 * 3 +"}});
  s9896.lb = {-1, 0, -1e307, 0, 0, 0, -1e307};
  s9896.ub = {0, 1e307, 1e307, 1e307, 11, 1e307, 1e307};
  each_run("seed 9896", s9896, {0, 2}, {0, 1, 2, 3}, optimum(5.495e22, 1e-6));
  Spec s5753 = spec(-1, 5, "0.0008 x0 * 4e-05 x1 * - 50 x3 * + 650000 x4 * -",
                    {{'L', "0.3 x0 * 8e-05 x1 * - 0.005 x2 * + 9000000 x3 * + 3e-05 x4 * + 18001002.44502 -"},
                     {'L', "9e-06 x2 * 6e-05 x3 * - 500000 x4 * - 2999999.000039 +"},
                     {'L', "0.005 x1 * 90 x4 * - 539.989 +"}});
  s5753.lb = {0, 2, 1, -1e307, 1};
  s5753.ub = {1e307, 2, 11, 1e307, 10};
  each_run("seed 5753", s5753, {0, 2}, {0, 1, 2, 3}, optimum(7.98333726029e14, 1e-6));
}

// A row of width 0.1 over terms of 5.6e7 (seed 6512, without presolve): the simplex's points
// missed it by 2e5 under every simplex method, and no verdict held (message 172). The barrier,
// asked then, settles the optimum, checked as every optimum is.
TEST(BreskLpVerify, TheBarrierIsAskedWhenNoVerdictOfTheSimplexHolds) {
  const std::string r45 = "8000000 x0 * neg 2000000 x1 * - 5.5e-05 x2 * + 80000 x3 * - 3e-06 x4 * + ";
  Spec s = spec(1, 5, "6e-05 x0 * neg 0.007 x1 * - 70 x2 * +",
                {{'G', "1000 x2 *"},
                 {'L', "1000 x2 *"},
                 {'E', "6e-06 x0 * 0.75 x1 * - 2.999964 +"},
                 {'G', r45 + "56000000.100006 +"},
                 {'L', r45 + "56000000.000006 +"},
                 {'L', "x4 x4 -"}});
  s.lb = {0, 0, -1, 0, -4};
  s.ub = {1e307, 1e307, 0, 1e307, 0};
  Spec max = s;
  max.sense = -1;
  max.obj = "6e-05 x0 * 0.007 x1 * + 70 x2 * -";
  for (const auto& [name, sp, want] : {std::tuple<const char*, Spec, double>{"min", s, -0.02836}, {"max", max, 0.02836}})
    each_run(name, sp, {0}, {0, 1, 2, 3}, [&](Fixture& f, int st) {
      EXPECT_EQ(st, BR_OPTIMAL);
      double z = 0;
      BRgetInfo(f.m, 1251, &z);
      EXPECT_NEAR(z, want, 1e-9);
    });
}

// Infeasible: x4 = 5 and x1 = x4 against x1 <= 3 (seed 12997). Clp's rays went through the
// ranged pair on 500 x1 and the row of 3e6 x5 and missed that row by their rounding, under
// every method and setting, and the model ended with message 172; the elastic model's prices
// prove it. The same model with x4 = 3 holds. Maximised with the costs turned, the same.
TEST(BreskLpVerify, AnInfeasibleVerdictNoRayProvesIsConfirmedByTheElasticModel) {
  const std::string pair = "500 x1 * neg 0.005 x2 * - 0.09 x3 * - 0.0005 x5 * + ";
  const std::string obj = "3e-06 x2 * neg 90000 x3 * - 9 x4 * - 0.00045 x5 * +";
  for (const double fix : {5.0, 3.0}) {
    Spec s = spec(1, 6, obj,
                  {{'L', "2.5e-05 x2 * x4 - 3000000 x5 * - 8999999.98985 +"},
                   {'G', pair + "1010.0285 +"},
                   {'L', pair + "1000.0285 +"},
                   {'L', "x2 x2 -"},
                   {'G', "x4 x4 -"},
                   {'E', "4e-06 x0 * 80000 x1 * - 160000.000004 +"},
                   {'E', "0.007 x1 * 7500 x3 * - 0.014 -"},
                   {'E', "2e-05 x3 * neg 0.55 x2 * + 3.3 -"},
                   {'E', "x1 x4 -"},
                   {'E', "x4 " + std::to_string(fix) + " -"}});
    s.lb = {-1e307, 2, 0, 0, -1e307, 0};
    s.ub = {1e307, 3, 1e307, 1e307, 1e307, 1e307};
    Spec max = s;
    max.sense = -1;
    max.obj = obj + " neg";
    for (const auto& [name, sp] : {std::pair<const char*, Spec>{"min", s}, {"max", max}})
      each_run(std::string(name) + " x4 = " + std::to_string(fix), sp, {0, 2}, {0, 1, 2, 3}, [&](Fixture&, int st) {
        EXPECT_EQ(st, fix > 3 ? BR_INFEASIBLE : BR_OPTIMAL);
      });
  }
}

// Values of 1e9 to 1e13 over coefficients from 4e-6 to 9e6 (seeds 13899, 14825 and 15308):
// Clp's scaling put the small terms of the rows that hold the model under its tolerances,
// and every scaled solve, with its presolve or without, called the two bounded models
// unbounded along directions that miss those rows, and the unbounded one unbounded along a
// ray that misses them too. No verdict held, and the model ended without one. Unscaled,
// the dual simplex after Clp's presolve proves the optima and finds the ray of x5 and x6
// that keeps every row. With the costs turned and the other sense, the same.
TEST(BreskLpVerify, NoVerdictOfTheScaledSimplexIsTakenAgainUnscaled) {
  Spec s13899 = spec(1, 7, "0.001 x0 * neg 4000 x1 * - 7 x2 * - 9e-06 x3 * - 9e-06 x5 * + 20000 x6 * +",
                     {{'G', "70 x0 * neg 8e-05 x1 * - 70 x2 * + 0.0008 x3 * + 0.0008 x4 * + 0.0004 x5 * + 2 x6 * + 351.99664 +"},
                      {'L', "70 x0 * neg 8e-05 x1 * - 70 x2 * + 0.0008 x3 * + 0.0008 x4 * + 0.0004 x5 * + 2 x6 * + 351.98664 +"},
                      {'G', "0.007 x0 * 95 x1 * + 7e-05 x2 * - 10000 x4 * + 4e-06 x5 * + 0.0007 x6 * - 285.05651 -"},
                      {'L', "0.007 x0 * 95 x1 * + 7e-05 x2 * - 10000 x4 * + 4e-06 x5 * + 0.0007 x6 * - 285.05651 -"},
                      {'G', "0.8 x0 * 900000 x1 * - 0.001 x2 * - 5e-05 x3 * - 400000 x4 * - 8e-05 x5 * - 700000 x6 * - 2000023.6035 +"},
                      {'L', "0.8 x0 * 900000 x1 * - 0.001 x2 * - 5e-05 x3 * - 400000 x4 * - 8e-05 x5 * - 700000 x6 * - 1999993.6035 +"},
                      {'L', "7.5 x2 * neg 9.5e-05 x3 * + 0.00015 x4 * - 22.49981 +"},
                      {'G', "10 x4 * 150000 x5 * - 0.0008 x6 * - 749999.9992 +"},
                      {'G', "0.0004 x1 * neg 6000000 x3 * + 8 x6 * - 12000007.9988 -"},
                      {'L', "0.0004 x1 * neg 6000000 x3 * + 8 x6 * - 12000007.9988 -"}});
  s13899.lb = {0, -1e307, 0, 0, 0, 0, -1e307};
  s13899.ub = {1e307, 1e307, 1e307, 1e307, 0, 1e307, 1e307};
  Spec s14825 = spec(-1, 6, "10000 x0 * 750 x1 * - 55000 x2 * - 5e-05 x3 * + 9e-06 x4 * +",
                     {{'G', "0.045 x0 * neg 200000 x1 * + 900000 x2 * - 8e-06 x3 * + 0.9 x4 * - 90000 x5 * + 5263001.080048 +"},
                      {'G', "0.6 x2 * neg 0.3 x5 * - 1.8 +"},
                      {'L', "0.6 x2 * neg 0.3 x5 * - 1.8 +"},
                      {'G', "8000000 x0 * 4e-06 x1 * + 150000 x4 * + 32149999.999992 -"},
                      {'L', "800 x1 * 60000 x5 * - 238400 -"},
                      {'G', "800 x1 * 7000000 x2 * + 0.025 x3 * + 30000 x4 * - 4e-06 x5 * - 34968399.849016 -"},
                      {'L', "800 x1 * 7000000 x2 * + 0.025 x3 * + 30000 x4 * - 4e-06 x5 * - 34968399.850016 -"}});
  s14825.lb = {0, -1e307, 0, -6, -3, -4};
  s14825.ub = {1e307, 1e307, 1e307, 1, 1, 1};
  Spec s15308 = spec(-1, 7, "9e-06 x1 * 0.006 x2 * + 0.009 x3 * - 0.00065 x4 * - 2000 x5 * + 20 x6 * -",
                     {{'L', "0 x0 *"},
                      {'G', "600000 x1 * neg 5e-06 x2 * + 0.009 x4 * + 0.03599 -"},
                      {'G', "700 x2 * 5000000 x3 * + 1000000 x4 * - 20998590 -"},
                      {'L', "700 x2 * 5000000 x3 * + 1000000 x4 * - 20998600 -"},
                      {'G', "3.5 x0 * neg 6000 x1 * - 90 x2 * - 0.2 x3 * + 3.5 x4 * + 4.5e-05 x5 * - 0.0006 x6 * + 167.50318 -"},
                      {'G', "3000 x0 * 0.0005 x2 * + 9e-06 x3 * - 0.15 x4 * - 0.0075 x5 * + 14996.368955 -"}});
  s15308.lb = {0, 0, -1e307, 0, -1, -4, 0};
  s15308.ub = {1e307, 1e307, 1e307, 1e307, 11, 1e307, 1e307};
  for (const auto& [name, s, want] : {std::tuple<const char*, Spec, double>{"seed 13899", s13899, -4.750797243e13},
                                      {"seed 14825", s14825, 1.211325252e11},
                                      {"seed 15308", s15308, HUGE_VAL}})
    each_sense(name, s, want, 1e-9);
}

// A model of one point, x0 = 3, x1 = 0, x2 = 3, x3 = -5, x4 = -3, x5 = 4, where r6 meets it
// only to the rounding of 7000000 x5 beside -0.0001 x3 (seed 16967, with the costs turned
// too). The primal simplex and the barrier, with Clp's presolve and without, called it
// unbounded or infeasible along directions that miss a row, and the model ended with message
// 172; the dual simplex reaches the optimum, which every method now does. The rounding leaves
// x3 free to 1.5e-5 off, 600000 x3 in the objective then 9 off.
TEST(BreskLpVerify, NoVerdictOfOneWayIsTakenTheOtherWays) {
  Spec s = spec(-1, 6, "3000 x2 * 600000 x3 * + 700000 x4 * - 0.00065 x5 * -",
                {{'L', "3e-05 x0 * 0.0009 x1 * + 0.002 x2 * - 400000 x3 * - 4 x4 * + 0.015 x5 * + 1999989.05409 -"},
                 {'E', "20 x2 * 9e-06 x5 * - 59.999964 -"},
                 {'E', "0.003 x5 * neg 0.0003 x4 * - 0.0111 +"},
                 {'E', "0.02 x4 * neg 7 x0 * + 21.06 -"},
                 {'E', "x0 3 -"},
                 {'G', "x5 x5 -"},
                 {'G', "1000 x0 * neg 6e-06 x2 * - 0.0001 x3 * - 9 x4 * - 7000000 x5 * + 27997027.000482 -"},
                 {'E', "200 x1 * neg 100 x2 * + 4 x3 * + 8e-06 x4 * + 0.0003 x5 * + 280.001176 -"}});
  s.lb = {-2, 0, -1e307, -1e307, -8, 0};
  s.ub = {6, 1e307, 1e307, 1e307, 0, 1e307};
  each_sense("seed 16967", s, -891000.0026, 2e-5);
}

// Bounded at x2 = 2.67e15 (seed 20663): the free x2 rises at a gain of 45000, loosening r4,
// with the free x0 falling 1e-5 as fast to keep r5, until 6e-05 x0 in r2 meets its side at
// x0 = -2.67e10, for -1.199892951e20. After Clp's presolve no method reached a verdict that holds,
// and the model ended with message 172; the primal simplex on the model itself reaches the
// optimum in four iterations.
TEST(BreskLpVerify, NoVerdictAfterThePresolveIsTakenWithoutIt) {
  Spec s = spec(1, 4, "0.0025 x0 * neg 200000 x1 * + 45000 x2 * - 1e-06 x3 * -",
                {{'E', "x2 x2 -"},
                 {'E', "x0 x0 -"},
                 {'G', "6e-05 x0 * 0.007 x1 * - 800000 x3 * + 2400000.02088 +"},
                 {'G', "6.5e-06 x0 * 8.5 x1 * + 0.2 x3 * + 24.900013 -"},
                 {'L', "4e-06 x0 * neg 80 x1 * - 700000 x2 * - 8e-06 x3 * - 700239.899984 +"},
                 {'G', "80000 x0 * neg 0.025 x1 * - 0.8 x2 * - 160000.875 +"}});
  s.lb = {-1e307, 0, -1e307, -5};
  s.ub = {1e307, 1e307, 1e307, -1};
  each_sense("seed 20663", s, -1.199892951e20, 1e-8);
}

// A fault inside Clp's presolve fails that way's solve, as a failed check does, and the model
// is solved the next way (seed 31250): the free x4, taken out through -20000 x4 - 3e-05 x2 =
// 80000.00015, left fill-in of 1e-12 that the presolve dropped, and the undoing of that
// substitution read past its arrays and ended the session on a segmentation fault under
// every simplex method. The optimum: x1 = 3.0005 from r5 with x0 = 3, x2 = -5 at its bound,
// x4 = -4 from r3, for -2700450.20004.
TEST(BreskLpVerify, AFaultInThePresolveIsTakenTheNextWay) {
#if defined(__SANITIZE_ADDRESS__)
  // The guard leaves the abandoned call's memory unreleased, as it must: the leak check does
  // not count what this test allocates.
  __lsan::ScopedDisabler keep;
#endif
  Spec s = spec(1, 5, "900000 x1 * neg 0.04 x2 * + 1e-05 x4 * +",
                {{'L', "700000 x0 * neg 0.07 x1 * + 400000 x3 * + 5000 x4 * - 879969.79 +"},
                 {'L', "60000 x1 * 300000 x2 * - 5.5e-06 x4 * + 1680029.999978 -"},
                 {'E', "9 x0 * neg 70000 x2 * + 0.0025 x3 * + 0.002 x4 * - 350026.9845 +"},
                 {'E', "20000 x4 * neg 3e-05 x2 * - 80000.00015 -"},
                 {'G', "80 x0 * 9.5e-05 x1 * + 759.999715 +"},
                 {'L', "0.7 x1 * neg 0.00085 x4 * - 2.0936 +"}});
  s.lb = {0, 2, -6, 3, -1e307};
  s.ub = {1e307, 8, -5, 3, 1e307};
  each_sense("seed 31250", s, -2700450.20004, 1e-9);
}

// Unbounded along x2 alone, which only loosens its rows (seed 30834): r6 and r7 fix x1 = 3,
// and r4 then x0 = 5 through 0.0006 x0 beside 3000 x1. Clp called it unbounded with a ray
// that did not hold, the cone's simplex found none that did, and every method ended without
// a verdict (message 172); maximised and, with the costs turned, minimised.
TEST(BreskLpVerify, AColumnThatOnlyLoosensItsRowsIsARayWhenNoVerdictHolds) {
  Spec s = spec(-1, 3, "1.5 x0 * 80 x2 * +",
                {{'G', "0.0001 x1 * 0.0003 -"},
                 {'L', "0.0001 x1 * 0.0103 -"},
                 {'L', "8e-06 x0 * 0.00095 x1 * + 800000 x2 * - 4799999.98711 +"},
                 {'L', "80000 x0 * 0.02 x1 * - 0.8 x2 * - 400005.14 -"},
                 {'E', "3000 x1 * neg 0.0006 x0 * - 9000.003 +"},
                 {'L', "0.005 x0 * 4500000 x1 * - 5 x2 * - 13499029.975 +"},
                 {'G', "20 x1 * 60 -"},
                 {'L', "20 x1 * 60 -"}});
  each_sense("seed 30834", s, HUGE_VAL, 0);
}

// Prices of the size of the rounding of 1 still leave an optimum open (seed 31649): the cost
// 0.0085 of x3 through 900000 x3 in r1 prices that row at 9.4e-9, and x0, bounded below by r0
// alone, then has a reduced cost of 5.7e-14, which 6e-06 x0 beside 900000 x3 turns into the
// whole objective once x0 reaches 7.5e11 (with 5e-07 x0 taking up x2 in r4 and r5). Without
// Clp's presolve and under the barrier the optimum -0.0425 at x0 = 5 stood, its prices taken
// for proof; the optimum is 0 at x3 = 0. Both senses, each presolve setting and method.
TEST(BreskLpVerify, PricesBelowTheRoundingOfOneStillLeaveAnOptimumOpen) {
  const std::string r45 = "5e-07 x0 * neg 0.0006 x1 * + 3000 x2 * + 15000 x3 * - 900 x4 * - 79200.0018025 +";
  for (const int sense : {-1, 1}) {
    Spec s = spec(sense, 5, sense < 0 ? "0.0085 x3 * neg" : "0.0085 x3 *",
                  {{'G', "7000 x0 * 35000 -"},
                   {'G', "6e-06 x0 * 6e-05 x2 * + 900000 x3 * + 4499999.00009 -"},
                   {'G', "400 x4 * 200 -"},
                   {'L', "400 x4 * 4200 -"},
                   {'G', r45},
                   {'L', r45}});
    s.lb = {0, -4, 0, 0, 0};
    s.ub = {1e307, -1, 1e307, 1e307, 1e307};
    each_run("seed 31649 sense " + std::to_string(sense), s, {0, 2}, {0, 1, 2, 3}, [](Fixture& f, int st) {
      EXPECT_EQ(st, BR_OPTIMAL);
      double z = 1;
      BRgetInfo(f.m, 1251, &z);
      EXPECT_NEAR(z, 0.0, 1e-9);
    });
  }
}

// Unbounded along a ray of three columns, none of which balances a row alone (seed 17381): x5
// rises at a gain of 70 with x4 falling 1.27e7 times as fast and x0 rising 3.39 times as
// fast, which keep r0 and the pair r5, r6 at once. The cone's simplex found instead x5 = 1
// with x1 at 4.4e-9, taken up by x3 through r2 and met to its tolerance in r3 beside x6, held
// by its bounds: that direction misses r3, and every method ended with message 172. With x5
// capped at 10 the optimum is -2503298.0744, reached to 1e-6 (x4 = -9e8 there, and 750000 x4
// in r8 leaves the simplex's point that much room); each maximised and, with the costs
// turned, minimised.
TEST(BreskLpVerify, ARayOfColumnsThatBalanceRowsTogetherIsFound) {
  const std::string r56 = "750000 x0 * 0.003 x1 * + 0.6 x2 * + 0.0095 x3 * + 0.2 x4 * + 7e-05 x5 * + 60 x6 * + ";
  Spec s = spec(-1, 7, "0.008 x0 * 500 x1 * - 1e-05 x3 * - 70 x5 * + 500000 x6 * -",
                {{'E', "90000 x0 * neg 7000 x2 * - 6000000 x3 * - 0.0004 x4 * - 300000 x5 * + 9000 x6 * + 18240999.9988 +"},
                 {'L', "0 x3 *"},
                 {'E', "0.7 x3 * neg 8000000 x1 * + 63999997.9 -"},
                 {'E', "0.0045 x1 * neg 7000000 x6 * + 34999999.964 -"},
                 {'E', "100 x6 * 600000 x2 * - 1200500 -"},
                 {'G', r56 + "295.25243 -"},
                 {'L', r56 + "298.26243 -"},
                 {'L', "0.7 x0 * 3000000 x1 * + 2000000 x2 * - 0.009 x3 * + 4.5 x4 * + 0.1 x5 * - 0.006 x6 * - 27999986.597 -"},
                 {'L', "0.001 x2 * neg 0.3 x3 * - 750000 x4 * + 5e-05 x5 * - 0.2 x6 * - 2250001.89795 +"}});
  s.lb = {0, 0, -6, 0, -1e307, -1e307, 1};
  s.ub = {1e307, 1e307, -1, 1e307, 1e307, 1e307, 9};
  Spec capped = s;
  capped.ub[5] = 10;
  each_sense("seed 17381", s, HUGE_VAL, 0);
  each_sense("x5 capped", capped, -2503298.0744, 1e-6);
}

// One point (seed 18883): r2 fixes x0 = 7, r1 then x5 = -2 and r0 x6 = -1, r7 x1 = 1 through
// 0.095 x1 beside 60000 x0, r8 x3 = 1, and the pair r3, r4 holds x2 to 0 at a cost of 900000,
// for -849306.4954. The dual simplex and the barrier stopped with x0 = 7.0000008, 1.1e-7 off
// r2 (within the millionth an optimum's point is held to), which 60000 x0 in r7 turned into
// x1 = 1.5 and the optimum -1274306. Met to 1e-9, as the clean-up meets it, the rows leave x1
// 1.2e-6 of room through r7's rounding; maximised with the costs turned, the same.
// One point again (seed 43623): r2, r5 and r6 fix x5 = -3 and x1 = 5, r6 then x0 = 5 through
// 0.00025 x0 beside 0.008 x5, and r7 x2 = 0, for 249999.825. The barrier's crossover met r6
// only to 1.2e-7 with x0 = 5.00048, which its price of 1.5e8 turned into 250023.8; cleaned up
// from that basis the point met r6 but its prices did not hold, and the point stood.
// Seed 41794: r1 and r2 fix -0.05 x1 + 1.5e-05 x4 = -0.350015, so x1 <= 7, and r5 then x0 >= 4
// through 0.007 x0 beside 90000 x1, for 120.0002008. The simplex stopped at x1 = 7.0000003,
// r1 missed by 1.6e-8 (4e-8 of its terms), x0 = 0 and 119.99995; the clean-up met the rows,
// but its prices, noise over coefficients of 1e-6 to 1e6, did not hold, and the point that
// missed r1 stood.
TEST(BreskLpVerify, AnOptimumMissingARowBeyondItsRoundingIsCleanedUp) {
  struct Case {
    const char* name;
    Spec s;
    double want;
    double rel;
  };
  const std::string r34 = "1.5e-05 x0 * 0.0025 x1 * - 1.5e-06 x2 * + 95000 x5 * + 60000 x6 * + ";
  Spec a = spec(1, 7, "0.0006 x0 * 850000 x1 * - 900000 x2 * + 0.0004 x3 * + 0.5 x4 * + 4 x5 * + 700 x6 * -",
                {{'E', "5e-05 x6 * 0.9 x5 * - 1.79995 -"},
                 {'E', "800000 x5 * neg 90 x0 * - 1599370 -"},
                 {'E', "x0 7 -"},
                 {'G', r34 + "250100.0023935 +"},
                 {'L', r34 + "250000.0023935 +"},
                 {'G', "x3 x3 -"},
                 {'E', "0.07 x3 * neg 10000 x4 * - 600000 x5 * + 8500000 x6 * - 7269999.93 -"},
                 {'E', "60000 x0 * neg 0.095 x1 * + 419999.905 +"},
                 {'E', "0.1 x1 * 0.05 x3 * + 0.15 -"}});
  a.lb = {0, 0, 0, 0, 3, -1e307, -6};
  a.ub = {1e307, 1e307, 1e307, 1e307, 3, 1e307, 6};
  Spec b = spec(-1, 6, "50000 x0 * 0.035 x1 * - 9e-05 x2 * +",
                {{'L', "0.007 x2 * neg 550000 x3 * + 8000000 x4 * - 21250000 +"},
                 {'E', "0.03 x0 * 7500 x2 * + 0.9 x3 * + 1.5e-05 x4 * + 90 x5 * - 274.650045 -"},
                 {'E', "0.5 x5 * 200 x1 * + 998.5 -"},
                 {'L', "3000 x0 * 6e-05 x1 * + 4 x2 * + 0.02 x4 * - 1e-06 x5 * + 14999.940297 -"},
                 {'G', "15 x0 * 4000000 x2 * + 74 -"},
                 {'E', "7 x1 * 0.6 x5 * - 36.8 -"},
                 {'E', "0.008 x5 * neg 0.00025 x0 * + 0.02525 -"},
                 {'E', "0.75 x0 * 0.6 x2 * - 3.75 -"}});
  b.lb = {0, 1, -5, 0, 0, -7};
  b.ub = {1e307, 6, 6, 1e307, 1e307, 0};
  Spec c = spec(1, 7, "7e-05 x0 * 7.5e-06 x1 * - 20 x6 * +",
                {{'G', "25 x0 * 0.006 x2 * + 350000 x4 * + 60000 x5 * + 289899.994 +"},
                 {'G', "0.05 x1 * neg 1.5e-05 x4 * + 0.350015 +"},
                 {'L', "0.05 x1 * neg 1.5e-05 x4 * + 0.350015 +"},
                 {'L', "0.009 x1 * neg 0.02 x2 * - 30000 x3 * - 119700.083 +"},
                 {'G', "800000 x0 * 0.0009 x3 * - 6e-05 x4 * - 20000 x5 * + 0.01 x6 * - 3219999.93646 -"},
                 {'E', "0.007 x0 * neg 90000 x1 * - 630000.028 +"},
                 {'E', "0.07 x0 * 8000 x1 * + 0.2 x3 * - 0.0035 x5 * - 600000 x6 * + 3655999.4765 -"}});
  c.lb = {0, 2, 0, 0, -3, 0, 0};
  c.ub = {1e307, 8, 1e307, 1e307, -1, 1e307, 1e307};
  for (const Case& k : {Case{"seed 18883", a, -849306.4954, 2e-6}, Case{"seed 43623", b, 249999.825, 2e-7},
                        Case{"seed 41794", c, 120.0002008, 1e-8}})
    each_sense(k.name, k.s, k.want, k.rel);
}

namespace {

// Column-wise arrays of a small dense model (rows of coefficients, zeros left out).
LpArrays dense_arrays(const std::vector<std::vector<double>>& rows, std::vector<double> cost, std::vector<double> collb,
                      std::vector<double> colub, std::vector<double> rowlb, std::vector<double> rowub) {
  LpArrays a;
  a.colstart = {0};
  for (size_t j = 0; j < cost.size(); ++j) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i][j] != 0.0) {
        a.rowidx.push_back(static_cast<int>(i));
        a.value.push_back(rows[i][j]);
      }
    a.colstart.push_back(static_cast<int>(a.rowidx.size()));
  }
  a.cost = std::move(cost);
  a.collb = std::move(collb);
  a.colub = std::move(colub);
  a.rowlb = std::move(rowlb);
  a.rowub = std::move(rowub);
  return a;
}

}  // namespace

// An exact simplex basis is worked out on the model's own doubles: its vertex and prices are
// taken where they hold, and a basis off the bounds or with a price of the wrong sign is none.
TEST(BreskLpVerify, AnExactBasisIsWorkedOutOnTheModelsOwnDoubles) {
  using E = brmip::ExactOptimum;
  // R3 -35000 X3 - 350000 X1 = -3395000, R4 5e-06 X1 + 10000 X2 = -19999.99995, R5 X2 = -2:
  // the stored side of R4 puts X1 at 9.99999975, not at the 10.0057 of GLPK's fractions
  const LpArrays tied = dense_arrays({{-350000, 0, -35000}, {5e-06, 10000, 0}, {0, 1, 0}}, {-0.0001, 5e-05, -3000000},
                                     {2, -4, -6}, {13, -1, -1}, {-3395000, -19999.99995, -2}, {-3395000, -19999.99995, -2});
  E e;
  e.x = {10.0057376652, -2, -3.05737665192};
  e.act.assign(3, 0.0);
  e.y.assign(3, 0.0);
  e.d.assign(3, 0.0);
  e.basis = {E::kBasic, E::kBasic, E::kBasic, E::kFixed, E::kFixed, E::kFixed};
  ASSERT_EQ(bresk::lp_exact_basis_point(tied, -1.0, e), 1);
  EXPECT_NEAR(e.x[0], 9.999999747378752, 1e-9);
  EXPECT_NEAR(e.x[2], -2.9999974737875084, 1e-8);
  EXPECT_EQ(e.x[1], -2.0);

  // max c1 X1 + c2 X2 with X1 + X2 <= 4 and both in [0, 3]
  const auto pair = [](double c2) {
    return dense_arrays({{1, 1}}, {1, c2}, {0, 0}, {3, 3}, {-DBL_MAX}, {4});
  };
  struct Case {
    const char* what;
    double c2;
    std::vector<signed char> basis;
    int want;
  } cases[] = {
      {"X2 basic, X1 at 3: optimal", 1, {E::kAtUpper, E::kBasic, E::kAtUpper}, 1},
      {"X1 basic at 4, past its bound", 1, {E::kBasic, E::kAtLower, E::kAtUpper}, 0},
      {"X1 at 3 gains less than its price", 2, {E::kAtUpper, E::kBasic, E::kAtUpper}, 0},
      {"two basic columns for one row", 1, {E::kBasic, E::kBasic, E::kAtUpper}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    E p;
    p.x.assign(2, 0.0);
    p.d.assign(2, 0.0);
    p.act.assign(1, 0.0);
    p.y.assign(1, 0.0);
    p.basis = c.basis;
    EXPECT_EQ(bresk::lp_exact_basis_point(pair(c.c2), -1.0, p), c.want);
  }
}
