#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor on a Wayland desktop (weston, Qt's wayland platform), driven as a person would with
# the mouse and keys, and seen where the compositor shows it: Move from the program menu readies
# the compositor's interactive move, and a press and drag on the window then moves it by the
# drag; Move takes no key, so Escape after it reaches the editor and ends it; the About box
# opens where the compositor puts it. Skipped (77) without the tools. BREVANT_SHOTS=DIR keeps
# screenshots. Usage: wayland_window.sh BREVANT
program=$1
desktop=weston
source "$(dirname "$0")/desktop_session.sh"

start_editor() {
  "$program" >"$work/out" 2>&1 &
  app_pid=$!
  session_pids+=("$app_pid")
  poll 30 toplevel_exists "Orvo Config" || fail "no editor window on the Wayland desktop"
  read -r ex ey ew eh <<<"$(toplevel "Orvo Config")"
}
no_popup() { (($(popups) == 0)); }
popup_open() { (($(popups) == 1)); }
# The program menu from a right click on the editor's background, left of the Exit button.
# A menu that opens while the compositor is still giving the editor back the keyboard (after
# the About box) closes again at once, as any menu does when its window changes; a person then
# clicks again, and so does this.
open_program_menu() {
  xdotool mousemove $((ex + ew / 4)) $((ey + eh - 20))
  poll 30 pointer_over_program || fail "the editor does not follow the pointer"
  local try
  for try in 1 2 3 4 5; do
    xdotool click 3
    poll 5 popup_open && return 0
  done
  fail "no program menu on a right click"
}

start_editor
screenshot wayland-editor
open_program_menu
screenshot wayland-program-menu
# Move, chosen with its access key; then a press on the window and a drag, as a user moves a
# window on Wayland. The drag goes towards the middle of the screen, where there is room.
xdotool key m
poll 30 no_popup || fail "the program menu stayed open after m"
dx=$((ex + ew / 2 < 500 ? 60 : -60))
dy=$((ey + eh / 2 < 370 ? 40 : -40))
px=$((ex + ew / 2)) py=$((ey + eh - 20))
xdotool mousemove "$px" "$py"
poll 30 pointer_over_program || fail "the editor does not follow the pointer"
xdotool mousedown 1
# The compositor takes the pointer for its move (its own cursor): the button is held until then.
poll 30 eval '! pointer_over_program' || { xdotool mouseup 1; fail "the press did not start the compositor's move"; }
for step in 1 2 3 4; do xdotool mousemove $((px + dx * step / 4)) $((py + dy * step / 4)); done
xdotool mouseup 1
poll 30 toplevel_at "Orvo Config" "$((ex + dx)) $((ey + dy))" ||
  fail "Move and a drag left the editor at $(toplevel "Orvo Config"), not $dx,$dy from $ex,$ey"
screenshot wayland-moved
read -r ex ey ew eh <<<"$(toplevel "Orvo Config")"

# The About box from the program menu: the compositor places it.
open_program_menu
xdotool key a
poll 30 toplevel_exists "About Brevant" || fail "no About box from the program menu"
screenshot wayland-about
xdotool key Escape
poll 30 eval '! toplevel_exists "About Brevant"' || fail "Escape left the About box open"

# Move takes no key: Escape after it reaches the editor, which ends.
open_program_menu
xdotool key m
poll 30 no_popup || fail "the program menu stayed open after m"
xdotool key Escape
process_gone "$app_pid" || fail "Escape after Move did not reach the editor: it is still running"
wait "$app_pid" || true
echo "Wayland: Move readies the compositor's move, a drag moves the editor by the drag, no key is taken"
