// Integer solves on Cbc: optima against brute-force enumeration, statuses, limits, duals.
#include "bresk/mip.h"
#include "bresk/model2_test.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

using br2::Capture;
using br2::Fixture;
using br2::Model;

namespace {

using MipTest = Fixture;

// Sum of coef[k] * x[k] as postfix text.
std::string linear(const std::vector<double>& coef, const std::vector<int>& var) {
  std::string s;
  for (size_t k = 0; k < coef.size(); k++) {
    s += std::to_string(coef[k]) + " x" + std::to_string(var[k]) + " *";
    if (k) s += " +";
    s += " ";
  }
  return s;
}

// A maximisation over n binary variables, objective and rows still to be written.
Model binaryMax(int n) {
  Model s;
  s.sense = -1;
  s.n = n;
  s.types = std::string(n, 'B');
  s.ub.assign(n, 1.0);
  return s;
}

// Status and objective of the last integer solve; the library's result code.
int mipStatusAndObjective(BRmodel* m, int& st, double& z) {
  return BRgetCurrentMIPSolutionInfo(m, &st, &z, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
}

// Solves s under each presolve setting (0, 1) as a minimisation of objMin and as a
// maximisation of objMax (the same objective turned), the run named in the trace, and hands
// the sense of each run (+1 minimise) to check.
template <class Check>
void eachPresolveAndSense(BRmodel* m, Model s, const std::string& objMin, const std::string& objMax, Check check) {
  for (int presolve : {0, 1})
    for (int sense : {1, -1}) {
      SCOPED_TRACE(std::to_string(presolve) + " " + std::to_string(sense));
      s.sense = sense;
      s.obj = sense > 0 ? objMin : objMax;
      ASSERT_EQ(BRsetModelIntParameter(m, 28, presolve), 0);
      ASSERT_EQ(br2::load(m, s), 0);
      ASSERT_EQ(BRsolveMIP(m), 0);
      check(sense);
    }
}

std::vector<double> mipSolution(BRmodel* m, int n) {
  std::vector<double> x(n, -1.0);
  EXPECT_EQ(BRgetMIPSolution(m, x.data()), 0);
  return x;
}

TEST_F(MipTest, IntegerLpReachesTwentyAtFourZero) {
  Model s;
  s.sense = -1;
  s.n = 2;
  s.types = "II";
  s.obj = "5 x0 * 4 x1 * +";
  s.rows = {{'L', "6 x0 * 4 x1 * + 24 -"}, {'L', "x0 2 x1 * + 6 -"},
            {'L', "x1 x0 - 1 -"}, {'L', "x1 2 -"}};
  ASSERT_EQ(br2::load(m, s), 0);
  Capture cap;
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(cap.text(), "");
  int st = 0;
  double z = 0;
  ASSERT_EQ(mipStatusAndObjective(m, st, z), 0);
  EXPECT_EQ(st, 1);
  EXPECT_NEAR(z, 20.0, 1e-9);
  int s1300 = 0;
  ASSERT_EQ(BRgetInfo(m, 1300, &s1300), 0);
  EXPECT_EQ(s1300, 1);
  auto x = mipSolution(m, 2);
  EXPECT_NEAR(x[0], 4.0, 1e-9);
  EXPECT_NEAR(x[1], 0.0, 1e-9);
  std::vector<double> sl(4);
  ASSERT_EQ(BRgetMIPSlacks(m, sl.data()), 0);
  EXPECT_NEAR(sl[0], 0.0, 1e-9);   // 24 - 24
  EXPECT_NEAR(sl[1], 2.0, 1e-9);   // 6 - 4
  EXPECT_NEAR(sl[2], 5.0, 1e-9);   // 1 - (0 - 4)
  EXPECT_NEAR(sl[3], 2.0, 1e-9);
}

// The iteration count of an integer solve covers the root relaxation: at least the
// iterations that the relaxation alone takes, and the last progress call carries the total.
// Linear models count simplex iterations (Cbc), nonlinear ones interior-point iterations
// (Bonmin); a continuous solve reports no extended steps.
int lastIters(BRmodel* m, int loc, void* u) {
  int* out = static_cast<int*>(u);
  BRgetQuickbackInfo(m, loc, 1703, &out[0]);
  BRgetQuickbackInfo(m, loc, 1707, &out[1]);
  return 0;
}

TEST_F(MipTest, IterationCountsIncludeTheRootRelaxation) {
  struct Case {
    const char* name;
    Model model;
    int item;   // 1259 simplex or 1261 interior-point iterations
  };
  Model lp;
  lp.sense = -1;
  lp.n = 2;
  lp.types = "II";
  lp.obj = "5 x0 * 4 x1 * +";
  lp.rows = {{'L', "6 x0 * 4 x1 * + 24 -"}, {'L', "x0 2 x1 * + 6 -"}, {'L', "x1 x0 - 1 -"},
             {'L', "x1 2 -"}};
  Model nlp;
  nlp.n = 2;
  nlp.types = "II";
  nlp.obj = "x0 sin x1 +";
  nlp.rows = {{'G', "x0 x1 + 3.5 -"}};
  nlp.ub = {5, 1e30};
  for (auto& c : {Case{"linear", lp, 1259}, Case{"nonlinear", nlp, 1261}}) {
    SCOPED_TRACE(c.name);
    Model relaxed = c.model;
    relaxed.types = "CC";
    ASSERT_EQ(br2::load(m, relaxed), 0);
    ASSERT_EQ(BRoptimize(m, 0), 0);
    int root = 0;
    ASSERT_EQ(BRgetInfo(m, c.item, &root), 0);
    ASSERT_GT(root, 0);
    ASSERT_EQ(br2::load(m, c.model), 0);
    int last[2] = {-1, -1};
    ASSERT_EQ(BRsetCallback(m, lastIters, last), 0);
    ASSERT_EQ(BRsolveMIP(m), 0);
    int total = 0;
    ASSERT_EQ(BRgetInfo(m, c.item, &total), 0);
    EXPECT_GE(total, root);
    EXPECT_EQ(last[0], total);
    ASSERT_EQ(BRsetCallback(m, nullptr, nullptr), 0);
  }
  Model qp;
  qp.n = 2;
  qp.obj = "x0 1 - sqr x1 2 - sqr +";
  qp.rows = {{'L', "x0 x1 + 2 -"}};
  qp.lb = {-1e30, -1e30};
  qp.ub = {1e30, 1e30};
  ASSERT_EQ(BRsetModelIntParameter(m, 219, 1), 0);
  ASSERT_EQ(br2::load(m, qp), 0);
  int last[2] = {-1, -1};
  ASSERT_EQ(BRsetCallback(m, lastIters, last), 0);
  ASSERT_EQ(BRoptimize(m, 0), 0);
  EXPECT_EQ(last[1], 0);
  ASSERT_EQ(BRsetCallback(m, nullptr, nullptr), 0);
  ASSERT_EQ(BRsetModelIntParameter(m, 219, 0), 0);
}

// Records the objective of every incumbent the integer search reports as found.
int foundIncumbents(BRmodel* m, int loc, void* u) {
  if (loc != BR_LOC_MIP) return 0;
  int event = 0;
  BRgetMIPCallbackInfo(m, 1307, &event);
  if (event == 1) {
    double best = 0;
    BRgetMIPCallbackInfo(m, 1301, &best);
    static_cast<std::vector<double>*>(u)->push_back(best);
  }
  return 0;
}

TEST_F(MipTest, EachIncumbentReportedAsFoundImprovesOnTheLast) {
  // a 60-item knapsack with a second row, where the search's heuristics meet the same
  // solution more than once
  const int n = 60;
  Model s = binaryMax(n);
  std::vector<double> w(n), v(n), half;
  std::vector<int> all(n), first;
  for (int k = 0; k < n; ++k) {
    w[k] = 10 + (k + 1) * 37 % 41;
    v[k] = 5 + (k + 1) * 53 % 47;
    all[k] = k;
    if (k < 30) {
      half.push_back(w[k]);
      first.push_back(k);
    }
  }
  s.obj = linear(v, all);
  s.rows = {{'L', linear(w, all) + "700 -"}, {'L', linear(half, first) + "330 -"}};
  ASSERT_EQ(br2::load(m, s), 0);
  std::vector<double> found;
  ASSERT_EQ(BRsetMIPCallback(m, foundIncumbents, &found), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  ASSERT_EQ(BRsetMIPCallback(m, nullptr, nullptr), 0);
  ASSERT_FALSE(found.empty());
  for (size_t k = 1; k < found.size(); ++k) EXPECT_GT(found[k], found[k - 1]) << "report " << k;
  int st = 0;
  double obj = 0;
  ASSERT_EQ(mipStatusAndObjective(m, st, obj), 0);
  EXPECT_NEAR(found.back(), obj, 1e-9);
  EXPECT_NEAR(obj, 1026.0, 1e-9);
}

// Knapsack, assignment and facility location, each against full enumeration.
TEST_F(MipTest, OptimaMatchEnumeration) {
  struct Case {
    const char* name;
    Model model;
    double best;
  };
  std::vector<Case> cases;
  {  // Knapsack: 12 binaries, one capacity row.
    std::vector<double> v = {10, 13, 7, 8, 15, 4, 9, 11, 6, 12, 5, 14};
    std::vector<double> w = {5, 7, 3, 4, 8, 2, 5, 6, 3, 7, 2, 9};
    int n = static_cast<int>(v.size());
    double best = 0;
    for (int mask = 0; mask < (1 << n); mask++) {
      double vv = 0, ww = 0;
      for (int j = 0; j < n; j++)
        if (mask >> j & 1) { vv += v[j]; ww += w[j]; }
      if (ww <= 26) best = std::max(best, vv);
    }
    Model s = binaryMax(n);
    std::vector<int> idx(n);
    std::iota(idx.begin(), idx.end(), 0);
    s.obj = linear(v, idx);
    s.rows = {{'L', linear(w, idx) + "26 -"}};
    cases.push_back({"knapsack", s, best});
  }
  {  // Assignment: 5 x 5 binaries, every row and column once.
    const int k = 5;
    double c[k][k] = {{9, 2, 7, 8, 6}, {6, 4, 3, 7, 5}, {5, 8, 1, 8, 9}, {7, 6, 9, 4, 3}, {2, 7, 6, 5, 8}};
    std::vector<int> p(k);
    std::iota(p.begin(), p.end(), 0);
    double best = 1e30;
    do {
      double t = 0;
      for (int i = 0; i < k; i++) t += c[i][p[i]];
      best = std::min(best, t);
    } while (std::next_permutation(p.begin(), p.end()));
    Model s;
    s.n = k * k;
    s.types = std::string(k * k, 'B');
    s.ub.assign(k * k, 1.0);
    std::vector<double> cost;
    std::vector<int> all;
    for (int i = 0; i < k; i++)
      for (int j = 0; j < k; j++) { cost.push_back(c[i][j]); all.push_back(i * k + j); }
    s.obj = linear(cost, all);
    for (int i = 0; i < k; i++) {
      std::vector<int> r, q;
      for (int j = 0; j < k; j++) { r.push_back(i * k + j); q.push_back(j * k + i); }
      s.rows.push_back({'E', linear(std::vector<double>(k, 1.0), r) + "1 -"});
      s.rows.push_back({'E', linear(std::vector<double>(k, 1.0), q) + "1 -"});
    }
    cases.push_back({"assignment", s, best});
  }
  {  // Facility location: open y_i (binary), serve each customer j fully from open sites.
    const int F = 4, C = 6;
    double f[F] = {12, 9, 14, 8};
    double c[F][C] = {{2, 6, 9, 4, 7, 3}, {5, 2, 4, 8, 3, 6}, {8, 5, 2, 3, 6, 9}, {4, 9, 7, 2, 5, 4}};
    double best = 1e30;
    for (int mask = 1; mask < (1 << F); mask++) {
      double t = 0;
      for (int i = 0; i < F; i++)
        if (mask >> i & 1) t += f[i];
      for (int j = 0; j < C; j++) {
        double cj = 1e30;
        for (int i = 0; i < F; i++)
          if (mask >> i & 1) cj = std::min(cj, c[i][j]);
        t += cj;
      }
      best = std::min(best, t);
    }
    Model s;
    s.n = F + F * C;   // y_i then x_ij
    s.types = std::string(F, 'B') + std::string(F * C, 'C');
    s.ub.assign(s.n, 1.0);
    std::vector<double> cost;
    std::vector<int> all;
    for (int i = 0; i < F; i++) { cost.push_back(f[i]); all.push_back(i); }
    for (int i = 0; i < F; i++)
      for (int j = 0; j < C; j++) { cost.push_back(c[i][j]); all.push_back(F + i * C + j); }
    s.obj = linear(cost, all);
    for (int j = 0; j < C; j++) {
      std::vector<int> r;
      for (int i = 0; i < F; i++) r.push_back(F + i * C + j);
      s.rows.push_back({'E', linear(std::vector<double>(F, 1.0), r) + "1 -"});
      for (int i = 0; i < F; i++)
        s.rows.push_back({'L', "x" + std::to_string(F + i * C + j) + " x" + std::to_string(i) + " -"});
    }
    cases.push_back({"facility location", s, best});
  }
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(br2::load(m, c.model), 0);
    ASSERT_EQ(BRsolveMIP(m), 0);
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(objective(), c.best, 1e-6);
    auto x = mipSolution(m, c.model.n);
    for (int j = 0; j < c.model.n; j++) {
      if (c.model.types[j] != 'C') { EXPECT_EQ(x[j], std::round(x[j])); }
    }
  }
}

// Degenerate shapes Cbc's driver cannot take on its own: no integer column, no row.
TEST_F(MipTest, ModelsWithoutIntegersOrRows) {
  struct Case {
    const char* name;
    std::string types;
    std::vector<std::pair<char, std::string>> rows;
    double z;
  };
  std::vector<Case> cases = {{"continuous with a row", "CC", {{'G', "x0 x1 + 3 -"}}, 3.0},
                             {"continuous, no row", "CC", {}, 0.5},
                             {"integer, no row", "IC", {}, 0.5}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Model s;
    s.n = 2;
    s.types = c.types;
    s.lb = {0, 0.5};
    s.ub = {4, 4};
    s.obj = "x0 x1 +";
    s.rows = c.rows;
    ASSERT_EQ(br2::load(m, s), 0);
    ASSERT_EQ(BRsolveMIP(m), 0);
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(objective(), c.z, 1e-9);
  }
}

TEST_F(MipTest, InfeasibleIntegerModelIsStatusThree) {
  Model s;
  s.n = 2;
  s.types = "BB";
  s.ub = {1, 1};
  s.obj = "x0 x1 +";
  s.rows = {{'E', "x0 x1 + 1.5 -"}};   // the relaxation is feasible, no integer point is
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 3);
  double x[2];
  EXPECT_EQ(BRgetMIPSolution(m, x), 2011);
}

// A hard multi-row knapsack stopped by the iteration limit keeps its incumbent.
TEST_F(MipTest, IterationLimitWithIncumbentIsFeasibleWith2023) {
  const int n = 80;
  Model s = binaryMax(n);
  std::vector<int> idx(n);
  std::iota(idx.begin(), idx.end(), 0);
  std::vector<double> v(n);
  std::vector<std::vector<double>> w(5, std::vector<double>(n));
  unsigned seed = 12345;
  auto rnd = [&] { seed = seed * 1103515245u + 12345u; return (seed >> 16) % 100 + 1; };
  for (int j = 0; j < n; j++) v[j] = rnd();
  for (auto& row : w)
    for (int j = 0; j < n; j++) row[j] = rnd();
  s.obj = linear(v, idx);
  for (auto& row : w) s.rows.push_back({'L', linear(row, idx) + "2000 -"});
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsetModelIntParameter(m, 213, 20), 0);
  int code = BRsolveMIP(m);
  EXPECT_EQ(code, 2023);
  EXPECT_EQ(status(), 5);
  auto x = mipSolution(m, n);
  double used = 0;
  for (int j = 0; j < n; j++) used += w[0][j] * x[j];
  EXPECT_LE(used, 2000 + 1e-6);
  // Without the limit the same model is solved to optimality.
  ASSERT_EQ(BRsetModelIntParameter(m, 213, 0), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 1);
}

