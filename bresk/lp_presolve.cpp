// The choices for a linear solve that follow from the shape of the matrix: Clp's presolve,
// its duplicate-column pass, the cost perturbation and the method.
#include "bresk/internal.h"

#include <algorithm>
#include <type_traits>

namespace bresk {

// Clp's presolve drops a row it finds redundant from each of its columns by a search of
// the column's list, so a column in L rows that fall away one by one (a bound written
// again in every row, the same row many times) costs it L * L steps before any pivot: a
// million such rows would take hours. The simplex without presolve takes one pass over
// such a model, and no model short of this length is affected.
bool presolve_fits(const LpArrays& a) {
  constexpr int kLongestColumn = 20000;
  const int n = static_cast<int>(a.colstart.size()) - 1;
  for (int j = 0; j < n; ++j)
    if (a.colstart[j + 1] - a.colstart[j] > kLongestColumn) return false;
  return true;
}

// The longest row of the matrix and, when it is dense, whether a thousand or more of its
// columns share one ratio of cost to coefficient.
LpShape lp_shape(const LpArrays& a) {
  LpShape sh;
  std::vector<int> len(a.rowlb.size(), 0);
  for (int i : a.rowidx) ++len[i];
  for (double v : a.value) sh.unit = sh.unit && (v == 1.0 || v == -1.0 || v == 0.0);
  if (len.empty()) return sh;
  const auto top = std::max_element(len.begin(), len.end());
  sh.longest = *top;
  if (!dense_row(sh.longest)) return sh;
  const int r = static_cast<int>(top - len.begin());
  const int n = static_cast<int>(a.colstart.size()) - 1;
  std::vector<double> ratio;
  ratio.reserve(static_cast<size_t>(sh.longest));
  for (int j = 0; j < n; ++j)
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p)
      if (a.rowidx[p] == r && a.value[p] != 0.0) ratio.push_back(a.cost[j] / a.value[p]);
  std::sort(ratio.begin(), ratio.end());
  constexpr size_t kTiedColumns = 1000;
  for (size_t g = 0; g < ratio.size() && !sh.tied;) {
    size_t e = g + 1;
    while (e < ratio.size() && ratio[e] == ratio[g]) ++e;
    sh.tied = e - g >= kTiedColumns;
    g = e;
  }
  return sh;
}

// True for a row of 20,000 entries or more. On such a row the dual simplex meets the
// columns that share a ratio of cost to coefficient (a few distinct costs, or columns that
// differ by a factor) a dozen at a time unless their costs are perturbed, which Clp's own
// choice leaves out: n / 15 iterations of n steps each. Clp's duplicate-column pass removes
// each duplicate from such a row by a search of the row.
bool dense_row(int longest) { return longest >= 20000; }

// True for a model the primal simplex with sprint solves faster than the dual: at least
// 50,000 columns, ten times as many columns as rows, and no dense row (over a dense row
// each sprint pass prices nearly every column, and the primal takes tens of thousands of
// iterations where the dual takes a few). Between ten and twenty times, only a matrix of
// ones (a transportation or assignment model), as in Clp's own choice: on other models
// of that shape (the Kennington cre models, 11 columns a row) the sprint takes nearly
// twice the dual's iterations and three times its time.
bool wide_model(int ncols, int nrows, int longest, bool unit) {
  const int64_t c = ncols, r = nrows;
  return ncols >= 50000 && c >= 10 * r && (unit || c >= 20 * r) && !dense_row(longest);
}

