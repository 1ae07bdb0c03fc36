// The duals at an integer point: a Clp solve of the problem with its integer columns fixed,
// in Clp's module, so that a solve that GLPK settles never maps Cbc for its report; the
// check of an integer model's relaxation for an improving ray; and the plain branch and bound
// that confirms an integer optimum.
#include "bresk/internal.h"
#include "bresk/mip_coin.h"
#include "bresk/modules.h"

#include <coin/ClpSolve.hpp>
#include <coin/CoinTime.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>

namespace brmip {

namespace {
// Loads the LP left when the integer columns are fixed at x (rounded) and solves it with the
// dual simplex, after Clp's presolve when asked, within the limits of these follow-up solves.
void solveIntegersFixed(const LinearProblem& p, const std::vector<double>& x, CoinBounds& b, ClpSimplex& lp,
                        bool scaled = true, bool presolved = false) {
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j] && j < static_cast<int>(x.size())) b.cl[j] = b.cu[j] = std::round(x[j]);
  loadQuietClp(lp, p, b);
  if (!scaled) lp.scaling(0);
  lp.setMaximumIterations(1000000);
  lp.setMaximumSeconds(60);
  if (!presolved) {
    lp.dual();
    return;
  }
  ClpSolve opt;
  opt.setPresolveType(ClpSolve::presolveOn);
  opt.setSolveType(ClpSolve::useDual);
  lp.initialSolve(opt);
}

// The fixed LP's optimum into x, its integer columns at the values they were fixed at.
void fixedOptimum(const LinearProblem& p, const CoinBounds& b, ClpSimplex& lp, std::vector<double>& x) {
  const double* v = lp.primalColumnSolution();
  x.assign(v, v + p.ncols);
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j]) x[j] = b.cl[j];
}
}  // namespace

// Duals of the LP left when the integer columns are fixed at the incumbent.
bool clpFixedLpDuals(const LinearProblem& p, const std::vector<double>& x, std::vector<double>& duals,
                     std::vector<double>& redcost) {
  CoinBounds b(p);
  ClpSimplex lp;
  solveIntegersFixed(p, x, b, lp);
  // the scaled dual simplex can call a fixed LP infeasible whose rows leave its columns a
  // sliver of 2.5e-7 (the rows at a point that meets them only to their rounding); Clp's
  // presolve takes such an LP to its optimum
  if (lp.status() != 0) {
    CoinBounds c(p);
    lp = ClpSimplex();
    solveIntegersFixed(p, x, c, lp, true, true);
  }
  if (lp.status() != 0) return false;
  duals.assign(p.nrows, 0.0);
  redcost.assign(p.ncols, 0.0);
  const double* y = lp.dualRowSolution();
  const double* d = lp.dualColumnSolution();
  for (int i = 0; i < p.nrows; i++) duals[i] = -y[i];
  for (int j = 0; j < p.ncols; j++) redcost[j] = d[j];
  return true;
}

namespace {
bool fixedPoint(const LinearProblem& p, std::vector<double>& x, bool scaled) {
  CoinBounds b(p);
  ClpSimplex lp;
  solveIntegersFixed(p, x, b, lp, scaled);
  if (lp.status() != 0) lp.primal();
  if (lp.status() != 0) return false;
  // a price within the tolerances can leave the optimum short on a column with room to run
  bresk::take_on_open_optimum(lp, bresk::lp_arrays_of(p, b.cl, b.cu), p.sense < 0 ? -1.0 : 1.0, 60);
  fixedOptimum(p, b, lp, x);
  return true;
}
}  // namespace

bool clpFixedLpPoint(const LinearProblem& p, std::vector<double>& x) { return fixedPoint(p, x, true); }

bool clpFixedLpPointUnscaled(const LinearProblem& p, std::vector<double>& x) { return fixedPoint(p, x, false); }

