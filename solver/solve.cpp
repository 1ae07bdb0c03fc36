// The solve driver behind GO, GEN, SMPS, STATS, PICTURE and SMPI, and one solve in the
// solver library: parameters, start point, method, status, values, duals and ranges.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "language/reader.h"
#include "session/modeltext.h"
#include "session/session.h"
#include "generate/analysis.h"
#include "generate/scalar.h"
#include "solver/reporthooks.h"
#include "solver/solver.h"
#include "store/hooks.h"
#include "store/phasetime.h"
#include "store/io.h"
#include "store/phasetime.h"
#include "store/store.h"
#include "store/upcalls.h"

// Forgets what the library holds of the model: the saved text copy, the solver-side
// counts and the matrix copy.
void clearsolvermodel_(Work& W, MasterRecord& L) {
  rlsgen_(L);
  L.SLVROWS = L.SLVCOLS = L.SLVINT = 0;
  L.NINTVAR = L.NLVARS = L.NLROWS = L.QPFLAG = 0;
  L.GENFLAG = 0;
  freematrix_(L);
}

namespace {

// Bytes of scalar lists from which GO drops them before its solve.
constexpr int64_t BIGLISTS = int64_t(1) << 20;
// Words from which a linear model's code, and its text, are kept packed through the library's solve.
constexpr int32_t BIGCODE = 1 << 18;

// The message for a solve that stopped before its end: an iteration limit reached (the
// setting's or the solver's own cap) says so (109); a stop asked for or the time limit is an
// interruption (95).
int32_t stopmessage(int32_t code) { return code == 2023 ? 109 : 95; }
// Reports a library failure of the named routine by message 191 and drops the status.
void libfail(Work& W, MasterRecord& L, const char* name, int32_t code) {
  std::strcpy(L.ERRSTR, name);
  L.ERRARG = code;
  errmsh_(W, L, 191);
  L.MODSTAT = 12;
}

// The duals of the rows that the structural analysis solved, from the solver rows' duals
// through the rows' partial derivatives. False when an interrupt ended the computation.
bool fixedduals(Work& W, MasterRecord& L, double sense) {
  int32_t F = L.NFIXED, rmap = rowixmap_(L), vmap = varixmap_(L), vpos = varposlist_(L);
  if (rmap <= 0 || vmap <= 0 || vpos <= 0 || L.ROWVST <= 0 || L.ROWVAR <= 0) return true;
  auto dual = [&](int32_t row) { return DGET_(W, L.START[L.ROWDUL], row); };
  auto setdual = [&](int32_t row, double v) { DPUT_(W, L.START[L.ROWDUL], row, v); };
  // row start list (ROWVST) and row variable list (ROWVAR): the fixed variables of each row
  auto vars = [&](int32_t row, int32_t& a, int32_t& b) {
    a = IGET_(W, L.START[L.ROWVST], row);
    b = IGET_(W, L.START[L.ROWVST], row + 1);
  };
  auto poll = [&]() {
    int32_t st = 0;
    stsgn2_(L, 0, st);
    return st == 0 && L.CBINTR == 0;
  };
  // the partial derivatives of a row by each fixed variable of its list, with the sign of
  // cmprtlat_'s quotient: from one replay of the row and a sweep back over it, or, where
  // the row has no derivative there by that way, one quotient per variable (the row's value
  // at the point taken once, since every variable is put back after its quotient)
  RowGrad grad;
  std::vector<double> part;
  std::vector<char> good;
  auto partials = [&](int32_t row, int32_t a, int32_t b) {
    const size_t n = (size_t)std::max(b - a, 0);
    part.assign(n, 0.0);
    good.assign(n, 1);
    if (xecute_rowgrad_(W, L, row, grad)) {
      for (size_t k = 0; k < n; ++k) part[k] = -grad.deriv[k];
      return poll();
    }
    double base = 0.0, aux = 0.0;
    int32_t sb = 0;
    gcomp2_(W, L, row, base, sb, aux);
    for (size_t k = 0; k < n; ++k) {
      int32_t st = sb;
      if (sb == 0) cmprtlat_(W, L, row, IGET_(W, L.START[L.ROWVAR], a + (int32_t)k), base, part[k], st);
      good[k] = st == 0;
      if (!poll()) return false;
    }
    return true;
  };
  brbupdt_(" Computing duals, step 1 ...");
  setdual(L.OBJROW, (L.MODSTAT == 3 || L.MODSTAT == 9) ? 0.0 : -sense);
  for (int32_t r = F + 1; r <= L.NROWS; ++r) {
    int32_t R = IGET_(W, L.START[rmap], r), a = 0, b = 0;
    vars(R, a, b);
    if (a >= b) continue;
    double y = dual(R);
    if (!partials(R, a, b)) return false;
    for (int32_t k = a; k < b; ++k) {
      if (!good[(size_t)(k - a)]) continue;
      int32_t x = IGET_(W, L.START[L.ROWVAR], k);
      int32_t K = IGET_(W, L.START[rmap], IGET_(W, L.START[vpos], x));
      setdual(K, dual(K) - part[(size_t)(k - a)] * y);
    }
  }
  brbupdt_(" Computing duals, step 2 ...");
  for (int32_t k = F; k >= 1; --k) {
    int32_t K = IGET_(W, L.START[rmap], k), v = IGET_(W, L.START[vmap], k), a = 0, b = 0;
    vars(K, a, b);
    if (!partials(K, a, b)) return false;
    // the row's own variable: its first place in the row's list
    double d = 0.0;
    bool dok = false, found = false;
    for (int32_t e = a; e < b && !found; ++e)
      if (IGET_(W, L.START[L.ROWVAR], e) == v) {
        d = part[(size_t)(e - a)];
        dok = good[(size_t)(e - a)] != 0;
        found = true;
      }
    if (!found) {
      // a row whose list does not hold its variable: its one quotient
      int32_t st = 0;
      cmprtl_(W, L, K, v, d, st);
      dok = st == 0;
      if (!poll()) return false;
    }
    double yk = (dok && d != 0.0) ? dual(K) / d : L.BIGNUM;
    setdual(K, yk);
    for (int32_t e = a; e < b; ++e) {
      int32_t x = IGET_(W, L.START[L.ROWVAR], e);
      if (x == v || !good[(size_t)(e - a)]) continue;
      int32_t J = IGET_(W, L.START[rmap], IGET_(W, L.START[vpos], x));
      // the same balance as step 1: the stored duals are already turned for the sense
      setdual(J, dual(J) - part[(size_t)(e - a)] * yk);
    }
  }
  return true;
}

// Whether any variable of the model is integer, fixed by the analysis or not: the whole
// model is then searched, which may take far longer than the reduced one, and is not
// taken again.
bool anyinteger(const Work& W, const MasterRecord& L) {
  if (L.VARINT <= 0) return false;
  for (int32_t v = 1; v <= L.NVARS; ++v)
    if (bgeti(W, L, L.VARINT, v) != 0) return true;
  return false;
}

// Whether row K holds variables and the analysis fixed all of them (vpos: the variables'
// positions, the fixed ones first).
bool fixedonlyrow(const Work& W, const MasterRecord& L, int32_t K, int32_t vpos) {
  const int32_t a = IGET_(W, L.START[L.ROWVST], K), b = IGET_(W, L.START[L.ROWVST], K + 1);
  for (int32_t e = a; e < b; ++e)
    if (IGET_(W, L.START[vpos], IGET_(W, L.START[L.ROWVAR], e)) > L.NFIXED) return false;
  return a < b;
}

// The largest coefficient and the right-hand side of each row of the loaded linear model, by
// the row's number (0 for a row not loaded); both left empty when the library has no data.
void loadedrows(const Work& W, MasterRecord& L, std::vector<double>& scale, std::vector<double>& side) {
  int32_t M = L.MODELHANDLE, nv = 0, nc = 0, d[6] = {0, 0, 0, 0, 0, 0}, sense = 1;
  if (L.ROWORD <= 0 || FBRGETDIMENSIONS_(M, nv, nc, d[0], d[1], d[2], d[3], d[4], d[5]) != 0 || nv <= 0 || nc <= 0)
    return;
  double objconst = 0.0;
  std::vector<double> rhs((size_t)nc + 1, 0.0), val((size_t)std::max(d[0], 1), 0.0);
  std::vector<char> ctype((size_t)nc + 1, 0);
  std::vector<int32_t> cst((size_t)nv + 1, 0), ridx(val.size(), 0);
  if (FBRGETLPDATA_(M, sense, objconst, nullptr, rhs.data(), ctype.data(), cst.data(), nullptr, val.data(),
                    ridx.data(), nullptr, nullptr) != 0)
    return;
  std::vector<double> big((size_t)nc, 0.0);
  for (int32_t j = 0; j < nv; ++j)
    for (int32_t p = cst[(size_t)j]; p < cst[(size_t)j + 1]; ++p)
      if (ridx[(size_t)p] >= 0 && ridx[(size_t)p] < nc)
        big[(size_t)ridx[(size_t)p]] = std::max(big[(size_t)ridx[(size_t)p]], std::fabs(val[(size_t)p]));
  scale.assign((size_t)L.NROWS + 1, 0.0);
  side.assign(scale.size(), 0.0);
  // the loaded rows follow the row order after the solved rows, the objective left out
  int32_t i = 0;
  for (int32_t p = L.NFIXED + 1; p <= L.NROWS && i < nc; ++p) {
    const int32_t row = IGET_(W, L.START[L.ROWORD], p);
    if (row == L.OBJROW && row > 0) continue;
    if (row >= 1 && row <= L.NROWS) scale[(size_t)row] = big[(size_t)i], side[(size_t)row] = rhs[(size_t)i];
    ++i;
  }
}

// Whether the analysis's rounding can have cut the points of an integer model from the
// reduced one: a variable solved from a row whose terms so outweigh the variable's
// coefficient that their rounding moves its value by more than a billionth of it (a value
// taken from 900000 * X4 - 7e-05 * X5 = 6299999.99958 carries an error of 4e-5), or a row
// left with fixed variables only whose terms are so large that their rounding alone leaves
// more than 1e-9 of the row unmet (-6.5e-05 * X4 + 2500000 * X1 = -12500000.00026; only when
// fixedrows). The terms are the row's derivatives times the variables' values; the row's
// constant, which the row balances, counts as their sum. With carried, also such a row that
// the fixed values' own errors, carried by its coefficients, leave more than 1e-9 unmet (X6 = 7
// from -0.008 * X6 - 40 * X3 = 119.944 carries 7e-12, which 600 * X6 in 3e-05 * X2 - 600 * X6
// = -4200 turns into 4e-9, and the binary X2 there into 1.4e-4), or a row that keeps variables
// whose right-hand side they move by more than 1e-9, or, where the row's loaded coefficients
// are all below one, by more than 1e-9 of the largest, with the rounding of folding the fixed
// terms into the row's constant (X2 = 1 from -0.8 * X2 = -0.8 folded 2000000 * X2 into
// -1999999.999775, and left 4.5e-05 * X1 = 0.000225000083 of a pair of rows, which the
// integer X1 = 5 misses by 8.3e-11, 3.7e-7 of the row); a value's error then counts what its
// row misses by at the value, the root finder's stop, as well as the rounding.
bool roundedfix(Work& W, MasterRecord& L, bool fixedrows = true, bool carried = false) {
  const int32_t F = L.NFIXED, rmap = rowixmap_(L), vmap = varixmap_(L), vpos = varposlist_(L);
  if (F <= 0 || rmap <= 0 || vmap <= 0 || vpos <= 0 || L.ROWVST <= 0 || L.ROWVAR <= 0 || L.VARVAL <= 0)
    return false;
  RowGrad grad;
  // the size of row K's terms and its own variable v's coefficient and value (v 0: none);
  // false when the row has no derivative there
  double size = 0.0, own = 0.0, x = 0.0, total = 0.0;
  auto terms = [&](int32_t K, int32_t v) {
    size = own = x = total = 0.0;
    const int32_t a = IGET_(W, L.START[L.ROWVST], K), b = IGET_(W, L.START[L.ROWVST], K + 1);
    if (a >= b || !xecute_rowgrad_(W, L, K, grad)) return false;
    double sum = 0.0;
    for (int32_t e = a; e < b; ++e) {
      const int32_t u = IGET_(W, L.START[L.ROWVAR], e);
      const double d = grad.deriv[(size_t)(e - a)], t = d * DGET_(W, L.START[L.VARVAL], u);
      sum += t;
      size += std::fabs(t);
      if (u == v && own == 0.0) own = std::fabs(d), x = DGET_(W, L.START[L.VARVAL], u);
    }
    size += std::fabs(sum);
    total = sum;
    return true;
  };
  // each fixed variable's error, by its position: the rounding of its row's terms, or (with
  // carried) what its row misses by at the value, when more (the root finder stops within
  // 1e-14 of a row's zero: X5 = -1.99999999999964 from 8e-05 * X5 = -0.00016)
  std::vector<double> err(carried ? (size_t)F + 1 : 0, 0.0);
  std::vector<char> fixing(carried ? (size_t)L.NROWS + 1 : 0, 0);
  for (int32_t k = 1; k <= F; ++k) {
    const int32_t K = IGET_(W, L.START[rmap], k), v = IGET_(W, L.START[vmap], k);
    if (!terms(K, v) || own <= 0.0) continue;
    double miss = 2.3e-16 * size;
    if (carried) {
      double f = 0.0, hint = 0.0;
      int32_t st = 0;
      gcomp2_(W, L, K, f, st, hint);
      if (st == 0 && std::isfinite(f)) miss = std::max(miss, std::fabs(f));
    }
    if (miss > 1e-9 * own * std::max(1.0, std::fabs(x))) return true;
    if (!carried) continue;
    const int32_t at = IGET_(W, L.START[vpos], v);
    if (at >= 1 && at <= F) err[(size_t)at] = miss / own;
    if (K >= 1 && K <= L.NROWS) fixing[(size_t)K] = 1;
  }
  std::vector<double> scale, side;
  if (carried) loadedrows(W, L, scale, side);
  // a row left with fixed variables only: its own terms' rounding (with fixedrows), or, when no
  // variable was solved from it, the fixed values' errors carried by its coefficients (with
  // carried), leave more than 1e-9 of it unmet; with carried, also a row that keeps variables
  // of the reduced model, whose right-hand side those errors move by more than 1e-9 (X5 off by
  // 3.6e-13, through 70000 * X5 beside -0.01 * X1 - 0.55 * X3, moved it by 2.5e-8, and no
  // integer X1 and X3 met it then)
  for (int32_t K = 1; (fixedrows || carried) && K <= L.NROWS; ++K) {
    if (K == L.OBJROW) continue;
    const bool fixedonly = fixedonlyrow(W, L, K, vpos);
    if (!(fixedonly || carried) || !terms(K, 0)) continue;
    if (fixedonly && fixedrows && 2.3e-16 * size > 1e-9) return true;
    if (!carried || fixing[(size_t)K]) continue;
    const int32_t a = IGET_(W, L.START[L.ROWVST], K), b = IGET_(W, L.START[L.ROWVST], K + 1);
    double moved = 0.0;
    for (int32_t e = a; e < b; ++e) {
      const int32_t at = IGET_(W, L.START[vpos], IGET_(W, L.START[L.ROWVAR], e));
      if (at >= 1 && at <= F) moved += std::fabs(grad.deriv[(size_t)(e - a)]) * err[(size_t)at];
    }
    if (moved > 1e-9) return true;
    // the fixed terms and the constant they were folded into (its loaded side less their sum)
    const double kept = (size_t)K < scale.size() ? scale[(size_t)K] : 0.0;
    if (kept > 0.0 && kept < 1.0 && moved + 2.3e-16 * (size + std::fabs(side[(size_t)K] + total)) > 1e-9 * kept)
      return true;
  }
  return false;
}

// Whether the reduced model does not stand for the model in a file: the analysis's rounding
// can have cut its points (roundedfix), or a row it left with fixed variables only misses
// its relation there. Such a row is written with that miss as its right-hand side (0 =
// 2.56e-06 from -4000 * X3 - 4000000 * X1 = 12000), and the file then states an infeasible
// model where the model holds.
bool unfaithful(Work& W, MasterRecord& L) {
  const int32_t vpos = varposlist_(L);
  if (L.NFIXED <= 0 || vpos <= 0 || L.ROWVST <= 0 || L.ROWVAR <= 0 || L.ROWTYPES <= 0) return false;
  if (roundedfix(W, L)) return true;
  for (int32_t K = 1; K <= L.NROWS; ++K) {
    const int32_t type = IGET_(W, L.START[L.ROWTYPES], K);
    if (K == L.OBJROW || type < -1 || type > 1 || !fixedonlyrow(W, L, K, vpos)) continue;
    double f = 0.0, hint = 0.0;
    int32_t st = 0;
    gcomp2_(W, L, K, f, st, hint);
    if (st == 0 && (type == 0 ? f != 0.0 : type * f > 0.0)) return true;
  }
  return false;
}

// The largest miss of a row of the loaded linear model at the library's point, as a share of
// one plus the size of the row's terms and right-hand side (rounding leaves about 1e-16 of
// that); infinity when the library has no point or no data.
double lpmiss(MasterRecord& L) {
  int32_t M = L.MODELHANDLE, nv = 0, nc = 0, d[6] = {0, 0, 0, 0, 0, 0}, sense = 1;
  if (FBRGETDIMENSIONS_(M, nv, nc, d[0], d[1], d[2], d[3], d[4], d[5]) != 0 || nv <= 0) return HUGE_VAL;
  double objconst = 0.0;
  std::vector<double> x((size_t)nv + 1, 0.0), rhs((size_t)nc + 1, 0.0), val((size_t)std::max(d[0], 1), 0.0);
  std::vector<char> ctype((size_t)nc + 1, 0);
  std::vector<int32_t> cst((size_t)nv + 1, 0), ridx(val.size(), 0);
  if (FBRGETPRIMALSOLUTION_(M, x.data()) != 0 ||
      FBRGETLPDATA_(M, sense, objconst, nullptr, rhs.data(), ctype.data(), cst.data(), nullptr, val.data(),
                    ridx.data(), nullptr, nullptr) != 0)
    return HUGE_VAL;
  std::vector<double> act((size_t)nc, 0.0), size((size_t)nc, 0.0);
  for (int32_t j = 0; j < nv; ++j)
    for (int32_t p = cst[(size_t)j]; p < cst[(size_t)j + 1]; ++p) {
      const int32_t i = ridx[(size_t)p];
      if (i < 0 || i >= nc) continue;
      const double t = val[(size_t)p] * x[(size_t)j];
      act[(size_t)i] += t;
      size[(size_t)i] += std::fabs(t);
    }
  double worst = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    const double over = act[(size_t)i] - rhs[(size_t)i], type = ctype[(size_t)i];
    const double miss = type == 'L' ? std::max(0.0, over) : type == 'G' ? std::max(0.0, -over) : std::fabs(over);
    worst = std::max(worst, miss / (1.0 + size[(size_t)i] + std::fabs(rhs[(size_t)i])));
  }
  return worst;
}

