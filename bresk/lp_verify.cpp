// Checks of a linear solve's outcome against the model's own data, each one pass over the
// matrix: that a point meets the rows and bounds, that a dual ray proves the rows and
// bounds contradictory, that a column direction improves the objective without end, and
// the columns that alone make a model unbounded.
#include "bresk/internal.h"
#include "bresk/mip.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace bresk {

namespace {

bool finite(double v) { return v > -1e30 && v < 1e30 && v != DBL_MAX && v != -DBL_MAX; }

// Half a rounding step of v: how far the double v can lie from the decimal it was written as.
long double half_step(double v) {
  const double m = std::fabs(v);
  return 0.5L * (std::nextafter(m, HUGE_VAL) - m);
}

// Each row's activity at x and the size of its terms.
void row_activity(const LpArrays& a, const double* x, std::vector<double>& act, std::vector<double>& amag) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  act.assign(nr, 0.0);
  amag.assign(nr, 0.0);
  for (int j = 0; j < n; ++j)
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const double t = a.value[p] * x[j];
      act[a.rowidx[p]] += t;
      amag[a.rowidx[p]] += std::fabs(t);
    }
}

}  // namespace

bool lp_point_feasible(const LpArrays& a, const double* x, double tol) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  for (int j = 0; j < n; ++j) {
    const double v = x[j];
    if (!std::isfinite(v)) return false;
    if (finite(a.collb[j]) && v < a.collb[j] - tol * (1.0 + std::fabs(a.collb[j]))) return false;
    if (finite(a.colub[j]) && v > a.colub[j] + tol * (1.0 + std::fabs(a.colub[j]))) return false;
  }
  std::vector<double> act, mag;
  row_activity(a, x, act, mag);
  for (int i = 0; i < nr; ++i) {
    const double slack = 1e-9 * mag[i];
    if (finite(a.rowlb[i]) && act[i] < a.rowlb[i] - tol * (1.0 + std::fabs(a.rowlb[i])) - slack) return false;
    if (finite(a.rowub[i]) && act[i] > a.rowub[i] + tol * (1.0 + std::fabs(a.rowub[i])) + slack) return false;
  }
  return true;
}

LpView lp_view(const LpArrays& a) {
  return {a.colstart, a.rowidx, a.value, a.collb, a.colub, a.rowlb, a.rowub};
}

LpView lp_view(const brmip::LinearProblem& p) {
  return {p.start, p.index, p.value, p.collb, p.colub, p.rowlb, p.rowub};
}

SideMisses lp_side_misses(const LpView& v, const double* x, MissAllowance kind) {
  const size_t n = v.collb.size(), nr = v.rowlb.size();
  // how far a passes a side beyond the allowance, beside terms of size mag whose coefficients'
  // rounding at the point comes to step
  const auto miss = [&](long double a, double side, long double mag, long double step, double dir) {
    if (!finite(side)) return 0.0L;
    const long double d = (static_cast<long double>(side) - a) * dir;
    const long double allowed = kind == MissAllowance::rounding ? 1e-12L * (1.0L + std::fabs(side)) + 1e-15L * mag
                                                                : half_step(side) + step;
    return d > allowed ? d : 0.0L;
  };
  SideMisses m{std::vector<long double>(n, 0.0L), std::vector<long double>(nr, 0.0L), false};
  std::vector<long double> act(nr, 0.0L), mag(nr, 0.0L), step(nr, 0.0L);
  for (size_t j = 0; j < n; ++j) {
    for (int k = v.start[j]; k < v.start[j + 1]; ++k) {
      const long double t = static_cast<long double>(v.value[k]) * x[j];
      act[v.index[k]] += t;
      mag[v.index[k]] += std::fabs(t);
      if (kind == MissAllowance::data) step[v.index[k]] += half_step(v.value[k]) * std::fabs(x[j]);
    }
    m.col[j] = miss(x[j], v.collb[j], 0.0L, 0.0L, 1.0) + miss(x[j], v.colub[j], 0.0L, 0.0L, -1.0);
    m.any = m.any || m.col[j] > 0;
  }
  for (size_t i = 0; i < nr; ++i) {
    m.row[i] = miss(act[i], v.rowlb[i], mag[i], step[i], 1.0) + miss(act[i], v.rowub[i], mag[i], step[i], -1.0);
    m.any = m.any || m.row[i] > 0;
  }
  return m;
}

bool lp_point_holds_to_sides(const LpArrays& a, const double* x) {
  return !lp_side_misses(lp_view(a), x, MissAllowance::rounding).any;
}

bool lp_point_holds_to_data(const LpArrays& a, const double* x) {
  return !lp_side_misses(lp_view(a), x, MissAllowance::data).any;
}

