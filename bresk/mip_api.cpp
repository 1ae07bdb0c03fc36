// Integer solving entry points: BRsolveMIP, the incumbent, its slacks and duals, the summary.
#include "bresk/modules.h"
#include "bresk/nlp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <utility>

namespace bresk {

void linearProblem(const BRmodel* m, brmip::LinearProblem& p) {
  LpArrays a;
  engine_arrays(m, a);
  p = linear_problem_of(a, m->sense);
  for (int j = 0; j < p.ncols; j++) {
    char t = m->vtype[j];
    if (t == 'B' || t == 'I') p.integer[j] = 1;
    if (t == 'B') {
      p.collb[j] = std::max(p.collb[j], 0.0);
      p.colub[j] = std::min(p.colub[j], 1.0);
    }
  }
}

void storeMipResult(BRmodel* m, int status, const std::vector<double>& x, double obj, double bound) {
  Result& r = m->res;
  r.status = r.mip_status = status;
  r.solstatus = x.empty() ? BR_UNLOADED : status;
  r.has_mip = !x.empty();
  r.mipx = x;
  r.mip_obj = r.obj = x.empty() ? 0.0 : obj;
  r.mip_bound = r.bound = bound;
  r.seconds = elapsed(m);
  if (!x.empty()) {
    r.mipslack.assign(m->ncons, 0.0);
    eval_slacks(m, x.data(), r.mipslack.data());
    // The incumbent is also the model's solution for the continuous queries.
    r.has_primal = true;
    r.x = x;
    r.slack = r.mipslack;
  }
  Progress& p = m->prog;
  p.mip_status = p.q_status = status;
  if (!x.empty()) p.mip_best = p.q_best = p.q_obj = obj;
  p.mip_bound = p.q_bound = bound;
}

namespace {

// Integer solve settings from the model parameters.
brmip::MipSettings mipSettings(const BRmodel* m) {
  brmip::MipSettings s;
  s.seconds = time_limit(m);
  int itl = iteration_limit(m, P_ITRLIM_MIP);
  s.iterations = itl > 0 && itl < 2147483640 ? itl : -1;
  s.absgap = std::max(0.0, par(m, P_IPTOLA));
  s.relgap = std::max(0.0, par(m, P_IPTOLR));
  double it = par(m, P_ABSINT);
  if (it > 0) s.inttol = it;
  double pt = par(m, P_FLFTOL);
  if (pt > 0) s.primaltol = pt;
  s.hurdle = ipar(m, P_NOHURDLE) != 0;
  s.hurdleValue = par(m, P_HURDLE);
  s.presolve = ipar(m, P_REDUCE) != 0;
  s.heuristics = ipar(m, P_HEURIS) != 0;
  s.probing = ipar(m, P_PRBLVL) != 0;                       // 0: no probing
  s.treeCuts = !(ipar(m, P_CUTROOT) == 0 && ipar(m, P_CUTTREE) == 0);   // 0 and 0: root only
  s.nodeStrategy = ipar(m, P_NODESL);
  // STRONG is a level, half of it the candidates: its default of 10 gives Cbc's own five, with
  // the tuning that comes with them, which takes the magic square in a twentieth of the nodes.
  int strong = std::max(0, ipar(m, P_STRONG));
  s.strong = strong / 2 + strong % 2;
  s.rootPasses = std::max(0, ipar(m, P_MAXCTP));
  return s;
}

// Simplex iterations and nodes GLPK may spend on a model before Cbc takes it over. GLPK settles most
// small models in a fraction of Cbc's time; Cbc's cuts win on the rest. Counting iterations, not
// seconds, keeps the choice of engine, and so the reported point and counts, the same every run.
constexpr long long kGlpkBudget = 10000;
constexpr int kGlpkNodes = 1000;
// Larger models go to Cbc at once: there GLPK's simplex iterations cost more than Clp's, and the
// budget could be spent on the relaxation alone.
constexpr size_t kGlpkMostNonzeros = 20000;

// The widest spread of matrix coefficients from which Cbc is left out. Its preprocessing and
// cut generators work to absolute tolerances: on a model with coefficients from 1e-6 to 3e6
// and columns in the millions its search reported points that break rows by 1.8e7 and ran
// for minutes, while GLPK's search, whose tolerances are relative, settles it in seconds.
constexpr double kCbcSpread = 1e10;

// The spread of matrix coefficients from which an infeasible verdict is taken for the first
// engine's alone until the other finds no point either: over it the engines' rounding has
// rejected models that hold at an integer point (a spread of 1.2e9, x2 held at its bound of
// 11 through a chain of 0.00055 and 450000).
constexpr double kDoubtSpread = 1e6;

// The nodes and simplex iterations of the search that confirms an optimum over widely spread
// coefficients (confirmOptimum).
constexpr int kConfirmNodes = 1000;
// An integer optimum is confirmed by the library's own search from this spread of the
// coefficients: the engines' tolerances take a term for none there (0.0008 X6 beside 8e6 X2,
// a spread of 1e10 to its rounding, left GLPK's optimum 8e-6 short, seed 19126).
constexpr double kConfirmSpread = 0.99e10;
// From this spread the same search may refute an optimum, with a better point that holds on
// the model to its sides, without being asked to confirm it: GLPK's node LP under its scaling
// took a reduced cost of -0.046 on the free X2 for none over coefficients from 4e-6 to 1500, a
// spread of 3.8e8, and proved -24049.75 where -24050.0001 holds (seed 33622). Below
// kConfirmSpread the search's relaxations, to Clp's tolerances, meet points past the rows'
// rounding that it cannot tell from better ones, and an optimum it does not refute stands.
constexpr double kRefuteSpread = 1e8;
constexpr long long kConfirmIterations = 100000;

// True when the nonzero coefficients of the matrix span more than the given spread.
bool wideSpread(const brmip::LinearProblem& p, double spread = kCbcSpread) {
  double lo = 0, hi = 0;
  for (double v : p.value) {
    double a = std::fabs(v);
    if (a == 0) continue;
    if (lo == 0 || a < lo) lo = a;
    hi = std::max(hi, a);
  }
  return lo > 0 && hi > spread * lo;
}

// The power of ten, up to 10^6, that makes a a whole number below 2^53; 7 when none does.
int decimalPlaces(double a) {
  double t = std::fabs(a);
  for (int k = 0; k <= 6; k++, t *= 10) {
    if (t >= 9007199254740992.0) return 7;
    if (std::fabs(t - std::round(t)) <= 1e-9 * std::max(1.0, t)) return k;
  }
  return 7;
}

// True when some row holds integer columns only, with coefficients of at most six decimals,
// and no multiple of the greatest common divisor of its terms lies within its bounds
// (2*x - 4*y = 1, or 0.2*x - 0.4*y = 0.1): no integer point meets it, which proves the model
// infeasible whatever its relaxation (an unbounded one sends the engines searching without
// end). Rows whose terms are multiples of one another are taken together, their bounds
// intersected (x - y >= 0.3 with x - y <= 0.3). A bound is missed only by more than a point's
// check allows.
bool rowNoIntegerMeets(const brmip::LinearProblem& p) {
  std::vector<int> places(p.nrows, 0);   // 7: a continuous column or no exact decimal
  for (int j = 0; j < p.ncols; j++)
    for (int k = p.start[j]; k < p.start[j + 1]; k++) {
      int& d = places[p.index[k]];
      if (p.value[k] != 0 && d < 7) d = p.integer[j] ? std::max(d, decimalPlaces(p.value[k])) : 7;
    }
  // each row's terms as whole numbers, row by row in column order
  std::vector<int> rstart(p.nrows + 1, 0);
  for (int j = 0; j < p.ncols; j++)
    for (int k = p.start[j]; k < p.start[j + 1]; k++)
      if (p.value[k] != 0 && places[p.index[k]] < 7) ++rstart[p.index[k] + 1];
  for (int i = 0; i < p.nrows; i++) rstart[i + 1] += rstart[i];
  std::vector<int> rcol(rstart[p.nrows]), fill(rstart.begin(), rstart.end() - 1);
  std::vector<long long> rval(rstart[p.nrows]);
  std::vector<long long> g(p.nrows, 0);
  for (int j = 0; j < p.ncols; j++)
    for (int k = p.start[j]; k < p.start[j + 1]; k++) {
      const int i = p.index[k];
      if (p.value[k] == 0 || places[i] == 7) continue;
      const double w = std::round(p.value[k] * std::pow(10.0, places[i]));
      if (std::fabs(w) >= 9007199254740992.0) {
        places[i] = 7;
        continue;
      }
      const int q = fill[i]++;
      rcol[q] = j;
      rval[q] = static_cast<long long>(w);
      g[i] = std::gcd(g[i], std::llabs(rval[q]));
    }
  // each row as sum c_j x_j within [lo, hi], c whole numbers without a common divisor, the first
  // positive; the bounds widened by the check's allowance
  struct Span {
    uint64_t key;
    int row;
    double lo, hi;
  };
  std::vector<Span> spans;
  for (int i = 0; i < p.nrows; i++) {
    if (places[i] == 7 || g[i] == 0) continue;
    const double lb = p.rowlb[i], ub = p.rowub[i];
    const bool hasLo = std::fabs(lb) < 1e15, hasHi = std::fabs(ub) < 1e15;
    if (!hasLo && !hasHi) continue;
    const double d = static_cast<double>(g[i]) / std::pow(10.0, places[i]);
    const long long sign = rval[rstart[i]] < 0 ? -1 : 1;
    uint64_t h = 1469598103934665603ULL;
    for (int q = rstart[i]; q < rstart[i + 1]; q++) {
      rval[q] = sign * rval[q] / g[i];
      h = (h ^ static_cast<uint64_t>(rcol[q])) * 1099511628211ULL;
      h = (h ^ static_cast<uint64_t>(rval[q])) * 1099511628211ULL;
    }
    double lo = hasLo ? (lb - 1e-5 * (1.0 + std::fabs(lb))) / d : -1e300;
    double hi = hasHi ? (ub + 1e-5 * (1.0 + std::fabs(ub))) / d : 1e300;
    if (sign < 0) std::swap(lo, hi), lo = -lo, hi = -hi;
    spans.push_back({h, i, lo, hi});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.key < b.key; });
  const auto same = [&](int a, int b) {
    return rstart[a + 1] - rstart[a] == rstart[b + 1] - rstart[b] &&
           std::equal(rcol.begin() + rstart[a], rcol.begin() + rstart[a + 1], rcol.begin() + rstart[b]) &&
           std::equal(rval.begin() + rstart[a], rval.begin() + rstart[a + 1], rval.begin() + rstart[b]);
  };
  for (size_t a = 0; a < spans.size();) {
    size_t e = a + 1;
    while (e < spans.size() && spans[e].key == spans[a].key) ++e;
    // within a group of one key, each row with those of its terms (a group of many rows is
    // compared within its first 64 only, so the check stays linear)
    const size_t last = std::min(e, a + 64);
    for (size_t u = a; u < e; u++) {
      double lo = spans[u].lo, hi = spans[u].hi;
      for (size_t v = a; u < last && v < last; v++)
        if (v != u && same(spans[u].row, spans[v].row)) lo = std::max(lo, spans[v].lo), hi = std::min(hi, spans[v].hi);
      if (lo > -1e299 && hi < 1e299 && std::ceil(lo) > hi) return true;
    }
    a = e;
  }
  return false;
}

// Which engine ended a solve.
enum class Engine { glpk, cbc };

// The settings of a further search after one that took done: s within what is left of its
// time limit.
brmip::MipSettings remaining(const brmip::MipSettings& s, const brmip::MipProgress& done) {
  brmip::MipSettings t = s;
  if (s.seconds >= 0) t.seconds = std::max(0.0, s.seconds - done.seconds);
  return t;
}

// Solves with GLPK first when the settings allow it, then with Cbc when GLPK leaves the model,
// from GLPK's best point when it has one, the limits reduced by what GLPK spent and its counts
// added to Cbc's. A model of widely spread coefficients stays with GLPK, which searches it
// to an integrality tolerance of at least 1e-5: over columns in the millions a tighter one
// branches on the rounding of the relaxation's values without end (the point reported is
// rounded and checked in any case).
Engine solveMipEngines(const brmip::LinearProblem& p, const brmip::MipSettings& s, const brmip::MipCallback& cb,
                       brmip::MipResult& r) {
  // A hurdle is a cut-off only Cbc takes; an iteration limit counts Cbc's iterations, which
  // find a first point sooner than GLPK's; a large model is Cbc's too.
  if (s.hurdle || s.iterations >= 0 || p.index.size() > kGlpkMostNonzeros) {
    brmip::solveMipCbc(p, s, cb, r);
    return Engine::cbc;
  }
  brmip::MipResult first;
  if (wideSpread(p)) {
    brmip::MipSettings g = s;
    g.inttol = std::max(g.inttol, 1e-5);
    if (brmip::solveMipGlpk(p, g, cb, 1LL << 60, 1 << 30, first)) {
      r = std::move(first);
      return Engine::glpk;
    }
  } else if (brmip::solveMipGlpk(p, s, cb, kGlpkBudget, kGlpkNodes, first)) {
    r = std::move(first);
    return Engine::glpk;
  }
  brmip::MipSettings rest = remaining(s, first.last);
  rest.start = std::move(first.x);
  if (s.iterations >= 0) rest.iterations = std::max(0LL, s.iterations - first.last.iterations);
  brmip::solveMipCbc(p, rest, cb, r);
  if (r.code == BRERR_INTERNAL && !rest.start.empty()) {
    // Cbc failed inside: GLPK's checked point is what the search has found
    r.x = rest.start;
    r.status = 5;
    r.objective = brmip::objectiveAt(p, r.x);
    r.bound = first.bound;
  }
  addWork(r.last, first.last);
  return Engine::cbc;
}

// Whether x holds on the model (integerPointHolds at tol), as it stands or with its continuous
// columns moved onto the bounds they pass: a simplex leaves a column beyond its bound by its
// tolerance, and a row that holds the column there then misses by that times its coefficient
// (Cbc's x1 = -2.1e-7 against x1 >= 0 missed 650 * x1 >= 0 by 1.4e-4, where x1 = 0 meets every
// row exactly). x becomes the point that holds.
bool holdsOnBounds(const brmip::LinearProblem& p, std::vector<double>& x, double tol = 1e-5) {
  std::vector<double> y = x;
  if (brmip::integerPointHolds(p, y, tol)) {
    x = std::move(y);
    return true;
  }
  y = x;
  bool moved = false;
  for (int j = 0; j < p.ncols && j < static_cast<int>(y.size()); j++) {
    if (p.integer[j]) continue;
    const double v = std::clamp(y[j], p.collb[j], std::max(p.collb[j], p.colub[j]));
    moved = moved || v != y[j];
    y[j] = v;
  }
  if (!moved || !brmip::integerPointHolds(p, y, tol)) return false;
  x = std::move(y);
  return true;
}

// Confirms the point of an integer solve against the model before anything is reported. A
// point that fails, as it stands and on its bounds (holdsOnBounds), is repaired: its integer
// columns fixed, the continuous ones solved again.
// The repaired point keeps an optimal status only when it is as good as the search's bound.
// False when no confirmed point is left (the point and its status are then dropped).
bool confirmPoint(const brmip::LinearProblem& p, const brmip::MipSettings& s, brmip::MipResult& r) {
  if (r.x.empty()) return true;
  std::vector<double> x = r.x;
  bool held = holdsOnBounds(p, x);
  if (!held) {
    x = r.x;
    const ClpEngine* e = clpEngine();
    held = e && e->fixedLpPoint(p, x) && holdsOnBounds(p, x);
  }
  if (!held) {
    r.x.clear();
    r.status = 12;
    return false;
  }
  double z = brmip::objectiveAt(p, x);
  if (r.status == 1 && z != r.objective) {
    double gap = std::max({s.absgap, s.relgap * std::fabs(z), 1e-9 * (1.0 + std::fabs(z))});
    if ((z - r.bound) * p.sense > gap) r.status = 5;
    else r.bound = z;
  }
  r.x = std::move(x);
  r.objective = z;
  return true;
}

// Columns in no row whose cost improves the objective without a bound in that direction.
std::vector<int> runawayColumns(const brmip::LinearProblem& p) {
  std::vector<int> out;
  for (int j = 0; j < p.ncols; j++) {
    if (p.start[j + 1] > p.start[j]) continue;
    double c = p.sense < 0 ? -p.cost[j] : p.cost[j];   // as minimised
    if ((c < 0 && p.colub[j] >= 1e30) || (c > 0 && p.collb[j] <= -1e30)) out.push_back(j);
  }
  return out;
}

// True when some column improves the objective without end from any point (see
// unstoppable_column).
bool unstoppableColumn(const brmip::LinearProblem& p) {
  return unstoppable_column(p.start, p.index, p.value, p.collb, p.colub, p.cost, p.rowlb, p.rowub, p.sense);
}

// True when the relaxation has a ray of a column whose rows other columns relax (see
// lp_absorbed_ray).
bool absorbedRay(const brmip::LinearProblem& p) {
  return !lp_absorbed_ray(lp_arrays_of(p, p.collb, p.colub), p.sense < 0 ? -1.0 : 1.0).empty();
}

using brmip::improvesOpen;
using brmip::openImprovingColumn;

// True when some such column's cost is small beside the largest cost or the column's largest
// entry (at most 1e-4 of either): the engines' tolerances can take such a cost for none, and
// with it a ray.
bool tinyOpenCost(const brmip::LinearProblem& p) {
  double cmax = 1.0;
  for (int j = 0; j < p.ncols; j++) cmax = std::max(cmax, std::fabs(p.cost[j]));
  for (int j = 0; j < p.ncols; j++) {
    if (!improvesOpen(p, j)) continue;
    double big = cmax;
    for (int k = p.start[j]; k < p.start[j + 1]; k++) big = std::max(big, std::fabs(p.value[k]));
    if (std::fabs(p.cost[j]) <= 1e-4 * big) return true;
  }
  return false;
}

// An integer point and an improving ray of the relaxation make the model unbounded (its data
// are rational, so the ray's integer multiples from that point stay feasible): an optimal or
// feasible status stands only when the relaxation has no such ray. An engine's preprocessing
// can hide one (GLPK's took a model with an improving ray for one with a finite optimum).
void ruleOutRay(const brmip::LinearProblem& p, brmip::MipResult& r) {
  // a column that nothing stops is such a ray, on its own; so is one whose rows other columns
  // relax without end (x2 = 5e9 x1 keeps a row of -1e6 x1 + 0.0002 x2)
  if ((r.status == 1 || r.status == 5) && !r.x.empty() && r.code == 0 &&
      (unstoppableColumn(p) || (openImprovingColumn(p) && absorbedRay(p)))) {
    r.status = 4;
    r.bound = p.sense < 0 ? 1e30 : -1e30;
    return;
  }
  // (only with a column whose cost improves in a direction its bounds leave open, and only
  // over widely spread coefficients or beside such a column's tiny cost, where the engines'
  // own relaxations were seen to miss a ray, or after a search whose root LP stopped short of
  // optimal: GLPK's ended "optimal" with a free column of cost 800 nonbasic at 0 where the
  // rows let it run down at a gain, and its search proved a false optimum on that bound.
  // Elsewhere the engines' verdict on the relaxation stands, and a small model keeps Clp's
  // module unloaded)
  if ((r.status != 1 && r.status != 5) || r.x.empty() || r.code != 0 || !openImprovingColumn(p) ||
      !(wideSpread(p) || tinyOpenCost(p) || r.shortLp))
    return;
  const ClpEngine* e = clpEngine();
  if (!e || !e->relaxationRay(p)) return;
  r.status = 4;
  r.bound = p.sense < 0 ? 1e30 : -1e30;
}

// The gap within which an objective z counts as another's: the search's own gaps, and a
// millionth of z.
double optimumGap(const brmip::MipSettings& s, double z) {
  return std::max({s.absgap, s.relgap * std::fabs(z), 1e-6 * (1.0 + std::fabs(z))});
}

// How far x passes each bound and each row's sides beyond their rounding: to 1e-12 of the
// side's own size, and the rounding of the row's terms beside that. A node's optimum can meet a
// row or a bound only to the tolerances its relaxation was solved to, and better the point by
// what it gains there: a window 0.003 wide over terms of 4e8 met to 1e-9 of the terms, 0.15 off
// (seed 13828), which holdsStrictly lets pass; a side of -34500081.45 passed by 0.02, 6e-10 of
// it, for a gain of 0.12 (seed 3466); x6 = -3.99999999957 past its bound of -4, which let an
// integer column step by 2 for a gain of 1.4e6 (seed 8310).
SideMisses missesPastRounding(const brmip::LinearProblem& p, const std::vector<double>& x) {
  return lp_side_misses(lp_view(p), x.data(), MissAllowance::rounding);
}

// How far x passes each bound and each row's sides beyond what the doubles of the data leave
// from their decimals: half a rounding step of the side, and of each coefficient times its
// column's value. A point that meets its decimal data exactly can miss their doubles by that
// much, and no more.
SideMisses missesPastData(const brmip::LinearProblem& p, const std::vector<double>& x) {
  return lp_side_misses(lp_view(p), x.data(), MissAllowance::data);
}

// Whether x meets every bound and every row to its sides, beyond their rounding nothing missed
// (missesPastRounding).
bool holdsToItsSides(const brmip::LinearProblem& p, const std::vector<double>& x) {
  return !missesPastRounding(p, x).any;
}

// Whether x's gain over y is what x's misses of its rows and bounds are worth at the prices of
// the LP its integer columns fixed leave: then it gains only by the tolerances it met them to. A
// miss counts where it passes what the data's own doubles leave (missesPastData), not only the
// rows' rounding: a row priced high turns a miss that rounding lets pass into a gain. x6 =
// 3.000001 meets 2000 x5 - 0.009 x6 = -6000.027 to 9e-9, 1.5e-12 of its terms, where x5 = -3 holds
// x6 at 3; at R9's price of 3.3e13 (900 x6 beside -3e-05 x1 in the next rows) that is worth a gain
// of 3e5 (seed 22664). x6 = 2.9999998 meets the other side to 1.8e-9, within 1e-12 of it, and took
// x1 from 6.0001 to 0 for 60000; x6 = 3.0000000001164 meets it to 1.05e-12, past the 7.9e-13 its
// doubles leave, and gained 33 (e2e mip_gain_at_rounding).
bool pricedResiduals(const brmip::LinearProblem& p, const std::vector<double>& x, const std::vector<double>& y) {
  const double gain = (brmip::objectiveAt(p, y) - brmip::objectiveAt(p, x)) * p.sense;
  std::vector<double> duals, red;
  const ClpEngine* e = clpEngine();
  if (!e || !e->fixedLpDuals(p, x, duals, red)) return false;
  const SideMisses m = missesPastData(p, x);
  long double worth = 0.0L;
  for (int j = 0; j < p.ncols; j++)
    if (!p.integer[j]) worth += std::fabs(static_cast<long double>(red[j])) * m.col[j];
  for (int i = 0; i < p.nrows; i++) worth += std::fabs(static_cast<long double>(duals[i])) * m.row[i];
  return 2.0L * worth >= gain;
}

// Whether x betters y by more than the search's gap and a millionth of it, and by more than its
// residuals are worth (pricedResiduals); y becomes x when it does.
bool betters(const brmip::LinearProblem& p, const brmip::MipSettings& s, std::vector<double>& x,
             std::vector<double>& y) {
  const double z = brmip::objectiveAt(p, y), zx = brmip::objectiveAt(p, x);
  if (!((z - zx) * p.sense > optimumGap(s, z)) || pricedResiduals(p, x, y)) return false;
  y = std::move(x);
  return true;
}

// The LP left when x's integer columns are held, its optimum into x, solved by Clp's simplex and,
// where that optimum meets some row or bound only to the simplex's tolerance (holdsToItsSides),
// once more after Clp's presolve, whose optimum takes x's place when it meets every row and bound
// to its sides: R2, -0.003 x5 - 7e-06 x2 = -0.014965 with x2 held at -5, fixes x5 = 5, and the
// simplex met it only to 8e-11, within its tolerance, at x5 = 5 + 2.7e-8, which 100000 x5 beside
// -8e-05 x1 in R1 turned into x1 = -33.3 and a gain of 166666 (seed 37140). Where the first
// solve finds no optimum the presolved one is asked (the scaled dual simplex called a fixed LP
// infeasible whose rows leave x5 a sliver of 2.5e-7, seed 65480); false when neither finds one.
bool sidesFixedLpPoint(const ClpEngine& e, const brmip::LinearProblem& p, std::vector<double>& x) {
  std::vector<double> y = x;
  if (!e.fixedLpPoint(p, x)) return e.fixedLpPointPresolved(p, x);
  if (holdsToItsSides(p, x)) return true;
  if (e.fixedLpPointPresolved(p, y) && holdsOnBounds(p, y, 1e-9) && holdsToItsSides(p, y)) x = std::move(y);
  return true;
}

// Whether the point's continuous columns, its integer ones held, improve its objective by
// more than the search's gap and a millionth of it: then the point is no optimum, whatever
// bound the search gave. (Less than that the fixed LP finds within the rows' own rounding, a
// row of terms of 6e6 taking 1e-9 of them.) y becomes the improved point when they do. The
// fixed LP's optimum is one that holds to its sides where the presolve finds one
// (sidesFixedLpPoint): the simplex's x1 = 1.999999, 9e-11 off -0.0001 x1 - 8e-06 x3 =
// -0.000264 with x3 held at 8, "improved" Cbc's optimum by 16.5 through 300000 x1 in another
// row, and that point was reported as a feasible one in its place (seed 36495 unreduced).
bool continuousImproves(const brmip::LinearProblem& p, const brmip::MipSettings& s, std::vector<double>& y) {
  if (brmip::allInteger(p)) return false;
  const ClpEngine* e = clpEngine();
  std::vector<double> x = y;
  // The improved point must meet the bounds and rows to their rounding (1e-9 of the bound,
  // beside 1e-9 of the terms), not to the 1e-5 that a point of a perturbed simplex is allowed:
  // R4's 180.00008, missed by 8e-5, would otherwise let a cost of -8e-6 "improve" on the optimum.
  return e && sidesFixedLpPoint(*e, p, x) && holdsOnBounds(p, x, 1e-9) && betters(p, s, x, y);
}

// Whether x, in a model of integer columns only, meets every row and bound to its sides
// (holdsToItsSides): the rows' activities at such a point are exact, so one that misses a row
// by more is no point of the model, however small beside the row's terms. True for a model
// with a continuous column, whose points a simplex leaves to its own tolerances.
bool wholeToItsSides(const brmip::LinearProblem& p, const std::vector<double>& x) {
  return !brmip::allInteger(p) || holdsToItsSides(p, x);
}

// Over widely spread coefficients, whether the point's objective stands only at the engine's
// tolerances: rounded, the point meets some bound or row only to the tolerances, not to its
// side (holdsToItsSides), and with its integer columns held the best its continuous columns
// reach is worse by more than the search's gap. y becomes that point when it holds on the
// model. An integer column 5.6e-11 past 6 let 8000000 x1 beside 5e-05 x2 in an equality take
// x2 to -6 for 810, where x1 = 6 holds x2 at 3 and 270 (seed 23948 unreduced); rounded, the
// point still met the row to 1e-9 of its terms. A point that holds to its sides stands as it
// is: the fixed LP can stop short of it (a column of cost -3e-6 at -3e8, seed 6418).
bool continuousFallsShort(const brmip::LinearProblem& p, const brmip::MipSettings& s, std::vector<double>& y) {
  if (brmip::allInteger(p) || !wideSpread(p)) return false;
  std::vector<double> x = y;
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j]) x[j] = std::round(x[j]);
  const bool loose = !holdsToItsSides(p, x);
  if (!loose && !missesPastData(p, x).any) return false;
  const ClpEngine* e = clpEngine();
  x = y;
  if (!e || !sidesFixedLpPoint(*e, p, x) || !holdsOnBounds(p, x, 1e-9)) return false;
  const double z = brmip::objectiveAt(p, y);
  if (!((brmip::objectiveAt(p, x) - z) * p.sense > optimumGap(s, z))) return false;
  // A point within its sides' rounding that still misses its data's own doubles gives way only
  // when that miss, at the fixed LP's prices, is worth what it gains (pricedResiduals): x5 =
  // -2.000375 met -40000 x2 + 2e-05 x5 + ... >= -120024.0001975 to 7.5e-9, 6e-14 of its side,
  // and at that row's price of 1.5e10 gained 112.5 over x5 = -2, which the row holds (seed 65480).
  if (!loose && !pricedResiduals(p, y, x)) return false;
  y = std::move(x);
  return true;
}

