// The library's engine modules: shared objects beside the library, each mapped at the first
// solve that needs its engine, so that a session maps only the packages its models use.
#ifndef BRESK_MODULES_H
#define BRESK_MODULES_H
#include "bresk/bresk.h"
#include "bresk/mip.h"

class ClpSimplex;

namespace bresk {

// Loads the module `file` from this library's own folder and returns the table that its
// extern "C" routine `entry` gives, or null when the module or the routine cannot be had.
const void* moduleTable(const char* file, const char* entry);

// GLPK's branch-and-cut and its exact simplex: libbresk_glpk.so, entry bresk_glpk_engine.
struct GlpkEngine {
  decltype(&brmip::solveMipGlpk) solve;
  decltype(&brmip::exactLpOptimum) exact;
};
// Cbc's branch-and-cut: libbresk_cbc.so, entry bresk_cbc_engine.
using CbcSolve = decltype(&brmip::solveMipCbc);
struct CbcEngine {
  CbcSolve solve;
};

// Runs solve (Cbc's search) in a child process, its progress relayed to cb and its result
// read back, so that an assertion that aborts the engine ends only the child: r then has
// status 12 and code BRERR_INTERNAL. Without a child (fork refused) it runs in the process.
void solveApart(CbcSolve solve, const brmip::LinearProblem& p, const brmip::MipSettings& s,
                const brmip::MipCallback& cb, brmip::MipResult& r);

// Clp's linear solves and everything built on them: libbresk_clp.so, entry bresk_clp_engine.
// The module's routines (their names differ from the library's dispatchers, which take them
// through this table): the linear and convex quadratic solve, the two rangings on the kept
// basis, its release, the infeasible and unbounded sets, the ranges of a nonlinear optimum,
// the duals and the point at fixed integer columns, the eigenvalues of a symmetric matrix,
// the improving ray of an integer model's relaxation, the point at fixed integer columns solved
// unscaled and the plain search that confirms an integer optimum.
struct ClpEngine {
  int (*solve)(BRmodel* m, int method);
  int (*objectiveRanges)(BRmodel* m, double* dec, double* inc);
  int (*constraintRanges)(BRmodel* m, double* dec, double* inc);
  void (*release)(ClpSimplex* s);
  int (*findIis)(BRmodel* m, int level);
  int (*findIus)(BRmodel* m);
  int (*nlpRanges)(BRmodel* m, double* rowdec, double* rowinc, double* vardec, double* varinc,
                   double* x1, double* x2);
  decltype(&brmip::fixedLpDuals) fixedLpDuals;
  int (*eigenvalues)(int n, double* h, double* w);
  bool (*fixedLpPoint)(const brmip::LinearProblem& p, std::vector<double>& x);
  bool (*relaxationRay)(const brmip::LinearProblem& p);
  bool (*fixedLpPointUnscaled)(const brmip::LinearProblem& p, std::vector<double>& x);
  bool (*plainSearch)(const brmip::LinearProblem& p, double z, double gap, int maxNodes, long long maxIterations,
                      double seconds, std::vector<double>& better);
  bool (*fixedLpPointPresolved)(const brmip::LinearProblem& p, std::vector<double>& x);
};
// Clp's module, loaded at the first call that needs it; null when it cannot be loaded.
const ClpEngine* clpEngine();

// In the module.
int clp_solve_lp(BRmodel* m, int method);
int clp_objective_ranges(BRmodel* m, double* dec, double* inc);
int clp_constraint_ranges(BRmodel* m, double* dec, double* inc);
int clp_find_iis(BRmodel* m, int level);
int clp_find_ius(BRmodel* m);
int clp_nlp_ranges(BRmodel* m, double* rowdec, double* rowinc, double* vardec, double* varinc,
                   double* x1, double* x2);
// The eigenvalues of the symmetric n x n matrix h (its lower triangle read, h overwritten)
// into w, ascending; LAPACK's info (0 when they were found).
int lapack_eigenvalues(int n, double* h, double* w);

}  // namespace bresk

namespace brmip {
// In the module: the duals at an integer point by Clp's dual simplex.
bool clpFixedLpDuals(const LinearProblem& p, const std::vector<double>& x, std::vector<double>& duals,
                     std::vector<double>& redcost);
// Solves the problem with its integer columns fixed at x rounded; true, with x its optimum,
// when that LP has one.
bool clpFixedLpPoint(const LinearProblem& p, std::vector<double>& x);
// The same solved without scaling, from the slack basis: a row whose terms range from 0.0025 to
// 200000 can leave the scaled simplex infeasible by its tolerances where the model itself holds
// exactly at a point.
bool clpFixedLpPointUnscaled(const LinearProblem& p, std::vector<double>& x);
// The same solved by the dual simplex after Clp's presolve, from the slack basis: the presolve
// takes a row that the fixed columns leave with one continuous column as that column's exact
// value, where the simplex alone meets such a row only to its tolerance.
bool clpFixedLpPointPresolved(const LinearProblem& p, std::vector<double>& x);
// True when the problem with its integer columns taken as continuous is unbounded by a ray that
// holds on its own rows and bounds and improves the objective.
bool clpRelaxationRay(const LinearProblem& p);
// Whether a plain branch and bound (no cuts, no presolve) over Clp's relaxations, best bound
// first, proves that no point betters the objective z by more than gap (in the objective's
// units): each node's relaxation counts only by a bound its prices prove on the model's own
// rows, or a verdict of infeasible its prices prove, solved unscaled where the scaled simplex
// gives neither. A node whose bound betters z by more than gap and whose relaxation's optimum
// is integral leaves z unconfirmed: a point that holds and betters it, or one that meets the
// rows only to their tolerances; better becomes that optimum (it is left empty otherwise).
// False as soon as a node cannot be settled so, or a limit (nodes, simplex iterations, seconds
// when not negative) stops it.
bool clpPlainSearch(const LinearProblem& p, double z, double gap, int maxNodes, long long maxIterations,
                    double seconds, std::vector<double>& better);
}  // namespace brmip
#endif
