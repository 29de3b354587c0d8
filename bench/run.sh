#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks and runs them all, then prints each ratio against its floor and goal.
#   bench/run.sh                 (build dir: ./build-bench, or $BREVANT_BENCH_BUILD)
# BREVANT_BENCH_FILES sets the folder size for verify (default 100000), BREVANT_BENCH_LINES
# the lines for apply (default 10000), BREVANT_BENCH_DIR where their files are made
# (default: /dev/shm, else the temp folder; for apply the temp folder, on the disk).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BREVANT_BENCH_BUILD:-$root/build-bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DBREVANT_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_record bench_verify bench_apply
have_start=0
if cmake --build "$build" --target help | grep -q '^bench_start:'; then
  cmake --build "$build" -j2 --target bench_start
  have_start=1
fi

run() {   # name binary
  echo "== $1"
  "$2" --benchmark_counters_tabular=true --benchmark_out="$out/$1.json" --benchmark_out_format=json
}
run record "$build/bench/bench_record"
run verify "$build/bench/bench_verify"
run apply "$build/bench/bench_apply"
if ((have_start)); then
  run start "$build/bench/bench_start"
else
  echo "== start: skipped (the editor app/Brevant is not built)"
fi

echo
files_in=${BREVANT_BENCH_DIR:-"/dev/shm or the temp folder; for apply the temp folder"}
echo "== ratios against the floors measured in the same run (files in $files_in)"
for f in "$out"/*.json; do
  sed -n 's/^ *"\(name\|ratio\|cfile_loop_ratio\|lock_ratio\|floor_speedup\|speedup\|peer_ratio\|records_per_s\|one_at_a_time_per_s\|apply_speedup\|time_ratio\|memory_ratio\|items_per_second\)": "\{0,1\}\([^",]*\)"\{0,1\},\{0,1\}$/\1 \2/p' "$f"
done | awk '
  $1 == "name" { name = $2; next }
  $1 == "items_per_second" { printf "%-44s %14.0f per second\n", name, $2; next }
  $1 == "ratio" { printf "%-44s verify (1 thread) / floor   = %6.3f (goal <= 1.25)\n", name, $2; next }
  $1 == "cfile_loop_ratio" { printf "%-44s CFile loop / floor          = %6.3f (the file layer alone)\n", name, $2; next }
  $1 == "lock_ratio" { printf "%-44s floor with the shared lock / floor = %6.3f (the lock alone)\n", name, $2; next }
  $1 == "floor_speedup" { printf "%-44s floor / floor on every core  = %6.3f (the most threads can gain here)\n", name, $2; next }
  $1 == "speedup" { printf "%-44s floor / verify (threads)    = %6.3f (goal >= 1.6 on two cores)\n", name, $2; next }
  $1 == "peer_ratio" { printf "%-44s Python peer / verify        = %6.2f (goal >= 10)\n", name, $2; next }
  $1 == "records_per_s" { printf "%-44s apply: %.0f records per second\n", name, $2; next }
  $1 == "one_at_a_time_per_s" { printf "%-44s saved one at a time: %.0f records per second\n", name, $2; next }
  $1 == "apply_speedup" { printf "%-44s apply / one at a time       = %6.2f (goal >= 5 on a disk)\n", name, $2; next }
  $1 == "time_ratio" { printf "%-44s time / floor    = %.3f (goal <= 1.2)\n", name, $2; next }
  $1 == "memory_ratio" { printf "%-44s memory / floor  = %.3f (goal <= 1.2)\n", name, $2; next }'