// A start for a model with a free column in many rows (a mean over all the others, GLPK's
// "huge" example): Clp's presolve substitutes such a column out of its doubleton rows one
// at a time, each a pass over the column (minutes at 16,000 rows), and without presolve
// the simplex from the slack basis takes one iteration, each a pass over the column, for
// every free column it must bring into the basis. Each short free column is matched with
// the shortest of its rows that no other has taken: those columns basic and those rows'
// slacks at their bounds, a basis near triangular that factorises in one pass (with the
// long column in it, every elimination would update its long row: the square of its
// length). The long free columns are left to the simplex, one iteration each. Empty when
// no free column is in kLongFree rows or more.
std::vector<std::pair<int, int>> free_column_start(const LpArrays& a) {
  constexpr int kLongFree = 1000;
  const int n = static_cast<int>(a.colstart.size()) - 1;
  std::vector<int> free;
  bool longone = false;
  for (int j = 0; j < n; ++j)
    if (a.collb[j] <= -1e30 && a.colub[j] >= 1e30 && a.colstart[j + 1] > a.colstart[j]) {
      free.push_back(j);
      longone = longone || a.colstart[j + 1] - a.colstart[j] >= kLongFree;
    }
  std::vector<std::pair<int, int>> pairs;
  if (!longone) return pairs;
  std::stable_sort(free.begin(), free.end(), [&](int p, int q) {
    return a.colstart[p + 1] - a.colstart[p] < a.colstart[q + 1] - a.colstart[q];
  });
  std::vector<int> len(a.rowlb.size(), 0);
  for (int i : a.rowidx) ++len[i];
  std::vector<char> taken(a.rowlb.size(), 0);
  for (int j : free) {
    if (a.colstart[j + 1] - a.colstart[j] >= kLongFree) break;
    int best = -1;
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) {
      const int i = a.rowidx[p];
      if (a.value[p] != 0.0 && !taken[i] && (best < 0 || len[i] < len[best])) best = i;
    }
    if (best < 0) continue;
    taken[best] = 1;
    pairs.push_back({j, best});
  }
  return pairs;
}

// The simplex's path depends on the order of the columns: ties in its pricing and ratio
// tests, and the perturbation of each cost, go by position. An order grouped by rows (the
// order of a model file written block by block) lets the factorisation and the pricing see
// the model's blocks; a generated model puts the columns of the objective first, which on
// multicommodity models (the Kennington pds set) costs a fifth more iterations. A counting
// sort on each column's first row: linear in the nonzeros.
std::vector<int> first_row_order(const LpArrays& a) {
  const int n = static_cast<int>(a.colstart.size()) - 1;
  const int nr = static_cast<int>(a.rowlb.size());
  std::vector<int> first(n, nr);
  bool sorted = true;
  for (int j = 0; j < n; ++j) {
    for (int p = a.colstart[j]; p < a.colstart[j + 1]; ++p) first[j] = std::min(first[j], a.rowidx[p]);
    if (j > 0 && first[j] < first[j - 1]) sorted = false;
  }
  if (sorted) return {};
  std::vector<int> start(static_cast<size_t>(nr) + 2, 0);
  for (int j = 0; j < n; ++j) ++start[first[j] + 1];
  for (int i = 0; i <= nr; ++i) start[i + 1] += start[i];
  std::vector<int> order(n);
  for (int j = 0; j < n; ++j) order[start[first[j]]++] = j;
  return order;
}

void permute_columns(LpArrays& a, const std::vector<int>& order) {
  const size_t n = order.size();
  std::vector<int> start(n + 1, 0);
  for (size_t k = 0; k < n; ++k) start[k + 1] = start[k] + a.colstart[order[k] + 1] - a.colstart[order[k]];
  // each array of the matrix through one fresh array of its own size, the old one given
  // back before the next is taken
  auto entries = [&](auto& v) {
    std::remove_reference_t<decltype(v)> w(v.size());
    for (size_t k = 0; k < n; ++k)
      std::copy(v.begin() + a.colstart[order[k]], v.begin() + a.colstart[order[k] + 1], w.begin() + start[k]);
    v.swap(w);
  };
  entries(a.rowidx);
  entries(a.value);
  a.colstart.swap(start);
  std::vector<double> w(n);
  for (std::vector<double>* v : {&a.collb, &a.colub, &a.cost}) {
    for (size_t k = 0; k < n; ++k) w[k] = (*v)[order[k]];
    v->swap(w);
  }
}

} // namespace bresk