// The relaxation's optimum into x, solved on its own with its open prices taken on; false when
// there is none.
bool relaxationOptimum(const ClpEngine& e, const brmip::LinearProblem& p, std::vector<double>& x) {
  brmip::LinearProblem relaxed = p;
  std::fill(relaxed.integer.begin(), relaxed.integer.end(), 0);
  return e.fixedLpPoint(relaxed, x) || e.fixedLpPointUnscaled(relaxed, x);
}

// Whether x, its integer columns rounded, holds on the model to the rounding of its rows
// (holdsOnBounds at 1e-9): as it stands (unless solveFirst), or with its continuous columns
// solved again, its integer ones held, by Clp's scaled simplex and then by the unscaled one.
// x becomes the first such point; it is left as it was when none holds.
bool holdsStrictly(const brmip::LinearProblem& p, std::vector<double>& x, bool solveFirst = false) {
  if (static_cast<int>(x.size()) != p.ncols) return false;
  std::vector<double> y = x;
  if (!solveFirst && holdsOnBounds(p, y, 1e-9)) {
    x = std::move(y);
    return true;
  }
  const ClpEngine* e = brmip::allInteger(p) ? nullptr : clpEngine();
  if (e)
    for (auto solve : {e->fixedLpPoint, e->fixedLpPointUnscaled}) {
      y = x;
      if (solve(p, y) && holdsOnBounds(p, y, 1e-9)) {
        x = std::move(y);
        return true;
      }
    }
  y = x;
  if (solveFirst && holdsOnBounds(p, y, 1e-9)) {
    x = std::move(y);
    return true;
  }
  return false;
}