TEST_F(MipTest, DualsOfTheFixedLp) {
  Model s;
  s.n = 2;
  s.types = "IC";
  s.ub = {10, 1};
  s.obj = "3 x0 * 2 x1 * +";
  s.rows = {{'G', "x0 x1 + 3.5 -"}};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_NEAR(objective(), 10.0, 1e-9);   // x = 3, y = 0.5
  double y[1], d[2];
  ASSERT_EQ(BRgetDualMIPsolution(m, y, d), 0);
  EXPECT_NEAR(y[0], -2.0, 1e-9);          // one more unit of rhs costs 2 more
  EXPECT_NEAR(d[0], 1.0, 1e-9);
  EXPECT_NEAR(d[1], 0.0, 1e-9);
}

TEST_F(MipTest, HurdleCutsOffWorseSolutions) {
  Model s;
  s.sense = -1;
  s.n = 2;
  s.types = "II";
  s.obj = "5 x0 * 4 x1 * +";
  s.rows = {{'L', "6 x0 * 4 x1 * + 24 -"}, {'L', "x0 2 x1 * + 6 -"}};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsetModelDouParameter(m, 322, 20.5), 0);   // nothing reaches 20.5
  BRsolveMIP(m);
  EXPECT_NE(status(), 1);
  ASSERT_EQ(BRsetModelDouParameter(m, 322, 19.5), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 1);
  EXPECT_NEAR(objective(), 20.0, 1e-9);
  ASSERT_EQ(BRsetModelIntParameter(m, 323, 0), 0);      // no hurdle
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_NEAR(objective(), 20.0, 1e-9);
}

// A hurdle at or past the library's infinity: one that no finite objective beats leaves no
// solution, one on the other side cuts nothing off; neither may stop the program.
TEST_F(MipTest, HurdlesAtOrPastInfinity) {
  struct Case {
    int sense;
    double hurdle;
    bool solved;   // false: no solution (status 3)
  };
  for (const Case& c : {Case{-1, 1e100, false}, Case{-1, 1e30, false}, Case{-1, -1e100, true},
                        Case{-1, -1e30, true}, Case{1, -1e100, false}, Case{1, -1e300, false},
                        Case{1, 1e100, true}, Case{1, 1e30, true}}) {
    char trace[64];
    std::snprintf(trace, sizeof trace, "sense %d, hurdle %g", c.sense, c.hurdle);
    SCOPED_TRACE(trace);
    Model s;
    s.sense = c.sense;
    s.n = 2;
    s.types = "II";
    s.obj = c.sense < 0 ? "5 x0 * 4 x1 * +" : "-5 x0 * 4 x1 * -";
    s.rows = {{'L', "6 x0 * 4 x1 * + 24 -"}, {'L', "x0 2 x1 * + 6 -"}};
    ASSERT_EQ(br2::load(m, s), 0);
    ASSERT_EQ(BRsetModelDouParameter(m, 322, c.hurdle), 0);
    ASSERT_EQ(BRsolveMIP(m), 0);
    if (c.solved) {
      EXPECT_EQ(status(), 1);
      EXPECT_NEAR(objective(), c.sense < 0 ? 20.0 : -20.0, 1e-9);
    } else {
      EXPECT_EQ(status(), 3);
    }
  }
}

// An unbounded relaxation settles as unbounded when the model has an integer point, as
// infeasible when its integers are bounded and have none or when one row's terms step past
// its bounds (2x - 2y = 1), or two rows of the same terms together do, and as "infeasible or
// unbounded" when its integers are free and none turns up (two rows that only together miss
// every step, one with a continuous column, have no end of fractional nodes). A point the
// search returns off a row proves nothing.
TEST_F(MipTest, UnboundedRelaxations) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, std::string>> rows;
    double lb, ub;   // bounds of the integers x0 and x1
    int status;
  };
  const std::vector<std::pair<char, std::string>> between = {{'G', "x0 2 x1 * - 0.2 -"}, {'L', "x0 2 x1 * - 0.7 -"}};
  const std::vector<std::pair<char, std::string>> halves = {{'G', "2 x0 * 4 x1 * - 0.4 -"}, {'G', "x0 neg 2 x1 * + 0.7 +"}};
  const std::vector<std::pair<char, std::string>> apart = {{'G', "x0 2 x1 * - 0.2 -"},
                                                           {'L', "x0 2 x1 * - 1e-06 x2 * + 0.7 -"}};
  for (const Case& c : {Case{"integer point", {{'L', "x0 x1 - 1 -"}}, 0, 1e30, 4},
                        Case{"free, a point on even terms", {{'E', "2 x0 * 4 x1 * - 2 -"}}, -1e30, 1e30, 4},
                        Case{"bounded, none", {{'E', "2 x0 * 2 x1 * - 1 -"}}, 0, 10, 3},
                        Case{"free, odd on even terms", {{'E', "2 x0 * 2 x1 * - 1 -"}}, -1e30, 1e30, 3},
                        Case{"free, decimals", {{'E', "0.2 x0 * 0.4 x1 * - 0.1 -"}}, -1e30, 1e30, 3},
                        Case{"free, half on whole terms", {{'E', "x0 2 x1 * - 0.5 -"}}, -1e30, 1e30, 3},
                        Case{"free, none in two rows of the same terms", between, -1e30, 1e30, 3},
                        Case{"free, none in two rows of terms in proportion", halves, -1e30, 1e30, 3},
                        Case{"free, none in two rows apart", apart, -1e30, 1e30, 6}}) {
    SCOPED_TRACE(c.name);
    Model s;
    s.sense = -1;
    s.n = 3;
    s.types = "IIC";
    s.obj = "x0 x1 + x2 +";
    s.rows = c.rows;
    s.lb = {c.lb, c.lb, 0};
    s.ub = {c.ub, c.ub, 1e30};
    ASSERT_EQ(br2::load(m, s), 0);
    ASSERT_EQ(BRsolveMIP(m), 0);
    EXPECT_EQ(status(), c.status);
  }
}

