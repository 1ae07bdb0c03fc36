// Linear integer models on GLPK's branch-and-cut under a budget of simplex iterations.
#include "bresk/mip.h"

#include <coin/CoinTime.hpp>
#include <glpk.h>

#include <algorithm>
#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brmip {
namespace {

// Why the search was stopped from its callback.
enum class Stop { none, budget, root, caller, seconds, iterations, gap };

// State shared with GLPK's callback.
struct GlpkState {
  const LinearProblem* p = nullptr;
  const MipSettings* s = nullptr;
  const MipCallback* cb = nullptr;
  long long budget = 0;           // most simplex iterations, all stages together
  int nodeBudget = 0;             // most nodes, all stages together
  long long stageBudget = 0;      // most simplex iterations by the end of this stage
  int stageNodes = 0;             // most nodes by the end of this stage
  long long doneIterations = 0;   // spent by the stages before this one
  int doneNodes = 0;
  bool plain = false;             // this stage is the plain search
  double stallBound = 0;          // the plain search's best bound since it had an incumbent ...
  long long stallFrom = -1;       // ... and the iteration count when it was reached (-1: none yet)
  double t0 = 0;
  Stop stop = Stop::none;
  MipProgress prog;
  bool reported = false;          // an incumbent has been reported as found
  double reportedBest = 0;        // ... with this objective
  std::vector<double> start;      // a checked point offered to the search at its first node (1-based)
  glp_iocp* io = nullptr;         // the settings GLPK searches with, read by it at each node
  bool rootMir = false;           // rounding cuts at the root only
  double roundBound = 0;          // the root LP's bound at the last round of cuts ...
  int flatRounds = -1;            // ... and the rounds since it last rose (-1: no round yet)
  bool presolved = false;         // the last stage searched GLPK's presolved model
  bool rootCutsHeld = false;      // the cuts are held back for the rest of the root ...
  int heldGmi = 0, heldMir = 0, heldClq = 0;  // ... and come back at the nodes as they were
  std::jmp_buf escape;            // where a fault inside GLPK returns to
  double costFactor = 1;          // GLPK's objective is the model's times this (see setCosts)
  bool shortLp = false;         // an LP of the search was called optimal at a basis not dual feasible
  bool openCost = false;          // some column's cost improves the way its bounds leave open
};

// GLPK's terminal hook: nothing of GLPK's reaches the user's screen. A fault inside it prints
// its place in GLPK's sources even with the terminal output off, and the solve goes on without
// it (onGlpkFault).
int swallowText(void*, const char*) { return 1; }

// GLPK's error hook: a fault inside the library abandons its solve instead of ending the program.
void onGlpkFault(void* info) { std::longjmp(static_cast<GlpkState*>(info)->escape, 1); }

// True when GLPK can take the problem as it stands: finite entries and bounds, row indices in
// range and none twice in a column (which GLPK would reject by ending the program).
bool glpkCanLoad(const LinearProblem& p) {
  std::vector<int> seen(p.nrows, -1);
  for (int j = 0; j < p.ncols; j++) {
    if (std::isnan(p.collb[j]) || std::isnan(p.colub[j]) || !std::isfinite(p.cost[j])) return false;
    for (int k = p.start[j]; k < p.start[j + 1]; k++) {
      int i = p.index[k];
      if (i < 0 || i >= p.nrows || seen[i] == j || !std::isfinite(p.value[k])) return false;
      seen[i] = j;
    }
  }
  for (int i = 0; i < p.nrows; i++)
    if (std::isnan(p.rowlb[i]) || std::isnan(p.rowub[i])) return false;
  return std::isfinite(p.objconst);
}

// Bounds lo..hi (+-1e30 or beyond: none) as GLPK's bound type.
int boundType(double lo, double hi) {
  bool l = lo > -1e30, u = hi < 1e30;
  if (l && u) return lo == hi ? GLP_FX : GLP_DB;
  return l ? GLP_LO : u ? GLP_UP : GLP_FR;
}

// Sets GLPK's objective to the model's times a power of two that brings its largest cost, as
// GLPK's simplex sees it (times the column's scale factor), from under 1 to 1000; returns that
// factor. GLPK's simplex divides the costs by a thousandth of the largest when that is over
// 1000, but below it takes every reduced cost under 1e-7 for none: with costs of 1e-5 on
// columns of entries 3e4 and 8.5e4 (scaled to 5e-10 and 6e-11 beside the 0.007 of a column in
// no row) the root stopped at x1 = 6.83, x3 = 0, a reduced cost of -4.4e-10 short of x3 = 1,
// x1 = 4, and the search proved a false optimum (seed 9035). Costs whose largest is 1 or more are left as they are
// (factor 1): there GLPK tells reduced costs apart to 1e-7 of the largest or finer, as Clp's
// simplex does, and a changed scale only sends the search another way (the generalised
// assignment model of the integer benchmark took 8% longer at 1000). The objective constant
// is scaled along, so GLPK's values divided by the factor are the model's.
double setCosts(glp_prob* g, const LinearProblem& p) {
  double most = 0;
  for (int j = 0; j < p.ncols; j++) most = std::max(most, std::fabs(p.cost[j]) * glp_get_sjj(g, j + 1));
  int e = 0;
  if (most > 0 && most < 1) {
    e = static_cast<int>(std::floor(std::log2(1000 / most)));
    // (the constant stays finite)
    while (e > 0 && !(std::fabs(std::ldexp(p.objconst, e)) < 1e300)) e--;
  }
  const double f = std::ldexp(1.0, e);
  glp_set_obj_coef(g, 0, p.objconst * f);
  for (int j = 0; j < p.ncols; j++) glp_set_obj_coef(g, j + 1, p.cost[j] * f);
  return f;
}

// Loads the problem into a GLPK problem object; the objective constant is its constant term.
void loadGlpk(glp_prob* g, const LinearProblem& p) {
  glp_set_obj_dir(g, p.sense < 0 ? GLP_MAX : GLP_MIN);
  glp_set_obj_coef(g, 0, p.objconst);
  if (p.nrows > 0) glp_add_rows(g, p.nrows);
  for (int i = 0; i < p.nrows; i++) glp_set_row_bnds(g, i + 1, boundType(p.rowlb[i], p.rowub[i]), p.rowlb[i], p.rowub[i]);
  glp_add_cols(g, p.ncols);
  std::vector<int> ind;
  std::vector<double> val;
  for (int j = 0; j < p.ncols; j++) {
    double lo = p.collb[j], hi = p.colub[j];
    // GLPK's search takes only whole bounds on an integer column: the whole numbers inside
    // (a bound within rounding of one is that one). Bounds with none inside stay as they are,
    // and GLPK then leaves the model to Cbc.
    if (p.integer[j]) {
      double l = lo > -1e30 ? std::ceil(lo - 1e-9 * std::max(1.0, std::fabs(lo))) : lo;
      double h = hi < 1e30 ? std::floor(hi + 1e-9 * std::max(1.0, std::fabs(hi))) : hi;
      if (l <= h) lo = l, hi = h;
    }
    glp_set_col_bnds(g, j + 1, boundType(lo, hi), lo, hi);
    glp_set_obj_coef(g, j + 1, p.cost[j]);
    if (p.integer[j]) glp_set_col_kind(g, j + 1, GLP_IV);
    // GLPK's arrays are 1-based: element 0 is unused.
    ind.assign(1, 0);
    val.assign(1, 0.0);
    for (int k = p.start[j]; k < p.start[j + 1]; k++) {
      if (p.value[k] == 0.0) continue;
      ind.push_back(p.index[k] + 1);
      val.push_back(p.value[k]);
    }
    glp_set_mat_col(g, j + 1, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
  }
}

// How far a reduced cost d of a nonbasic variable in status stat goes the way that improves
// the objective (sense -1 maximises): past 0 for a variable at its lower bound, below it at
// its upper bound, either way for a free one; 0 where it does not (and for a fixed one).
double improvingPart(int stat, double d, int sense) {
  const double v = sense < 0 ? -d : d;   // as minimised
  switch (stat) {
    case GLP_NL: return std::max(0.0, -v);
    case GLP_NU: return std::max(0.0, v);
    case GLP_NF: return std::fabs(v);
    default: return 0.0;
  }
}

// True when g's basic solution is dual feasible in the model's own units: no nonbasic column
// or row has a reduced cost that improves the objective the way its bound leaves open, past
// 1e-6 of the terms the reduced cost sums (a column's cost and its entries times the row
// prices; a row's largest price). GLPK's primal simplex has ended "optimal" with a free
// column nonbasic at 0 and a reduced cost of 800, its rows' prices being 0.
bool dualFeasible(glp_prob* g, int sense) {
  const int m = glp_get_num_rows(g), n = glp_get_num_cols(g);
  std::vector<double> price(m + 1);
  double most = 0;
  for (int i = 1; i <= m; i++) {
    price[i] = glp_get_row_dual(g, i);
    most = std::max(most, std::fabs(price[i]));
  }
  for (int i = 1; i <= m; i++)
    if (improvingPart(glp_get_row_stat(g, i), price[i], sense) > 1e-6 * (1.0 + most)) return false;
  std::vector<int> ind(m + 1);
  std::vector<double> val(m + 1);
  for (int j = 1; j <= n; j++) {
    const int stat = glp_get_col_stat(g, j);
    if (stat == GLP_BS || stat == GLP_NS) continue;
    const int len = glp_get_mat_col(g, j, ind.data(), val.data());
    double terms = std::fabs(glp_get_obj_coef(g, j));
    for (int k = 1; k <= len; k++) terms += std::fabs(val[k] * price[ind[k]]);
    if (improvingPart(stat, glp_get_col_dual(g, j), sense) > 1e-6 * (1.0 + terms)) return false;
  }
  return true;
}

// Fills the progress counts from the search tree.
void readProgress(glp_tree* t, GlpkState& st) {
  glp_prob* g = glp_ios_get_prob(t);
  MipProgress& q = st.prog;
  int active = 0, current = 0, total = 0;
  glp_ios_tree_size(t, &active, &current, &total);
  q.active = active;
  q.nodes = st.doneNodes + total - current;        // nodes taken off the tree
  q.lps = q.nodes + 1;
  q.iterations = st.doneIterations + glp_get_it_cnt(g);
  // A later run's incumbent counts once it improves on an earlier run's.
  const double z = glp_mip_obj_val(g) / st.costFactor;
  if (glp_mip_status(g) == GLP_FEAS && (q.status != 5 || (z - q.best) * st.p->sense < 0)) {
    q.status = 5;
    q.best = z;
  }
  int best = glp_ios_best_node(t);
  if (best) q.bound = glp_ios_node_bound(t, best) / st.costFactor;
}

// Marks an incumbent better than the last reported as found (event 1); true when there is one.
bool newIncumbent(GlpkState& st) {
  MipProgress& q = st.prog;
  if (q.status != 5 || (st.reported && (q.best - st.reportedBest) * st.p->sense >= 0)) return false;
  st.reported = true;
  st.reportedBest = q.best;
  q.solutions++;
  q.event = 1;
  q.kind = 1;
  return true;
}

// Simplex iterations the plain search may spend holding an incumbent without raising its
// bound before the search with cuts takes over. Such a search is walking a level plateau of
// the relaxation that only cuts lift: on the generalised assignment and graph colouring models
// of the integer benchmark the bound stands from the first nodes on, while on the knapsacks it
// moves at least every 40 iterations until the search ends.
constexpr long long kPlainStall = 100;

// True when the plain search holds an incumbent and its best bound has not improved in its
// last kPlainStall iterations.
bool plainStalled(GlpkState& st) {
  const MipProgress& q = st.prog;
  if (!st.plain || q.status != 5 || std::fabs(q.bound) >= 1e30) return false;
  if (st.stallFrom < 0 || (q.bound - st.stallBound) * st.p->sense > 1e-9 * std::max(1.0, std::fabs(q.bound))) {
    st.stallBound = q.bound;
    st.stallFrom = q.iterations;
    return false;
  }
  return q.iterations - st.stallFrom >= kPlainStall;
}

// Rounds of cuts at the root in a row that leave its bound level, after which the root takes
// no more cuts. GLPK adds rounds for as long as they find cuts: on the travelling-salesman model
// with order rows of the integer benchmark the bound stands at 292 from the third round to the
// sixth and then rises by less than a unit in four more rounds, while on the lot-sizing model
// every round raises it and on the scheduling model no two level rounds come in a row. The cuts
// at the nodes stay as they were.
constexpr int kFlatRounds = 2;

// At a round of cuts at the root: counts the rounds in a row that left the bound level, and
// holds the cuts back for the rest of the root once there are kFlatRounds of them.
void rootRound(glp_tree* t, GlpkState& st) {
  glp_prob* g = glp_ios_get_prob(t);
  double z = glp_get_obj_val(g) / st.costFactor * (st.p->sense < 0 ? -1 : 1);
  if (st.flatRounds < 0 || z - st.roundBound > 1e-9 * std::max(1.0, std::fabs(z))) st.flatRounds = 0;
  else st.flatRounds++;
  st.roundBound = z;
  if (st.flatRounds < kFlatRounds || st.rootCutsHeld) return;
  glp_iocp& io = *st.io;
  st.heldGmi = io.gmi_cuts; st.heldMir = io.mir_cuts; st.heldClq = io.clq_cuts;
  io.gmi_cuts = io.mir_cuts = io.clq_cuts = GLP_OFF;
  st.rootCutsHeld = true;
}

// GLPK's callback: progress to the caller, and the budget, limits and stops enforced. GLPK
// does not tell of every incumbent it records, so a changed one is reported at the first
// event after it; other events are reported once per node.
void onEvent(glp_tree* t, void* info) {
  GlpkState& st = *static_cast<GlpkState*>(info);
  if (st.stop != Stop::none) return;
  // An earlier run's point prunes this search from its first node on.
  if (glp_ios_reason(t) == GLP_IHEUR && !st.start.empty()) {
    glp_ios_heur_sol(t, st.start.data());
    st.start.clear();
  }
  // A node's LP, like the root's, can end "optimal" at a basis that is not dual feasible: its
  // bound then hides a ray the library looks for (only a column whose cost improves the way
  // its bounds leave open can make one).
  if (st.openCost && !st.shortLp && glp_ios_reason(t) == GLP_IROWGEN &&
      !dualFeasible(glp_ios_get_prob(t), st.p->sense))
    st.shortLp = true;
  readProgress(t, st);
  MipProgress& q = st.prog;
  q.event = 2;
  q.kind = 0;
  // A root whose cut rounds alone take a third of the budget: there GLPK's cuts cost more
  // than Cbc's whole search (a travelling-salesman model with flow rows spends a second on
  // them), so the model goes to Cbc before the search starts.
  int curr = glp_ios_curr_node(t);
  if (curr && glp_ios_node_level(t, curr) == 0 && q.iterations - st.doneIterations > st.budget / 3) {
    st.stop = Stop::root;
    glp_ios_terminate(t);
    return;
  }
  // GLPK reads its settings through the pointer it was given while it searches: cuts held back
  // at the root come back at the nodes, and the rounding cuts end once the search leaves the root.
  if (st.rootCutsHeld && curr && glp_ios_node_level(t, curr) > 0) {
    st.io->gmi_cuts = st.heldGmi; st.io->mir_cuts = st.heldMir; st.io->clq_cuts = st.heldClq;
    st.rootCutsHeld = false;
  }
  if (st.rootMir && curr && glp_ios_node_level(t, curr) > 0) st.io->mir_cuts = GLP_OFF;
  if (glp_ios_reason(t) == GLP_ICUTGEN && curr && glp_ios_node_level(t, curr) == 0) rootRound(t, st);
  if (!newIncumbent(st) && glp_ios_reason(t) != GLP_ISELECT) return;
  // The processor time is a system call: read only for the events that report or may stop,
  // not for each of GLPK's several events per node.
  q.seconds = CoinCpuTime() - st.t0;
  const MipSettings& s = *st.s;
  if (s.iterations >= 0 && q.iterations >= s.iterations) st.stop = Stop::iterations;
  else if (s.seconds >= 0 && q.seconds > s.seconds + 0.5) st.stop = Stop::seconds;
  else if (*st.cb && (*st.cb)(q)) st.stop = Stop::caller;
  else if (q.status == 5 && std::fabs(q.bound) < 1e30 &&
           std::fabs(q.best - q.bound) <= s.absgap) st.stop = Stop::gap;
  else if (q.iterations > st.stageBudget || q.nodes > st.stageNodes || plainStalled(st)) st.stop = Stop::budget;
  if (st.stop != Stop::none) glp_ios_terminate(t);
}

// True when x (integer columns rounded) lies within the column bounds and rows, to a tolerance
// relative to each bound (for a row also 1e-9 of the size of its terms, the rounding of their
// sum), and every integer column was within the integrality tolerance. The continuous columns
// are taken onto the bounds they pass first, where a row that holds such a column at its bound
// is met (x1 = -2.1e-7 against x1 >= 0 misses 650 * x1 >= 0 by 1.4e-4), and as they are when
// the rows hold only so.
bool pointHolds(const LinearProblem& p, const MipSettings& s, const std::vector<double>& raw,
                std::vector<double>& x) {
  auto off = [](double v, double b, double slack = 0.0) {
    return v - b > 1e-6 * std::max(1.0, std::fabs(b)) + slack;
  };
  auto rowsHold = [&](const std::vector<double>& y) {
    std::vector<double> act(p.nrows, 0.0), mag(p.nrows, 0.0);
    for (int j = 0; j < p.ncols; j++)
      for (int k = p.start[j]; k < p.start[j + 1]; k++) {
        act[p.index[k]] += p.value[k] * y[j];
        mag[p.index[k]] += std::fabs(p.value[k] * y[j]);
      }
    for (int i = 0; i < p.nrows; i++) {
      const double slack = 1e-9 * mag[i];
      if ((p.rowlb[i] > -1e30 && off(p.rowlb[i], act[i], slack)) ||
          (p.rowub[i] < 1e30 && off(act[i], p.rowub[i], slack)))
        return false;
    }
    return true;
  };
  x = raw;
  for (int j = 0; j < p.ncols; j++) {
    if (p.integer[j]) {
      x[j] = std::round(raw[j]);
      if (std::fabs(x[j] - raw[j]) > std::max(s.inttol, 1e-9)) return false;
    }
    if (off(p.collb[j], x[j]) || off(x[j], p.colub[j])) return false;
  }
  std::vector<double> on = x;
  for (int j = 0; j < p.ncols; j++)
    if (!p.integer[j]) on[j] = std::clamp(on[j], p.collb[j], std::max(p.collb[j], p.colub[j]));
  if (on != x && rowsHold(on)) {
    x = std::move(on);
    return true;
  }
  return rowsHold(x);
}

// Reads GLPK's answer after the search into r; true when it settles the solve.
bool readAnswer(glp_prob* g, int ret, const GlpkState& st, MipResult& r) {
  const LinearProblem& p = *st.p;
  int ms = glp_mip_status(g);
  bool proven = ret == 0 || ret == GLP_EMIPGAP || (ret == GLP_ESTOP && st.stop == Stop::gap);
  bool stopped = ret == GLP_ESTOP && st.stop != Stop::budget && st.stop != Stop::root && st.stop != Stop::gap;
  if (ret == 0 && ms == GLP_NOFEAS) {
    r.status = 3;                    // the whole tree searched without an integer point
    return true;
  }
  if (ms == GLP_OPT || ms == GLP_FEAS) {
    std::vector<double> raw(p.ncols);
    for (int j = 0; j < p.ncols; j++) raw[j] = glp_mip_col_val(g, j + 1);
    // A point that fails the check is not reported: Cbc solves the model instead.
    if (!pointHolds(p, *st.s, raw, r.x)) {
      r.x.clear();
      return false;
    }
    r.objective = objectiveAt(p, r.x);
    if (proven) {
      r.status = 1;
      r.bound = r.objective;
      return true;
    }
    if (stopped) {
      r.status = 5;
      return true;
    }
    r.status = 5;                    // a checked point for Cbc to start from
    return false;
  }
  if (stopped) r.status = 12;
  return stopped;
}

// How a run of GLPK ended.
enum class Outcome { settled, handOver, fault };

// Bound steps of the general integer columns, times their rows, that GLPK's presolve is left.
constexpr double kPresolveSteps = 1e7;

// True when GLPK's integer presolve is sure to end soon. Its bound tightening repeats over the
// rows until no bound moves by half a unit, with no limit and no callback: over integer
// columns without a bound rows that push each other's bounds on (X1 - X2 = 0.3, or two rows
// whose sides cross) keep it going for ever, a unit at a time. Every integer column must have
// both bounds, and the units its bounds can move, times its rows, stay within the budget
// (a binary column moves once: it is fixed). Continuous bounds move by at least 30% at a
// step, so a run of them ends on the first infinite bound, in GLPK's own check (a fault).
bool presolveEnds(const LinearProblem& p) {
  double steps = 0.0;
  for (int j = 0; j < p.ncols; j++) {
    if (!p.integer[j]) continue;
    if (!(p.collb[j] > -1e30 && p.colub[j] < 1e30)) return false;
    const double range = std::floor(p.colub[j]) - std::ceil(p.collb[j]);
    if (range > 1.0) steps += range * (p.start[j + 1] - p.start[j] + 1);
    if (!(steps <= kPresolveSteps)) return false;
  }
  return true;
}

// True when g's simplex ends optimal.
bool solvedOptimal(glp_prob* g, const glp_smcp& sm) { return glp_simplex(g, &sm) == 0 && glp_get_status(g) == GLP_OPT; }

// The relaxation's optimum with its integer columns rounded to the nearest whole number, when
// that point holds (to 1e-9 of each side) and betters the objective z; empty otherwise.
// GLPK's presolve has ended a search "optimal" at 0.0016 where the relaxation's x1 = 2.85,
// rounded to 3, holds at 0.0002: an optimum from the presolved model is checked against it.
std::vector<double> roundingBetters(const LinearProblem& p, double z) {
  glp_prob* g = glp_create_prob();
  loadGlpk(g, p);
  glp_smcp sm;
  glp_init_smcp(&sm);
  sm.msg_lev = GLP_MSG_OFF;
  sm.it_lim = static_cast<int>(std::min<long long>(50LL * (glp_get_num_rows(g) + glp_get_num_cols(g)) + 10000, 1000000000));
  glp_scale_prob(g, GLP_SF_AUTO);
  setCosts(g, p);
  std::vector<double> x;
  if (solvedOptimal(g, sm)) {
    x.resize(p.ncols);
    for (int j = 0; j < p.ncols; j++) {
      x[j] = glp_get_col_prim(g, j + 1);
      if (p.integer[j]) x[j] = std::round(x[j]);
    }
  }
  glp_delete_prob(g);
  if (x.empty() || !integerPointHolds(p, x, 1e-9)) return {};
  return (objectiveAt(p, x) - z) * p.sense < -1e-9 * (1.0 + std::fabs(z)) ? x : std::vector<double>{};
}

// Takes the root LP, solved optimal under GLPK's scaling, again on an unscaled copy from its
// basis, and swaps g for the copy when that optimum is the better by more than 1e-7 of it: one
// whose column entries are tiny beside the others can be scaled up to a cost that dwarfs the
// rest, whose reduced costs GLPK then takes for none (x1's -2e-6 entries scaled by 5e5 made its
// cost of 9e5 one of 4.5e11, and the root stopped at 1147615 where it reaches 900000, which the
// search then never found, seed 9390). Otherwise g stays as it was, scaled and at its own
// optimal basis: solving it again from the unscaled copy's basis can end at another optimal
// vertex of a degenerate root and send the search elsewhere (the MTZ travelling salesman of
// the integer benchmark took 16 times as long). The costs follow (setCosts) and f is their
// factor.
void keepBetterScaling(glp_prob*& g, const LinearProblem& p, const glp_smcp& sm, double& f) {
  const double scaled = glp_get_obj_val(g) / f;
  glp_prob* h = glp_create_prob();
  glp_copy_prob(h, g, GLP_OFF);
  glp_unscale_prob(h);
  const double fh = setCosts(h, p);
  if (solvedOptimal(h, sm) && (glp_get_obj_val(h) / fh - scaled) * p.sense < -1e-7 * (1.0 + std::fabs(scaled))) {
    glp_delete_prob(g);
    g = h;
    f = fh;
    return;
  }
  glp_delete_prob(h);
}

// One run of GLPK's branch-and-cut on a fresh copy of the model up to the stage's budget in st,
// either with cuts or as a plain search (no cuts, best bound first, most fractional column
// branched on); the answer goes to r.
Outcome runStage(bool plain, GlpkState& st, MipResult& r) {
  const LinearProblem& p = *st.p;
  const MipSettings& s = *st.s;
  st.plain = plain;
  glp_prob* g = glp_create_prob();
  loadGlpk(g, p);
  glp_iocp io;
  glp_init_iocp(&io);
  io.msg_lev = GLP_MSG_OFF;
  // GLPK's own presolve also solves the root LP; a relaxation it finds infeasible or unbounded
  // (an error return) is left to Cbc.
  io.presolve = GLP_ON;
  // By default the next node is the one whose projected integer objective is best: on the
  // integer benchmark it halves the search of the scheduling and magic-square models and costs
  // none of the others more than a few per cent.
  io.bt_tech = s.nodeStrategy == 1 ? GLP_BT_DFS : s.nodeStrategy == 3 || plain ? GLP_BT_BLB : GLP_BT_BPH;
  if (plain) io.br_tech = GLP_BR_MFV;
  io.tol_int = std::clamp(s.inttol, 1e-9, 1e-5);   // (the result says so: MipResult::inttol)
  io.mip_gap = s.relgap;
  // Gomory, mixed-integer rounding and clique cuts at the nodes.
  io.gmi_cuts = io.mir_cuts = io.clq_cuts = plain ? GLP_OFF : GLP_ON;
  // A search with cuts after a plain one leaves out the Gomory cuts: on the generalised assignment and
  // graph colouring models of the integer benchmark they cost more than the nodes they save.
  if (st.doneNodes > 0) io.gmi_cuts = GLP_OFF;
  // A model with continuous columns, searched with cuts from the start, gets its rounding cuts at
  // the root only: there they settle the lot-sizing and big-M sequencing rows, while at the
  // nodes they cost more than the nodes they save (a quarter of the instructions of the
  // scheduling and lot-sizing models of the integer benchmark). After a plain search they stay
  // at the nodes, where they save half the nodes of the generalised assignment model.
  st.io = &io;
  st.rootMir = !plain && st.doneNodes == 0;
  st.flatRounds = -1;
  st.rootCutsHeld = false;
  io.cb_func = onEvent;
  io.cb_info = &st;
  // A fault inside GLPK (its internal checks end the program otherwise) leaves the model to
  // Cbc; GLPK's memory, the problem object included, goes with its environment.
  glp_error_hook(onGlpkFault, &st);
  if (setjmp(st.escape)) {
    glp_error_hook(nullptr, nullptr);
    st.io = nullptr;
    glp_free_env();
    return Outcome::fault;
  }
  // The search with cuts runs on the model as loaded, its root LP solved here within the
  // budget: on the facility and scheduling models of the integer benchmark that takes half the
  // iterations of a search after the presolve, and an earlier run's point, in the model's own
  // columns, can be offered to it. A root LP not solved to optimality keeps the presolve.
  const bool presolveSafe = presolveEnds(p);
  if (!plain || !presolveSafe) {
    glp_smcp sm;
    glp_init_smcp(&sm);
    sm.msg_lev = GLP_MSG_OFF;
    // GLPK's simplex has no callback and can cycle on widely spread coefficients (a root LP
    // of 7 rows went on for hours): it stops at 50 iterations per row and column, far past
    // what a root LP takes, and a root LP left unsolved keeps the presolve.
    const long long most = 50LL * (glp_get_num_rows(g) + glp_get_num_cols(g)) + 10000;
    sm.it_lim = static_cast<int>(std::clamp<long long>(std::min(st.stageBudget - st.doneIterations, most), 1, 1000000000));
    glp_scale_prob(g, GLP_SF_AUTO);
    st.costFactor = setCosts(g, p);
    if (solvedOptimal(g, sm)) {
      keepBetterScaling(g, p, sm, st.costFactor);
      io.presolve = GLP_OFF;
      // The search's bounds rest on this root: one that is not truly optimal is said so, for
      // the library to check the verdict against the relaxation on its own.
      if (!dualFeasible(g, p.sense)) st.shortLp = true;
    }
  } else {
    st.costFactor = setCosts(g, p);
  }
  // without a solved root LP the search needs the presolve, which might not end: Cbc's turn
  const bool search = io.presolve == GLP_OFF || presolveSafe;
  if (search) {
    if (io.presolve == GLP_ON) st.start.clear();
    st.presolved = io.presolve == GLP_ON;
  }
  const int ret = search ? glp_intopt(g, &io) : 0;
  glp_error_hook(nullptr, nullptr);
  st.io = nullptr;
  st.rootMir = false;
  r = MipResult();
  const bool settled = search && readAnswer(g, ret, st, r);
  st.prog.iterations = std::max<long long>(st.prog.iterations, st.doneIterations + glp_get_it_cnt(g));
  glp_delete_prob(g);
  return settled ? Outcome::settled : Outcome::handOver;
}

// Simplex iterations and nodes of the plain search tried first on a model of integer columns
// only. There the cuts at the nodes cost several times the iterations of a plain search and
// save no node on a knapsack or a magic square; a model the plain search does not settle
// within these is searched again with cuts. A model with continuous columns is searched with
// cuts at once: on lot-sizing, flow and big-M sequencing rows the rounding cuts settle it in
// a fraction of the plain search.
constexpr long long kPlainIterations = 3000;
constexpr int kPlainNodes = 300;

// The decimal places of v's shortest decimal form (the fewest significant digits that read
// back as v): 2 for 0.027, 0 for 1500 or 2e12; -1 when v is not finite.
int decimalPlaces(double v) {
  if (!std::isfinite(v)) return -1;
  if (v == 0.0) return 0;
  char text[40];
  for (int digits = 1; digits <= 17; digits++) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
    if (std::strtod(text, nullptr) != v) continue;
    const char* e = std::strchr(text, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    return std::max(0, digits - 1 - exponent);
  }
  return -1;
}

// For each row, the power of ten that makes its coefficients and finite sides, as the decimals
// they were written as, whole numbers below 2^53 (0 where no power up to 10^22 does). A row
// scaled so holds its decimals exactly in binary: 0.009 x2 >= 0.027 as 9 x2 >= 27, where the
// doubles of 0.009 and 0.027 leave x2 >= 3 - 4e-16, and the rows of a model feasible in its
// decimals can be contradictory on its doubles by 1e-17 (seed 63562), which the exact simplex
// then calls infeasible.
std::vector<long double> decimalRowScales(const LinearProblem& p) {
  std::vector<int> places(p.nrows, 0);
  const auto take = [&](int i, double v) {
    if (places[i] < 0 || v <= -1e30 || v >= 1e30) return;
    const int d = decimalPlaces(v);
    places[i] = d < 0 || d > 22 ? -1 : std::max(places[i], d);
  };
  for (int i = 0; i < p.nrows; i++) {
    take(i, p.rowlb[i]);
    take(i, p.rowub[i]);
  }
  for (int k = 0; k < p.start[p.ncols]; k++) take(p.index[k], p.value[k]);
  std::vector<long double> f(p.nrows, 1.0L);
  for (int i = 0; i < p.nrows; i++)
    if (places[i] > 0) f[i] = std::pow(10.0L, places[i]);  // exact in extended precision
  for (int i = 0; i < p.nrows; i++)
    if (places[i] < 0) f[i] = 0.0L;
  // a row whose scaled entries would pass 2^53 keeps its doubles
  const auto whole = [](long double v) { return std::fabs(v) < 9007199254740992.0L; };
  for (int i = 0; i < p.nrows; i++)
    for (double v : {p.rowlb[i], p.rowub[i]})
      if (v > -1e30 && v < 1e30 && !whole(v * f[i])) f[i] = 0.0L;
  for (int k = 0; k < p.start[p.ncols]; k++)
    if (!whole(p.value[k] * f[p.index[k]])) f[p.index[k]] = 0.0L;
  return f;
}

// q's rows scaled by f, each scaled entry and side rounded to the whole number it stands for; a
// row of factor 0 is left as it is.
void scaleRows(LinearProblem& q, const std::vector<long double>& f) {
  const auto scaled = [](double v, long double by) {
    return by == 0.0L || v <= -1e30 || v >= 1e30 ? v : static_cast<double>(std::roundl(v * by));
  };
  for (int k = 0; k < q.start[q.ncols]; k++) q.value[k] = scaled(q.value[k], f[q.index[k]]);
  for (int i = 0; i < q.nrows; i++) {
    q.rowlb[i] = scaled(q.rowlb[i], f[i]);
    q.rowub[i] = scaled(q.rowub[i], f[i]);
  }
}

}  // namespace

bool exactLpOptimum(const LinearProblem& p, double seconds, ExactOptimum& e) {
  if (!glpkCanLoad(p)) return false;
  glp_term_out(GLP_OFF);
  glp_term_hook(swallowText, nullptr);
  LinearProblem q = p;
  std::fill(q.integer.begin(), q.integer.end(), 0);
  const std::vector<long double> f = decimalRowScales(q);
  scaleRows(q, f);
  GlpkState st;
  // a fault inside GLPK gives up the exact solve, GLPK's memory going with its environment
  glp_error_hook(onGlpkFault, &st);
  if (setjmp(st.escape)) {
    glp_error_hook(nullptr, nullptr);
    glp_free_env();
    return false;
  }
  glp_prob* g = glp_create_prob();
  loadGlpk(g, q);
  glp_std_basis(g);
  glp_smcp sm;
  glp_init_smcp(&sm);
  sm.msg_lev = GLP_MSG_OFF;
  sm.tm_lim = static_cast<int>(std::clamp(seconds, 0.0, 1e6) * 1000);
  const bool found = glp_exact(g, &sm) == 0 && glp_get_status(g) == GLP_OPT;
  if (found) {
    // a row's factor, 0 where the row keeps its doubles
    const auto by = [&](int i) { return f[i] == 0.0L ? 1.0L : f[i]; };
    const auto status = [](int k) {
      switch (k) {
        case GLP_BS: return ExactOptimum::kBasic;
        case GLP_NL: return ExactOptimum::kAtLower;
        case GLP_NU: return ExactOptimum::kAtUpper;
        case GLP_NF: return ExactOptimum::kFree;
        default: return ExactOptimum::kFixed;
      }
    };
    e.x.resize(p.ncols);
    e.d.resize(p.ncols);
    e.act.resize(p.nrows);
    e.y.resize(p.nrows);
    e.basis.resize(static_cast<size_t>(p.ncols) + p.nrows);
    long double z = 0.0L;
    for (int j = 0; j < p.ncols; j++) {
      e.x[j] = glp_get_col_prim(g, j + 1);
      z += static_cast<long double>(p.cost[j]) * e.x[j];
      e.d[j] = glp_get_col_dual(g, j + 1);
      e.basis[j] = status(glp_get_col_stat(g, j + 1));
    }
    for (int i = 0; i < p.nrows; i++) {
      e.act[i] = static_cast<double>(glp_get_row_prim(g, i + 1) / by(i));
      e.y[i] = static_cast<double>(glp_get_row_dual(g, i + 1) * by(i));
      e.basis[p.ncols + i] = status(glp_get_row_stat(g, i + 1));
    }
    const bool decimal = std::find(f.begin(), f.end(), 0.0L) == f.end();
    e.decimal = decimal ? static_cast<double>(z) : std::numeric_limits<double>::quiet_NaN();
  }
  glp_error_hook(nullptr, nullptr);
  glp_free_env();
  return found;
}

bool solveMipGlpk(const LinearProblem& p, const MipSettings& s, const MipCallback& cb, long long budget,
                  int nodeBudget, MipResult& r) {
  r = MipResult();
  GlpkState st;
  st.p = &p; st.s = &s; st.cb = &cb; st.budget = budget; st.nodeBudget = nodeBudget; st.t0 = CoinCpuTime();
  st.prog.best = p.sense < 0 ? -1e30 : 1e30;
  st.prog.bound = -st.prog.best;
  if (!glpkCanLoad(p)) return false;
  st.openCost = openImprovingColumn(p);
  glp_term_out(GLP_OFF);
  glp_term_hook(swallowText, nullptr);
  bool plain = allInteger(p);
  st.stageBudget = plain ? std::min(budget, kPlainIterations) : budget;
  st.stageNodes = plain ? std::min(nodeBudget, kPlainNodes) : nodeBudget;
  Outcome o = runStage(plain, st, r);
  if (plain && o == Outcome::handOver && st.stop == Stop::budget && st.prog.iterations <= budget &&
      st.prog.nodes <= nodeBudget) {
    // The plain search ran out of its share: search again with cuts, keeping its point when
    // the second run ends on none or a worse one (a gap closed against the plain point's
    // objective proves that point, not the second run's).
    MipResult first = std::move(r);
    st.doneIterations = st.prog.iterations;
    st.doneNodes = st.prog.nodes;
    st.stop = Stop::none;
    st.stageBudget = budget;
    st.stageNodes = nodeBudget;
    if (!first.x.empty()) {
      st.start.assign(1, 0.0);
      st.start.insert(st.start.end(), first.x.begin(), first.x.end());
    }
    o = runStage(false, st, r);
    bool better = !first.x.empty() && (r.x.empty() || (first.objective - r.objective) * p.sense < 0);
    if (o != Outcome::fault && r.status == 3 && better) {
      // The second run calls the model infeasible though the first found a checked point: the
      // runs disagree, so neither verdict is reported and Cbc solves it from that point.
      o = Outcome::handOver;
      r.status = 12;
    }
    if (o != Outcome::fault && better) {
      r.x = std::move(first.x);
      r.objective = first.objective;
      if (r.status == 12) r.status = 5;
      if (st.stop == Stop::gap) {
        o = Outcome::settled;
        r.status = 1;
      }
      if (r.status == 1) r.bound = r.objective;
    }
  }
  if (o == Outcome::fault) {
    r = MipResult();
    r.last = st.prog;
    r.last.seconds = CoinCpuTime() - st.t0;
    return false;
  }
  bool settled = o == Outcome::settled;
  // An incumbent the search ended on without an event after it is reported now; a stop asked
  // for then leaves it as a feasible point.
  if (settled && !r.x.empty() && (st.stop == Stop::none || st.stop == Stop::gap)) {
    st.prog.status = 5;
    st.prog.best = r.objective;
    st.prog.event = 2;
    st.prog.kind = 0;
    if (newIncumbent(st) && cb && cb(st.prog)) {
      st.stop = Stop::caller;
      r.status = 5;
      r.bound = st.prog.bound;
    }
  }
  // an optimum of GLPK's presolved model that the rounded relaxation betters is no optimum: Cbc
  // searches from that point
  if (settled && r.status == 1 && st.presolved && (st.stop == Stop::none || st.stop == Stop::gap)) {
    if (std::vector<double> y = roundingBetters(p, r.objective); !y.empty()) {
      r.x = std::move(y);
      r.objective = objectiveAt(p, r.x);
      r.status = 5;
      settled = false;
    }
  }
  if (settled && r.status != 1) r.bound = st.prog.bound;
  if (settled && (r.status == 5 || r.status == 12))
    r.code = st.stop == Stop::caller ? 2016 : st.stop == Stop::seconds ? 2017 : 2023;
  r.inttol = std::clamp(s.inttol, 1e-9, 1e-5);
  r.shortLp = st.shortLp;
  r.last = st.prog;
  r.last.status = r.status;
  if (!r.x.empty()) r.last.best = r.objective;
  r.last.bound = r.bound;
  r.last.seconds = CoinCpuTime() - st.t0;
  glp_free_env();
  return settled;
}

}  // namespace brmip
