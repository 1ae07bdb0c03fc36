// The gradient of one generated row by the variables of its list: one replay of the row's
// code that records, for every value that depends on those variables, the operation's
// partial derivatives (a tape), then one sweep back over the tape. Its cost is that of one
// evaluation of the row, whatever the number of variables.
#include <cmath>
#include <vector>

#include "generate/analysis.h"
#include "generate/eval.h"
#include "generate/rows.h"
#include "generate/xshared.h"
#include "language/lang.h"
#include "language/opcodes.h"

namespace {
// Its operand b holds the variable's place k in the row's list, so the sweep back adds into
// g.deriv[k].
constexpr int32_t LEAF = -2;  // a tape node that is a listed variable (b its place)
}  // namespace

// Replays the row's code from ROWSTP with a parallel node stack, then sweeps back from the root;
// g.deriv gets one entry per listed variable. The result is true only when the replay reached
// OP_ENDROW with exactly one value left. On false the derivatives stay zero. An empty list returns
// true at once.
bool xecute_rowgrad_(Work& W, MasterRecord& L, int32_t row, RowGrad& g) {
  const int32_t v0 = bgeti(W, L, L.ROWVST, row), v1 = bgeti(W, L, L.ROWVST, row + 1);
  const int32_t nv = v1 - v0;
  g.deriv.assign((size_t)std::max(nv, 0), 0.0);
  if (nv <= 0) return true;
  // g.slot is kept across calls and is only resized here; the reset loop at the end puts every
  // entry set below back to -1.
  if (g.slot.size() < (size_t)L.NVARS + 1) g.slot.assign((size_t)L.NVARS + 1, -1);
  for (int32_t k = 0; k < nv; ++k) {
    const int32_t x = bgeti(W, L, L.ROWVAR, v0 + k);
    // When a variable is listed twice, only its first place gets a slot, so only that place gets a
    // LEAF node.
    if (x >= 1 && x <= L.NVARS && g.slot[(size_t)x] < 0) g.slot[(size_t)x] = k;
  }
  g.tape.clear();
  // node of a value: -1 none (it does not depend on the listed variables)
  auto node = [&](int32_t a, double wa, int32_t b, double wb) {
    if (a < 0) {
      a = b;
      wa = wb;
      b = -1;
    }
    g.tape.push_back({a, b, wa, wb});
    return (int32_t)g.tape.size() - 1;
  };
  // V holds the values and N holds each value's tape node; both are indexed from 1 up to sp.
  double* const V = L.STKVAL;
  int32_t N[XSTKLIM + 2];
  const int32_t stkmax = xstklim(L);
  XLoops F;
  int32_t sp = 0, root = -1;
  bool ok = false;
  L.STKTOP = 0;
  L.LFDEPTH = 0;
  rowregs(W, L, row);
  int64_t ip = bgeti(W, L, L.ROWSTP, row), clen = 0;
  const int32_t code = L.CODEBLK;
  const int32_t* cw = nullptr;
  if (code >= 1 && code <= NHANDLES && L.START[code] > 0) {
    clen = std::min<int64_t>(L.LEN[code], std::max(L.CODELEN, 0));
    // Words are read at cw[ip] with ip counted from 1. With no code block, cw stays null, the loop
    // never runs, and the result is false.
    cw = W.w.data() + L.START[code] - 1;  // nothing in a replay allocates
  }
  auto push = [&](double v, int32_t n) {
    ++sp;
    V[sp] = v;
    N[sp] = n;
  };
  // A variable that is not listed pushes only its value and counts as a constant.
  auto pushvar = [&](int32_t v) {
    const int32_t k = g.slot[(size_t)v];
    int32_t n = -1;
    if (k >= 0) {
      g.tape.push_back({LEAF, k, 0.0, 0.0});
      n = (int32_t)g.tape.size() - 1;
    }
    push(bgetd(W, L, L.VARVAL, v), n);
  };
  // true when none of the top n entries depends on the listed variables
  auto plain = [&](int32_t n) {
    for (int32_t j = sp - n + 1; j <= sp; ++j)
      if (N[j] >= 0) return false;
    return true;
  };
  while (cw) {
    // Leaving the code range or filling the stack ends the replay without reaching ENDROW.
    if (sp >= stkmax || ip < 1 || ip > clen) break;
    const int32_t op = cw[ip];
    double num;
    if (op == OP_ENDROW) {
      // Here root may be -1 when the row does not depend on the listed variables; the result is
      // then true with all derivatives zero.
      if (sp == 1) {
        ok = true;
        root = N[1];
      }
      break;
    }
    switch (op) {
      case OP_NOPCLOSE: case OP_ROWNAME:
        ip += 2;
        continue;
      case OP_NOPCOMMA: case OP_NOPOPEN: case OP_IMPORT: case OP_BEGROW: case OP_BEGCND:
      case OP_ENDCND: case OP_BEGFOR: case OP_ENDFOR:
        ip += 1;
        continue;
      case OP_PUSHN: xfetchn(L, cw, ip, num); push(num, -1); continue;
      case OP_PUSHX:
        if (!xfetchreg(L.IREG, XIRLIM, cw, ip, num)) goto out;
        push(num, -1);
        continue;
      case OP_PUSHATX:
        if (!xfetchreg(L.CURTUP, NDXMAX, cw, ip, num)) goto out;
        push(num, -1);
        continue;
      case OP_PUSHZ:
        if (cw[ip + 1] < 0 || (int64_t)sp + cw[ip + 1] > stkmax) goto out;
        for (int32_t j = 0; j < cw[ip + 1]; ++j) push(0.0, -1);
        ip += 2;
        continue;
      case OP_PUSHINF: push(L.BIGNUM > 0.0 ? L.BIGNUM : 1e307, -1); ip += 1; continue;
      case OP_PUSHV: {
        const int32_t v = cw[ip + 1];
        if (v < 1 || v > L.NVARS) goto out;
        pushvar(v);
        ip += 2;
        continue;
      }
      case OP_PUSHS: {
        const int32_t a = cw[ip + 1], s = cw[ip + 2];
        const int32_t d = xsetwidth(W, L, s);
        // The subscripts must not depend on the listed variables; getvx2_ reads them from the
        // stack top set through STKTOP.
        if (d == 0 || sp < d || !plain(d)) goto out;
        int32_t v = 0;
        L.STKTOP = sp;
        getvx2_(W, L, a, s, 0, v);
        if (v < 1 || v > L.NVARS) goto out;
        sp -= d;
        pushvar(v);
        ip += 3;
        continue;
      }
      case OP_SETUP:
        if (xsetupat(W, L, F, cw, clen, ip) != 0) goto out;
        continue;
      case OP_GETNEXT:
        if (xgetnext(W, L, F, ip, cw[ip + 1]) != 0) goto out;
        continue;
      case OP_POPSET:
        if (!xpopsetat(L, F, ip)) goto out;
        continue;
      case OP_GOTO:
      case OP_IFGOTO: {
        bool jump = true;
        if (op == OP_IFGOTO) {
          // jump is taken when the popped value is zero.
          if (sp < 1 || N[sp] >= 0) goto out;  // a branch on the variables: no derivative here
          jump = V[sp] == 0.0;
          --sp;
        }
        if (!xjump(F, cw, clen, ip, jump)) goto out;
        continue;
      }
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_POW: case OP_POWF:
      case OP_MOD: case OP_WRAP: case OP_MAX: case OP_MIN: case OP_CMPEQ: case OP_CMPNE:
      case OP_CMPLE: case OP_CMPGE: case OP_CMPLT: case OP_CMPGT: case OP_AND: case OP_OR:
      case OP_FPA: case OP_FPL: {
        if (sp < 2) goto out;
        const double a = V[sp - 1], b = V[sp];
        const int32_t na = N[sp - 1], nb = N[sp];
        double r, err;
        if (xnum2(L, op, a, b, r, err) != 0) goto out;
        --sp;
        V[sp] = r;
        ip += 1;
        // When both operands are constants, no node is taken.
        if (na < 0 && nb < 0) continue;
        double wa = 0.0, wb = 0.0;
        switch (op) {
          case OP_ADD: wa = 1.0; wb = 1.0; break;
          case OP_SUB: wa = 1.0; wb = -1.0; break;
          // For a=3 and b=4 the weights are 4 and 3.
          case OP_MUL: wa = b; wb = a; break;
          // d(a/b)/db = -a/b², which is -r/b.
          case OP_DIV: wa = 1.0 / b; wb = -r / b; break;
          case OP_POW: case OP_POWF:
            // With a=2 and b=3: r=8, wa=3*(8/2)=12, and wb=8*ln 2 when b depends on the variables.
            // Log needs a > 0 only in that case.
            if (!(std::fabs(a) > 1e-30) || (nb >= 0 && !(a > 0.0))) goto out;
            wa = b * (r / a);
            wb = nb >= 0 ? r * std::log(a) : 0.0;
            break;
          case OP_MAX: case OP_MIN:
            if (a == b) goto out;  // a kink
            if ((op == OP_MAX) == (a > b)) wa = 1.0;
            else wb = 1.0;
            break;
          // Comparisons, logic, remainders and the FPA/FPL rates end the replay when an operand
          // depends on the variables.
          default: goto out;  // no derivative here (steps, remainders, rates)
        }
        if (!std::isfinite(wa) || !std::isfinite(wb)) goto out;
        // a sum or difference with a number passes the one node through
        if ((op == OP_ADD || op == OP_SUB) && nb < 0) N[sp] = na;
        else if (op == OP_ADD && na < 0) N[sp] = nb;
        else N[sp] = node(na, wa, nb, wb);
        continue;
      }
      case OP_NEGATE: case OP_NOT: case OP_ABS: case OP_SIN: case OP_COS: case OP_TAN:
      case OP_LOG: case OP_EXP: case OP_SQRT: case OP_FLOOR: case OP_SIGN: case OP_LGM:
      case OP_RAND: case OP_PSN: case OP_PSL: case OP_SQR: {
        if (sp < 1) goto out;
        const double x = V[sp];
        double r, err;
        if (xnum1(L, op, x, r, err) != 0) goto out;
        V[sp] = r;
        ip += 1;
        if (N[sp] < 0) continue;
        double w = 0.0;
        switch (op) {
          case OP_NEGATE: w = -1.0; break;
          case OP_ABS:
            if (x == 0.0) goto out;
            w = x > 0.0 ? 1.0 : -1.0;
            break;
          case OP_SIN: w = std::cos(x); break;
          case OP_COS: w = -std::sin(x); break;
          // d tan x = 1 + tan² x, taken from the result r.
          case OP_TAN: w = 1.0 + r * r; break;
          case OP_LOG: w = 1.0 / x; break;
          case OP_EXP:
            // A result that is not exp(x) was clipped by xnum1, where the slope is not e^x.
            if (r != std::exp(x)) goto out;  // clipped
            w = r;
            break;
          case OP_SQRT:
            if (!(r > 0.0)) goto out;
            w = 0.5 / r;
            break;
          case OP_SQR: w = 2.0 * x; break;
          default: goto out;
        }
        if (!std::isfinite(w)) goto out;
        N[sp] = node(N[sp], w, -1, 0.0);
        continue;
      }
      // These take only constants, so the first argument's -1 node stays at the new top.
      case OP_PBN: case OP_PEL: case OP_PEB: case OP_PPS: case OP_PPL: case OP_PFS:
      case OP_PTD: case OP_PCX: case OP_PFD: case OP_PHG: {
        const int32_t n = xprobargs(op);
        if (sp < n || !plain(n)) goto out;
        double r, err;
        if (xnumprob(op, V + sp - n + 1, r, err) != 0) goto out;
        sp -= n - 1;
        V[sp] = r;
        ip += 1;
        continue;
      }
      case OP_SMAX: case OP_SMIN: {
        const int32_t n = cw[ip + 1];
        if (n < 1 || n > sp) goto out;
        const int32_t f = sp - n + 1;
        int32_t pick = f;
        // The strict test keeps the earliest extreme: for 2, 5, 5 under SMAX the pick is the first
        // 5.
        for (int32_t j = f + 1; j <= sp; ++j)
          if (op == OP_SMAX ? V[j] > V[pick] : V[j] < V[pick]) pick = j;
        if (!plain(n))
          for (int32_t j = f; j <= sp; ++j)
            if (j != pick && V[j] == V[pick]) goto out;  // a kink
        const double r = V[pick];
        const int32_t nr = N[pick];
        sp = f;
        V[sp] = r;
        N[sp] = nr;
        ip += 2;
        continue;
      }
      // The subscripts must be constants; the 0 or 1 result is a constant.
      case OP_IN: {
        const int32_t n = std::max(setdim(W, L, cw[ip + 1]), 1);
        if (n > sp || !plain(n)) goto out;
        L.STKTOP = sp;
        int32_t loc = 0;
        getvx2_(W, L, 0, cw[ip + 1], 0, loc);
        sp -= n - 1;
        V[sp] = loc > 0 ? 1.0 : 0.0;
        N[sp] = -1;
        ip += 2;
        continue;
      }
      case OP_IF: {
        // The condition, at sp-2, must not depend on the variables; the chosen branch's node is
        // carried and the other is dropped.
        if (sp < 3 || N[sp - 2] >= 0) goto out;
        const int32_t pick = V[sp - 2] != 0.0 ? sp - 1 : sp;
        V[sp - 2] = V[pick];
        N[sp - 2] = N[pick];
        sp -= 2;
        ip += 1;
        continue;
      }
      default:
        // @USER, texts, output and row references, the report functions
        goto out;
    }
  }
// Every path out of the loop lands here and clears the evaluator's stack top and loop depth.
out:
  L.STKTOP = 0;
  L.LFDEPTH = 0;
  if (ok && root >= 0) {
    // the sweep back: each node hands its weight times its own to its operands
    std::vector<double>& adj = g.adj;
    adj.assign(g.tape.size(), 0.0);
    adj[(size_t)root] = 1.0;
    // Nodes are pushed after their operands, so walking down from the root finishes each node's
    // adjoint before handing it on. Nodes past the root belong to dropped values and are skipped.
    // For x*y with x=3 and y=4, the tape is leaf x, leaf y, node(0,4,1,3), so x gets 4 and y gets
    // 3.
    for (int32_t i = root; i >= 0; --i) {
      const double w = adj[(size_t)i];
      if (w == 0.0) continue;
      const RowGrad::Node& e = g.tape[(size_t)i];
      if (e.a == LEAF) {
        g.deriv[(size_t)e.b] += w;
        continue;
      }
      adj[(size_t)e.a] += e.wa * w;
      if (e.b >= 0) adj[(size_t)e.b] += e.wb * w;
    }
  }
  // a variable listed twice takes the derivative found at its first place
  for (int32_t k = 0; k < nv; ++k) {
    const int32_t x = bgeti(W, L, L.ROWVAR, v0 + k);
    if (x < 1 || x > L.NVARS) continue;
    const int32_t first = g.slot[(size_t)x];
    // The later place of a duplicate had no leaf, so it copies the first place's derivative.
    if (first >= 0 && first != k) g.deriv[(size_t)k] = g.deriv[(size_t)first];
  }
  for (int32_t k = 0; k < nv; ++k) {
    const int32_t x = bgeti(W, L, L.ROWVAR, v0 + k);
    // Only the entries this row set are reset, which leaves g.slot all -1 for the next row.
    if (x >= 1 && x <= L.NVARS) g.slot[(size_t)x] = -1;
  }
  return ok;
}
