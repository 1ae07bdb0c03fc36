// The entry of Clp's module (libbresk_clp.so), looked up by the library after loading it.
#include "bresk/abort_guard.h"
#include "bresk/modules.h"

#include <coin/ClpSimplex.hpp>

#include <type_traits>

namespace {

// Deletes the simplex model kept for ranging.
void releaseClp(ClpSimplex* s) { delete s; }

// Each entry of the module runs under the abort guard: a failed check inside Clp fails the
// call (the library's internal error, false, or nothing) instead of ending the session.
template <auto F>
struct Guard;
template <class R, class... A, R (*F)(A...)>
struct Guard<F> {
  static R call(A... a) {
    if constexpr (std::is_void_v<R>) {
      bresk::survive_abort([&] { F(a...); });
    } else {
      R r{};
      if (bresk::survive_abort([&] { r = F(a...); })) return r;
      if constexpr (std::is_same_v<R, bool>) return false;
      else return BRERR_INTERNAL;
    }
  }
};

}  // namespace

// The module's engine table.
extern "C" const void* bresk_clp_engine() {
  static const bresk::ClpEngine e = {Guard<bresk::clp_solve_lp>::call,          Guard<bresk::clp_objective_ranges>::call,
                                     Guard<bresk::clp_constraint_ranges>::call, Guard<releaseClp>::call,
                                     Guard<bresk::clp_find_iis>::call,          Guard<bresk::clp_find_ius>::call,
                                     Guard<bresk::clp_nlp_ranges>::call,        Guard<brmip::clpFixedLpDuals>::call,
                                     Guard<bresk::lapack_eigenvalues>::call,    Guard<brmip::clpFixedLpPoint>::call,
                                     Guard<brmip::clpRelaxationRay>::call,      Guard<brmip::clpFixedLpPointUnscaled>::call,
                                     Guard<brmip::clpPlainSearch>::call,        Guard<brmip::clpFixedLpPointPresolved>::call};
  return &e;
}
