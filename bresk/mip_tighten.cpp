// Big coefficients of integer columns cut to what their rows need. A row X - 1e8 Y <= 0 over a
// binary Y and an X that its bounds and rows hold to 1 has the same integer points as X - Y <= 0;
// its relaxation is far tighter, and a search that takes Y = 1e-8 for 0 (within its integrality
// tolerance) can no longer let X reach 1 there. The column bounds are first tightened from the
// rows, then each one-sided row cuts the coefficient of an integer column that the row leaves
// free on one side of its bounds. Every step keeps every integer point of the model: bounds and
// activities are widened by a margin for rounding, and a row is changed only where that margin
// leaves it provably redundant at all but the integer column's last value.
#include "bresk/mip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace brmip {
namespace {

constexpr double kInfBound = 1e30;
bool finite(double v) { return v > -kInfBound && v < kInfBound; }

// A value widened outward by a margin for rounding: down for a lower bound, up for an upper one.
double widen(double v, double mag, bool up) {
  const double m = 1e-9 * (1.0 + std::fabs(v)) + 1e-12 * mag;
  return up ? v + m : v - m;
}

// The rows of a column-major problem by row: for each row its entries (column, value, and
// the entry's place in the problem's columns).
struct RowView {
  std::vector<int> start, col, at;
  std::vector<double> val;
  explicit RowView(const LinearProblem& p) : start(p.nrows + 1, 0) {
    for (int k = 0; k < p.start[p.ncols]; k++) ++start[p.index[k] + 1];
    for (int i = 0; i < p.nrows; i++) start[i + 1] += start[i];
    col.resize(start[p.nrows]);
    at.resize(start[p.nrows]);
    val.resize(start[p.nrows]);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int j = 0; j < p.ncols; j++)
      for (int k = p.start[j]; k < p.start[j + 1]; k++) {
        const int e = fill[p.index[k]]++;
        col[e] = j;
        at[e] = k;
        val[e] = p.value[k];
      }
  }
};

// The least and greatest activity of row i over the bounds, each with the count of its terms
// that are infinite there, and the sum of the magnitudes of its finite terms.
struct Activity {
  double lo = 0, hi = 0, mag = 0;
  int nlo = 0, nhi = 0;
};
Activity activity(const RowView& r, int i, const std::vector<double>& lb, const std::vector<double>& ub) {
  Activity a;
  for (int k = r.start[i]; k < r.start[i + 1]; k++) {
    const int j = r.col[k];
    const double v = r.val[k];
    const double atlb = v > 0 ? lb[j] : ub[j], atub = v > 0 ? ub[j] : lb[j];
    if (finite(atlb)) {
      a.lo += v * atlb;
      a.mag += std::fabs(v * atlb);
    } else {
      ++a.nlo;
    }
    if (finite(atub)) {
      a.hi += v * atub;
      a.mag += std::fabs(v * atub);
    } else {
      ++a.nhi;
    }
  }
  return a;
}