// Over widely spread coefficients, or after a search one of whose LPs stopped short of optimal
// (shortLp), whether the relaxation's optimum, solved on its own with its
// open prices taken on, is an integer point that holds and betters y as continuousImproves
// asks: the search's relaxations can stop short where that solve does not (a price of 5e-11 on
// a column the rows let run to 4e10 kept an integer column at -1 where 3 is the optimum). Only
// an integer optimum of the relaxation counts: a fractional one rounded can meet the rows of
// such a model only to their rounding, and "improve" on the true optimum so. Nor does one
// integral only to 1e-9 unless, rounded, it meets every row and bound to its sides
// (holdsToItsSides), as it stands or with its continuous columns solved again: x4 =
// -0.99999999992 beside -8e-05 x2 in -8e-05 x2 - 8000000 x4 = 7999999.99936 let x2 run from 8,
// the only point, to 0, and rounded the point missed the row by 6.4e-4, 8e-11 of its terms
// (seed 26286). y becomes that point when it does.
bool relaxationImproves(const brmip::LinearProblem& p, const brmip::MipSettings& s, std::vector<double>& y,
                        bool shortLp) {
  if (!wideSpread(p) && !shortLp) return false;
  const ClpEngine* e = clpEngine();
  std::vector<double> x;
  if (!e || !relaxationOptimum(*e, p, x)) return false;
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j] && std::fabs(x[j] - std::round(x[j])) > 1e-9 * std::max(1.0, std::fabs(x[j]))) return false;
  if (!holdsOnBounds(p, x, 1e-9)) return false;
  if (!holdsToItsSides(p, x)) {
    if (brmip::allInteger(p) || !e->fixedLpPoint(p, x) || !holdsOnBounds(p, x, 1e-9) || !holdsToItsSides(p, x))
      return false;
  }
  return betters(p, s, x, y);
}

