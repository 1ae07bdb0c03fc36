// Linear and convex quadratic models with Clp (in Clp's module): the solve with its
// limits and progress callbacks, status mapping, solution vectors in the
// library's sign conventions, and objective and right-hand-side ranging.
#include "bresk/abort_guard.h"
#include "bresk/internal.h"
#include "bresk/modules.h"
#include "bresk/quiet.h"
#include "bresk/stall_guard.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinHelperFunctions.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace bresk {

namespace {

// State shared by the event handler and its clones inside Clp's presolve.
struct LpRun {
  BRmodel* m;
  int iters = 0;
  int stop = 0;           // 2016 or 2017 when the handler stopped the solve
  int location = BR_LOC_DUAL;
  double limit = -1;
};

// Counts iterations, updates the progress snapshot, calls the progress
// callback and enforces the wall-clock time limit.
class LpEvents : public ClpEventHandler {
 public:
  explicit LpEvents(LpRun* run) : run_(run) {}
  ClpEventHandler* clone() const override { return new LpEvents(*this); }
  int event(Event e) override {
    if (e != endOfIteration) return -1;
    stall_beat();
    LpRun* r = run_;
    ++r->iters;
    // A stopped solve stays stopped: the sprint passes of the primal path each start their
    // own simplex, and each is ended at its first iteration without another callback.
    if (r->stop) return 0;
    BRmodel* m = r->m;
    if (r->limit > 0 && elapsed(m) > r->limit) {
      r->stop = BRERR_TIME_LIMIT;
      return 0;
    }
    if (!m->callback) return -1;
    ClpSimplex* s = model_;
    Progress& p = m->prog;
    // A barrier solve reports its crossover at the barrier location too.
    const bool primal = s && s->algorithm() > 0;
    const int loc = r->location == BR_LOC_BARRIER ? BR_LOC_BARRIER : (primal ? BR_LOC_PRIMAL : BR_LOC_DUAL);
    if (s) {
      p.primal_obj = p.dual_obj = s->objectiveValue();
      p.primal_inf = s->sumPrimalInfeasibilities();
      p.dual_inf = s->sumDualInfeasibilities();
    }
    p.simplex_iters = r->iters;
    p.q_obj = p.primal_obj;
    p.q_inf = p.primal_inf;
    p.q_iters = r->iters;
    p.q_status = p.primal_inf <= 0.0 ? BR_FEASIBLE : BR_UNKNOWN;
    p.q_steps = -1;
    p.q_active = -1;
    r->location = loc;
    if (call_back(m, loc)) {
      r->stop = BRERR_INTERRUPTED;
      return 0;
    }
    return -1;
  }

 private:
  LpRun* run_;
};

// Clp's status turned into the model status and the solve's return code.
void map_status(const ClpSimplex& s, const LpRun& run, bool feasible, int* status, int* code) {
  *code = 0;
  switch (s.status()) {
    case 0: *status = BR_OPTIMAL; break;
    case 1: *status = BR_INFEASIBLE; break;
    case 2: *status = BR_UNBOUNDED; break;
    case 3:
      *status = feasible ? BR_FEASIBLE : BR_UNKNOWN;
      *code = s.secondaryStatus() == 9 ? BRERR_TIME_LIMIT : BRERR_ITER_LIMIT;
      break;
    case 4: *status = BR_NUMERICAL_ERROR; break;
    case 5:
      *status = feasible ? BR_FEASIBLE : BR_UNKNOWN;
      *code = run.stop ? run.stop : BRERR_INTERRUPTED;
      break;
    default: *status = BR_UNKNOWN; break;
  }
}

// True when Clp's verdict holds on the model's own arrays: an infeasible one by its dual
// ray, an unbounded one by its ray and a point that meets the rows; a stop on errors is no
// verdict; other outcomes are judged by the status mapping.
bool verdict_holds(const ClpSimplex& s, const LpArrays& a, double sense) {
  if (s.status() == 1) {
    std::unique_ptr<double[]> ray(s.infeasibilityRay());
    return ray && lp_farkas_holds(a, ray.get());
  }
  if (s.status() == 2) {
    std::unique_ptr<double[]> ray(s.unboundedRay());
    return ray && lp_ray_keeps_rows(a, ray.get(), sense) && lp_point_feasible(a, s.primalColumnSolution());
  }
  return s.status() != 4;
}

// Asks the question of feasibility alone from where the simplex stands: with no costs the
// primal simplex minimises the sum of infeasibilities, and at its end that sum's row prices
// (or the ray it keeps) are a certificate, whatever path the solve took to its verdict.  It
// takes a few iterations, counted with the solve's.  1 when the certificate holds on the
// model's own rows; -1 when a point that meets them was found, the simplex moved there; 0
// otherwise.
int feasibility_certificate(ClpSimplex& s, const LpArrays& a) {
  ClpSimplex q(s);
  const int n = q.numberColumns();
  for (int j = 0; j < n; ++j) q.setObjectiveCoefficient(j, 0.0);
  q.setOptimizationDirection(1.0);
  q.primal();
  if (q.status() == 1) {
    std::unique_ptr<double[]> ray(q.infeasibilityRay());
    return (ray && lp_farkas_holds(a, ray.get())) || lp_farkas_holds(a, q.dualRowSolution()) ? 1 : 0;
  }
  if (q.status() != 0) return 0;
  s.setColSolution(q.primalColumnSolution());
  s.copyinStatus(q.statusArray());
  return -1;
}

// Solves again, without presolve and from where the simplex stands, until the verdict
// holds: an infeasible verdict by the question of feasibility, then by the dual simplex
// and the primal one, an unbounded one by the primal simplex (which reaches it from a
// feasible point).  False when no verdict could be confirmed.
bool confirm_verdict(ClpSimplex& s, const LpArrays& a, double sense) {
  if (verdict_holds(s, a, sense)) return true;
  // Clp answers a model without entries, or one its presolve empties, without a ray: a row
  // the bounds alone keep from holding is the certificate then, or two proportional rows
  // whose bounds cross (Clp's rays of such a model, through the other rows, can reach 1e16
  // and hold on none of them).
  if (s.status() == 1 && (!lp_row_certificate(a).empty() || !lp_pair_certificate(a).empty())) return true;
  if (s.status() == 1) {
    const int c = feasibility_certificate(s, a);
    if (c > 0) return true;
    if (c < 0) {
      s.primal(1);
      return verdict_holds(s, a, sense) && s.status() != 1;
    }
  }
  if (s.status() == 1) {
    s.dual();
    if (verdict_holds(s, a, sense)) return true;
  }
  if (s.status() == 1 || s.status() == 2) {
    s.primal();
    if (verdict_holds(s, a, sense)) return true;
  }
  if (s.status() == 1) {
    // Without a ray from the solve itself (Clp hands some maximisations to the primal
    // simplex, which keeps none): the question of feasibility alone, with no costs, is
    // dual feasible from the start, and the dual simplex answers it with a ray or a point.
    ClpSimplex q(s);
    ClpEventHandler plain;  // a check, not part of the solve's count
    q.passInEventHandler(&plain);
    const int n = q.numberColumns();
    for (int j = 0; j < n; ++j) q.setObjectiveCoefficient(j, 0.0);
    q.setOptimizationDirection(1.0);
    q.allSlackBasis(true);
    q.dual();
    if (q.status() == 1) {
      std::unique_ptr<double[]> ray(q.infeasibilityRay());
      if (ray && lp_farkas_holds(a, ray.get())) return true;
    } else if (q.status() == 0) {
      s.setColSolution(q.primalColumnSolution());
      s.copyinStatus(q.statusArray());
      s.primal(1);
      return verdict_holds(s, a, sense) && s.status() != 1;
    }
  }
  return s.status() != 1 && s.status() != 2 && s.status() != 4;
}

// True when the simplex's optimum holds on the model's own arrays: its point meets the rows
// and bounds and its prices have the signs the bounds allow.
bool optimum_holds(ClpSimplex& s, const LpArrays& a, double sense) {
  return lp_point_feasible(a, s.primalColumnSolution()) &&
         lp_duals_hold(a, s.primalColumnSolution(), s.dualRowSolution(), sense);
}

// Solves again an optimum that does not hold on the model's own arrays (a wide range of
// coefficients can hide a wrong-signed price or a violated row under the scaled
// tolerances): unperturbed and with a tight dual tolerance, unscaled from where the simplex
// stands with the other simplex, then unscaled from the slack basis with the first one, then
// scaled from the slack basis with the other one (a cost of 7e-6 beside a row of 7e6 shows
// only there to the primal simplex). True when the outcome then holds, whatever the verdict;
// `confirmed` tells whether a verdict other than an optimum was confirmed.
bool resolve_optimum(ClpSimplex& s, const LpArrays& a, double sense, int method, bool& confirmed) {
  s.scaling(0);
  s.setPerturbation(100);
  s.setDualTolerance(1e-10);
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt >= 1) s.allSlackBasis(true);
    if (attempt == 2) s.scaling(3);
    const bool dual = (method == 1) == (attempt != 1);
    if (dual) s.dual();
    else s.primal();
    confirmed = confirm_verdict(s, a, sense);
    if (confirmed && s.status() != 0 && s.status() != 3 && s.status() != 5) return true;
    if (s.status() == 0 && optimum_holds(s, a, sense)) return true;
    if (s.status() == 3 || s.status() == 5) return false;  // a limit or an interrupt ends it
  }
  return false;
}