bool lp_farkas_holds(const LpArrays& a, const double* ray) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  double big = 0.0;
  for (int i = 0; i < nr; ++i) big = std::max(big, std::fabs(ray[i]));
  if (!(big > 0.0) || !std::isfinite(big)) return false;
  // The ray's sign convention differs between Clp's algorithms: either sign may prove it.
  for (double sign : {1.0, -1.0}) {
    // w: the ray scaled to 1 at most, noise on a row side that is infinite dropped
    std::vector<double> w(nr);
    double rowmin = 0.0, magr = 0.0;
    bool ok = true;
    for (int i = 0; i < nr && ok; ++i) {
      double v = sign * ray[i] / big;
      const double side = v > 0 ? a.rowlb[i] : a.rowub[i];
      if (!finite(side)) {
        if (std::fabs(v) > 1e-9) ok = false;
        v = 0.0;
      }
      w[i] = v;
      if (v != 0.0) {
        rowmin += v * side;
        magr += std::fabs(v * side);
      }
    }
    if (!ok) continue;
    // every point of the bounds gives w'Ax at most colmax; every row activity allowed gives
    // at least rowmin
    double colmax = 0.0, magc = 0.0;
    for (int j = 0; j < n && ok; ++j) {
      double z = 0.0, zabs = 0.0;
      for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
        const double t = w[a.rowidx[p]] * a.value[p];
        z += t;
        zabs += std::fabs(t);
      }
      if (std::fabs(z) <= 1e-11 * zabs || z == 0.0) continue;
      const double side = z > 0 ? a.colub[j] : a.collb[j];
      if (!finite(side)) {
        if (std::fabs(z) > 1e-9 * std::max(1.0, zabs)) ok = false;
        continue;
      }
      colmax += z * side;
      magc += std::fabs(z * side);
    }
    if (!ok) continue;
    if (rowmin - colmax > 1e-9 * (1.0 + magr + magc)) return true;
  }
  return false;
}

namespace {
// Whether the direction d (scaled to a largest entry of 1, within the columns' open sides)
// lowers sense * c'x and keeps every row: a row's activity may miss its finite sides by 1e-9
// of the larger of floor and the size of the row's terms in d, the gain must pass 1e-9 of
// the larger of floor and the size of its terms.
bool ray_rows_hold(const LpArrays& a, const std::vector<double>& d, double sense, double floor) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  std::vector<double> act(nr, 0.0), mag(nr, 0.0);
  double gain = 0.0, gmag = 0.0;
  for (int j = 0; j < n; ++j) {
    const double v = d[j];
    if (v == 0.0) continue;
    gain += sense * a.cost[j] * v;
    gmag += std::fabs(a.cost[j] * v);
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const double t = a.value[p] * v;
      act[a.rowidx[p]] += t;
      mag[a.rowidx[p]] += std::fabs(t);
    }
  }
  // minimising sense * c'x: the direction must lower it
  if (!(gain < 0.0) || !(gain < -1e-9 * std::max(floor, gmag))) return false;
  for (int i = 0; i < nr; ++i) {
    const double tol = 1e-9 * std::max(floor, mag[i]);
    if (finite(a.rowlb[i]) && act[i] < -tol) return false;
    if (finite(a.rowub[i]) && act[i] > tol) return false;
  }
  return true;
}

// The largest magnitude of the n entries of d, 0 when it is not a finite positive number.
double largest(const double* d, int n) {
  double big = 0.0;
  for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(d[j]));
  return big > 0.0 && std::isfinite(big) ? big : 0.0;
}
}  // namespace

namespace {
// The ray scaled to a largest entry of 1 into d, an entry of at most 1e-9 against a finite bound
// made 0; false when the ray is empty or a larger entry runs against a bound.
bool scaled_within_bounds(const LpArrays& a, const double* ray, std::vector<double>& d) {
  const int n = static_cast<int>(a.collb.size());
  const double big = largest(ray, n);
  if (big == 0.0) return false;
  d.assign(ray, ray + n);
  for (int j = 0; j < n; ++j) {
    d[j] /= big;
    if ((d[j] < 0 && finite(a.collb[j])) || (d[j] > 0 && finite(a.colub[j]))) {
      if (std::fabs(d[j]) > 1e-9) return false;
      d[j] = 0.0;
    }
  }
  return true;
}
}  // namespace

bool lp_unbounded_ray_holds(const LpArrays& a, const double* ray, double sense) {
  std::vector<double> d;
  return scaled_within_bounds(a, ray, d) && ray_rows_hold(a, d, sense, 1.0);
}

bool lp_ray_keeps_rows(const LpArrays& a, const double* ray, double sense) {
  std::vector<double> d;
  return scaled_within_bounds(a, ray, d) && ray_rows_hold(a, d, sense, 0.0);
}

bool lp_ray_holds_strictly(const LpArrays& a, std::vector<double>& d, double sense) {
  const int n = static_cast<int>(a.collb.size());
  if (static_cast<int>(d.size()) != n) return false;
  const double big = largest(d.data(), n);
  if (big == 0.0) return false;
  for (int j = 0; j < n; ++j) {
    d[j] /= big;
    if (std::fabs(d[j]) <= 1e-12) d[j] = 0.0;
    if ((d[j] < 0 && finite(a.collb[j])) || (d[j] > 0 && finite(a.colub[j]))) return false;
  }
  return ray_rows_hold(a, d, sense, 0.0);
}

namespace {
// A row is at its bound within the tolerance lp_point_feasible grants it, which also counts
// the size of its terms: terms of 1e12 that cancel leave an activity that rounding alone puts
// 1e-3 off the bound.
bool row_at(double act, double amag, double bound) {
  return finite(bound) && std::fabs(act - bound) <= 1e-5 * (1.0 + std::fabs(bound)) + 1e-9 * amag;
}

// The prices y with every one that its row's place does not allow set to none.
std::vector<double> sign_kept(const LpArrays& a, const std::vector<double>& act, const std::vector<double>& amag,
                              const double* y, double sense) {
  const int nr = static_cast<int>(a.rowlb.size());
  std::vector<double> kept(y, y + nr);
  for (int i = 0; i < nr; ++i) {
    const double p = sense * kept[i];
    if ((p > 0 && !row_at(act[i], amag[i], a.rowlb[i])) || (p < 0 && !row_at(act[i], amag[i], a.rowub[i])))
      kept[i] = 0.0;
  }
  return kept;
}

// Column j's reduced cost c_j - a_j'y and the size of its terms. The sum carries the
// rounding of each addition along (Neumaier's compensated sum), so that its error stays that
// of a few terms however long the column: a free column in all 262,143 rows of a model whose
// prices are each 1/262143 summed plainly to 7e-12 instead of 0, past the rounding allowed a
// reduced cost, and the optimum was taken again by the primal simplex, whose factorisation
// of a basis with that column takes the square of its length.
double reduced_cost(const LpArrays& a, int j, const double* y, double* mag) {
  double d = a.cost[j], carry = 0.0;
  *mag = std::fabs(a.cost[j]);
  for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
    const double t = -a.value[p] * y[a.rowidx[p]];
    const double s = d + t;
    carry += std::fabs(d) >= std::fabs(t) ? (d - s) + t : (t - s) + d;
    d = s;
    *mag += std::fabs(t);
  }
  return d + carry;
}
}  // namespace

