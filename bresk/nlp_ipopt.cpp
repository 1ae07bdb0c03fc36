// Continuous nonlinear models: the model's functions for the local solver, the local solve
// with its confirming runs, multistart.
#include "bresk/nlp.h"
#include "bresk/modules.h"
#include "bresk/ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace bresk {

namespace {
// Further runs from a converged point that fails the stationarity check.
constexpr int kConfirmRuns = 2;
constexpr double kIpBig = 1e19;

// A bound as the local solver takes it: from 1e19 on it is infinite there, as Ipopt takes it
// by default.  Such a bound, finite to the library, cannot be active at any point the solver
// reaches; as a finite bound it sent the interior-point iterates into its scale (a model
// with an upper bound of 1e20 ended at 3.7e7 instead of its optimum).  Every point is
// checked against the model's own bounds afterwards.
double ipBound(double v) { return v >= kIpBig ? kIpInf : (v <= -kIpBig ? -kIpInf : v); }
}  // namespace

// ---------------------------------------------------------------- quiet standard error

StderrMute::StderrMute() {
  std::fflush(stderr);
  saved_ = dup(2);
  int null = open("/dev/null", O_WRONLY);
  if (saved_ >= 0 && null >= 0) dup2(null, 2);
  if (null >= 0) close(null);
}

StderrMute::~StderrMute() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, 2);
    close(saved_);
  }
}

// ---------------------------------------------------------------- evaluation core

NlpCore::NlpCore(BRmodel* m, bool skipEmpty) : m_(m), n_(m->nvars) {
  lb = m->lb.vec();
  ub = m->ub.vec();
  for (int j = 0; j < n_; j++) {
    lb[j] = engine_bound(m, j, lb[j]);
    ub[j] = engine_bound(m, j, ub[j]);
  }
  for (int i = 0; i < m->ncons; i++)
    if (!skipEmpty || m->rows[i].var_end > m->rows[i].var_begin) rows_.push_back(i);
  nrows_ = static_cast<int>(rows_.size());
  size_t widest = m->obj.var_end - m->obj.var_begin;
  for (int p = 0; p < nrows_; p++) {
    const Row& row = m->rows[rows_[p]];
    widest = std::max(widest, static_cast<size_t>(row.var_end - row.var_begin));
    for (int k = row.var_begin; k < row.var_end; k++) {
      jrow_.push_back(p);
      jcol_.push_back(row_vars(m, row)[k - row.var_begin]);
    }
  }
  grad_.assign(widest + 1, 0.0);
  for (int p = -1; p < m->ncons && !hasKinks; p++) {
    const Row& row = row_of(m, p);
    if (row.kind != ROW_NONLINEAR) continue;
    for (int k = row.node_begin; k < row.node_end && !hasKinks; k++) hasKinks = m->nodes[k].op == OP_ABS;
  }
  exact_ = true;
  for (int p = -1; p < nrows_ && exact_; p++)
    if (row_of(m, p < 0 ? -1 : rows_[p]).kind == ROW_NONLINEAR) exact_ = false;
  if (exact_) {
    std::map<std::pair<int, int>, int> slot;
    hterms_.assign(nrows_ + 1, {});
    for (int r = -1; r < nrows_; r++) {
      const Row& row = row_of(m, r < 0 ? -1 : rows_[r]);
      for (int k = row.quad_begin; k < row.quad_end; k++) {
        int i = m->quad_i[k], j = m->quad_j[k];
        if (i < j) std::swap(i, j);
        auto it = slot.find({i, j});
        int s;
        if (it == slot.end()) {
          s = static_cast<int>(hi_.size());
          slot[{i, j}] = s;
          hi_.push_back(i);
          hj_.push_back(j);
        } else {
          s = it->second;
        }
        hterms_[r + 1].push_back({s, m->quad_q[k]});
      }
    }
  }
}

void NlpCore::sizes(int& n, int& m, int& nnzJac, int& nnzHess) const {
  n = n_;
  m = nrows_;
  nnzJac = static_cast<int>(jrow_.size());
  nnzHess = exact_ ? static_cast<int>(hi_.size()) : 0;
}

void NlpCore::bounds(double* xl, double* xu, double* gl, double* gu) const {
  for (int j = 0; j < n_; j++) {
    xl[j] = ipBound(lb[j]);
    xu[j] = ipBound(ub[j]);
  }
  for (int i = 0; i < nrows_; i++) {
    char t = m_->rows[rows_[i]].type;
    gl[i] = t == 'L' ? -kIpInf : 0.0;
    gu[i] = t == 'G' ? kIpInf : 0.0;
  }
}

