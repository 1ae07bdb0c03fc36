// The structural analyser on compiled models.
#include <gtest/gtest.h>

#include "generate/analysis_test_fixture.h"

namespace {

// The model text of the chain x1 = 1, x2 = x1 + 1, ..., xn = x(n-1) + 1.
std::string chain(int n) {
  // The first variable gets a constant and each later one reads only its predecessor, so every row
  // can be solved in statement order; for n = 3 the text is one statement per line: X1 = 1, X2 =
  // X1 + 1, X3 = X2 + 1.
  std::string t = "X1 = 1;\n";
  for (int i = 2; i <= n; ++i) t += "X" + std::to_string(i) + " = X" + std::to_string(i - 1) + " + 1;\n";
  return t;
}

}  // namespace

// All 50 rows must fix their variables in pass 1, each Xi taking the value i (X3 = X2 + 1 = 3).
// The log must show pass 1 and never a pass 2.
TEST(Struck, ChainIsSolvedInOnePass) {
  Analysed m;
  ASSERT_TRUE(m.build(chain(50)));
  EXPECT_EQ(m.analyse(), 0);
  EXPECT_EQ(m.L.NROWS, 50);
  EXPECT_EQ(m.L.NFIXED, 50);
  for (int i = 1; i <= 50; ++i) {
    const int32_t v = m.var(("X" + std::to_string(i)).c_str());
    EXPECT_DOUBLE_EQ(m.value(v), i) << i;
    EXPECT_EQ(m.kind(v), VK_FIXED);
    EXPECT_EQ(m.fixpass(v), 1);
  }
  EXPECT_NE(m.printed.find("Structural analysis, pass 1 ..."), std::string::npos);
  EXPECT_EQ(m.printed.find("pass 2"), std::string::npos);
}

TEST(Struck, OutcomesOfSmallModels) {
  // Each case gives the SUBOUT setting and the expected struck_ status. For statuses 0 and 5 it
  // also gives the rows and fixed variables. `passes` is the last analysis pass the log must
  // print.
  struct Case {
    const char* name;
    const char* text;
    int32_t subout;
    int32_t status;
    int32_t rows, fixed, passes;
  };
  const Case cases[] = {
      {"a 2 x 2 block is left to the solver", "X + Y = 3;\nX - Y = 1;\n", 2, 0, 2, 0, 1},
      {"x - x = 0 fixes nothing", "X - X = 0;\n", 2, 0, 1, 0, 1},
      {"no equalities", "MAX = X + Y;\nX + Y <= 4;\n", 2, 0, 2, 0, 1},
      {"SUBOUT 0 solves nothing", "X = 1;\nY = X + 1;\n", 0, 0, 2, 0, 1},
      {"a condition on a value solved in pass 1", "X = 2;\n@FOR(S(I) | I #LE# X: Q(I) = I);\n", 2, 0, 3, 3, 2},
      {"a condition on a decision variable", "MAX = Z;\nZ <= 4;\n@FOR(S(I) | I #LE# Z: Q(I) = I);\n", 2, 2, 2, 0, 2},
      {"a linear root outside the bounds goes to the solver", "X = -5;\n", 2, 0, 1, 0, 1},
      {"a nonlinear row without a root in the bounds", "X * X = 9;\n@BND(0, X, 2);\n", 2, 11, 1, 1, 1},
      {"two objectives", "MAX = X;\nMIN = Y;\n", 2, 7, 1, 0, 1},
      {"a nonlinear row in linear-only mode", "X * X = 4;\n", 3, 0, 1, 0, 1},
      {"a nonlinear row otherwise", "X * X = 4;\n", 2, 0, 1, 1, 1},
      {"linear rows in linear-only mode", "X + Y = 3;\nY = 1;\n", 3, 0, 2, 2, 1},
  };
  for (const Case& c : cases) {
    Analysed m;
    // The three-member set S with attribute Q lets cases loop over S(I). With X = 2, the condition
    // I #LE# X holds for I = 1 and 2, so that case expects 3 rows and 3 fixed variables over 2
    // passes.
    std::string text = std::string("SETS:\nS /1..3/: Q;\nENDSETS\n") + c.text;
    ASSERT_TRUE(m.build(text)) << c.name << m.printed;
    // SUBOUT is set after build and before analyse. In these cases 0 fixes nothing, and 3 fixes
    // linear rows but leaves X * X = 4 unfixed.
    m.L.SUBOUT = c.subout;
    EXPECT_EQ(m.analyse(), c.status) << c.name << m.printed;
    // Row and fixed counts are compared only for success or the non-unique-roots warning.
    if (c.status == 0 || c.status == 5) {
      EXPECT_EQ(m.L.NROWS, c.rows) << c.name;
      EXPECT_EQ(m.L.NFIXED, c.fixed) << c.name;
    }
    // Requiring the last pass's marker and forbidding the next one makes the pass count exact:
    // passes 2 requires "pass 2 ..." and forbids "pass 3 ...".
    const std::string last = "pass " + std::to_string(c.passes) + " ...";
    const std::string more = "pass " + std::to_string(c.passes + 1) + " ...";
    EXPECT_NE(m.printed.find(last), std::string::npos) << c.name << m.printed;
    EXPECT_EQ(m.printed.find(more), std::string::npos) << c.name << m.printed;
  }
}