// An unbounded verdict whose ray keeps the rows only within the absolute floor of the check
// (a near-ray: Clp's crossover after the barrier leaves one on a model held by a coefficient
// of 6e-6) is no certificate by itself: the dual simplex and then the primal simplex solve
// again from the slack basis, and an optimum whose point and prices hold on the model's own
// arrays replaces the verdict, since such prices bound the objective (true then). Otherwise
// the verdict stays as it was.
bool second_opinion(std::unique_ptr<ClpSimplex>& s, const LpArrays& a, double sense) {
  std::unique_ptr<double[]> ray(s->unboundedRay());
  if (!ray) return false;
  std::vector<double> d(ray.get(), ray.get() + a.collb.size());
  if (lp_ray_holds_strictly(a, d, sense)) return false;
  for (const bool dual : {true, false}) {
    auto q = std::make_unique<ClpSimplex>(*s);
    q->allSlackBasis(true);
    if (dual) q->dual();
    else q->primal();
    if (q->status() == 0 && optimum_holds(*q, a, sense)) {
      s = std::move(q);
      return true;
    }
    if (q->status() == 3 || q->status() == 5) return false;  // a limit or an interrupt ends it
  }
  return false;
}

// Solves q again by the dual simplex (or the primal) with Clp's presolve, from the slack basis.
void presolved_simplex(ClpSimplex& q, bool primal = false) {
  q.allSlackBasis(true);
  ClpSolve opt;
  opt.setPresolveType(ClpSolve::presolveOn);
  opt.setSolveType(primal ? ClpSolve::usePrimal : ClpSolve::useDual);
  q.initialSolve(opt);
}

// A solve that reached no verdict that holds (Clp's simplex, without its presolve, called a
// bounded model of a free column at -1.75e8 unbounded, scaled or not, and the barrier's
// crossover the same) is taken once more by the dual simplex with Clp's presolve, from the
// slack basis, then by the primal simplex so (the dual called a model bounded at 8e14 through a
// term of 6e-5 unbounded, along a direction that misses that row), and then both again
// unscaled: Clp's scaling of a row of 9e6 beside terms of 6e-5 and 0.00065, whose optimum
// lies near 1e13, put those terms under its tolerances, and every scaled solve called the
// bounded model unbounded along a direction that misses the row, where the unscaled one
// reaches the optimum (or, on a model that is unbounded, a ray that keeps every row). An
// optimum whose point and prices hold on the model's own arrays, or an infeasible or
// unbounded verdict whose certificate holds, replaces it. The run's limits go on.
bool presolved_opinion(std::unique_ptr<ClpSimplex>& s, const LpArrays& a, double sense) {
  const int scaled = s->scalingFlag();
  for (const bool unscaled : {false, true})
    for (const bool primal : {false, true}) {
      if (unscaled && scaled == 0) return false;  // the model was unscaled to begin with
      auto q = std::make_unique<ClpSimplex>(*s);
      if (unscaled) q->scaling(0);
      presolved_simplex(*q, primal);
      if ((q->status() == 0 && optimum_holds(*q, a, sense)) ||
          ((q->status() == 1 || q->status() == 2) && verdict_holds(*q, a, sense))) {
        s = std::move(q);
        return true;
      }
      if (q->status() == 3 || q->status() == 5) return false;  // a limit or an interrupt ends it
    }
  return false;
}

// Whether the prices of the simplex's optimum bound the objective to within 1e-7 of it, past
// what rounding makes (lp_duality_gap).
bool gap_closed(ClpSimplex& s, const LpArrays& a, double sense) {
  double rounding = 0.0;
  const double gap = lp_duality_gap(a, s.primalColumnSolution(), s.dualRowSolution(), sense, &rounding);
  return gap <= rounding + 1e-7 * (1.0 + std::fabs(s.objectiveValue()));
}

// An optimum whose point meets a row or bound only within the simplex's loosest allowance, more
// than 1e-6 of its size off (the crossover after the barrier left -90000 x3 <= -630000 missed
// by 1.5, and the 1.4e12 of x4 that rests on x3 gave an objective six times the optimum), is
// solved again from its basis, unscaled and unperturbed with a feasibility tolerance of 1e-9,
// by the primal simplex and then the dual one, and then so with one of 1e-8: equalities whose
// sides are not exact in binary can hold a column at its bound only to a few units past 1e-9
// (x1 <= -1 met at -0.9999999975, where the looser solve had left x1 at its other bound and
// two equalities missed by 0.04 and 0.08), and then both so again on the scaled model: where
// 0.0002 x5 beside terms of 1.6 and 90000 x5 <= -180000 held x5 = -2 only together, every
// unscaled solve called the reduced model infeasible and the presolved one below gave back
// the point that missed the first row by 6.7e-7 (x5 = -2.00333, an objective 15000 past the
// model's), where the scaled dual simplex at 1e-9 reaches x5 = -2 (seed 50785). An outcome
// whose point meets the rows but whose
// prices do not hold is solved again as the solve's own optimum is (resolve_optimum):
// unscaled, the noise of prices over coefficients of 1e-6 to 1e6 left a slack row a price of
// 3e-11 that hid a reduced cost of -1.6e-6, and the point that missed a row by 4e-8 of its
// terms, 2.5e-4 of objective better than the model's, stood (seed 41794). Where none holds,
// the dual simplex and then the primal take the model with Clp's presolve from the slack
// basis: from the barrier's basis, which met 0.00025 x0 - 0.008 x5 = 0.02525 only to 1.2e-7
// and gained 24 by it at a price of 1.5e8, the clean solves met the row but with prices that
// did not hold (seed 43623 under the barrier). True when an outcome then meets the rows within
// 1e-6 with prices that hold, and with gap also closes the gap between its objective and the
// bound its prices prove (gap_closed); s is left as it was otherwise.
bool clean_optimum(ClpSimplex& s, const LpArrays& a, double sense, bool gap = false) {
  const auto holds = [&](ClpSimplex& q) {
    return q.status() == 0 && lp_point_feasible(a, q.primalColumnSolution(), 1e-6) && optimum_holds(q, a, sense) &&
           (!gap || gap_closed(q, a, sense));
  };
  // (the feasibility tolerance, and whether the model stays scaled), in the order tried
  const std::pair<double, bool> tries[] = {{1e-9, false}, {1e-8, false}, {1e-9, true}, {1e-8, true}};
  for (const auto& [tol, scaled] : tries) {
    ClpSimplex q(s);
    if (!scaled) q.scaling(0);
    q.setPerturbation(100);
    q.setPrimalTolerance(tol);
    for (const bool dual : {false, true}) {
      if (dual) q.dual();
      else q.primal();
      if (holds(q)) {
        s = q;
        return true;
      }
      if (q.status() == 0 && lp_point_feasible(a, q.primalColumnSolution(), 1e-6)) {
        ClpSimplex r(q);
        bool confirmed = true;
        if (resolve_optimum(r, a, sense, dual ? 1 : 0, confirmed) && holds(r)) {
          s = r;
          return true;
        }
      }
      if (q.status() == 3 || q.status() == 5) return false;  // a limit or an interrupt ends it
    }
  }
  for (const bool primal : {false, true}) {
    ClpSimplex q(s);
    presolved_simplex(q, primal);
    if (holds(q)) {
      s = q;
      return true;
    }
    if (q.status() == 3 || q.status() == 5) return false;
  }
  return false;
}

// Loads the arrays' matrix into q, quiet, with the given bounds and costs, for a search after
// the solve: at most 20 iterations per row and column, within seconds when that is positive.
void load_search(ClpSimplex& q, const LpArrays& a, const double* collb, const double* colub, const double* cost,
                 const double* rowlb, const double* rowub, double seconds) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  q.passInMessageHandler(quiet_handler());
  q.setLogLevel(0);
  q.loadProblem(n, nr, a.colstart.data(), a.rowidx.data(), a.value.data(), collb, colub, cost, rowlb, rowub);
  q.setMaximumIterations(std::max(1000, 20 * (n + nr)));
  if (seconds > 0) q.setMaximumSeconds(seconds);
}

// A point of the model's rows and bounds from the question of feasibility alone (no costs,
// the dual simplex from the slack basis, within seconds when that is positive), checked
// against the arrays; empty when none.
std::vector<double> any_point(const LpArrays& a, double seconds) {
  const int n = static_cast<int>(a.collb.size());
  const std::vector<double> none(n, 0.0);
  ClpSimplex q;
  load_search(q, a, a.collb.data(), a.colub.data(), none.data(), a.rowlb.data(), a.rowub.data(), seconds);
  q.dual();
  if (q.status() != 0) return {};
  std::vector<double> x(q.primalColumnSolution(), q.primalColumnSolution() + n);
  return lp_point_feasible(a, x.data()) ? x : std::vector<double>{};
}

// The most rows any one column meets.  The barrier's normal equations hold a dense block of
// that order, factorised at every iteration: a column in k rows costs k*k/2 words of factor
// and k^3/3 operations per step, and Clp's barrier sizes that factor in 32 bits.
int longest_column(const LpArrays& a) {
  int k = 0;
  for (size_t j = 0; j + 1 < a.colstart.size(); ++j)
    k = std::max(k, static_cast<int>(a.colstart[j + 1] - a.colstart[j]));
  return k;
}

// Hands the allocator's free memory back to the system when there are megabytes of it.
void give_back_heap() {
#if defined(__GLIBC__)
  if (mallinfo2().fordblks >= (size_t(4) << 20)) malloc_trim(0);
#endif
}