bool NlpCore::f(const double* x, double& v) {
  lastX.assign(x, x + n_);
  double z;
  if (!eval_row(m_, -1, x, &z) || !std::isfinite(z)) return false;
  if (std::fabs(z) >= kBigNum) {
    overflowRow = -1;
    overflowSeen = true;
    return false;
  }
  v = m_->sense * z;
  return true;
}

bool NlpCore::gradF(const double* x, double* g) {
  std::fill(g, g + n_, 0.0);
  double z;
  if (!eval_grad(m_, -1, x, &z, grad_.data())) return false;
  const Row& row = m_->obj;
  for (int k = row.var_begin; k < row.var_end; k++) {
    double d = grad_[k - row.var_begin];
    if (!std::isfinite(d)) return false;
    g[row_vars(m_, row)[k - row.var_begin]] += m_->sense * d;
  }
  return true;
}

bool NlpCore::g(const double* x, double* v) {
  for (int i = 0; i < nrows_; i++) {
    if (!eval_row(m_, rows_[i], x, &v[i]) || !std::isfinite(v[i])) return false;
    if (std::fabs(v[i]) >= kBigNum) {
      overflowRow = rows_[i];
      overflowSeen = true;
      return false;
    }
  }
  return true;
}

bool NlpCore::jacobian(const double* x, int* r, int* c, double* v) {
  if (!v) {
    std::copy(jrow_.begin(), jrow_.end(), r);
    std::copy(jcol_.begin(), jcol_.end(), c);
    return true;
  }
  size_t p = 0;
  for (int i = 0; i < nrows_; i++) {
    const Row& row = m_->rows[rows_[i]];
    double val;
    if (!eval_grad(m_, rows_[i], x, &val, grad_.data())) return false;
    for (int k = 0; k < row.var_end - row.var_begin; k++) {
      if (!std::isfinite(grad_[k])) return false;
      v[p++] = grad_[k];
    }
  }
  return true;
}

bool NlpCore::hessian(double sigma, const double* lambda, int* r, int* c, double* v) const {
  if (!exact_) return false;
  if (!v) {
    std::copy(hi_.begin(), hi_.end(), r);
    std::copy(hj_.begin(), hj_.end(), c);
    return true;
  }
  std::fill(v, v + hi_.size(), 0.0);
  for (size_t q = 0; q < hterms_.size(); q++) {
    double w = q == 0 ? sigma * m_->sense : (lambda ? lambda[q - 1] : 0.0);
    if (w == 0.0) continue;
    for (auto& t : hterms_[q]) v[t.first] += w * t.second;
  }
  return true;
}

double NlpCore::violation(const double* x) {
  double worst = 0.0;
  for (int j = 0; j < n_; j++) {
    if (lb[j] > -kInf) worst = std::max(worst, lb[j] - x[j]);
    if (ub[j] < kInf) worst = std::max(worst, x[j] - ub[j]);
  }
  for (int i = 0; i < m_->ncons; i++) {
    double v;
    if (!eval_row(m_, i, x, &v) || !std::isfinite(v)) return 1e30;
    char t = m_->rows[i].type;
    double e = t == 'L' ? std::max(0.0, v) : (t == 'G' ? std::max(0.0, -v) : std::fabs(v));
    worst = std::max(worst, e);
  }
  return worst;
}

double NlpCore::stationarity(const double* x, const double* lambda, const double* zl, const double* zu) {
  std::vector<double> grad(n_, 0.0), scale(n_, 1.0), jac(jrow_.size());
  if (!gradF(x, grad.data()) || !jacobian(x, nullptr, nullptr, jac.data())) return kInf;
  for (int j = 0; j < n_; j++) {
    scale[j] = std::max({1.0, std::fabs(grad[j]), std::fabs(zl[j]), std::fabs(zu[j])});
    grad[j] += zu[j] - zl[j];
  }
  for (size_t k = 0; k < jrow_.size(); k++) {
    double t = lambda[jrow_[k]] * jac[k];
    grad[jcol_[k]] += t;
    scale[jcol_[k]] = std::max(scale[jcol_[k]], std::fabs(t));
  }
  double worst = 0.0;
  for (int j = 0; j < n_; j++) worst = std::max(worst, std::fabs(grad[j]) / scale[j]);
  return worst;
}

