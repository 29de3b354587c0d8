#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what a build installs and the Debian package made from it.
# Usage: packaging/check.sh BUILD_DIR   (after the build; needs desktop-file-utils, appstream,
# shared-mime-info, dpkg-dev, file, man-db, librsvg2-bin and lintian). Everything happens in a temporary folder.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
app_id=org.brevant.Brevant
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "packaging check FAILED: $*" >&2; exit 1; }
ok() { echo "packaging check ok: $*"; }
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# quiet CMD...: runs CMD; any output (a warning too) or a failure fails the check.
quiet() {
  local out
  out=$("$@" 2>&1) || fail "$* exited $?: $out"
  [[ -z $out ]] || fail "$* says: $out"
}

version=$(sed -n 's/^Fixed\.ProductVersion=//p' "$source_dir/res/version.txt")
[[ -n $version ]] || fail "no Fixed.ProductVersion in res/version.txt"
gui=$(cache_value BREVANT_GUI)

# 1. Install into a temporary root, as a distribution would.
root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
usr=$root/usr
expected=(bin/brevant-cfg share/man/man1/brevant-cfg.1.gz share/brevant/manual/index.html
          share/brevant/manual/topic-20066.html share/brevant/manual/topic-3f107.html
          share/doc/brevant/copyright share/doc/brevant/changelog.gz)
if [[ $gui == ON ]]; then
  expected+=(bin/Brevant share/man/man1/Brevant.1.gz "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
             "share/mime/packages/$app_id.xml")
  for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
  expected+=("share/icons/hicolor/scalable/apps/$app_id.svg")
fi
for file in "${expected[@]}"; do
  [[ -f $usr/$file ]] || fail "not installed: /usr/$file"
done
ok "installed ${#expected[@]} files under $usr"
if [[ $gui == ON ]]; then
  # The lower-case names Debian users type lead to the editor and its page.
  [[ $(readlink "$usr/bin/brevant") == Brevant ]] || fail "/usr/bin/brevant is not a link to Brevant"
  [[ $(readlink "$usr/share/man/man1/brevant.1.gz") == Brevant.1.gz ]] \
    || fail "/usr/share/man/man1/brevant.1.gz is not a link to Brevant.1.gz"
  # Found as typed, also where man is case-sensitive (-I).
  [[ $(MANPATH=$usr/share/man man -I -w brevant 2>&1) == "$usr/share/man/man1/Brevant.1.gz" ]] \
    || fail "man -I -w brevant finds '$(MANPATH=$usr/share/man man -I -w brevant 2>&1)'"
  ok "brevant and man brevant lead to Brevant"
fi

[[ $("$usr/bin/brevant-cfg" --version) == *" $version" ]] || fail "installed brevant-cfg --version is not $version"
# The man pages: section 1 of this version, a NAME line that whatis reads, the sections a
# reader looks for, and nothing that man itself warns about.
pages=(brevant-cfg)
[[ $gui == ON ]] && pages+=(Brevant)
for page in "${pages[@]}"; do
  man=$usr/share/man/man1/$page.1.gz
  zcat "$man" >"$tmp/$page.1"
  grep -qi '^\.TH "\?'"$page"'"\? "\?1"\? .*'"$version" "$tmp/$page.1" \
    || fail "$page.1.gz is not the section 1 page of $page $version"
  [[ $(lexgrog "$man" 2>&1) == *": \"$page - "* ]] || fail "whatis cannot read $page.1.gz: $(lexgrog "$man" 2>&1)"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' 'SEE ALSO'; do
    grep -qx "\.SH $section" "$tmp/$page.1" || fail "$page.1.gz has no $section section"
  done
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns about $page.1.gz: $warnings"
done
grep -qx '\.SH EXAMPLES' "$tmp/brevant-cfg.1" || fail "brevant-cfg.1.gz has no EXAMPLES section"
ok "brevant-cfg --version and the man pages ${pages[*]}"

