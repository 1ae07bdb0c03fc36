#!/usr/bin/env bash
# Random linear and integer models (tests/peer/random_models.py, fixed seeds) solved by GO
# and by glpsol on their MathProg twins through go_peer.sh: same status and objective to
# 1e-6 relative. The set must hold optimal, infeasible and unbounded models. Seeds listed in
# random_known_failing.txt (one seed a line, "#" comments) are left out. Exit 77 (skipped)
# without glpsol or python3.
# Usage: random_peer.sh QUIRN-BINARY [FIRST-SEED LAST-SEED]
set -u
# a run's time limit: a minute, times the build's factor (QUIRN_TIME_FACTOR, five under the sanitizers)
limit=$((60 * ${QUIRN_TIME_FACTOR:-1}))
here="$(cd "$(dirname "$0")" && pwd)"
bin="$1"; first="${2:-1}"; last="${3:-72}"
command -v glpsol >/dev/null 2>&1 || { echo "glpsol is not installed (package glpk-utils)"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed"; exit 77; }
top="$(mktemp -d)"
trap 'rm -rf "$top"' EXIT
dir="$top/models"; work="$top/glpk"
mkdir "$dir" "$work"
python3 "$here/random_models.py" "$dir" "$first" "$last" || exit 1
skipped=0
while read -r seed _; do
  case "$seed" in ''|'#'*) continue ;; esac
  f="$(printf '%s/rnd%03d' "$dir" "$seed")"
  if [ -f "$f.txt" ]; then rm -f "$f.txt" "$f.mod" "$f.feas"; skipped=$((skipped + 1)); fi
done <"$here/random_known_failing.txt"
# glpsol's outcome of each twin as NAME.expect ("optimal VALUE", "infeasible", "unbounded").
# When the simplex leaves it open (no dual feasible solution: unbounded, or no feasible point
# at all), the twin without an objective decides.
glpk() {  # glpsol on $1; prints optimal VALUE, infeasible, unbounded or open
  (cd "$work" && timeout "$limit" glpsol --math "$1" -o sol.txt >glpsol.log 2>&1) || { echo failed; return; }
  awk '/^Status:/ { s = $2 " " $3 } /^Objective:/ { v = $4 }
       END { if (s ~ /OPTIMAL/) print "optimal", v
             else if (s ~ /EMPTY|INFEAS/) print "infeasible"
             else if (s ~ /UNBND|UNBOUNDED/) print "unbounded"
             else print "open" }' "$work/sol.txt" >"$work/outcome"
  grep -q "HAS NO PRIMAL FEASIBLE\|INTEGER INFEASIBLE" "$work/glpsol.log" && echo infeasible >"$work/outcome"
  grep -q "HAS UNBOUNDED" "$work/glpsol.log" && echo unbounded >"$work/outcome"
  cat "$work/outcome"
}
for mod in "$dir"/rnd*.mod; do
  name="${mod%.mod}"
  peer="$(glpk "$mod")"
  if [ "$peer" = open ]; then
    case "$(glpk "$name.feas")" in
      optimal*) peer=unbounded ;;
      infeasible) peer=infeasible ;;
      *) peer="glpsol cannot decide" ;;
    esac
  fi
  [ "$peer" = failed ] && { echo "FAIL $(basename "$name"): glpsol failed"; cat "$work/glpsol.log"; exit 1; }
  echo "$peer" >"$name.expect"
  rm -f "$mod" "$name.feas"
done
# Four shares of the models checked side by side, to keep the check short.
status=0
pids=()
mkdir "$top"/share{0,1,2,3}
k=0
for f in "$dir"/rnd*.txt; do
  mv "$f" "${f%.txt}.expect" "$top/share$((k % 4))/"
  k=$((k + 1))
done
for share in 0 1 2 3; do
  bash "$here/go_peer.sh" "$bin" "$top/share$share" >"$work/peer$share.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$work"/peer[0-3].log >"$work/peer.log"
cat "$work/peer.log"
# The outcomes that both solvers agreed on, by kind.
count() { grep -o "ok rnd[0-9]*: $1" "$work/peer.log" | wc -l; }
opt="$(count optimal)"; inf="$(count infeasible)"; unb="$(count unbounded)"
echo "random models: $opt optimal, $inf infeasible, $unb unbounded agree; $skipped known failing left out"
if [ "$status" -eq 0 ] && { [ $((opt + inf + unb)) -lt 50 ] || [ "$inf" -eq 0 ] || [ "$unb" -eq 0 ]; }; then
  echo "FAIL: the set must hold 50 or more models with optimal, infeasible and unbounded ones"
  status=1
fi
exit $status