// Runs step with SUBOUT at as, the messages and the log off (a nested quiet step); SUBOUT and
// the rest as they were afterwards.
template <class Step>
void quietly(MasterRecord& L, int32_t as, Step step) {
  const int32_t subout = L.SUBOUT, msgoff = L.MSGOFF;
  L.SUBOUT = as;
  L.MSGOFF |= 1;
  L.QUIETLV += 1;
  L.LOGOFF = QTRUE;
  step();
  L.LOGOFF = QFALSE;
  L.QUIETLV -= 1;
  L.MSGOFF = msgoff;
  L.SUBOUT = subout;
}

// Solves the reduced model again, quietly, its outcome then in place of the whole model's.
void reducedagain(Work& W, MasterRecord& L) {
  quietly(L, L.SUBOUT, [&] { solvequiet_(W, L, L.REDUCE); });
}

// The analysis solves rows for their variables in floating point: over a wide range of
// coefficients its rounding can leave the reduced model without a point where the model
// itself has one (a value solved from a row that cancels, then met to the last digit by a
// tight row). So an infeasible verdict on a reduced linear model is taken again, quietly,
// on the whole model. True when that settles it, its outcome then in place; false when it
// did not, the reduced model then solved again to leave its own verdict in place. The
// whole model's point, its own proof of infeasibility or its ray stands against the
// reduced model's verdict.
bool wholemodel(Work& W, MasterRecord& L) {
  quietly(L, 0, [&] { solvequiet_(W, L, L.REDUCE); });
  if (qtest(modelisfeasible_(L)) || L.MODSTAT == 3 || qtest(L.INTRPTD)) return true;
  reducedagain(W, L);
  return false;
}
}  // namespace