bool clpFixedLpPointPresolved(const LinearProblem& p, std::vector<double>& x) {
  CoinBounds b(p);
  ClpSimplex lp;
  solveIntegersFixed(p, x, b, lp, true, true);
  if (lp.status() != 0) return false;
  fixedOptimum(p, b, lp, x);
  return true;
}

bool clpRelaxationRay(const LinearProblem& p) {
  const bresk::LpArrays a = bresk::lp_arrays_of(p, p.collb, p.colub);
  // the cone of the relaxation first: a cost of 2e-6 beside one of 300 is below the simplex's
  // tolerances in the relaxation itself
  if (!bresk::lp_improving_ray(a, p.sense < 0 ? -1.0 : 1.0, 60).empty()) return true;
  CoinBounds b(p);
  ClpSimplex lp;
  loadQuietClp(lp, p, b);
  lp.setMaximumIterations(1000000);
  lp.setMaximumSeconds(60);
  // The primal simplex reaches an unbounded verdict from a feasible point and keeps its ray;
  // a ray that does not hold on the model's own rows is sought again without scaling. An
  // optimum whose prices leave it open is taken on (take_on_open_optimum), which can end on a
  // ray: the relaxation's optimum at -8.0006 held on a price of 6e-9 on the only row of a free
  // column, x3, where x2 up with x0 up 2.1e5 times and x3 down 1.1e13 times as fast gains 51 a
  // unit of x2.
  const double sense = p.sense < 0 ? -1.0 : 1.0;
  for (int attempt = 0; attempt < 2; attempt++) {
    if (attempt == 1) {
      lp.scaling(0);
      lp.allSlackBasis(true);
    }
    lp.primal();
    if (lp.status() == 0) return bresk::take_on_open_optimum(lp, a, sense, 60) == bresk::OpenOutcome::ray;
    if (lp.status() != 2) return false;
    std::unique_ptr<double[]> ray(lp.unboundedRay());
    if (ray && bresk::lp_ray_keeps_rows(a, ray.get(), sense)) return true;
  }
  return false;
}

