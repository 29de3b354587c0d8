#!/usr/bin/env bash
# Checks the names of the whole suite as ctest lists it: no name carries an object's raw
# bytes (a test parameter without PrintTo prints as "N-byte object <...>", different in
# every build), and no suite name is used by two test executables.
# Usage: check_test_names.sh CTEST BUILD_DIR
set -euo pipefail
ctest=$1
build=$2
listing=$("$ctest" --test-dir "$build" -N -V)
grep -q 'gtest_filter=' <<<"$listing" || { echo "no GoogleTest cases listed in $build"; exit 1; }

status=0
if bytes=$(grep -E '^ +Test +#[0-9]+: .*-byte object <' <<<"$listing"); then
  echo "FAIL: these names show raw object bytes; give the parameter type a PrintTo:"
  echo "$bytes"
  status=1
fi

# "SUITE EXECUTABLE" once per pair, then every suite that more than one executable uses.
duplicates=$(sed -n 's/^[0-9]*: Test command: \([^ ]*\) "--gtest_filter=\([^.]*\)\..*/\2 \1/p' <<<"$listing" |
  sort -u | awk '{ n[$1]++; where[$1] = where[$1] " " $2 } END { for (s in n) if (n[s] > 1) print s ":" where[s] }')
if [[ -n $duplicates ]]; then
  echo "FAIL: suite names used by more than one test executable:"
  echo "$duplicates"
  status=1
fi
exit "$status"