double lp_data_worth(const LpArrays& a, const double* x, const double* y) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  const auto sides = [&](double lo, double up) {
    return std::max(finite(lo) ? half_step(lo) : 0.0L, finite(up) ? half_step(up) : 0.0L);
  };
  std::vector<long double> step(nr, 0.0L);
  long double worth = 0.0L;
  for (int j = 0; j < n; ++j) {
    double mag = 0.0;
    const long double d = std::fabs(static_cast<long double>(reduced_cost(a, j, y, &mag)));
    worth += d * sides(a.collb[j], a.colub[j]);
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p)
      step[a.rowidx[p]] += half_step(a.value[p]) * std::fabs(x[j]);
  }
  for (int i = 0; i < nr; ++i)
    worth += std::fabs(static_cast<long double>(y[i])) * (sides(a.rowlb[i], a.rowub[i]) + step[i]);
  return static_cast<double>(worth);
}

bool lp_duals_hold(const LpArrays& a, const double* x, const double* y, double sense) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  // a price may stand 1e-7 off its sign relative to the terms it is made of (Clp's own dual
  // tolerance, here in the model's unscaled terms); a bound is where the point is, within
  // the feasibility tolerance of lp_point_feasible
  constexpr double dtol = 1e-7, ptol = 1e-5;
  auto at = [&](double v, double bound) { return finite(bound) && std::fabs(v - bound) <= ptol * (1.0 + std::fabs(bound)); };
  // in the minimising sense: a price p on a quantity v within [lo, up] may be positive only
  // at lo, negative only at up
  auto holds = [&](double p, double v, double lo, double up, double mag) {
    const double tol = dtol * (1.0 + mag);
    if (p > tol && !at(v, lo)) return false;
    if (p < -tol && !at(v, up)) return false;
    return true;
  };
  double ymag = 0.0;
  for (int i = 0; i < nr; ++i) {
    if (!std::isfinite(y[i])) return false;
    ymag = std::max(ymag, std::fabs(y[i]));
  }
  std::vector<double> act, amag;
  row_activity(a, x, act, amag);
  auto rowholds = [&](int i, double p, double mag) {
    const double tol = dtol * (1.0 + mag);
    if (p > tol && !row_at(act[i], amag[i], a.rowlb[i])) return false;
    if (p < -tol && !row_at(act[i], amag[i], a.rowub[i])) return false;
    return true;
  };
  for (int i = 0; i < nr; ++i)
    if (!rowholds(i, sense * y[i], ymag)) return false;
  // The reduced costs are taken twice: from the prices as they stand, and from the prices
  // with every one that its row's place does not allow set to none. A price the row check
  // passes as small can still move a reduced cost by much through a large coefficient
  // (2e-10 of the wrong sign on a row of coefficient 5000 hides a cost of 1e-6); only
  // prices of the right signs prove the point optimal.
  const std::vector<double> kept = sign_kept(a, act, amag, y, sense);
  for (const double* price : {y, kept.data()})
    for (int j = 0; j < n; ++j) {
      double mag;
      const double d = reduced_cost(a, j, price, &mag);
      if (!holds(sense * d, x[j], a.collb[j], a.colub[j], mag)) return false;
    }
  return true;
}

double lp_duality_gap(const LpArrays& a, const double* x, const double* y, double sense, double* rounding) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  std::vector<double> act, amag;
  row_activity(a, x, act, amag);
  const std::vector<double> kept = sign_kept(a, act, amag, y, sense);
  // each term is a price times the distance from its quantity to the side the price rests
  // on: below a row's or bound's side it is objective gained by missing the side, beyond
  // it objective lost to a side the point does not reach; rounding grants each its price
  // times 1e-12 of the terms the quantity is made of
  double gap = 0.0, round = 0.0;
  const auto term = [&](double p, double v, double lo, double up, double mag) {
    const double side = sense * p > 0 ? lo : up;
    if (p == 0.0 || !finite(side)) return;
    gap += std::fabs(p * (v - side));
    round += std::fabs(p) * 1e-12 * (mag + std::fabs(side));
  };
  for (int i = 0; i < nr; ++i) term(kept[i], act[i], a.rowlb[i], a.rowub[i], amag[i]);
  for (int j = 0; j < n; ++j) {
    double mag;
    const double d = reduced_cost(a, j, kept.data(), &mag);
    // a reduced cost of rounding alone is a basic column's, whatever its distance to a bound
    if (std::fabs(d) <= 1e-12 * (1.0 + mag)) continue;
    term(d, x[j], a.collb[j], a.colub[j], std::fabs(x[j]));
  }
  if (rounding) *rounding = round;
  return gap;
}