namespace {

// What a node's relaxation gave: an optimum whose prices prove a bound, a verdict of infeasible
// that a certificate proves, or neither.
enum class NodeLp { optimum, infeasible, unsettled };

// The node's relaxation within the bounds lo, hi solved by GLPK's exact simplex: true, with its
// point in x and the bound its prices prove on the rows (lp_dual_bound) in bound, when that
// finds an optimum whose prices prove one. Clp's every way called a relaxation unbounded whose
// optimum lies near 1.16e19 (X5 capped through 6e-6 * X5 beside -7e6 * X4 in one row, X4 <= 1e7
// by another), which the exact simplex solves.
bool exactNode(const LinearProblem& p, const std::vector<double>& lo, const std::vector<double>& hi, double seconds,
               std::vector<double>& x, double& bound) {
  if (!exactFits(p.start[p.ncols], p.nrows, p.ncols)) return false;
  LinearProblem node = p;
  node.collb = lo;
  node.colub = hi;
  ExactOptimum e;
  if (!exactLpOptimum(node, std::min(kExactSeconds, std::max(0.01, seconds)), e)) return false;
  const double sense = p.sense < 0 ? -1.0 : 1.0;
  const bresk::LpArrays a = bresk::lp_arrays_of(p, lo, hi);
  const double z = bresk::lp_dual_bound(a, e.y.data(), sense) + sense * p.objconst;
  if (!(z > -1e300) || static_cast<int>(e.x.size()) < p.ncols) return false;
  bound = z;
  x.assign(e.x.begin(), e.x.begin() + p.ncols);
  return true;
}

// Solves the relaxation within the bounds lo, hi until a verdict holds on the model's own rows:
// Clp's dual simplex on lp (scaled, from the basis the last node left); unscaled from the slack
// basis, by the dual simplex (its tolerance on prices 1e-10) and by the primal one; and with
// Clp's presolve (a relaxation held by 0.0004 x1 - 70000 x2 = -210000.0016 that the simplex
// alone, scaled or not, called infeasible or unbounded). An optimum, its open prices taken on
// (take_on_open_optimum), counts by the bound its prices prove (lp_dual_bound), the best of
// them into bound in the minimising sense, with its point into x (which only guides the
// search): at a degenerate optimum one basis can price a row whose side is infinite where
// another proves the optimum itself. The tries stop at a bound within gap of its optimum. An
// infeasible verdict counts only with a certificate that holds on the rows (lp_confirm_verdict,
// or the elastic model's prices). Where none of these settles the node, the relaxation with
// each row's sides opened by 1e-9 of their size, as a point is checked (integerPointHolds), is
// tried so: a relaxation whose rows meet only to their rounding (x2 = 0.015 / 0.0025 from one
// row, x2 <= 6 from another, seed 14606) has no prices that bound it, and no certificate
// either, until then.
NodeLp solveNode(ClpSimplex& lp, const LinearProblem& p, const std::vector<double>& lo, const std::vector<double>& hi,
                 double gap, double seconds, std::vector<double>& x, double& bound, long long& iterations) {
  const double sense = p.sense < 0 ? -1.0 : 1.0;
  bresk::LpArrays a = bresk::lp_arrays_of(p, lo, hi);
  CoinBounds b(p);
  for (int j = 0; j < p.ncols; j++) {
    b.cl[j] = clampInf(lo[j]);
    b.cu[j] = clampInf(hi[j]);
    lp.setColumnLower(j, b.cl[j]);
    lp.setColumnUpper(j, b.cu[j]);
  }
  enum Way { warm, dual, primal, presolved };
  bool found = false;
  for (const bool opened : {false, true}) {
    if (opened) {
      if (found) break;
      for (int i = 0; i < p.nrows; i++) {
        if (a.rowlb[i] > -1e30) a.rowlb[i] -= 1e-9 * (1.0 + std::fabs(a.rowlb[i]));
        if (a.rowub[i] < 1e30) a.rowub[i] += 1e-9 * (1.0 + std::fabs(a.rowub[i]));
        b.rl[i] = clampInf(a.rowlb[i]);
        b.ru[i] = clampInf(a.rowub[i]);
      }
    }
    for (const Way way : {warm, dual, primal, presolved}) {
      if (way == warm && opened) continue;
      ClpSimplex fresh;
      ClpSimplex* q = &lp;
      if (way != warm) {
        loadQuietClp(fresh, p, b);
        if (way != presolved) fresh.scaling(0);
        fresh.setDualTolerance(1e-10);
        q = &fresh;
      }
      q->setMaximumSeconds(seconds);
      if (way == presolved) {
        ClpSolve opt;
        opt.setPresolveType(ClpSolve::presolveOn);
        opt.setSolveType(ClpSolve::useDual);
        q->initialSolve(opt);
      } else if (way == primal) {
        q->primal();
      } else {
        q->dual();
        if (q->status() != 0 && q->status() != 1) q->primal();
      }
      iterations += q->numberIterations();
      // an infeasible verdict stands by a certificate, sought again from where the simplex
      // stands (which can also end on an optimum)
      if (q->status() == 1 && bresk::lp_confirm_verdict(*q, a, sense) && q->status() == 1) {
        if (!found) return NodeLp::infeasible;
        continue;
      }
      if (q->status() != 0) continue;
      if (bresk::take_on_open_optimum(*q, a, sense, seconds) == bresk::OpenOutcome::ray) return NodeLp::unsettled;
      const double z = bresk::lp_dual_bound(a, q->dualRowSolution(), sense) + sense * p.objconst;
      const double* v = q->primalColumnSolution();
      if (!(z > -1e300) || (found && z <= bound)) continue;
      found = true;
      bound = z;
      x.assign(v, v + p.ncols);
      if (z >= sense * objectiveAt(p, x) - gap) return NodeLp::optimum;
    }
  }
  if (found) return NodeLp::optimum;
  if (!bresk::lp_elastic_certificate(a, seconds).empty()) return NodeLp::infeasible;
  if (exactNode(p, lo, hi, seconds, x, bound)) return NodeLp::optimum;
  return NodeLp::unsettled;
}

}  // namespace