// One solve of the loaded model; result that of removing the callback at the end.
int32_t solveit_(Work& W, MasterRecord& L) {
  resetsolverstatus_(L);
  L.RTASK2 = 0;
  // values within this of zero (the solver's rounding noise) print as zero
  if (L.ZEROTOL <= 0.0) L.ZEROTOL = 1e-12;
  int32_t M = L.MODELHANDLE;
  bool runops = L.QUIETLV == 0;  // a nested quiet solve leaves the output operations to its caller
  std::vector<double> vals, duals;
  auto finish = [&]() {
    L.CBSOLVING = 0;
    return FBRSETCALLBACK_(M, nullptr, nullptr);
  };
  auto outputs = [&]() {
    // the output operations may read the matrix copy; without them it waits for its first reader
    if (runops && L.OUTENDN > 0 && L.OUTOPN > 0) latematrix_(W, L);
    if (runops) {
      if (auto f = reporthooks_().outputops) f(W, L);
      shutfi_(L);
      initfi_(L);
    }
    brbremv_();
    stsmem_();
    return finish();
  };
  if (L.SLVROWS <= 0 && L.SLVCOLS <= 0) {
    // nothing was loaded: every row was solved by the analysis
    L.MODSTAT = L.MODSTAT2 = 5;
    sumline_(L, "   Feasible solution found.");
    printiterations_(W, L);
    L.PRIMOK = L.DUALOK = QTRUE;
    savsol_(W, L);
    L.HAVESOL = QTRUE;
    brbremv_();
    return outputs();
  }
  L.MODSTAT = 12;
  L.PRIMOK = L.DUALOK = QFALSE;
  int32_t nv = 0, nc = 0, d[6];
  int32_t r = FBRGETDIMENSIONS_(M, nv, nc, d[0], d[1], d[2], d[3], d[4], d[5]);
  if (r != 0) libfail(W, L, "BRgetDimensions", r);
  if (L.MODLINES == 0) return finish();
  int32_t poll = 0;
  stsgn2_(L, 0, poll);
  if (poll == 1 || poll == 2) {
    errmsh_(W, L, poll == 1 ? 90 : 135);
    return outputs();
  }
  if (L.VREF2N > 0) {
    // start values left to be asked. An empty answer abandons the command: nothing is
    // solved, so no solution is claimed and no output operation writes its files; the
    // list stays for the next solve.
    int32_t err = 0;
    getrti_(W, L, 2, err);
    if (err) {
      L.RTASK2 = 1;
      L.HAVESOL = QFALSE;
      rlssol_(L);
      return finish();
    }
    rlsblk_(L, L.VREF2);
    L.VREF2N = L.VREF2CAP = 0;
    L.HASSTART = 1;
  }
  savsol_(W, L);
  L.OBJSNS = 0;
  if (L.OBJROW > 0 && L.ROWTYPES > 0) L.OBJSNS = IGET_(W, L.START[L.ROWTYPES], L.OBJROW) / 2 == 1 ? 1 : 0;
  double turn = L.OBJSNS == 1 ? -1.0 : 1.0;
  passparamstoapi_(W, L);
  passapisetparams_(W, L);
  int32_t st = 0;
  passpointtoapi_(W, L, st);
  if (st) {
    errmsh_(W, L, 0);
    L.MODSTAT = 12;
    clearsolvermodel_(W, L);
    return outputs();
  }
  if (L.TRACELV > 0) {
    int32_t fmt = 1;
    FBRWRITEMPSFILE_(M, "quirn.mps", fmt);
    FBRWRITEBRESKFILE_(M, "quirn.bkx");
    FBRWRITEMPIFILE_(M, "quirn.mpi");
  }
  r = FBRSETCALLBACK_(M, quircallbacksolve_, &L);
  if (r > 0) libfail(W, L, "BRsetCallback", r);
  // method: integer or continuous, global or multistart for a nonlinear model
  bool integer = L.SLVINT > 0;
  L.SLVUSE = integer ? 3 : 4;
  if (L.NLVARS > 0) {
    if (L.GLOBAL > 0) L.SLVUSE = 1;
    else if (L.MULTIS > 1) L.SLVUSE = integer ? 3 : 2;
    else if (L.MULTIS == 0 && !integer && nv <= 5) L.SLVUSE = 2;
  }
  brbupdt_(" Solving model ...");
  L.INTRPTD = QFALSE;
  // A large linear model's code and text are not read while the library solves it: meanwhile
  // they are kept packed (a fourth to a seventeenth of their size) and their pages are not
  // held through the solve's peak.
  int32_t codepack = 0, textpack = 0;
  if (!integer && L.NLVARS == 0 && L.CODELEN >= BIGCODE) {
    packblk_(W, L, L.CODEBLK, codepack);
    if (L.TEXTBLK > 0 && L.LEN[L.TEXTBLK] >= BIGCODE) packblk_(W, L, L.TEXTBLK, textpack);
  }
  // the solve is usually the session's peak: what is free goes back before it
  giveback_(W, L);
  if (!integer) {
    int32_t method = L.NLVARS > 0 ? 0 : L.SOLVEL;
    bool gop = L.NLVARS > 0 && L.SLVUSE == 1;
    phasetime_("solve starts");
    storepages_(W, false);
    r = gop ? FBRSOLVEGOP_(M) : FBROPTIMIZE_(M, method);
    storepages_(W, true);
    if (codepack > 0 || textpack > 0) {
      trimheap_();  // the solve's freed work arrays go back before the packed pages return
      unpackblk_(W, L, L.TEXTBLK, textpack);
      unpackblk_(W, L, L.CODEBLK, codepack);
    }
    updatefinalsolutionstatus_(L);
    L.INTRPTD = userinterrupted_(r);
    // a linear model the analysis reduced, solved to the end
    const bool reduced = r == 0 && !gop && L.NFIXED > 0 && L.NLVARS == 0 && L.QUIETLV == 0;
    if (r != 0) {
      if (qtest(L.INTRPTD)) {
        errmsh_(W, L, stopmessage(r));
      } else if (r == 2018) {
        errmsh_(W, L, 198);
        L.MODSTAT = 12;
        clearsolvermodel_(W, L);
        return outputs();
      } else {
        libfail(W, L, gop ? "BRsolveGOP" : "BRoptimize", r);
      }
    }
    int32_t sol = 0;
    r = FBRGETSOLUTIONSTATUS_(M, sol);
    if (r == 0 && (L.MODSTAT == 3 || L.MODSTAT == 4) && sol == 13) {
      // proved infeasible or unbounded without solution vectors: once more without reduction
      if (L.QUIETLV == 0) {
        L.QUIETLV += 1;
        L.LOGOFF = QTRUE;
        solvequiet_(W, L);
        L.LOGOFF = QFALSE;
        L.QUIETLV -= 1;
        if ((r = setmodelstatus_(L)) != 0) libfail(W, L, "BRgetInfoI", r);
        r = FBRGETSOLUTIONSTATUS_(M, sol);
      }
      if (r != 0 || sol == 13) {
        if (reduced && (!anyinteger(W, L) || roundedfix(W, L, true, true)) && wholemodel(W, L)) return outputs();
        errmsh_(W, L, 172);
        return finish();
      }
    }
    // the whole model decides no verdict, or an infeasible one, on a model the analysis
    // reduced; and an optimum there when the analysis solved a value from a row that cancels
    // (roundedfix, its fixing rows alone), as that rounding, carried on by the rows that take
    // the value in, can put it far from the model's own
    auto optimum = [&] { return L.MODSTAT == 1 || L.MODSTAT == 5 || L.MODSTAT == 8; };
    if (reduced && (L.MODSTAT == 3 || L.MODSTAT == 12) && (!anyinteger(W, L) || roundedfix(W, L, true, true))) {
      wholemodel(W, L);
      return outputs();
    }
    if (reduced && optimum() && roundedfix(W, L, false)) {
      // The whole model's optimum stands, unless its point meets a row only through the
      // simplex's tolerance where the reduced one's meets its rows to rounding: X4 = 4 missed
      // by 4e-9 moved X1 of coefficient 0.005 in -0.005 * X1 + 4500000 * X4 = 18000000.005
      // from -1 to -5, and the optimum through another row from -4.25e6 to -1.36e11.
      const double own = lpmiss(L);
      if (wholemodel(W, L) && optimum()) {
        const double whole = lpmiss(L);
        if (whole > 1e-12 && whole > 1000.0 * own) reducedagain(W, L);
      }
      return outputs();
    }
    int32_t item = 1251;
    if ((r = FBRGETINFOD_(M, item, L.OBJVAL)) != 0) libfail(W, L, "BRgetInfo", r);
    int32_t ms = 0;
    item = 1255;
    if ((r = FBRGETINFOI_(M, item, ms)) != 0) libfail(W, L, "BRgetInfoI", r);
    // the result summary names the row that failed to evaluate
    if (L.MODSTAT == 11) return outputs();
  } else {
    bool gop = L.SLVUSE == 1;
    storepages_(W, false);
    r = gop ? FBRSOLVEGOP_(M) : FBRSOLVEMIP_(M);
    storepages_(W, true);
    const int32_t solved = r;
    updatefinalsolutionstatus_(L);
    int32_t rc = FBRSETCALLBACK_(M, nullptr, nullptr);
    if (rc != 0) libfail(W, L, "BRsetCallback", rc);
    L.INTRPTD = userinterrupted_(r);
    if (r != 0) {
      if (qtest(L.INTRPTD)) errmsh_(W, L, stopmessage(r));
      else libfail(W, L, gop ? "BRsolveGOP" : "BRsolveMIP", r);
    }
    int32_t s = 0;
    double bound = 0.0;
    if ((r = FBRGETCURRENTMIPSOLUTIONINFO_(M, s, L.OBJVAL, bound)) != 0)
      libfail(W, L, "BRgetCurrentMipSolutionInfo", r);
    // An integer model's search is not taken again on the whole model as a linear one's is
    // (it may take far longer), except where the analysis's rounding can have made the
    // verdict of infeasible: a value solved from a row that cancels (roundedfix). So is a search
    // that ended without a verdict and without a limit, where the library could not confirm
    // the engines' verdict of infeasible.
    if (r == 0 && !gop && (L.MODSTAT == 3 || (L.MODSTAT == 12 && solved == 0)) && L.NFIXED > 0 && L.NLVARS == 0 && L.QUIETLV == 0 &&
        !qtest(L.INTRPTD) && roundedfix(W, L, true, true)) {
      wholemodel(W, L);
      return outputs();
    }
  }
  phasetime_("solved");
  // values, reduced costs, slacks and duals
  int32_t keep = L.MODSTAT;
  updatefinalsolutionstatus_(L);
  if (L.MODSTAT == 12 && keep != 12) L.MODSTAT = L.MODSTAT2 = keep;  // a reported failure stays
  if ((r = FBRGETDIMENSIONS_(M, nv, nc, d[0], d[1], d[2], d[3], d[4], d[5])) != 0)
    libfail(W, L, "BRgetDimensions", r);
  vals.assign((size_t)std::max(nv, nc + 1) + 1, 0.0);
  duals.assign(vals.size(), 0.0);
  if ((r = FBRSETCALLBACK_(M, quircallbacksimple_, &L)) != 0) libfail(W, L, "BRsetCallback", r);
  bool wantd = L.DUALCO > 0;
  if (!integer) {
    L.PRIMOK = FBRGETPRIMALSOLUTION_(M, vals.data()) == 0 ? QTRUE : QFALSE;
    L.DUALOK = wantd && FBRGETREDUCEDCOSTS_(M, duals.data()) == 0 ? QTRUE : QFALSE;
  } else {
    if (FBRGETMIPSOLUTION_(M, vals.data()) == 0) {
      L.PRIMOK = QTRUE;
    } else {
      L.PRIMOK = QFALSE;
      L.OBJVAL = 0.0;
    }
    L.DUALOK = QFALSE;
    if (wantd && qtest(L.PRIMOK)) {
      FBRSETCALLBACK_(M, nullptr, nullptr);
      brbupdt_("Running dual solver ...");
      L.DUALOK = FBRGETMIPREDUCEDCOSTS_(M, duals.data()) == 0 ? QTRUE : QFALSE;
    }
  }
  if (!qtest(L.DUALOK)) zerooutd_(duals.data(), (int32_t)duals.size());
  int32_t vmap = varixmap_(L);
  for (int32_t i = 1; i <= L.NEXPVAR && i <= nv; ++i) {
    int32_t var = i;
    if (i <= L.NVARS - L.NFIXED && vmap > 0) var = IGET_(W, L.START[vmap], i + L.NFIXED);
    if (var < 1 || var > L.NVARS) continue;
    DPUT_(W, L.START[L.VARVAL], var, vals[(size_t)(i - 1)]);
    if (L.VARRDC > 0) DPUT_(W, L.START[L.VARRDC], var, turn * duals[(size_t)(i - 1)]);
  }
  zerooutd_(vals.data(), (int32_t)vals.size());
  zerooutd_(duals.data(), (int32_t)duals.size());
  bool slk = false, dok = qtest(L.DUALOK);
  if (!integer) {
    slk = qtest(L.PRIMOK) && FBRGETSLACKS_(M, vals.data()) == 0;
    if (wantd) dok = dok && FBRGETDUALSOLUTION_(M, duals.data()) == 0;
  } else {
    slk = FBRGETMIPSLACKS_(M, vals.data()) == 0;
    if (wantd && dok) {
      brbupdt_("Running dual solver ...");
      dok = FBRGETMIPDUALS_(M, duals.data()) == 0;
    } else {
      dok = false;
    }
  }
  L.DUALOK = dok ? QTRUE : QFALSE;
  if (!dok) zerooutd_(duals.data(), (int32_t)duals.size());
  if (!slk) zerooutd_(vals.data(), (int32_t)vals.size());
  int32_t rmap = rowixmap_(L);
  if (L.ROWSLK > 0 && L.ROWDUL > 0) {
    for (int32_t k = 1; k <= L.NFIXED && k <= L.NROWS; ++k) {
      int32_t row = rmap > 0 ? IGET_(W, L.START[rmap], k) : k;
      DPUT_(W, L.START[L.ROWDUL], row, 0.0);
    }
    for (int32_t lr = 0; lr < nc - L.SLDUMMY; ++lr) {
      int32_t row = apirndx2qrnndx_(W, L, lr);
      if (row < 1 || row > L.NROWS) continue;
      DPUT_(W, L.START[L.ROWSLK], row, vals[(size_t)lr]);
      DPUT_(W, L.START[L.ROWDUL], row, turn * duals[(size_t)lr]);
    }
    if (L.OBJROW > 0 && L.NFIXED >= 1 && (L.DUALCO == 1 || L.DUALCO == 2))
      if (!fixedduals(W, L, L.OBJSNS == 1 ? 1.0 : -1.0)) L.DUALOK = QFALSE;
    if (L.OBJROW > 0) {
      DPUT_(W, L.START[L.ROWDUL], L.OBJROW, L.OBJSNS == 1 ? 1.0 : -1.0);
      DPUT_(W, L.START[L.ROWSLK], L.OBJROW, L.OBJVAL);  // the objective row shows its value
    }
    // the sense code by which the reports turn a slack into a slack or surplus
    if (L.ROWSNS > 0 && L.ROWTYPES > 0)
      for (int32_t row = 1; row <= L.NROWS; ++row) {
        int32_t t = IGET_(W, L.START[L.ROWTYPES], row);
        IPUT_(W, L.START[L.ROWSNS], row, t >= -1 && t <= 1 ? t : 1);
      }
  }
  phasetime_("solution read");
  L.SOLKND = qtest(L.DUALOK) ? 1 : 0;
  vals.clear();
  duals.clear();
  if (!integer && L.DUALCO == 2 && (L.MODSTAT == 1 || L.MODSTAT == 5 || L.MODSTAT == 8)) {
    int32_t rs = 0;
    loadranges_(W, L, rs);
    if (rs == 1 || rs == 2) {
      errmsh_(W, L, rs == 1 ? 0 : 104);
      L.MODSTAT = 12;
      clearsolvermodel_(W, L);
      return outputs();
    }
    if (rs == 0 && qtest(L.DUALOK)) L.SOLKND = 2;
    if (rs == 3) {
      // the solve's status and solution stand; only the ranges are missing
      int32_t keepst = L.MODSTAT;
      errmsh_(W, L, 191);
      L.MODSTAT = keepst;
    }
  }
  L.CBSOLVING = 1;
  if (!L.TERSEO) {
    if (L.QPFLAG > 0) {
      sumline_(L, "  Model is quadratic.");
      blankl_(L, L.OUTUNIT, 1);
    }
    if (L.LNRISE != 1) {
      int32_t a = 0, b = 0, c = 0;
      getlinearizationcounts_(L, a, b, c);
      if (a + b + c > 0) {
        lprint_(L, L.OUTUNIT, "  Linearization components added:");
        const char* lab[3] = {"     Constraints:", "     Variables:  ", "     Integers:   "};
        int32_t n[3] = {a, b, c};
        for (int32_t k = 0; k < 3; ++k)
          if (n[k] > 0) {
            char line[64];
            std::snprintf(line, sizeof line, "%s%d", lab[k], n[k]);
            lprint_(L, L.OUTUNIT, line);
          }
        blankl_(L, L.OUTUNIT, 1);
      }
    }
  }
  keep = L.MODSTAT;
  if (setmodelstatus_(L) == 0 && keep == 12) L.MODSTAT = L.MODSTAT2 = 12;
  int32_t item = integer ? 1353 : 1253;
  double b1 = 0.0, b2 = 0.0;
  if (FBRGETINFOD_(M, item, b1) != 0) b1 = -L.BIGNUM;
  if (integer) {
    item = 1354;
    if (FBRGETINFOD_(M, item, b2) != 0) b2 = -L.BIGNUM;
    b1 = std::max(b1, b2);
  }
  L.OBJBND = b1;
  if (L.MODSTAT == 1 || L.MODSTAT == 8 || (L.MODSTAT == 5 && L.OBJROW <= 0)) {
    savsol_(W, L);
    L.HAVESOL = QTRUE;
  } else {
    rlssol_(L);
    L.HAVESOL = QFALSE;
  }
  return outputs();
}