// A row in which its variable has no effect, or which is zero over a stretch of it, never
// fixes that variable, nor any variable whose row holds one left so; the row stays with the
// model, which the solver then decides (0 = 3 infeasible, 0 = 0 no constraint at all).
TEST(Struck, RowsThatDoNotSettleTheirVariable) {
  // `fixed` lists names separated by single spaces, in the order the loop below builds them: X, Y,
  // Z, then Q(1..3).
  struct Case {
    const char* name;
    const char* text;
    const char* fixed;  // the variables the analysis fixes, in index order
    int32_t passes;
  } const cases[] = {
      {"x - x = 0", "MAX = X;\nX - X = 0;\nX <= 5;\n", "", 1},
      {"0 * x = 0 within bounds", "MAX = X;\n0 * X = 0;\nX >= 2;\nX <= 5;\n", "", 1},
      {"0 * x = 3 has no root, and leaves no message", "MAX = X;\n0 * X = 3;\n", "", 1},
      {"an integer variable", "MAX = X;\n@GIN(X);\n0 * X = 0;\n", "", 1},
      {"a nonlinear row of no effect", "MAX = X;\n@SIN(X) * 0 = 0;\n", "", 1},
      {"x ^ 0", "MAX = X;\nX ^ 0 = 1;\n", "", 1},
      {"zero over a stretch", "MAX = X;\n@ABS(X) - X = 0;\n@FREE(X);\n", "", 1},
      {"a data coefficient of 0", "@FOR(S(I): C(I) * Q(I) = 0);\n", "Q(1) Q(3)", 1},
      {"the row of a variable left unfixed", "X - X = 0;\nY = X + 1;\nZ = 2;\n", "Z", 1},
      {"a variable with no effect beside a fixed one", "Y = 3;\nX * 0 + Y = 3;\n", "Y", 1},
      {"the same row not met", "Y = 3;\nX * 0 + Y = 4;\n", "Y", 1},
      {"over two passes", "X - X = 0;\nZ = 2;\n@FOR(S(I) | I #LE# Z: Q(I) = I);\n", "Z Q(1) Q(2)", 2},
  };
  for (const Case& c : cases) {
    Analysed m;
    // The data C = 1 0 2 gives Q(2) a zero coefficient in C(I) * Q(I) = 0. Only Q(1) and Q(3) can
    // then be fixed.
    ASSERT_TRUE(m.build(std::string("SETS:\nS /1..3/: Q, C;\nENDSETS\nDATA:\nC = 1 0 2;\nENDDATA\n") +
                        c.text))
        << c.name << m.printed;
    // Every case must succeed with no non-unique roots. This includes 0 * X = 3, which has no
    // root.
    EXPECT_EQ(m.analyse(), 0) << c.name << m.printed;
    EXPECT_EQ(m.L.NUNIQ, 0) << c.name;
    std::string fixed;
    // A name is checked only when the model declares it (var returns a positive index).
    for (const char* nm : {"X", "Y", "Z"})
      if (m.var(nm) > 0 && m.kind(m.var(nm)) == VK_FIXED) fixed += (fixed.empty() ? "" : " ") + std::string(nm);
    for (int k = 1; k <= 3; ++k)
      if (m.kind(m.var("Q", k)) == VK_FIXED)
        fixed += (fixed.empty() ? "" : " ") + std::string("Q(") + std::to_string(k) + ")";
    EXPECT_EQ(fixed, c.fixed) << c.name;
    // the rows that fixed a variable are exactly the fixed block
    int32_t nfixed = 0;
    // Counting VK_FIXED variables over all NVARS and comparing the count with NFIXED checks that
    // the fixed block holds no row that fixed nothing.
    for (int32_t v = 1; v <= m.L.NVARS; ++v) nfixed += m.kind(v) == VK_FIXED;
    EXPECT_EQ(m.L.NFIXED, nfixed) << c.name;
    EXPECT_NE(m.printed.find("pass " + std::to_string(c.passes) + " ..."), std::string::npos) << c.name;
  }
}