bool kinkCertificate(BRmodel* m, const std::vector<double>& x) {
  constexpr int kMostKinks = 6;
  constexpr double kKinkTol = 1e-7;
  const int mode = ipar(m, P_DERCMP);
  if (mode == 1 || mode == 3) return false;   // numeric derivatives do not see the sides
  const ClpEngine* clp = clpEngine();
  if (!clp || !clp->fixedLpPoint) return false;
  // The @ABS nodes at their kink: row, node, value of the argument.
  struct Kink { int row, node; };
  std::vector<Kink> kinks;
  for (int r = -1; r < m->ncons; r++) {
    const Row& row = row_of(m, r);
    if (row.kind != ROW_NONLINEAR || row.node_begin == row.node_end) continue;
    double v;
    if (!eval_row(m, r, x.data(), &v)) return false;
    for (int k = row.node_begin; k < row.node_end; k++) {
      const Node& nd = m->nodes[k];
      // another operation without a derivative everywhere (a choice, a comparison, a
      // rounding) may sit at its own break: the sides of @ABS alone say nothing then
      const OpInfo* info = op_info(nd.op);
      if (nd.op != OP_ABS && info && info->cls == OC_NONSMOOTH) return false;
      if (nd.op != OP_ABS) continue;
      double u = m->ev_val[m->kids[nd.kid] - row.node_begin];
      if (std::fabs(u) <= kKinkTol * (1.0 + std::fabs(v))) {
        if (static_cast<int>(kinks.size()) == kMostKinks) return false;
        kinks.push_back({r, k});
      }
    }
  }
  if (kinks.empty()) return false;
  const bool errSet = m->error_row_set;
  const int errRow = m->error_row;
  const int n = m->nvars, nk = static_cast<int>(kinks.size());
  bool ok = true;
  std::vector<double> grad;
  for (int side = 0; side < (1 << nk) && ok; side++) {
    m->ev_kink.assign(m->nodes.size(), 0);
    for (int q = 0; q < nk; q++) m->ev_kink[kinks[q].node] = (side >> q & 1) ? 1 : -1;
    brmip::LinearProblem p;
    p.ncols = n;
    p.nrows = m->ncons + nk;
    p.sense = m->sense;
    p.cost.assign(n, 0.0);
    p.integer.assign(n, 0);
    std::vector<std::vector<std::pair<int, double>>> cols(n);
    // row r of the LP (r < 0 the cost): gradient g at x, activity range from value v
    auto addRow = [&](int lpRow, const Row& row, double v, char type, double sign) {
      double gx = 0.0;
      for (int k = row.var_begin; k < row.var_end; k++) {
        int j = row_vars(m, row)[k - row.var_begin];
        double d = sign * grad[k - row.var_begin];
        gx += d * x[j];
        if (lpRow < 0) p.cost[j] += d; else if (d != 0.0) cols[j].push_back({lpRow, d});
      }
      if (lpRow < 0) return;
      double rhs = gx - sign * v;
      p.rowlb.push_back(type == 'L' ? -kInf : rhs);
      p.rowub.push_back(type == 'G' ? kInf : rhs);
    };
    for (int r = -1; r < m->ncons && ok; r++) {
      const Row& row = row_of(m, r);
      grad.assign(row.var_end - row.var_begin + 1, 0.0);
      double v;
      if (!eval_grad(m, r, x.data(), &v, grad.data())) { ok = false; break; }
      addRow(r, row, v, r < 0 ? 'N' : row.type, 1.0);
    }
    // each side's region: sign * argument >= 0, linearised
    for (int q = 0; q < nk && ok; q++) {
      const Row& row = row_of(m, kinks[q].row);
      grad.assign(row.var_end - row.var_begin + 1, 0.0);
      double u;
      int arg = m->kids[m->nodes[kinks[q].node].kid];
      if (!eval_node_grad(m, kinks[q].row, arg, x.data(), &u, grad.data())) { ok = false; break; }
      addRow(m->ncons + q, row, u, 'L', -static_cast<double>(m->ev_kink[kinks[q].node]));
    }
    if (!ok) break;
    p.start.push_back(0);
    for (int j = 0; j < n; j++) {
      for (auto& e : cols[j]) { p.index.push_back(e.first); p.value.push_back(e.second); }
      p.start.push_back(static_cast<int>(p.index.size()));
      // a box about x keeps the LP bounded; x optimal in the box is optimal outright, the LP
      // being convex
      double w = std::max(1.0, std::fabs(x[j]));
      p.collb.push_back(std::max(m->lb[j] > -kInf ? m->lb[j] : -kInf, x[j] - w));
      p.colub.push_back(std::min(m->ub[j] < kInf ? m->ub[j] : kInf, x[j] + w));
      if (p.collb[j] > x[j]) p.collb[j] = x[j];
      if (p.colub[j] < x[j]) p.colub[j] = x[j];
    }
    std::vector<double> y = x;
    if (!clp->fixedLpPoint(p, y)) { ok = false; break; }
    double cx = 0.0, cy = 0.0, scale = 1.0;
    for (int j = 0; j < n; j++) {
      cx += p.cost[j] * x[j];
      cy += p.cost[j] * y[j];
      scale = std::max(scale, std::fabs(p.cost[j] * x[j]));
    }
    ok = m->sense * (cy - cx) >= -kStationaryTol * scale;
  }
  m->ev_kink.clear();
  m->error_row_set = errSet;
  m->error_row = errRow;
  return ok;
}

