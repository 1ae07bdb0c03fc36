// The duals at an integer point: a Clp solve of the problem with its integer columns fixed,
// in Clp's module, so that a solve that GLPK settles never maps Cbc for its report; and the
// check of an integer model's relaxation for an improving ray.
#include "bresk/internal.h"
#include "bresk/mip_coin.h"
#include "bresk/modules.h"

#include <cmath>
#include <memory>

namespace brmip {

namespace {
// Loads the LP left when the integer columns are fixed at x (rounded) and solves it with the
// dual simplex, within the limits of these follow-up solves.
void solveIntegersFixed(const LinearProblem& p, const std::vector<double>& x, CoinBounds& b, ClpSimplex& lp) {
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j] && j < static_cast<int>(x.size())) b.cl[j] = b.cu[j] = std::round(x[j]);
  loadQuietClp(lp, p, b);
  lp.setMaximumIterations(1000000);
  lp.setMaximumSeconds(60);
  lp.dual();
}
}  // namespace

// Duals of the LP left when the integer columns are fixed at the incumbent.
bool clpFixedLpDuals(const LinearProblem& p, const std::vector<double>& x, std::vector<double>& duals,
                     std::vector<double>& redcost) {
  CoinBounds b(p);
  ClpSimplex lp;
  solveIntegersFixed(p, x, b, lp);
  if (lp.status() != 0) return false;
  duals.assign(p.nrows, 0.0);
  redcost.assign(p.ncols, 0.0);
  const double* y = lp.dualRowSolution();
  const double* d = lp.dualColumnSolution();
  for (int i = 0; i < p.nrows; i++) duals[i] = -y[i];
  for (int j = 0; j < p.ncols; j++) redcost[j] = d[j];
  return true;
}

bool clpFixedLpPoint(const LinearProblem& p, std::vector<double>& x) {
  CoinBounds b(p);
  ClpSimplex lp;
  solveIntegersFixed(p, x, b, lp);
  if (lp.status() != 0) lp.primal();
  if (lp.status() != 0) return false;
  // a price within the tolerances can leave the optimum short on a column with room to run
  bresk::take_on_open_optimum(lp, bresk::lp_arrays_of(p, b.cl, b.cu), p.sense < 0 ? -1.0 : 1.0, 60);
  const double* v = lp.primalColumnSolution();
  x.assign(v, v + p.ncols);
  for (int j = 0; j < p.ncols; j++)
    if (p.integer[j]) x[j] = b.cl[j];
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
  // a ray that does not hold on the model's own rows is sought again without scaling.
  for (int attempt = 0; attempt < 2; attempt++) {
    if (attempt == 1) {
      lp.scaling(0);
      lp.allSlackBasis(true);
    }
    lp.primal();
    if (lp.status() != 2) return false;
    std::unique_ptr<double[]> ray(lp.unboundedRay());
    if (ray && bresk::lp_ray_keeps_rows(a, ray.get(), p.sense < 0 ? -1.0 : 1.0)) return true;
  }
  return false;
}

}  // namespace brmip
