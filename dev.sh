#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ./dev.sh run   installs what is missing, builds, starts the editor
# ./dev.sh test  installs what is missing, builds, runs the whole test suite
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
build=${BREVANT_BUILD_DIR:-$here/build}
jobs=$(nproc)
# Warnings are errors in the project's own builds, the fuzz build that test starts included.
export BREVANT_WERROR=ON

install_missing() {
  local missing=()
  local line pkg
  while read -r line; do
    pkg=${line%%#*}  # a comment may follow the name
    pkg=${pkg//[[:space:]]/}
    [[ -z $pkg ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < scripts/debian-packages.txt
  ((${#missing[@]} == 0)) && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tests ctest did not run, each with the reason it printed (the line after gtest's
# "Skipped", else the last line of its output), shown at the end of the run.
skipped=()
run_suite() {
  local log=$build/ctest-output.log
  (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") | tee "$log"
  local name reason
  while IFS= read -r name; do
    reason=$(awk -v t="$name" '
      /^[0-9]+\/[0-9]+ Test: / { cur = substr($0, index($0, "Test: ") + 6); said = ""; next }
      cur != t { next }
      /^<end of output>$/ { print said; exit }
      /^-+$/ || /^Output:$/ { next }
      prev ~ /: Skipped$/ { print; exit }
      NF { said = $0 }
      { prev = $0 }' "$build/Testing/Temporary/LastTest.log")
    skipped+=("$name [$(basename "$build")]: ${reason:-no reason given}")
  done < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
}
report_skipped() {
  if ((${#skipped[@]} == 0)); then
    echo "No test was skipped."
    return
  fi
  echo "Skipped tests (they did not run):"
  printf '  %s\n' "${skipped[@]}"
}

configure_and_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANT_WERROR=ON "$@"
  cmake --build "$build" -j "$jobs"
}

# The README's from-source commands, as written there, in a fresh copy of the sources (the
# files git tracks) with nothing of ours in the environment: what a person building the
# sources gets. They install into a temporary root instead of the system.
build_as_readme() (
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir "$tmp/src"
  git ls-files -z | xargs -0 cp --parents -t "$tmp/src"
  sed -n '/^<!-- from-source/,/^<!-- end of from-source/p' README.md \
    | sed -n '/^```/,/^```/{/^```/d;s/^sudo //;p}' >"$tmp/commands.sh"
  [[ -s $tmp/commands.sh ]] || { echo "README.md: no from-source commands" >&2; return 1; }
  echo "The README's from-source build:" && cat "$tmp/commands.sh"
  (cd "$tmp/src" && env -u BREVANT_WERROR DESTDIR="$tmp/root" bash -euo pipefail "$tmp/commands.sh")
  "$tmp"/root/usr/local/bin/brevant-cfg --version
  # What that configure found comes with the README's apt line on a fresh system.
  tests/doc/readme_packages.sh . "$tmp/src/build"
)

case "${1:-}" in
  run)
    install_missing
    configure_and_build -DBREVANT_TESTS=OFF
    exec "$build/app/Brevant"
    ;;
  test)
    install_missing
    trap report_skipped EXIT
    configure_and_build -DBREVANT_TESTS=ON
    run_suite
    packaging/check.sh "$build"
    build_as_readme
    # The whole suite again under ASan and UBSan: the first error ends its test. The
    # suppressions name only leaks inside system libraries (Qt's font setup).
    export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
    export LSAN_OPTIONS=suppressions=$here/tests/sanitizers/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    fuzz_build=$build-fuzz
    build=$build-sanitize
    configure_and_build -DBREVANT_TESTS=ON -DBREVANT_SANITIZE=ON
    run_suite
    # A short pass of every fuzz target (clang and libFuzzer) from its seed corpus.
    BREVANT_FUZZ_BUILD_DIR=$fuzz_build BREVANT_JOBS=$jobs fuzz/run.sh "${BREVANT_FUZZ_SECONDS:-20}"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 64
    ;;
esac