// In CALC, a statement with a variable on the left defines it at once: the variable becomes
// VK_DEFINED with fix pass 0. calcstatus is the symxec_ status of the first failing statement.
TEST(Calc, DefinitionsFixVariablesAtOnce) {
  struct Case {
    const char* name;
    const char* calc;
    int32_t calcstatus;  // symxec_ status of the failing statement
    double z;            // value of Z when it succeeds
  };
  const Case cases[] = {
      {"x = 5 fixes x", "X = 5;\nZ = X + 1;\n", 0, 6},
      {"5 = x is no definition", "5 = X;\n", 18, 0},
      {"a definition over a set", "@FOR(S(I): Q(I) = 10 * I);\nZ = Q(2) + Q(3);\n", 0, 50},
      {"a division by zero that no row uses", "Z = @IF(1, 7, 1 / 0);\n", 0, 7},
      {"a division by zero that the row uses", "Z = 1 / 0;\n", 6, 0},
      {"a redefinition", "Z = 1;\nZ = Z + 1;\n", 0, 2},
      {"a bound statement", "@GIN(Z);\n", 18, 0},
      {"a @WARN", "@WARN('NO', 1 #GT# 0);\n", 18, 0},
  };
  for (const Case& c : cases) {
    Analysed m;
    // W = Z follows ENDCALC, so the one generated row reads the defined Z. The build succeeds only
    // when calcstatus is 0.
    const std::string text = std::string("SETS:\nS /1..3/: Q;\nENDSETS\nCALC:\n") + c.calc + "ENDCALC\nW = Z;\n";
    EXPECT_EQ(m.build(text), c.calcstatus == 0) << c.name << m.printed;
    EXPECT_EQ(m.calcstatus, c.calcstatus) << c.name;
    if (c.calcstatus != 0) continue;
    const int32_t z = m.var("Z");
    EXPECT_EQ(m.kind(z), VK_DEFINED) << c.name;
    EXPECT_EQ(m.fixpass(z), 0) << c.name;
    EXPECT_EQ(m.value(z), c.z) << c.name;
    EXPECT_EQ(m.analyse(), 0) << c.name;
    EXPECT_EQ(m.L.NROWS, 1) << c.name;  // only W = Z is generated, and it fixes W
    EXPECT_EQ(m.value(m.var("W")), c.z) << c.name;
  }
  // A symxec_ status is the analysis status less 2, so CALC's 18 is passed to struckmsg_ as 20,
  // which maps to message 225.
  EXPECT_EQ(struckmsg_(18 + 2), 225);
}

// A @WARN prints its text only when its condition holds on solved values. On a decision variable
// the analysis returns 17 and prints nothing.
TEST(Warn, PrintsWhenItsConditionHolds) {
  struct Case {
    const char* name;
    const char* text;
    int32_t status;
    bool printed;
  };
  const Case cases[] = {
      {"a true condition", "X = 3;\n@WARN('X IS BIG', X #GT# 2);\n", 0, true},
      {"a false condition", "X = 1;\n@WARN('X IS BIG', X #GT# 2);\n", 0, false},
      {"on a decision variable", "MAX = X;\nX <= 5;\n@WARN('X IS BIG', X #GT# 2);\n", 17, false},
  };
  for (const Case& c : cases) {
    Analysed m;
    ASSERT_TRUE(m.build(c.text)) << c.name;
    EXPECT_EQ(m.analyse(), c.status) << c.name << m.printed;
    EXPECT_EQ(m.printed.find("X IS BIG") != std::string::npos, c.printed) << c.name << m.printed;
  }
  EXPECT_EQ(struckmsg_(17), 147);
}

// A statement of many rows sizes the row arrays and the rows' index and variable lists to
// what it will reach from the pace of its first rows: they move a few times, not at every
// doubling, and end near the rows made.
TEST(Struck, RowListsGrowToTheStatementsEnd) {
  // Each case makes many rows from one statement. The first has one row per member of the 40000.
  // The second uses the @MOD filter to keep half of them. The third uses nested loops of 400 ×
  // 100, where K * 100 + J - 100 covers 1..40000.
  const struct { const char* name; const char* text; int32_t rows; } cases[] = {
      {"one row a member", "@FOR(S(I): X(I) <= I);\n", 40000},
      {"every other member", "@FOR(S(I) | @MOD(I, 2) #EQ# 0: X(I) + X(I - 1) <= I);\n", 20000},
      {"a loop inside the loop", "@FOR(T(K): @FOR(U(J): X(K * 100 + J - 100) >= 0));\n", 40000},
  };
  for (const auto& c : cases) {
    Analysed m;
    ASSERT_TRUE(m.build(std::string("SETS:\nS /1..40000/: X;\nT /1..400/;\nU /1..100/;\nENDSETS\n") + c.text))
        << c.name << m.printed;
    // NBMOVED is read after build, so only the moves made during the analysis are counted.
    const int64_t moved = m.L.NBMOVED;
    EXPECT_EQ(m.analyse(), 0) << c.name << m.printed;
    EXPECT_EQ(m.L.NROWS, c.rows) << c.name;
    // For 40000 rows, ROWCAP may reach 50512 and ROWVARCAP 100512. For the 20000 two-variable
    // rows, the limits are 25512 and 50512.
    EXPECT_LE(m.L.NBMOVED - moved, 40) << c.name;
    EXPECT_LE(m.L.ROWCAP, c.rows + c.rows / 4 + 512) << c.name;
    EXPECT_LE(m.L.ROWVARCAP, 2 * c.rows + c.rows / 2 + 512) << c.name;
  }
}
