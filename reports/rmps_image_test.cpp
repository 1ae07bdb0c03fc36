// The token image MPS import keeps beside the text: the compile that reads it leaves the
// same compiled model as the compile of the text (code, statements, names, title, reader
// end), for every MPS file of the tree and both unary-minus precedences; and it is not
// read once the text has changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "generate/genmod.h"
#include "language/image.h"
#include "language/lang.h"
#include "reports/exchange_fixture.h"

namespace fs = std::filesystem;

namespace {

// What the compile leaves, in a form two sessions can compare.
struct Compiled {
  std::vector<int32_t> code, stmts, kinds;
  std::vector<std::string> vars, rows;
  std::string title;
  int32_t used = 0, err = 0, big = 0, srcline = 0, textpos = 0, textline = 0;
  bool operator==(const Compiled& o) const {
    return code == o.code && stmts == o.stmts && kinds == o.kinds && vars == o.vars && rows == o.rows &&
           title == o.title && err == o.err && big == o.big && srcline == o.srcline && textpos == o.textpos &&
           textline == o.textline;
  }
};

Compiled compiled(Import& s) {
  s.L.LASTERR = 0;
  gencompile_(s.W, s.L);
  Compiled c;
  const MasterRecord& L = s.L;
  for (int32_t k = 1; k <= L.CODELEN; ++k) c.code.push_back(iget(s.W, L, L.CODEBLK, k));
  for (int32_t k = 1; k <= L.STMTCNT + 1 && L.STMTCNT > 0; ++k) c.stmts.push_back(iget(s.W, L, L.STMTIX, k));
  for (int32_t v = 1; v <= L.NSCALAR; ++v) {
    c.vars.push_back(namestr(s.W, L, L.SCLNAM, v));
    c.kinds.push_back(iget(s.W, L, L.VARKND, v));
  }
  for (int32_t r = 1; r <= L.NROWNM; ++r) c.rows.push_back(namestr(s.W, L, L.ROWNAM, r));
  for (int32_t k = 0; k < L.TITLEN; ++k) c.title += cget(s.W, wbyte(L.START[L.TITLBLK]) + k);
  c.used = L.IMGUSED;
  c.err = L.LASTERR;
  c.big = L.BIGCNT;
  c.srcline = L.SRCLINE;
  c.textpos = L.TEXTPOS;
  c.textline = L.TEXTLINE;
  return c;
}

// Imports the file (fixed format, else free); false when neither reads it.
bool imported(Import& s, const fs::path& f) { return s.load(f, 1) == 0 || s.load(f, 0) == 0; }

// A file with what the import writes in every form: a title, an objective with a constant
// and a leading negative term, empty and zero rows, every bound type, integer markers,
// a row of no entries that 0 does not meet, names the import repairs, tiny and large numbers.
const char* const kEdge =
    "NAME          Edge case  one\n"
    "ROWS\n"
    " N  COST\n"
    " L  LIM1\n"
    " G  LIM2\n"
    " E  MYEQN\n"
    " L  empty\n"
    " G  NEG\n"
    " G  ZEROG\n"
    "COLUMNS\n"
    "    x1        COST      -1.0         LIM1         1.0\n"
    "    x1        LIM2       1.0\n"
    "    MARKER    'MARKER'  'INTORG'\n"
    "    X-2       COST       2.5         LIM1         1e-300\n"
    "    X-2       MYEQN     -1.0\n"
    "    MARKER    'MARKER'  'INTEND'\n"
    "    x3        COST       0.1234567890123 MYEQN   1.0\n"
    "    x3        NEG       -3e+25\n"
    "    9Y        LIM2       7.0         NEG         -1\n"
    "RHS\n"
    "    RHS       COST      -4.5         LIM1         4.0\n"
    "    RHS       LIM2      -1.0         MYEQN        -0.0\n"
    "    RHS       NEG       -2.0         ZEROG        1.0\n"
    "BOUNDS\n"
    " UP BND       x1         4.0\n"
    " MI BND       X-2\n"
    " UP BND       X-2        -1\n"
    " FR BND       x3\n"
    " FX BND       9Y         2.5\n"
    " BV BND       x1\n"
    "ENDATA\n";

TEST(MpsImage, CompilesAsTheTextForEveryFileOfTheTree) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(QUIRN_SOURCE_DIR) / "tests"))
    if (e.is_regular_file() && e.path().extension() == ".mps") files.push_back(e.path());
  const fs::path edge = "image_edge.mps";
  std::ofstream(edge) << kEdge;
  files.push_back(edge);
  int used = 0;
  for (const fs::path& f : files) {
    // both precedences of a leading minus; an operator stack of 5 takes the rows symbol by
    // symbol (and sends a bound, which needs 6, back to the text)
    for (auto [unarym, oplimit] : {std::pair{1, 0}, {0, 0}, {1, 5}, {0, 5}}) {
      Import a, b;
      a.L.UNARYM = b.L.UNARYM = unarym;
      a.L.CMPLIM1 = b.L.CMPLIM1 = oplimit;
      if (!imported(a, f)) continue;
      ASSERT_TRUE(imported(b, f)) << f;
      rlsimage_(b.L);  // b compiles its text
      const Compiled fromimage = compiled(a), fromtext = compiled(b);
      EXPECT_EQ(fromtext.used, 0) << f;
      EXPECT_TRUE(fromimage == fromtext) << f << " unary minus " << unarym << " operators " << oplimit;
      EXPECT_EQ(a.L.IMGBLK, 0) << f;  // one compile's worth
      used += fromimage.used > 0;
      if (f == edge && oplimit == 0) {
        EXPECT_EQ(fromimage.used, (int32_t)fromimage.stmts.size() - 1) << "the edge file, whole";
      }
    }
  }
  fs::remove(edge);
  EXPECT_GE(used, 120);  // most files compile from their images
}

