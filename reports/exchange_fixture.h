// A session for the data-exchange tests: a master record, a work array, a solver
// environment and the terminal in a file; and the library's own optimum of an MPS file.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "language/reader.h"
#include "reports/exchange.h"
#include "solver/bindings.h"
#include "store/io.h"
#include "store/store.h"
#include "tests/unit/modeltext_fixture.h"

// A session with a solver environment and the terminal in a file.
struct Import {
  std::unique_ptr<MasterRecord> Lp = std::make_unique<MasterRecord>();
  // L is bound to the record that Lp owns; Lp is declared first, so it exists before L refers to
  // it.
  MasterRecord& L = *Lp;
  Work W;
  FILE* term = std::tmpfile();
  Import() {
    init_(L);
    // The work array holds one word more than the 2^22 that TOTWRD reports, and intmem_ runs only
    // after both are set.
    W.w.assign((size_t)(1 << 22) + 1, 0);
    L.TOTWRD = 1 << 22;
    intmem_(W, L);
    L.MAXLIN = 200;
    L.LINLEN = 76;
    // Standard output and error both go to the temporary file term; the destructor detaches them
    // before term is closed.
    trmstreams_(nullptr, term, term);
    createbresk_(L);
  }
  ~Import() {
    // The model is deleted only when a load created one.
    if (L.MODELHANDLE) FBRDELETEMODEL_(L.MODELHANDLE);
    deletebresk_(L);
    trmstreams_(nullptr, nullptr, nullptr);
    std::fclose(term);
  }
  int32_t load(const std::filesystem::path& file, int32_t format) {
    // st stays -1 unless loadmps_ writes a status.
    int32_t st = -1;
    loadmps_(W, L, file.c_str(), format, st);
    return st;
  }
  std::vector<std::string> lines() const { return storedlines(W, L); }
  std::string terminal() {
    // Buffered writes are flushed and the file is read from its start, so each call returns
    // everything written since the session began, not just the new output.
    std::fflush(term);
    std::rewind(term);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, term)) > 0) out.append(buf, n);
    return out;
  }
};

// The optimum the library finds for an MPS file; status out.
inline double optimum(const std::filesystem::path& file, int format, int& status) {
  int err = 0;
  // Environment and model are created without checking err; both are deleted below on every path.
  BRenv* env = BRcreateEnvProdCode(0, &err);
  BRmodel* md = BRcreateModel(env, &err);
  // NAN and status -1 remain when reading the file or solving fails.
  double obj = NAN;
  status = -1;
  if (BRreadMPSFile(md, file.c_str(), format) == 0) {
    int nint = 0, d = 0;
    // Only the seventh count, the integer columns, is kept; every other dimension lands in the
    // scratch d.
    BRgetDimensions(md, &d, &d, &d, &d, &d, &d, &nint, &d);
    // A model with any integer column is solved as a MIP, otherwise as a continuous problem.
    int r = nint > 0 ? BRsolveMIP(md) : BRoptimize(md, 0);
    if (r == 0) {
      BRgetSolutionStatus(md, &status);
      BRgetObjective(md, &obj);
    }
  }
  BRdeleteModel(&md);
  BRdeleteEnv(&env);
  return obj;
}


// The model that a text of the import states, read by the tests' own reader.
struct TextModel {
  bool minimise = true, hasobj = false;
  double objconst = 0.0;
  std::vector<std::string> vars;
  std::map<std::string, int> vix;
  std::map<int, double> cost;
  struct Row {
    std::map<int, double> a;
    std::string rel;
    double rhs = 0.0;
  };
  std::vector<Row> rows;
  // Bounds are lo, hi pairs, with ±1e30 standing for no bound.
  std::map<int, std::pair<double, double>> bounds;
  std::map<int, char> types;
  std::string error;

  // Gives each new name the next index and returns the old one for a known name: var("x"),
  // var("y"), var("x") give 0, 1, 0.
  int var(const std::string& n) {
    auto it = vix.find(n);
    if (it != vix.end()) return it->second;
    vars.push_back(n);
    return vix[n] = (int)vars.size() - 1;
  }
};

// Splits text into operators, numbers and names, taking <= and >= as one token: "3*x+y<=4" gives 3
// * x + y <= 4.
inline std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> t;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ') {
      ++i;
    } else if ((c == '<' || c == '>') && i + 1 < s.size() && s[i + 1] == '=') {
      t.push_back(s.substr(i, 2));
      i += 2;
    } else if (std::strchr("[];,()*+-=", c)) {
      t.push_back(std::string(1, c));
      ++i;
    } else if ((c >= '0' && c <= '9') || c == '.') {
      size_t j = i;
      while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
      // An E skips itself and the sign after it, so "2.5E+03" stays one token.
      if (j < s.size() && s[j] == 'E') j += 2;  // exponent sign
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      t.push_back(s.substr(i, j - i));
      i = j;
    } else {
      size_t j = i;
      while (j < s.size() && !std::strchr(" [];,()*+-=<>", s[j])) ++j;
      t.push_back(s.substr(i, j - i));
      i = j;
    }
  }
  return t;
}

inline bool isnum(const std::string& t) { return !t.empty() && ((t[0] >= '0' && t[0] <= '9') || t[0] == '.'); }

