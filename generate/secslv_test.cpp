// The section solver and its rounding routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "generate/analysis_test_fixture.h"

TEST(Secslv, RoundingRoutines) {
  EXPECT_EQ(nearestint_(-2.5), -3);
  EXPECT_EQ(nearestint_(2.5), 3);
  EXPECT_EQ(roundup_(2.1), 3);
  EXPECT_EQ(roundup_(2.0), 2);
  EXPECT_EQ(rounddown_(-2.1), -3);
  EXPECT_EQ(rounddown_(2.9), 2);
  EXPECT_EQ(nearestint_(1.0e10), 2147483640.0);
  EXPECT_EQ(roundup_(-1.0e10), -2147483640.0);
}

TEST(Secslv, SolvesOneRowForOneVariable) {
  struct Case {
    const char* text;
    // of the analysis: 0 unique, 11 no root; -1 left unfixed for the solver (a root that is not
    // unique, or the root of a linear row beyond the bounds or off the integers)
    int32_t status;
    double x;        // the root when there is one
  };
  const Case cases[] = {
      {"X * X = 4;", 0, 2},
      {"@EXP(X) = 2;", 0, std::log(2.0)},
      {"@LOG(X) = 1;", 0, std::exp(1.0)},
      {"3 * X + 1 = 7.5;", 0, 2.1666666666666665},
      {"@FREE(X); X * X * X = -8;", 0, -2},
      {"X = -5;", -1, NAN},
      {"X * X = -1;", 11, 0},
      {"@GIN(X); 2 * X = 3;", -1, NAN},
      // a root beyond the bound by the rounding of the row's terms is the bound
      {"@BND(-8, X, 0); -4E-6 * X + 56000 = 56000.000032;", 0, -8},
      {"@GIN(X); @BND(0.2, X, 0.8); X * X = 0.25;", 11, 0},
      {"@GIN(X); 2 * X = 6;", 0, 3},
      // integer roots of nonlinear rows, which the finder only closes in on
      {"@GIN(X); X * X = 16;", 0, 4},
      {"@GIN(X); @FREE(X); X * X * X = -27;", 0, -3},
      {"@GIN(X); @EXP(X - 5) = 1;", 0, 5},
      {"@GIN(X); X * X = 15;", 11, 0},
      {"@GIN(X); @BND(0, X, 3); X * X = 16;", 11, 0},
      {"@FLOOR(X) = 2;", -1, NAN},
      // a linear row whose value at the root rounds to a few units of the last place
      {"A = 0.1986355; B = 0.156; C = 1.282; D = 0.023164;"
       " 0.75 * A + B + 0.2217 * C - 0.579 * X + D = 0;", 0, 1.0576166234887738},
  };
  for (const Case& c : cases) {
    Analysed m;
    ASSERT_TRUE(m.build(c.text)) << c.text;
    EXPECT_EQ(m.analyse(), std::max(c.status, 0)) << c.text << m.printed;
    const int32_t x = m.var("X");
    if (c.status == 0) {
      EXPECT_NEAR(m.value(x), c.x, 1e-9) << c.text;
      EXPECT_LE(std::fabs(bgetd(m.W, m.L, m.L.ROWVAL, m.L.NROWS)), 1e-9) << c.text;
    }
    if (c.status == -1) {
      // a row that does not settle its variable within its bounds does not fix it: the
      // solver gets the row
      EXPECT_EQ(m.L.NFIXED, 0) << c.text;
      EXPECT_NE(m.kind(x), VK_FIXED) << c.text;
    }
    if (c.status == 11) {
      EXPECT_EQ(m.L.ERRARG2, x);
      EXPECT_EQ(struckmsg_(11), 72);
    }
  }
}

// A row of small coefficients is near zero over a stretch of its variable wider than the
// rounding of the root: the value fixed must be the root to the last few digits, since the
// rows that take it in may multiply it by 1e7 and hold an integer on it exactly.
TEST(Secslv, RootOfSmallCoefficientsToTheLastDigits) {
  struct Case {
    const char* text;
    double x;
  };
  const Case cases[] = {
      {"@FREE(X); -2E-6 * X = 1E-5;", -5},
      {"3E-7 * X + 2E-6 = 5E-6;", 10},
      {"@FREE(X); 4E-9 * X - 7E-8 = 0;", 17.5},
      {"2.5E-6 * X * X = 1E-5;", 2},
  };
  for (const Case& c : cases) {
    Analysed m;
    ASSERT_TRUE(m.build(c.text)) << c.text;
    EXPECT_EQ(m.analyse(), 0) << c.text << m.printed;
    const int32_t x = m.var("X");
    EXPECT_EQ(m.kind(x), VK_FIXED) << c.text;
    EXPECT_NEAR(m.value(x), c.x, 1e-14 * std::fabs(c.x)) << c.text;
  }
}