// Over widely spread coefficients, an infeasible verdict is refuted by the relaxation's optimum,
// its integer columns rounded and the continuous ones solved again, when that point holds on
// the model's rows to their rounding: both engines rejected, by their rounding, a model of
// x1 = 0, x2 = -1, x4 = -1 beside 0.4 x7 = 2 - 0.00095 x1 and -7.5e-6 x7 - 50000 x6 =
// -250000.0000375, whose relaxation's optimum has x1 at 2e-5. The relaxation and the point are
// solved unscaled where the scaled simplex finds no optimum: both engines and Clp's scaled
// simplex called a model infeasible whose only point, x1 = -3, x2 = 6, x3 = 0, meets
// 200000 x1 - 0.0025 x2 = -600000.015 and two rows at their bounds exactly (seed 14606). A
// point as good as the relaxation's optimum is the optimum. Otherwise the search goes on from
// the point without the engines' preprocessing, and its optimum replaces the point when it
// holds and is as good; otherwise the point is reported as a feasible one. In a model of
// integer columns only, each point must meet the rows to their sides (wholeToItsSides). True,
// with r holding the outcome, when the verdict is refuted.
bool relaxationRefutesInfeasible(const brmip::LinearProblem& p, const brmip::MipSettings& s,
                                 const brmip::MipCallback& cb, brmip::MipResult& r) {
  if (r.status != 3 || r.code != 0 || !wideSpread(p, kDoubtSpread)) return false;
  const ClpEngine* e = clpEngine();
  std::vector<double> x;
  if (!e || !relaxationOptimum(*e, p, x)) return false;
  const double relaxed = brmip::objectiveAt(p, x);
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j]) x[j] = std::round(x[j]);
  if (!holdsStrictly(p, x, true) || !wholeToItsSides(p, x)) return false;
  if (const double z = brmip::objectiveAt(p, x); (z - relaxed) * p.sense <= optimumGap(s, z)) {
    r.status = 1;
    r.x = std::move(x);
    r.objective = r.bound = z;
    return true;
  }
  brmip::MipSettings again = remaining(s, r.last);
  again.presolve = false;
  again.start = x;
  brmip::MipResult found;
  brmip::solveMipCbc(p, again, cb, found);
  addWork(found.last, r.last);
  std::vector<double> z = found.x;
  if (found.status == 1 && found.code == 0 && holdsStrictly(p, z) && wholeToItsSides(p, z) &&
      (brmip::objectiveAt(p, z) - brmip::objectiveAt(p, x)) * p.sense <= 0) {
    r = std::move(found);
    r.x = std::move(z);
    r.objective = r.bound = brmip::objectiveAt(p, r.x);
    return true;
  }
  r.last = found.last;
  r.x = std::move(x);
  r.objective = brmip::objectiveAt(p, r.x);
  r.status = 5;
  r.bound = p.sense < 0 ? 1e30 : -1e30;
  return true;
}

// The least coefficient of an integer column that tightenBigCoefficients cuts: at the engines'
// integrality tolerance of 1e-6 one of 1000 is worth 1e-3 on its row.
constexpr double kCutCoefficient = 1000;

// Over widely spread coefficients, and where an infeasible verdict of the engines fell
// (doubted), an optimum stands only when the library's own search confirms it: a plain branch
// and bound over Clp's relaxations whose every bound and verdict holds on the model
// (clpPlainSearch) finds nothing better by more than the search's gap. The engines'
// relaxations and cuts over such coefficients can cut off what holds, and their verdicts
// agree with each other: both ended "optimal" at 4934.6 on a model whose relaxation reaches
// 8.64e7 and which holds exactly at 85066217.16 (Cbc's root cuts took its bound from 8.64e7
// to 4999.6, and Cbc without cuts or preprocessing proved 4934.6 as well, seed 13828). A
// relaxation whose bound is no better settles it at the root. The point must hold on the
// model to the rounding of its rows (holdsOnBounds at 1e-9), as it stands or with its
// continuous columns solved again. An integral optimum of a node that betters the point,
// holds so and meets every bound and row to 1e-12 of its sides (holdsToItsSides) is taken in its
// place, and searched from in turn (a few times at most): GLPK's root
// took a reduced cost of 0.3 beside costs of 6e6 for none and proved 42599650 optimal where
// 42599998.8355 holds (seed 19126). A point that holds only to the engine's tolerances gives
// way to the search's own first integral node optimum that holds, when that is confirmed. An
// optimum not confirmed so is reported as a feasible point, with no bound. From
// kRefuteSpread to kConfirmSpread the search only refutes: an optimum stands unless a better
// point that holds to its sides takes its place. The search is a check, not counted in the
// solve's work.
void confirmOptimum(const brmip::LinearProblem& p, const brmip::MipSettings& s, double seconds, bool doubted,
                    brmip::MipResult& r) {
  if (r.status != 1 || r.code != 0 || r.x.empty() || !(doubted || wideSpread(p, kRefuteSpread))) return;
  // (below kConfirmSpread the search only refutes: see kRefuteSpread)
  const bool confirm = doubted || wideSpread(p, kConfirmSpread);
  const auto t0 = std::chrono::steady_clock::now();
  const auto left = [&] {
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    return seconds < 0 ? -1.0 : std::max(0.0, seconds - d.count());
  };
  // An optimum whose objective its continuous columns reach only at the tolerances gives way to
  // the point they reach that holds to its sides (continuousFallsShort), whichever search found
  // it: Cbc's point that refuted GLPK's verdict of infeasible on seed 37140 was one.
  if (std::vector<double> y = r.x; continuousFallsShort(p, s, y)) {
    r.x = std::move(y);
    r.objective = brmip::objectiveAt(p, r.x);
  }
  brmip::MipResult before;   // what stands when the search, only refuting, refutes nothing
  if (!confirm) before = r;
  const ClpEngine* e = clpEngine();
  bool held = e && holdsStrictly(p, r.x);
  // A point that misses a row by more than its rounding, even with its continuous columns
  // solved again, has nothing to be confirmed by: the search starts over without it, and its
  // first integral node optimum that holds to its sides takes its place when the search then
  // confirms that one (or a point it meets from there); otherwise the point stays as it was.
  // GLPK took 5e-05 * x3 beside 800000 * x1 in an equality of integer columns only for none,
  // and x3 = 9, which misses it by 2e-4, for 8999100 where x3 = 5 and 4999100 hold. The first
  // such node need not be the optimum (x4 = 2 and -4000.04 where x4 = 3 holds at -5998.24).
  if (!confirm && !held) {
    r = std::move(before);
    return;
  }
  // The searches run over the model with its big coefficients cut where that keeps its integer
  // points (tightenBigCoefficients): nothing better there is nothing better here. Their points
  // are checked against the model itself.
  brmip::LinearProblem q;
  const brmip::LinearProblem& searched = brmip::tightenBigCoefficients(p, kCutCoefficient, q) ? q : p;
  std::vector<double> kept;
  if (e && !held) {
    std::vector<double> found;
    const double none = p.sense < 0 ? -1e300 : 1e300;
    if (!e->plainSearch(searched, none, optimumGap(s, r.objective), kConfirmNodes, kConfirmIterations, left(), found) &&
        !found.empty() && holdsStrictly(p, found) && holdsToItsSides(p, found)) {
      kept = std::move(r.x);
      r.x = std::move(found);
      held = true;
    }
  }
  r.objective = brmip::objectiveAt(p, r.x);
  std::vector<double> better;
  bool refuted = false;   // a better point that holds took the optimum's place
  for (int round = 0; held && round < 4; round++) {
    if (e->plainSearch(searched, r.objective, optimumGap(s, r.objective), kConfirmNodes, kConfirmIterations, left(),
                       better)) {
      if (!confirm && !refuted) r = std::move(before);
      r.bound = r.objective;
      return;
    }
    held = !better.empty() && holdsStrictly(p, better) && holdsToItsSides(p, better) &&
           betters(p, s, better, r.x);
    refuted = refuted || held;
    r.objective = brmip::objectiveAt(p, r.x);
  }
  if (!confirm && !refuted) {
    r = std::move(before);
    return;
  }
  if (!kept.empty()) {
    r.x = std::move(kept);
    r.objective = brmip::objectiveAt(p, r.x);
  }
  r.status = 5;
  r.bound = p.sense < 0 ? 1e30 : -1e30;
}

// Whether the library's own search (clpPlainSearch, over Clp's relaxations solved until a verdict
// holds on the model's rows) finds an integral node optimum that holds to its sides, for a
// model that the engines left without a point: r then takes it as an optimum for
// confirmOptimum to confirm, or report as a feasible point. Both engines called a model
// unbounded whose relaxation is bounded only at 1e19 (X4 <= 1e7 * X6 with X6 binary caps the
// integer X4, and -7e6 * X4 beside 6e-6 * X5 in a row then caps X5 near 1.16e19), and no
// ray of it bore that out.
bool plainSearchFindsPoint(const brmip::LinearProblem& p, const brmip::MipSettings& s, double seconds,
                           brmip::MipResult& r) {
  if (!r.x.empty() || r.code != 0) return false;
  const ClpEngine* e = clpEngine();
  if (!e) return false;
  brmip::LinearProblem q;
  const brmip::LinearProblem& searched = brmip::tightenBigCoefficients(p, kCutCoefficient, q) ? q : p;
  std::vector<double> found;
  const double none = p.sense < 0 ? -1e300 : 1e300;
  if (e->plainSearch(searched, none, optimumGap(s, 0.0), kConfirmNodes, kConfirmIterations, seconds, found) ||
      found.empty() || !holdsStrictly(p, found) || !holdsToItsSides(p, found))
    return false;
  r.x = std::move(found);
  r.objective = brmip::objectiveAt(p, r.x);
  r.status = 1;
  return true;
}