TEST(MpsImage, StandsOnlyForTheTextItWasMadeWith) {
  const fs::path f = fs::path(QUIRN_SOURCE_DIR) / "tests" / "data" / "netlib" / "afiro.mps";
  Import a, b;
  ASSERT_EQ(a.load(f, 1), 0);
  ASSERT_EQ(b.load(f, 1), 0);
  // a digit of the text changed in place: same length, other model
  const int32_t len = textlen_(a.W, a.L);
  int32_t at = 0;
  for (int32_t p = len; p >= 1 && at == 0; --p)
    if (txtget(a.W, a.L, p) >= '1' && txtget(a.W, a.L, p) <= '8') at = p;
  ASSERT_GT(at, 0);
  for (Import* s : {&a, &b}) txtput(s->W, s->L, at, (char)(txtget(s->W, s->L, at) + 1));
  rlsimage_(b.L);
  const Compiled edited = compiled(a), fromtext = compiled(b);
  EXPECT_EQ(edited.used, 0);
  EXPECT_TRUE(edited == fromtext);
}

TEST(MpsImage, AStatementItCannotCompileSendsTheCompileBackToTheText) {
  // an operator stack of two: the first row fails in the image as in the text, and the
  // text's compile gives its message (one session at a time: the terminal is the session's)
  const fs::path f = fs::path(QUIRN_SOURCE_DIR) / "tests" / "data" / "netlib" / "afiro.mps";
  auto run = [&](bool image, Compiled& c) {
    Import s;
    EXPECT_EQ(s.load(f, 1), 0);
    if (!image) rlsimage_(s.L);
    s.L.CMPLIM1 = 2;
    c = compiled(s);
    EXPECT_EQ(s.L.IMGBLK, 0);
    return s.terminal();
  };
  Compiled fromimage, fromtext;
  const std::string withimage = run(true, fromimage), withtext = run(false, fromtext);
  EXPECT_TRUE(fromimage == fromtext);
  EXPECT_NE(fromimage.err, 0);
  EXPECT_EQ(withimage, withtext);
  EXPECT_NE(withimage.find("operator stack"), std::string::npos) << withimage;
}

}  // namespace
