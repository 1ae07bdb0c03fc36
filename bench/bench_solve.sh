#!/usr/bin/env bash
# GO's whole run (generate, load, solve, report with TERSEO 1) beside the clp command on the
# MPS file of the same model, in one run: the production-planning model at the given sizes
# (products x 20 plants x 24 periods) and its infeasible variant, the N x N transportation
# model, and the largest Netlib problems (bench/data/netlib-large, through bench/bench_lp.sh:
# RMPS + GO beside four clp methods, each optimum checked against its published value). Each
# time is the best of three runs; each line prints GO's time, clp's with its dual (-dualS),
# primal (-primalS) and barrier (-barrier) methods, glpsol's where it is sensible, the ratio
# of GO to `clp -dualS` and to the best clp method, GO's simplex iterations beside clp's, and
# the program's phase times (QUIRN_PHASES=1). At its end it runs bench/bench_int.sh on the
# integer models named (all of bench/int by default).
# Every run is limited to LIMIT seconds of wall time (300; then it is killed) and checked: a
# run that ends with another exit status than 0, or is stopped at the limit, shows FAIL with
# the reason and has no time; GO's status and objective must agree with every peer's that
# finished (objective to relative 1e-6, GO printing seven digits), else the line says
# MISMATCH. The exit status is 1 when a GO run failed or an answer disagreed.
#   bash bench/bench_solve.sh [BUILD_DIR] [PLAN_SIZES] [TRANSP_SIZES] [NETLIB_COUNT] [INT_MODELS]
# e.g. bash bench/bench_solve.sh build "250 500 1000" "300 1000" 10; the default is quick. An
# empty list leaves its part out: bash bench/bench_solve.sh build "" "" 10 "" runs the Netlib
# part alone. Times are wall seconds, or processor seconds (user + system) with METRIC=cpu,
# the steadier measure on a busy machine.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/transp_model.sh"
. "$root/bench/plan-gen.sh"
build="$(cd "${1:-$root/build}" && pwd)"
plans="${2-250}"
transps="${3-300}"
nnet="${4-5}"
ints="${5-all}"
metric="${METRIC:-wall}"
limit="${LIMIT:-300}"
quirn="$build/quirn"
command -v clp >/dev/null || { echo "the clp command is needed (package coinor-clp)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0

# Three limited runs of the command (standard input from $1): prints the least time (wall,
# or user + system with METRIC=cpu) in seconds, or "FAIL:why" when a run ended with another
# exit status than 0 or at the limit. The last run's output stays in out.txt.
best3() {
  local in="$1"; shift
  local t rc best="" why=""
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %U %S" -o t.txt timeout -k 5 "$limit" "$@" <"$in" >out.txt 2>&1
    rc=$?
    if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then why="limit"; continue; fi
    if [ "$rc" != 0 ]; then why="exit$rc"; continue; fi
    t="$(tail -n 1 t.txt | awk -v m="$metric" '{ print m == "cpu" ? $2 + $3 : $1 }')"
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$t"; fi
  done
  if [ -n "$why" ]; then echo "FAIL:$why"; else echo "$best"; fi
}
# The status and objective in out.txt: "OPT value", "INF", "UNB" or "OTHER", for GO's output
# (go), the clp command's (clp) or glpsol's (glp).
answer() {
  case "$1" in
    go) awk '/Global optimal solution found/ { s = "OPT" } /No feasible solution found/ { s = "INF" }
          /[Uu]nbounded/ { s = "UNB" } /Objective value:/ { v = $3 }
          END { if (s == "") s = "OTHER"; print s, (s == "OPT" ? v : "") }' out.txt ;;
    clp) awk '/^Optimal objective/ { s = "OPT"; v = $3 } /^Primal infeasible/ || /^Infeasible/ { s = "INF" }
          /^Dual infeasible/ { s = "UNB" } /^Stopped/ { s = "OTHER" }
          END { if (s == "") s = "OTHER"; print s, (s == "OPT" ? v : "") }' out.txt ;;
    glp) awk '/OPTIMAL LP SOLUTION FOUND|INTEGER OPTIMAL SOLUTION FOUND/ { s = "OPT" }
          /HAS NO PRIMAL FEASIBLE SOLUTION|PROBLEM HAS NO INTEGER FEASIBLE/ { s = "INF" }
          /HAS UNBOUNDED SOLUTION/ { s = "UNB" }
          / obj = / { for (i = 1; i <= NF; ++i) if ($i == "obj" && $(i + 1) == "=") v = $(i + 2) }
          END { if (s == "") s = "OTHER"; print s, (s == "OPT" ? v : "") }' out.txt ;;
  esac
}
# "" when two answers ("STATUS [value]") agree, else a note.
agree() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ")
    if (x[1] != y[1]) { print x[1] "/" y[1]; exit }
    if (x[1] != "OPT") exit
    d = x[2] - y[2]; if (d < 0) d = -d; m = y[2] < 0 ? -y[2] : y[2]
    if (d > 1e-6 * (m > 1 ? m : 1)) print x[2] "/" y[2] }'
}
ratio() {
  case "$1$2" in *FAIL*) printf '%s' -; return ;; esac
  awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.2f", a / b }'
}
num() { case "$1" in FAIL*) printf '%7s' FAIL ;; *) printf '%7.2f' "$1" ;; esac; }

