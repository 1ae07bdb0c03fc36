#!/usr/bin/env bash
# Sets up, builds and runs every test: unit and end-to-end tests, the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a short time.
# The job count is the machine's (the processors this process may run on). QUIRN_FUZZ_SECONDS
# is the fuzzers' time (60 s by default), QUIRN_DIFF_SECONDS the time the release build's
# differential check gives fresh random models beyond its fixed seeds (60 s by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${QUIRN_FUZZ_SECONDS:-60}"
diff_seconds="${QUIRN_DIFF_SECONDS:-60}"
bash "$root/scripts/setup.sh" --test </dev/null

echo "== build and test (release)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRN_WERROR=ON </dev/null >/dev/null
cmake --build "$root/build" -j"$jobs" </dev/null
release_log="$root/build/release-tests.log"
(cd "$root/build" && QUIRN_DIFF_SECONDS="$diff_seconds" ctest -j"$jobs" --output-on-failure --timeout 600 </dev/null) \
  | tee "$release_log"

echo "== build and test (address and undefined-behaviour sanitizers)"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUIRN_SANITIZE=ON </dev/null >/dev/null
cmake --build "$root/build-asan" -j"$jobs" </dev/null
# The leak checker does not walk thread-local storage: its walk of the dynamic TLS of the
# solver modules (MUMPS's, set up when a nonlinear solve first touches it) reads a stale slot
# and stops the checker itself with a fault, whatever the program did. (The list of the
# suppressions used would otherwise end the output of the tools the tests read.)
(cd "$root/build-asan" && QUIRN_DIFF_SECONDS=0 ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:use_tls=0:print_suppressions=0" UBSAN_OPTIONS=print_stacktrace=1 \
   ctest -j"$jobs" --output-on-failure --timeout 900 </dev/null)

echo "== fuzz targets (${fuzz_seconds}s in all)"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRN_FUZZ=ON </dev/null >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" </dev/null >/dev/null
bash "$root/tests/fuzz/run.sh" "$root/build-fuzz" "$fuzz_seconds"

# The release run above printed ctest's summary; repeat it as the closing line.
tail -n 3 "$release_log"