// A column longer than this keeps a model from the barrier: its dense block would take more
// than 36 MB of factor and about 7e9 operations at every step of the barrier.
constexpr int kBarrierColumn = 3000;

// The solver objects of abandoned calls: kept, never released, for the life of the process
// (their state is that of a call stopped anywhere, and their destructors could fail on it).
std::vector<ClpSimplex*>& abandoned_models() {
  static auto* kept = new std::vector<ClpSimplex*>;
  return *kept;
}

// A copy of the model for the barrier that always has an optimum: every infinite bound made a
// large finite one, and every row given two elastic columns (one each way) at a cost far
// above the model's own.  Clp's barrier assumes an optimum: on a model without one it claims
// an optimum at a point of size 1e20 or stops the program on one of its assertions.  Its
// point is only a start: the simplex takes the model as it is from there to its verdict.
std::unique_ptr<ClpSimplex> barrier_model(const ClpSimplex& s, const LpArrays& a) {
  double big = 1.0, cmax = 0.0;
  for (size_t j = 0; j < a.collb.size(); ++j) {
    if (std::fabs(a.collb[j]) < 1e30) big = std::max(big, std::fabs(a.collb[j]));
    if (std::fabs(a.colub[j]) < 1e30) big = std::max(big, std::fabs(a.colub[j]));
    cmax = std::max(cmax, std::fabs(a.cost[j]));
  }
  for (size_t i = 0; i < a.rowlb.size(); ++i) {
    if (std::fabs(a.rowlb[i]) < 1e30) big = std::max(big, std::fabs(a.rowlb[i]));
    if (std::fabs(a.rowub[i]) < 1e30) big = std::max(big, std::fabs(a.rowub[i]));
  }
  const double box = std::min(1e10, 1e4 * big);
  auto b = std::make_unique<ClpSimplex>(s);
  const int n = b->numberColumns(), nr = b->numberRows();
  for (int j = 0; j < n; ++j) {
    if (b->columnLower()[j] <= -1e30) b->setColumnLower(j, -box);
    if (b->columnUpper()[j] >= 1e30) b->setColumnUpper(j, box);
  }
  const double penalty = 1e6 * (1.0 + cmax) * b->optimizationDirection();
  std::vector<CoinBigIndex> start(2 * nr + 1);
  std::vector<int> row(2 * nr);
  std::vector<double> el(2 * nr), lo(2 * nr, 0.0), up(2 * nr, COIN_DBL_MAX), cost(2 * nr, penalty);
  for (int k = 0; k < 2 * nr; ++k) {
    start[k] = k;
    row[k] = k / 2;
    el[k] = k % 2 ? -1.0 : 1.0;
  }
  start[2 * nr] = 2 * nr;
  if (nr > 0) b->addColumns(2 * nr, lo.data(), up.data(), cost.data(), start.data(), row.data(), el.data());
  return b;
}

} // namespace

bool lp_confirm_verdict(ClpSimplex& s, const LpArrays& a, double sense) { return confirm_verdict(s, a, sense); }

namespace {
bool exact_fits(const LpArrays& a);
double coefficient_spread(const LpArrays& a);
std::optional<brmip::ExactOptimum> exact_optimum(const LpArrays& a, double sense, double seconds);
void exact_start(ClpSimplex& s, const brmip::ExactOptimum& e);
double lp_objective(const LpArrays& a, const double* x);
}  // namespace

OpenOutcome take_on_open_optimum(ClpSimplex& s, const LpArrays& a, double sense, double seconds, bool give_back) {
  const double z = s.objectiveValue();
  const auto open = lp_open_columns(a, s.primalColumnSolution(), s.dualRowSolution(), sense, z);
  if (open.empty()) return OpenOutcome::none;
  // The first solve's freed work arrays (its presolved copy and factors) would stay resident
  // beside the factors of the whole model this check's simplex makes: dfl001's peak 26 MB,
  // 23.7 MB when they go back first.
  if (give_back) give_back_heap();
  ClpSimplex q(s);
  for (const auto& [j, delta] : open) q.setObjectiveCoefficient(j, a.cost[j] + delta);
  // The moved cost of a basic column reaches the nonbasic ones only through the prices: a
  // free column of cost 0 in a row whose price is 4e-10 left that row's slack a reduced cost
  // of 2e-7 in the scaled model, under Clp's own tolerance, and the optimum 0.0052 stood
  // where 0.0073 is reached. The simplex here takes prices down to 1e-10.
  q.setDualTolerance(1e-10);
  q.primal();
  const bool feasible = lp_point_feasible(a, s.primalColumnSolution());
  if (q.status() == 2 && feasible) {
    // a ray of the moved costs that lowers the model's own objective too, from a point that
    // meets the rows, proves the model unbounded (the open price was a ray's tiny cost); where
    // the simplex keeps no such ray, the model's cone is asked for one
    std::unique_ptr<double[]> ray(q.unboundedRay());
    std::vector<double> d;
    if (ray) d.assign(ray.get(), ray.get() + a.collb.size());
    if ((ray && lp_ray_holds_strictly(a, d, sense)) || !lp_improving_ray(a, sense, seconds).empty()) return OpenOutcome::ray;
  }
  // Unbounded along no ray that holds, infeasible though the point meets the rows, stopped on
  // its own errors, or optimal where its prices do not hold on the moved costs, the simplex
  // lost its way on the moved model: the open column can be held only very far out (x2 at
  // 2.6e17, through 0.0004 x2 beside 700000 x6 in a row whose own room is 30, lets x6 reach
  // 1.5e8 and x7 gain 500 of objective, seed 53682 unreduced), and Clp's simplex called that
  // moved model unbounded, primal and dual, scaled or not; with 4e-14 x2 (x2 at 2.6e27), after
  // Clp's presolve, it called it optimal with x2 at 0 at a moved reduced cost of 1e-5 that
  // gains. On a small model the exact simplex settles it, on the model's own costs: its
  // optimum, taken as Clp's start (exact_start), is taken on when it meets the rows; one better
  // by more than rounding that does not leaves the first unproven; one no better confirms it.
  const auto lost = [&] {
    if (q.status() == 1 || q.status() == 2 || q.status() == 4) return true;
    if (q.status() != 0) return false;
    LpArrays moved = a;
    for (const auto& [j, delta] : open) moved.cost[j] += delta;
    return !lp_duals_hold(moved, q.primalColumnSolution(), q.dualRowSolution(), sense);
  };
  if (feasible && exact_fits(a) && lost()) {
    const auto e = exact_optimum(a, sense, seconds > 0 ? std::min(brmip::kExactSeconds, seconds) : brmip::kExactSeconds);
    if (e) {
      const double first = lp_objective(a, s.primalColumnSolution());
      const auto gains = [&](const double* x) {
        return sense * (lp_objective(a, x) - first) < -1e-7 * (1.0 + std::fabs(first));
      };
      if (!gains(e->x.data())) return OpenOutcome::none;
      ClpSimplex r(s);
      exact_start(r, *e);
      if (r.status() != 0 || !lp_point_feasible(a, r.primalColumnSolution()) || !gains(r.primalColumnSolution()))
        return OpenOutcome::unproven;
      s = r;
      return OpenOutcome::better;
    }
  }
  if (q.status() != 0 && q.status() != 2) return OpenOutcome::none;
  // unbounded with the moved costs leaves a basis all the same
  for (const auto& [j, delta] : open) q.setObjectiveCoefficient(j, a.cost[j]);
  q.primal();
  // From there the model's own costs can end on a ray of their own: the moved costs ran the
  // free x3 alone down through a row it only loosens, which gains nothing of the model's
  // objective, and from that basis the model's costs, with the row's price now none, ran x2 up
  // with x4 down 1.3e5 times and x0 up 2.1e5 times as fast, x3 down 1.1e13 times, at a gain of
  // 51 a unit of x2 (seed 44195). The ray's entry of x2, 9e-14 of the largest, is what keeps
  // the equality of x2 and x4, so it is checked as the simplex's rays are (lp_ray_keeps_rows),
  // with its tiny entries kept.
  if (q.status() == 2 && lp_point_feasible(a, s.primalColumnSolution())) {
    std::unique_ptr<double[]> ray(q.unboundedRay());
    if (ray && lp_ray_keeps_rows(a, ray.get(), sense)) return OpenOutcome::ray;
  }
  if (q.status() != 0 || !(sense * (q.objectiveValue() - z) < -1e-7 * (1.0 + std::fabs(z))) ||
      !lp_point_feasible(a, q.primalColumnSolution()))
    return OpenOutcome::none;
  s = q;
  return OpenOutcome::better;
}