// Whether an integer column of a tiny cost beside the largest (1e-9 of it at most), moved the
// way its cost improves, to its bound or a whole step, with the continuous columns solved
// again, gives a point that holds and betters y as continuousImproves asks: the engines scale
// the costs to the largest and take a reduced cost under their tolerance for none (GLPK's root
// left x4, of cost 5e-5 beside 8e6, at -3 where its bound of -5 is better, seed 10075). Each
// such column moves on from where the one before left the point. y becomes the improved
// point when it betters y.
bool tinyCostStepImproves(const brmip::LinearProblem& p, const brmip::MipSettings& s, std::vector<double>& y) {
  double cmax = 0;
  for (int j = 0; j < p.ncols; j++) cmax = std::max(cmax, std::fabs(p.cost[j]));
  std::vector<int> tiny;
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j] && p.cost[j] != 0 && std::fabs(p.cost[j]) <= 1e-9 * cmax) tiny.push_back(j);
  if (tiny.empty()) return false;
  const bool whole = brmip::allInteger(p);
  const ClpEngine* e = whole ? nullptr : clpEngine();
  if (!whole && !e) return false;
  std::vector<double> best = y;
  double zbest = brmip::objectiveAt(p, best);
  for (int j : tiny) {
    const double dir = p.cost[j] * p.sense < 0 ? 1.0 : -1.0;   // the way the cost improves
    const double bound = dir > 0 ? std::floor(p.colub[j] + 1e-9) : std::ceil(p.collb[j] - 1e-9);
    const double from = std::round(best[j]);
    for (double v : {bound, from + dir}) {
      if (std::fabs(v) >= 1e15 || (v - from) * dir <= 0) continue;
      std::vector<double> x = best;
      x[j] = v;
      if (!whole && !e->fixedLpPoint(p, x)) continue;
      if (!holdsOnBounds(p, x, 1e-9)) continue;
      const double z = brmip::objectiveAt(p, x);
      if (!((zbest - z) * p.sense > 0)) continue;
      best = std::move(x);
      zbest = z;
      break;
    }
  }
  return betters(p, s, best, y);
}

// x, or x with its continuous columns solved again by Clp's ways, its integer ones held, the
// first that meets every row and bound to its sides (holdsToItsSides) at an objective within
// the search's gap of z; empty when none does.
std::vector<double> exactReach(const brmip::LinearProblem& p, const brmip::MipSettings& s, const std::vector<double>& x,
                               double z) {
  const auto holds = [&](std::vector<double>& y) {
    return holdsOnBounds(p, y, 1e-9) && holdsToItsSides(p, y) && std::fabs(brmip::objectiveAt(p, y) - z) <= optimumGap(s, z);
  };
  std::vector<double> y = x;
  if (holds(y)) return y;
  const ClpEngine* c = brmip::allInteger(p) ? nullptr : clpEngine();
  if (!c) return {};
  for (auto solve : {c->fixedLpPoint, c->fixedLpPointUnscaled, c->fixedLpPointPresolved}) {
    y = x;
    if (solve(p, y) && holds(y)) return y;
  }
  return {};
}

// A search that ends with no verdict, or with a point it could not prove, on a small model is
// settled by the relaxation solved exactly (GLPK's rational simplex), when that optimum's
// integer columns are whole numbers exactly and the point, as it stands or with its continuous
// columns solved again, meets every row and bound to its sides (holdsToItsSides) at the
// relaxation's objective: no integer point betters the relaxation, so that point is the optimum.
// One whole only to 5e-12 does not count: X5 = -3 + 4.5e-12 beside X6 = 3.000001 met
// 2000 X5 - 0.009 X6 = -6000.027, where X5 = -3 misses it by 9e-9 and the point's gain of
// 300000 is none (e2e mip_gain_at_rounding). Every method of Clp's, scaled or not, called the relaxation of a bounded model
// unbounded, along no ray that holds on its rows (R1 caps the free x5 near 5.045e11 only
// through 8e-06 of it beside 1000000 of the integer x3, at its bound of 10), and the search
// gave no verdict, where the exact optimum is whole (seed 47833). True when it settles r.
bool exactRelaxationSettles(const brmip::LinearProblem& p, const brmip::MipSettings& s, double seconds,
                            brmip::MipResult& r) {
  if (r.code != 0 || (r.status != 12 && r.status != 5) || seconds == 0 ||
      !brmip::exactFits(static_cast<long long>(p.index.size()), p.nrows, p.ncols))
    return false;
  brmip::ExactOptimum e;
  if (!brmip::exactLpOptimum(p, seconds < 0 ? brmip::kExactSeconds : std::min(seconds, brmip::kExactSeconds), e))
    return false;
  std::vector<double> x = e.x;
  if (static_cast<int>(x.size()) != p.ncols) return false;
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j] && x[j] != std::round(x[j])) return false;
  // The exact simplex can take a number of the data for a simple fraction near it, not the
  // double it is: a model whose optimum such nearby numbers move by more than the gap is not
  // settled so. Its prices tell how far: at 1e-9 of each row's side and terms, and of each
  // column's bound (a fixed LP of 2000 x5 - 0.009 x6 = -6000.027 beside 900 x6 at a price of
  // 3.3e13 was called infeasible, where it holds at x6 = 3.0000000000049).
  if (static_cast<int>(e.y.size()) != p.nrows || static_cast<int>(e.d.size()) != p.ncols) return false;
  {
    std::vector<long double> mag(p.nrows, 0.0L);
    for (int j = 0; j < p.ncols; j++)
      for (int k = p.start[j]; k < p.start[j + 1]; k++) mag[p.index[k]] += std::fabs(p.value[k] * x[j]);
    long double worth = 0.0L;
    const auto side = [](double lo, double hi) {
      return std::max(std::fabs(lo) < 1e30 ? std::fabs(lo) : 0.0, std::fabs(hi) < 1e30 ? std::fabs(hi) : 0.0);
    };
    for (int i = 0; i < p.nrows; i++)
      worth += std::fabs(static_cast<long double>(e.y[i])) * 1e-9L * (1.0L + side(p.rowlb[i], p.rowub[i]) + mag[i]);
    for (int j = 0; j < p.ncols; j++)
      worth += std::fabs(static_cast<long double>(e.d[j])) * 1e-9L * (1.0L + side(p.collb[j], p.colub[j]));
    const double z0 = brmip::objectiveAt(p, x);
    if (!(worth <= optimumGap(s, z0))) return false;
  }
  // The exact simplex hands its point over in doubles, and over such coefficients its
  // continuous columns can miss the rows past their rounding (the free x5 of 5.045e11 by 51, in
  // 8e-06 of it): then they are solved again by Clp, the integer columns held (exactReach).
  x = exactReach(p, s, x, brmip::objectiveAt(p, x));
  if (x.empty()) return false;
  const double z = brmip::objectiveAt(p, x);
  // (a point of the search's own that betters it would mean the exact optimum is none)
  if (r.status == 5 && !r.x.empty() && (brmip::objectiveAt(p, r.x) - z) * p.sense < -optimumGap(s, z)) return false;
  r.status = 1;
  r.x = std::move(x);
  r.objective = z;
  r.bound = z;
  return true;
}

// Whether the relaxation has an improving ray that holds on its rows (a column whose cost
// improves in a direction its bounds leave open first: without one there is none).
bool relaxationHasRay(const brmip::LinearProblem& p) {
  if (!openImprovingColumn(p)) return false;
  const ClpEngine* e = clpEngine();
  return e && e->relaxationRay(p);
}

// Whether a search's point, confirmed (confirmPoint), refutes a verdict of infeasible: in a
// model of integer columns only it must meet the rows to their sides (wholeToItsSides), not
// only to 1e-9 of their terms. GLPK's x2 = 5 missed 7000000 x1 + 0.0006 x2 = -27999999.9976
// by 6e-4, 2e-11 of its terms, after Cbc's verdict of infeasible, where x2 = 4 meets it and is
// the optimum (seed 26457 unreduced).
bool refutesInfeasible(const brmip::LinearProblem& p, const brmip::MipSettings& s, brmip::MipResult& r) {
  return !r.x.empty() && confirmPoint(p, s, r) && wholeToItsSides(p, r.x);
}

// On a small model with continuous columns and entries spread past brmip::kExactSpread, the LP
// its point's integer columns leave, solved by the exact simplex with every row in its
// decimals: that optimum, where its objective stands further than 1e-7 of it from the point's,
// is the point the model as written has at those integer columns, and it replaces the point,
// either way (the linear solve's rule). With X1
// integer, X2 = 3 - 4.1e-9 met 0.009 X2 >= 0.027 to its rounding, and each 1e-9 of X2 below 3
// freed X3 for 48000 through another row: the search's optimum -1500185 stood against the
// decimals' -1500192 at the same X1 (seed 63562). The search's bound of an optimum follows it.
// True when the point was replaced.
bool decimalFixedLpSettles(const brmip::LinearProblem& p, double seconds, brmip::MipResult& r) {
  if (r.code != 0 || (r.status != 1 && r.status != 5) || static_cast<int>(r.x.size()) != p.ncols || seconds == 0 ||
      brmip::allInteger(p) || static_cast<size_t>(p.ncols) + p.nrows > brmip::kExactSmall ||
      !wideSpread(p, brmip::kExactSpread))
    return false;
  brmip::LinearProblem q = p;
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j]) q.collb[j] = q.colub[j] = std::round(r.x[j]);
  brmip::ExactOptimum e;
  if (!brmip::exactLpOptimum(q, seconds < 0 ? brmip::kExactSeconds : std::min(seconds, brmip::kExactSeconds), e) ||
      std::isnan(e.decimal) || static_cast<int>(e.x.size()) != p.ncols)
    return false;
  const double exact = p.objconst + e.decimal;
  if (std::fabs(exact - r.objective) <= 1e-7 * (1.0 + std::fabs(exact))) return false;
  std::vector<double> x = e.x;
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j]) x[j] = q.collb[j];
  if (!holdsOnBounds(p, x, 1e-9)) return false;
  r.x = std::move(x);
  r.objective = brmip::objectiveAt(p, r.x);
  if (r.status == 1) r.bound = r.objective;
  return true;
}