// A cost of 2e-6 beside one of 300: x0 = x2 with x2 integer falls without end by 2e-6 a step,
// yet the engines called the model optimal at x0 = x2 = 0. The relaxation's cone, its costs
// scaled, shows the ray; with x2 capped at 5 the optimum is at the cap.
TEST_F(MipTest, ATinyCostKeepsItsRay) {
  for (double cap : {1e30, 5.0}) {
    SCOPED_TRACE(cap);
    Model s;
    s.n = 3;
    s.types = "CCI";
    s.obj = "2e-06 x0 * neg 300 x1 * +";
    s.rows = {{'E', "0.5 x1 * neg 0.5 -"},
              {'E', "8.5 x0 * 8.5 x2 * -"},
              {'L', "0.05 x1 * neg 0.05 -"},
              {'G', "0.08 x0 * 0.003 x1 * - 45 x2 * + 639.357 +"}};
    s.lb = {0, -6, 0};
    s.ub = {1e30, 6, cap};
    ASSERT_EQ(br2::load(m, s), 0);
    ASSERT_EQ(BRsolveMIP(m), 0);
    EXPECT_EQ(status(), cap < 1e30 ? 1 : 4);
  }
}

// A direction that only nearly keeps a row is no ray: x4 up by 1 with x2 down by 1.4e-10
// keeps the second row, but the third, with x1 fixed at 7, holds x2 at -2 exactly; the
// cone's simplex took the 8e-16 it misses that row by for none and the model was called
// unbounded. Its optimum stands.
TEST_F(MipTest, ANearRayIsNoRay) {
  Model s;
  s.sense = -1;
  s.n = 7;
  s.types = "CIIIIIC";
  s.obj = "8000 x0 * neg 8000 x1 * - 100000 x3 * - 0.085 x4 * + 6000 x6 * -";
  s.rows = {{'E', "1000000 x3 * 7 x6 * + 6999965 -"},
            {'E', "5.5e-05 x4 * neg 400000 x2 * - 799999.99956 -"},
            {'E', "6e-06 x2 * 7 x1 * + 48.999988 -"},
            {'E', "x1 7 -"},
            {'G', "0.2 x0 * 900000 x1 * + 0.0009 x2 * - 0.00025 x3 * + 0.0003 x4 * - 900 x5 * + 700 x6 * + "
                  "6300997.20115 -"},
            {'E', "2000 x3 * 14000 -"},
            {'L', "0.005 x0 * neg 850000 x1 * + 500 x3 * - 5e-05 x4 * - 400 x6 * + 5944499.9956 -"}};
  s.lb = {-1e30, 0, -1e30, 0, 0, 0, -1e30};
  s.ub = {1e30, 1e30, 1e30, 1e30, 1e30, 1e30, 1e30};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 1);
}

// Coefficients from 8e-6 to 5e6 in rows of equality: with the presolve off, Clp's relaxation
// called the model unbounded and GLPK's search infeasible, though it holds at x = (4, -1, 1,
// 0, -2, 8, 1); a search with the presolve finds a point that holds. That point is no
// optimum: x2 down 1.25e8 with x4 down 1 keeps r1 exactly, and x5 up by as much as r3 allows
// then keeps the others and gains 1.46e18, an integer ray (seed 3533). The engines' searches
// called it optimal; the library's own search cannot confirm that (its relaxations reach
// -1.17e10), so it stands as a feasible point. Maximised with the costs turned, the same.
TEST_F(MipTest, ADoubtfulVerdictIsSearchedWithThePresolve) {
  const std::string obj = "0.0075 x0 * 2 x1 * + 700000 x2 * + 300000 x4 * - 50 x5 * - 0.0007 x6 * +";
  Model s;
  s.n = 7;
  s.types = "CIIIICC";
  s.rows = {{'G', "55 x0 * neg 1e-05 x1 * - 8 x2 * + 5000000 x3 * + 0.5 x4 * - 450000 x5 * + 0.0001 x6 * + "
                  "3599789.00011 -"},
            {'E', "7e-05 x0 * 8e-05 x2 * - 4000000 x3 * + 10000 x4 * + 19999.9998 +"},
            {'L', "x0 8e-06 x4 * + 5e-05 x6 * + 4.000034 -"},
            {'L', "0.2 x0 * 300000 x1 * + 700000 x2 * + 4000 x3 * - 0.006 x4 * + 0.003 x5 * + 900000 x6 * + "
                  "1301000.812 -"},
            {'E', "80 x1 * 5 x6 * + 75 +"}};
  s.lb = {4, -1, 0, 0, -1e30, 0, -2};
  s.ub = {4, -1, 1e30, 1, 1e30, 1e30, 5};
  eachPresolveAndSense(m, s, obj, obj + " neg", [&](int sense) {
    EXPECT_EQ(status(), 5);
    EXPECT_NEAR(objective() / (sense * -15367068.636), 1.0, 1e-9);
  });
}

// The two rows around 0.0004 x0 - 70000 x1 = -210000.0016 fix the free x0 by the integer x1 in
// [2, 4]: bounded, optimum at x1 = 2, x0 = -1.75e8. With the presolve off Cbc took Clp's
// relaxation's word that it is unbounded, with no ray that holds on the rows; that verdict is
// now searched again like a doubtful infeasible one, and the optimum stands. Minimised with
// the cost turned, the same.
TEST_F(MipTest, AnUnboundedVerdictWithoutARayIsSearchedAgain) {
  const std::string r = "0.0004 x0 * 70000 x1 * - 210000.0016 +";
  Model s;
  s.n = 2;
  s.types = "CI";
  s.rows = {{'G', r}, {'L', r}, {'L', "60000 x0 * 8.5e-06 x1 * - 240000.0000255 +"},
            {'L', "0.002 x0 * 900000 x1 * + 2700002.992 -"}};
  s.lb = {-1e30, 2};
  s.ub = {1e30, 4};
  eachPresolveAndSense(m, s, "0.5 x0 *", "0.5 x0 * neg", [&](int sense) {
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(objective() / (-sense * 87500002.0), 1.0, 1e-9);
  });
}

// x3 integer in [-3, 2] and x0 continuous with a cost of -5e-6 that the rows let reach
// 100.000033 / 5.5e-6 = 18181824: optimum -800090.86. GLPK's scaled root LP held x0 at 6 and
// its search called -799999.96 optimal within its gap. With x3 held, the continuous columns
// improve that point: it is no optimum, and Cbc, searching from the improved point, proves
// the true one. Maximised with the costs turned, the same. The second model's optimum
// -6.4e-5 stays: the fixed LP reaches 0 only by missing R4's 180.00008 by 8e-5, no
// improvement.
TEST_F(MipTest, AnOptimumTheContinuousColumnsImproveIsSearchedAgain) {
  Model s;
  s.n = 2;
  s.types = "CI";
  s.rows = {{'G', "5.5e-06 x0 * neg 100.000033 +"}, {'L', "5.5e-06 x0 * neg 3.3e-05 +"}};
  s.lb = {0, -3};
  s.ub = {1e30, 2};
  eachPresolveAndSense(m, s, "5e-06 x0 * neg 400000 x1 * - 0.045 +", "5e-06 x0 * 400000 x1 * + 0.045 -",
                       [&](int sense) {
                         EXPECT_EQ(status(), 1);
                         EXPECT_NEAR(objective() / (sense * -800090.86412091), 1.0, 1e-9);
                       });
  Model t;
  t.sense = -1;
  t.n = 3;
  t.types = "CCI";
  t.obj = "0.008 x0 * 8e-06 x1 * -";
  t.rows = {{'L', "0.0003 x0 * neg 0.15 x2 * - 0.45 -"},
            {'E', "10 x0 * neg 30 x2 * - 90 -"},
            {'E', "x2 3 +"},
            {'G', "70000 x0 * neg 1e-05 x1 * + 60 x2 * - 180.00008 -"}};
  t.lb = {-1e30, 0, -3.5};
  t.ub = {1e30, 1e30, 7.5};
  ASSERT_EQ(br2::load(m, t), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 1);
  EXPECT_NEAR(objective() / -6.4e-05, 1.0, 1e-6);
}

// x0 = 3 is the optimum, 1.4999925: x2 has no upper bound, and the row of -6e-06 x2 lets x0
// reach 3 once x2 passes 4e10. The searches' relaxations stopped at x0 = -0.995, where x2's
// price, 5e-11, is within every tolerance, and GLPK's search reported x0 = -1, -0.5000075, as
// the optimum. The relaxation solved on its own, its open prices taken on, rounds to the
// optimum; whatever the other engine's search then proves, no worse point is reported.
TEST_F(MipTest, AnOptimumTheRelaxationBettersIsSearchedAgain) {
  Model s;
  s.n = 5;
  s.types = "IICCC";
  s.rows = {{'G', "20000 x0 * 900000 x1 * - 9000000 x2 * + 9000 x3 * - 750 x4 * - 26017000 -"},
            {'L', "60000 x0 * 450 x1 * - 6e-06 x2 * - 3000 x4 * - 60150.000018 +"},
            {'E', "2000 x1 * 8 x4 * + 2000 -"},
            {'E', "x4"},
            {'G', "30000 x1 * 200 x2 * + 0.15 x3 * + 8 x4 * + 30600.75 -"}};
  s.lb = {-4, 0, 0, 0, -3};
  s.ub = {3, 1e30, 1e30, 1e30, 0};
  eachPresolveAndSense(m, s, "0.5 x0 * neg 7.5e-06 x1 * + 8000000 x3 * +", "0.5 x0 * 7.5e-06 x1 * - 8000000 x3 * -",
                       [&](int sense) {
                         EXPECT_TRUE(status() == 1 || status() == 5) << status();
                         EXPECT_NEAR(objective() / (sense * -1.4999925), 1.0, 1e-9);
                       });
}

// Feasible, optimum 6600488 at x0 = 0, x1 = 11, x2 = 1, x5 = 11: x1 is held at its bound of
// 11 through the rows of 0.00055 x3 - 450000 x5 and 70000 x1 - 0.09 x3 (a spread of 1.2e9).
// GLPK's search called the model infeasible, and Cbc's search without its preprocessing the
// same; Cbc's search with it finds the optimum, which holds on the model. Minimised with the
// cost turned, the same.
TEST_F(MipTest, AnInfeasibleVerdictIsSearchedAgainWithThePreprocessing) {
  const std::string r = "20 x0 * neg 0.0005 x1 * + 100 x2 * - 400 x3 * + 600 x4 * + 250 x5 * - 2350.0055 -";
  Model s;
  s.n = 6;
  s.types = "ICICCI";
  s.rows = {{'G', r},
            {'L', r},
            {'E', "40 x0 * 80 x2 * - 0.01 x4 * - 80.08 +"},
            {'E', "70000 x1 * 0.09 x3 * - 769999.91 -"},
            {'E', "0.00055 x3 * 450000 x5 * - 4949999.99945 +"},
            {'E', "50000 x5 * neg 5000 x4 * - 590000 +"}};
  s.lb = {-1e30, 2, 0, 0, 0, 1};
  s.ub = {1e30, 11, 1, 1e30, 1e30, 12};
  eachPresolveAndSense(m, s, "850 x0 * 600000 x1 * - 400 x3 * - 8 x5 * -",
                       "850 x0 * neg 600000 x1 * + 400 x3 * + 8 x5 * +", [&](int sense) {
                         EXPECT_EQ(status(), 1);
                         EXPECT_NEAR(objective() / (sense * -6600488.0), 1.0, 1e-9);
                       });
}