// Tightens the column bounds from the rows, a few passes over them; false when the bounds cross
// (the model has no point; nothing is cut then).
bool propagate(const LinearProblem& p, const RowView& r, std::vector<double>& lb, std::vector<double>& ub) {
  for (int pass = 0; pass < 8; pass++) {
    bool changed = false;
    for (int i = 0; i < p.nrows; i++) {
      const Activity a = activity(r, i, lb, ub);
      for (int k = r.start[i]; k < r.start[i + 1]; k++) {
        const int j = r.col[k];
        const double v = r.val[k];
        if (v == 0) continue;
        // the activity of the row's other terms: least and greatest
        const double atlb = v > 0 ? lb[j] : ub[j], atub = v > 0 ? ub[j] : lb[j];
        const bool lofin = a.nlo == 0 || (a.nlo == 1 && !finite(atlb));
        const bool hifin = a.nhi == 0 || (a.nhi == 1 && !finite(atub));
        const double restlo = a.lo - (finite(atlb) ? v * atlb : 0.0);
        const double resthi = a.hi - (finite(atub) ? v * atub : 0.0);
        double newlb = -kInfBound, newub = kInfBound;
        // v x <= rowub - restlo and v x >= rowlb - resthi
        if (finite(p.rowub[i]) && lofin) {
          const double t = (p.rowub[i] - restlo) / v;
          (v > 0 ? newub : newlb) = widen(t, a.mag / std::fabs(v), v > 0);
        }
        if (finite(p.rowlb[i]) && hifin) {
          const double t = (p.rowlb[i] - resthi) / v;
          double& b = v > 0 ? newlb : newub;
          const double w = widen(t, a.mag / std::fabs(v), v < 0);
          b = v > 0 ? std::max(b, w) : std::min(b, w);
        }
        if (p.integer[j]) {
          if (finite(newlb)) newlb = std::ceil(newlb - 1e-6);
          if (finite(newub)) newub = std::floor(newub + 1e-6);
        }
        // only a clear gain counts, so that the passes end
        if (finite(newlb) && newlb > lb[j] + 1e-7 * (1.0 + std::fabs(lb[j]))) lb[j] = newlb;
        if (finite(newub) && newub < ub[j] - 1e-7 * (1.0 + std::fabs(ub[j]))) ub[j] = newub;
        if (lb[j] > ub[j] + 1e-6 * (1.0 + std::fabs(ub[j]))) return false;
        // the row's activity is stale once a bound moved: the rest of it in the next pass
        if (lb[j] != (v > 0 ? atlb : atub) || ub[j] != (v > 0 ? atub : atlb)) {
          changed = true;
          break;
        }
      }
    }
    if (!changed) return true;
  }
  return true;
}

}  // namespace

bool tightenBigCoefficients(const LinearProblem& p, double least, LinearProblem& q) {
  RowView r(p);
  std::vector<double> lb = p.collb, ub = p.colub;
  if (!propagate(p, r, lb, ub)) return false;
  bool cut = false;
  // the rows' new coefficients, in row order, and their new sides
  std::vector<double> rowlb = p.rowlb, rowub = p.rowub;
  for (int i = 0; i < p.nrows; i++) {
    // one-sided rows only, taken as  s * (row) <= b
    const bool le = finite(p.rowub[i]) && !finite(p.rowlb[i]);
    const bool ge = finite(p.rowlb[i]) && !finite(p.rowub[i]);
    if (!le && !ge) continue;
    const double s = le ? 1.0 : -1.0;
    double b = le ? p.rowub[i] : -p.rowlb[i];
    // the row's greatest activity in the form s * (row), and the magnitude of its terms there
    double hi = 0, mag = 0;
    bool open = false;
    for (int m = r.start[i]; m < r.start[i + 1] && !open; m++) {
      const int c = r.col[m];
      const double v = s * r.val[m];
      const double at = v > 0 ? ub[c] : lb[c];
      open = !finite(at);
      hi += v * at;
      mag += std::fabs(v * at);
    }
    if (open) continue;
    for (int k = r.start[i]; k < r.start[i + 1]; k++) {
      const int j = r.col[k];
      const double a = s * r.val[k];
      if (!p.integer[j] || std::fabs(a) < least || !finite(lb[j]) || !finite(ub[j]) || ub[j] - lb[j] < 1) continue;
      // widened for rounding; a row that holds at every point of the bounds is left as it is
      const double top = widen(hi, mag, true);
      if (top <= b) break;
      if (a > 0) {
        // redundant wherever the column is below its upper bound
        const double d = b - (top - a);
        if (!(d > 0) || d >= a || a - d > 0.5 * a) continue;
        r.val[k] = s * (a - d);
        b -= d * ub[j];
        hi -= d * ub[j];
      } else {
        // redundant wherever the column is above its lower bound
        const double d = b - (top + a);
        if (!(d > 0) || d >= -a || -(a + d) > -0.5 * a) continue;
        r.val[k] = s * (a + d);
        b += d * lb[j];
        hi += d * lb[j];
      }
      cut = true;
    }
    if (le) rowub[i] = b;
    else rowlb[i] = -b;
  }
  if (!cut) return false;
  // The bounds found hold at every point of the model; within them each row cut has the same
  // integer points as before.
  q = p;
  q.collb = std::move(lb);
  q.colub = std::move(ub);
  q.rowlb = std::move(rowlb);
  q.rowub = std::move(rowub);
  for (size_t e = 0; e < r.val.size(); e++) q.value[r.at[e]] = r.val[e];
  return true;
}

}  // namespace brmip