// Solves the model and confirms its point; a point that neither holds nor can be repaired
// sends the model to the other engine (GLPK's whole search after Cbc, Cbc without
// preprocessing after GLPK), whose point is confirmed in turn.
void solveConfirmed(const brmip::LinearProblem& p, const brmip::MipSettings& s, const brmip::MipCallback& cb,
                    brmip::MipResult& r) {
  Engine e = solveMipEngines(p, s, cb, r);
  // An optimum whose continuous columns the rows let improve is none: its search's bound rests
  // on a relaxation that stopped short (GLPK's scaled root LP held a column of cost -5e-6 at 6
  // where the rows let it reach 1.8e7). Nor is one whose objective its continuous columns reach
  // only at the engine's tolerances (continuousFallsShort). The other engine searches from the
  // improved or the reachable point; without an optimum of its own that is as good, neither
  // improves nor falls short so, and gains on it by more than its misses of the rows are worth
  // (pricedResiduals), that point is reported as a feasible one, with no bound.
  if (std::vector<double> y = r.x;
      r.status == 1 && r.code == 0 && !y.empty() &&
      (continuousImproves(p, s, y) || relaxationImproves(p, s, y, r.shortLp) || tinyCostStepImproves(p, s, y) ||
       continuousFallsShort(p, s, y))) {
    brmip::MipSettings again = remaining(s, r.last);
    again.start = y;
    brmip::MipResult second;
    if (e == Engine::cbc) brmip::solveMipGlpk(p, again, cb, 1LL << 60, 1 << 30, second);
    else brmip::solveMipCbc(p, again, cb, second);
    addWork(second.last, r.last);
    std::vector<double> z = second.x;
    std::vector<double> w = z;
    const double gain = z.empty() ? -1.0 : (brmip::objectiveAt(p, y) - brmip::objectiveAt(p, z)) * p.sense;
    if (second.status == 1 && second.code == 0 && !z.empty() && holdsOnBounds(p, z) && gain >= 0 &&
        !(gain > optimumGap(s, brmip::objectiveAt(p, y)) && pricedResiduals(p, z, y)) &&
        !continuousImproves(p, s, z) && !continuousFallsShort(p, s, w)) {
      r = std::move(second);
      r.objective = brmip::objectiveAt(p, r.x);
      return;
    }
    r.last = second.last;
    r.status = 5;
    r.objective = brmip::objectiveAt(p, y);
    r.x = std::move(y);
    r.bound = p.sense < 0 ? 1e30 : -1e30;
    return;
  }
  // An infeasible verdict on widely spread coefficients may rest on an engine's rounding
  // (GLPK's preprocessing rejected a model that holds exactly at an integer point), and so
  // may an unbounded one without a ray of the relaxation that holds on its rows (Clp's
  // relaxation without its presolve took a model whose free column the rows fix for
  // unbounded): either stands only when the other engine finds no point either.
  const bool doubt = r.code == 0 && ((r.status == 3 && wideSpread(p, kDoubtSpread)) || (r.status == 4 && !relaxationHasRay(p)));
  // A search that failed inside Cbc (its process ended on an assertion) is GLPK's to redo.
  const bool failed = e == Engine::cbc && r.code == BRERR_INTERNAL;
  if (!doubt && !failed && (confirmPoint(p, s, r) || r.code == 2016)) return;
  brmip::MipSettings again = remaining(s, r.last);
  brmip::MipResult second;
  if (e == Engine::cbc) {
    again.inttol = std::max(again.inttol, 1e-5);
    brmip::solveMipGlpk(p, again, cb, 1LL << 60, 1 << 30, second);
  } else {
    again.presolve = false;
    brmip::solveMipCbc(p, again, cb, second);
  }
  addWork(second.last, r.last);
  const auto refutes = [&](brmip::MipResult& t) {
    return r.status == 3 ? refutesInfeasible(p, s, t) : !t.x.empty() && confirmPoint(p, s, t);
  };
  if (doubt && !refutes(second)) {
    r.last = second.last;  // the first verdict stands
    // With the presolve switched off both engines can miss the point their presolve finds
    // (Clp's relaxation called such a model unbounded, GLPK's search infeasible), and so can
    // Cbc's search without its preprocessing after GLPK's (the model of x2 held at 11 above):
    // one more search with it settles the doubt only by a point that holds on the model.
    if (s.presolve && e == Engine::cbc) return;
    brmip::MipSettings third = remaining(s, r.last);
    third.presolve = true;
    brmip::MipResult found;
    if (e == Engine::glpk) brmip::solveMipCbc(p, third, cb, found);
    else solveMipEngines(p, third, cb, found);
    addWork(found.last, r.last);
    if ((found.status == 1 || found.status == 5) && found.code == 0 && refutes(found))
      r = std::move(found);
    else
      r.last = found.last;
    return;
  }
  if (failed && second.status == 12 && second.x.empty() && !r.x.empty()) {
    r.last = second.last;  // GLPK has nothing more: the point found before Cbc failed stands
    confirmPoint(p, s, r);
    return;
  }
  r = std::move(second);
  confirmPoint(p, s, r);
}

// The largest coefficient of an integer column.
double largestIntegerCoefficient(const brmip::LinearProblem& p) {
  double big = 0;
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j])
      for (int k = p.start[j]; k < p.start[j + 1]; k++) big = std::max(big, std::fabs(p.value[k]));
  return big;
}

// The integrality tolerance of a search again: 1e-7 over big, the largest coefficient of an
// integer column, but no tighter than floor, nor looser than the solve's own.
double tightTolerance(const brmip::MipSettings& s, double big, double floor) {
  return std::min(s.inttol, std::max(floor, 1e-7 / big));
}

// Cbc's settings for a search again at an integrality tolerance of 1e-7 over big, the largest
// coefficient of an integer column, but no tighter than floor: at most 10000 nodes and 60
// seconds, within what is left of the solve's own limits.
brmip::MipSettings tightSettings(const brmip::MipSettings& s, const brmip::MipProgress& done, double big,
                                 double floor) {
  brmip::MipSettings tight = remaining(s, done);
  tight.inttol = tightTolerance(s, big, floor);
  tight.maxNodes = tight.maxNodes >= 0 ? std::min(tight.maxNodes, 10000) : 10000;
  tight.seconds = tight.seconds >= 0 ? std::min(tight.seconds, 60.0) : 60.0;
  return tight;
}

// A verdict of infeasible from searches that take an integer column within 1e-5 of a whole
// number for one (GLPK's over widely spread coefficients; Cbc's is 1e-6), where a coefficient
// of such a column makes that worth more than 1e-3 on a row, is searched again by Cbc at 1e-7
// over that coefficient, at least 1e-9, past which the relaxation's own values carry its
// rounding, and then at least 1e-12 (with F(I, J) <= 1e7 * X(I, J) every flow of 3 or less
// leaves the binary X at 3e-7, and every node's point broke the rows once rounded: both
// engines called a travelling salesman model of four cities infeasible; over sixteen cities
// and 1e9 * X the search at 1e-12 found no tour in 10000 nodes, where at 1e-9 it found one,
// and over four and 1e11 * X only the one at 1e-12 did). A point of either search that refutes
// the verdict (refutesInfeasible) replaces it. A verdict of infeasible of a search whose
// tolerance keeps the rounding within 1e-3 on every row confirms it; the model is left without
// a verdict otherwise. Each search takes 10000 nodes and 60 seconds at most. True when refuted.
bool tightSearchRefutesInfeasible(const brmip::LinearProblem& p, const brmip::MipSettings& s,
                                  const brmip::MipCallback& cb, brmip::MipResult& r) {
  const double big = largestIntegerCoefficient(p);
  if (r.status != 3 || r.code != 0 || !(std::max(s.inttol, 1e-5) * big > 1e-3)) return false;
  // The search runs over the model with its big coefficients cut where that keeps its integer
  // points (Cbc, with its preprocessing or without it, called a model infeasible whose rows
  // X5 - 1e8 X7 <= 0 and X5 = 1 need only X7 = 1), its point checked against the model itself.
  brmip::LinearProblem q;
  const bool cut = brmip::tightenBigCoefficients(p, kCutCoefficient, q);
  const brmip::LinearProblem& searched = cut ? q : p;
  const double qbig = cut ? largestIntegerCoefficient(q) : big;
  for (const double floor : {1e-9, 1e-12}) {
    brmip::MipSettings tight = tightSettings(s, r.last, qbig, floor);
    brmip::MipResult found;
    brmip::solveMipCbc(searched, tight, cb, found);
    addWork(found.last, r.last);
    if ((found.status == 1 || found.status == 5) && refutesInfeasible(p, s, found)) {
      // a search stopped by the cap found a point, not an optimum
      if (found.code == 2017 || found.code == 2023) found.code = 0, found.status = 5;
      found.objective = brmip::objectiveAt(p, found.x);
      r = std::move(found);
      return true;
    }
    r.last = found.last;
    if (found.code == 2016) {   // the user's interrupt
      r.status = 12;
      r.code = 2016;
      return false;
    }
    // (the cut model has every integer point of the model: none there is none here)
    if (found.status == 3 && found.code == 0 && tight.inttol * qbig <= 1e-3) return false;
  }
  r.status = 12;
  r.code = 0;
  r.x.clear();
  r.bound = p.sense < 0 ? 1e30 : -1e30;
  return false;
}

// A search that left no verdict and no point, over big coefficients of integer columns that its
// tolerance makes worth more than 1e-3 on a row, is run again over the model with those
// coefficients cut where that keeps its integer points (tightenBigCoefficients), or over the
// model itself where none can be cut, at the tolerance of tightSettings with a floor of 1e-9
// and then of 1e-12, each with Cbc's preprocessing and then, when that settles nothing, without
// it. Its point, checked against the model itself, is the model's: an optimum of the cut model
// that holds here is one here, as the cut model has every integer point of this one; so is its
// verdict of infeasible, at a tolerance that keeps the rounding within 1e-3.
// (Cbc's preprocessing called the postprocessed model of X5 - 1e8 X7 <= 0, X5 = 1 infeasible
// and then gave X7 = 0 for an optimum, which the model's check refused. Where X3 >= -1e9 X7 is
// the only lower bound of the free integer X3, no coefficient can be cut, and the
// preprocessing, at 1e-9 too, gave X7 = 0 with X3 = -5 for an optimum, where the search
// without it found X7 = 1; over 1e10 X7, X7 = 5e-10 passes for 0 at 1e-9.)
void cutSearchSettlesOpen(const brmip::LinearProblem& p, const brmip::MipSettings& s, const brmip::MipCallback& cb,
                          brmip::MipResult& r) {
  if (r.status != 12 || r.code != 0 || !r.x.empty()) return;
  const double big = largestIntegerCoefficient(p);
  if (!(std::max(s.inttol, 1e-5) * big > 1e-3)) return;
  brmip::LinearProblem q;
  const bool cut = brmip::tightenBigCoefficients(p, kCutCoefficient, q);
  const brmip::LinearProblem& searched = cut ? q : p;
  const double qbig = cut ? largestIntegerCoefficient(q) : big;
  // (the tolerance's floor, and whether Cbc preprocesses), in the order tried
  const std::pair<double, bool> tries[] = {{1e-9, true}, {1e-9, false}, {1e-12, true}, {1e-12, false}};
  for (const auto& [floor, preprocess] : tries) {
    if (preprocess && !s.presolve) continue;
    brmip::MipSettings tight = tightSettings(s, r.last, qbig, floor);
    tight.presolve = preprocess;
    brmip::MipResult found;
    brmip::solveMipCbc(searched, tight, cb, found);
    addWork(found.last, r.last);
    r.last = found.last;
    if (found.code == 2016) {
      r.code = 2016;
      return;
    }
    if ((found.status == 1 || found.status == 5) && refutesInfeasible(p, s, found)) {
      if (found.code != 0) found.code = 0, found.status = 5;
      found.objective = brmip::objectiveAt(p, found.x);
      found.bound = found.status == 1 ? found.objective : (p.sense < 0 ? 1e30 : -1e30);
      r = std::move(found);
      return;
    }
    if (found.status == 3 && found.code == 0 && tight.inttol * qbig <= 1e-3) {
      r.status = 3;
      return;
    }
  }
}

// How a search past an integer optimum ended: a better point that holds took its place, a
// point only the tolerance lets past it, nothing past it, stopped by a limit, without a
// verdict (Cbc failed inside, say), or stopped by the user.
enum class Past { better, loose, nothing, open, failed, stopped };