// Unbounded by a column nothing stops, whatever the searches said. First: x4, a free integer
// column at a cost of 1e-4, runs down without end, and its entry of -1e6 only moves the third
// row away from its bound; the model holds at x = (0, 1, 1, 7, 0, -5). Cbc's search called it
// infeasible, and its search for any point, with its preprocessing, left a point that breaks
// the rows: the search for any point without it finds one that holds. Second (seed 12301):
// x2 gains 2e6 a step up without end, every row it meets falling with it; the model holds at
// x = (0, 7, 3, 3, -5). Without its preprocessing Cbc ended it "infeasible or unbounded", its
// boxed search for any point calling it infeasible; GLPK's search finds the point. Each
// maximised with the costs turned, the same.
TEST_F(MipTest, AColumnNothingStopsMakesAnyPointTheVerdict) {
  struct Case {
    const char* name;
    Model s;
    std::string objMin;
  };
  Model stops;
  stops.n = 6;
  stops.types = "IIIIIC";
  stops.rows = {{'G', "4000 x3 * 27999.9 -"},
                {'L', "4000 x3 * 28000 -"},
                {'G', "300 x0 * 5 x1 * + 1e-05 x2 * - 800 x3 * + 1000000 x4 * - 0.09 x5 * + 5604.54999 -"},
                {'G', "0 x2 *"},
                {'G', "x5 x5 - 3000 +"}};
  stops.lb = {0, 0, -1, 0, -1e30, -6};
  stops.ub = {1e30, 1, 2, 1e30, 1e30, -5};
  const std::string r1 = "6e-06 x0 * neg 0.00065 x1 * + 350 x2 * - 0.0004 x3 * + 8.5e-06 x4 * - ";
  const std::string r6 = "8000000 x0 * neg 0.005 x1 * - 0.008 x3 * + 0.3 x4 * + 1.511 +";
  Model s12301;
  s12301.n = 5;
  s12301.types = "BIICI";
  s12301.rows = {{'L', r1 + "1049.9942075 +"},
                 {'L', r1 + "1049.9912075 +"},
                 {'L', "0.003 x1 * neg 5e-05 x3 * + 30000 x4 * - 149999.97915 -"},
                 {'L', "0.2 x2 * neg 0.00035 x3 * + 29.40105 -"},
                 {'E', "x4 x4 -"},
                 {'G', r6},
                 {'L', r6},
                 {'L', "0.04 x3 * neg 0.12 +"}};
  s12301.lb = {0, 0, 0, 2, -8};
  s12301.ub = {1, 1e30, 1e30, 7, -1};
  // x4 in no row runs without end; the rest has its integer points only at the binary x5 = 1,
  // which the engines take within their tolerance for 5e-9 over 1e8 x5
  Model link;
  link.n = 6;
  link.types = "CCIBCB";
  link.rows = {{'E', "3 x0 * 1.5 x2 * + 7 x3 * + 7 -"}, {'G', "x1 100000000 x5 * +"}};
  link.lb = {0, -5, 0, 0, 0, 0};
  link.ub = {1e30, -0.5, 1e30, 1, 1e30, 1};
  for (const Case& c : {Case{"called infeasible", stops, "900 x2 * neg 0.002 x3 * - 0.0001 x4 * +"},
                        Case{"infeasible or unbounded", s12301, "0.03 x1 * 2000000 x2 * - 0.3 x3 * -"},
                        Case{"in no row, beside a big link", link, "7 x0 * x3 - x4 - 6 x5 * +"}}) {
    SCOPED_TRACE(c.name);
    eachPresolveAndSense(m, c.s, c.objMin, c.objMin + " neg", [&](int) { EXPECT_EQ(status(), 4); });
  }
}

// GLPK's simplex on this root LP (coefficients from 1e-4 to 6e6) cycled without end: the
// search never came back. Within its cap of iterations it gives the LP up, and the search
// goes on to the optimum: with x0 = 6 the sixth row holds x2 at 3, and x3 stays at 0. (x2 at
// its bound of 6 meets that row to 3e-4 against terms of 540000, and its -42000 was once
// taken for the optimum.)
TEST_F(MipTest, AWideRootLpDoesNotCycle) {
  Model s;
  s.n = 5;
  s.types = "CCCIC";
  s.obj = "7000 x2 * neg 3e-06 x3 * +";
  s.rows = {{'L', "200 x0 * 7000 x2 * - 6000000 x4 * - 11980200.3 -"},
            {'L', "4 x4 * neg 1008 -"},
            {'L', "x1 x1 -"},
            {'G', "0 x0 *"},
            {'E', "0.055 x4 * neg 6500 x2 * + 19500.11 -"},
            {'E', "0.0001 x2 * neg 90000 x0 * - 540000.0003 +"},
            {'E', "x0 6 -"}};
  s.lb = {0, -1e30, -3, 0, -1e30};
  s.ub = {1e30, 1e30, 6, 1, 1e30};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 1);
  EXPECT_NEAR(objective(), -21000.0, 1e-6);
}

// Infeasible (x5 = 2 and x1 = x5, with x1 at most 0): Cbc says so, and the relaxation that
// confirms it came back from Clp's primal simplex "stopped on errors" on the scaled model, so
// the verdict was left unsettled (message 172 in the session). Unscaled, the relaxation is
// infeasible at once.
TEST_F(MipTest, AnInfeasibleRelaxationConfirmsCbc) {
  Model s;
  s.n = 6;
  s.types = "IICICI";
  s.obj = "7 x2 * 8 x4 * - 8.5 x5 * -";
  s.rows = {{'E', "x1 x1 -"},
            {'L', "8 x0 * 6 x2 * - 3 x3 * + 9 x4 * + x5 - 70 -"},
            {'E', "x4 neg 5.5 x0 * + 11.5 +"},
            {'E', "2 x0 * 3 x2 * + 14 +"},
            {'E', "3 x2 * neg x3 + 13 -"},
            {'G', "9 x2 * 36 +"},
            {'G', "3 x0 * neg 8 x1 * + 8 x2 * + 5 x3 * - 6 x4 * + 6 +"},
            {'E', "x1 x5 -"},
            {'E', "x5 2 -"}};
  s.lb = {-1e30, -6, -6, 0, 0, 0};
  s.ub = {1e30, 0, 3, 1, 1e30, 1e30};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 3);
}

// A verdict of infeasible from Cbc stands only once confirmed: a column that improves without
// end makes a feasible integer model unbounded, whether it has row entries or none, and a
// model without an integer point stays infeasible.
TEST_F(MipTest, InfeasibleVerdictsAreConfirmed) {
  struct Case {
    const char* name;
    std::string obj;
    std::vector<std::pair<char, std::string>> rows;
    int status;
  };
  // x0..x6 as X1..X7 of a model whose x3 appears only in the objective; x2, x3, x4, x6 integer.
  const std::string row = "4 x0 * 7 x1 * - 3 x2 * + 6.5 x4 * - 8.5 x5 * - 2 x6 * - 45 +";
  for (const Case& c : {Case{"empty improving column", "2 x0 * 8 x2 * - 6 x3 * - 7 x6 * +", {{'E', row}}, 4},
                        Case{"improving column in a row", "2 x0 * 8 x2 * - 6 x3 * - 7 x6 * +",
                             {{'E', row}, {'G', "x3 x0 -"}}, 4},
                        Case{"no integer point", "x2 x3 +", {{'E', "2 x2 * 2 x3 * - 1 -"}}, 3}}) {
    SCOPED_TRACE(c.name);
    Model s;
    s.n = 7;
    s.types = "CCIICIC";
    s.obj = c.obj;
    s.rows = c.rows;
    s.lb.assign(7, 0.0);
    s.ub.assign(7, 1e30);
    s.ub[6] = 1;
    if (c.status == 3) s.ub[2] = s.ub[3] = 10;
    ASSERT_EQ(br2::load(m, s), 0);
    ASSERT_EQ(BRsolveMIP(m), 0);
    EXPECT_EQ(status(), c.status);
  }
}

// The developer tool solves an MPS file with integer columns through the integer solver.
TEST(MipTool, BrsolveSolvesAnIntegerMpsFile) {
  char exe[4096];
  ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(len, 0);
  exe[len] = 0;
  std::string dir(exe);
  dir = dir.substr(0, dir.rfind('/'));
  std::string tool = dir + "/../tools/brsolve";
  if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "no brsolve beside the tests";
  char name[] = "/tmp/brmipXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  std::FILE* f = std::fopen(name, "w");
  ASSERT_TRUE(f);
  std::fputs("NAME          INTLP\n"
             "ROWS\n N  PROFIT\n L  R1\n L  R2\n L  R3\n L  R4\n"
             "COLUMNS\n"
             "    MARKER                 'MARKER'                 'INTORG'\n"
             "    X         PROFIT          -5.0   R1             6.0\n"
             "    X         R2               1.0   R3            -1.0\n"
             "    Y         PROFIT          -4.0   R1             4.0\n"
             "    Y         R2               2.0   R3             1.0\n"
             "    Y         R4               1.0\n"
             "    MARKER                 'MARKER'                 'INTEND'\n"
             "RHS\n"
             "    RHS       R1              24.0   R2             6.0\n"
             "    RHS       R3               1.0   R4             2.0\n"
             "ENDATA\n", f);
  std::fclose(f);
  std::string cmd = tool + " " + name + " -quiet 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int rc = pclose(p);
  std::remove(name);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out.rfind("status 1 objective -20 ", 0), 0u) << out;
}

}  // namespace

