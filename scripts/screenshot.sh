#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot from the real program: the editor with a sample record,
# framed by a real window manager (openbox) on a virtual display (Xvfb).
# Usage: scripts/screenshot.sh BUILD_DIR [OUT.png]   (default OUT: doc/screenshot.png)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [OUT.png]}" && pwd)
out=$(realpath -m "${2:-$here/doc/screenshot.png}")
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/debian-packages.txt)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A free display: Xvfb writes the number it took.
exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
# Nothing of the user's: a home of its own for openbox and Qt.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdotool search --class openbox >/dev/null 2>&1 && break; sleep 0.1; done

# The sample record of the manual's example, in a folder with a plain name for the picture
# (a temporary one when that name is taken).
records=/tmp/fleet
if mkdir -m 700 "$records" 2>/dev/null; then
  trap 'cleanup; rm -rf "$records"' EXIT
else
  records=$work
fi
"$build/tools/brevant-cfg" new "$records/lobby.cfg" --title "Lobby screen" --customer-id 1000 \
  --key-addr 65536 --hw-type 2 --style 1 --jpeg-addr -2
(cd "$records" && exec "$build/app/Brevant" lobby.cfg) >"$work/brevant.log" 2>&1 &
pids+=($!)
editor=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvo Config$' | head -1) \
  || { cat "$work/brevant.log" >&2; echo "no editor window" >&2; exit 1; }
xdotool windowactivate --sync "$editor" >/dev/null 2>&1 || true
sleep 1  # the record is opened once the window is shown; let it paint
mkdir -p "$(dirname "$out")"
import -silent -frame -window "$editor" "$out"
echo "wrote $out ($(identify -format '%wx%h' "$out"))"