// One search by Cbc for a point better than r's by more than the optimum's gap, at the
// tolerance of tightSettings, with its preprocessing, with or without its cuts, within
// seconds. A point found replaces r's when it holds to its sides, as it stands or with its
// continuous columns solved again, and gains more than its misses are worth (betters);
// bettered is set then.
Past searchPast(const brmip::LinearProblem& p, const brmip::LinearProblem& searched, const brmip::MipSettings& s,
                const brmip::MipCallback& cb, double big, double floor, bool cuts, double seconds, int& nodes,
                bool& bettered, brmip::MipResult& r) {
  brmip::MipSettings tight = tightSettings(s, r.last, big, floor);
  tight.seconds = std::min(tight.seconds, seconds);
  tight.maxNodes = std::min({tight.maxNodes, 1000, nodes});
  const int before = r.last.nodes;
  tight.hurdle = true;
  tight.hurdleValue = r.objective - p.sense * optimumGap(s, r.objective);
  tight.presolve = true;
  tight.cuts = cuts;
  brmip::MipResult found;
  brmip::solveMipCbc(searched, tight, cb, found);
  addWork(found.last, r.last);
  r.last = found.last;
  nodes -= std::max(1, r.last.nodes - before);
  const bool point = (found.status == 1 || found.status == 5) && !found.x.empty();
  Past past = found.code == 2016                          ? Past::stopped
              : found.code == 2017 || found.code == 2023 ? Past::open
              : found.code != 0                          ? Past::failed
              : point                                    ? Past::loose
              : found.status == 3                        ? Past::nothing
                                                         : Past::failed;
  std::vector<double> z = found.x;
  const ClpEngine* e = clpEngine();
  const auto holds = [&] {
    if (!holdsStrictly(p, z)) return false;
    if (holdsToItsSides(p, z)) return true;
    return e && sidesFixedLpPoint(*e, p, z) && holdsOnBounds(p, z, 1e-9) && holdsToItsSides(p, z);
  };
  if (point && holds() && betters(p, s, z, r.x)) {
    r.objective = brmip::objectiveAt(p, r.x);
    bettered = true;
    if (past == Past::loose) past = Past::better;
  }
  return past;
}

// An optimum of a search that took an integer column within its integrality tolerance of a whole
// number for one, where a coefficient of such a column makes that worth more than 1e-3 on a row,
// stands only when Cbc, searching again at the tolerance of tightSettings for a point better than
// it by more than the optimum's gap, finds none, with a tolerance that keeps the rounding within
// 1e-3: a node whose relaxation is whole to the tolerance ends its branch, and the points of the
// branch go with it. Over S2 - S1 - 1e7 Y12 >= 5 - 1e7 (Y12 = 1 puts job 1 before job 2) a node at
// Y12 = 1 - 1e-7 overlapped its jobs by one unit, and Cbc proved an order of cost 246 optimal where
// one of 237 holds. The search has the optimum's objective as its cut-off, not the point as its
// start: from the point, Cbc at 1e-12 proved 246 again. A better point it finds replaces the
// optimum when it holds to its sides and gains more than its misses are worth (holdsToItsSides,
// betters: X6 = 3.000001 met its rows to 9e-9 for a gain of 3e5), and is searched past in turn,
// whatever Cbc says of it: over 1e9 Y, Cbc at 1e-12 proved 201 optimal where 200 holds, and past
// 201 found 200. Each search takes 1000 nodes, 5000 all told, and 60 seconds (a sequencing model of
// six jobs took 242 at most; under the sanitizers the clock, not the nodes, stopped a search of
// 10000, and what it settled depended on the machine's speed). A point that betters the optimum
// only by what the tolerance lets a row miss sends the search on to the tighter tolerance (without
// Cbc's preprocessing, at 1e-9 over 1e8 Y, every point past 117 broke a row by 0.1 Y, where 106
// holds). The search keeps Cbc's preprocessing, which tightens the big coefficients (without it its
// points broke the rows by their rounding), and nothing past the optimum is taken for a proof
// unless a search without cuts and one with them both find nothing: under the cut-off, Cbc's cuts
// over 1e8 Y (its probing, or without it others) called models infeasible past their false optimum
// at 1e-9 and at 1e-12, and without cuts it called another so, whose better point its cuts found. A
// search without cuts that fails inside (Cbc's assertion ended one over 1e8 Y) is made good by the
// one with them, whose point then counts, but not its verdict of nothing. An optimum a better point
// refuted is, without that proof, a feasible point with no bound, except over coefficients spread
// so widely that the library's own search then confirms it (confirmOptimum); a search that stops
// short or ends without a verdict (Cbc called a model unbounded under its cut-off over a spread of
// 1e10) leaves the optimum as it stands. A feasible point of a search that ended of itself (its
// point repaired, say) is searched past the same way, and is the optimum when that proves it.
void tightSearchConfirmsOptimum(const brmip::LinearProblem& p, const brmip::MipSettings& s,
                                const brmip::MipCallback& cb, brmip::MipResult& r) {
  const double big = largestIntegerCoefficient(p);
  if ((r.status != 1 && r.status != 5) || r.code != 0 || r.x.empty() || !(r.inttol * big > 1e-3)) return;
  const auto t0 = std::chrono::steady_clock::now();
  const auto left = [&] {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - t0;
    return 60 - spent.count();
  };
  // The searches run over the model with its big coefficients cut where that keeps its integer
  // points (tightenBigCoefficients): nothing better there is nothing better here, at the
  // rounding of the cut model's own coefficients (over 1e10 Y, even 1e-12 left no proof on the
  // model itself). Their points are checked against the model itself.
  brmip::LinearProblem q;
  const bool cut = brmip::tightenBigCoefficients(p, kCutCoefficient, q);
  const brmip::LinearProblem& searched = cut ? q : p;
  const double sbig = cut ? largestIntegerCoefficient(q) : big;
  constexpr double floors[] = {1e-9, 1e-12};
  int nodes = 5000;       // the searches' nodes all told, so that what they settle does not hang on the clock
  bool refuted = false;   // a better point took the optimum's place
  for (int round = 0, f = 0; round < 8 && f < 2 && left() > 0 && nodes > 0; round++) {
    Past past = searchPast(p, searched, s, cb, sbig, floors[f], false, left(), nodes, refuted, r);
    if ((past == Past::nothing || past == Past::failed) && left() > 0 && nodes > 0) {
      const Past first = past;
      past = searchPast(p, searched, s, cb, sbig, floors[f], true, left(), nodes, refuted, r);
      if (past == Past::nothing && first == Past::failed) past = Past::failed;
    }
    if (past == Past::better) continue;
    if (past == Past::loose) {   // the tighter tolerance searches again
      f++;
      continue;
    }
    if (past == Past::stopped) {   // the user's interrupt: the best point is a feasible one
      r.status = 5;
      r.code = 2016;
      r.bound = p.sense < 0 ? 1e30 : -1e30;
      return;
    }
    if (past != Past::nothing) break;
    if (const double tol = tightTolerance(s, sbig, floors[f]); tol * sbig <= 1e-3) {
      r.status = 1;
      r.bound = r.objective;
      r.inttol = tol;
      return;
    }
    f++;
  }
  if (!refuted || (r.status == 1 && wideSpread(p, kConfirmSpread))) return;
  r.status = 5;
  r.bound = p.sense < 0 ? 1e30 : -1e30;
}

// Settles a model left without a verdict that has a column nothing stops: any integer point
// makes it unbounded, so a search for one (no objective, no hurdle) is all it needs; none
// found proves it infeasible, and anything less leaves r as it was. Capped, the search takes
// at most 1000 nodes and 10 seconds, its integer columns boxed within +-10000, and its verdict
// of infeasible then proves nothing: over free integer columns the search can go on through
// fractional nodes without end, and GLPK's simplex at such a node did not come back.
void searchAnyPoint(const brmip::LinearProblem& p, const brmip::MipSettings& s, const brmip::MipCallback& cb,
                    brmip::MipResult& r, bool capped = false) {
  brmip::LinearProblem any = p;
  std::fill(any.cost.begin(), any.cost.end(), 0.0);
  brmip::MipSettings as = s;
  as.hurdle = false;
  bool boxed = false;
  if (capped) {
    as.maxNodes = 1000;
    as.seconds = s.seconds >= 0 ? std::min(s.seconds, 10.0) : 10.0;
    constexpr double box = 10000;
    for (int j = 0; j < any.ncols; j++) {
      if (!any.integer[j]) continue;
      if (any.collb[j] < -box) any.collb[j] = std::min(-box, any.colub[j]), boxed = true;
      if (any.colub[j] > box) any.colub[j] = std::max(box, any.collb[j]), boxed = true;
    }
  }
  brmip::MipResult found;
  solveConfirmed(any, as, cb, found);
  addWork(r.last, found.last);
  const auto point = [&] { return (found.status == 1 || found.status == 5) && !found.x.empty(); };
  // the preprocessing can leave the engines a point that breaks the rows where a search
  // without it finds one that holds (Cbc's, over coefficients from 1e-5 to 1e6)
  if (!point() && found.code == 0 && as.presolve) {
    as = remaining(as, found.last);
    as.presolve = false;
    found = brmip::MipResult();
    solveConfirmed(any, as, cb, found);
    addWork(r.last, found.last);
  }
  if (point()) {
    r.status = 4;
    r.code = 0;
    r.x = std::move(found.x);
    r.objective = brmip::objectiveAt(p, r.x);
    r.bound = p.sense < 0 ? 1e30 : -1e30;
  } else if (found.status == 3 && found.code == 0 && !boxed) {
    r.status = 3;
    r.code = 0;
  }
}

// Settles, by the search for any point, a search that ended without a verdict or a point (Cbc's
// "infeasible or unbounded", or nothing), or with a verdict of infeasible, where a column
// nothing stops or a ray of the relaxation that keeps the rows is there: the engines'
// relaxations are unbounded then, and their searches can call such a model infeasible, or
// leave it open, where it has integer points (Cbc without its preprocessing left a model held
// to x3 >= 3 by -350 x3 "infeasible or unbounded", its boxed search for any point called
// infeasible, where GLPK's finds one; both engines called x2 = 2, x5 = 6 on 6e-06 x5 - 700 x2 =
// -1399.999964 infeasible, the relaxation running along x2 up 3 with x5 up 3.5e8). Any
// integer point, with the ray, makes the model unbounded. The search is capped where only a
// ray of the relaxation calls for it. True when the search ran; r is left as it was otherwise.
bool settleOpenEnd(const brmip::LinearProblem& p, const brmip::MipSettings& s, const brmip::MipCallback& cb,
                   brmip::MipResult& r) {
  const bool open = (r.status == 12 || r.status == 6) && r.x.empty() && (r.code == 0 || r.code == BRERR_INTERNAL);
  if (!open && !(r.status == 3 && r.code == 0)) return false;
  const bool unstoppable = unstoppableColumn(p);
  if (!unstoppable && !(openImprovingColumn(p) && (absorbedRay(p) || relaxationHasRay(p)))) return false;
  searchAnyPoint(p, s, cb, r, !unstoppable);
  return true;
}