double lp_dual_bound(const LpArrays& a, const double* y, double sense) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  // in the minimising sense: a price p on a row takes the row's lower side when positive, its
  // upper side when negative, and none where that side is infinite. The sums are taken in
  // extended precision, so that the terms of a price of 1e10 on a row of 4e6 x1 (4e16 each,
  // cancelling to a bound of 4e6) leave the bound their own data's rounding only.
  std::vector<long double> w(nr, 0.0L);
  long double bound = 0.0L, size = 0.0L;
  for (int i = 0; i < nr; ++i) {
    const long double p = sense * static_cast<long double>(y[i]);
    if (!std::isfinite(static_cast<double>(p))) return -HUGE_VAL;
    const double side = p > 0 ? a.rowlb[i] : a.rowub[i];
    if (p == 0.0L || !finite(side)) continue;
    w[i] = p;
    bound += p * side;
    size += std::fabs(p * side);
  }
  for (int j = 0; j < n; ++j) {
    long double d = sense * static_cast<long double>(a.cost[j]), mag = std::fabs(d);
    for (int k = a.colstart[j]; k < a.colstart[j + 1]; ++k) {
      const long double t = w[a.rowidx[k]] * a.value[k];
      d -= t;
      mag += std::fabs(t);
    }
    // a reduced cost of rounding alone is a basic column's
    if (std::fabs(d) <= 1e-12L * mag) continue;
    const double side = d > 0 ? a.collb[j] : a.colub[j];
    if (!finite(side)) return -HUGE_VAL;
    bound += d * side;
    size += std::fabs(d * side) + 1e-18L * mag * std::fabs(side);
  }
  return static_cast<double>(bound - 1e-18L * size);
}

namespace {
// Calls f(i, j, v, down, up) for each nonzero entry v of row i and column j, down and up the
// column's bounds that take the term to its least and its greatest.
template <class F>
void each_term(const LpArrays& a, F f) {
  const int n = static_cast<int>(a.collb.size());
  for (int j = 0; j < n; ++j)
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const double v = a.value[p];
      if (v == 0.0) continue;
      f(a.rowidx[p], j, v, v > 0 ? a.collb[j] : a.colub[j], v > 0 ? a.colub[j] : a.collb[j]);
    }
}

// Each row's least and greatest activity over the columns' finite bounds, how many of its
// terms are without end on each side, and the size of its finite terms.
struct RowReach {
  std::vector<double> lo, hi, mag;
  std::vector<int> lofree, hifree;
};
RowReach row_reach(const LpArrays& a) {
  const int nr = static_cast<int>(a.rowlb.size());
  RowReach r{std::vector<double>(nr, 0.0), std::vector<double>(nr, 0.0), std::vector<double>(nr, 0.0),
             std::vector<int>(nr, 0), std::vector<int>(nr, 0)};
  each_term(a, [&](int i, int, double v, double down, double up) {
      if (finite(down)) r.lo[i] += v * down, r.mag[i] += std::fabs(v * down);
      else ++r.lofree[i];
      if (finite(up)) r.hi[i] += v * up, r.mag[i] += std::fabs(v * up);
      else ++r.hifree[i];
  });
  return r;
}

// The bounds the rows imply on each column, from the other columns' bounds (one pass, no
// chaining; infinite where no row gives one). Each row's sides are widened by 1e-5 of the side
// and of the row's finite terms: past what lp_point_feasible lets a point miss them by, and
// far past what rounding in the sums can take, so that no bound is tighter than the rows allow.
void implied_bounds(const LpArrays& a, std::vector<double>& ilo, std::vector<double>& iup) {
  const int n = static_cast<int>(a.collb.size());
  const RowReach r = row_reach(a);
  ilo.assign(n, -HUGE_VAL);
  iup.assign(n, HUGE_VAL);
  each_term(a, [&](int i, int j, double v, double down, double up) {
      // the least and greatest activity of the row's other terms
      const bool restlo = r.lofree[i] - (finite(down) ? 0 : 1) == 0, resthi = r.hifree[i] - (finite(up) ? 0 : 1) == 0;
      const double least = r.lo[i] - (finite(down) ? v * down : 0.0), most = r.hi[i] - (finite(up) ? v * up : 0.0);
      const auto widen = [&](double side) { return 1e-5 * (1.0 + std::fabs(side) + r.mag[i]); };
      // v x <= rowub - least, and v x >= rowlb - most
      const double top = restlo && finite(a.rowub[i]) ? a.rowub[i] - least + widen(a.rowub[i]) : HUGE_VAL;
      const double bot = resthi && finite(a.rowlb[i]) ? a.rowlb[i] - most - widen(a.rowlb[i]) : -HUGE_VAL;
      // a side that overflowed, or a quotient that did, gives no bound
      const double t = top / v, b = bot / v;
      if (v > 0) {
        if (std::isfinite(t)) iup[j] = std::min(iup[j], t);
        if (std::isfinite(b)) ilo[j] = std::max(ilo[j], b);
      } else {
        if (std::isfinite(t)) ilo[j] = std::max(ilo[j], t);
        if (std::isfinite(b)) iup[j] = std::min(iup[j], b);
      }
  });
}
}  // namespace

