# SPDX-License-Identifier: MIT
# Sourced by the desktop tests: a virtual X display with a real window manager (openbox), its
# own home and XDG folders, and helpers that look at windows as a user sees them. A test that
# sets desktop=weston before sourcing this gets a Wayland desktop instead: weston on that X
# display (its X11 backend, which takes xdotool's keys and clicks), with the Wayland helpers
# below. Exits 77 (skipped) where a tool is missing.
set -euo pipefail
desktop=${desktop:-openbox}
if [[ $desktop == weston ]]; then tools=(Xvfb xdotool xprop weston weston-debug); else tools=(Xvfb openbox xdotool xprop xwininfo xclip); fi
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done

work=$(mktemp -d)
session_pids=()
cleanup() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE

# Ends the test with a message, and what the programs of the session wrote (in $work/*.log
# and $work/out) to tell why.
fail() {
  echo "FAIL: $*"
  local log
  for log in "$work"/*.log "$work"/out; do
    [[ -s $log ]] && { echo "--- ${log##*/}:"; tail -n 20 "$log"; }
  done
  exit 1
}

# Polls `command...` every 50 ms for up to `seconds`; true once it succeeds.
poll() {
  local seconds=$1; shift
  local tries=$((seconds * 20))
  while ((tries-- > 0)); do "$@" && return 0; sleep 0.05; done
  return 1
}

# A free display (Xvfb writes the number it took), then the window manager on it.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
session_pids+=($!)
poll 10 grep -q '^[0-9][0-9]*$' "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
# On a busy machine the number can come before the server takes clients: wait until it answers
# (-noreset: a client that leaves, this one included, must not reset the server under the next).
poll 10 sh -c 'xprop -root >/dev/null 2>&1' || fail "Xvfb does not answer on $DISPLAY"
if [[ $desktop == weston ]]; then
  # No lock screen, panel or on-screen keyboard: only the windows of the program. Drawn in
  # software (pixman): no graphics driver needed.
  printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'locking=false' 'panel-position=none' 'animation=none' \
    'startup-animation=none' '[input-method]' 'path=/bin/true' >"$work/weston.ini"
  weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --socket=wayland-brevant --width=1000 \
    --height=740 --debug >"$work/weston.log" 2>&1 &
  session_pids+=($!)
  export WAYLAND_DISPLAY=wayland-brevant QT_QPA_PLATFORM=wayland
  poll 30 eval 'weston-debug scene-graph 2>/dev/null | grep -q "^Output"' || fail "weston did not start"
  # The pointer enters weston's window, so that weston follows it from now on.
  xdotool mousemove 1020 765 mousemove 500 370
else
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  session_pids+=($!)
  poll 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start: $(cat "$work/openbox.log")"
fi

# Wayland: the surfaces as the compositor shows them (weston's scene graph).
scene() { weston-debug scene-graph 2>/dev/null; }
# "x y width height" of the top-level window with this title, from where weston shows it.
toplevel() {
  scene | grep -A1 "top-level window '$1'" |
    sed -n 's/.*position: (\(-\?[0-9]*\), \(-\?[0-9]*\)) -> (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2 \3 \4/p' |
    head -1 | { read -r x0 y0 x1 y1 && echo "$x0 $y0 $((x1 - x0)) $((y1 - y0))"; }
}
toplevel_exists() { [[ -n $(toplevel "$1") ]]; }
toplevel_at() { [[ $(toplevel "$1" | cut -d' ' -f1,2) == "$2" ]]; }
# The number of popup menus shown.
popups() { scene | grep -c "role xdg_popup" || true; }
# Whether the program $app_pid shows its pointer: the pointer is over one of its windows, and
# the program follows it (it takes clicks from now on).
pointer_over_program() { scene | grep -q "role wl_pointer-cursor, PID $app_pid,"; }

# The id of the visible window with exactly this name (waits up to 30 s).
window_named() { timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Whether a visible window with exactly this name exists.
window_exists() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# The frame of a window as "x y width height": its client area where the X server has it
# (xwininfo's absolute corner; xdotool adds the frame offset once more) and the window
# manager's frame extents around it.
frame_of() {
  local info x y w h
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  local extents left right top bottom
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  [[ -n $extents ]] || extents=0,0,0,0
  IFS=, read -r left right top bottom <<<"$extents"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Whether no visible window with exactly this name exists.
gone() { ! window_exists "$1"; }

# Open menus: the visible override-redirect windows of the program $app_pid.
menus() {
  local w n=0
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    xwininfo -id "$w" | grep -q "Override Redirect State: yes" && n=$((n + 1))
  done
  echo "$n"
}
menu_open() { (($(menus) == 1)); }
no_menu() { (($(menus) == 0)); }

# Whether window $1 is the active window (the one with the keyboard).
is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# Waits until process $1 has ended (up to 30 s: a hang, not a slow machine); one that has
# ended and waits for this script to collect it counts as ended.
ended() { ! kill -0 "$1" 2>/dev/null || [[ $(ps -o stat= -p "$1") == Z* ]]; }
process_gone() { poll 30 ended "$1"; }

# Whether message box $1 says $2, read as a user reads it: a triple click on its text (right
# of the icon, level with its middle) selects it, and the X selection then holds it. A busy
# program may see the three clicks as fewer (a double click selects a word): then the person
# clicks again, and so does this.
selection() { timeout 5 xclip -o -selection primary 2>/dev/null || true; }
box_says() {
  local info x y try
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  wanted_selection=$2
  for try in 1 2 3 4 5; do
    xdotool mousemove $((x + 66)) $((y + 19)) click --repeat 3 --delay 80 1
    poll 5 selection_is_wanted && return 0
  done
  return 1
}
selection_is_wanted() { [[ $(selection) == "$wanted_selection" ]]; }

# Takes a screenshot of the whole screen into $BREVANT_SHOTS/NAME.png when that is set.
screenshot() {
  [[ -n ${BREVANT_SHOTS:-} ]] || return 0
  command -v import >/dev/null || return 0
  mkdir -p "$BREVANT_SHOTS"
  import -window root "$BREVANT_SHOTS/$1.png"
}