// A ray of the relaxation that keeps its rows, seen from the data alone (a column nothing
// stops, or one whose rows other columns relax), makes the model unbounded with any integer
// point: the search for one comes before the search by the objective, which can go on
// without end along the ray (Cbc's, over an integer x3 >= -5 at a gain of 1e-5 that only
// loosens its rows, never came back). True when that settles the model, unbounded, or
// infeasible where the uncapped search finds no point; r is left with only the search's work
// otherwise, and searched tells whether the search ran (it gives the same answer again).
bool rayFirst(const brmip::LinearProblem& p, const brmip::MipSettings& s, const brmip::MipCallback& cb,
              brmip::MipResult& r, bool& searched) {
  const bool unstoppable = unstoppableColumn(p);
  searched = unstoppable || (openImprovingColumn(p) && absorbedRay(p));
  if (!searched) return false;
  searchAnyPoint(p, s, cb, r, !unstoppable);
  if (r.code == 0 && ((r.status == 4 && !r.x.empty()) || r.status == 3)) return true;
  brmip::MipResult left;
  left.last = r.last;
  r = std::move(left);
  return false;
}

}  // namespace

int solveMipLinear(BRmodel* m) {
  clear_result(m);
  m->t0 = std::chrono::steady_clock::now();
  brmip::LinearProblem p;
  linearProblem(m, p);
  brmip::MipSettings s = mipSettings(m);
  brmip::MipCallback cb = [m](const brmip::MipProgress& g) {
    Progress& p = m->prog;
    p.mip_status = p.q_status = g.status;
    p.mip_best = p.q_best = g.best;
    p.mip_bound = p.q_bound = g.bound;
    p.q_obj = g.status == BR_FEASIBLE ? g.best : p.q_obj;
    p.mip_simplex = p.simplex_iters = p.q_iters = static_cast<int>(std::min<long long>(g.iterations, 2147483647));
    p.mip_progress = p.mip_lps = g.lps;
    p.mip_nodes = p.q_steps = g.nodes;
    p.mip_active = p.q_active = g.active;
    p.mip_cuts = g.cuts;
    p.mip_event = g.event;
    p.mip_kind = g.kind;
    return call_back(m, BR_LOC_MIP);
  };
  brmip::MipResult r;
  bool refuted = false;   // an infeasible verdict fell to a point (relaxationRefutesInfeasible)
  if (rowNoIntegerMeets(p)) {
    // no integer point: nothing to search
    r.status = 3;
    r.bound = p.sense < 0 ? -1e30 : 1e30;
  } else if (std::vector<int> runaway = runawayColumns(p); !runaway.empty()) {
    // Columns in no row that improve the objective without end make the model unbounded as
    // soon as the rest has an integer point: the rest, those columns costing nothing, is
    // solved first, and its verdict of infeasible stands for the model. The rest is searched
    // as any model is, the searches over its big coefficients of integer columns included: a
    // binary that 1e8 times over holds x >= -5 at 1 was taken within the tolerance for 5e-9,
    // and the rest called infeasible, or left without a verdict, where it holds at 1.
    brmip::LinearProblem rest = p;
    for (int j : runaway) rest.cost[j] = 0.0;
    // (a hurdle on the model's objective means nothing for the rest's)
    brmip::MipSettings rs = s;
    rs.hurdle = false;
    solveConfirmed(rest, rs, cb, r);
    relaxationRefutesInfeasible(rest, rs, cb, r);
    tightSearchRefutesInfeasible(rest, rs, cb, r);
    cutSearchSettlesOpen(rest, rs, cb, r);
    settleOpenEnd(rest, rs, cb, r);
    if (r.status == 1 || r.status == 5 || (r.status == 4 && !r.x.empty())) {
      r.status = 4;
      r.code = 0;
      r.objective = brmip::objectiveAt(p, r.x);
      r.bound = p.sense < 0 ? 1e30 : -1e30;
    }
  } else if (bool searched = false; !rayFirst(p, s, cb, r, searched)) {
    const auto work = r.last;
    solveConfirmed(p, s, cb, r);
    addWork(r.last, work);
    refuted = relaxationRefutesInfeasible(p, s, cb, r);
    tightSearchRefutesInfeasible(p, s, cb, r);
    cutSearchSettlesOpen(p, s, cb, r);
    tightSearchConfirmsOptimum(p, s, cb, r);
    // With a column nothing stops, or a ray of the relaxation, the search for any point decides
    // what the search left open (a free integer column at a gain of 1e-4 in a row of 1e6 was
    // called infeasible). Otherwise an unbounded verdict stands only on a ray of the relaxation
    // that keeps the rows: both engines called a model unbounded whose free x3 the term -6e-5 x3
    // of a row holds to -3.3e10 (an optimum of 8e14, seed 5753 with x3 integer). Without one it
    // is no verdict, the point found, if any, a feasible one.
    // (where the search for any point already ran first, it is not run again: a ray seen from
    // the data keeps the unbounded verdict below all the same)
    const bool settled = !searched && settleOpenEnd(p, s, cb, r);
    if (!settled && r.status == 4 && r.code == 0 && !unstoppableColumn(p) &&
        !(openImprovingColumn(p) && absorbedRay(p)) && !relaxationHasRay(p)) {
      r.status = r.x.empty() ? 12 : 5;
      r.bound = p.sense < 0 ? 1e30 : -1e30;
      // without a point the library's own search looks for one, which is then confirmed as an
      // optimum or reported as a feasible point (confirmOptimum)
      refuted = plainSearchFindsPoint(p, s, s.seconds >= 0 ? std::max(0.0, s.seconds - elapsed(m)) : -1, r) || refuted;
    }
  }
  ruleOutRay(p, r);
  confirmOptimum(p, s, s.seconds >= 0 ? std::max(0.0, s.seconds - elapsed(m)) : -1, refuted, r);
  exactRelaxationSettles(p, s, s.seconds >= 0 ? std::max(0.0, s.seconds - elapsed(m)) : -1, r);
  decimalFixedLpSettles(p, s.seconds >= 0 ? std::max(0.0, s.seconds - elapsed(m)) : -1, r);
  storeMipResult(m, r.status, r.x, r.objective, r.bound);
  Result& res = m->res;
  res.simplex_iters = static_cast<int>(std::min<long long>(r.last.iterations, 2147483647));
  res.nodes = r.last.nodes;
  res.lps = r.last.lps;
  res.active = 0;
  res.cuts = r.last.cuts;
  res.solutions = r.last.solutions;
  Progress& pr = m->prog;
  pr.mip_simplex = pr.q_iters = pr.simplex_iters = res.simplex_iters;
  pr.mip_nodes = pr.q_steps = res.nodes;
  pr.mip_active = pr.q_active = 0;
  pr.mip_event = 2;
  pr.mip_kind = 0;
  call_back(m, BR_LOC_MIP);   // final counters
  return r.code;
}

}  // namespace bresk

using namespace bresk;

extern "C" {

// Solves an integer model: Cbc for linear ones, Bonmin when rows are quadratic or nonlinear.
int BRsolveMIP(BRmodel* m) {
  return api_call(m, false, [&] {
    if (!m->loaded) return static_cast<int>(BRERR_NOT_LOADED);
    if (settled_without_solve(m, true)) return 0;
    if (modelIsLinear(m)) return solveMipLinear(m);
    return solveMinlp(m, 1);
  });
}

// The incumbent of the last integer solve.
int BRgetMIPSolution(BRmodel* m, double* x) {
  return api_call(m, false, [&] {
    if (!m->res.has_mip) return static_cast<int>(BRERR_NO_SOLUTION);
    if (x) std::copy(m->res.mipx.begin(), m->res.mipx.end(), x);
    return 0;
  });
}

// Slacks of the rows at the incumbent.
int BRgetMIPSlacks(BRmodel* m, double* s) {
  return api_call(m, false, [&] {
    if (!m->res.has_mip) return static_cast<int>(BRERR_NO_SOLUTION);
    if (s) std::copy(m->res.mipslack.begin(), m->res.mipslack.end(), s);
    return 0;
  });
}

// Duals and reduced costs with the integers fixed at the incumbent (computed once per solve).
int BRgetDualMIPsolution(BRmodel* m, double* y, double* d) {
  return api_call(m, false, [&] {
    Result& r = m->res;
    if (!r.has_mip) return static_cast<int>(BRERR_NO_SOLUTION);
    if (!r.has_dual) {
      std::vector<double> duals, red;
      bool ok;
      if (modelIsLinear(m)) {
        brmip::LinearProblem p;
        linearProblem(m, p);
        ok = brmip::fixedLpDuals(p, r.mipx, duals, red);
      } else {
        ok = fixedNlpDuals(m, r.mipx, duals, red);
      }
      if (!ok) return static_cast<int>(BRERR_NOT_AVAILABLE);
      r.dual = duals;
      r.redcost = red;
      r.has_dual = true;
    }
    if (y) std::copy(r.dual.begin(), r.dual.end(), y);
    if (d) std::copy(r.redcost.begin(), r.redcost.end(), d);
    return 0;
  });
}

// Summary of the last integer solve; the reserved outputs are set to 0.
int BRgetCurrentMIPSolutionInfo(BRmodel* m, int* status, double* obj, double* bound, int* simplex,
                                int* barrier, int* nlp, int* lps, int* nodes, int* active, int* cuts,
                                int* sols, double* seconds, int* r1, int* r2, int* r3, int* r4,
                                int* r5, int* r6, int* r7, double* r8, double* r9, double* r10,
                                double* r11, double* r12, double* r13) {
  return api_call(m, false, [&] {
    const Result& r = m->res;
    if (status) *status = r.mip_status;
    if (obj) *obj = r.mip_obj;
    if (bound) *bound = r.mip_bound;
    if (simplex) *simplex = r.simplex_iters;
    if (barrier) *barrier = r.barrier_iters;
    if (nlp) *nlp = r.nlp_iters;
    if (lps) *lps = r.lps;
    if (nodes) *nodes = r.nodes;
    if (active) *active = r.active;
    if (cuts) *cuts = r.cuts;
    if (sols) *sols = r.solutions;
    if (seconds) *seconds = r.seconds;
    for (int* p : {r1, r2, r3, r4, r5, r6, r7})
      if (p) *p = 0;
    for (double* p : {r8, r9, r10, r11, r12, r13})
      if (p) *p = 0.0;
    return 0;
  });
}

}  // extern "C"