std::vector<std::pair<int, double>> lp_open_columns(const LpArrays& a, const double* x, const double* y, double sense,
                                                     double z) {
  const int n = static_cast<int>(a.collb.size());
  std::vector<double> act, amag;
  row_activity(a, x, act, amag);
  const std::vector<double> kept = sign_kept(a, act, amag, y, sense);
  std::vector<std::pair<int, double>> open;
  std::vector<double> price;  // each open column's reduced cost
  const double small = 1e-7 * (1.0 + std::fabs(z));
  for (int j = 0; j < n; ++j) {
    double mag;
    const double d = reduced_cost(a, j, kept.data(), &mag);
    if (!(std::fabs(d) > 1e-12 * mag)) continue;  // rounding's share of a basic column's price
    // the room to the side the price would move the column to: up for a negative one
    const double side = sense * d < 0 ? a.colub[j] : a.collb[j];
    const double room = finite(side) ? std::fabs(side - x[j]) : HUGE_VAL;
    if (std::fabs(d) * room <= small) continue;
    const double want = 1e-5 * (1.0 + mag);
    if (std::fabs(d) < want) open.emplace_back(j, (want / std::fabs(d) - 1.0) * d), price.push_back(d);
  }
  if (open.empty()) return open;
  // A column the rows hold close by cannot gain much either: each price times the room the
  // rows leave its column is what the objective could gain by it, and the columns whose gains
  // together stay under a thousandth of that 1e-7 are closed. On pilot87 the rows held 9 of
  // the 10 columns its bounds left open within gains of 1e-10, and each open column costs
  // the primal simplex its way to the moved costs' optimum and back (2,600 iterations there).
  std::vector<double> ilo, iup;
  implied_bounds(a, ilo, iup);
  double gained = 0.0;
  std::vector<std::pair<int, double>> still;
  for (size_t k = 0; k < open.size(); ++k) {
    const int j = open[k].first;
    const bool upward = sense * price[k] < 0;
    const double far = upward ? iup[j] : ilo[j];
    const double room = std::isfinite(far) ? std::max(0.0, upward ? far - x[j] : x[j] - far) : HUGE_VAL;
    const double gain = std::fabs(price[k]) * room;
    if (gained + gain <= 1e-3 * small) gained += gain;
    else still.push_back(open[k]);
  }
  return still;
}

std::vector<double> lp_row_certificate(const LpArrays& a) {
  const int nr = static_cast<int>(a.rowlb.size());
  const RowReach r = row_reach(a);
  const auto& [lo, hi, mag, lofree, hifree] = r;
  // the row missed by most, relative to its terms; only that one is checked, so the search
  // stays one pass
  int best = -1;
  double bestgap = 0.0, bestsign = 0.0;
  for (int i = 0; i < nr; ++i) {
    double gap = 0.0, sign = 0.0;
    if (lofree[i] == 0 && finite(a.rowub[i]) && lo[i] > a.rowub[i]) gap = lo[i] - a.rowub[i], sign = -1.0;
    else if (hifree[i] == 0 && finite(a.rowlb[i]) && hi[i] < a.rowlb[i]) gap = a.rowlb[i] - hi[i], sign = 1.0;
    const double side = sign < 0 ? a.rowub[i] : a.rowlb[i];
    gap /= 1.0 + mag[i] + std::fabs(side);
    if (sign != 0.0 && gap > bestgap) best = i, bestgap = gap, bestsign = sign;
  }
  if (best < 0) return {};
  std::vector<double> ray(nr, 0.0);
  ray[best] = bestsign;
  if (!lp_farkas_holds(a, ray.data())) return {};
  return ray;
}

std::vector<double> lp_pair_certificate(const LpArrays& a) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  // the rows' nonzero entries, row by row in column order
  std::vector<int> rstart(nr + 1, 0);
  for (int j = 0; j < n; ++j)
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p)
      if (a.value[p] != 0.0) ++rstart[a.rowidx[p] + 1];
  for (int i = 0; i < nr; ++i) rstart[i + 1] += rstart[i];
  std::vector<int> rcol(rstart[nr]), fill(rstart.begin(), rstart.end() - 1);
  std::vector<double> rval(rstart[nr]);
  for (int j = 0; j < n; ++j)
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p)
      if (a.value[p] != 0.0) {
        const int k = fill[a.rowidx[p]]++;
        rcol[k] = j;
        rval[k] = a.value[p];
      }
  // rows grouped by their columns; within a group, the pairs whose entries are proportional
  std::vector<std::pair<uint64_t, int>> keys;
  for (int i = 0; i < nr; ++i) {
    if (rstart[i] == rstart[i + 1]) continue;
    uint64_t h = 1469598103934665603ULL;
    for (int k = rstart[i]; k < rstart[i + 1]; ++k) h = (h ^ static_cast<uint64_t>(rcol[k])) * 1099511628211ULL;
    keys.emplace_back(h, i);
  }
  std::sort(keys.begin(), keys.end());
  auto parallel = [&](int i, int k, double& r) {
    const int len = rstart[i + 1] - rstart[i];
    if (rstart[k + 1] - rstart[k] != len) return false;
    r = rval[rstart[k]] / rval[rstart[i]];
    for (int t = 0; t < len; ++t) {
      const int pi = rstart[i] + t, pk = rstart[k] + t;
      if (rcol[pi] != rcol[pk] || std::fabs(rval[pk] - r * rval[pi]) > 1e-12 * std::fabs(rval[pk])) return false;
    }
    return true;
  };
  std::vector<double> ray(nr, 0.0);
  for (size_t g = 0; g < keys.size();) {
    size_t e = g + 1;
    while (e < keys.size() && keys[e].first == keys[g].first) ++e;
    // a group of many rows is compared within its first 64 only, so the search stays linear
    const size_t last = std::min(e, g + 64);
    for (size_t u = g; u < last; ++u)
      for (size_t v = u + 1; v < last; ++v) {
        const int i = keys[u].second, k = keys[v].second;
        double r;
        if (!parallel(i, k, r)) continue;
        ray[i] = 1.0;
        ray[k] = -1.0 / r;
        if (lp_farkas_holds(a, ray.data())) return ray;
        ray[i] = ray[k] = 0.0;
      }
    g = e;
  }
  return {};
}

