#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `Brevant FILE` on a desktop (openbox under Xvfb), read as a person reads it: the message box
# Open shows (its text selected with a triple click) and the fields (selected with Ctrl+A);
# the X selection then holds what was selected. FILE is a record, a file of the wrong length, one with a bad
# checksum, a missing file and a FIFO, which must not block the editor. Skipped (77) without
# the tools. Usage: desktop_open_file.sh BREVANT BREVANT_CFG
program=$1
cfg=$2
source "$(dirname "$0")/desktop_session.sh"

files=$work/files
mkdir -p "$files"
"$cfg" new --title Lobby --customer-id 4711 "$files/record.cfg" || fail "brevant-cfg new failed"
head -c 51 "$files/record.cfg" >"$files/short.cfg"
{ head -c 48 "$files/record.cfg"; printf '\0\0\0\0'; } >"$files/checksum.cfg"
mkfifo "$files/fifo.cfg"

# Whether the field with the focus shows exactly $1, read as a person copies it: a "#" typed
# at its end, then the whole text selected. The selection holds "$1#" once the editor has
# handled those keys, also for an empty field; it is waited for, never assumed.
field_shows() {
  xdotool key End
  xdotool type '#'
  xdotool key ctrl+a
  wanted_selection="$1#"
  poll 30 selection_is_wanted
}
shown_text() { local text; text=$(selection); echo "${text%#}"; }

check() {
  local name=$1 message=$2 shown=$3 title=$4 customer=$5
  local file=$files/$name
  "$program" "$file" >"$work/out" 2>&1 &
  app_pid=$!
  session_pids+=("$app_pid")
  local editor
  editor=$(window_named "Orvo Config") || fail "$name: no editor window"
  if [[ -n $message ]]; then
    local box
    box=$(window_named "Brevant") || fail "$name: no message box"
    # xdotool's search ignores case; the caption is exactly the program's name.
    [[ $(xdotool getwindowname "$box") == Brevant ]] || fail "$name: the box is captioned '$(xdotool getwindowname "$box")'"
    box_says "$box" "$message" || fail "$name: the box says '$(selection)', not '$message'"
    screenshot "open-$name"
    xdotool key Return
    poll 30 gone Brevant || fail "$name: the box stayed"
  else
    screenshot "open-$name"
  fi
  poll 30 is_active "$editor" || fail "$name: the editor does not have the keyboard"
  # Input File has the focus; then Title Name and Customer ID in tab order. A message box
  # that a good record should not have shown would take these keys instead.
  local input=
  [[ $shown == yes ]] && input=$file
  field_shows "$input" || fail "$name: Input File shows '$(shown_text)', not '$input'"
  xdotool key Tab Tab Tab Tab Tab
  field_shows "$title" || fail "$name: Title Name shows '$(shown_text)', not '$title'"
  xdotool key Tab
  field_shows "$customer" || fail "$name: Customer ID shows '$(shown_text)', not '$customer'"
  if window_exists "Brevant"; then fail "$name: a message box for a good record"; fi
  xdotool key Escape
  process_gone "$app_pid" || fail "$name: still running after Escape"
  wait "$app_pid" || true
}

check record.cfg "" yes Lobby 4711
check short.cfg "Length Error!" yes "" 0
check checksum.cfg "check data error!" yes "" 0
check missing.cfg "abort!" no "" 0
check fifo.cfg "abort!" no "" 0
# Started as `brevant`, the link the package installs: the program is still Brevant (its boxes
# are captioned so) and finds its record.
mkdir "$work/bin"
ln -s "$program" "$work/bin/brevant"
program=$work/bin/brevant
check short.cfg "Length Error!" yes "" 0
echo "FILE opened as Open opens it: a record, wrong length, bad checksum, missing, FIFO; as brevant too"
