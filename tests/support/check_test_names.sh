#!/usr/bin/env bash
# Checks the names of the whole suite as gtest_discover_tests registered them in BUILD_DIR:
# no name carries an object's raw bytes (a test parameter without PrintTo prints as
# "N-byte object <...>", different in every build), and no suite name is used by two test
# executables. Reads the lists the build wrote; running ctest here would replace the log
# that the ctest running this check holds open.
# Usage: check_test_names.sh BUILD_DIR
set -euo pipefail
build=$1

# The lists ctest reads now (stale ones of removed targets are not included).
lists=()
while IFS= read -r include; do
  list=${include%_include.cmake}_tests.cmake
  [[ -f $list ]] && lists+=("$list")
done < <(find "$build" -name CTestTestfile.cmake -exec sed -n 's/^include("\(.*_include\.cmake\)")$/\1/p' {} +)
((${#lists[@]} > 0)) || { echo "no GoogleTest lists under $build"; exit 1; }

status=0
if bytes=$(sed -n 's/^add_test(\[=\[\(.*-byte object <.*\)\]=\] .*/\1/p' "${lists[@]}") && [[ -n $bytes ]]; then
  echo "FAIL: these names show raw object bytes; give the parameter type a PrintTo:"
  echo "$bytes"
  status=1
fi

# "SUITE EXECUTABLE" once per pair, then every suite that more than one executable uses.
duplicates=$(sed -n 's/^add_test(\[=\[.*\]=\]  *\([^ ]*\) \[==\[--gtest_filter=\([^.]*\)\..*/\2 \1/p' "${lists[@]}" |
  sort -u | awk '{ n[$1]++; where[$1] = where[$1] " " $2 } END { for (s in n) if (n[s] > 1) print s ":" where[s] }')
if [[ -n $duplicates ]]; then
  echo "FAIL: suite names used by more than one test executable:"
  echo "$duplicates"
  status=1
fi
exit "$status"
