#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's apt line installs exactly the packages scripts/debian-packages.txt marks
# "# build". Given a build folder configured as the README says, also: every program, CMake
# package and pkg-config library that configure found comes from one of those packages or
# from what they depend on, as a fresh Debian 12 gets them from apt.
# Usage: readme_packages.sh SOURCE_DIR [README_BUILD_DIR]
set -euo pipefail
source_dir=$1
build_dir=${2:-}
fail() { echo "FAIL: $*"; exit 1; }

marked=$(sed -n 's/^\([a-z0-9][a-z0-9.+-]*\)[[:space:]]*#[[:space:]]*build[[:space:]]*$/\1/p' \
  "$source_dir/scripts/debian-packages.txt" | sort)
[[ -n $marked ]] || fail "scripts/debian-packages.txt marks no package \"# build\""
# The line that installs packages by name (the other one installs the built package file).
lines=$(grep -c '^sudo apt install [a-z]' "$source_dir/README.md" || true)
[[ $lines == 1 ]] || fail "README.md has $lines lines 'sudo apt install PACKAGE...', not one"
readme=$(sed -n 's/^sudo apt install \([a-z]\)/\1/p' "$source_dir/README.md" | tr ' ' '\n' | sed '/^$/d' | sort)
if [[ $readme != "$marked" ]]; then
  echo "README.md's apt line and the packages marked \"# build\" differ (< README, > list):"
  diff <(echo "$readme") <(echo "$marked") || true
  exit 1
fi
echo "README.md installs the $(wc -l <<<"$marked") packages marked \"# build\""
[[ -n $build_dir ]] || exit 0

# What a fresh system has after the apt line: the essential packages and the marked ones, with
# their closure over Depends and Pre-Depends among the installed packages (an alternative or a
# virtual package counts when it is installed).
essential=$(dpkg-query -W -f='${Package} ${Essential}\n' | sed -n 's/ yes$//p')
closure=$(
  dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Provides}\t${Depends}, ${Pre-Depends}\n' |
    awk -F'\t' -v start="$(tr '\n' ' ' <<<"$marked $essential")" '
      function bare(name) { sub(/^[ \t]+/, "", name); sub(/[ \t(:].*$/, "", name); return name }
      $2 ~ /^ii/ {
        installed[$1] = 1
        deps[$1] = $4
        n = split($3, provided, ",")
        for (i = 1; i <= n; i++) if ((v = bare(provided[i])) != "") providers[v] = providers[v] " " $1
      }
      END {
        n = split(start, queue, " ")
        for (i = 1; i <= n; i++) seen[queue[i]] = 1
        for (head = 1; head <= n; head++) {
          m = split(deps[queue[head]], groups, ",")
          for (g = 1; g <= m; g++) {
            k = split(groups[g], alternatives, "|")
            for (a = 1; a <= k; a++) {
              name = bare(alternatives[a])
              if (name == "") continue
              candidates = (name in installed ? name : "") " " providers[name]
              c = split(candidates, each, " ")
              for (j = 1; j <= c; j++)
                if (each[j] != "" && !(each[j] in seen)) { seen[each[j]] = 1; queue[++n] = each[j] }
            }
          }
        }
        for (p in seen) print p
      }')

# The package that holds a file, through links and the merged /usr.
owner() {
  local file path
  file=$(readlink -f "$1")
  for path in "$file" "${file/#\/usr\/bin\//\/bin\/}" "${file/#\/usr\/lib\//\/lib\/}"; do
    dpkg-query -S "$path" 2>/dev/null | sed -n '1s/:.*//p' | tr -d ' ' | grep . && return 0
  done
  return 1
}

cache=$build_dir/CMakeCache.txt
[[ -f $cache ]] || fail "no $cache"
checked=0
missing=()
# Programs, CMake packages (their configuration file) and the pkg-config libraries.
while IFS= read -r entry; do
  name=${entry%%:*}
  value=${entry#*=}
  case $entry in
    *_INCLUDE_DIR:*) continue ;;
    *_DIR:PATH=/usr/*)
      value=$(find "$value" -maxdepth 1 \( -name '*Config.cmake' -o -name '*-config.cmake' \) | head -1) ;;
    pkgcfg_lib_*:FILEPATH=/usr/* | *:FILEPATH=/usr/bin/*) ;;
    *) continue ;;
  esac
  [[ -n $value ]] || fail "$name: no configuration file"
  package=$(owner "$value") || fail "$name: no package holds $value"
  package=${package%%,*}
  checked=$((checked + 1))
  grep -qx "$package" <<<"$closure" || missing+=("$name=$value ($package)")
done <"$cache"
((checked > 10)) || fail "only $checked files found by configure in $cache"
if ((${#missing[@]} > 0)); then
  echo "configure found these in packages the README's apt line does not install:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "the $checked programs and packages configure found come with the README's apt line"
