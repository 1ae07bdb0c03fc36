#!/usr/bin/env bash
# A small model holds no more than one large page of the heap: the program asks for large
# pages on the first 2 MB of small blocks only, so that a model writing a few pages past them
# is not charged a whole second large page at its peak. A small linear model is solved while
# the session waits for its next command; the heap's large pages are then read from
# /proc/PID/smaps. Skipped (77) where the system gives no large pages on request.
# Usage: heap_pages.sh QUIRN-BINARY
set -u
bin="$1"
thp=/sys/kernel/mm/transparent_hugepage/enabled
grep -q '\[never\]' "$thp" 2>/dev/null && { echo "no large pages here"; exit 77; }
[ -r "$thp" ] || { echo "no large pages here"; exit 77; }
scratch="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; exec 3>&-; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkfifo in
"$bin" <in >out.txt 2>&1 &
pid=$!
exec 3>in
# a transportation model of 60 x 60 (a few hundred kilobytes of the solver's blocks)
{
  echo "MODEL:"
  echo "SETS: S /1..60/: CAP; D /1..60/: DEM; L(S, D): C, X; ENDSETS"
  echo "DATA: CAP = 100; DEM = 90; ENDDATA"
  echo "@FOR(L(I, J): C(I, J) = 1 + @MOD(I * 7 + J * 13, 17));"
  echo "MIN = @SUM(L: C * X);"
  echo "@FOR(S(I): @SUM(D(J): X(I, J)) <= CAP(I));"
  echo "@FOR(D(J): @SUM(S(I): X(I, J)) >= DEM(J));"
  echo "END"
  echo "TERSE"
  echo "GO"
  echo "MEM"
} >&3
# the memory report comes after the solution: the session then waits for its next command
for _ in $(seq 1 600); do
  grep -q "generator memory" out.txt && break
  sleep 0.1
done
grep -q "Objective value" out.txt || { echo "the model was not solved:"; cat out.txt; exit 1; }
huge=$(awk '/^[0-9a-f]+-[0-9a-f]+ / { heap = ($NF == "[heap]") } heap && /^AnonHugePages:/ { s += $2 } END { print s + 0 }' "/proc/$pid/smaps")
echo "QUIT" >&3
exec 3>&-
wait "$pid"
pid=""
echo "large pages of the heap: $huge kB"
[ "$huge" -le 2048 ] || { echo "more than one large page of the heap is held"; exit 1; }
