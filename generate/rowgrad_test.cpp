// The gradient of a row from one replay against difference quotients of the interpreter,
// and the rows it leaves to the quotients.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "generate/analysis_test_fixture.h"

TEST(RowGrad, AgreesWithQuotientsOrDeclines) {
  struct Case {
    const char* row;
    bool grad;  // the replay gives the gradient (else it declines, at every point tried)
  };
  const Case cases[] = {
      {"3 * X - 2 * Y + C <= 1", true},
      {"X * Y + X / Y - Y / X <= 1", true},
      {"X ^ 3 + 2 ^ Y + X ^ Y + @SQR(X - Y) <= 1", true},
      {"@LOG(X) + @EXP(Y) + @SQRT(X * Y) <= 1", true},
      {"@SIN(X) * @COS(Y) + @TAN(X / 4) <= 1", true},
      {"-X + @ABS(X - 9) + @SMAX(X, Y + 9) + @SMIN(X, 2 * Y, -5) <= 1", true},
      {"@SUM(S(I) | C #GT# I: I * X + Y ^ I) <= 10", true},
      {"@IF(C #GT# 1, X * Y, X) + @SUM(S(I): A(I) * Y) <= 1", true},
      {"@IF(X #GT# 1, X, 2 * X) + Y <= 1", false},  // a branch on a variable
      {"@FLOOR(X) + Y <= 1", false},                 // a step
      {"@MOD(X, 3) + Y <= 1", false},
      {"@PSN(X) + Y <= 1", false},
      {"@ABS(X - X) + Y <= 1", false},  // a kink at the point
  };
  std::string text = "SETS:\nS /1..3/: A;\nENDSETS\nCALC:\nC = 2;\nENDCALC\n";
  for (const Case& c : cases) text += std::string(c.row) + ";\n";
  Analysed m;
  ASSERT_TRUE(m.build(text)) << m.printed;
  ASSERT_EQ(m.analyse(), 0) << m.printed;
  ASSERT_EQ(m.L.NROWS, (int32_t)(sizeof cases / sizeof cases[0]));
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.5, 3.0);
  RowGrad g;
  for (int32_t r = 1; r <= m.L.NROWS; ++r) {
    const Case& c = cases[r - 1];
    const int32_t v0 = bgeti(m.W, m.L, m.L.ROWVST, r), nv = bgeti(m.W, m.L, m.L.ROWVST, r + 1) - v0;
    ASSERT_GE(nv, 2) << c.row;
    for (int t = 0; t < 3; ++t) {
      for (int32_t k = 0; k < nv; ++k) bputd(m.W, m.L, m.L.VARVAL, bgeti(m.W, m.L, m.L.ROWVAR, v0 + k), u(rng));
      const bool ok = xecute_rowgrad_(m.W, m.L, r, g);
      EXPECT_EQ(ok, c.grad) << c.row;
      if (!ok) continue;
      ASSERT_EQ((int32_t)g.deriv.size(), nv);
      for (int32_t k = 0; k < nv; ++k) {
        // a central quotient at a small step: exact to about 1e-6 of the slope
        const int32_t v = bgeti(m.W, m.L, m.L.ROWVAR, v0 + k);
        const double x = m.value(v), h = 1e-5 * std::max(1.0, std::fabs(x));
        double fa, fb, aux;
        int32_t sa = 0, sb = 0;
        bputd(m.W, m.L, m.L.VARVAL, v, x + h);
        gcomp2_(m.W, m.L, r, fa, sa, aux);
        bputd(m.W, m.L, m.L.VARVAL, v, x - h);
        gcomp2_(m.W, m.L, r, fb, sb, aux);
        bputd(m.W, m.L, m.L.VARVAL, v, x);
        ASSERT_EQ(sa + sb, 0) << c.row;
        const double q = (fa - fb) / (2 * h);
        EXPECT_NEAR(g.deriv[(size_t)k], q, 1e-5 * std::max(1.0, std::fabs(q))) << c.row << ", variable " << k;
      }
    }
  }
  // the slot table is left clear for the next row
  for (size_t k = 0; k < g.slot.size(); ++k) EXPECT_EQ(g.slot[k], -1);
}