// The solve driver: has the model generated, then solves and reports it (mode 0) or hands
// it to a display or writer (1 GEN, 3 SMPS, 4 STATS, 6 PICTURE, 7 SMPI; 5 generates only).
// Result the generation's: true when a generated model is in place.
int32_t solver_(Work& W, MasterRecord& L, int32_t mode, const char* fname) {
  if (L.MODLINES == 0) {
    errmsh_(W, L, 5);
    return QFALSE;
  }
  // nothing here changes the text: its digest (the image's check, the generation's copy, the
  // solution's) is taken once
  struct Held {
    MasterRecord& L;
    explicit Held(MasterRecord& l) : L(l) { holdtext_(L, true); }
    ~Held() { holdtext_(L, false); }
  } held(L);
  // the matrix copy of the last GO's model, not yet built, is built before this command
  // keeps, reads or replaces that model
  latematrix_(W, L);
  int32_t lnrise = L.LNRISE;
  brbremv_();
  clrsolvetime_(L);
  // Displays and writers see the model without linearisation; 0 (the program's choice) adds
  // none either, so it is left alone and an unchanged model is not generated again.
  if ((mode == 1 || mode == 3 || mode == 6 || mode == 7) && L.TRACELV == 0 && L.LNRISE > 1)
    L.LNRISE = 1;
  int32_t ok = generate_(W, L, mode);
  if ((mode == 3 || mode == 7) && qtest(ok) && unfaithful(W, L)) {
    // the file gets the whole model, generated quietly without the analysis's solved rows
    quietly(L, 0, [&] { ok = generate_(W, L, mode); });
  }
  // The library holds its own copy of the loaded model: a large model's scalar lists beside it
  // would only add to the solve's peak, so GO lets them go as LOWMEM does.
  const bool biglists = mode == 0 && 4 * (int64_t)L.SLINSCAP + 8 * (int64_t)L.SLCONCAP >= BIGLISTS;
  if ((L.LOWMEM > 0 && mode != 1) || biglists) {
    // without its lists the generated model cannot be displayed: the next command generates
    // anew instead of keeping this model
    freescalarlists_(L);
    rlsgen_(L);
  }
  if (qtest(ok) && mode != 5) {
    L.LINEND = 0;
    L.LINCUR = 0;
    switch (mode) {
      case 0:
        solveit_(W, L);
        if (!(L.MSGOFF & 1) && L.RTASK2 == 0) resultsummary_(W, L);
        if (L.MODSTAT != 12 && L.MODSTAT != 6 && L.MODSTAT != 11 && L.TERSEO != 1)
          if (auto f = reporthooks_().solution) f(W, L, 1, "", 0, "", 0);  // no heading, no key
        phasetime_("reported");
        break;
      case 1:
        if (auto f = reporthooks_().genmodel; f && (L.SLVROWS > 0 || L.SLVCOLS > 0)) f(W, L);
        break;
      case 3:
        if (auto f = reporthooks_().modelfile) f(W, L, fname, 1);
        if (L.LOWMEM > 0) freescalarlists_(L);
        break;
      case 4:
        if (auto f = reporthooks_().stats) f(W, L);
        break;
      case 6:
        if (auto f = reporthooks_().picture) f(W, L);
        break;
      case 7:
        if (auto f = reporthooks_().modelfile) f(W, L, fname, 2);
        break;
      default:
        break;
    }
    stsmem_();
  }
  L.LNRISE = lnrise;
  return ok;
}

QUIRN_UPCALL(solve, solver_);  // GO, GEN, SMPS, STATS, PICTURE, SMPI