std::vector<int> lp_runaway_columns(const LpArrays& a, double sense) {
  const int n = static_cast<int>(a.collb.size());
  std::vector<int> out;
  for (int j = 0; j < n; ++j) {
    if (a.colstart[j + 1] != a.colstart[j]) continue;
    const double c = sense * a.cost[j];
    if ((c < 0 && !finite(a.colub[j])) || (c > 0 && !finite(a.collb[j]))) out.push_back(j);
  }
  return out;
}

std::vector<double> lp_absorbed_ray(const LpArrays& a, double sense) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  // column j may move toward side s without end; cheap: at a cost that does not oppose the
  // move (a move whose cost opposes it is taken too: the ray's check weighs its cost against
  // the gain of the column it serves)
  const auto endless = [&](int j, int s) { return !finite(s > 0 ? a.colub[j] : a.collb[j]); };
  const auto cheap = [&](int j, int s) { return s * sense * a.cost[j] <= 0.0; };
  // the move of column j toward side s relaxes every row it meets but row `but`: each is
  // one-sided, the move away from its finite side
  const auto relaxes = [&](int j, int s, int but) {
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const double v = s * a.value[p];
      const int i = a.rowidx[p];
      if (v != 0.0 && i != but && finite(v > 0 ? a.rowub[i] : a.rowlb[i])) return false;
    }
    return true;
  };
  // each row's absorber: a column whose endless move relaxes every row it meets, a cheap one
  // before one whose cost opposes its move; -1 none
  std::vector<int> absorber(nr, -1);
  std::vector<signed char> way(n, 0);
  bool improving = false;
  for (int j = 0; j < n; ++j) {
    const double c = sense * a.cost[j];
    improving = improving || (c < 0.0 && !finite(a.colub[j])) || (c > 0.0 && !finite(a.collb[j]));
    for (const int s : {1, -1})
      if (endless(j, s) && relaxes(j, s, -1)) {
        way[j] = static_cast<signed char>(s);
        for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
          int& b = absorber[a.rowidx[p]];
          if (a.value[p] != 0.0 && (b < 0 || (!cheap(b, way[b]) && cheap(j, s)))) b = j;
        }
        break;
      }
  }
  if (!improving) return {};
  // the rows' entries, for the columns that can balance a row exactly
  std::vector<int> rowstart(nr + 1, 0), rowcol(a.rowidx.size());
  std::vector<double> rowval(a.rowidx.size());
  for (int idx : a.rowidx) ++rowstart[idx + 1];
  for (int i = 0; i < nr; ++i) rowstart[i + 1] += rowstart[i];
  {
    std::vector<int> fill(rowstart.begin(), rowstart.end() - 1);
    for (int j = 0; j < n; ++j)
      for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
        const int q = fill[a.rowidx[p]]++;
        rowcol[q] = j;
        rowval[q] = a.value[p];
      }
  }
  // a column whose cost improves toward a side without a bound, each row its move would break
  // relaxed by an absorber (twice what the row needs, so that the ray holds it with room) or
  // balanced exactly by a column whose move relaxes its other rows: the moves together are a
  // ray. The search gives up past eight rays checked or four passes' work over the matrix.
  std::vector<double> d(n, 0.0);
  std::vector<char> exact(n, 0);
  int64_t work = 0;
  const int64_t budget = 4 * static_cast<int64_t>(a.rowidx.size()) + n;
  for (int k = 0, tries = 0; k < n && tries < 8 && work < budget; ++k) {
    const double c = sense * a.cost[k];
    const int s = c < 0.0 ? 1 : c > 0.0 ? -1 : 0;
    if (s == 0 || finite(s > 0 ? a.colub[k] : a.collb[k])) continue;
    std::vector<int> touched = {k};
    d[k] = s;
    bool ok = true;
    // the activity of the direction so far in row i
    const auto rowact = [&](int i) {
      double act = 0.0;
      for (int t : touched) {
        for (int q = a.colstart[t]; q < a.colstart[t + 1]; ++q)
          if (a.rowidx[q] == i) act += a.value[q] * d[t];
        work += a.colstart[t + 1] - a.colstart[t];
      }
      return act;
    };
    // rows with both sides first, each balanced exactly; then the one-sided rows, each left
    // alone where the moves chosen already relax it (x3's balancing move in an equality can
    // take up another row of x4's many times over), else given an absorber or a balancing move
    for (const bool twosided : {true, false})
      for (int p = a.colstart[k]; p < a.colstart[k + 1] && ok; ++p) {
        const double v = s * a.value[p];
        const int i = a.rowidx[p];
        if (v == 0.0 || !finite(v > 0 ? a.rowub[i] : a.rowlb[i])) continue;
        if ((finite(a.rowlb[i]) && finite(a.rowub[i])) != twosided) continue;
        if (!twosided && touched.size() > 1 && (v > 0 ? rowact(i) <= 0.0 : rowact(i) >= 0.0)) continue;
        const int j = twosided ? -1 : absorber[i];
        if (j >= 0 && j != k && !exact[j]) {
          double aij = 0.0;
          for (int q = a.colstart[j]; q < a.colstart[j + 1]; ++q)
            if (a.rowidx[q] == i) aij += a.value[q];
          work += a.colstart[j + 1] - a.colstart[j];
          if (aij == 0.0) ok = false;
          else d[j] = way[j] * std::max(std::fabs(d[j]), 2.0 * std::fabs(v / aij));
          if (std::find(touched.begin(), touched.end(), j) == touched.end()) touched.push_back(j);
          continue;
        }
        ok = false;
        for (const bool dear : {false, true})
          for (int q = rowstart[i]; q < rowstart[i + 1] && !ok; ++q) {
            const int b = rowcol[q];
            const double aib = rowval[q];
            ++work;
            if (b == k || d[b] != 0.0 || aib == 0.0) continue;
            const int sb = v * aib > 0.0 ? -1 : 1;
            if (!endless(b, sb) || cheap(b, sb) == dear) continue;
            work += a.colstart[b + 1] - a.colstart[b];
            if (!relaxes(b, sb, i)) continue;
            d[b] = sb * std::fabs(v / aib);
            exact[b] = 1;
            touched.push_back(b);
            ok = true;
          }
      }
    work += static_cast<int64_t>(touched.size());
    if (ok) {
      ++tries;
      std::vector<double> ray = d;
      if (lp_ray_holds_strictly(a, ray, sense)) return ray;
      // The moves are built to scale, not read off a simplex, so their tiny entries are no
      // noise: where the absorber moves 2e12 times as fast as the column it serves (-2e-6 x6
      // taking up -2e6 x1 in a row), the column's own entry is what gains, and dropping it as
      // rounding left no gain at all (seed 65131, called optimal though unbounded).
      if (lp_ray_keeps_rows(a, d.data(), sense)) {
        const double big = largest(d.data(), n);
        for (double& v : d) v /= big;
        return d;
      }
    }
    for (int t : touched) d[t] = 0.0, exact[t] = 0;
  }
  return {};
}

