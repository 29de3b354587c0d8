#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor on a desktop with a real window manager (openbox under Xvfb), driven as a person
# would: it starts centred with its frame as one window of a process named Brevant; the About
# box opens from the system menu centred over it; a click on the editor brings the About box
# forward so Escape closes it; a text field's Menu key opens its edit menu; Move from the
# system menu follows the arrow keys and its Enter never reaches the dialog; Alt+F4 ends the
# process at once (within BREVANT_EXIT_WITHIN_MS when that is set). Skipped (77) without the
# tools. BREVANT_SHOTS=DIR keeps screenshots.
program=$1
source "$(dirname "$0")/desktop_session.sh"

# Whether the frame "x y w h" is centred over "x y w h" (integer halves may differ by one).
centred_over() {
  local fx fy fw fh ox oy ow oh
  read -r fx fy fw fh <<<"$1"
  read -r ox oy ow oh <<<"$2"
  local dx=$(((2 * fx + fw) - (2 * ox + ow))) dy=$(((2 * fy + fh) - (2 * oy + oh)))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
visible_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
# Open menus: the program's visible override-redirect windows.
menus() {
  local w n=0
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    xwininfo -id "$w" | grep -q "Override Redirect State: yes" && n=$((n + 1))
  done
  echo "$n"
}
menu_open() { (($(menus) == 1)); }
no_menu() { (($(menus) == 0)); }
gone() { ! window_exists "$1"; }
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q =; }
frame_is() { [[ $(frame_of "$1") == "$2" ]]; }

"$program" >"$work/out" 2>&1 &
app_pid=$!
session_pids+=("$app_pid")
editor=$(window_named "Orvo Config") || fail "no editor window"
[[ $(ps -o comm= -p "$app_pid") == Brevant ]] || fail "process is named $(ps -o comm= -p "$app_pid")"
[[ $(visible_windows) == 1 ]] || fail "more than one window"
xdotool windowfocus --sync "$editor"
# The window manager has framed it; the frame is centred on the screen (no panels here).
poll 5 framed "$editor"
screen="0 0 $(xdotool getdisplaygeometry)"
editor_centred() { centred_over "$(frame_of "$editor")" "$screen"; }
poll 2 editor_centred || fail "editor frame $(frame_of "$editor") not centred on $screen"
screenshot editor

# The system menu from the keyboard: Shift+F10 on the Open button (Tab from Input File, Output File).
xdotool key Tab Tab shift+F10
poll 5 menu_open || fail "no system menu on Shift+F10"
screenshot system-menu
xdotool key a
about=$(window_named "About Brevant") || fail "no About box from the system menu"
poll 5 framed "$about"
about_centred() { centred_over "$(frame_of "$about")" "$(frame_of "$editor")"; }
poll 2 about_centred ||
  fail "About frame $(frame_of "$about") not centred over the editor's $(frame_of "$editor")"
screenshot about

# A click on the editor, then Escape: the About box has the keyboard again and closes.
read -r ex ey ew eh <<<"$(frame_of "$editor")"
xdotool mousemove $((ex + 40)) $((ey + eh - 20)) click 1
sleep 0.3
xdotool key Escape
poll 5 gone "About Brevant" || fail "Escape after a click on the editor left the About box open"
window_exists "Orvo Config" || fail "the editor went with the About box"

# The Menu key in the Title Name field opens the field's own edit menu (ending with About).
xdotool windowfocus --sync "$editor"
read -r ex ey ew eh <<<"$(frame_of "$editor")"
xdotool key Tab Tab Tab
xdotool key Menu
poll 5 menu_open || fail "no menu on the Menu key"
screenshot field-menu
xdotool key Escape
poll 5 no_menu || fail "the field's menu stayed open"

# Move from the system menu (right click on the background) while a text field has the focus.
move_with() {
  local end=$1
  local start; start=$(frame_of "$editor")
  read -r sx sy sw sh <<<"$start"
  xdotool mousemove $((sx + sw - 8)) $((sy + 30)) click 3
  poll 5 menu_open || fail "no system menu on a right click"
  xdotool key m
  sleep 0.3
  xdotool key Right Right Right Down
  poll 3 frame_is "$editor" "$((sx + 24)) $((sy + 8)) $sw $sh" ||
    fail "the arrows moved the editor to $(frame_of "$editor"), not 24 right and 8 down of $start"
  xdotool key "$end"
  sleep 0.3
  window_exists "Orvo Config" || fail "$end ending the move reached the dialog and ended it"
  no_menu || fail "$end ending the move left a menu open"
  if window_exists "Brevant"; then fail "$end ending the move opened a message box"; fi
}
move_with Return
moved=$(frame_of "$editor")
xdotool key Right
sleep 0.2
[[ $(frame_of "$editor") == "$moved" ]] || fail "the move went on after Enter"
move_with Escape
poll 2 frame_is "$editor" "$moved" || fail "Escape did not put the editor back"

# Alt+F4: the window goes, and the process with it at once.
xdotool windowfocus --sync "$editor"
start_ns=$(date +%s%N)
xdotool key alt+F4
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "program still running after Alt+F4"
elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
wait "$app_pid" || true
limit_ms=${BREVANT_EXIT_WITHIN_MS:-0}
((limit_ms == 0 || elapsed_ms < limit_ms)) || fail "the process lingered ${elapsed_ms} ms after Alt+F4"
echo "editor and About box centred with their frames, About box forward after a click, field menu, Move, exit in ${elapsed_ms} ms"