bool rayPoint(NlpCore& core, const std::vector<double>& x0, const std::vector<double>& x,
              std::vector<double>& y, double& z) {
  BRmodel* m = core.model();
  const int n = m->nvars;
  if (static_cast<int>(x.size()) != n || static_cast<int>(x0.size()) != n) return false;
  std::vector<double> all(n), far(n, 0.0);
  bool anyFar = false;
  for (int j = 0; j < n; j++) {
    all[j] = x[j] - x0[j];
    if (std::fabs(all[j]) > 1e3 * (1.0 + std::fabs(x0[j]))) {
      far[j] = all[j];
      anyFar = true;
    }
  }
  if (!anyFar) return false;
  const double tol = std::max(1e-6, par(m, P_FNFTOL));
  const bool errSet = m->error_row_set;
  const int errRow = m->error_row;
  bool found = false;
  y.assign(n, 0.0);
  for (const std::vector<double>* d : {&far, &all}) {
    for (double t = 1e2; t <= 1e24 && !found; t *= 1e2) {
      for (int j = 0; j < n; j++) y[j] = x[j] + t * (*d)[j];
      if (!eval_row(m, -1, y.data(), &z) || !std::isfinite(z)) break;
      if (core.violation(y.data()) > tol) break;
      found = m->sense * z < -kRunaway;
    }
    if (found) break;
  }
  m->error_row_set = errSet;
  m->error_row = errRow;
  return found;
}

namespace {
// One Ipopt run from x0 (see runIpopt), through the nonlinear engines' module.
void runIpoptOnce(NlpCore& core, const std::vector<double>& x0, int location, NlpOutcome& out) {
  const NlEngines* e = nlEngines();
  if (!e) {
    out = NlpOutcome();
    out.code = BRERR_NOT_AVAILABLE;
    return;
  }
  e->ipopt(core, x0, location, out);
}
}  // namespace

void runIpopt(NlpCore& core, const std::vector<double>& x0, int location, NlpOutcome& out) {
  BRmodel* m = core.model();
  runIpoptOnce(core, x0, location, out);
  // A converged run whose point fails the check goes on from that point; a point that
  // still fails is only feasible.
  int iterations = out.iterations;
  for (int k = 0; k < kConfirmRuns && out.status == BR_LOCAL_OPTIMAL && !out.stationary; k++) {
    NlpOutcome next;
    const std::vector<double> from = out.x;
    m->res.nlp_iters += iterations;
    runIpoptOnce(core, from, location, next);
    m->res.nlp_iters -= iterations;
    iterations += next.iterations;
    if (next.x.empty() || next.status == BR_NUMERICAL_ERROR) break;
    if (next.feasible || !out.feasible) out = next;
    if (next.code) break;
  }
  out.iterations = iterations;
  if (out.status == BR_LOCAL_OPTIMAL && !out.stationary) out.status = out.feasible ? BR_FEASIBLE : BR_UNKNOWN;
}

// ---------------------------------------------------------------- model tests and start points

bool modelIsLinear(const BRmodel* m) {
  for (int r = -1; r < m->ncons; r++)
    if (row_of(m, r).kind != ROW_LINEAR) return false;
  return true;
}

bool modelIsConvex(const BRmodel* m) {
  for (int r = -1; r < m->ncons; r++) {
    const Row& row = row_of(m, r);
    if (row.kind == ROW_LINEAR) continue;
    if (row.kind != ROW_QUADRATIC || !row_is_convex(m, r)) return false;
  }
  return true;
}

