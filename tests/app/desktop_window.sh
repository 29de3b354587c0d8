#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor on a desktop with a real window manager (openbox under Xvfb), driven as a person
# would: it starts centred with its frame as one window of a process named Brevant; the About
# box opens from the system menu centred over it; a click on the editor brings the About box
# forward so Escape closes it; a text field's Menu key opens its edit menu; Move from the
# system menu follows the arrow keys and its Enter never reaches the dialog; Alt+F4 ends the
# process. Every step waits for the state it checks, never for a time, so a busy machine only
# makes it slower. Skipped (77) without the tools. BREVANT_SHOTS=DIR keeps screenshots.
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
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q =; }
frame_is() { [[ $(frame_of "$1") == "$2" ]]; }
# Waits until the program has handled every key sent before: the Menu key opens a menu (the
# field's or the program's) once the keys before it are done; Escape closes it again. Fails
# when no menu opens, so a key that should have been the move's and was not shows here too.
keys_handled() {
  xdotool key Menu
  poll 30 menu_open || return 1
  xdotool key Escape
  poll 30 no_menu
}

"$program" >"$work/out" 2>&1 &
app_pid=$!
session_pids+=("$app_pid")
editor=$(window_named "Orvo Config") || fail "no editor window"
[[ $(ps -o comm= -p "$app_pid") == Brevant ]] || fail "process is named $(ps -o comm= -p "$app_pid")"
[[ $(visible_windows) == 1 ]] || fail "more than one window"
# The window manager has framed it; the frame is centred on the screen (no panels here).
poll 30 framed "$editor" || fail "the window manager did not frame the editor"
screen="0 0 $(xdotool getdisplaygeometry)"
editor_centred() { centred_over "$(frame_of "$editor")" "$screen"; }
poll 30 editor_centred || fail "editor frame $(frame_of "$editor") not centred on $screen"
xdotool windowfocus --sync "$editor"
poll 30 is_active "$editor" || fail "the editor did not take the keyboard"
screenshot editor

# The system menu from the keyboard: Shift+F10 on the Open button (Tab from Input File, Output File).
xdotool key Tab Tab shift+F10
poll 30 menu_open || fail "no system menu on Shift+F10"
screenshot system-menu
xdotool key a
about=$(window_named "About Brevant") || fail "no About box from the system menu"
poll 30 framed "$about" || fail "the window manager did not frame the About box"
about_centred() { centred_over "$(frame_of "$about")" "$(frame_of "$editor")"; }
poll 30 about_centred ||
  fail "About frame $(frame_of "$about") not centred over the editor's $(frame_of "$editor")"
poll 30 is_active "$about" || fail "the About box did not take the keyboard"
screenshot about

# A click on the editor: the About box comes forward with the keyboard, and Escape closes it.
read -r ex ey ew eh <<<"$(frame_of "$editor")"
xdotool mousemove $((ex + 40)) $((ey + eh - 20)) click 1
poll 30 is_active "$about" || fail "the About box did not come forward after a click on the editor"
xdotool key Escape
poll 30 gone "About Brevant" || fail "Escape after a click on the editor left the About box open"
window_exists "Orvo Config" || fail "the editor went with the About box"

# The Menu key in the Title Name field opens the field's own edit menu (ending with About).
poll 30 is_active "$editor" || fail "the editor did not take the keyboard back from the About box"
xdotool key Tab Tab Tab
xdotool key Menu
poll 30 menu_open || fail "no menu on the Menu key"
screenshot field-menu
xdotool key Escape
poll 30 no_menu || fail "the field's menu stayed open"

# Move from the system menu (right click on the background) while a text field has the focus.
move_with() {
  local end=$1
  local start; start=$(frame_of "$editor")
  read -r sx sy sw sh <<<"$start"
  xdotool mousemove $((sx + sw - 8)) $((sy + 30)) click 3
  poll 30 menu_open || fail "no system menu on a right click"
  # The move starts once the menu has closed (the command is queued behind it), before any
  # key sent from here on is read.
  xdotool key m
  poll 30 no_menu || fail "the system menu stayed open after m"
  xdotool key Right Right Right Down
  poll 30 frame_is "$editor" "$((sx + 24)) $((sy + 8)) $sw $sh" ||
    fail "the arrows moved the editor to $(frame_of "$editor"), not 24 right and 8 down of $start"
  xdotool key "$end"
  if ! keys_handled; then
    window_exists "Orvo Config" || fail "$end ending the move reached the dialog and ended it"
    if window_exists "Brevant"; then fail "$end ending the move opened a message box"; fi
    fail "the move went on after $end: the Menu key opened no menu"
  fi
  if window_exists "Brevant"; then fail "$end ending the move opened a message box"; fi
}
move_with Return
moved=$(frame_of "$editor")
xdotool key Right
keys_handled || fail "the move went on after Enter: the Menu key opened no menu"
[[ $(frame_of "$editor") == "$moved" ]] || fail "the move went on after Enter"
move_with Escape
poll 30 frame_is "$editor" "$moved" || fail "Escape did not put the editor back"

# Alt+F4: the window goes, and the process with it.
poll 30 is_active "$editor" || fail "the editor does not have the keyboard for Alt+F4"
start_ns=$(date +%s%N)
xdotool key alt+F4
process_gone "$app_pid" || fail "program still running after Alt+F4"
elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
wait "$app_pid" || true
echo "editor and About box centred with their frames, About box forward after a click, field menu, Move, exit in ${elapsed_ms} ms"
