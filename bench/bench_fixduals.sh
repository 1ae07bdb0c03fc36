#!/usr/bin/env bash
# The pass after the solve that gives the duals of the variables the structural analysis
# fixed, as the model grows: n variables, every even one fixed at 1 by a row of its own, one
# row over the odd ones.
#   S /1..n/: X; MAX = @SUM(S(I): X(I));
#   @FOR(S(I) | @MOD(I, 2) #EQ# 0: [FIX] X(I) = 1);
#   [CAP] @SUM(S(I) | @MOD(I, 2) #EQ# 1: X(I)) <= 5;
# For each n, the processor time from the end of the solve (and of the matrix copy GO builds
# then) to the solution read back (phase times of QUIRN_PHASES=1; best of RUNS runs, 3), the whole run's processor time, and the
# growth exponent between consecutive sizes. Each run is limited (LIMIT seconds of wall time)
# and checked: exit status 0, "Global optimal" and the objective n/2 + 5. The exit status is 1
# when any run failed.
#   bash bench/bench_fixduals.sh [BUILD_DIR] [SIZES]     (sizes "2000 4000 8000 16000")
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
sizes="${2:-2000 4000 8000 16000}"
limit="${LIMIT:-600}"
runs="${RUNS:-3}"
quirn="$build/quirn"
[ -x "$quirn" ] || { echo "no program at $quirn" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '%8s %12s %12s %9s  %s\n' n "after solve" "whole run" exponent check
prev_n=""; prev_t=""; fail=0
for n in $sizes; do
  cat >go.in <<EOF
MODEL:
SETS:
S /1..$n/: X;
ENDSETS
MAX = @SUM(S(I): X(I));
@FOR(S(I) | @MOD(I, 2) #EQ# 0: [FIX] X(I) = 1);
[CAP] @SUM(S(I) | @MOD(I, 2) #EQ# 1: X(I)) <= 5;
END
SET TERSEO 1
GO
QUIT
EOF
  want=$((n / 2 + 5))
  best=""; whole=""; check=ok
  for ((r = 0; r < runs; ++r)); do
    QUIRN_PHASES=1 /usr/bin/time -f "%U %S" -o t.txt timeout -k 5 "$limit" "$quirn" <go.in >out.txt 2>err.txt
    rc=$?
    c="$(awk -v w="$want" -v rc="$rc" '/Global optimal solution found/ { s = 1 } /Objective value:/ { v = $3 }
      END { if (rc != 0) print "exit" rc; else if (!s) print "status"; else if (v - w > 1e-6 * w || w - v > 1e-6 * w) print "obj=" v; else print "ok" }' out.txt)"
    if [ "$c" != ok ]; then check="$c"; continue; fi
    # processor seconds between the phases "solved" (or the matrix copy GO builds after it)
    # and "solution read"
    t="$(awk '{ for (i = 1; i <= NF; ++i) if ($i == "cpu") c = $(i + 1) }
      /^solved / { a = c; s = 1 } /^matrix copied / { if (s) a = c } /^solution read / { b = c }
      END { printf "%.4f\n", b - a }' err.txt)"
    w="$(tail -n 1 t.txt | awk '{ printf "%.3f\n", $1 + $2 }')"
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$t"; fi
    if [ -z "$whole" ] || awk -v a="$w" -v b="$whole" 'BEGIN { exit !(a < b) }'; then whole="$w"; fi
  done
  if [ "$check" != ok ]; then
    printf '%8d %12s %12s %9s  %s\n' "$n" FAIL FAIL - "$check"
    fail=1; prev_n=""; continue
  fi
  ex=-
  [ -n "$prev_n" ] && ex="$(awk -v a="$prev_t" -v b="$best" -v m="$prev_n" -v n="$n" \
    'BEGIN { if (a < 1e-4) a = 1e-4; if (b < 1e-4) b = 1e-4; printf "%.2f", log(b / a) / log(n / m) }')"
  printf '%8d %11.4fs %11.3fs %9s  %s\n' "$n" "$best" "$whole" "$ex" "$check"
  prev_n="$n"; prev_t="$best"
done
exit "$fail"
