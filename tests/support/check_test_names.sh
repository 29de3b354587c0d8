#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the names of the whole suite as gtest_discover_tests registered them in BUILD_DIR:
# no name carries an object's raw bytes (a test parameter without PrintTo prints as
# "N-byte object <...>", different in every build), and no suite name is used by two test
# executables. Reads the lists the build wrote; running ctest here would replace the log
# that the ctest running this check holds open.
# Usage: check_test_names.sh BUILD_DIR
set -euo pipefail
build=$1

# The lists ctest reads now: the CTestTestfile.cmake files reached from the top one through
# subdirs(), so those a removed folder left behind in an old build are not read.
lists=()
testfiles=("$build/CTestTestfile.cmake")
while ((${#testfiles[@]} > 0)); do
  file=${testfiles[0]}
  testfiles=("${testfiles[@]:1}")
  [[ -f $file ]] || continue
  dir=$(dirname "$file")
  while IFS= read -r sub; do
    [[ $sub == /* ]] || sub=$dir/$sub
    testfiles+=("$sub/CTestTestfile.cmake")
  done < <(sed -n 's/^subdirs("\(.*\)")$/\1/p' "$file")
  while IFS= read -r include; do
    list=${include%_include.cmake}_tests.cmake
    [[ -f $list ]] && lists+=("$list")
  done < <(sed -n 's/^include("\(.*_include\.cmake\)")$/\1/p' "$file")
done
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