namespace {
// Holds at 0 in the cone (lo and up its columns' sides there) every column that a row with
// both sides finite leaves alone among the columns still open: such a row keeps its activity
// at 0 along any ray, so that column cannot move either, and the columns it leaves alone in
// turn. The cone's simplex takes a row of one open column met to its tolerance: 4.4e-9 x2
// beside x7, held by its bounds, in -0.0045 x2 + 7000000 x7 = c passed there, and through
// 8000000 x2 beside -0.7 x4 in another equality carried a direction that is no ray, where
// the model's own ray moves x5 1.3e7 times as fast as the column it serves (seed 17381).
void cone_held_columns(const LpArrays& a, std::vector<double>& lo, std::vector<double>& up) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  // each two-sided row's count of open columns, and the sum of their indices (the one left)
  std::vector<int> open(nr, 0);
  std::vector<long long> which(nr, 0);
  const auto twosided = [&](int i) { return !is_inf(a.rowlb[i]) && !is_inf(a.rowub[i]); };
  for (int j = 0; j < n; ++j) {
    if (lo[j] == up[j]) continue;
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p)
      if (a.value[p] != 0.0 && twosided(a.rowidx[p])) ++open[a.rowidx[p]], which[a.rowidx[p]] += j;
  }
  std::vector<int> todo;
  for (int i = 0; i < nr; ++i)
    if (open[i] == 1) todo.push_back(i);
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    if (open[i] != 1) continue;
    const int j = static_cast<int>(which[i]);
    lo[j] = up[j] = 0.0;
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const int k = a.rowidx[p];
      if (a.value[p] == 0.0 || !twosided(k)) continue;
      --open[k];
      which[k] -= j;
      if (open[k] == 1) todo.push_back(k);
    }
  }
}
}  // namespace

// The model's cone: each column within [-1, 1] and held at 0 on the side of a finite bound,
// each row's activity held at 0 on the side of a finite bound, the costs of the columns left
// free scaled to a largest of 1, so that a cost of 7e-6 beside coefficients of 1e7 is no
// longer below the tolerances that hid it in the model itself. Its optimum is a ray only when
// it keeps the rows to their own terms (lp_ray_holds_strictly): the cone's simplex, within its
// tolerances, also takes directions that only nearly keep a row.
std::vector<double> lp_improving_ray(const LpArrays& a, double sense, double seconds) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  std::vector<double> lo(n), up(n), cost(n, 0.0), rlo(nr), rup(nr);
  // the costs are scaled by the largest that improves in an open direction: a ray's gain is
  // made of those, and a large cost that only opposes (550000 on a column held at 0 by its
  // bound) would put a gain of 7e-5 below the tolerances
  double cmax = 0.0;
  for (int j = 0; j < n; ++j) {
    lo[j] = is_inf(a.collb[j]) ? -1.0 : 0.0;
    up[j] = is_inf(a.colub[j]) ? 1.0 : 0.0;
    const double c = sense * a.cost[j];
    if ((c < 0 && up[j] > 0) || (c > 0 && lo[j] < 0)) cmax = std::max(cmax, std::fabs(c));
  }
  // without a column whose cost improves in an open direction the cone's optimum is 0
  if (!(cmax > 0.0)) return {};
  for (int j = 0; j < n; ++j)
    if (lo[j] < up[j]) cost[j] = sense * a.cost[j] / cmax;
  for (int i = 0; i < nr; ++i) {
    rlo[i] = is_inf(a.rowlb[i]) ? -COIN_DBL_MAX : 0.0;
    rup[i] = is_inf(a.rowub[i]) ? COIN_DBL_MAX : 0.0;
  }
  cone_held_columns(a, lo, up);
  ClpSimplex q;
  load_search(q, a, lo.data(), up.data(), cost.data(), rlo.data(), rup.data(), seconds);
  q.setDualTolerance(1e-10);
  // Within its feasibility tolerance the simplex can take a direction that only nearly keeps
  // a bound or a row (x6 at 0.018 with -1e-6 x6 alone in a row of nonnegative terms that must
  // sum to 0): such a direction is no ray. The second try is with Clp's presolve, from the
  // slack basis, which fixes the columns of such a row at 0 exactly.
  //
  // A ray of far different proportions reaches the cone's box only as a sliver: x7 rising
  // 7.1e9 times as fast as x6, which gains 9 a unit, gave the cone an optimum of -1.4e-10 at
  // x7 = 1, and the entry of 1.9e-13 of the free x3 that keeps another row was lost to the
  // strict check's zeroing. Any optimum below 0 is therefore checked on the arrays, and a
  // direction the strict check turns down is taken with its tiny entries on open sides kept,
  // as Clp's rays are (lp_ray_keeps_rows): both measure each row against its own terms.
  //
  // The third try is unscaled, from the slack basis, with a feasibility tolerance of 1e-13:
  // the free x2, gaining 7500 a unit, needs 6.7e-11 of x4 to keep a row where 600000 x4 meets
  // -4e-5 x2, and that x4 needs 7.6e-15 of x3 to keep 70000 x3 - 8 x4 >= 0; the first two
  // tries left x3 at 0, a miss of 5e-10 under their tolerance, and no method reached a
  // verdict (seed 60013).
  for (const int attempt : {0, 1, 2}) {
    if (attempt == 1) {
      presolved_simplex(q);
    } else if (attempt == 2) {
      q.scaling(0);
      q.setPrimalTolerance(1e-13);
      q.allSlackBasis(true);
      q.dual();
    } else {
      q.dual();
    }
    if (q.status() != 0 || !(q.objectiveValue() < 0.0)) return {};
    std::vector<double> d(q.primalColumnSolution(), q.primalColumnSolution() + n);
    const std::vector<double> whole = d;
    if (lp_ray_holds_strictly(a, d, sense)) return d;
    if (lp_ray_keeps_rows(a, whole.data(), sense)) return whole;
  }
  return {};
}

std::vector<double> lp_elastic_certificate(const LpArrays& a, double seconds) {
  const int n = static_cast<int>(a.collb.size()), nr = static_cast<int>(a.rowlb.size());
  if (nr == 0) return {};
  // the model's columns at no cost, then for each row i a column of +1 and one of -1 in it
  LpArrays e = a;
  e.cost.assign(n, 0.0);
  for (int i = 0; i < nr; ++i)
    for (const double v : {1.0, -1.0}) {
      e.rowidx.push_back(i);
      e.value.push_back(v);
      e.colstart.push_back(static_cast<int>(e.rowidx.size()));
      e.collb.push_back(0.0);
      e.colub.push_back(kInf);
      e.cost.push_back(1.0);
    }
  // Unscaled first: the prices are of the elastic costs' size there, and the scaled model can
  // stop where a row of large terms keeps a price of the wrong sign under its tolerance (3e-13
  // on a row of 3e6 x6, which the certificate needs to be none); then scaled, then with Clp's
  // presolve.
  for (const int attempt : {0, 1, 2}) {
    ClpSimplex q;
    load_search(q, e, e.collb.data(), e.colub.data(), e.cost.data(), e.rowlb.data(), e.rowub.data(), seconds);
    q.setDualTolerance(1e-10);
    q.scaling(attempt == 0 ? 0 : 3);
    if (attempt == 2) presolved_simplex(q);
    else q.dual();
    if (q.status() == 3 || q.status() == 5) return {};  // a limit ends it
    if (q.status() != 0) continue;
    // a least sum of none: the rows and bounds meet (within the simplex's tolerances)
    if (!(q.objectiveValue() > 0.0)) return {};
    std::vector<double> y(q.dualRowSolution(), q.dualRowSolution() + nr);
    if (lp_farkas_holds(a, y.data())) return y;
  }
  return {};
}

