#!/usr/bin/env bash
# A session short of memory ends with the program's own error, never by a signal. A linear
# model (300 x 300 transportation, solved by Clp's module) runs under address-space limits
# from 50 MB up in steps of 25 MB until a run reaches the optimum. Every run must start
# and exit normally; among them must be runs whose memory ran out inside the solve ("error code: 2004"),
# where the failure is raised in a module and met by the library's entry point. Then an
# integer model (four rows of thirty binaries, solved by Cbc's module with a time limit) runs
# under limits from 70 MB to 130 MB, where Cgl's cut generators work close to the limit:
# every run must exit normally.
# Usage: memory_limits.sh QUIRN-BINARY
set -u
# a run's time limit: a minute, times the build's factor (QUIRN_TIME_FACTOR, five under the sanitizers)
limit=$((60 * ${QUIRN_TIME_FACTOR:-1}))
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
source "$here/../bench/transp_model.sh"
write_transp_model 300
{ cat model.txt; printf 'TERSE\nGO\nQUIT\n'; } >in.txt
status=0 in_solve=0 solved=0
for ((mb = 50; mb <= 2000; mb += 25)); do
  (ulimit -v $((mb * 1024)) && exec timeout "$limit" "$bin" <in.txt >out.txt 2>&1)
  rc=$?
  if [ $rc -ne 0 ]; then
    echo "limit $mb MB: exit status $rc"; tail -n 3 out.txt; status=1
  fi
  # the start needs a few megabytes: its probe of the work array must leave them to the array
  if ! grep -q '^:' out.txt; then
    echo "limit $mb MB: the session never started"; tail -n 3 out.txt; status=1
  fi
  grep -q 'error code: *2004' out.txt && in_solve=1
  if grep -q 'Objective value: *278356\.0' out.txt; then solved=1; break; fi
done
rm -f QUIRN.CNF   # the integer model runs with the default generator memory
for ((mb = 70; mb <= 130; mb += 20)); do
  (ulimit -v $((mb * 1024)) && exec timeout 60 "$bin" <"$here/data/mip_under_memory_limit.txt" >out.txt 2>&1)
  rc=$?
  if [ $rc -ne 0 ]; then
    echo "integer model, limit $mb MB: exit status $rc"; tail -n 3 out.txt; status=1
  fi
done
[ $solved = 1 ] || { echo "no limit up to 2000 MB reached the optimum"; status=1; }
[ $in_solve = 1 ] || { echo "no run ran out of memory inside the solve"; status=1; }
exit $status