namespace {
// Shapes of an expression, from the most special: constant, affine, convex, concave, other.
enum Shape { SH_CONST, SH_AFFINE, SH_CONVEX, SH_CONCAVE, SH_OTHER };

// Shape of a sum of two shapes.
Shape addShapes(Shape a, Shape b) {
  if (a == SH_OTHER || b == SH_OTHER) return SH_OTHER;
  if (a <= SH_AFFINE && b <= SH_AFFINE) return std::max(a, b);
  if (a <= SH_AFFINE) return b;
  if (b <= SH_AFFINE) return a;
  return a == b ? a : SH_OTHER;
}

// Shape of the negated expression.
Shape negShape(Shape a) { return a == SH_CONVEX ? SH_CONCAVE : (a == SH_CONCAVE ? SH_CONVEX : a); }

// Shape of a nonlinear row's tape built from sums, constant multiples and @ABS of affine
// expressions; SH_OTHER for anything else.
Shape tapeShape(const BRmodel* m, const Row& row) {
  const int nb = row.node_begin, ne = row.node_end;
  if (nb == ne) return SH_OTHER;
  std::vector<Shape> sh(ne - nb);
  std::vector<double> val(ne - nb, 0.0);   // the value of a constant node
  for (int k = nb; k < ne; k++) {
    const Node& nd = m->nodes[k];
    const int a = nd.nkid >= 1 ? m->kids[nd.kid] - nb : 0, b = nd.nkid >= 2 ? m->kids[nd.kid + 1] - nb : 0;
    Shape s = SH_OTHER;
    switch (nd.op) {
      case OP_PUSHNUM: s = SH_CONST; val[k - nb] = nd.val; break;
      case OP_PUSHVAR: s = SH_AFFINE; break;
      case OP_PLUS: s = addShapes(sh[a], sh[b]); val[k - nb] = val[a] + val[b]; break;
      case OP_MINUS: s = addShapes(sh[a], negShape(sh[b])); val[k - nb] = val[a] - val[b]; break;
      case OP_NEGATE: s = negShape(sh[a]); val[k - nb] = -val[a]; break;
      case OP_MULTIPLY:
        if (sh[a] == SH_CONST && sh[b] == SH_CONST) {
          s = SH_CONST;
          val[k - nb] = val[a] * val[b];
        } else if (sh[a] == SH_CONST || sh[b] == SH_CONST) {
          double c = sh[a] == SH_CONST ? val[a] : val[b];
          Shape o = sh[a] == SH_CONST ? sh[b] : sh[a];
          s = c == 0.0 ? SH_CONST : (c > 0 ? o : negShape(o));
        }
        break;
      case OP_ABS: s = sh[a] == SH_CONST ? SH_CONST : (sh[a] == SH_AFFINE ? SH_CONVEX : SH_OTHER);
        val[k - nb] = std::fabs(val[a]);
        break;
      default: break;
    }
    if (s == SH_CONST && !std::isfinite(val[k - nb])) s = SH_OTHER;
    sh[k - nb] = s;
  }
  return sh[ne - nb - 1];
}
}  // namespace

bool modelIsConvexNonsmooth(const BRmodel* m) {
  for (int r = -1; r < m->ncons; r++) {
    const Row& row = row_of(m, r);
    if (row.kind == ROW_LINEAR) continue;
    if (row.kind == ROW_QUADRATIC) {
      if (!row_is_convex(m, r)) return false;
      continue;
    }
    Shape s = tapeShape(m, row);
    if (s <= SH_AFFINE) continue;
    bool convexWanted = r < 0 ? m->sense > 0 : row.type == 'L';
    if (r >= 0 && row.type == 'E') return false;
    if (s != (convexWanted ? SH_CONVEX : SH_CONCAVE)) return false;
  }
  return true;
}

bool modelHasIntegers(const BRmodel* m) {
  for (char t : m->vtype)
    if (t == 'B' || t == 'I') return true;
  return false;
}

std::vector<double> startPoint(const BRmodel* m, const std::vector<double>& lb, const std::vector<double>& ub) {
  std::vector<double> x(m->nvars, 0.0);
  for (int j = 0; j < m->nvars; j++) {
    double v = m->start[j];
    if (!std::isfinite(v)) v = 0.0;
    if (lb[j] > -kInf) v = std::max(v, lb[j]);
    if (ub[j] < kInf) v = std::min(v, ub[j]);
    x[j] = v;
  }
  return x;
}