namespace {
// The optimum GLPK's exact simplex finds, within seconds, worked out again on the arrays'
// own doubles (lp_exact_basis_point); none where it finds no optimum, or one that does not
// hold on them: GLPK takes -19999.99995 as a fraction near it, and its optimum of seed
// 28529, X1 = 10.0057, missed 5e-06 X1 + 10000 X2 = -19999.99995 by 2.9e-8, which -350000 X1
// in the next row made a false 9172130 over the model's 8999992.42. Where GLPK took every row
// in its decimals (brmip::ExactOptimum::decimal), as the model was written, and its basis does
// not hold on the doubles to their rounding, GLPK's own optimum stands: the equality 0.001 X1 -
// 0.003 X2 - 8e-06 X3 - 5 X4 - 0.0085 X5 = 10.037484 holds X1 at 0 in its decimals, for 0.19003,
// and the simplex's X1 = 1.25e-8 missed it by 1.25e-11 for 0.20003 (seed 63743 unreduced).
std::optional<brmip::ExactOptimum> exact_optimum(const LpArrays& a, double sense, double seconds) {
  brmip::ExactOptimum e;
  if (!brmip::exactLpOptimum(linear_problem_of(a, sense < 0 ? -1 : 1), seconds, e)) return std::nullopt;
  if (std::isnan(e.decimal)) {
    // an optimum of the model GLPK took, not of this one, is no optimum here
    if (lp_exact_basis_point(a, sense, e) == 0) return std::nullopt;
    return e;
  }
  // In its decimals the point is the model's own, where the doubles can stand apart from it:
  // -0.65 X2 - 0.0001 X3 <= -2.6001 with X2 = 4 holds X3 >= 1 in its decimals and X3 >= 1 -
  // 2.3e-12 in its doubles, which -750000 X3 in the next row, at a price of 9.75e17, made an
  // optimum of -11600227 against the decimals' -11600000 (seed 66201). The point and
  // activities stay GLPK's; the prices are worked out on the doubles where its basis allows.
  const std::vector<double> x = e.x, act = e.act;
  lp_exact_basis_point(a, sense, e);
  e.x = x;
  e.act = act;
  return e;
}

// The largest entry of the matrix over its smallest nonzero one (1 for an empty matrix).
double coefficient_spread(const LpArrays& a) {
  double big = 0.0, small = 0.0;
  for (double v : a.value) {
    const double t = std::fabs(v);
    if (t == 0.0) continue;
    big = std::max(big, t);
    small = small == 0.0 ? t : std::min(small, t);
  }
  return small > 0.0 ? big / small : 1.0;
}

// Whether the arrays make a problem the exact simplex takes (brmip::exactFits).
bool exact_fits(const LpArrays& a) {
  return brmip::exactFits(static_cast<long long>(a.value.size()), static_cast<long long>(a.rowlb.size()),
                          static_cast<long long>(a.cost.size()));
}

// The objective c'x of a point, without the model's constant, in extended precision.
double lp_objective(const LpArrays& a, const double* x) {
  long double z = 0.0L;
  for (size_t j = 0; j < a.cost.size(); ++j) z += static_cast<long double>(a.cost[j]) * x[j];
  return static_cast<double>(z);
}

// Starts Clp at the basis of the exact optimum e and solves from there, unscaled, by the dual
// simplex. Where that ends on no optimum (Clp's tolerances, over terms of 6e-5 beside 80000,
// still called a model of optimum 9.58e13 unbounded from it), or on one worse than e's by more
// than rounding (from the basis of x2 at 2.6e21, through 4e-8 x2 beside 700000 x6, Clp's dual
// simplex left for an optimum 500 short of it), or on one better (from the basis of X1 = 6,
// which equalities through 7e6 X4 beside 5e-05 X5 hold there in their decimals, it ended on
// 3.899678 against the optimum 4.197906, seed 66376), e itself is taken for Clp's outcome; the
// checks after the solve hold either to the model as they hold any outcome.
void exact_start(ClpSimplex& s, const brmip::ExactOptimum& e) {
  const int n = s.numberColumns(), nr = s.numberRows();
  // (a row's status in Clp, as in GLPK, names the bound its activity is at)
  const auto status = [](signed char k) {
    switch (k) {
      case brmip::ExactOptimum::kBasic: return ClpSimplex::basic;
      case brmip::ExactOptimum::kAtLower: return ClpSimplex::atLowerBound;
      case brmip::ExactOptimum::kAtUpper: return ClpSimplex::atUpperBound;
      case brmip::ExactOptimum::kFree: return ClpSimplex::isFree;
      default: return ClpSimplex::isFixed;
    }
  };
  s.createStatus();
  for (int j = 0; j < n; ++j) s.setColumnStatus(j, status(e.basis[j]));
  for (int i = 0; i < nr; ++i) s.setRowStatus(i, status(e.basis[n + i]));
  std::copy(e.x.begin(), e.x.end(), s.primalColumnSolution());
  s.scaling(0);
  s.dual();
  // the objective at a point in the minimising sense, and the size of its terms
  const auto objective = [&](const double* x) {
    long double z = 0.0L, size = 0.0L;
    for (int j = 0; j < n; ++j) {
      const long double t = static_cast<long double>(s.optimizationDirection()) * s.objective()[j] * x[j];
      z += t;
      size += std::fabs(t);
    }
    return std::pair{static_cast<double>(z), static_cast<double>(size)};
  };
  // (the exact objective is the decimals' where the exact simplex took the rows so)
  auto [ze, size] = objective(e.x.data());
  if (!std::isnan(e.decimal)) ze = s.optimizationDirection() * e.decimal;
  if (s.status() != 0 || std::fabs(objective(s.primalColumnSolution()).first - ze) > 1e-9 * (1.0 + size)) {
    std::copy(e.x.begin(), e.x.end(), s.primalColumnSolution());
    std::copy(e.act.begin(), e.act.end(), s.primalRowSolution());
    std::copy(e.y.begin(), e.y.end(), s.dualRowSolution());
    std::copy(e.d.begin(), e.d.end(), s.dualColumnSolution());
    s.setProblemStatus(0);
  }
}

// Whether an optimum stands, on a small model, against the exact simplex's optimum, where its point
// misses a row or bound past what its data's doubles leave (lp_point_holds_to_data; on a larger
// model past the side's rounding, lp_point_holds_to_sides) or what the rounding of its data to
// doubles is worth at its prices passes 1e-9 of its objective (lp_data_worth): the exact simplex
// takes each row in its decimals where it can, and its optimum is the model's as written
// (brmip::ExactOptimum::decimal). Its prices hold it only to the tolerances: a basic quantity
// outside its side by less than them carries no price, and the objective the miss buys is seen by
// no price of the basis. X7 = 1.9e-11 met 4e-05 X6 - 0.3 X7 = 4e-05, with X6 fixed at 1, only to
// 5.7e-12, that row's slack basic at no price, and 50000 X7 beside 0.00075 X2 in the next equality
// moved X2 and X1 by 0.012 for a gain of 5900 over the model's optimum, under every method without
// Clp's presolve. And a model whose optimum moves by 48000 with each 1e-9 of X2 moves by 30 with
// the rounding of its data: points that met every row to its rounding came out at -1500195 and
// -1500185 where its decimals' optimum is -1500192 (seed 63562); and equalities that fix X1 = 6 in
// their decimals through 7e6 X4 beside 5e-05 X5 let a point that met them to 3e-13 of their sides,
// at prices that saw none of it, take X1 = 2 for 1.997906 against 4.197906 (seed 66376). An exact
// optimum further from the point than 1e-7 of it, taken as Clp's start (exact_start), replaces it
// when that meets the rows and reaches the exact objective, and the outcome is then proven by its
// own prices; a point better than the exact optimum is left unproven otherwise, one worse stands as
// it was. True when the optimum stands proven as it was, or replaced. On a small model of
// entries spread past brmip::kExactSpread every optimum is weighed where the exact simplex takes
// every row in its decimals: rows that fix one column after another, each only through a term of
// 3e-4 beside one of 5e6, left points that met every row to its data's rounding from 1079830 to
// 1082575, where the decimals' only point gives 1079840 (seed 39881 unreduced). Ordinary LPs of
// a few hundred rows and columns miss their rows by as much (capri 2.7e-11 of a side, lotfi
// 8.3e-10), and the exact simplex would take them up to 25 times their solve: the check runs on
// a model of at most brmip::kExactSmall rows and columns (that model has 15; one of 12 with
// entries spread by 4e7 took 0.08 of objective the same way), or whose entries spread past
// kMissSpread (that model's 4e12; those LPs' under 1e8). It is given seconds, and its verdict
// waits for no more.
constexpr double kMissSpread = 1e9;
bool exact_settles_misses(ClpSimplex& s, const LpArrays& a, double sense, double seconds) {
  const bool small = a.rowlb.size() + a.cost.size() <= brmip::kExactSmall;
  if (!exact_fits(a) || !(small || coefficient_spread(a) >= kMissSpread)) return true;
  const double* x = s.primalColumnSolution();
  const double z = lp_objective(a, x);
  // (a larger model's point is held to its sides' rounding, as a simplex's points miss their
  // data's own doubles almost always, and the exact simplex would take it several times over)
  const bool holds = small ? lp_point_holds_to_data(a, x) : lp_point_holds_to_sides(a, x);
  const bool unseen = holds && lp_data_worth(a, x, s.dualRowSolution()) <= 1e-9 * (1.0 + std::fabs(z));
  // (a small model of entries spread past brmip::kExactSpread is weighed where every row is held
  // in its decimals, whatever its point: its data's rounding can leave a span of points that
  // each meet every row to it)
  if (unseen && !(small && coefficient_spread(a) >= brmip::kExactSpread)) return true;
  const auto e = exact_optimum(a, sense, std::min(brmip::kExactSeconds, seconds));
  // Where a row kept its doubles the exact simplex took them for simple fractions near them, and
  // its optimum is a nearby model's: it weighs only a point that misses its sides' rounding, and
  // replaces only one better than itself. The point of a model whose sides the analysis had
  // worked out on doubles met them, and such an optimum 0.36 below it took 23002.84 in place of
  // the model's 23003.2 (seed 50169); equalities that fix X1 = 3 only through -6e-05 X1 beside
  // 6000000 X3 gave one of 1200148.7 where the model's, and the simplex's, is 1200000 (seed 8111).
  // (on a larger model holds is already that test)
  const auto tosides = [&] { return small ? lp_point_holds_to_sides(a, x) : holds; };
  if (!e || (std::isnan(e->decimal) && (unseen || tosides()))) return true;
  // Over rows held in their decimals the exact optimum's objective is the exact simplex's own:
  // on the doubles its basis can put X3 at 5.0000188 for -1500197.7, where the decimals'
  // optimum, which Clp reaches from that basis, is -1500192 (seed 63562).
  const double ondoubles = lp_objective(a, e->x.data());
  const double exact = std::isnan(e->decimal) ? ondoubles : e->decimal;
  const double tol = 1e-7 * (1.0 + std::fabs(exact));
  if (std::fabs(exact - z) <= tol) return true;
  if (std::isnan(e->decimal) && !(sense * (exact - z) > tol)) return true;
  ClpSimplex r(s);
  exact_start(r, *e);
  const double reached = lp_objective(a, r.primalColumnSolution());
  // a point better than the exact optimum is left unproven; one worse stands as its prices
  // prove it on the doubles
  if (r.status() != 0 || !lp_point_feasible(a, r.primalColumnSolution()) ||
      (std::fabs(reached - exact) > tol && std::fabs(reached - ondoubles) > tol))
    return !(sense * (exact - z) > tol);
  s = r;
  return lp_duals_hold(a, s.primalColumnSolution(), s.dualRowSolution(), sense);
}

// The linear solve by a method; second: the barrier asked after the simplex left no verdict;
// unreduced: without Clp's presolve and the merging of twin columns, whatever REDUCE says;
// exact: from the exact simplex's optimum (exact_start), where it finds one.
int solve_lp_by(BRmodel* m, int method, bool second, bool unreduced = false, bool exact = false) {
  const int n = m->nvars, nr = m->ncons;
  LpArrays a;
  engine_arrays(m, a);
  const bool quad = m->obj.kind == ROW_QUADRATIC && m->obj.quad_end > m->obj.quad_begin;
  // Quadratic objectives are solved as minimisations; f turns values back.
  const double f = (quad && m->sense < 0) ? -1.0 : 1.0;
  if (f < 0)
    for (double& c : a.cost) c = -c;
  // Columns in no row with an improving cost: the rest of the model is solved for a
  // feasible point (they take no cost there), and with one the model is unbounded.
  const std::vector<int> runaway = quad ? std::vector<int>{} : lp_runaway_columns(a, m->sense);
  for (int j : runaway) a.cost[j] = 0.0;

  // Clp's presolve merges identical columns in time that grows as the square of their
  // rows' length: large groups of them are merged here, in n log n.
  Twins twins;
  const bool merged = !quad && !unreduced && ipar(m, P_REDUCE) != 0 && merge_twin_columns(a, twins);
  // Clp takes the columns grouped by rows (a pure reordering: the outcome is read back by
  // place).
  const std::vector<int> order = quad || merged ? std::vector<int>{} : first_row_order(a);
  if (!order.empty()) permute_columns(a, order);
  const LpArrays& la = merged ? twins.merged : a;

  auto s = std::make_unique<ClpSimplex>();
  s->passInMessageHandler(quiet_handler());
  s->setLogLevel(0);
  s->loadProblem(static_cast<int>(la.cost.size()), nr, la.colstart.data(), la.rowidx.data(), la.value.data(),
                 la.collb.data(), la.colub.data(), la.cost.data(), la.rowlb.data(), la.rowub.data());
  s->setOptimizationDirection(quad ? 1.0 : static_cast<double>(m->sense));
  if (quad) {
    std::vector<CoinBigIndex> start(n + 1, 0);
    const Row& o = m->obj;
    for (int k = o.quad_begin; k < o.quad_end; ++k) ++start[m->quad_j[k] + 1];
    for (int j = 0; j < n; ++j) start[j + 1] += start[j];
    std::vector<int> col(start[n]);
    std::vector<double> el(start[n]);
    std::vector<CoinBigIndex> fill(start.begin(), start.end() - 1);
    for (int k = o.quad_begin; k < o.quad_end; ++k) {
      CoinBigIndex p = fill[m->quad_j[k]]++;
      col[p] = m->quad_i[k];
      el[p] = f * m->quad_q[k];
    }
    s->loadQuadraticObjective(n, start.data(), col.data(), el.data());
  }
  s->setPrimalTolerance(std::max(1e-10, par(m, P_FLFTOL)));
  s->scaling(ipar(m, P_SCALEM) ? 3 : 0);
  // A small perturbation of the costs keeps the simplex off long runs of degenerate
  // pivots (transportation and assignment models need 2 to 3 times fewer iterations);
  // with many ties on a dense row it is forced, which Clp's own choice (50) may leave out.
  const LpShape shape = lp_shape(la);
  s->setPerturbation(!quad && shape.tied ? -20 : 50);
  // Over such a row the dual simplex on Clp's presolved model runs with a dual tolerance
  // of 1e-6 unless one is set, and its ratio test then passes few of the perturbed columns
  // in each iteration: the iterations grow with the row's length (269 at a million
  // columns), each a pass over the row. At 1e-8 they stay under a dozen at any length.
  if (!quad && shape.tied) s->setDualTolerance(1e-8);
  int itlim = iteration_limit(m, P_ITRLIM);
  const double tlim = time_limit(m);
  // what is left of the time limit for a search or a guarded call (0: no limit)
  const auto seconds_left = [&] { return tlim > 0 ? std::max(0.01, tlim - elapsed(m)) : 0.0; };
  if (quad) itlim = std::min(itlim, std::max(100000, 50 * (n + nr)));  // Clp's QP can cycle
  s->setMaximumIterations(itlim);
  if (tlim > 0) s->setMaximumSeconds(tlim);

  LpRun run{m};
  run.limit = tlim;
  run.location = method == 1 ? BR_LOC_PRIMAL : (method == 3 ? BR_LOC_BARRIER : BR_LOC_DUAL);
  // The first progress call, before any iteration.
  m->prog.q_status = BR_UNKNOWN;
  m->prog.q_steps = m->prog.q_active = -1;
  if (call_back(m, run.location)) {
    m->res.status = m->res.solstatus = BR_UNKNOWN;
    return BRERR_INTERRUPTED;
  }
  LpEvents events(&run);
  s->passInEventHandler(&events);

  // A model with a column too long for the barrier's factor is solved by the dual simplex.
  if (method == 3 && !quad && longest_column(la) > kBarrierColumn) {
    method = 2;
    run.location = BR_LOC_DUAL;
  }
  const std::vector<std::pair<int, int>> freestart =
      quad || method == 3 ? std::vector<std::pair<int, int>>{} : free_column_start(la);
  const bool presolve = !unreduced && ipar(m, P_REDUCE) != 0 && !quad && presolve_fits(a) && freestart.empty();
  if (!freestart.empty()) {
    s->createStatus();
    for (const auto& [j, i] : freestart) {
      s->setColumnStatus(j, ClpSimplex::basic);
      s->setRowStatus(i, la.rowlb[i] > -1e30 ? ClpSimplex::atLowerBound : ClpSimplex::atUpperBound);
    }
  }
  bool confirmed = true, proven = true, openray = false;
  if (quad) {
    StdoutMute mute;
    if (method != 3) {
      s->primal();
    } else {
      // the quadratic barrier is Clp's linear one at heart, watched the same way; a stalled one
      // is left as it stands and the primal simplex takes the model afresh
      ClpSimplex fresh(*s);
      if (!survive_stall([&] { s->barrier(true); }, seconds_left())) {
        abandoned_models().push_back(s.release());
        s = std::make_unique<ClpSimplex>(fresh);
        run.location = BR_LOC_PRIMAL;
        s->primal();
      }
    }
  } else {
    ClpSolve opt;
    opt.setPresolveType(presolve ? ClpSolve::presolveOn : ClpSolve::presolveOff);
    // Over a dense row Clp's duplicate-column pass takes the square of the row's length;
    // large groups of identical columns are merged above in n log n, small ones stay.
    if (dense_row(shape.longest)) opt.setDoDupcol(false);
    switch (method) {
      case 1: opt.setSolveType(ClpSolve::usePrimal); break;
      case 2: opt.setSolveType(ClpSolve::useDual); break;
      case 3:
        opt.setSolveType(ClpSolve::useBarrier);
        // Ranging needs a basis, so crossover runs even when it is switched off.
        opt.setSpecialOption(4, 0);
        break;
      // The library's choice is the dual simplex, except on a large model far wider than
      // tall without a dense row (a transportation model), where the primal simplex started on samples of the
      // columns ("sprint", without a crash) needs a third fewer instructions.  Clp's own
      // automatic choice is not taken: it starts such a model with its approximate "idiot"
      // crash, which on a wide transportation model is ten times slower.
      default:
        if (wide_model(static_cast<int>(la.cost.size()), nr, shape.longest, shape.unit)) {
          opt.setSolveType(ClpSolve::usePrimalorSprint);
          opt.setSpecialOption(1, 7);
        } else {
          opt.setSolveType(ClpSolve::useDual);
        }
        break;
    }
    std::unique_ptr<ClpSimplex> bm;
    if (method == 3) bm = barrier_model(*s, la);
    // Clp solves its own copy: the model's arrays, unless the merged columns are to be spread
    // over them, give their memory to the solve and are built again for the checks after it.
    std::optional<brmip::ExactOptimum> ex;
    if (exact)
      ex = exact_optimum(la, m->sense, tlim > 0 ? std::min(brmip::kExactSeconds, std::max(0.01, tlim - elapsed(m))) : brmip::kExactSeconds);
    if (!merged) a = LpArrays();
    {
      // Clp's sprint passes print to standard output when a pass is stopped.
      std::optional<StdoutMute> mute;
      if (opt.getSolveType() == ClpSolve::usePrimalorSprint) mute.emplace();
      if (ex) exact_start(*s, *ex);
      else if (!bm) s->initialSolve(opt);
      else if (!survive_stall([&] { bm->initialSolve(opt); }, seconds_left())) {
        // A barrier that stalled inside an iteration (or failed a check) is left as it stands,
        // and the dual simplex takes the model.
        abandoned_models().push_back(bm.release());
        opt.setSolveType(ClpSolve::useDual);
        run.location = BR_LOC_DUAL;
        s->initialSolve(opt);
      }
    }
    if (bm) {
      // The verdict is the simplex's, on the model itself, from the barrier's basis (a stopped
      // barrier leaves a stopped simplex there).  An elastic column in that basis leaves
      // its row's slack to Clp's repair of a short basis.
      const int nb = bm->numberColumns(), nc = s->numberColumns();
      std::vector<unsigned char> st(static_cast<size_t>(nc) + nr);
      const unsigned char* bs = bm->statusArray();
      std::copy(bs, bs + nc, st.begin());
      std::copy(bs + nb, bs + nb + nr, st.begin() + nc);
      s->copyinStatus(st.data());
      s->setColSolution(bm->primalColumnSolution());
      bm.reset();
      s->primal(0);
    }
    // Clp's simplex can stop "on errors" (status 4) on the scaled model where the unscaled one
    // settles at once (the crossover after the barrier on an infeasible model of eight rows;
    // the primal simplex on a row whose bound the analysis left 3e-10 off): once more
    // unscaled from the slack basis with the dual simplex, within the solve's limits.
    if (s->status() == 4 && !run.stop) {
      s->scaling(0);
      s->allSlackBasis(true);
      s->dual();
    }
    if (!merged) {
      engine_arrays(m, a);
      for (int j : runaway) a.cost[j] = 0.0;
      if (!order.empty()) permute_columns(a, order);
    }
    confirmed = confirm_verdict(*s, la, m->sense);
    // An infeasible verdict without a certificate, at a point that meets the rows with prices
    // that prove it optimal, is an optimum (Clp's tolerances, on a row of 4e6 x2 - 2e-6 x3
    // that its fixed columns meet to rounding, called such a model infeasible), held to the
    // millionth below as every optimum is.
    if (!confirmed && s->status() == 1 && optimum_holds(*s, la, m->sense)) {
      s->setProblemStatus(0);
      confirmed = true;
    }
    if (confirmed && s->status() == 0 && !optimum_holds(*s, la, m->sense))
      proven = resolve_optimum(*s, la, m->sense, method, confirmed);
    // An optimum those solves did not make hold is cleaned up as below before it falls to a
    // feasible point: without Clp's presolve the dual simplex left 0.00025 x0 - 0.008 x5 =
    // 0.02525 missed by 6e-8 with prices that did not hold from every start, where the
    // presolved simplex reaches the optimum (seed 43623 unreduced).
    if (confirmed && !proven && s->status() == 0) proven = clean_optimum(*s, la, m->sense);
    if (confirmed && s->status() == 2 && second_opinion(s, la, m->sense)) proven = true;
    if (confirmed && proven && s->status() == 0) {
      const OpenOutcome o = take_on_open_optimum(*s, la, m->sense, seconds_left(), true);
      if (o == OpenOutcome::better) proven = lp_duals_hold(la, s->primalColumnSolution(), s->dualRowSolution(), m->sense);
      if (o == OpenOutcome::unproven) proven = false;
      openray = o == OpenOutcome::ray;
    }
    if (confirmed && proven && s->status() == 0 && !lp_point_feasible(la, s->primalColumnSolution(), 1e-6))
      proven = clean_optimum(*s, la, m->sense);
    // One within that millionth but more than 1e-9 of its size off is cleaned up the same way,
    // and kept as it is when that fails: x0 = 7.0000008 met x0 = 7 within it, and 60000 x0
    // beside 0.095 x1 in another equality made that x1 = 1.5 and an optimum of -1274306 where
    // the model's is -849306.5 (seed 18883 unreduced, under the dual simplex and the barrier).
    else if (confirmed && proven && s->status() == 0 && !lp_point_feasible(la, s->primalColumnSolution(), 1e-9))
      clean_optimum(*s, la, m->sense);
    // An optimum whose prices leave its objective further from the bound they prove than
    // rounding makes gained by a row it misses, within the tolerances, at a price (or lost
    // to a side it does not reach): cleaned up as above when that closes the gap, kept as it
    // is otherwise, its point and prices holding as they did.
    if (confirmed && proven && !openray && s->status() == 0 && !gap_closed(*s, la, m->sense))
      clean_optimum(*s, la, m->sense, true);
    if (confirmed && proven && !openray && s->status() == 0) {
      // the exact simplex's check of the misses takes at most a few times the solve so far
      double budget = std::max(0.05, 4.0 * elapsed(m));
      if (tlim > 0) budget = std::min(budget, std::max(0.01, tlim - elapsed(m)));
      proven = exact_settles_misses(*s, la, m->sense, budget);
    }
    if (!confirmed && !run.stop && presolved_opinion(s, la, m->sense)) confirmed = proven = true;
    // Nor did Clp's own rays prove a verdict of infeasible (those of an equality fixing x5 at
    // 5 and x2 = x5 above its bound of 3 went through a row of 3e6 x6 and missed it by its
    // rounding): the elastic model's prices may, whatever verdict the simplex left.
    if (!confirmed && !run.stop &&
        !lp_elastic_certificate(la, seconds_left()).empty()) {
      s->setProblemStatus(1);
      confirmed = proven = true;
    }
    if (merged) s = spread_twin_columns(*s, a, twins);
  }
  ClpEventHandler plain;
  s->passInEventHandler(&plain);

  Result& r = m->res;
  const double* x = s->primalColumnSolution();
  const double* act = s->primalRowSolution();
  const double* y = s->dualRowSolution();
  const double* d = s->dualColumnSolution();
  // pos[j]: column j's place in Clp's model
  std::vector<int> pos;
  if (!order.empty()) {
    pos.resize(n);
    for (int k = 0; k < n; ++k) pos[order[k]] = k;
    if (!merged) permute_columns(a, pos);  // the model's own order again, for the checks below
  }
  const auto at = [&](int j) { return pos.empty() ? j : pos[j]; };
  r.x.resize(n);
  for (int j = 0; j < n; ++j) r.x[j] = x[at(j)];
  r.slack.resize(nr);
  r.dual.resize(nr);
  for (int i = 0; i < nr; ++i) {
    r.slack[i] = -m->rows[i].constant - act[i];
    r.dual[i] = -f * y[i];
  }
  r.redcost.resize(n);
  for (int j = 0; j < n; ++j) r.redcost[j] = f * d[at(j)];
  double z = 0.0;
  if (!eval_row(m, -1, r.x.data(), &z)) z = 0.0;
  r.obj = z;
  r.bound = z;
  // A stopped simplex leaves a point that is a solution only when it meets the rows.
  const bool feasible = s->status() != 1 && lp_point_feasible(a, r.x.data());
  int code;
  bool unstoppable = false;
  map_status(*s, run, feasible, &r.status, &code);
  // the searches after the solve keep within what is left of its time limit
  const double left = seconds_left();
  if (!confirmed && !quad &&
      (!runaway.empty() || !lp_absorbed_ray(a, m->sense).empty() || !lp_improving_ray(a, m->sense, left).empty())) {
    // no verdict of the simplex held, but a direction lowers the objective without end (a
    // runaway column, a column with the moves that relax the rows it breaks, or the cone's
    // ray): with any point of the model that is unboundedness, proven by the two
    std::vector<double> p = feasible ? r.x : any_point(a, left);
    if (p.empty()) {
      r.status = BR_UNKNOWN;
    } else {
      r.x = p;
      std::vector<double> row(nr, 0.0);
      for (int j = 0; j < n; ++j)
        for (int k = a.colstart[j]; k < a.colstart[j + 1]; ++k) row[a.rowidx[k]] += a.value[k] * p[j];
      for (int i = 0; i < nr; ++i) r.slack[i] = -m->rows[i].constant - row[i];
      if (!eval_row(m, -1, r.x.data(), &r.obj)) r.obj = 0.0;
      r.bound = r.obj;
      r.status = BR_UNBOUNDED;
      code = 0;
      unstoppable = true;
    }
  } else if (!confirmed) {
    r.status = BR_UNKNOWN;
  } else if (!runaway.empty() && (feasible || r.status == BR_UNBOUNDED) &&
             (r.status == BR_OPTIMAL || r.status == BR_UNBOUNDED || r.status == BR_FEASIBLE)) {
    // a column in no row whose cost improves without a bound runs on from any point of the
    // rest, proven or not: the model is unbounded, however the rest's optimum fared (a point
    // its prices did not prove was reported a feasible one, though the column was a ray)
    r.status = BR_UNBOUNDED;
    code = 0;
  } else if (openray && feasible && r.status == BR_OPTIMAL) {
    // the ray the open prices led to, from the point (see take_on_open_optimum)
    r.status = BR_UNBOUNDED;
    code = 0;
    unstoppable = true;
  } else if (!quad && feasible && (r.status == BR_OPTIMAL || r.status == BR_FEASIBLE) &&
             (unstoppable_column(a.colstart, a.rowidx, a.value, a.collb, a.colub, a.cost, a.rowlb, a.rowub, m->sense) ||
              !lp_absorbed_ray(a, m->sense).empty())) {
    // a tiny cost the tolerances took for none, or a ray of far different proportions: the
    // column, with the columns that relax its rows, is a ray from the point all the same,
    // whether or not the prices proved the point optimal
    r.status = BR_UNBOUNDED;
    code = 0;
    unstoppable = true;
  } else if (!proven && r.status == BR_OPTIMAL && feasible && !quad && !lp_improving_ray(a, m->sense, left).empty()) {
    // no price proves the point optimal, and a direction from it lowers the objective
    // without end: the point and the direction prove the model unbounded
    r.status = BR_UNBOUNDED;
    code = 0;
    unstoppable = true;
  } else if (!proven && r.status == BR_OPTIMAL) {
    // a point no price proves optimal is a feasible point at best
    r.status = feasible ? BR_FEASIBLE : BR_UNKNOWN;
  }
  if (quad && (r.status == BR_OPTIMAL || r.status == BR_FEASIBLE || r.status == BR_UNKNOWN)) {
    // Clp's quadratic solver can stop "optimal" at a point pushed to its
    // infinity along an unbounded ray.
    bool ray = !std::isfinite(z) || std::fabs(z) >= 1e20;
    for (int j = 0; j < n && !ray; ++j)
      ray = std::fabs(r.x[j]) >= 1e20;
    if (ray) {
      r.status = BR_UNBOUNDED;
      code = 0;
    }
  }
  r.simplex_iters = run.iters > 0 ? run.iters : s->numberIterations();
  r.has_primal = r.has_dual = true;
  r.solstatus = r.status;
  // An infeasible verdict is confirmed on the model's own rows and leaves the simplex's point
  // of the whole model, with or without presolve; an unbounded one after presolve leaves none.
  if (presolve && r.status == BR_UNBOUNDED && runaway.empty() && !unstoppable) {
    r.solstatus = BR_UNLOADED;
    r.has_primal = r.has_dual = false;
  }
  if (r.status == BR_NUMERICAL_ERROR || r.status == BR_UNKNOWN) r.has_dual = false;
  if (r.status == BR_UNKNOWN) r.has_primal = false;
  // No verdict of the simplex held (its points missed a row of width 0.1 over terms of 5.6e7
  // by 2e5, at every setting): the barrier, from its own start, is asked once, its outcome
  // checked as every outcome is.
  if (r.status == BR_UNKNOWN && method != 3 && !second && !quad && !run.stop && code == 0)
    return solve_lp_by(m, 3, true, unreduced);
  r.seconds = elapsed(m);

  // The final progress call carries the final counters.
  Progress& p = m->prog;
  p.primal_obj = p.dual_obj = p.q_obj = p.q_best = p.q_bound = r.obj;
  p.primal_inf = p.q_inf = s->sumPrimalInfeasibilities();
  p.dual_inf = s->sumDualInfeasibilities();
  p.simplex_iters = p.q_iters = r.simplex_iters;
  p.q_status = r.status;
  p.q_steps = 0;   // a finished simplex or barrier solve took no extended (search) steps
  p.q_active = -1;
  const int loc = method == 3 ? BR_LOC_BARRIER : run.location;
  if (run.stop != BRERR_INTERRUPTED) call_back(m, loc);

  if (!quad) {
    m->clp = s.release();
    m->clp_pos = std::move(pos);
  }
  return code;
}

// Whether the model is one the exact simplex takes (brmip::exactFits).
bool exact_fits(const BRmodel* m) {
  LpArrays a;
  lp_arrays(m, a);
  return exact_fits(a);
}

}  // namespace