bool unstoppable_column(std::span<const int> start, std::span<const int> index, std::span<const double> value,
                        std::span<const double> collb, std::span<const double> colub,
                        std::span<const double> cost, std::span<const double> rowlb,
                        std::span<const double> rowub, double sense) {
  for (size_t j = 0; j < cost.size(); ++j) {
    const double c = sense * cost[j];
    int dir = c < 0 && !finite(colub[j]) ? 1 : c > 0 && !finite(collb[j]) ? -1 : 0;
    for (int k = start[j]; k < start[j + 1] && dir != 0; ++k) {
      const double v = dir * value[k];
      const int i = index[k];
      if ((v > 0 && finite(rowub[i])) || (v < 0 && finite(rowlb[i]))) dir = 0;
    }
    if (dir != 0) return true;
  }
  return false;
}

LpArrays lp_arrays_of(const brmip::LinearProblem& p, const std::vector<double>& collb, const std::vector<double>& colub) {
  LpArrays a;
  a.colstart = p.start;
  a.rowidx = p.index;
  a.value = p.value;
  a.collb = collb;
  a.colub = colub;
  a.cost = p.cost;
  a.rowlb = p.rowlb;
  a.rowub = p.rowub;
  return a;
}

brmip::LinearProblem linear_problem_of(const LpArrays& a, int sense) {
  brmip::LinearProblem p;
  p.ncols = static_cast<int>(a.cost.size());
  p.nrows = static_cast<int>(a.rowlb.size());
  p.start = a.colstart;
  p.index = a.rowidx;
  p.value = a.value;
  p.collb = a.collb;
  p.colub = a.colub;
  p.cost = a.cost;
  p.rowlb = a.rowlb;
  p.rowub = a.rowub;
  p.objconst = a.objconst;
  p.sense = sense;
  p.integer.assign(p.ncols, 0);
  return p;
}

namespace {

// Solves M z = r (M dense k x k, row-major; r becomes z) by elimination with partial pivoting in
// extended precision, and M^T w = rt (rt becomes w) from the same factors. M is left factored.
bool dense_solve(std::vector<long double>& M, int k, std::vector<long double>& r, std::vector<long double>& rt) {
  std::vector<int> perm(k);
  for (int i = 0; i < k; ++i) perm[i] = i;
  // LU with row exchanges: M = P^T L U, L unit lower (below the diagonal), U upper
  for (int c = 0; c < k; ++c) {
    int p = c;
    for (int i = c + 1; i < k; ++i)
      if (std::fabs(M[static_cast<size_t>(i) * k + c]) > std::fabs(M[static_cast<size_t>(p) * k + c])) p = i;
    const long double piv = M[static_cast<size_t>(p) * k + c];
    if (!(std::fabs(piv) > 0.0L) || !std::isfinite(piv)) return false;
    if (p != c) {
      for (int j = 0; j < k; ++j) std::swap(M[static_cast<size_t>(p) * k + j], M[static_cast<size_t>(c) * k + j]);
      std::swap(perm[p], perm[c]);
    }
    for (int i = c + 1; i < k; ++i) {
      long double& l = M[static_cast<size_t>(i) * k + c];
      if (l == 0.0L) continue;
      l /= piv;
      for (int j = c + 1; j < k; ++j) M[static_cast<size_t>(i) * k + j] -= l * M[static_cast<size_t>(c) * k + j];
    }
  }
  // M z = r: L U z = P r
  std::vector<long double> z(k);
  for (int i = 0; i < k; ++i) {
    long double t = r[perm[i]];
    for (int j = 0; j < i; ++j) t -= M[static_cast<size_t>(i) * k + j] * z[j];
    z[i] = t;
  }
  for (int i = k - 1; i >= 0; --i) {
    long double t = z[i];
    for (int j = i + 1; j < k; ++j) t -= M[static_cast<size_t>(i) * k + j] * z[j];
    z[i] = t / M[static_cast<size_t>(i) * k + i];
  }
  r = z;
  // M^T w = rt: U^T L^T P w = rt
  std::vector<long double> u(k);
  for (int i = 0; i < k; ++i) {
    long double t = rt[i];
    for (int j = 0; j < i; ++j) t -= M[static_cast<size_t>(j) * k + i] * u[j];
    u[i] = t / M[static_cast<size_t>(i) * k + i];
  }
  for (int i = k - 1; i >= 0; --i) {
    long double t = u[i];
    for (int j = i + 1; j < k; ++j) t -= M[static_cast<size_t>(j) * k + i] * u[j];
    u[i] = t;
  }
  for (int i = 0; i < k; ++i) rt[perm[i]] = u[i];
  for (int i = 0; i < k; ++i)
    if (!std::isfinite(r[i]) || !std::isfinite(rt[i])) return false;
  return true;
}

}  // namespace