void samplePoint(const BRmodel* m, int k, int count, const std::vector<double>& x0, std::vector<double>& x) {
  double cap = par(m, P_GLBVBD);
  if (!(cap > 0)) cap = 1e10;
  std::mt19937_64 rng(0x5eed0000ULL + 7919ULL * static_cast<unsigned>(m->nvars));
  int strata = std::max(1, count - 1);
  x.assign(m->nvars, 0.0);
  for (int j = 0; j < m->nvars; j++) {
    // A shuffled stratum per variable (the same shuffle for every start of this model).
    std::vector<int> perm(strata);
    for (int s = 0; s < strata; s++) perm[s] = s;
    std::shuffle(perm.begin(), perm.end(), rng);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double t = 0.0;
    for (int s = 0; s < k; s++) t = u(rng);
    double w = (perm[(k - 1) % strata] + t) / strata;
    double width = std::max(10.0, 10.0 * std::fabs(x0[j]));
    // a bound the local solver takes as infinite is no edge of the sampled box either
    double lo = m->lb[j] > -kIpBig ? m->lb[j] : x0[j] - width;
    double hi = m->ub[j] < kIpBig ? m->ub[j] : x0[j] + width;
    lo = std::max(lo, -cap);
    hi = std::min(hi, cap);
    if (hi < lo) hi = lo;
    x[j] = lo + w * (hi - lo);
  }
}

// ---------------------------------------------------------------- the solve

namespace {

// Better outcome: feasible beats infeasible, then the objective in the user's sense.
bool better(const BRmodel* m, const NlpOutcome& a, const NlpOutcome& b) {
  if (a.x.empty()) return false;
  if (b.x.empty()) return true;
  if (a.feasible != b.feasible) return a.feasible;
  if (!a.feasible) return a.violation < b.violation;
  return m->sense * a.obj < m->sense * b.obj - 1e-9 * (1.0 + std::fabs(b.obj));
}

// Interval image of a row's tape over the box [lb, ub]; false when some operation that every
// evaluation of the row meets has its whole argument range outside its domain (a logarithm
// of values below 1e-30, a square root of negatives), so that the row cannot be evaluated
// at any point of the box.  Operations not followed here give the whole line.
bool rowEvaluable(BRmodel* m, int r, const std::vector<double>& lb, const std::vector<double>& ub) {
  const Row& row = row_of(m, r);
  if (row.kind != ROW_NONLINEAR || row.node_begin == row.node_end) return true;
  const int nb = row.node_begin, ne = row.node_end;
  for (int k = nb; k < ne; k++)
    if (m->nodes[k].op == OP_IF) return true;   // a branch not taken may fail harmlessly
  std::vector<double> lo(ne - nb), hi(ne - nb);
  auto mul = [](double a, double b) {
    double p = a * b;
    return std::isnan(p) ? 0.0 : p;
  };
  for (int k = nb; k < ne; k++) {
    const Node& nd = m->nodes[k];
    double l = -kInf, h = kInf;
    const int a0 = nd.nkid >= 1 ? m->kids[nd.kid] - nb : 0, a1 = nd.nkid >= 2 ? m->kids[nd.kid + 1] - nb : 0;
    switch (nd.op) {
      case OP_PUSHNUM: l = h = nd.val; break;
      case OP_PUSHVAR: l = lb[nd.var]; h = ub[nd.var]; break;
      case OP_PLUS: l = lo[a0] + lo[a1]; h = hi[a0] + hi[a1]; break;
      case OP_MINUS: l = lo[a0] - hi[a1]; h = hi[a0] - lo[a1]; break;
      case OP_NEGATE: l = -hi[a0]; h = -lo[a0]; break;
      case OP_MULTIPLY: {
        double c[4] = {mul(lo[a0], lo[a1]), mul(lo[a0], hi[a1]), mul(hi[a0], lo[a1]), mul(hi[a0], hi[a1])};
        l = *std::min_element(c, c + 4);
        h = *std::max_element(c, c + 4);
        break;
      }
      case OP_LN:
        if (hi[a0] < kTiny) return false;
        l = lo[a0] >= kTiny ? std::log(lo[a0]) : -kInf;
        h = hi[a0] < kInf ? std::log(hi[a0]) : kInf;
        break;
      case OP_SQRT:
        if (hi[a0] < 0) return false;
        l = lo[a0] > 0 ? std::sqrt(lo[a0]) : 0.0;
        h = hi[a0] < kInf ? std::sqrt(hi[a0]) : kInf;
        break;
      case OP_ABS:
        l = lo[a0] > 0 ? lo[a0] : (hi[a0] < 0 ? -hi[a0] : 0.0);
        h = std::max(std::fabs(lo[a0]), std::fabs(hi[a0]));
        break;
      case OP_EXP: l = 0.0; break;
      default: break;
    }
    if (std::isnan(l) || l <= -kInf) l = -kInf;
    if (std::isnan(h) || h >= kInf) h = kInf;
    lo[k - nb] = l;
    hi[k - nb] = h;
  }
  return true;
}

// The first row (-1 the objective) that cannot be evaluated anywhere within the bounds,
// tightened by the rows of one linear variable; -2 when there is none.
int rowNowhereEvaluable(BRmodel* m, std::vector<double> lb, std::vector<double> ub) {
  bool nonlinear = false;
  for (int r = -1; r < m->ncons && !nonlinear; r++) nonlinear = row_of(m, r).kind == ROW_NONLINEAR;
  if (!nonlinear) return -2;
  std::vector<double> z(m->nvars, 0.0);
  for (int r = 0; r < m->ncons; r++) {
    const Row& row = m->rows[r];
    if (row.kind != ROW_LINEAR || row.var_end - row.var_begin != 1) continue;
    int j = row_vars(m, row)[0];
    double c, a1;
    if (!eval_row(m, r, z.data(), &c)) continue;
    z[j] = 1.0;
    bool ok = eval_row(m, r, z.data(), &a1);
    z[j] = 0.0;
    double a = a1 - c;
    if (!ok || a == 0.0) continue;
    double at = -c / a;   // the row's value a * x + c is zero here
    bool upper = (row.type == 'L') == (a > 0);
    if (row.type == 'E' || upper) ub[j] = std::min(ub[j], at);
    if (row.type == 'E' || !upper) lb[j] = std::max(lb[j], at);
  }
  for (int r = -1; r < m->ncons; r++)
    if (!rowEvaluable(m, r, lb, ub)) return r;
  return -2;
}

// A run stopped by the iteration cap at a feasible point far from where it began: the
// directions it travelled (all of it, and only the components that grew by orders of
// magnitude) are followed out to a feasible point whose objective is past kRunaway in the
// improving direction, which shows the model unbounded.  The point found is checked against
// every row and bound.
bool provenRay(NlpCore& core, const std::vector<double>& x0, NlpOutcome& out) {
  std::vector<double> y;
  double z;
  if (!rayPoint(core, x0, out.x, y, z)) return false;
  out.x = y;
  out.obj = z;
  out.violation = core.violation(y.data());
  out.feasible = true;
  out.status = BR_UNBOUNDED;
  out.code = 0;
  return true;
}

}  // namespace