// Reads the text; error names the first statement it could not read.
inline TextModel readtext(const std::vector<std::string>& lines) {
  std::string all;
  // Lines are joined with nothing between them, so a statement may run across lines.
  for (auto& s : lines) all += s;
  TextModel m;
  auto t = tokens(all);
  size_t k = 0;
  // Only the first failure is kept, with the token index where it happened.
  auto fail = [&](const std::string& why) {
    if (m.error.empty()) m.error = why + " at token " + std::to_string(k);
  };
  auto signednum = [&]() {
    double sg = 1;
    if (t[k] == "-") {
      sg = -1;
      ++k;
    }
    return sg * std::stod(t[k++]);
  };
  while (k < t.size() && m.error.empty()) {
    if (t[k] == "TITLE") {
      while (k < t.size() && t[k] != ";") ++k;
      ++k;
    } else if (t[k] == "[") {
      k += 3;  // "[", name, "]"
      bool obj = false;
      if (t[k] == "MIN" || t[k] == "MAX") {
        obj = true;
        m.hasobj = true;
        m.minimise = t[k] == "MIN";
        // Skips MIN or MAX and the token after it.
        k += 2;
      }
      TextModel::Row r;
      // Objective terms add into cost; the terms of a constraint add into the new row.
      std::map<int, double>& a = obj ? m.cost : r.a;
      while (t[k] != ";" && t[k] != "<=" && t[k] != ">=" && t[k] != "=") {
        double sg = 1;
        if (t[k] == "+" || t[k] == "-") sg = t[k++] == "-" ? -1 : 1;
        double c = 1;
        if (isnum(t[k])) {
          c = std::stod(t[k++]);
          // A number with no * after it is taken as the constant: "MIN = 3*x + 5;" gives cost 3
          // for x and objconst 5.
          if (t[k] != "*") {  // the objective's constant
            m.objconst = sg * c;
            continue;
          }
          ++k;
        }
        // A name followed by * is a product of variables, which this reader rejects.
        if (t[k + 1] == "*") return fail("quadratic term"), m;
        a[m.var(t[k++])] += sg * c;
      }
      if (!obj) {
        r.rel = t[k++];
        r.rhs = signednum();
        m.rows.push_back(r);
      }
      if (t[k] != ";") return fail("row end"), m;
      ++k;
    } else if (t[k] == "@BIN" || t[k] == "@GIN") {
      m.types[m.var(t[k + 2])] = t[k] == "@BIN" ? 'B' : 'I';
      k += 5;
    } else if (t[k] == "@FREE") {
      m.bounds[m.var(t[k + 2])] = {-1e30, 1e30};
      k += 5;
    } else if (t[k] == "@BND") {
      // For "@BND(-1,x,4);" k moves to -1, signednum reads it, x sits at k+1, k+=3 reaches 4, and
      // k+=2 passes ) and ;.
      k += 2;
      double lo = signednum();
      int v = m.var(t[k + 1]);
      k += 3;
      double hi = signednum();
      m.bounds[v] = {lo, hi};
      k += 2;
    } else {
      fail("statement " + t[k]);
    }
  }
  return m;
}

// The text's model as a free MPS file (objective constant left out).
inline void writemps(const TextModel& m, const std::filesystem::path& file) {
  std::ofstream o(file);
  // Rows are named R0, R1… and columns V0, V1… by index, not by the text's names.
  o << "NAME T\nROWS\n N OBJ\n";
  for (size_t i = 0; i < m.rows.size(); ++i)
    o << " " << (m.rows[i].rel == "<=" ? 'L' : m.rows[i].rel == ">=" ? 'G' : 'E') << " R" << i << "\n";
  std::vector<std::vector<std::pair<std::string, double>>> col(m.vars.size());
  for (auto [j, c] : m.cost) col[(size_t)j].push_back({"OBJ", c});
  for (size_t i = 0; i < m.rows.size(); ++i)
    for (auto [j, c] : m.rows[i].a) col[(size_t)j].push_back({"R" + std::to_string(i), c});
  // 17 digits let every double read back unchanged.
  o.precision(17);
  o << "COLUMNS\n";
  for (size_t j = 0; j < m.vars.size(); ++j) {
    bool gin = m.types.count((int)j) && m.types.at((int)j) == 'I';
    // Integer markers wrap only columns typed I; binaries get BV bounds below.
    if (gin) o << " M1 'MARKER' 'INTORG'\n";
    if (col[j].empty()) o << " V" << j << " OBJ 0\n";  // a column with no entry still stands
    for (auto& [r, c] : col[j]) o << " V" << j << " " << r << " " << c << "\n";
    if (gin) o << " M2 'MARKER' 'INTEND'\n";
  }
  o << "RHS\n";
  for (size_t i = 0; i < m.rows.size(); ++i) o << " RHS R" << i << " " << m.rows[i].rhs << "\n";
  o << "BOUNDS\n";
  for (auto [j, b] : m.bounds) {
    // A lower bound at or below -1e30 is written as MI with no value; an upper bound is written
    // only when finite.
    o << (b.first <= -1e30 ? " MI BND V" : " LO BND V") << j;
    if (b.first > -1e30) o << " " << b.first;
    o << "\n";
    if (b.second < 1e30) o << " UP BND V" << j << " " << b.second << "\n";
  }
  for (auto [j, t] : m.types)
    if (t == 'B') o << " BV BND V" << j << "\n";
  o << "ENDATA\n";
}

// The optimum of the model that the import's text states (its constant included).
inline double textoptimum(const std::vector<std::string>& lines, int& status, std::string& error) {
  TextModel m = readtext(lines);
  error = m.error;
  if (!error.empty()) return NAN;
  std::filesystem::path f =
      std::filesystem::path(testing::TempDir()) / ("rmps_text_" + std::to_string(getpid()) + ".mps");
  writemps(m, f);
  // For MAX the costs are negated and the file rewritten, since it always minimises; maximising 2x
  // with x<=3 solves min -2x = -6, and -(-6) plus the constant is returned.
  if (!m.minimise) {  // the written file minimises: turn the objective
    for (auto& [j, c] : m.cost) c = -c;
    writemps(m, f);
  }
  double z = optimum(f, 0, status);
  return (m.minimise ? z : -z) + m.objconst;
}

