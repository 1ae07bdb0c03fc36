#!/usr/bin/env bash
# Real LPs through RMPS + GO beside the clp command on the same file: clp's dual simplex
# (-dualS), primal simplex (-primalS), barrier (-barrier) and its default (-solve). Every run
# is limited (LIMIT seconds of wall time, then it is killed) and checked: its exit status, its
# status and its objective against the published optimum of optima.tsv (relative 1e-6; GO
# prints seven significant digits). A run that fails any check counts as failed, never as a
# time. The time of a method is the least processor time (user + system) of its RUNS runs
# (3), the runs of the methods taking turns; its peak memory (maximum resident set) is the
# largest of them. Each line shows the times, GO's ratio to `clp -dualS` and to the best clp
# method that passed, and the peak memory of GO beside clp -dualS's; the geometric means of
# the ratios close each set. The exit status is 1 when any GO run failed.
#   bash bench/bench_lp.sh [BUILD_DIR] [SET_DIR...]
# SET_DIR is a folder of NAME.mps.bz2 (or NAME.mps) files and optima.tsv (name, optimum), by
# default bench/data/kennington and bench/data/netlib-large. ONLY="cre-a pds-02" measures
# those problems alone, METHODS="dualS primalS barrier solve" the clp methods run, and MXMEMB=N
# runs GO with a store of N MB (a QUIRN.CNF in the scratch directory; the program's default
# otherwise, with which a model too large for the store fails with message 62).
# e.g. LIMIT=300 RUNS=3 bash bench/bench_lp.sh build
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sets=("$@")
[ ${#sets[@]} -eq 0 ] && sets=("$root/bench/data/kennington" "$root/bench/data/netlib-large")
for k in "${!sets[@]}"; do sets[$k]="$(cd "${sets[$k]}" && pwd)" || exit 2; done
limit="${LIMIT:-600}"
runs="${RUNS:-3}"
only="${ONLY:-}"
methods="${METHODS:-dualS primalS barrier solve}"
quirn="$build/quirn"
[ -x "$quirn" ] || { echo "no program at $quirn" >&2; exit 2; }
command -v clp >/dev/null || { echo "the clp command is needed (package coinor-clp)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
[ -n "${MXMEMB:-}" ] && printf '! QUIRN Custom Configuration Data:\nMXMEMB=      %d\n' "$MXMEMB" >QUIRN.CNF

# One limited, timed run of the command, standard input from $1 (output in out.txt): prints
# "cpu peakMB exit". The processor time is bash's, to the millisecond (GNU time's own
# reading has hundredths, too coarse for the small files); the peak memory is GNU time's.
timed() {
  local in="$1"; shift
  local TIMEFORMAT='%3U %3S' rc
  { time /usr/bin/time -f "%M" -o t.txt timeout -k 5 "$limit" "$@" >out.txt 2>&1 <"$in"; } 2>cpu.txt
  rc=$?
  [ -s t.txt ] || echo 0 >t.txt
  awk -v rc="$rc" -v mem="$(tail -n 1 t.txt)" '{ printf "%.3f %d %d\n", $1 + $2, mem / 1024, rc }' cpu.txt
}
# The status and objective of a GO run's output: "OPT value", "INF", "UNB" or "OTHER".
go_answer() {
  awk '/Global optimal solution found|Local optimal solution found/ { s = "OPT" }
       /No feasible solution found/ { s = "INF" }
       /[Uu]nbounded/ { s = "UNB" }
       /Objective value:/ { v = $3 }
       END { if (s == "") s = "OTHER"; print s, (s == "OPT" ? v : "") }' out.txt
}
# The same for the clp command's output (its last summary line).
clp_answer() {
  awk '/^Optimal objective/ { s = "OPT"; v = $3 }
       /^Primal infeasible/ || /^Infeasible/ { s = "INF" }
       /^Dual infeasible/ { s = "UNB" }
       /^Stopped/ { s = "OTHER" }
       END { if (s == "") s = "OTHER"; print s, (s == "OPT" ? v : "") }' out.txt
}
# "ok" when the answer is the published optimum, else what was wrong.
check() {
  local rc="$1" st="$2" val="$3" want="$4"
  [ "$rc" = 124 ] || [ "$rc" = 137 ] && { echo "limit"; return; }
  [ "$rc" != 0 ] && { echo "exit$rc"; return; }
  [ "$st" != OPT ] && { echo "$st"; return; }
  awk -v g="$val" -v w="$want" 'BEGIN { d = g - w; if (d < 0) d = -d; a = w < 0 ? -w : w;
    print (d <= 1e-6 * (a > 1 ? a : 1)) ? "ok" : "obj=" g }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; if (a <= 0) a = 0.001; printf "%.2f", a / b }'; }

anyfail=0
for set in "${sets[@]}"; do
  [ -f "$set/optima.tsv" ] || { echo "no optima.tsv in $set" >&2; exit 2; }
  echo "== $(basename "$set"): processor seconds, best of $runs (limit $limit s wall a run); peak MB${MXMEMB:+; a store of $MXMEMB MB for GO}"
  printf '%-10s %9s' problem GO
  for m in $methods; do printf ' %9s' "$m"; done
  printf ' %7s %7s %7s %7s  %s\n' "x dualS" "x best" "GO MB" "clp MB" "checks"
  ld=0; lb=0; nd=0; nb=0; worst=0; worstname=
  while read -r name want; do
    [ -z "$name" ] && continue
    if [ -n "$only" ] && ! [[ " $only " == *" $name "* ]]; then continue; fi
    if [ -f "$set/$name.mps.bz2" ]; then bunzip2 -c "$set/$name.mps.bz2" >"$name.mps"
    elif [ -f "$set/$name.mps" ]; then cp "$set/$name.mps" .
    else echo "$name: no file" >&2; continue; fi
    printf 'RMPS %s.mps\nSET TERSEO 1\nGO\nQUIT\n' "$name" >go.in
    declare -A best=() mem=() bad=()
    for ((r = 0; r < runs; ++r)); do
      for m in GO $methods; do
        if [ "$m" = GO ]; then
          read -r t mb rc < <(timed go.in "$quirn"); read -r st val < <(go_answer)
        else
          read -r t mb rc < <(timed /dev/null clp "$name.mps" "-$m"); read -r st val < <(clp_answer)
        fi
        c="$(check "$rc" "$st" "$val" "$want")"
        if [ "$c" != ok ]; then bad[$m]="$c"; continue; fi
        if [ -z "${best[$m]:-}" ] || awk -v a="$t" -v b="${best[$m]}" 'BEGIN { exit !(a < b) }'; then best[$m]="$t"; fi
        if [ -z "${mem[$m]:-}" ] || [ "$mb" -gt "${mem[$m]}" ]; then mem[$m]="$mb"; fi
      done
    done
    # a method with a failed run shows what failed instead of a time
    for m in GO $methods; do [ -n "${bad[$m]:-}" ] && best[$m]=""; done
    show() { if [ -n "${best[$1]:-}" ]; then printf ' %9.3f' "${best[$1]}"; else printf ' %9s' "FAIL"; fi; }
    printf '%-10s' "$name"; show GO; for m in $methods; do show "$m"; done
    cbest=""
    for m in $methods; do
      [ -n "${best[$m]:-}" ] || continue
      if [ -z "$cbest" ] || awk -v a="${best[$m]}" -v b="$cbest" 'BEGIN { exit !(a < b) }'; then cbest="${best[$m]}"; fi
    done
    xd=-; xb=-
    if [ -n "${best[GO]:-}" ]; then
      if [ -n "${best[dualS]:-}" ]; then
        xd="$(ratio "${best[GO]}" "${best[dualS]}")"
        ld="$(awk -v s="$ld" -v x="$xd" 'BEGIN { print s + log(x) }')"; nd=$((nd + 1))
        if awk -v a="$xd" -v b="$worst" 'BEGIN { exit !(a > b) }'; then worst="$xd"; worstname="$name"; fi
      fi
      if [ -n "$cbest" ]; then
        xb="$(ratio "${best[GO]}" "$cbest")"
        lb="$(awk -v s="$lb" -v x="$xb" 'BEGIN { print s + log(x) }')"; nb=$((nb + 1))
      fi
    else
      anyfail=1
    fi
    notes=""
    for m in GO $methods; do [ -n "${bad[$m]:-}" ] && notes+=" $m:${bad[$m]}"; done
    printf ' %7s %7s %7s %7s  %s\n' "$xd" "$xb" "${mem[GO]:--}" "${mem[dualS]:--}" "${notes:-all ok}"
    unset best mem bad
    rm -f "$name.mps"
  done <"$set/optima.tsv"
  awk -v ld="$ld" -v nd="$nd" -v lb="$lb" -v nb="$nb" -v w="$worst" -v wn="$worstname" 'BEGIN {
    if (nd > 0) printf "geometric mean of GO / clp -dualS over %d problems: %.2f (worst %s %.2f)\n", nd, exp(ld / nd), wn, w
    if (nb > 0) printf "geometric mean of GO / best clp method over %d problems: %.2f\n", nb, exp(lb / nb) }'
done
exit "$anyfail"