int solve_nlp(BRmodel* m, int starts) {
  clear_result(m);
  m->t0 = std::chrono::steady_clock::now();
  m->error_row_set = false;
  NlpCore core(m);
  std::vector<double> x0 = startPoint(m, core.lb, core.ub), xs;
  NlpOutcome best, cur;
  int code = 0;
  starts = std::max(1, starts);
  int done = 0;
  // The objective or a row at overflow at the start point: the model cannot be solved from
  // there, and the solve ends at once as a numerical error in that row.
  {
    double z;
    std::vector<double> gv(m->ncons);
    core.overflowRow = -2;
    if ((!core.f(x0.data(), z) || !core.g(x0.data(), gv.data())) && core.overflowRow > -2) {
      cur = NlpOutcome();
      cur.status = BR_NUMERICAL_ERROR;
      cur.overflow = true;
      m->error_row = core.overflowRow;
      m->error_row_set = true;
      starts = 0;
      best = cur;
    }
  }
  // A row that cannot be evaluated anywhere within the bounds: no point is feasible.
  if (starts > 0) {
    const bool errSet = m->error_row_set;
    const int errRow = m->error_row;
    int r = rowNowhereEvaluable(m, core.lb, core.ub);
    m->error_row_set = errSet || r > -2;
    m->error_row = r > -2 ? r : errRow;   // the row is named as the cause
    if (r > -2) {
      // the start point stands for the verdict's point (its row cannot be evaluated there)
      best = NlpOutcome();
      best.status = BR_INFEASIBLE;
      best.x = x0;
      best.violation = kInf;
      best.dual.assign(m->ncons, 0.0);
      best.redcost.assign(m->nvars, 0.0);
      starts = 0;
    }
  }
  for (int k = 0; k < starts; k++) {
    if (k == 0) xs = x0; else samplePoint(m, k, starts, x0, xs);
    runIpopt(core, xs, BR_LOC_NLP, cur);
    m->res.nlp_iters += cur.iterations;
    if (cur.code == BRERR_ITER_LIMIT && cur.feasible && !cur.x.empty()) provenRay(core, xs, cur);
    done++;
    // A start stopped by the iteration cap neither replaces nor downgrades a start that
    // converged: its point is not a confirmed result.
    const bool converged = k > 0 && best.status == BR_LOCAL_OPTIMAL && !best.code;
    const bool capped = cur.code == BRERR_ITER_LIMIT;
    if (k == 0 || (better(m, cur, best) && !(capped && converged))) best = cur;
    // Rows that stay at overflow end the solve as a numerical error in that row.
    if (cur.overflow) {
      best = cur;
      break;
    }
    if (cur.code == BRERR_INTERRUPTED || cur.code == BRERR_TIME_LIMIT || cur.code == BRERR_NOT_AVAILABLE) {
      code = cur.code;
      break;
    }
    // One start that runs away proves the model unbounded: the others cannot change that.
    if (cur.status == BR_UNBOUNDED) {
      best = cur;
      break;
    }
    // The iteration limit holds for the whole solve: a start that reaches it ends the solve
    // (a model whose runs creep along an unbounded direction would otherwise spend the
    // limit once per start).
    if (capped) {
      if (!converged) code = cur.code;
      break;
    }
    if (starts > 1) {
      Progress& p = m->prog;
      p.q_steps = done;
      p.q_best = best.feasible ? best.obj : (m->sense > 0 ? kInf : -kInf);
      p.q_status = best.feasible ? BR_FEASIBLE : BR_UNKNOWN;
      if (call_back(m, BR_LOC_GLOBAL)) { code = BRERR_INTERRUPTED; break; }
    }
  }
  Result& r = m->res;
  int status = best.status;
  if (starts > 1 && !code) {
    // Several starts: a feasible best point is a local optimum when its run converged and
    // the point passes the stationarity check.
    if (best.feasible && status == BR_FEASIBLE && !best.code && best.stationary) status = BR_LOCAL_OPTIMAL;
  }
  if (!code && best.code) code = best.code;
  if (code == BRERR_INTERRUPTED || code == BRERR_TIME_LIMIT || code == BRERR_ITER_LIMIT)
    status = best.feasible ? BR_FEASIBLE : BR_UNKNOWN;
  // a convex model built with @ABS: a point confirmed stationary is its optimum
  bool convex = modelIsConvex(m) || modelIsConvexNonsmooth(m);
  if (status == BR_LOCAL_OPTIMAL && convex) status = BR_OPTIMAL;
  r.status = status;
  r.solstatus = best.x.empty() ? BR_UNLOADED : status;
  if (!best.x.empty() && status != BR_NUMERICAL_ERROR) {
    r.has_primal = true;
    r.x = best.x;
    r.slack.assign(m->ncons, 0.0);
    eval_slacks(m, r.x.data(), r.slack.data());
    r.dual = best.dual;
    r.redcost = best.redcost;
    r.has_dual = true;
    r.obj = best.obj;
  }
  r.bound = status == BR_OPTIMAL ? r.obj : (m->sense > 0 ? -kInf : kInf);
  // The final progress call carries the final counters and the reported point, so the
  // progress log and the result agree (at the nonlinear location, where the log prints).
  Progress& p = m->prog;
  p.q_status = status;
  p.q_obj = r.obj;
  p.q_best = r.obj;
  p.q_steps = starts > 1 ? done : p.q_steps;
  if (!best.x.empty()) {
    p.primal_obj = p.dual_obj = r.obj;
    p.primal_inf = p.q_inf = best.violation;
  }
  p.nlp_iters = r.nlp_iters;
  p.q_iters = r.nlp_iters;
  if (code != BRERR_INTERRUPTED) call_back(m, BR_LOC_NLP);
  return code;
}

}  // namespace bresk

namespace bresk {

bool fixedNlpDuals(BRmodel* m, const std::vector<double>& x, std::vector<double>& duals,
                   std::vector<double>& redcost) {
  NlpCore core(m);
  std::vector<double> x0 = x;
  for (int j = 0; j < m->nvars; j++)
    if (m->vtype[j] != 'C') core.lb[j] = core.ub[j] = x0[j] = std::round(x[j]);
  NlpOutcome out;
  bool cb = m->callback != nullptr;
  BRcallback saved = m->callback;
  if (cb) m->callback = nullptr;   // a quiet re-solve: no progress reports
  int iters = m->res.nlp_iters;
  runIpopt(core, x0, BR_LOC_NLP, out);
  m->res.nlp_iters = iters;
  m->callback = saved;
  if (out.x.empty() || out.status == BR_NUMERICAL_ERROR || out.status == BR_LOCAL_INFEASIBLE) return false;
  duals = out.dual;
  redcost = out.redcost;
  return true;
}

}  // namespace bresk