if [[ $gui == ON ]]; then
  desktop=$usr/share/applications/$app_id.desktop
  metainfo=$usr/share/metainfo/$app_id.metainfo.xml
  quiet desktop-file-validate "$desktop"
  ok "desktop-file-validate $app_id.desktop"
  appstreamcli validate --no-net "$metainfo" >"$tmp/as.log" 2>&1 \
    || { cat "$tmp/as.log"; fail "appstreamcli validate --no-net $app_id.metainfo.xml"; }
  ok "appstreamcli validate --no-net $app_id.metainfo.xml: $(tail -n 1 "$tmp/as.log")"
  # The tree check also follows the launchable to the installed desktop entry.
  appstreamcli validate-tree --no-net "$root" >"$tmp/as.log" 2>&1 \
    || { cat "$tmp/as.log"; fail "appstreamcli validate-tree --no-net"; }
  ok "appstreamcli validate-tree --no-net: $(tail -n 1 "$tmp/as.log")"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
  ok "metainfo release $version"

  for size in 16 32 48 64 128 256; do
    file -b "$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" | grep -q "^PNG image data, $size x $size," \
      || fail "the ${size}x$size icon is not a $size-pixel PNG"
  done
  svg=$usr/share/icons/hicolor/scalable/apps/$app_id.svg
  file -b "$svg" | grep -q "^SVG Scalable Vector Graphics image" || fail "the scalable icon is not an SVG: $(file -b "$svg")"
  # librsvg (what GNOME draws SVG icons with) reads it.
  rsvg-convert -w 128 -h 128 -o "$tmp/svg.png" "$svg" || fail "rsvg-convert cannot draw the scalable icon"
  file -b "$tmp/svg.png" | grep -q "^PNG image data, 128 x 128," || fail "rsvg-convert drew $(file -b "$tmp/svg.png")"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ $icon == "$app_id" ]] || fail "desktop entry names icon '$icon', installed is $app_id"
  ok "hicolor icons 16, 32, 48, 64, 128, 256 and scalable"

  # The file type: the database compiler accepts it, the globs arrive with their low weight,
  # and the desktop entry offers only types that are defined.
  mkdir "$tmp/share" && cp -r "$usr/share/mime" "$tmp/share/mime"
  quiet env XDG_DATA_DIRS="$tmp/share" update-mime-database "$tmp/share/mime"
  for glob in '*.cfg' '*.sdx'; do
    grep -qxF "10:application/x-orvo-config:$glob" "$tmp/share/mime/globs2" || fail "no weight-10 glob $glob"
  done
  IFS=';' read -r -a mime_types <<<"$(sed -n 's/^MimeType=//p' "$desktop")"
  ((${#mime_types[@]} > 0)) || fail "desktop entry offers no MimeType"
  for type in "${mime_types[@]}"; do
    grep -qxF "$type" "$tmp/share/mime/types" || fail "desktop entry offers $type, which no installed package defines"
  done
  ok "mime package and MimeType=${mime_types[*]}"
fi

# 2. The Debian package: built by CPack, its dependencies found by dpkg-shlibdeps, it holds
# exactly what cmake --install installs, and its programs run from where it is unpacked.
(cd "$build" && cpack -G DEB -B "$tmp/deb") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
deb=$tmp/deb/brevant_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls "$tmp/deb"; fail "no package $(basename "$deb")"; }
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* ]] || fail "Depends not filled in from the linked libraries: '$depends'"
if [[ $gui == ON ]]; then
  [[ $depends == *libqt6widgets6* ]] || fail "Depends lacks the Qt widgets library: '$depends'"
fi
ok "$(basename "$deb"): Depends: $depends"
if [[ $gui == ON ]]; then
  # F1's opener and Qt's Wayland plugin, wanted but not needed to run.
  recommends=$(dpkg-deb -f "$deb" Recommends)
  [[ $recommends == "xdg-utils, qt6-wayland" ]] || fail "Recommends is '$recommends', not 'xdg-utils, qt6-wayland'"
  ok "$(basename "$deb"): Recommends: $recommends"
fi
# apt can install it here (simulated): every dependency it names exists and is satisfiable.
apt-get install -s "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get install -s $(basename "$deb")"; }
v=${version//./\\.}
grep -Eq "^Inst brevant (\[[^]]*\] )?\($v |^brevant is already the newest version \($v\)" "$tmp/apt.log" \
  || { cat "$tmp/apt.log"; fail "apt would not install brevant $version"; }
ok "apt-get install -s $(basename "$deb")"

dpkg-deb -x "$deb" "$tmp/unpacked"
# Files and links, each link with where it points.
listing() { (cd "$1" && find . \( -type f -o -type l \) -printf '%p %l\n' | sort); }
listing "$root" >"$tmp/installed.txt"
listing "$tmp/unpacked" >"$tmp/packaged.txt"
diff -u "$tmp/installed.txt" "$tmp/packaged.txt" || fail "the package and cmake --install hold different files"
ok "package holds the $(wc -l <"$tmp/packaged.txt") installed files and links"
shopt -s nullglob
for program in "$tmp"/unpacked/usr/bin/*; do
  [[ -L $program ]] && continue
  ! ldd "$program" | grep 'not found' || fail "$(basename "$program") has unresolved libraries"
done
shopt -u nullglob
out=$("$tmp/unpacked/usr/bin/brevant-cfg" --version) || fail "unpacked brevant-cfg --version failed"
[[ $out == *" $version" ]] || fail "unpacked brevant-cfg --version says '$out', not $version"
ok "unpacked brevant-cfg --version: $out"
if [[ $gui == ON ]]; then
  out=$("$tmp/unpacked/usr/bin/brevant" --version) || fail "unpacked brevant --version failed"
  [[ $out == "Brevant $version" ]] || fail "unpacked brevant --version says '$out', not Brevant $version"
  ok "unpacked brevant --version: $out"
fi

# lintian, as a distribution would run it: no error and no warning, with no tag overridden.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 \
  || { cat "$tmp/lintian.log"; fail "lintian $(basename "$deb")"; }
cat "$tmp/lintian.log"
ok "lintian $(basename "$deb"): no error, no warning"