# one model: go.in drives the program, MPS the file clp and glpsol read; label names the line
compare() {
  local label="$1" mps="$2" glp="${3:-}"
  local go cd cp cb gl best its cits goans notes="" a m t
  go="$(best3 go.in "$quirn")"
  goans="$(answer go)"
  its="$(awk '/Total solver iterations:/ { print $4 }' out.txt | tail -n 1)"
  [[ "$go" == FAIL* ]] && { notes+=" GO:${go#FAIL:}"; failed=1; }
  declare -A res=()
  for m in dualS primalS barrier; do
    t="$(best3 /dev/null clp "$mps" "-$m")"
    res[$m]="$t"
    if [[ "$t" == FAIL* ]]; then notes+=" $m:${t#FAIL:}"; continue; fi
    a="$(agree "$goans" "$(answer clp)")"
    [ -n "$a" ] && { notes+=" MISMATCH-$m:$a"; failed=1; }
    [ "$m" = dualS ] && cits="$(awk '/^Optimal objective|^Primal infeasible|^Dual infeasible/ {
      for (i = 1; i <= NF; ++i) if ($(i + 1) ~ /^iterations/) v = $i } END { print v }' out.txt)"
  done
  cd="${res[dualS]}"; cp="${res[primalS]}"; cb="${res[barrier]}"
  gl="-"
  if [ -n "$glp" ] && command -v glpsol >/dev/null; then
    gl="$(best3 /dev/null glpsol $glp)"
    if [[ "$gl" == FAIL* ]]; then notes+=" glpsol:${gl#FAIL:}"
    else a="$(agree "$goans" "$(answer glp)")"; [ -n "$a" ] && { notes+=" MISMATCH-glpsol:$a"; failed=1; }; fi
  fi
  best="$(printf '%s\n%s\n%s\n' "$cd" "$cp" "$cb" | grep -v FAIL | sort -n | head -n 1)"
  printf '%-22s %s %s %s %s' "$label" "$(num "$go")" "$(num "$cd")" "$(num "$cp")" "$(num "$cb")"
  if [ "$gl" = - ]; then printf ' %7s' -; else printf ' %s' "$(num "$gl")"; fi
  printf ' %6s %6s %8s %8s  %s\n' "$(ratio "$go" "$cd")" "$(ratio "$go" "${best:-FAIL}")" "${its:-?}" \
    "${cits:-?}" "${goans}${notes:+ ;}${notes}"
  QUIRN_PHASES=1 timeout -k 5 "$limit" "$quirn" <go.in 2>&1 >/dev/null | sed 's/^/    /' || true
}
header() {
  printf '%-22s %7s %7s %7s %7s %7s %6s %6s %8s %8s  %s\n' model "GO s" "dualS" "primalS" "barrier" \
    glpsol "x dual" "x best" "GO its" "clp its" "GO's answer; failures"
}

header
for np in $plans; do
  for kind in feasible infeasible; do
    write_plan "$np" 20 24 2048
    # the infeasible variant: capacities far below the hours the demand needs
    [ "$kind" = infeasible ] && sed -i 's/CAPH(L, T) = 1000 +/CAPH(L, T) = 100 +/' plan.txt &&
      sed -i 's/CAPH{l in PLANT, t in PER} := 1000 +/CAPH{l in PLANT, t in PER} := 100 +/' plan.mod
    # the MPS file through glpsol from the MathProg twin (fixed-format names every reader takes)
    glpsol --math plan.mod --check --wmps plan.mps >/dev/null 2>&1 || {
      (cat plan.txt; echo "SMPS plan.mps"; echo QUIT) | "$quirn" >/dev/null 2>&1; }
    (cat plan.txt; echo "SET TERSEO 1"; echo GO; echo QUIT) >go.in
    compare "plan $np $kind" plan.mps "--math plan.mod"
  done
done
for n in $transps; do
  write_transp_model "$n"
  write_transp_mod transp.mod "$n"
  glpsol --math transp.mod --check --wmps transp.mps >/dev/null 2>&1
  (cat model.txt; echo "SET TERSEO 1"; echo GO; echo QUIT) >go.in
  compare "transp $n" transp.mps "--math transp.mod"
done
# the largest Netlib problems, largest first, through RMPS + GO beside the clp methods, each
# optimum checked against the published one
if [ "${nnet:-0}" -gt 0 ]; then
  names="$(ls -S "$root"/bench/data/netlib-large/*.mps.bz2 | head -n "$nnet" | xargs -n 1 basename | sed 's/\.mps\.bz2$//' | tr '\n' ' ')"
  ONLY="$names" LIMIT="$limit" bash "$root/bench/bench_lp.sh" "$build" "$root/bench/data/netlib-large" || failed=1
fi
if [ -n "$ints" ] && [ -f "$root/bench/bench_int.sh" ]; then
  if [ "$ints" = all ]; then METRIC="$metric" bash "$root/bench/bench_int.sh" "$build"
  else METRIC="$metric" bash "$root/bench/bench_int.sh" "$build" $ints; fi || failed=1
fi
exit "$failed"