bool clpPlainSearch(const LinearProblem& p, double z, double gap, int maxNodes, long long maxIterations,
                    double seconds, std::vector<double>& better) {
  better.clear();
  const double t0 = CoinCpuTime();
  const auto left = [&] { return seconds < 0 ? 60.0 : std::max(0.0, seconds - (CoinCpuTime() - t0)); };
  // bounds in the minimising sense: a node whose bound comes to this betters nothing
  const double cut = p.sense * z - gap;
  // the branches from the root: column, lower and upper bound
  struct Branch {
    int col;
    double lo, hi;
  };
  struct Node {
    double bound;                 // the parent's bound
    std::vector<Branch> path;
  };
  const auto worse = [](const Node& a, const Node& b) { return a.bound > b.bound; };
  std::priority_queue<Node, std::vector<Node>, decltype(worse)> open(worse);
  std::vector<double> lo0(p.ncols), hi0(p.ncols);
  for (int j = 0; j < p.ncols; j++) {
    lo0[j] = p.collb[j];
    hi0[j] = p.colub[j];
    if (p.integer[j]) {
      if (lo0[j] > -1e30) lo0[j] = std::ceil(lo0[j] - 1e-9 * std::max(1.0, std::fabs(lo0[j])));
      if (hi0[j] < 1e30) hi0[j] = std::floor(hi0[j] + 1e-9 * std::max(1.0, std::fabs(hi0[j])));
    }
  }
  ClpSimplex lp;
  loadQuietClp(lp, p, CoinBounds(p));
  open.push({-HUGE_VAL, {}});
  long long iterations = 0;
  int nodes = 0;
  std::vector<double> lo, hi, x;
  while (!open.empty()) {
    Node node = open.top();
    open.pop();
    // a node whose parent's bound does not better the point by more than the gap is done
    if (node.bound >= cut) continue;
    if (nodes >= maxNodes || iterations >= maxIterations || left() <= 0) return false;
    nodes++;
    lo = lo0;
    hi = hi0;
    for (const Branch& b : node.path) lo[b.col] = b.lo, hi[b.col] = b.hi;
    bool crossed = false;
    for (int j = 0; j < p.ncols; j++) crossed = crossed || lo[j] > hi[j];
    if (crossed) continue;
    double bound = 0;
    const NodeLp got = solveNode(lp, p, lo, hi, gap, left(), x, bound, iterations);
    if (got == NodeLp::infeasible) continue;
    if (got == NodeLp::unsettled) return false;
    if (bound >= cut) continue;
    // the most fractional integer column, its value taken within the node's bounds: any
    // fraction past the rounding of the simplex's values counts (x4 at -5.99999934 with
    // 6500000 x4 in a row leaves that row 4.3 of room that x4 = -6 does not, seed 1075)
    int branch = -1;
    double most = 1e-9;
    for (int j = 0; j < p.ncols; j++) {
      if (!p.integer[j]) continue;
      x[j] = std::clamp(x[j], lo[j], hi[j]);
      if (std::fabs(x[j]) >= 1e15) continue;
      const double f = std::fabs(x[j] - std::round(x[j]));
      if (f > most) most = f, branch = j;
    }
    // an integral optimum that betters the point (or seems to, within the rows' tolerances)
    // leaves it unconfirmed
    if (branch < 0) {
      better = x;
      return false;
    }
    Node down{bound, node.path}, up{bound, node.path};
    down.path.push_back({branch, lo[branch], std::floor(x[branch])});
    up.path.push_back({branch, std::ceil(x[branch]), hi[branch]});
    open.push(std::move(down));
    open.push(std::move(up));
  }
  return true;
}

}  // namespace brmip