// Clp can end on a failed check of its own (its primal simplex after its presolve, on a model
// of coefficients from 7e-6 to 5e6): the model is solved again the next way of the list, the
// dual simplex, the primal, the barrier; the solve fails only when every way does. A linear
// solve that ends without a verdict that holds, within its limits, goes on the same way: the
// primal simplex and the barrier, with or without Clp's presolve, left a model of one point
// that its rows meet only to their rounding (7000000 x6 beside -0.0001 x4, seed 16967)
// unbounded or infeasible along directions that miss a row, where the dual simplex from the
// free columns' start reaches the optimum. When no way reaches a verdict after Clp's presolve,
// the dual simplex and then the primal take the model once more without it: after the
// presolve of a model whose optimum lies at 2.7e15 through a term of 6e-5 beside 80000 (seed
// 20663) no way reached a verdict, where the primal simplex on the model itself reaches the
// optimum in four iterations. Each way's outcome is checked as every outcome is.
int clp_solve_lp(BRmodel* m, int method) {
  const bool quad = m->obj.kind == ROW_QUADRATIC && m->obj.quad_end > m->obj.quad_begin;
  const double tlim = time_limit(m);
  int rc = 0;
  bool answered = false;
  // One way's solve; true when it ends the linear solve (a verdict, a failure, the time
  // limit), the kept basis of a way without a verdict let go otherwise.
  const auto ends = [&](int way, bool second, bool unreduced) {
    int got = 0;
    if (!survive_abort([&] { got = solve_lp_by(m, way, second, unreduced); })) return false;
    rc = got;
    answered = true;
    if (quad || rc != 0 || m->res.status != BR_UNKNOWN || (tlim > 0 && elapsed(m) >= tlim)) return true;
    delete m->clp;
    m->clp = nullptr;
    m->clp_pos.clear();
    return false;
  };
  int tried[4], ntried = 0;
  for (const int way : {method, 2, 1, 3}) {
    if (std::find(tried, tried + ntried, way) != tried + ntried) continue;
    tried[ntried++] = way;
    // the barrier is asked after the first way's simplex by that way itself (solve_lp_by)
    if (answered && way == 3 && method != 3) continue;
    if (ends(way, answered, false)) return rc;
  }
  if (answered && !quad && ipar(m, P_REDUCE) != 0)
    for (const int way : {2, 1})
      if (ends(way, true, true)) return rc;
  // Last, on a small model, the exact simplex's optimum, if it has one, as Clp's start.
  if (answered && !quad && m->res.status == BR_UNKNOWN && exact_fits(m)) {
    int got = 0;
    if (survive_abort([&] { got = solve_lp_by(m, 2, true, true, true); })) rc = got;
  }
  if (answered) return rc;
  Result& r = m->res;
  r = Result();
  r.status = r.solstatus = BR_UNKNOWN;
  r.seconds = elapsed(m);
  return BRERR_INTERNAL;
}

