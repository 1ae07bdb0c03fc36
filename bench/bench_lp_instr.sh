#!/usr/bin/env bash
# Instructions, not seconds: RMPS + GO beside `clp -dualS` on the same file, each run once under
# valgrind's callgrind, which counts the instructions a run executes whatever else the machine
# is doing (a busy machine moves processor times by half and more; these counts by under 0.1%).
# Each count is split into Clp's own solve (ClpSimplex::initialSolve and all it calls: presolve,
# simplex, postsolve) and the rest of the run (for GO the MPS reader, the model text, compile,
# analysis, loading, the library's checks and the reports; for clp its MPS reader). Each line
# shows both splits, GO's ratio to clp overall and for the solve alone, and the ratio GO would
# have with its solve and clp's rest. Every GO run's status and objective are checked against
# optima.tsv (relative 1e-6), and a run that fails counts as failed, never as a count. Geometric
# means close each set. Instruction ratios run above time ratios: the front end's instructions
# are cheaper in time than the simplex's (fewer cache misses), so these show where the
# instructions go, and bench_lp.sh what they cost. The exit status is 1 when any run failed.
#   bash bench/bench_lp_instr.sh [BUILD_DIR] [SET_DIR]
# SET_DIR holds NAME.mps.bz2 (or NAME.mps) files and optima.tsv; bench/data/kennington by default.
# ONLY="cre-a pds-02" measures those alone. A file takes about forty times its run's seconds.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
set_dir="$(cd "${2:-$root/bench/data/kennington}" && pwd)" || exit 2
only="${ONLY:-}"
quirn="$build/quirn"
[ -x "$quirn" ] || { echo "no program at $quirn" >&2; exit 2; }
for c in clp valgrind callgrind_annotate; do
  command -v "$c" >/dev/null || { echo "the $c command is needed (packages coinor-clp, valgrind)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs the command under callgrind (standard input from $1, output in out.txt) and prints its
# instructions in all and those of ClpSimplex::initialSolve with all it calls.
counted() {
  local in="$1"; shift
  valgrind --tool=callgrind --callgrind-out-file=cg.out "$@" <"$in" >out.txt 2>/dev/null || { echo "0 0"; return; }
  local all solve
  all="$(callgrind_annotate cg.out 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')"
  solve="$(callgrind_annotate --inclusive=yes cg.out 2>/dev/null |
    awk '/ClpSimplex::initialSolve/ { gsub(",", "", $1); print $1; exit }')"
  echo "${all:-0} ${solve:-0}"
}
# "ok" when GO's output holds an optimum at the published value, else what was wrong.
go_check() {
  awk -v w="$1" '/Global optimal solution found/ { s = 1 } /Objective value:/ { v = $3 }
    END { if (!s) { print "status"; exit } d = v - w; if (d < 0) d = -d; a = w < 0 ? -w : w;
          print (d <= 1e-6 * (a > 1 ? a : 1)) ? "ok" : "obj=" v }' out.txt
}

echo "== $(basename "$set_dir"): instructions (1e6) of one run under callgrind, RMPS + GO beside clp -dualS"
printf '%-10s %9s %9s %9s %9s %7s %7s %7s  %s\n' problem "GO solve" "GO rest" "clp solv" "clp rest" "x all" "x solve" "x if" "check"
la=0; ls=0; li=0; n=0; anyfail=0
while read -r name want; do
  [ -z "$name" ] && continue
  if [ -n "$only" ] && ! [[ " $only " == *" $name "* ]]; then continue; fi
  if [ -f "$set_dir/$name.mps.bz2" ]; then bunzip2 -c "$set_dir/$name.mps.bz2" >"$name.mps"
  elif [ -f "$set_dir/$name.mps" ]; then cp "$set_dir/$name.mps" .
  else echo "$name: no file" >&2; continue; fi
  printf 'RMPS %s.mps\nSET TERSEO 1\nGO\nQUIT\n' "$name" >go.in
  read -r gall gsolve < <(counted go.in "$quirn")
  c="$(go_check "$want")"
  read -r call csolve < <(counted /dev/null clp "$name.mps" -dualS)
  if [ "$c" != ok ] || [ "$gsolve" = 0 ] || [ "$csolve" = 0 ]; then
    printf '%-10s %s\n' "$name" "FAIL (GO: $c; clp's solve counted: $csolve)"
    anyfail=1
    rm -f "$name.mps"; continue
  fi
  read -r xa xs xi < <(awk -v ga="$gall" -v gs="$gsolve" -v ca="$call" -v cs="$csolve" \
    'BEGIN { printf "%.3f %.3f %.3f\n", ga / ca, gs / cs, (gs + ca - cs) / ca }')
  awk -v nm="$name" -v ga="$gall" -v gs="$gsolve" -v ca="$call" -v cs="$csolve" -v xa="$xa" -v xs="$xs" -v xi="$xi" \
    'BEGIN { printf "%-10s %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f %7.2f  ok\n", nm, gs / 1e6, (ga - gs) / 1e6, cs / 1e6, (ca - cs) / 1e6, xa, xs, xi }'
  la="$(awk -v s="$la" -v x="$xa" 'BEGIN { print s + log(x) }')"
  ls="$(awk -v s="$ls" -v x="$xs" 'BEGIN { print s + log(x) }')"
  li="$(awk -v s="$li" -v x="$xi" 'BEGIN { print s + log(x) }')"
  n=$((n + 1))
  rm -f "$name.mps" cg.out
done <"$set_dir/optima.tsv"
[ "$n" -gt 0 ] && awk -v la="$la" -v ls="$ls" -v li="$li" -v n="$n" 'BEGIN {
  printf "geometric means over %d problems: all %.3f, solve %.3f, GO solve + clp rest %.3f\n", n, exp(la / n), exp(ls / n), exp(li / n) }'
exit "$anyfail"