namespace {

// A 4 x 4 magic square in binaries x(i, j, v) (cell (i, j) holds v): each cell one value,
// each value once, rows, columns and diagonals summing to 34; the corner value minus the
// opposite corner's is minimised (optimum -15). Its search runs the heuristics' own small
// searches early.
Model magicSquare() {
  Model s;
  auto x = [](int i, int j, int v) { return (i * 4 + j) * 16 + v; };
  s.n = 256;
  s.types = std::string(256, 'B');
  s.ub.assign(256, 1.0);
  std::vector<double> vals, negs;
  std::vector<int> corner;
  for (int v = 0; v < 16; ++v) {
    vals.push_back(v + 1);
    negs.push_back(-(v + 1));
  }
  std::vector<double> coef;
  for (int v = 0; v < 16; ++v) { coef.push_back(v + 1); corner.push_back(x(0, 0, v)); }
  for (int v = 0; v < 16; ++v) { coef.push_back(-(v + 1)); corner.push_back(x(3, 3, v)); }
  s.obj = linear(coef, corner);
  std::vector<double> ones(16, 1.0);
  for (int c = 0; c < 16; ++c) {
    std::vector<int> cell;
    for (int v = 0; v < 16; ++v) cell.push_back(c * 16 + v);
    s.rows.push_back({'E', linear(ones, cell) + "1 -"});
  }
  for (int v = 0; v < 16; ++v) {
    std::vector<int> once;
    for (int c = 0; c < 16; ++c) once.push_back(c * 16 + v);
    s.rows.push_back({'E', linear(ones, once) + "1 -"});
  }
  // lines: four rows, four columns, two diagonals, each as 4 cells
  std::vector<std::vector<std::pair<int, int>>> lines;
  for (int i = 0; i < 4; ++i) {
    lines.push_back({{i, 0}, {i, 1}, {i, 2}, {i, 3}});
    lines.push_back({{0, i}, {1, i}, {2, i}, {3, i}});
  }
  lines.push_back({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  lines.push_back({{0, 3}, {1, 2}, {2, 1}, {3, 0}});
  for (auto& line : lines) {
    std::vector<double> c;
    std::vector<int> var;
    for (auto [i, j] : line)
      for (int v = 0; v < 16; ++v) { c.push_back(v + 1); var.push_back(x(i, j, v)); }
    s.rows.push_back({'E', linear(c, var) + "34 -"});
  }
  return s;
}

// Node counts and the step count of every report of the integer search.
struct SearchReports {
  std::vector<int> nodes, steps;
};

int recordNodes(BRmodel* m, int loc, void* u) {
  if (loc != BR_LOC_MIP) return 0;
  auto* r = static_cast<SearchReports*>(u);
  int nodes = -1, steps = -1;
  BRgetMIPCallbackInfo(m, 1309, &nodes);
  BRgetQuickbackInfo(m, loc, 1707, &steps);
  r->nodes.push_back(nodes);
  r->steps.push_back(steps);
  return 0;
}

}  // namespace

// The heuristics' own small searches report through the same handler; their node counts
// must not reach the caller: the count only grows, and the last report and the summary hold
// the search's final count, also when an iteration limit stops the search.
TEST_F(MipTest, NodeCountsFollowTheSearchItself) {
  Model s = magicSquare();
  for (int limit : {8000, 15000}) {
    SCOPED_TRACE(limit);
    ASSERT_EQ(br2::load(m, s), 0);
    ASSERT_EQ(BRsetModelIntParameter(m, 213, limit), 0);
    SearchReports r;
    ASSERT_EQ(BRsetCallback(m, recordNodes, &r), 0);
    EXPECT_EQ(BRsolveMIP(m), 2023);
    ASSERT_EQ(BRsetCallback(m, nullptr, nullptr), 0);
    ASSERT_FALSE(r.nodes.empty());
    for (size_t k = 1; k < r.nodes.size(); ++k) ASSERT_GE(r.nodes[k], r.nodes[k - 1]) << "report " << k;
    int nodes = -1;
    ASSERT_EQ(BRgetCurrentMIPSolutionInfo(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, &nodes, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              0);
    EXPECT_EQ(r.nodes.back(), nodes);
    EXPECT_EQ(r.steps.back(), nodes);
  }
}

// The cap on cut passes at the root holds (a cap of 0 with the tree's cuts off leaves no cut
// at all) and the optimum does not depend on it.
TEST(MipCbc, RootCutPassesKeepToTheirCap) {
  brmip::LinearProblem p;
  const int n = 30, rows = 3;
  p.ncols = n;
  p.nrows = rows;
  p.sense = -1;
  unsigned seed = 7;
  auto next = [&] { seed = seed * 1103515245u + 12345u; return static_cast<int>((seed >> 16) % 90) + 10; };
  for (int j = 0; j < n; j++) {
    p.start.push_back(static_cast<int>(p.index.size()));
    for (int i = 0; i < rows; i++) { p.index.push_back(i); p.value.push_back(next()); }
    p.collb.push_back(0);
    p.colub.push_back(1);
    p.cost.push_back(next());
    p.integer.push_back(1);
  }
  p.start.push_back(static_cast<int>(p.index.size()));
  p.rowlb.assign(rows, -1e30);
  p.rowub.assign(rows, 700);
  double optimum = 0;
  for (int passes : {200, 1, 0}) {
    SCOPED_TRACE(passes);
    brmip::MipSettings s;
    s.rootPasses = passes;
    s.treeCuts = passes != 0;
    int most = 0;
    brmip::MipCallback cb = [&](const brmip::MipProgress& g) { most = std::max(most, g.cuts); return false; };
    brmip::MipResult r;
    brmip::solveMipCbc(p, s, cb, r);
    ASSERT_EQ(r.status, 1);
    if (passes == 200) optimum = r.objective;
    EXPECT_NEAR(r.objective, optimum, 1e-6);
    if (passes == 0) {
      EXPECT_EQ(std::max(most, r.last.cuts), 0);
    }
  }
}

// The integer twin of seed 7539: x1 = 5e9 x0 keeps the row -1e6 x0 + 0.0002 x1, so x0 runs
// on in whole steps with the free x1 beside it. Every setting reported an optimum at x0 = 6.
// Maximised with the costs turned, the same; and with the row an equality the free column
// balances it.
TEST_F(MipTest, ARayOfFarDifferentProportionsMakesTheIntegerModelUnbounded) {
  Model s;
  s.n = 3;
  s.types = "ICC";
  s.rows = {{'G', "1000000 x0 * neg 0.0002 x1 * + 80 x2 * - 6000080.0004 +"},
            {'G', "0.0006 x0 * 200 x1 * + 700 x2 * - 1099.9964 +"}};
  s.lb = {0, -1e30, -4};
  s.ub = {1e30, 1e30, 4};
  for (const char first : {'G', 'E'}) {
    s.rows[0].first = first;
    eachPresolveAndSense(m, s, "0.003 x0 * neg", "0.003 x0 *", [&](int) { EXPECT_EQ(status(), 4); });
  }
}

// The integer twins of seed 44195: x2 up with x4 down 1.3e5 times and x0 up 2.1e5 times as
// fast, the free x3 down 1.1e13 times to take up the last row, gains 51 a unit of x2. The
// relaxation's optimum held on a price of 6e-9 on that row, x3's only one, and each engine's
// optimum stood (-7.999673 with x0 integer, -0.0006 with x2 integer), where the open price
// taken on ends on the ray. Maximised with the costs turned, the same.
TEST_F(MipTest, AnOpenPriceOfTheRelaxationThatLeadsToARayMakesTheModelUnbounded) {
  Model s;
  s.n = 6;
  s.rows = {{'E', "2e-05 x1 * neg 70000 x2 * - 0.55 x4 * - 350000.54994 +"},
            {'G', "0.09 x0 * 0.03 x1 * + 0.003 x2 * + 0.15 x4 * + 2999.565 +"},
            {'G', "40000 x0 * neg 0.0025 x1 * - 0.0008 x3 * - 2.5e-05 x5 * + 159999.989375 +"}};
  s.lb = {0, -3, 0, -1e30, -1e30, -4};
  s.ub = {1e30, -3, 1e30, 1e30, 1e30, 0};
  const std::string obj = "0.0002 x2 * neg 0.0004 x4 * + 50 x5 * -";
  for (const char* types : {"ICCCCC", "CCICCC", "CCCICC"}) {
    SCOPED_TRACE(types);
    s.types = types;
    eachPresolveAndSense(m, s, obj, obj + " neg", [&](int) { EXPECT_EQ(status(), 4); });
  }
}

// Seed 6621: GLPK's search on its presolved model ended "optimal" at x1 = -8, 0.0016, where
// x0 = 3, x1 = -1 holds at 0.0002 (the relaxation's x0 = 2.85 rounded up), every setting
// agreeing. An optimum of the presolved model is checked against the rounded relaxation, and
// Cbc searches from that point when it is better. Maximised with the costs turned, the same.
TEST_F(MipTest, AnOptimumTheRoundedRelaxationBettersIsSearchedAgain) {
  Model s;
  s.n = 3;
  s.types = "IIB";
  s.rows = {{'L', "300000 x0 * neg 6500 x1 * - 50 x2 * - 848049.997 +"}};
  s.lb = {0, -8, 0};
  s.ub = {1e30, -1, 1};
  // (x0 capped too, so that GLPK's presolve, kept from integer columns without a bound, runs)
  Model capped = s;
  capped.ub = {1000, -1, 1};
  for (const Model& t : {s, capped})
    eachPresolveAndSense(m, t, "0.0002 x1 * neg 200 x2 * +", "0.0002 x1 * 200 x2 * -", [&](int sense) {
      EXPECT_EQ(status(), 1);
      EXPECT_NEAR(objective(), sense * 0.0002, 1e-12);
      const std::vector<double> x = mipSolution(m, 3);
      EXPECT_EQ(x, (std::vector<double>{3, -1, 0}));
    });
}

// An integer column whose cost is tiny beside the largest (x3: 5e-5 beside 8e6) is moved to
// its best value: GLPK's root took its reduced cost for none and left x3 at -3, its bound of
// -5 the better (seed 10075). In no row, in a row that lets it go, and held a step short of
// its bound by a row; with a continuous column and without one; either sense.
TEST_F(MipTest, AnIntegerColumnOfATinyCostReachesItsBestValue) {
  const std::string obj = "6e-06 x0 * 7000000 x1 * - 400 x2 * + 5e-05 x3 * + 0.009 x4 * - 3 x5 * + 8000000 x6 * +";
  const std::string r1 = "100000 x0 * 75 x1 * + 100000 +";
  struct Case {
    const char* name;
    const char* types;
    std::vector<std::pair<char, std::string>> extra;
    double x3;
  };
  const Case cases[] = {{"in no row", "IBIIBCI", {}, -5},
                        {"in a loose row", "IBIIBCI", {{'L', "x3 x2 + 100 -"}}, -5},
                        {"a step short", "IBIIBCI", {{'G', "x3 4 +"}}, -4},
                        {"all integer", "IBIIBII", {{'G', "x3 4 +"}}, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model s;
    s.n = 7;
    s.types = c.types;
    s.rows = {{'G', r1}, {'L', r1}};
    s.rows.insert(s.rows.end(), c.extra.begin(), c.extra.end());
    s.lb = {-6, 0, 0, -5, 0, 1, 0};
    s.ub = {-1, 1, 1e30, -3, 1, 9, 1e30};
    eachPresolveAndSense(m, s, obj, obj + " neg", [&](int sense) {
      EXPECT_EQ(status(), 1);
      EXPECT_NEAR(objective(), sense * (-6e-6 + 5e-5 * c.x3 - 0.009 + 3), 1e-12);
      EXPECT_EQ(mipSolution(m, 7)[3], c.x3);
    });
  }
}

// Two rows over integer columns without a bound whose sides cross (6e-6 x0 - 0.003 x1 at
// least 0.999994006 and at most -6e-6): GLPK's integer presolve pushed x0 and x1 up by a unit
// after a unit for ever, with no callback to stop it, and the session hung. Infeasible, under
// both presolve settings and senses; with the columns boxed the presolve runs and finds it so.
TEST_F(MipTest, CrossedRowsOverIntegerColumnsWithoutBoundsEnd) {
  const std::string r = "6e-06 x0 * 0.003 x1 * -";
  Model s;
  s.n = 2;
  s.types = "II";
  s.rows = {{'G', r + " 0.999994006 -"}, {'L', r + " 6e-06 +"}};
  s.lb = {-1e30, 0};
  s.ub = {1e30, 1e30};
  Model boxed = s;
  boxed.lb = {-1e6, 0};
  boxed.ub = {1e6, 1e6};
  for (const Model& t : {s, boxed})
    eachPresolveAndSense(m, t, "0.0001 x0 * neg 0.09 x1 * +", "0.0001 x0 * 0.09 x1 * -",
                         [&](int) { EXPECT_EQ(status(), 3); });
}

// x0 - x1 >= 0.3 and x0 - x1 <= 0.3 over integer columns without bounds: no integer point,
// though the relaxation has one and each row alone has integer points. Cbc's search dived
// without end (and so did GLPK's presolve); the two rows taken together prove it infeasible.
// With room for a whole step between the sides the optimum stands.
TEST_F(MipTest, RowsOfTheSameTermsMissingEveryStepTogetherAreInfeasible) {
  Model s;
  s.n = 2;
  s.types = "II";
  s.rows = {{'G', "x0 x1 - 0.3 -"}, {'L', "x0 x1 - 0.3 -"}};
  s.lb = {0, 0};
  s.ub = {1e30, 1e30};
  eachPresolveAndSense(m, s, "x0", "x0 neg", [&](int) { EXPECT_EQ(status(), 3); });
  s.rows[1] = {'L', "x0 x1 - 1.3 -"};
  eachPresolveAndSense(m, s, "x0", "x0 neg", [&](int sense) {
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(objective(), sense, 1e-9);
  });
}

// x3 integer and free, held to -3.3e10 by the term -6e-5 x3 of r2 (seed 5753 with x3 integer):
// the relaxation's optimum is 7.98e14 and no ray keeps r2, yet both engines called the model
// unbounded. An unbounded verdict now stands only on a ray of the relaxation that keeps the
// rows: whatever else the search reports, it is not unbounded, and an optimum is the true one.
TEST_F(MipTest, NoUnboundedVerdictWithoutARayThatKeepsTheRows) {
  Model s;
  s.n = 5;
  s.types = "CCCIC";
  s.rows = {{'L', "0.3 x0 * 8e-05 x1 * - 0.005 x2 * + 9000000 x3 * + 3e-05 x4 * + 18001002.44502 -"},
            {'L', "9e-06 x2 * 6e-05 x3 * - 500000 x4 * - 2999999.000039 +"},
            {'L', "0.005 x1 * 90 x4 * - 539.989 +"}};
  s.lb = {0, 2, 1, -1e30, 1};
  s.ub = {1e30, 2, 11, 1e30, 10};
  eachPresolveAndSense(m, s, "0.0008 x0 * neg 4e-05 x1 * + 50 x3 * - 650000 x4 * +",
                       "0.0008 x0 * 4e-05 x1 * - 50 x3 * + 650000 x4 * -", [&](int sense) {
                         EXPECT_NE(status(), 4);
                         if (status() == 1) {
                           EXPECT_NEAR(objective() / (-sense * 7.98333726029e14), 1.0, 1e-6);
                         }
                       });
}

// Seed 8628: x3 falls without end at a gain of 700 a unit, the free integer x2 falling 1.8e9
// times as fast to balance r3 (an equality) and taking up r2, which x3's fall alone would
// break, many times over. The engines' relaxations stopped at 2600 and the search called
// 6800 optimal; the search for a ray of far different proportions gave up at r2, a row that
// only the balancing move relaxes. Both senses and presolve settings: unbounded.
TEST_F(MipTest, ABalancingMoveThatAlsoRelaxesAnotherRowMakesTheRay) {
  Model s;
  s.n = 6;
  s.types = "CIIIII";
  s.rows = {{'G', "0.002 x0 * 2500000 x2 * - 2e-05 x5 * + 0.00804 -"},
            {'G', "0.5 x1 * neg 1000 x2 * - 4000000 x3 * + 2e-05 x4 * + 0.0065 x5 * - 20000000.51296 +"},
            {'E', "25000 x0 * 6 x1 * - 0.00055 x2 * - 1000000 x3 * + 0.0008 x4 * + 0.0008 x5 * + 4900005.9968 +"}};
  s.lb = {4, 0, -1e30, -1e30, 1, 1};
  s.ub = {4, 1, 1e30, 1e30, 7, 6};
  eachPresolveAndSense(m, s, "700 x3 * 900 x5 * +", "700 x3 * neg 900 x5 * -", [&](int) { EXPECT_EQ(status(), 4); });
}

// Seed 10481: x0 = 0, x1 = -1, x3 = -1 with x2 = 1, x4 = 3, x5 = x6 = 5 holds every row, but
// 0.4 x6 = 2 - 0.00095 x0 beside -7.5e-6 x6 - 50000 x5 = -250000.0000375 holds x6 to 5 by
// rounding only, and both engines, with their preprocessing and without, called the model
// infeasible. The relaxation's optimum (x0 at 2e-5) rounded, with its continuous columns solved
// again, is that point: the verdict falls and the search from it finds the optimum.
TEST_F(MipTest, AnInfeasibleVerdictFallsToTheRoundedRelaxation) {
  const std::string r1 = "650 x0 * neg 6.5 x1 * + 3.5 x2 * + 2e-05 x3 * + 2 x4 * + 3.5e-06 x5 * - 3.5e-06 x6 * + 2.99998 -";
  const std::string r7 = "3 x0 * neg 30000 x1 * + 0.6 x4 * - 5000 x6 * -";
  const std::string r9 = "0.0005 x0 * neg 400 x1 * + 85000 x2 * + 1.5e-05 x3 * - 6 x4 * - 0.8 x5 * + 800 x6 * -";
  Model s;
  s.n = 7;
  s.types = "IICICCC";
  s.rows = {{'G', r1},
            {'L', r1},
            {'G', "0.005 x0 * neg 3e-05 x2 * + 3e-05 -"},
            {'E', "0.00095 x0 * 0.4 x6 * + 2 -"},
            {'E', "7.5e-06 x6 * neg 50000 x5 * - 250000.0000375 +"},
            {'E', "0.08 x5 * 35 x3 * + 34.6 +"},
            {'G', r7 + " 55301.8 +"},
            {'L', r7 + " 55001.8 +"},
            {'G', r9 + " 80586.000015 -"},
            {'L', r9 + " 80886.000015 -"},
            {'E', "40000 x1 * 5000000 x3 * + 5040000 +"},
            {'E', "40000 x3 * 300000 x5 * - 1540000 +"}};
  s.lb = {0, -1e30, 0, -1, 0, 0, 0};
  s.ub = {1, 1e30, 1e30, 1, 1e30, 1e30, 1e30};
  const std::string obj = "550 x0 * 20000 x1 * + 5500000 x2 * + 0.0006 x3 * + 6e-05 x4 * - 4e-05 x6 * +";
  eachPresolveAndSense(m, s, obj + " neg", obj, [&](int sense) {
    ASSERT_EQ(status(), 1);
    EXPECT_NEAR(objective() / (-sense * 5.48e6), 1.0, 1e-7);
  });
}

// Seed 13828: both engines ended "optimal" at 4934.6 (x1 = 0, x2 = -5, x5 = 6), but the
// relaxation reaches 8.64e7 and x0 = 4604587.2025, x1 = 1, x2 = 1063266027, x3 = 1, x5 = 436
// meets every row exactly at 85066217.16 (r0 and r1 leave 0.003 between them over terms of
// 4e8). The library's own search finds no bound that rules out such points, so the optimum is
// not confirmed: a feasible point, which holds on the model.
TEST_F(MipTest, AnOptimumTheOwnSearchCannotConfirmIsAFeasiblePoint) {
  const std::string r = "0.5 x0 * neg 45000 x1 * - 0.2 x2 * - 500 x3 * + 3.5e-06 x4 * - 500000 x5 * + 6e-05 x6 * - ";
  Model s;
  s.sense = -1;
  s.n = 7;
  s.types = "CBIICII";
  s.obj = "0.08 x2 * 5000 x4 * + 65 x6 * +";
  s.rows = {{'G', r + "3000000.9970565 -"},
            {'L', r + "3000001.0000565 -"},
            {'L', "5000 x0 * neg 5500000 x4 * + 2e-06 x6 * + 5500000.029998 -"},
            {'E', "0.08 x0 * 900000 x1 * - 0.0005 x2 * + 0.0008 x3 * - 5000 x4 * + 2e-05 x5 * + 80 x6 * - 5079.99762 -"},
            {'G', "6000000 x0 * 6e-05 x1 * - 25000 x2 * - 0.0025 x3 * + 4e-06 x4 * + 950000 x6 * + 825029.999996 +"}};
  s.lb = {0, 0, -1e30, -2, 1, 0, -1.25};
  s.ub = {1e30, 1, 1e30, 1, 1, 1e30, -0.5};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 5);
  EXPECT_GE(objective(), 4934.6 - 1e-6);
  // the point reported holds on the model's rows, to 1e-9 of their terms
  const std::vector<double> x = mipSolution(m, 7);
  const double a0[] = {-0.5, -45000, -0.2, 500, -3.5e-06, 500000, -6e-05};
  const double a3[] = {0.08, -900000, 0.0005, -0.0008, 5000, 2e-05, -80};
  const double a4[] = {6000000, -6e-05, -25000, 0.0025, 4e-06, 0, 950000};
  double r0 = 0, r3 = 0, r4 = 0, mag = 0;
  for (int j = 0; j < 7; j++) {
    r0 += a0[j] * x[j];
    r3 += a3[j] * x[j];
    r4 += a4[j] * x[j];
    mag += std::fabs(a0[j] * x[j]) + std::fabs(a3[j] * x[j]) + std::fabs(a4[j] * x[j]);
  }
  EXPECT_GE(r0, 3000000.9970565 - 1e-9 * mag);
  EXPECT_LE(r0, 3000001.0000565 + 1e-9 * mag);
  EXPECT_NEAR(r3, 5079.99762, 1e-9 * mag);
  EXPECT_GE(r4, -825029.999996 - 1e-9 * mag);
  EXPECT_LE(-5000 * x[0] + 5500000 * x[4] + 2e-06 * x[6], 5500000.029998 + 1e-9 * mag);
}

// Seed 14606: x0 = -3, x1 = 6, x2 = 0 is the only point: 200000 x0 - 0.0025 x1 = -600000.015
// fixes x1 = 6, r2 then x2 = 0, and r0 and r1 hold at their bounds. Both engines called the
// model infeasible, and so did Clp's scaled simplex on the relaxation; unscaled, it finds that
// point, whose objective the relaxation's bound proves optimal.
TEST_F(MipTest, AnInfeasibleVerdictFallsToTheUnscaledRelaxation) {
  Model s;
  s.n = 3;
  s.types = "ICI";
  s.obj = "0.00055 x1 * neg 8e-06 x2 * +";
  s.rows = {{'G', "7000 x1 * neg 0.065 x2 * - 42000 +"},
            {'L', "0.0005 x0 * 400000 x1 * - 7e-06 x2 * - 2400000.0015 +"},
            {'E', "0.055 x1 * neg 8.5e-05 x2 * + 0.33 +"},
            {'E', "0.0025 x1 * neg 200000 x0 * + 600000.015 +"}};
  s.lb = {-3, 0, 0};
  s.ub = {-3, 1e30, 1e30};
  ASSERT_EQ(br2::load(m, s), 0);
  ASSERT_EQ(BRsolveMIP(m), 0);
  EXPECT_EQ(status(), 1);
  EXPECT_NEAR(objective(), -0.0033, 1e-12);
  std::vector<double> x = mipSolution(m, 3);
  EXPECT_EQ(x[0], -3);
  EXPECT_NEAR(x[1], 6, 1e-8);
  EXPECT_EQ(x[2], 0);
}

// Seed 16221: the relaxation runs without end along X1 up 3 with X4 up 3.5e8 (6e-06 X4
// beside 700 X1 in an equality), and both engines, taking the tiny term for none, called the
// model infeasible where X1 = 2, X4 = 6 meets the equality exactly. An infeasible verdict
// beside a ray of the relaxation is searched for any point, and with one the model is
// unbounded. Rows of the same parity problem without a point stay infeasible.
TEST_F(MipTest, AnInfeasibleVerdictBesideARayOfTheRelaxationIsSearchedForAnyPoint) {
  Model s;
  s.n = 6;
  s.types = "CIIIII";
  s.rows = {{'L', "30 x2 * neg 70 -"}, {'E', "6e-06 x4 * 700 x1 * - 1399.999964 +"}};
  s.lb = {0, -1e30, 1, 2, 0, 0};
  s.ub = {1, 1e30, 1, 8, 1e30, 1e30};
  const std::string gain = "0.002 x0 * 650 x1 * + 800000 x3 * + 7000 x4 * + 0.001 x5 * -";
  eachPresolveAndSense(m, s, gain + " neg", gain, [&](int) { EXPECT_EQ(status(), 4); });
  Model parity;
  parity.n = 2;
  parity.types = "II";
  parity.rows = {{'E', "2 x0 * 2 x1 * - 1 -"}};
  parity.lb = {-1e30, -1e30};
  parity.ub = {1e30, 1e30};
  eachPresolveAndSense(m, parity, "x0 x1 + neg", "x0 x1 +", [&](int) { EXPECT_EQ(status(), 3); });
}

// Seed 19126: GLPK's root took x1's reduced cost of 0.3 beside costs of 6e6 for none and
// proved x1 = 8, x0 = -7 optimal at 42599650, where x1 = 1174, x0 = -0.004 meets the equality
// exactly and gives 42599998.8365. The library's own search, over coefficients spread by 1e10,
// meets that point and takes it, confirmed in turn.
TEST_F(MipTest, ABetterPointTheOwnSearchMeetsIsTaken) {
  Model s;
  s.n = 6;
  s.types = "CICIII";
  s.rows = {{'G', "0.0008 x5 * 300.0008 +"},
            {'L', "0.008 x0 * neg 8000000 x1 * - 63999969.944 +"},
            {'E', "25000 x0 * neg 150 x1 * + 0.01 x5 * + 176199.99 -"},
            {'L', "20000 x5 * 20000 +"}};
  s.lb = {-8, -1e30, -7, 0, -5, -1e30};
  s.ub = {0, 1e30, 0, 7, 2, 1e30};
  const std::string gain = "50 x0 * 0.001 x1 * - 0.0015 x2 * - 6000000 x3 * + 300000 x4 * +";
  eachPresolveAndSense(m, s, gain + " neg", gain, [&](int sense) {
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(-sense * objective(), 42599998.8365, 1e-6 * 42599998.8365);
  });
  // Seed 3466: a node's optimum at x5 = -2426 passes r4's side of -34500081.45 by 0.02 and
  // gains 0.12 so; exactly, nothing betters 2674.097375, and no point better is reported.
  Model t;
  t.n = 6;
  t.types = "CCIICI";
  const std::string r1 = "100000 x0 * 5.5 x3 * - 7 x4 * + 3e-05 x5 * - ";
  const std::string r4 = "3000000 x0 * neg 0.7 x2 * - 4500000 x3 * + 0.05 x4 * - 30 x5 * + ";
  t.rows = {{'G', r1 + "700023.50009 -"},
            {'L', r1 + "703023.50009 -"},
            {'G', "750000 x0 * 9e-06 x1 * + 500000 x2 * - 20000 x3 * - 30000 x4 * + 10000 x5 * + 4309700.000045 -"},
            {'G', r4 + "34500091.45 +"},
            {'L', r4 + "34500081.45 +"},
            {'L', "3e-06 x0 * 20 x2 * + 4 x4 * - 336.000021 -"},
            {'G', "200 x1 * neg 70 x3 * + 1210 +"}};
  t.lb = {1, 0, 0, -3.5, 0, -1e30};
  t.ub = {12, 1e30, 1e30, -0.25, 1e30, 1e30};
  const std::string gain2 = "0.02 x0 * 400 x1 * + 0.07 x2 * - 4e-06 x3 * - 0.9 x4 * + 0.01 x5 * +";
  eachPresolveAndSense(m, t, gain2 + " neg", gain2, [&](int sense) {
    EXPECT_TRUE(status() == 1 || status() == 5);
    EXPECT_LE(-sense * objective(), 2674.097375 + 1e-6);
  });
  // Seed 8310: a node's optimum at x3 = 4 holds r1's equality only with x5 = -3.99999999957,
  // past its bound of -4; exactly, x3 = 2 and -199910.5 are the optimum.
  Model u;
  u.n = 6;
  u.types = "IIBICC";
  const std::string r2 = "0.95 x0 * 3.5e-06 x1 * - 4e-06 x2 * + 0.0008 x3 * - 0.01 x4 * + 6000000 x5 * + ";
  const std::string r6 = "0.0008 x0 * 300000 x1 * - 6e-06 x2 * - 80 x5 * - ";
  u.rows = {{'E', "4000 x2 * neg 30 x4 * - 270 +"},
            {'G', r2 + "24000000.861579 +"},
            {'L', r2 + "24000000.861579 +"},
            {'L', "6 x0 * 0.15 x2 * + 50000 x3 * - 99906 +"},
            {'G', r6 + "1800319.9992 -"},
            {'L', r6 + "1803319.9992 -"},
            {'G', "5e-05 x0 * neg 50 x1 * - 450000 x2 * + 90 x3 * + 600000 x4 * + 600000 x5 * - 7800479.00005 -"}};
  u.lb = {-1, -6, 0, 0, -1, -6};
  u.ub = {-1, 3, 1, 4, 10, -4};
  const std::string cost = "40 x0 * neg 200000 x1 * - 800000 x2 * + 700000 x3 * - 5.5 x4 * +";
  eachPresolveAndSense(m, u, cost, cost + " neg", [&](int sense) {
    EXPECT_TRUE(status() == 1 || status() == 5);
    EXPECT_GE(sense * objective(), -199910.5 - 1e-6);
  });
}

// Seed 33622: GLPK's node LP, over coefficients from 4e-6 to 1500, took x1's reduced cost of
// -0.046 for none and proved x3 = 0, x4 = 7.0003 optimal at -24049.745, where x3 = 1 lets x4
// fall to 6.99999988 with x1 = -1, and x0 = 7 makes up the first row: -24050.0001005. The
// library's own search meets that point.
TEST_F(MipTest, AnOptimumANodeLpStoppedShortOfIsSearchedPast) {
  Model s;
  s.n = 6;
  s.types = "IIIBCI";
  s.rows = {{'G', "4e-06 x0 * 1500 x1 * - 0.0015 x4 * - 1499.989528 -"},
            {'G', "100 x1 * 4 x2 * - 550 x3 * - 674.01 +"},
            {'L', "2e-05 x2 * 0.3 x3 * - 1000 x4 * - 7000.29988 +"}};
  s.lb = {0, -1e30, 0, 0, -3, -4};
  s.ub = {1e30, 1e30, 1e30, 1, 8, 1.75};
  const std::string cost = "5.5e-05 x2 * 1.5e-06 x3 * + 850 x4 * + 30000 x5 * -";
  eachPresolveAndSense(m, s, cost, cost + " neg", [&](int sense) {
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(sense * objective(), -24050.0001005, 1e-6);
  });
}

// Seed 23018: r5 and r6 fix x1 = -5 and x0 = 0 by x2 = 11, the only point. Cbc reported x0 =
// -2.1e-7, within its tolerance of x0 >= 0, which 650 x0 >= 0 then misses by 1.4e-4, and the
// fixed LP gave the same point: no point was confirmed and the solve failed. On its bound the
// point meets every row exactly. Mirrored too (x0 <= 0 with its terms turned); both senses and
// presolve settings.
TEST_F(MipTest, APointJustPastItsBoundIsTakenOnTheBound) {
  for (double turn : {1.0, -1.0}) {
    SCOPED_TRACE(turn);
    const std::string x0 = turn > 0 ? "x0" : "x0 neg";
    const std::string obj = "0.004 " + x0 + " * 0.004 x1 * + 2000 x2 * + 900000 x3 * -";
    Model s;
    s.n = 4;
    s.types = "CCIC";
    s.rows = {{'G', "60 x1 * neg 0.0003 x2 * + 300.0033 -"},
              {'L', "60 x1 * neg 0.0003 x2 * + 600.0033 -"},
              {'G', "650 " + x0 + " *"},
              {'E', "9 x3 * neg 0.04 x2 * + 26.56 +"},
              {'E', "0.3 x2 * neg 1.5e-05 x1 * + 3.300075 +"},
              {'E', "300000 x1 * 0.0009 " + x0 + " * - 1500000 +"},
              {'G', "0.0008 " + x0 + " * 7000 x1 * + 800 x2 * - 43800 +"}};
    s.lb = {turn > 0 ? 0 : -1e30, -1e30, 1, 0};
    s.ub = {turn > 0 ? 1e30 : 0, 1e30, 11, 1e30};
    eachPresolveAndSense(m, s, obj + " neg", obj, [&](int sense) {
      EXPECT_EQ(status(), 1);
      EXPECT_NEAR(objective(), sense * 2678000.02, 1e-6);
      const std::vector<double> x = mipSolution(m, 4);
      EXPECT_EQ(x[0], 0);
      EXPECT_NEAR(x[1], -5, 1e-12);
      EXPECT_EQ(x[2], 11);
      EXPECT_NEAR(x[3], 3, 1e-12);
    });
  }
}

// Seed 26286: -8e-05 x1 - 8000000 x3 = 7999999.99936 beside 2 x3 + 8000 x2 = 71998 leaves
// x3 = -1, x2 = 9 and x1 = 8 the only point. The relaxation's optimum, with x3 integral only to
// 8e-11, took x1 to 0, and that point, which rounded misses the row by 6.4e-4, replaced the
// search's optimum. Integer x1 or continuous, either sense, either presolve.
TEST_F(MipTest, ARoundedRelaxationThatMissesARowBeyondItsRoundingBettersNothing) {
  for (const char* types : {"CIII", "CCII"}) {
    SCOPED_TRACE(types);
    Model s;
    s.n = 4;
    s.types = types;
    s.rows = {{'L', "400000 x0 * 1199999.999 +"},
              {'G', "0.00035 x1 * neg 0.0004 x2 * + 20000 x3 * + 19999.9992 +"},
              {'G', "5 x3 * 6 +"},
              {'L', "5 x3 * 995 -"},
              {'E', "8e-05 x1 * neg 8000000 x3 * - 7999999.99936 -"},
              {'E', "2 x3 * 8000 x2 * + 71998 -"}};
    s.lb = {-6, 0, 2, -2};
    s.ub = {-1, 1e30, 10, 7};
    eachPresolveAndSense(m, s, "0.2 x1 *", "0.2 x1 * neg", [&](int sense) {
      EXPECT_TRUE(status() == 1 || status() == 5) << status();
      EXPECT_NEAR(objective(), sense * 1.6, 1e-6);
      const std::vector<double> x = mipSolution(m, 4);
      EXPECT_NEAR(x[1], 8, 1e-4);   // continuous, to the rounding of the row's terms of 8e6
      EXPECT_EQ(x[2], 9);
      EXPECT_EQ(x[3], -1);
    });
  }
}

// Seed 26457 unreduced: 7000000 x0 + 0.0006 x1 = -27999999.9976 and -200000 x0 - 5e-05 x1 =
// 799999.9998 leave x0 = -4, x1 = 4 the only point. Cbc called the model infeasible, and
// GLPK's x1 = 5, which misses the first row by 6e-4, 2e-11 of its terms, was taken for a point
// that refutes it. Either way the objective pulls x1, either sense, either presolve.
TEST_F(MipTest, AnInfeasibleVerdictFallsOnlyToAPointOfItsRowsExactly) {
  Model s;
  s.n = 2;
  s.types = "II";
  s.rows = {{'G', "0.3 x0 * 0.001 x1 * + 4.196 +"},
            {'E', "7000000 x0 * 0.0006 x1 * + 27999999.9976 +"},
            {'G', "4e-06 x0 * neg 7.5 x1 * - 39.999984 +"},
            {'L', "4e-06 x0 * neg 7.5 x1 * - 29.899984 +"},
            {'E', "200000 x0 * neg 5e-05 x1 * - 799999.9998 -"},
            {'G', "200 x0 * 3800 +"},
            {'L', "70000 x1 * neg 279970 +"}};
  s.lb = {-4.5, -1};
  s.ub = {-3.25, 8.75};
  for (const std::string obj : {"0.0005 x0 * 0.01 x1 * -", "0.0005 x0 * 0.01 x1 * +"}) {
    SCOPED_TRACE(obj);
    eachPresolveAndSense(m, s, obj, obj + " neg", [&](int sense) {
      EXPECT_EQ(status(), 1);
      const std::vector<double> x = mipSolution(m, 2);
      EXPECT_EQ(x, (std::vector<double>{-4, 4}));
      EXPECT_NEAR(objective(), sense * (-0.002 + (obj.back() == '-' ? -0.04 : 0.04)), 1e-12);
    });
  }
}

// Seed 25817: every column is integer, and r3 holds 5e-05 x2 beside 800000 x0 with x1 = -5
// and x6 = 1 to x2 = 5. GLPK took x2 = 9, which misses r3 by 2e-4, within its tolerance on a
// row of such coefficients, for 8999100, and that point was reported as a feasible one. It
// misses by more than the row's rounding, so the library's own search starts over without
// it and proves x2 = 5 and 4999099.999995 optimal; in both senses and under each presolve setting.
TEST_F(MipTest, APointPastItsRowsRoundingGivesWayToOneThatHolds) {
  Model s;
  s.n = 7;
  s.types = "BIIIBII";
  s.rows = {{'G', "0.07 x5 * 0.1 +"},
            {'E', "350 x4 * 7 x1 * + 315 -"},
            {'G', "600 x0 * neg 50000 x1 * + 0.2 x2 * + 800 x3 * - 5000 x4 * + 9000 x5 * + 245299 +"},
            {'G', "0.9 x1 * 900 x6 * - 904.5 +"},
            {'E', "800000 x0 * 60 x1 * - 5e-05 x2 * + 7e-06 x3 * + 0.75 x5 * - 0.7 x6 * + 300.70025 -"}};
  s.lb = {0, -1e30, 1, 0, 0, 0, 1};
  s.ub = {1, 1e30, 9, 1e30, 1, 1e30, 4};
  const std::string gain = "40 x1 * 1000000 x2 * + 8500 x3 * - 5e-06 x4 * - 2e-06 x5 * - 700 x6 * -";
  eachPresolveAndSense(m, s, gain + " neg", gain, [&](int sense) {
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(-sense * objective(), 4999099.999995, 1e-6);
    const std::vector<double> x = mipSolution(m, 7);
    EXPECT_EQ(x[2], 5);
    EXPECT_EQ(x[1], -5);
  });
  // Seed 9509: the search's first integral node that holds, x3 = 2 at -4000.04, is no optimum
  // (x3 = 3 with x2 = 6 holds at -5998.23968), and it is not taken in the point's place.
  Model t;
  t.n = 5;
  t.types = "CCIIB";
  const std::string r2 = "8e-05 x1 * 0.008 x3 * + 1e-06 x4 * + 0.024561 -";
  t.rows = {{'E', "7500 x0 * neg 600000 x4 * + 540000 -"},
            {'G', r2},
            {'L', r2},
            {'G', "60 x0 * neg 10000 x1 * + 0.075 x2 * + 0.00095 x3 * + 0.0002 x4 * + 69520.45305 -"}};
  const std::string cost = "4e-05 x0 * 0.3 x2 * + 2000 x3 * - 0.04 x4 * -";
  eachPresolveAndSense(m, t, cost, cost + " neg", [&](int sense) {
    EXPECT_TRUE(status() == 1 || status() == 5);
    EXPECT_LE(sense * objective(), -5998.23968 + 1e-6);
  });
}

// Seed 30387: x2, an integer column free upward at a gain of 1e-5, only loosens r1 and r2,
// and r0 with x1 in [-6, -5] and x3 binary has integer points (x0 = -3, x1 = -6, x3 = 1), so
// the model is unbounded. Cbc's search by the objective went on along x2 without end and the
// solve never came back; the search for any point now comes first. In both senses and under
// each presolve setting.
TEST_F(MipTest, ARayOfTheRelaxationSendsTheSearchForAnyPointFirst) {
  Model s;
  s.n = 6;
  s.types = "IIIBCB";
  s.rows = {{'E', "8 x0 * neg 9 x1 * + 200 x3 * + 170 -"},
            {'L', "0.0005 x0 * neg 0.008 x2 * - 70 x3 * + 0.04 x4 * - 0.009 x5 * + 69.8845 -"},
            {'L', "20000 x0 * 6000000 x2 * - 20 x3 * - 30 x4 * + 0.002 x5 * + 12059928.998 +"},
            {'G', "5500 x3 * neg 5500.3 +"}};
  s.lb = {-1e30, -6, -5, 0, 3, 0};
  s.ub = {1e30, -5, 1e30, 1, 3, 1};
  const std::string gain = "1e-05 x2 * 2 x4 * +";
  eachPresolveAndSense(m, s, gain + " neg", gain, [&](int) { EXPECT_EQ(status(), 4); });
}

// Seed 37140: r1 with x1 held at -5 fixes x4 = 5 through -0.003 x4 - 7e-06 x1 = -0.014965,
// and r0, -8e-05 x0 - 100000 x4 = -500000, then x0 = 0, for -4500002.5. Cbc's point that
// refuted GLPK's verdict of infeasible met r1 only to 8e-11, within the simplex's tolerance, at
// x4 = 5 + 2.7e-8, which took x0 to -33.3, the most r6 allows, and was reported optimal at
// -4333335.8; the LP with x1 held, solved again, met r1 just as loosely until its presolve
// took r1 for x4's value. In both senses and under each presolve setting.
TEST_F(MipTest, AnOptimumOnlyTheRowsToleranceReachesGivesWayToOneThatHolds) {
  Model s;
  s.n = 7;
  s.types = "CICBCCC";
  s.rows = {{'E', "8e-05 x0 * neg 100000 x4 * - 500000 +"},
            {'E', "0.003 x4 * neg 7e-06 x1 * - 0.014965 +"},
            {'E', "0.0002 x1 * neg 0.0004 x6 * - 0.003 -"},
            {'L', "0.0004 x3 * 9 x4 * - 0.0007 x5 * - 45.0021 +"},
            {'L', "0.0005 x2 * 400000 x5 * - 0.0001 x6 * - 1199998.9965 +"},
            {'G', "3.5e-05 x1 * neg 0.000175 -"},
            {'G', "3 x0 * 30 x1 * + 0.0005 x3 * - 1e-06 x4 * - 8 x5 * + 8000 x6 * + 40226.000005 +"},
            {'L', "800000 x0 * 100 -"}};
  s.lb = {-1e30, -1e30, 0, 0, 0, 3, -5};
  s.ub = {1e30, 1e30, 1e30, 1, 1e30, 3, 2};
  const std::string gain = "5000 x0 * neg 900000 x1 * + 20 x3 * - 0.5 x4 * -";
  eachPresolveAndSense(m, s, gain + " neg", gain, [&](int sense) {
    EXPECT_TRUE(status() == 1 || status() == 5);
    EXPECT_NEAR(-sense * objective(), -4500002.5, 1e-6);
    const std::vector<double> x = mipSolution(m, 7);
    EXPECT_NEAR(x[0], 0, 1e-6);
    EXPECT_EQ(x[1], -5);
  });
  // Seed 36495: r3 and r2 fix x1 = -3 and x2 = 8, and r1 then x0 = 2. Cbc's optimum,
  // -480201.6595, was taken for one its continuous columns improve: the LP with the integers
  // held met r1 only to 9e-11 at x0 = 1.999999, and 300000 x0 in r0 and -5000000 x0 in r6 made
  // that -480185.09, reported as a feasible point in the optimum's place.
  Model t;
  t.n = 7;
  t.types = "CIICCIB";
  t.rows = {{'L', "300000 x0 * 35 x1 * - 1e-06 x2 * - 6 x3 * - 800 x4 * - 800 x5 * - 1e-05 x6 * - 593662.999982 -"},
            {'E', "0.0001 x0 * neg 8e-06 x2 * - 0.000264 +"},
            {'E', "2 x2 * neg 0.06 x1 * + 16.18 +"},
            {'E', "x1 3 +"},
            {'G', "30 x0 * neg 8000 x1 * + 9500 x2 * + 8000 x3 * + 0.03 x4 * - 80000 x5 * + 7000 x6 * + 114939.76 -"},
            {'G', "5e-05 x0 * 15000 x2 * + 5000000 x3 * + 35119700.0001 -"},
            {'L', "5000000 x0 * neg 0.008 x1 * - 7.5 x2 * - 100000 x3 * + 3000000 x4 * - 500000 x5 * + 7e-06 x6 * - "
                  "33299059.976007 +"}};
  t.lb = {-1, -3, 0, 0, 0, 0, 0};
  t.ub = {2, -3, 1e30, 1e30, 1e30, 0, 1};
  const std::string worth = "25 x1 * neg 0.0008 x2 * - 40 x3 * - 60000 x4 * - 0.009 x5 * +";
  eachPresolveAndSense(m, t, worth + " neg", worth, [&](int sense) {
    EXPECT_EQ(status(), 1);
    EXPECT_NEAR(-sense * objective(), -480201.6595, 1e-3);
    EXPECT_NEAR(mipSolution(m, 7)[0], 2, 1e-9);
  });
}