namespace {

double out_inf(double v) { return v >= 1e30 ? kInf : (v <= -1e30 ? -kInf : v); }

// Runs one of Clp's ranging calls on the kept basis.  Clp ranks only a model
// it calls optimal; after an interrupted simplex the basis is primal feasible,
// so it is ranked as it stands.
template <class F>
int on_basis(ClpSimplex* s, F f) {
  const int saved = s->status();
  const int itlim = s->maximumIterations();
  const double tlim = s->maximumSeconds();
  if (saved == 3 || saved == 5) {
    s->setProblemStatus(0);
    s->setMaximumIterations(s->numberIterations() + 1000000);
    s->setMaximumSeconds(-1.0);
  }
  // Clp widens each range by its feasibility tolerances; rank with tight ones so that the
  // ranges are those of the basis itself.
  const double dtol = s->dualTolerance(), ptol = s->primalTolerance();
  s->setDualTolerance(1e-12);
  s->setPrimalTolerance(1e-12);
  int rc = f();
  s->setDualTolerance(dtol);
  s->setPrimalTolerance(ptol);
  s->setProblemStatus(saved);
  s->setMaximumIterations(itlim);
  s->setMaximumSeconds(tlim);
  return rc;
}

} // namespace

// The cost ranges of the kept basis (the caller has checked that there is one).
int clp_objective_ranges(BRmodel* m, double* dec, double* inc) {
  const int n = m->nvars;
  if (n == 0) return 0;
  std::vector<int> which(n), seqi(n), seqd(n);
  for (int j = 0; j < n; ++j) which[j] = m->clp_pos.empty() ? j : m->clp_pos[j];
  std::vector<double> ci(n), cd(n);
  if (m->ncons == 0) {
    // Without rows every variable sits at a bound: its cost may move until
    // its reduced cost changes sign.
    for (int j = 0; j < n; ++j) {
      double d = m->res.redcost[j] * m->sense;
      ci[j] = d >= 0 ? kInf : -d;
      cd[j] = d >= 0 ? d : kInf;
      if (is_inf(m->lb[j]) && is_inf(m->ub[j])) ci[j] = cd[j] = 0.0;
    }
  } else if (on_basis(m->clp, [&] {
               return m->clp->dualRanging(n, which.data(), ci.data(), seqi.data(), cd.data(),
                                          seqd.data());
             }) != 0) {
    return BRERR_NOT_AVAILABLE;
  }
  for (int j = 0; j < n; ++j) {
    if (dec) dec[j] = out_inf(cd[j]);
    if (inc) inc[j] = out_inf(ci[j]);
  }
  return 0;
}