int lp_exact_basis_point(const LpArrays& a, double sense, brmip::ExactOptimum& e) {
  using E = brmip::ExactOptimum;
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  if (static_cast<int>(e.basis.size()) != n + nr) return 0;
  std::vector<int> bcol, nbrow, where(nr, -1);
  for (int j = 0; j < n; ++j)
    if (e.basis[j] == E::kBasic) bcol.push_back(j);
  for (int i = 0; i < nr; ++i)
    if (e.basis[n + i] != E::kBasic) {
      if (e.basis[n + i] == E::kFree) return 0;
      where[i] = static_cast<int>(nbrow.size());
      nbrow.push_back(i);
    }
  const int k = static_cast<int>(bcol.size());
  if (k != static_cast<int>(nbrow.size())) return 0;
  if (k > kExactBasisSize) return -1;
  // nonbasic columns at the bound their status names
  std::vector<long double> x(n, 0.0L);
  for (int j = 0; j < n; ++j) {
    switch (e.basis[j]) {
      case E::kAtLower: case E::kFixed:
        if (!finite(a.collb[j])) return 0;
        x[j] = a.collb[j];
        break;
      case E::kAtUpper:
        if (!finite(a.colub[j])) return 0;
        x[j] = a.colub[j];
        break;
      default: break;
    }
  }
  // each nonbasic row at its side: B xB = side - N xN, and B^T y = cB for its prices
  std::vector<long double> M(static_cast<size_t>(k) * k, 0.0L), r(k), c(k);
  for (int t = 0; t < k; ++t) {
    const int i = nbrow[t];
    const signed char st = e.basis[n + i];
    const double side = st == E::kAtUpper ? a.rowub[i] : a.rowlb[i];
    if (!finite(side)) return 0;
    r[t] = side;
  }
  std::vector<int> bpos(n, -1);
  for (int q = 0; q < k; ++q) bpos[bcol[q]] = q;
  for (int j = 0; j < n; ++j)
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const int t = where[a.rowidx[p]];
      if (t < 0) continue;
      if (bpos[j] >= 0) M[static_cast<size_t>(t) * k + bpos[j]] += a.value[p];
      else r[t] -= static_cast<long double>(a.value[p]) * x[j];
    }
  for (int q = 0; q < k; ++q) c[q] = a.cost[bcol[q]];
  if (!dense_solve(M, k, r, c)) return 0;
  for (int q = 0; q < k; ++q) x[bcol[q]] = r[q];
  std::vector<long double> y(nr, 0.0L);
  for (int t = 0; t < k; ++t) y[nbrow[t]] = c[t];
  // the point within its bounds and rows, and the prices of the right signs, to rounding
  const auto near = [](long double v, long double size) { return v <= 1e-12L * (1.0L + size); };
  for (int j = 0; j < n; ++j) {
    if (finite(a.collb[j]) && !near(a.collb[j] - x[j], std::fabs(a.collb[j]))) return 0;
    if (finite(a.colub[j]) && !near(x[j] - a.colub[j], std::fabs(a.colub[j]))) return 0;
  }
  std::vector<long double> act(nr, 0.0L), mag(nr, 0.0L), d(n);
  for (int j = 0; j < n; ++j) {
    long double dj = a.cost[j], dm = std::fabs(a.cost[j]);
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const int i = a.rowidx[p];
      const long double t = static_cast<long double>(a.value[p]) * x[j];
      act[i] += t;
      mag[i] += std::fabs(t);
      dj -= a.value[p] * y[i];
      dm += std::fabs(a.value[p] * y[i]);
    }
    d[j] = dj;
    const long double sd = sense * dj;
    switch (e.basis[j]) {
      case E::kAtLower: if (!near(-sd, dm)) return 0; break;
      case E::kAtUpper: if (!near(sd, dm)) return 0; break;
      case E::kFree: if (!near(std::fabs(sd), dm)) return 0; break;
      default: break;
    }
  }
  long double ymax = 0.0L;
  for (int i = 0; i < nr; ++i) ymax = std::max(ymax, std::fabs(y[i]));
  for (int i = 0; i < nr; ++i) {
    if (finite(a.rowlb[i]) && !near(a.rowlb[i] - act[i], std::fabs(a.rowlb[i]) + 1e-2L * mag[i])) return 0;
    if (finite(a.rowub[i]) && !near(act[i] - a.rowub[i], std::fabs(a.rowub[i]) + 1e-2L * mag[i])) return 0;
    const long double sy = sense * y[i];
    switch (e.basis[n + i]) {
      case E::kAtLower: if (!near(-sy, ymax)) return 0; break;
      case E::kAtUpper: if (!near(sy, ymax)) return 0; break;
      default: break;
    }
  }
  for (int j = 0; j < n; ++j) {
    e.x[j] = static_cast<double>(x[j]);
    e.d[j] = static_cast<double>(d[j]);
  }
  for (int i = 0; i < nr; ++i) {
    e.act[i] = static_cast<double>(act[i]);
    e.y[i] = static_cast<double>(y[i]);
  }
  return 1;
}

}  // namespace bresk
