// Integer solving on Cbc and the linear-problem view shared by the MIP, IIS and dual re-solves.
#ifndef BRESK_MIP_H
#define BRESK_MIP_H
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace brmip {

// A linear model, column-wise, in the user's objective sense; infinite bounds are +-1e30 or beyond.
struct LinearProblem {
  int ncols = 0, nrows = 0;
  std::vector<int> start, index;        // start has ncols + 1 entries
  std::vector<double> value;
  std::vector<double> collb, colub, cost;
  std::vector<double> rowlb, rowub;     // row activity range
  std::vector<char> integer;            // 1 for an integer or binary column
  double objconst = 0.0;
  int sense = 1;                        // +1 minimise, -1 maximise
};

// Settings of one integer solve, taken from the model parameters.
struct MipSettings {
  double seconds = -1;                  // < 0: none
  long long iterations = -1;            // simplex iteration cap, < 0: none
  double absgap = 0, relgap = 0;        // stop when within these gaps
  double inttol = 1e-6, primaltol = 1e-7;
  bool hurdle = false; double hurdleValue = 0; // cutoff in the user's sense
  bool presolve = true, heuristics = true, probing = true;
  bool scaling = true;                  // false: Clp's simplex inside the search unscaled
  bool treeCuts = true;                 // false: cuts at the root node only
  bool cuts = true;                     // false: no cuts at all
  int strong = -1;                      // strong branching candidates, -1 default
  int rootPasses = 200;                 // most cut passes at the root
  int nodeStrategy = 4;                 // 1 depth first, 3 best bound, other default
  int maxNodes = -1;                    // node cap, < 0: none
  std::vector<double> start;            // a checked integer point to start from, empty: none
};

// Progress of a running integer solve, in the user's sense.
struct MipProgress {
  int status = 12;                      // 5 with an incumbent, else 12
  double best = 1e30, bound = -1e30;
  long long iterations = 0;
  int nodes = 0, active = 0, cuts = 0, lps = 0, solutions = 0;
  int event = 2;                        // 1 new incumbent, 2 node, 11 root cut passes done
  int kind = 0;                         // kind of the new incumbent
  double seconds = 0;
};

// Adds the work of another search (its simplex iterations, nodes and LPs) to a progress record.
inline void addWork(MipProgress& to, const MipProgress& from) {
  to.iterations += from.iterations;
  to.nodes += from.nodes;
  to.lps += from.lps;
}

// Result of an integer solve; code 0, 2016 (stopped), 2017 (time), 2023 (iterations) or 2022.
struct MipResult {
  int status = 12;
  int code = 0;
  std::vector<double> x;
  double objective = 0, bound = 0;
  double inttol = 0;                    // the integrality tolerance its search took, 0: none
  bool shortLp = false;                 // its search rested on an LP that stopped short of optimal
  MipProgress last;
};

// True when x, its integer columns rounded (x is changed so), meets every bound and row of p
// in the model's own terms, to the tolerances by which a linear solve's point is checked:
// tol (1e-5) of each side's size, and for a row also 1e-9 of the size of its terms.
inline bool integerPointHolds(const LinearProblem& p, std::vector<double>& x, double tol = 1e-5) {
  if (static_cast<int>(x.size()) != p.ncols) return false;
  auto fin = [](double v) { return v > -1e30 && v < 1e30; };
  auto below = [&](double v, double b, double slack) { return fin(b) && v < b - tol * (1.0 + std::fabs(b)) - slack; };
  auto above = [&](double v, double b, double slack) { return fin(b) && v > b + tol * (1.0 + std::fabs(b)) + slack; };
  std::vector<double> act(p.nrows, 0.0), mag(p.nrows, 0.0);
  for (int j = 0; j < p.ncols; j++) {
    if (p.integer[j]) x[j] = std::round(x[j]);
    const double v = x[j];
    if (!std::isfinite(v) || below(v, p.collb[j], 0) || above(v, p.colub[j], 0)) return false;
    for (int k = p.start[j]; k < p.start[j + 1]; k++) {
      act[p.index[k]] += p.value[k] * v;
      mag[p.index[k]] += std::fabs(p.value[k] * v);
    }
  }
  for (int i = 0; i < p.nrows; i++)
    if (below(act[i], p.rowlb[i], 1e-9 * mag[i]) || above(act[i], p.rowub[i], 1e-9 * mag[i])) return false;
  return true;
}

// The objective, in the user's sense, at x.
inline double objectiveAt(const LinearProblem& p, const std::vector<double>& x) {
  double z = p.objconst;
  for (int j = 0; j < p.ncols; j++) z += p.cost[j] * x[j];
  return z;
}

// True when every column is an integer one.
inline bool allInteger(const LinearProblem& p) {
  return std::all_of(p.integer.begin(), p.integer.end(), [](auto v) { return v != 0; });
}

// True when column j's cost improves the objective in a direction its bounds leave open.
inline bool improvesOpen(const LinearProblem& p, int j) {
  const double c = p.sense < 0 ? -p.cost[j] : p.cost[j];   // as minimised
  return (c < 0 && p.colub[j] >= 1e30) || (c > 0 && p.collb[j] <= -1e30);
}

// True when some column improves the objective in a direction its bounds leave open: without
// one, every ray of the relaxation costs nothing and the relaxation is bounded.
inline bool openImprovingColumn(const LinearProblem& p) {
  for (int j = 0; j < p.ncols; j++)
    if (improvesOpen(p, j)) return true;
  return false;
}

// Called on every solver event; returns true to stop the solve.
using MipCallback = std::function<bool(const MipProgress&)>;

// Solves a linear integer model with Cbc.
void solveMipCbc(const LinearProblem& p, const MipSettings& s, const MipCallback& cb, MipResult& r);

// Solves a linear integer model with GLPK's branch-and-cut while its simplex iterations and nodes
// stay within budget and nodeBudget. True when that settles the solve: a proven optimum (its point checked against the bounds,
// rows and integrality), a proven infeasibility, or a stop by the callback or a limit of s. False
// when the model is left to Cbc; r.last then holds the work spent, and r.x the best point found
// when it passed the same check (empty otherwise).
bool solveMipGlpk(const LinearProblem& p, const MipSettings& s, const MipCallback& cb, long long budget,
                  int nodeBudget, MipResult& r);

// An optimum of a linear problem found by GLPK's exact (rational) simplex, in doubles: the
// point, the row activities, the row prices and the reduced costs in the user's sense, and
// the basis (kBasic, kAtLower, kAtUpper, kFree or kFixed for each column, then each row).
struct ExactOptimum {
  enum Status : signed char { kBasic, kAtLower, kAtUpper, kFree, kFixed };
  std::vector<double> x, act, y, d;
  std::vector<signed char> basis;
  // the objective (without its constant) at that point, where every row was solved in its
  // decimals (each a whole-number row in binary); NaN otherwise
  double decimal = std::numeric_limits<double>::quiet_NaN();
};

// Solves the problem, its integer columns taken as continuous, by the exact simplex within
// seconds; true, with e filled, when that proves an optimum.
bool exactLpOptimum(const LinearProblem& p, double seconds, ExactOptimum& e);

// The largest problem the exact simplex is given, small enough for rational arithmetic to end
// within its seconds: entries, and rows and columns together.
inline constexpr long long kExactEntries = 20000, kExactSize = 5000;
inline constexpr double kExactSeconds = 10;
// The most rows and columns together of a model whose optimum is always weighed against the
// exact simplex's in its decimals: a simplex's points miss their data's own doubles almost
// always, and on larger models the exact simplex would take several times the solve.
inline constexpr size_t kExactSmall = 100;
// The spread of entries past which such a model's rounding can leave a span of points that
// each meet every row to it.
inline constexpr double kExactSpread = 1e6;

// Whether a problem of these counts is one the exact simplex takes.
inline bool exactFits(long long entries, long long rows, long long cols) {
  return entries <= kExactEntries && rows + cols <= kExactSize;
}

// The problem with the coefficients of at least `least` on integer columns cut, in one-sided
// rows, to what the column bounds (first tightened from the rows) let those rows need, and with
// those bounds: the same integer points, over a far tighter relaxation. False when nothing is
// cut (q is then untouched).
bool tightenBigCoefficients(const LinearProblem& p, double least, LinearProblem& q);

// Solves the LP with every integer column fixed at x; fills duals (library sign) and reduced costs.
// Returns false when the fixed LP has no optimal solution.
bool fixedLpDuals(const LinearProblem& p, const std::vector<double>& x, std::vector<double>& duals,
                  std::vector<double>& redcost);
// The same without Clp for a problem whose continuous columns, if any, cost nothing: true, with
// the values Clp gives, when the point (its integer columns rounded) meets every row and bound
// with a clear margin; false when that is not certain (the values are then untouched).
bool integerPointDuals(const LinearProblem& p, const std::vector<double>& x, std::vector<double>& duals,
                       std::vector<double>& redcost);

}  // namespace brmip
#endif