// The right-hand-side ranges of the kept basis, likewise.
int clp_constraint_ranges(BRmodel* m, double* dec, double* inc) {
  const int n = m->nvars, nr = m->ncons;
  if (nr == 0) return 0;
  ClpSimplex* s = m->clp;
  std::vector<int> which, at;
  for (int i = 0; i < nr; ++i) {
    if (s->getRowStatus(i) != ClpSimplex::basic) {
      which.push_back(n + i);
      at.push_back(i);
    }
  }
  std::vector<double> vi(which.size()), vd(which.size());
  std::vector<int> si(which.size()), sd(which.size());
  if (!which.empty()) {
    int rc = on_basis(s, [&] {
      return s->primalRanging(static_cast<int>(which.size()), which.data(), vi.data(), si.data(),
                              vd.data(), sd.data());
    });
    if (rc != 0) return BRERR_NOT_AVAILABLE;
  }
  std::vector<double> rdec(nr), rinc(nr);
  const double* act = s->primalRowSolution();
  for (int i = 0; i < nr; ++i) {
    // A row off its bound can move its right-hand side freely towards the
    // slack side, and up to the row activity the other way.
    double slack = -m->rows[i].constant - act[i];
    char t = m->rows[i].type;
    rinc[i] = t == 'G' ? std::fabs(slack) : kInf;
    rdec[i] = t == 'G' ? kInf : std::fabs(slack);
    if (t == 'E') rinc[i] = rdec[i] = 0.0;
  }
  for (size_t k = 0; k < which.size(); ++k) {
    int i = at[k];
    // Clp gives the distances the row activity can move with the basis kept.
    rinc[i] = out_inf(std::fabs(vi[k]));
    rdec[i] = out_inf(std::fabs(vd[k]));
  }
  for (int i = 0; i < nr; ++i) {
    if (dec) dec[i] = rdec[i];
    if (inc) inc[i] = rinc[i];
  }
  return 0;
}

} // namespace bresk
