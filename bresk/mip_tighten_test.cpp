// Big coefficients of integer columns cut to what their rows need: the same integer points as
// the model, on models small enough to count them all, and the coefficients of a model the
// engines misjudged cut to their size.
#include "bresk/mip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kInf = 1e30;

// A problem from dense rows (0 for no entry); columns integer where `integer` says so.
brmip::LinearProblem dense(const std::vector<std::vector<double>>& a, std::vector<double> rowlb,
                           std::vector<double> rowub, std::vector<double> collb, std::vector<double> colub,
                           std::vector<char> integer) {
  brmip::LinearProblem p;
  p.nrows = static_cast<int>(a.size());
  p.ncols = static_cast<int>(collb.size());
  p.start.push_back(0);
  for (int j = 0; j < p.ncols; j++) {
    for (int i = 0; i < p.nrows; i++)
      if (a[i][j] != 0) {
        p.index.push_back(i);
        p.value.push_back(a[i][j]);
      }
    p.start.push_back(static_cast<int>(p.index.size()));
  }
  p.collb = std::move(collb);
  p.colub = std::move(colub);
  p.cost.assign(p.ncols, 0.0);
  p.integer = std::move(integer);
  p.rowlb = std::move(rowlb);
  p.rowub = std::move(rowub);
  return p;
}

// Whether the point meets every row and bound to 1e-6. The models' data are whole numbers, so
// a point that misses a row of the model misses it by 1 at least, far past the cut model's
// margins for rounding, and the sums are exact.
bool holds(const brmip::LinearProblem& p, const std::vector<double>& x) {
  std::vector<double> act(p.nrows, 0.0);
  for (int j = 0; j < p.ncols; j++) {
    if (x[j] < p.collb[j] - 1e-6 || x[j] > p.colub[j] + 1e-6) return false;
    for (int k = p.start[j]; k < p.start[j + 1]; k++) act[p.index[k]] += p.value[k] * x[j];
  }
  for (int i = 0; i < p.nrows; i++)
    if (act[i] < p.rowlb[i] - 1e-6 || act[i] > p.rowub[i] + 1e-6) return false;
  return true;
}

TEST(MipTighten, CutsTheBigCoefficientsOfAModelTheEnginesMisjudged) {
  // X5 = 1 needs X7 = 1 through X5 - 1e8 X7 <= 0; X6 in [-5, 1] needs X8 = 1 through
  // X6 + 1e8 X8 >= 0 where X6 < 0. Columns: X5 (free), X6, X7, X8 (binary).
  const brmip::LinearProblem p =
      dense({{1, 0, 0, 0}, {1, 0, -1e8, 0}, {1, 0, 1e8, 0}, {0, 1, 0, -1e8}, {0, 1, 0, 1e8}},
            {1, -kInf, 0, -kInf, 0}, {1, 0, kInf, 0, kInf}, {-kInf, -5, 0, 0}, {kInf, 1, 1, 1}, {0, 0, 1, 1});
  brmip::LinearProblem q;
  ASSERT_TRUE(brmip::tightenBigCoefficients(p, 1000, q));
  // the binding rows' coefficients of X7 and X8 come down to the size of X5 and X6 (the rows
  // that hold at every point of the bounds may keep theirs)
  EXPECT_GT(q.value[q.start[2]], -2.0);
  EXPECT_LT(q.value[q.start[3] + 1], 6.0);
  // X7 = 0 breaks a row of the cut model by far more than any tolerance
  EXPECT_FALSE(holds(q, {1, -2, 0, 1}));
  EXPECT_FALSE(holds(q, {1, -2, 1, 0}));
  EXPECT_TRUE(holds(q, {1, -2, 1, 1}));
  // nothing to cut: small coefficients, or an equality row
  EXPECT_FALSE(brmip::tightenBigCoefficients(p, 1e9, q));
  const brmip::LinearProblem eq = dense({{1, -1e8}}, {0}, {0}, {0, 0}, {5, 1}, {0, 1});
  EXPECT_FALSE(brmip::tightenBigCoefficients(eq, 1000, q));
  // bounds the rows cross: no point, nothing cut
  const brmip::LinearProblem crossed = dense({{1, 0}, {1, -1e6}}, {3, -kInf}, {kInf, 0}, {0, 0}, {2, 1}, {1, 1});
  EXPECT_FALSE(brmip::tightenBigCoefficients(crossed, 1000, q));
}

TEST(MipTighten, KeepsEveryIntegerPointOfSmallModels) {
  // Random integer models of four columns in small boxes, with big-M rows on a binary or a
  // general integer column (both senses, both signs) beside ordinary rows: every point of the
  // boxes holds in the cut model exactly when it holds in the model.
  std::mt19937 rng(20261214);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int cuts = 0;
  for (int trial = 0; trial < 400; trial++) {
    const int n = 4;
    std::vector<double> lb(n), ub(n);
    std::vector<char> integer(n, 1);
    for (int j = 0; j < n; j++) {
      lb[j] = pick(-4, 1);
      ub[j] = lb[j] + pick(0, 5);
    }
    lb[3] = pick(-1, 0), ub[3] = lb[3] + pick(1, 2);   // the big-M column: two or three values
    std::vector<std::vector<double>> a;
    std::vector<double> rl, ru;
    const double big = std::pow(10.0, pick(4, 9));
    for (int r = pick(1, 3); r > 0; r--) {
      std::vector<double> row(n, 0.0);
      row[pick(0, 2)] = pick(-3, 3);
      row[pick(0, 2)] = pick(-3, 3);
      row[3] = (pick(0, 1) ? 1 : -1) * big;
      // "x <= c + M (1 - y)" and its kin: the side moved by M or not
      if (pick(0, 1)) rl.push_back(-kInf), ru.push_back(pick(-6, 6) + (row[3] > 0 ? big * pick(0, 1) : 0));
      else rl.push_back(pick(-6, 6) - (row[3] < 0 ? big * pick(0, 1) : 0)), ru.push_back(kInf);
      a.push_back(row);
    }
    for (int r = pick(0, 2); r > 0; r--) {
      std::vector<double> row(n, 0.0);
      for (int j = 0; j < 3; j++) row[j] = pick(-3, 3);
      const double side = pick(-5, 5);
      rl.push_back(pick(0, 1) ? side : -kInf);
      ru.push_back(rl.back() == side ? (pick(0, 1) ? side : kInf) : side);
      a.push_back(row);
    }
    const brmip::LinearProblem p = dense(a, rl, ru, lb, ub, integer);
    brmip::LinearProblem q;
    if (!brmip::tightenBigCoefficients(p, 1000, q)) continue;
    ++cuts;
    std::vector<double> x(n);
    for (x[0] = lb[0]; x[0] <= ub[0]; x[0]++)
      for (x[1] = lb[1]; x[1] <= ub[1]; x[1]++)
        for (x[2] = lb[2]; x[2] <= ub[2]; x[2]++)
          for (x[3] = lb[3]; x[3] <= ub[3]; x[3]++)
            ASSERT_EQ(holds(p, x), holds(q, x)) << "trial " << trial << " at " << x[0] << " " << x[1] << " " << x[2]
                                                << " " << x[3];
  }
  EXPECT_GT(cuts, 25);
}

}  // namespace
